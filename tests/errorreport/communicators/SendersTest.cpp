// Sending through each mode against loopback servers, the package's entries,
// and the offline question.
#include "ReporterFixture.h"

#include "errorreport/communicators/EZERDirectorCommunicator.h"
#include "errorreport/communicators/EZERWebCommunicator.h"
#include "errorreport/communicators/ReportPackage.h"
#include "errorreport/dialogs/fMessageOffline.h"
#include "platform/core/Exception.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"
#include "platform/net/StepTimeout.h"
#include "support/core/CapturedLog.h"
#include "support/net/FakeRoutingServer.h"
#include "support/net/HttpTestServer.h"
#include "support/net/SilentTestServer.h"
#include "support/net/SmtpTestServer.h"

#include <QPushButton>

#include <pugixml.hpp>

using namespace lw::test;
using lw::registry::HKEY_LOCAL_MACHINE;
using lw::registry::Registry;

namespace {

// The modes share these three box texts: an answer of 0 gives the first, 1 gives the second, and
// any other answer or failure tried below gives the third.
const QString Sent = QStringLiteral("The report has been sent successfully");
const QString Fixed = QStringLiteral("This bug was already fixed in the later version of this product.\n"
                                     "Please install the new version of this product.");
const QString Failed = QStringLiteral("Cannot send report");

// The ASSERT lines leave only this helper; the calling test goes on with its own checks.
void ExpectReportFirst(const QList<QPair<QString, QByteArray>>& entries)
{
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].first, "Report.xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(entries[0].second.constData(), size_t(entries[0].second.size())));
    EXPECT_STREQ(doc.document_element().name(), "APPLICATION");
}

// Director mode takes its server and login from here and not from the reporter's own settings, so
// this must run before a send in that mode.
void ConfigureVorlan(const QString& location)
{
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(TEZERDirectorCommunicator::VorlanKey, true));
    // The blanks around the address are deliberate: the sends below still reach the server, which
    // shows that the address is trimmed before use.
    registry.WriteString("WSDLLocation", " " + location + " ");
    registry.WriteString("Service", "VorlanService");
    registry.WriteString("Port", "VorlanPort");
    registry.WriteString("Login", "reporter");
    // The password goes into the secret store while the login is a plain registry value; the
    // request has to bring both together again.
    lw::registry::SecretStore().Write(HKEY_LOCAL_MACHINE, TEZERDirectorCommunicator::VorlanKey, "Password",
                                      "s3cret");
}

}  // namespace

TEST_F(ReporterTest, MailModeSendsThePackageToTheSmtpServer)
{
    SmtpTestServer server;
    // The test server picks its port, so the setting is filled in from the running server.
    MakeReporter({{"Mode", "mail"}, {"MailHost", "127.0.0.1"}, {"MailPort", QString::number(server.Port())},
                  {"MailTo", "bugs@example.com"}, {"CustomerMail", "clerk@example.com"}});
    OpenWindow([] { throw lw::Exception("x"); });
    QueueSend();

    Click();

    EXPECT_EQ(BoxTexts(), QStringList{Sent});
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1);
    // CustomerMail is used twice: as the sender in the SMTP dialogue and in the From header of the
    // message.
    EXPECT_EQ(messages[0].MailFrom, "clerk@example.com");
    EXPECT_EQ(messages[0].Recipients, QList<QByteArray>{"bugs@example.com"});
    EXPECT_TRUE(messages[0].Data.contains("Subject: ErrorReporter\r\n"));
    EXPECT_TRUE(messages[0].Data.contains("From: Error <clerk@example.com>\r\n"));
    // The report travels as a MIME attachment; once decoded it has the same layout of entries that
    // the other modes send.
    const QByteArray package = MimeAttachment(messages[0].Data, "ErrorReport.file");
    const auto entries = PackageEntries(package);
    ASSERT_EQ(entries.size(), 1);  // screenshots are off
    ExpectReportFirst(entries);
}

