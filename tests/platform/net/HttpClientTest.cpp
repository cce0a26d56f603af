/*
 * Checks what HttpClient puts on the wire, what it hands back and when it raises ENetError, using
 * local test servers. An HTTP error status is an ordinary reply, while a refused address, a failed
 * connection or an expired limit throws. Two limits are told apart: the client's own SetTimeout
 * and the step time-out that ScopedStepTimeout shortens.
 */
#include "platform/net/ENetError.h"
#include "platform/net/HttpClient.h"
#include "platform/net/StepTimeout.h"
#include "support/net/HttpTestServer.h"
#include "support/net/SilentTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using lw::net::ENetError;
using lw::net::HttpClient;
using lw::test::HttpTestReply;
using lw::test::HttpTestServer;

TEST(HttpClient, PostSendsTheRawBodyWithItsLengthAndNoDefaultHeaders)
{
    HttpTestServer server;
    server.SetReply({200, "OK", "0"});
    // Large enough that libcurl would otherwise ask "Expect: 100-continue".
    QByteArray body(70000, '\0');
    // The bytes run through all 256 values, zero and line breaks included (i = 37 gives 259,
    // stored as 3), so any text handling of the body would show.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7);

    const auto reply = HttpClient().Post(server.Url("/receiver.asp"), body);

    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.StatusText, "OK");
    EXPECT_EQ(reply.Body, "0");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/receiver.asp");
    EXPECT_EQ(requests[0].Header("Content-Length"), QByteArray::number(body.size()));
    // libcurl labels a POST as form data unless told otherwise, so the client has to suppress that
    // header.
    EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
    EXPECT_FALSE(requests[0].HasHeader("Expect"));
    EXPECT_EQ(requests[0].Body, body);
}

TEST(HttpClient, AnswersEveryStatusWithItsTextAndBody)
{
    struct Case {
        int status;
        QByteArray reason;
        QByteArray body;
    };
    for (const Case& c : {Case{200, "OK", "1"}, Case{404, "Not Found", "missing"},
                          Case{500, "Internal Server Error", ""}}) {
        HttpTestServer server;
        server.SetReply({c.status, c.reason, c.body});
        const auto reply = HttpClient().Get(server.Url("/x"));
        EXPECT_EQ(reply.Status, c.status);
        EXPECT_EQ(reply.StatusText, QString::fromLatin1(c.reason));
        EXPECT_EQ(reply.Body, c.body);
        // value(0) yields an empty request when none was recorded, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(server.Requests().value(0).Method, "GET");
    }
}

TEST(HttpClient, RefusesOtherSchemesAndReportsFailedConnections)
{
    int closedPort;
    {
        // The server goes away at the closing brace, which leaves a port number that was just in
        // use and now has no listener.
        HttpTestServer gone;
        closedPort = gone.Port();
    }
    for (const QString& url : {QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("not a url"), QStringLiteral(""),
                               QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)}) {
        EXPECT_THROW(HttpClient().Post(url, "x"), ENetError) << url.toStdString();
    }
}

TEST(HttpClient, GivesUpAfterItsTimeout)
{
    HttpTestServer server;
    server.SetHandler([](const auto&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return HttpTestReply{};
    });
    HttpClient client;
    client.SetTimeout(300);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(client.Get(server.Url()), ENetError);
    // 1400 ms is below the handler's 1500 ms, so the client cannot have waited for the reply; the
    // 300 ms limit leaves plenty of slack.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1400));
}

TEST(HttpClient, SilentServerFailsAfterTheStepTimeOut)
{
    lw::test::SilentTestServer silent;
    // Has to live across both requests. With the client's own limit at ten minutes, a message
    // naming 50 ms can come from the step limit alone.
    lw::net::ScopedStepTimeout quick(50);
    HttpClient client;
    client.SetTimeout(600000);
    for (const bool post : {false, true}) {
        try {
            if (post)
                client.Post(silent.Url(), "x");
            else
                client.Get(silent.Url());
            // Records the failure without leaving the loop, so the POST round still runs if the
            // GET was answered.
            ADD_FAILURE() << "answered";
        } catch (const ENetError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The server did not answer within 50 ms"));
        }
    }
}
