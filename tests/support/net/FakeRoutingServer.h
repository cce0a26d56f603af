#pragma once

#include "platform/net/RoutingClient.h"
#include "support/net/HttpTestServer.h"

#include <functional>
#include <mutex>

namespace lw::test {

// The message-routing server for tests: decodes each request in the client's
// wire format, records it, and answers with what the handler gives (by
// default an "error" response naming the unknown methods).
class FakeRoutingServer {
public:
    using Handler = std::function<QList<lw::net::RoutingResponse>(const lw::net::RoutingRequest&)>;

    FakeRoutingServer();

    QString Url() const { return FHttp.Url(QStringLiteral("/routing")); }
    void SetHandler(Handler handler);
    // Answers every call of that method with a method response holding xml.
    void SetMethodAnswer(const QString& method, const QString& xml);
    QList<lw::net::RoutingRequest> Requests() const;
    HttpTestServer& Http() { return FHttp; }

private:
    mutable std::mutex FLock;
    Handler FHandler;
    QList<lw::net::RoutingRequest> FRequests;
    HttpTestServer FHttp;
};

}  // namespace lw::test