TEST_F(ReporterTest, MailAuthenticationWithoutTlsFailsAndNeverSendsAuth)
{
    SmtpTestServer server;
    // The settings are complete, name and password included, so the missing TLS is the only thing
    // that stands in the way of signing in.
    MakeReporter({{"Mode", "mail"}, {"MailHost", "127.0.0.1"}, {"MailPort", QString::number(server.Port())},
                  {"MailTo", "bugs@example.com"}, {"CustomerMail", "clerk@example.com"},
                  {"Authentication", "on"}, {"MailName", "clerk"}, {"MailPass", "s3cret"}});
    OpenWindow([] { throw lw::Exception("x"); });
    QueueSend();

    Click();

    EXPECT_EQ(BoxTexts(), QStringList{Failed});
    // Checked apart from the empty message list: a client could send its credentials first and
    // give up on the mail afterwards.
    EXPECT_FALSE(server.ReceivedCommand("AUTH"));
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST_F(ReporterTest, MailPortThatIsNotANumberCannotSend)
{
    SmtpTestServer server;
    MakeReporter({{"Mode", "mail"}, {"MailHost", "127.0.0.1"}, {"MailPort", "smtp"}, {"MailTo", "b@example.com"}});
    OpenWindow([] { throw lw::Exception("x"); });
    QueueSend();

    Click();

    EXPECT_EQ(BoxTexts(), QStringList{Failed});
    // The word is not looked up as a service name; the server has not received a single command.
    EXPECT_TRUE(server.Commands().isEmpty());
}

// A strict server refuses raw UTF-8 in an address and encoded words are not allowed
// there: such a "CustomerMail" is refused before connecting, and the log says why.
TEST_F(ReporterTest, MailAddressThatIsNotAsciiCannotSend)
{
    SmtpTestServer server;
    MakeReporter({{"Mode", "mail"}, {"MailHost", "127.0.0.1"}, {"MailPort", QString::number(server.Port())},
                  {"MailTo", "bugs@example.com"}, {"CustomerMail", QString::fromUtf8("kläre@example.com")}});
    OpenWindow([] { throw lw::Exception("x"); });
    QueueSend();

    // Must exist before the click, as the refusal is logged during the send.
    CapturedLog log;
    Click();

    EXPECT_EQ(BoxTexts(), QStringList{Failed});
    EXPECT_TRUE(server.Commands().isEmpty());
    EXPECT_TRUE(log.Text().contains(QString::fromUtf8("The mail address \"kläre@example.com\" is not plain ASCII")))
        << log.Text().toStdString();
}

// A server that accepts the connection and never answers: every mode gives up after the
// step time-out (shortened here) and answers "Cannot send report".
TEST_F(ReporterTest, SilentServerCannotSendInAnyMode)
{
    SilentTestServer silent;
    // Kept as a named object so that the short time-out holds for the whole loop; a temporary
    // would be gone at the end of its own line.
    lw::net::ScopedStepTimeout quick(50);
    const QList<QList<QPair<QString, QString>>> settings = {
        {{"Mode", "mail"}, {"MailHost", "127.0.0.1"}, {"MailPort", QString::number(silent.Port())},
         {"MailTo", "bugs@example.com"}, {"CustomerMail", "clerk@example.com"}},
        {{"Mode", "web"}, {"WebHost", silent.Url()}},
        {{"Mode", "director"}},
    };
    ConfigureVorlan(silent.Url());
    for (const auto& values : settings) {
        // Names the mode in a failure message, which is why the Mode pair must stay first in each
        // list.
        SCOPED_TRACE(values.first().second.toStdString());
        // Empties the record of boxes, so that each pass compares only the one it caused.
        Boxes() = ScriptedBoxes();
        MakeReporter(values);
        OpenWindow([] { throw lw::Exception("x"); });
        QueueSend();
        Click();
        EXPECT_EQ(BoxTexts(), QStringList{Failed});
    }
}

TEST_F(ReporterTest, WebModePostsThePackageAndReadsTheAnswer)
{
    struct Case {
        HttpTestReply reply;
        QString box;
    };
    // The body must match exactly and the status counts too: "0" with a trailing blank is refused,
    // and so is a plain "0" that comes with status 500.
    const Case cases[] = {
        {{200, "OK", "0"}, Sent},
        {{200, "OK", "1"}, Fixed},
        {{200, "OK", "0 "}, Failed},
        {{200, "OK", "yes"}, Failed},
        {{500, "Internal Server Error", "0"}, Failed},
    };
    for (const Case& c : cases) {
        Boxes() = ScriptedBoxes();
        // A new server for every case, so the single request expected below belongs to this case
        // alone.
        HttpTestServer server;
        server.SetReply(c.reply);
        MakeReporter({{"Mode", "web"}, {"WebHost", server.Url("/OstrelDirector/receiver.asp")}});
        OpenWindow([] { throw lw::Exception("x"); });
        QueueSend();

        Click();

        EXPECT_EQ(BoxTexts(), QStringList{c.box}) << c.reply.Body.toStdString();
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].Method, "POST");
        EXPECT_EQ(requests[0].Path, "/OstrelDirector/receiver.asp");
        EXPECT_EQ(requests[0].Header("Content-Length").toInt(), requests[0].Body.size());
        // The package is posted as the raw body, without a form around it and without a declared
        // type.
        EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
        ExpectReportFirst(PackageEntries(requests[0].Body));
    }
}

