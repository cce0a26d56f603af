/*
 * Plays the routing server over a local HTTP server: each request body is decoded with the
 * client's own codec, recorded and passed to the current handler, whose responses go back encoded
 * as XML. The HTTP callback runs on the server's thread while a test swaps handlers and reads
 * requests from its own, so both are shared under FLock.
 */
#include "support/net/FakeRoutingServer.h"

namespace lw::test {

using lw::net::RoutingClient;
using lw::net::RoutingRequest;
using lw::net::RoutingResponse;

FakeRoutingServer::FakeRoutingServer()
{
    FHandler = [](const RoutingRequest& request) {
        QStringList names;
        for (const auto& call : request.Calls)
            names << call.Method;
        return QList<RoutingResponse>{{"error", {}, "Unknown method " + names.join(", ")}};
    };
    FHttp.SetHandler([this](const HttpTestRequest& http) {
        RoutingRequest request;
        try {
            request = RoutingClient::DecodeRequest(http.Body);
        } catch (const std::exception&) {
            return HttpTestReply{400, "Bad Request", "malformed envelope", "text/plain"};
        }
        Handler handler;
        {
            std::lock_guard lock(FLock);
            FRequests.append(request);
            // Copied so that the handler runs after the lock is released; one that calls
            // SetHandler or Requests would otherwise deadlock.
            handler = FHandler;
        }
        return HttpTestReply{200, "OK", RoutingClient::EncodeReply(handler(request)),
                             "text/xml; charset=utf-8"};
    });
}

void FakeRoutingServer::SetHandler(Handler handler)
{
    std::lock_guard lock(FLock);
    FHandler = std::move(handler);
}

void FakeRoutingServer::SetMethodAnswer(const QString& method, const QString& xml)
{
    // Gives one response for each matching call, so two calls of the method yield two. Other calls
    // are left out, and the error comes only when none matches.
    SetHandler([method, xml](const RoutingRequest& request) {
        QList<RoutingResponse> responses;
        for (const auto& call : request.Calls)
            if (call.Method == method)
                responses.append({method, xml, {}});
        if (responses.isEmpty())
            responses.append({"error", {}, "Unknown method"});
        return responses;
    });
}

QList<RoutingRequest> FakeRoutingServer::Requests() const
{
    std::lock_guard lock(FLock);
    return FRequests;
}

}  // namespace lw::test
