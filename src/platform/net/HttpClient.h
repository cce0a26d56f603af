#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lw::net {

struct HttpResponse {
    int Status = 0;        // 200, 404, ...
    QString StatusText;    // the reason phrase of the status line ("OK")
    QByteArray Body;
};

// Synchronous HTTP and HTTPS requests over libcurl. Only http:// and https://
// URLs are accepted; HTTPS certificates and host names are always verified;
// redirects are not followed. A request that does not complete raises
// ENetError; any status the server answers is returned to the caller.
class HttpClient {
public:
    // The whole request, in milliseconds; 0 means no limit. Connecting and each wait
    // for the server are bounded by StepTimeout() besides.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int ms) { FTimeout = ms; }

    // POSTs the body as it is with its Content-Length. No Content-Type and no
    // "Expect: 100-continue" are sent unless the caller adds them in headers
    // ("Name: value" lines).
    HttpResponse Post(const QString& url, const QByteArray& body,
                      const QList<QByteArray>& headers = {}) const;
    HttpResponse Get(const QString& url, const QList<QByteArray>& headers = {}) const;

private:
    HttpResponse Perform(const QString& url, const QByteArray* body,
                         const QList<QByteArray>& headers) const;

    int FTimeout = 120000;
};

}  // namespace lw::net