TEST_F(ReporterTest, ScreenShotsAddAPictureOfEachOpenForm)
{
    HttpTestServer server;
    server.SetReply({200, "OK", "0"});
    MakeReporter({{"Mode", "web"}, {"WebHost", server.Url()}, {"SendScreenShots", "on"},
                  {"ScreenShotCompression", "55"}});
    OpenWindow([] { throw lw::Exception("x"); });
    DumpWindow second("frmSecond", QString());
    second.show();
    // Entry names are Windows-1252: "€" is kept, a character it lacks becomes "_".
    DumpWindow third(QString::fromUtf8("frm€Ω"), QString());
    third.show();
    QueueSend();
    // Sending pictures brings up the confidentiality question after the report dialog, so a second
    // answer is queued; the tests without screenshots need only the first.
    QueueConfirm();

    Click();

    ASSERT_EQ(BoxTexts(), QStringList{Sent});
    const auto entries = PackageEntries(server.Requests().value(0).Body);
    ExpectReportFirst(entries);
    QStringList names;
    // Skips the report itself, which ExpectReportFirst() has already checked; the rest must be
    // pictures.
    for (const auto& [name, data] : entries.mid(1)) {
        names << name;
        EXPECT_TRUE(data.startsWith("\xFF\xD8\xFF")) << name.toStdString();
        // The leading bytes only say that it claims to be a JPEG; decoding it shows that the
        // picture is whole.
        EXPECT_EQ(QImage::fromData(data, "JPEG").isNull(), false) << name.toStdString();
    }
    // One picture for each window, in the order in which they were opened.
    EXPECT_EQ(names, (QStringList{"frmTest.jpg", "frmSecond.jpg", QString::fromUtf8("frm€_.jpg")}));
}

TEST_F(ReporterTest, JpegQualityFallsBackTo70)
{
    struct Case {
        QString setting;
        int quality;
    };
    // Both ends, 1 and 100, are valid. The values just outside, 0 and 101, give 70 like a word or
    // an empty setting; they are not moved to the nearest end.
    for (const Case& c : {Case{"55", 55}, Case{"1", 1}, Case{"100", 100}, Case{"abc", 70}, Case{"0", 70},
                          Case{"101", 70}, Case{"", 70}})
        EXPECT_EQ(TReportPackage::Quality(c.setting), c.quality) << c.setting.toStdString();
}

