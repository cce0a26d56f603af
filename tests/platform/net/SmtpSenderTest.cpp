/*
 * Checks SmtpSender against an SmtpTestServer that records the commands and the messages it
 * receives. Report supplies a complete mail, To and AuthenticatingTo supply a sender for the given
 * server, and the tests then vary the server's offers, the sender or the mail. The rules held here
 * are that a mail without credentials may go on after TLS is refused, that credentials need
 * working TLS, and that unusable settings fail before any connection is made.
 */
#include "platform/net/ENetError.h"
#include "platform/net/SmtpSender.h"
#include "platform/net/StepTimeout.h"
#include "support/net/SilentTestServer.h"
#include "support/net/SmtpTestServer.h"

#include <gtest/gtest.h>

using lw::net::ENetError;
using lw::net::SmtpMessage;
using lw::net::SmtpSender;
using lw::test::SmtpTestServer;

namespace {

// Has to be sendable as it stands, since the refusal test spoils one thing at a time and would
// otherwise pass for the wrong reason. Two recipients exercise the list handling, and the extra
// header is given without a line ending.
SmtpMessage Report(const QByteArray& attachment)
{
    SmtpMessage m;
    m.FromName = "Error";
    m.FromAddress = "clerk@example.com";
    m.To = {"bugs@example.com", "audit@example.com"};
    m.Subject = "ErrorReporter";
    m.Body = "error";
    m.ExtraHeaders = {"X-Priority: 5"};
    m.AttachmentName = "ErrorReport.file";
    m.Attachment = attachment;
    return m;
}

// Leaves authentication unset. The server must already exist, as its port is read here; the
// ten-second limit keeps a stuck exchange from hanging the run.
SmtpSender To(const SmtpTestServer& server)
{
    SmtpSender sender;
    sender.SetHost("127.0.0.1");
    sender.SetPort(server.Port());
    sender.SetTimeout(10000);
    return sender;
}

// To the server, authenticating as clerk.
SmtpSender AuthenticatingTo(const SmtpTestServer& server)
{
    // Starts from To, so login is the one difference between the two kinds of sender.
    SmtpSender sender = To(server);
    sender.SetAuthenticate(true);
    sender.SetUserName("clerk");
    sender.SetPassword("s3cret");
    return sender;
}

}  // namespace

TEST(SmtpSender, SendsAMimeMessageWithTheAttachment)
{
    SmtpTestServer server;
    QByteArray attachment;
    // The values cycle through 0 to 250, so zero bytes and bare line breaks occur and have to
    // survive the mail's encoding. 5000 bytes make 19 full cycles and 231 bytes more, enough to
    // spread over many encoded lines.
    for (int i = 0; i < 5000; ++i)
        attachment.append(char(i % 251));

    To(server).Send(Report(attachment));

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].MailFrom, "clerk@example.com");
    // These are the envelope recipients, one entry each; the To header further down joins the same
    // two with a comma.
    EXPECT_EQ(messages[0].Recipients, (QList<QByteArray>{"bugs@example.com", "audit@example.com"}));
    const QByteArray& data = messages[0].Data;
    EXPECT_TRUE(data.contains("From: Error <clerk@example.com>\r\n"));
    EXPECT_TRUE(data.contains("To: bugs@example.com, audit@example.com\r\n"));
    EXPECT_TRUE(data.contains("Subject: ErrorReporter\r\n"));
    EXPECT_TRUE(data.contains("X-Priority: 5\r\n"));
    // The body begins right after the blank line that ends its headers, and gains a line ending
    // that Report did not give it.
    EXPECT_TRUE(data.contains("\r\n\r\nerror\r\n"));
    EXPECT_EQ(lw::test::MimeAttachment(data, "ErrorReport.file"), attachment);
    EXPECT_FALSE(server.ReceivedCommand("AUTH"));
}

TEST(SmtpSender, AsksForTlsWheneverTheServerOffersIt)
{
    SmtpTestServer server;
    server.SetOfferStartTls(true);  // and then refuses it: a mail without credentials may go on

    To(server).Send(Report("x"));

    // Both checks are needed: this one shows that TLS was asked for, the next that its refusal did
    // not stop the mail.
    EXPECT_TRUE(server.ReceivedCommand("STARTTLS"));
    EXPECT_EQ(server.Messages().size(), 1);
}

