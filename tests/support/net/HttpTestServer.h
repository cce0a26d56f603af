#pragma once

#include "support/net/LoopbackServer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <mutex>

namespace lw::test {

struct HttpTestRequest {
    QByteArray Method;
    QByteArray Path;
    QList<QPair<QByteArray, QByteArray>> Headers;  // names as sent
    QByteArray Body;

    bool HasHeader(const QByteArray& name) const;
    QByteArray Header(const QByteArray& name) const;  // case-insensitive name
};

struct HttpTestReply {
    int Status = 200;
    QByteArray Reason = "OK";
    QByteArray Body;
    QByteArray ContentType = "text/plain";
};

// A tiny HTTP/1.1 server on 127.0.0.1: records every request and answers each
// with the handler's reply (200 and an empty body by default), then closes.
class HttpTestServer : public LoopbackServer {
public:
    using Handler = std::function<HttpTestReply(const HttpTestRequest&)>;

    HttpTestServer();
    ~HttpTestServer() override;

    QString Url(const QString& path = QStringLiteral("/")) const;
    void SetHandler(Handler handler);
    void SetReply(const HttpTestReply& reply);
    QList<HttpTestRequest> Requests() const;

protected:
    void Serve(LoopbackConnection& connection) override;

private:
    mutable std::mutex FLock;
    Handler FHandler;
    QList<HttpTestRequest> FRequests;
};

}  // namespace lw::test