TEST_F(ReporterTest, RoutingServerModeCallsFillDatabase)
{
    struct Case {
        QString answer;
        QString box;
    };
    // Only 0 and 1 have a meaning; another number or a response without an answer counts as a
    // failure.
    for (const Case& c : {Case{"<response><answer>0</answer></response>", Sent},
                          Case{"<response><answer>1</answer></response>", Fixed},
                          Case{"<response><answer>7</answer></response>", Failed},
                          Case{"<response/>", Failed}}) {
        Boxes() = ScriptedBoxes();
        FakeRoutingServer server;
        server.SetMethodAnswer("fillDatabase", c.answer);
        // Repeated in every pass, because each new server has its own address.
        ConfigureVorlan(server.Url());
        MakeReporter({{"Mode", "director"}});
        OpenWindow([] { throw lw::Exception("x"); });
        QueueSend();

        Click();

        EXPECT_EQ(BoxTexts(), QStringList{c.box}) << c.answer.toStdString();
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].Module, "EzErrors");
        EXPECT_EQ(requests[0].Service, "VorlanService");
        EXPECT_EQ(requests[0].Port, "VorlanPort");
        // The list comparison also fixes the order, login before password.
        EXPECT_EQ(requests[0].ClientParams,
                  (QList<QPair<QString, QString>>{{"login", "reporter"}, {"password", "s3cret"}}));
        ASSERT_EQ(requests[0].Calls.size(), 1);
        EXPECT_EQ(requests[0].Calls[0].Method, "fillDatabase");
        pugi::xml_document params;
        const QByteArray xml = requests[0].Calls[0].Param("params").toUtf8();
        ASSERT_TRUE(params.load_buffer(xml.constData(), size_t(xml.size())));
        const pugi::xml_node root = params.child("paramsRoot");
        EXPECT_STREQ(root.child("buffer").attribute("dt:dt").value(), "bin.base64");
        EXPECT_STREQ(root.child("count").attribute("dt:dt").value(), "int");
        const QByteArray package = QByteArray::fromBase64(root.child("buffer").text().get());
        // The count is the size of the package itself and not of its base64 text: 300 bytes become
        // 400 characters, but the count stays 300.
        EXPECT_EQ(root.child("count").text().as_llong(), package.size());
        ExpectReportFirst(PackageEntries(package));
    }
}

TEST_F(ReporterTest, RoutingServerErrorsCannotSend)
{
    FakeRoutingServer server;  // answers only "error"
    ConfigureVorlan(server.Url());
    MakeReporter({{"Mode", "director"}});
    OpenWindow([] { throw lw::Exception("x"); });
    QueueSend();
    Click();
    EXPECT_EQ(BoxTexts(), QStringList{Failed});
    // A refused call is not tried again.
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(ReporterTest, OfflineUserChoosesToConnectOrStayOffline)
{
    HttpTestServer server;
    server.SetReply({200, "OK", "0"});
    MakeReporter({{"WebHost", server.Url()}});
    Registry user(lw::registry::HKEY_CURRENT_USER);
    const QString key = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    ASSERT_TRUE(user.OpenKey(key, true));
    // Puts the user's settings into offline mode, which is what makes the sender ask before it
    // connects.
    user.WriteInteger("GlobalUserOffline", 1);

    // Called directly, without the window and the report dialog, so the offline question is the
    // only dialog that needs an answer.
    TEZERWebCommunicator sender(FReporter->Storage());
    Dialogs().Queue([](QDialog& d) { dynamic_cast<TfMessageOffline&>(d).btnStayOffline->click(); });
    // Staying offline answers 1, the same number that means "not sent" here, and no request may
    // have left; a successful send answers 0.
    EXPECT_EQ(sender.Send("<r/>"), 1);
    EXPECT_TRUE(server.Requests().isEmpty());

    Dialogs().Queue([](QDialog& d) { dynamic_cast<TfMessageOffline&>(d).btnConnect->click(); });
    EXPECT_EQ(sender.Send("<r/>"), 0);
    EXPECT_EQ(server.Requests().size(), 1);
    // Choosing to connect also takes the user out of offline mode. The default of -1 tells a value
    // reset to 0 from one that is missing.
    EXPECT_EQ(user.ReadInteger("GlobalUserOffline", -1), 0);
}