TEST(SmtpSender, AuthenticationNeedsTheOfferedTlsToSucceed)
{
    SmtpTestServer server;
    server.SetOfferStartTls(true);
    SmtpSender sender = AuthenticatingTo(server);

    EXPECT_THROW(sender.Send(Report("x")), ENetError);

    // The same refusal ends the exchange once credentials are set: the sender gets as far as
    // asking for TLS, then neither logs in nor delivers.
    EXPECT_TRUE(server.ReceivedCommand("STARTTLS"));
    EXPECT_FALSE(server.ReceivedCommand("AUTH"));
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST(SmtpSender, AuthenticationWithoutTlsFailsBeforeCredentialsAreSent)
{
    SmtpTestServer server;
    // This server does not offer TLS at all, so the sender has to notice the missing offer itself.
    SmtpSender sender = AuthenticatingTo(server);

    EXPECT_THROW(sender.Send(Report("x")), ENetError);

    EXPECT_FALSE(server.ReceivedCommand("AUTH"));
    EXPECT_FALSE(server.ReceivedCommand("MAIL"));
    // The password is looked for as typed and in base64, the form in which SMTP logins carry it.
    for (const QByteArray& line : server.Commands())
        EXPECT_FALSE(line.contains("s3cret") || line.contains(QByteArray("s3cret").toBase64()));
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST(SmtpSender, RefusesIncompleteSettingsAndHeaderInjection)
{
    SmtpTestServer server;
    struct Case {
        const char* what;
        // Changes a fresh sender or message in place, so each case differs from a sendable mail in
        // a single point.
        std::function<void(SmtpSender&, SmtpMessage&)> change;
    };
    const Case cases[] = {
        {"no host", [](SmtpSender& s, SmtpMessage&) { s.SetHost(""); }},
        {"bad port", [](SmtpSender& s, SmtpMessage&) { s.SetPort(0); }},
        {"no recipient", [](SmtpSender&, SmtpMessage& m) { m.To.clear(); }},
        {"subject with a line break", [](SmtpSender&, SmtpMessage& m) { m.Subject = "a\r\nBcc: x@y"; }},
        {"recipient with a line break", [](SmtpSender&, SmtpMessage& m) { m.To = {"a@b\nRCPT TO:<c@d>"}; }},
        // An encoded word is not allowed inside an address; a strict server refuses raw UTF-8.
        {"sender address not ASCII", [](SmtpSender&, SmtpMessage& m) { m.FromAddress = QString::fromUtf8("kläre@example.com"); }},
        {"recipient address not ASCII", [](SmtpSender&, SmtpMessage& m) { m.To << QString::fromUtf8("bugs@exämple.com"); }},
    };
    for (const Case& c : cases) {
        SmtpSender sender = To(server);
        SmtpMessage message = Report("x");
        c.change(sender, message);
        EXPECT_THROW(sender.Send(message), ENetError) << c.what;
    }
    // All cases share one server, so a single empty command list at the end speaks for every one
    // of them.
    EXPECT_TRUE(server.Commands().isEmpty());   // refused before connecting
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST(SmtpSender, NamesAndSubjectsThatAreNotAsciiAreEncodedWords)
{
    SmtpTestServer server;
    SmtpMessage message = Report("x");
    message.FromName = QString::fromUtf8("Kläre Ünal");
    message.Subject = QString::fromUtf8("Fehler – Bericht");
    To(server).Send(message);
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& data = messages[0].Data;
    // The display name is encoded, the address in angle brackets stays plain. The whole name, its
    // space included, forms one encoded word.
    EXPECT_TRUE(data.contains("From: =?UTF-8?B?" + QString::fromUtf8("Kläre Ünal").toUtf8().toBase64() + "?= <clerk@example.com>\r\n"))
        << data.left(400).toStdString();
    EXPECT_TRUE(data.contains("Subject: =?UTF-8?B?" + QString::fromUtf8("Fehler – Bericht").toUtf8().toBase64() + "?=\r\n"));
}

// A server that takes the connection and never answers fails the send once a step has
// waited the step time-out, long before the send's own time-out.
TEST(SmtpSender, SilentServerFailsAfterTheStepTimeOut)
{
    lw::test::SilentTestServer silent;
    // Stays in force until the test ends and covers the whole send.
    lw::net::ScopedStepTimeout quick(50);
    SmtpSender sender;
    sender.SetHost("127.0.0.1");
    sender.SetPort(silent.Port());
    sender.SetTimeout(600000);
    try {
        sender.Send(Report("x"));
        ADD_FAILURE() << "sent";
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The server did not answer within 50 ms"));
    }
}
