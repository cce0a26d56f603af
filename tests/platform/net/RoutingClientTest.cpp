/*
 * Checks RoutingClient from two sides: the exact bytes of an encoded request, and whole exchanges
 * with a FakeRoutingServer whose handler sees the decoded request. A client gets its settings
 * first, then Initialize, then its calls, and Send carries them out; the answers are looked up
 * afterwards by method name. A failed exchange raises ENetError, while an error text inside a
 * response is plain data for the caller.
 */
#include "platform/net/ENetError.h"
#include "platform/net/RoutingClient.h"
#include "support/net/FakeRoutingServer.h"

#include <gtest/gtest.h>

using lw::net::ENetError;
using lw::net::RoutingClient;
using lw::net::RoutingRequest;
using lw::net::RoutingResponse;
using lw::test::FakeRoutingServer;
using lw::test::HttpTestReply;

namespace {

// Fills in every setting before Initialize, which throws unless the location is http or https. The
// password holds "<", "&" and ">", so it comes back intact only if the client escapes it in the
// XML.
RoutingClient ClientFor(const QString& url)
{
    RoutingClient client;
    client.SetWSDLLocation(url);
    client.SetService("VorlanService");
    client.SetPort("VorlanPort");
    client.SetModuleName("EzErrors");
    client.SetParameter("login", "reporter");
    client.SetParameter("password", "pw<&>");
    client.Initialize();
    return client;
}

}  // namespace

TEST(RoutingClient, RequestEnvelopeIsTheDocumentedWireFormat)
{
    RoutingRequest request{"S", "P", "EzErrors", {{"login", "l"}, {"password", "p"}}, {}};
    request.Calls.append({"fillDatabase", {{"params", "<paramsRoot/>"}}});
    // Compared byte for byte, so attribute order, the absence of white space between elements and
    // the final line feed all count. A parameter that is itself XML travels as escaped text and
    // not as child elements: "<paramsRoot/>" becomes "&lt;paramsRoot/&gt;".
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:r=\"urn:ledgerwick:routing\">"
        "<soap:Header><r:Route service=\"S\" port=\"P\" module=\"EzErrors\"/>"
        "<r:Param name=\"login\">l</r:Param><r:Param name=\"password\">p</r:Param></soap:Header>"
        "<soap:Body><r:Call method=\"fillDatabase\">"
        "<r:Param name=\"params\">&lt;paramsRoot/&gt;</r:Param></r:Call></soap:Body>"
        "</soap:Envelope>\n";
    EXPECT_EQ(RoutingClient::EncodeRequest(request), expected);
}

TEST(RoutingClient, SendsCallsAndReadsTheResponses)
{
    FakeRoutingServer server;
    // Answers the calls in order under their own method names and echoes the id, so "7" comes back
    // as <answer>7</answer>. The call named "broken" also gets an error text.
    server.SetHandler([](const RoutingRequest& request) {
        QList<RoutingResponse> out;
        for (const auto& call : request.Calls)
            out.append({call.Method, "<response><answer>" + call.Param("id") + "</answer></response>",
                        call.Method == "broken" ? "it failed" : ""});
        // A response that belongs to no call; the client has to keep it as well.
        out.append({"error", {}, "also this"});
        return out;
    });
    RoutingClient client = ClientFor(server.Url());
    client.ClearCalls();
    // SetParam acts on the call already held by the client, as the server's view of id shows
    // below.
    client.AddCall("getUpdate").SetParam("id", "7");
    client.AddCall("broken");

    client.Send();

    const auto requests = server.Requests();
    // Both calls share one HTTP request and keep the order in which they were added.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Service, "VorlanService");
    EXPECT_EQ(requests[0].Port, "VorlanPort");
    EXPECT_EQ(requests[0].Module, "EzErrors");
    EXPECT_EQ(requests[0].ClientParams,
              (QList<QPair<QString, QString>>{{"login", "reporter"}, {"password", "pw<&>"}}));
    ASSERT_EQ(requests[0].Calls.size(), 2);
    EXPECT_EQ(requests[0].Calls[0].Method, "getUpdate");
    EXPECT_EQ(requests[0].Calls[0].Param("id"), "7");
    const auto http = server.Http().Requests();
    EXPECT_EQ(http.value(0).Header("Content-Type"), "text/xml; charset=utf-8");

    // Response gives a null pointer for an unknown name, so this assertion must stop the test
    // before the pointer is used.
    ASSERT_NE(client.Response("getUpdate"), nullptr);
    EXPECT_EQ(client.Response("getUpdate")->Xml, "<response><answer>7</answer></response>");
    EXPECT_EQ(client.Response("getUpdate")->Error, "");
    // Send returned normally although this call failed, so callers have to look at Error
    // themselves.
    EXPECT_EQ(client.Response("broken")->Error, "it failed");
    EXPECT_EQ(client.Response("error")->Error, "also this");
    EXPECT_EQ(client.Response("missing"), nullptr);
}

TEST(RoutingClient, FailedExchangesRaise)
{
    struct Case {
        const char* what;
        HttpTestReply reply;
    };
    // One case for each stage of reading an answer: the HTTP status, XML with the wrong root, and
    // text that is not XML.
    for (const Case& c : {Case{"status 500", {500, "Internal Server Error", "", "text/plain"}},
                          Case{"not an envelope", {200, "OK", "<html/>", "text/html"}},
                          Case{"not xml", {200, "OK", "garbage <", "text/plain"}}}) {
        FakeRoutingServer server;
        // Set on the HTTP server underneath, so the reply goes out as it stands and not as a
        // routing envelope.
        server.Http().SetReply(c.reply);
        RoutingClient client = ClientFor(server.Url());
        client.AddCall("fillDatabase");
        EXPECT_THROW(client.Send(), ENetError) << c.what;
    }
}

TEST(RoutingClient, InitializeNeedsAnHttpOrHttpsLocation)
{
    for (const QString& location : {QString(), QStringLiteral("server"), QStringLiteral("ftp://h/x"),
                                    QStringLiteral("file:///tmp/x")}) {
        RoutingClient client;
        client.SetWSDLLocation(location);
        EXPECT_THROW(client.Initialize(), ENetError) << location.toStdString();
        // After a failed Initialize, Send has to throw as well and not go ahead without a usable
        // location.
        EXPECT_THROW(client.Send(), ENetError);
    }
    RoutingClient client;
    // One client takes both locations in turn, so Initialize can be repeated. The host "h" is made
    // up, so no server has to answer at this point.
    for (const QString& location : {QStringLiteral("http://h/x"), QStringLiteral("https://h:8443/x")}) {
        client.SetWSDLLocation(location);
        EXPECT_NO_THROW(client.Initialize());
    }
}
