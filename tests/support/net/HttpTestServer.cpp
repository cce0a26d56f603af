/*
 * Reads one HTTP request from each connection, records it and writes back the handler's reply. The
 * base class's thread calls Serve for one connection at a time, while tests set the handler and
 * read the recorded requests from their own threads; FLock guards both.
 */
#include "support/net/HttpTestServer.h"

namespace lw::test {

bool HttpTestRequest::HasHeader(const QByteArray& name) const
{
    for (const auto& [n, v] : Headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray HttpTestRequest::Header(const QByteArray& name) const
{
    for (const auto& [n, v] : Headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

HttpTestServer::HttpTestServer()
{
    // Set before the thread starts, since calling an empty std::function throws.
    FHandler = [](const HttpTestRequest&) { return HttpTestReply{}; };
    Start();
}

HttpTestServer::~HttpTestServer()
{
    // The thread must end here: by the time the base destructor runs, the members that Serve uses
    // are already destroyed.
    Stop();
}

QString HttpTestServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void HttpTestServer::SetHandler(Handler handler)
{
    std::lock_guard lock(FLock);
    FHandler = std::move(handler);
}

void HttpTestServer::SetReply(const HttpTestReply& reply)
{
    SetHandler([reply](const HttpTestRequest&) { return reply; });
}

QList<HttpTestRequest> HttpTestServer::Requests() const
{
    std::lock_guard lock(FLock);
    return FRequests;
}

void HttpTestServer::Serve(LoopbackConnection& connection)
{
    QByteArray head;
    if (!connection.ReadUntil("\r\n\r\n", head))
        return;
    HttpTestRequest request;
    const QList<QByteArray> lines = head.split('\n');
    // "POST /routing HTTP/1.1" gives the method "POST" and the path "/routing"; value() yields an
    // empty string for a missing part.
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.Method = start.value(0);
    request.Path = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // An absent or non-numeric length converts to 0, which leaves the body empty.
    const qsizetype length = request.Header("Content-Length").toLongLong();
    if (length > 0 && !connection.ReadExactly(length, request.Body))
        return;

    Handler handler;
    {
        std::lock_guard lock(FLock);
        FRequests.append(request);
        // A copy, so the handler runs unlocked and may itself call SetHandler or Requests.
        handler = FHandler;
    }
    const HttpTestReply reply = handler(request);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + " " + reply.Reason + "\r\n";
    out += "Content-Type: " + reply.ContentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.Body;
    connection.Write(out);
}

}  // namespace lw::test
