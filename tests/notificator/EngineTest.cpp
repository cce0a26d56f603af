/*
 * Runs TNotificatorEngine whole against a test database, a test registry and a fake web server,
 * then checks the stored rows, the share, the registry and the log. The server answers from two
 * members that a test may change between runs. Each run uses a new engine, so only the database,
 * the registry and the files carry anything over to the next. A test opens the database and writes
 * the settings before it runs a check.
 */
#include "NotificatorFixture.h"

#include "news/WebMessage.h"
#include "notificator/NotificatorEngine.h"
#include "platform/db/StoredProc.h"
#include "platform/db/ProcContext.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"
#include "support/net/FakeRoutingServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using lw::net::RoutingRequest;
using lw::net::RoutingResponse;
using lw::notificator::LogLevel;
namespace n = lw::notificator;

const QString UpdatesKey = QString::fromLatin1(n::UpdatesKey);

// The web service's answer to getMessages: each message's element text is the third
// child of its node.
QString MessagesReply(const QStringList& fragments)
{
    // Each fragment is escaped and travels as text inside its message. A fragment with broken
    // markup therefore spoils only itself, and the reply around it stays well-formed.
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><result>");
    int id = 0;
    for (const QString& fragment : fragments)
        xml += QStringLiteral("<message><id>%1</id><kind>x</kind><xml>%2</xml></message>").arg(++id).arg(fragment.toHtmlEscaped());
    return xml + QStringLiteral("</result>");
}

struct StoredRow {
    lw::TDateTime Received;
    QString Xml;
};

class EngineTest : public NotificatorTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the share is created below its scratch
        // folder.
        NotificatorTest::SetUp();
        FShare = Scratch() + QStringLiteral("/share");
        QDir().mkpath(FShare);
        // The handler reads the members when a request arrives, not now, so a test can set or
        // replace the answers at any time before a run.
        FServer.SetHandler([this](const RoutingRequest& request) { return Answer(request); });
    }

    // Writes a complete set of valid settings and empties "Last Update File". Calling it again
    // undoes whatever a test has spoiled.
    void Configure(const QString& url)
    {
        WriteServerValue(UpdatesKey, QStringLiteral("Updates Share"), FShare);
        WriteServerValue(UpdatesKey, QStringLiteral("Last Update File"), QString());
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(QString::fromLatin1(n::NotificatorKey), true);
        machine.WriteString(QStringLiteral("Web WSDL Location"), url);
        machine.WriteString(QStringLiteral("Web Service Name"), QStringLiteral("NewsService"));
        machine.WriteString(QStringLiteral("Web Port Name"), QStringLiteral("NewsPort"));
        machine.WriteString(QStringLiteral("Web Name"), QStringLiteral("news"));
        machine.WriteString(QStringLiteral("Web Login"), QStringLiteral("ledgerwick"));
        // The password goes through the secret store, not beside the login as a plain value; the
        // tests that remove one or the other rely on that split.
        lw::registry::SecretStore().Write(lw::registry::HKEY_LOCAL_MACHINE, QString::fromLatin1(n::NotificatorKey),
                                          QStringLiteral("Web Password"), QStringLiteral("s3cret"));
    }

    QList<RoutingResponse> Answer(const RoutingRequest& request)
    {
        // Each call in the request gets one response. A package goes out as base64, and an id with
        // no package gets an error, so leaving FPackages empty is how a test makes a download
        // fail.
        QList<RoutingResponse> responses;
        for (const auto& call : request.Calls) {
            if (call.Method == QLatin1String("getMessages"))
                responses.append({call.Method, FMessagesXml, {}});
            else if (call.Method == QLatin1String("getUpdate") && FPackages.contains(call.Param(QStringLiteral("id"))))
                responses.append({call.Method,
                                  QStringLiteral("<response><data>%1</data></response>")
                                      .arg(QString::fromLatin1(FPackages.value(call.Param(QStringLiteral("id"))).toBase64())),
                                  {}});
            else
                responses.append({call.Method, {}, QStringLiteral("no such update")});
        }
        return responses;
    }

    QList<RoutingRequest> Calls(const QString& method) const
    {
        // The server keeps the requests of all runs in a test, so the counts grow from run to run
        // and the index picks the run. Only the first call of a request is looked at.
        QList<RoutingRequest> found;
        for (const RoutingRequest& r : FServer.Requests())
            if (!r.Calls.isEmpty() && r.Calls[0].Method == method)
                found << r;
        return found;
    }

    void Run()
    {
        // A fresh engine for each run means nothing remembered in memory can hide a value that was
        // not saved.
        TNotificatorEngine engine(Connection());
        engine.RunCheck();
    }

    // What Accounting reads: the rows after a date, in order.
    QList<StoredRow> StoredMessages(lw::TDateTime after = lw::DateToSerial(QDate(2000, 1, 1)))
    {
        lw::db::StoredProc proc(Connection());
        proc.SetProcedureName(QStringLiteral("upd_get_messages"));
        proc.Refresh();
        // The procedure returns rows received strictly after this date; asking with the time of a
        // stored row leaves that row out.
        proc.ParamByName(QStringLiteral("@last_date")).Value = Variant::FromDate(after);
        lw::db::RecordSetPtr set = proc.Open();
        QList<StoredRow> rows;
        for (; !set->Eof(); set->Next())
            rows.append({set->FieldByName(QStringLiteral("received_date")).Value().ToDate(),
                         set->FieldByName(QStringLiteral("xml")).Value().ToString()});
        return rows;
    }

    // Returns 0 when no time has been recorded, which is how the tests see that a run did not
    // count as complete.
    lw::TDateTime LastNews()
    {
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(QString::fromLatin1(n::NotificatorKey), false);
        return machine.ReadDateTime(QStringLiteral("Last NEWS Message"), 0);
    }

    lw::test::FakeRoutingServer FServer;
    QString FShare;
    QString FMessagesXml;
    // Package bytes by update id, as the id is written in the getUpdate call.
    QHash<QString, QByteArray> FPackages;
};

TEST_F(EngineTest, FullRunStoresMessagesInstallsTheNewestUpdateAndRepeatsNothing)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    Configure(FServer.Url());
    const QString outside = Scratch() + QStringLiteral("/outside");
    // Eight messages, of which four are to be stored. Update 6 gives way to update 7, the third is
    // broken, the sixth has 3000 characters against a limit of 2048, and the last has an id that
    // is no number.
    FMessagesXml = MessagesReply({
        QStringLiteral("<text id=\"12\">Release notes[b]are out.</text>"),
        QStringLiteral("<update id=\"6\" version=\"1.0.0.6\"/>"),
        QStringLiteral("<text id=\"14\">broken"),
        QStringLiteral("<text id=\"13\">Second &amp; last</text>"),
        QStringLiteral("<update id=\"7\" version=\"1.0.0.7\"/>"),
        QStringLiteral("<text id=\"15\">%1</text>").arg(QString(3000, QLatin1Char('x'))),
        QStringLiteral("<command id=\"3\">refresh</command>"),
        QStringLiteral("<text id=\"x\">no number</text>"),
    });
    FPackages.insert(QStringLiteral("7"),
                     Package("<update version=\"1.0.0.7\">"
                             "<file type=\"SQL\" version=\"1.0.0.6\" path=\"\\upd.sql\"/>"
                             "<file type=\"copy\" version=\"1.0.0.7\" installpath=\"{$lwinstalldir}\\Reports\" path=\"\\Sales.rpt\"/>"
                             "<file type=\"SQL\" version=\"1.0.0.7\" path=\"\\rows.sql\"/>"
                             "<file type=\"copy\" version=\"1.0.0.9\" installpath=\"" + outside.toUtf8() + "\" path=\"evil\"/>"
                             "</update>",
                             {{"upd.sql", "create table NEWS_T (ID int)\r\ngo\r\n"},
                              {"Sales.rpt", "layout"},
                              {"rows.sql", "insert into NEWS_T values (7)\r\ngo\r\n"},
                              {"evil", "x"}}));

    const lw::TDateTime before = lw::Now();
    Run();
    const lw::TDateTime after = lw::Now();

    // The messages, as Accounting reads them: in order, the older update dropped, the broken
    // and the over-long one left out.
    const QList<StoredRow> rows = StoredMessages();
    QStringList xml;
    for (const StoredRow& row : rows)
        xml << row.Xml;
    EXPECT_EQ(xml, (QStringList{QStringLiteral("<text id=\"12\">Release notes[b]are out.</text>"),
                                QStringLiteral("<text id=\"13\">Second &amp; last</text>"),
                                QStringLiteral("<update id=\"7\" version=\"1.0.0.7\"/>"),
                                QStringLiteral("<command id=\"3\">refresh</command>")}))
        << xml.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rows.size(), 4);
    // One run gives all its rows the same received time, so a reader that goes by date gets all of
    // them or none.
    EXPECT_EQ(rows[0].Received, rows[3].Received);
    // Dates count in days, so 1.0 / 86400 is one second. A time stored up to a second before the
    // start of the run is accepted.
    EXPECT_GE(rows[0].Received, before - 1.0 / 86400);
    EXPECT_LE(rows[0].Received, after);
    TWebMessage read;
    for (const StoredRow& row : rows)
        read.AddDatedItem(row.Xml, row.Received);
    // Reads the rows back with the class that parses messages, which shows that each stored text
    // can stand alone.
    EXPECT_EQ(read.GetCount(), 4);

    // The request asked from the first date; the newest update was downloaded and installed.
    ASSERT_EQ(Calls(QStringLiteral("getMessages")).size(), 1);
    // With no time recorded the engine asks from the first day of 2000.
    EXPECT_EQ(Calls(QStringLiteral("getMessages"))[0].Calls[0].Param(QStringLiteral("date")), QStringLiteral("01/01/2000 00:00:00"));
    const RoutingRequest first = Calls(QStringLiteral("getMessages"))[0];
    EXPECT_EQ(first.Module, QStringLiteral("news"));
    // A single download proves that the older update was dropped before anything was fetched.
    ASSERT_EQ(Calls(QStringLiteral("getUpdate")).size(), 1);
    EXPECT_EQ(Calls(QStringLiteral("getUpdate"))[0].Calls[0].Param(QStringLiteral("id")), QStringLiteral("7"));
    EXPECT_TRUE(QFileInfo(FShare + QStringLiteral("/Update7.upd")).isFile());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NEWS_T")).ToInt(), 1);
    EXPECT_TRUE(QFileInfo(LWDirectory() + QStringLiteral("/Reports/Sales.rpt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.7"));
    // The file name is recorded once the package has been downloaded, even though its installation
    // did not finish.
    EXPECT_EQ(ReadServerValue(UpdatesKey, QStringLiteral("Last Update File")).ToString(), QStringLiteral("Update7.upd"));
    // The installation ended at the entry outside "LW Directory": the same messages are
    // asked for again next time.
    EXPECT_EQ(LastNews(), 0);

    const QString errors = Logged(LogLevel::Error).join(QLatin1Char('\n'));
    EXPECT_TRUE(errors.contains(QStringLiteral("evil"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("s3cret")));
    const QString warnings = Logged(LogLevel::Warning).join(QLatin1Char('\n'));
    // Malformed messages are named by their place in the reply, counted from 1, because their id
    // may be unreadable. The over-long one parsed well and is named by its own id, 15.
    EXPECT_TRUE(warnings.contains(QStringLiteral("Message 3 of the reply is malformed"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("Message 8 of the reply is malformed"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("Message 15 (type 1) is longer than 2048"))) << warnings.toStdString();

    // The same answer again adds no rows. The package cannot be downloaded this time: the
    // one of the first run is not installed again, so the script at the recorded version
    // does not run twice.
    FPackages.clear();
    Run();
    // The server sent the same messages again, so the count stays at 4 only because messages
    // already stored are recognised.
    EXPECT_EQ(StoredMessages().size(), 4);
    ASSERT_EQ(Calls(QStringLiteral("getMessages")).size(), 2);
    // The first run recorded no time, so the second asks from the same date again.
    EXPECT_EQ(Calls(QStringLiteral("getMessages"))[1].Calls[0].Param(QStringLiteral("date")), QStringLiteral("01/01/2000 00:00:00"));
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.7"));
    // Nothing is newer than the first run's time, so the second run has not stored the old
    // messages again under a later date.
    EXPECT_EQ(StoredMessages(rows[0].Received).size(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NEWS_T")).ToInt(), 1);
    EXPECT_TRUE(Logged(LogLevel::Warning).join('\n').contains(QStringLiteral("No update package at hand")));
}

TEST_F(EngineTest, DatabaseWithoutVersionKeyGetsOne)
{
    OpenDatabase(false);
    Configure(FServer.Url());
    FMessagesXml = MessagesReply({QStringLiteral("<update id=\"2\" version=\"1.0.0.2\"/>")});
    // Here the path has no leading backslash, unlike the package of the full run; both forms must
    // find the file.
    FPackages.insert(QStringLiteral("2"), Package("<update><file type=\"SQL\" version=\"1.0.0.2\" path=\"a.sql\"/></update>",
                                                  {{"a.sql", "create table A_T (x int)\r\ngo\r\n"}}));
    Run();
    EXPECT_TRUE(TableExists(QStringLiteral("A_T")));
    // Stops the test if no version was recorded, before the next line dereferences it.
    ASSERT_TRUE(RecordedVersion());
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.2"));
}

// A start of Accounting between two rows of one run must not move its last-read date
// past the rest: the run's rows are stored together, and a refused row alone is lost.
TEST_F(EngineTest, OneRunsMessagesAreStoredTogetherAndARefusedOneAlone)
{
    const QStringList texts = {QStringLiteral("<text id=\"1\">One</text>"), QStringLiteral("<text id=\"2\">Two</text>"),
                               QStringLiteral("<text id=\"3\">Three</text>")};
    // Starts at -1 so that a second call that never happens cannot pass for a count of 0. It is
    // shared because the procedure that sets it is registered inside the options and runs later.
    auto seen = std::make_shared<int>(-1);
    // Filled in after the database is open. The procedure is wrapped while the database is being
    // set up, when there is no object to point to yet, but it runs only during the check.
    auto database = std::make_shared<lw::test::TestDatabase*>(nullptr);
    // The count is taken over a second connection, so the database is not the in-memory kind.
    DatabaseTest::OpenDatabase(
        {.InMemory = false, .ExtraProcedures = [seen, database](lw::db::ProcCatalog& catalog) {
             const lw::db::ProcDef* real = catalog.Find(QStringLiteral("upd_add_msg"));
             auto calls = std::make_shared<int>(0);
             // Registers a wrapper under the same name. The real body is copied into the capture
             // first, so the wrapper can still call it once it has taken its place.
             catalog.Register(real->Name, real->Params,
                              [run = real->Run, calls, seen, database](lw::db::ProcContext& ctx) {
                                  // At the second call the first row has been written but not
                                  // committed. Another connection must count 0 rows; a 1 would
                                  // mean that each row is committed by itself.
                                  if (++*calls == 2) {
                                      auto other = (*database)->Connect((*database)->Login(), lw::test::TestPassword);
                                      *seen = lw::test::Scalar(*other, QStringLiteral("SELECT COUNT(*) FROM UPD_MESSAGES")).ToInt();
                                  }
                                  run(ctx);
                              });
         }});
    *database = &Db();
    Configure(FServer.Url());
    FMessagesXml = MessagesReply(texts);
    Run();
    EXPECT_EQ(*seen, 0);
    EXPECT_EQ(StoredMessages().size(), 3);

    // Opens a new database in which the second insert fails, and the reply still holds the same
    // three texts. The first and third must survive, so one refused row does not undo the others.
    DatabaseTest::OpenDatabase(
        {.ExtraProcedures = [](lw::db::ProcCatalog& catalog) { lw::test::FailAtCall(catalog, QStringLiteral("upd_add_msg"), 2); }});
    Configure(FServer.Url());
    Run();
    QStringList stored;
    for (const StoredRow& row : StoredMessages())
        stored << row.Xml;
    EXPECT_EQ(stored, (QStringList{texts[0], texts[2]}));
    EXPECT_TRUE(Logged(LogLevel::Warning).join('\n').contains(QStringLiteral("Some messages were not stored")));
}

TEST_F(EngineTest, FailedDownloadKeepsTheMessagesAndAsksAgain)
{
    OpenDatabase(true);
    Configure(FServer.Url());
    // No package is registered for update 9, so the server answers its getUpdate with an error.
    FMessagesXml = MessagesReply({QStringLiteral("<update id=\"9\" version=\"2.0.0.0\"/>"), QStringLiteral("<text id=\"1\">Hi</text>")});
    Run();
    // The messages are stored whatever becomes of the download, and that includes the update
    // message itself.
    EXPECT_EQ(StoredMessages().size(), 2);
    // The time stays unset, so the next run gets the update message again and can retry the
    // download.
    EXPECT_EQ(LastNews(), 0);
    EXPECT_TRUE(Logged(LogLevel::Error).join('\n').contains(QStringLiteral("Update 9 was not downloaded")));
    EXPECT_TRUE(Logged(LogLevel::Warning).join('\n').contains(QStringLiteral("No update package at hand")));
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.0"));
}

// A failing script is rolled back whole, records no version and keeps "Last NEWS
// Message"; the next run gets the same messages and installs the corrected package.
TEST_F(EngineTest, FailedScriptIsRetriedWithTheSameMessages)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    Configure(FServer.Url());
    // The table has one column, so the two-value insert below is sure to fail.
    Exec(QStringLiteral("create table FIX_T (ID int)"));
    FMessagesXml = MessagesReply({QStringLiteral("<update id=\"8\" version=\"1.0.0.8\"/>")});
    // Replaces the package under the same id, so the second run downloads other content for an
    // unchanged message. The first batch is always good.
    auto package = [&](const QByteArray& secondBatch) {
        FPackages.insert(QStringLiteral("8"), Package("<update version=\"1.0.0.8\"><file type=\"SQL\" version=\"1.0.0.8\" path=\"fix.sql\"/></update>",
                                                      {{"fix.sql", "insert into FIX_T values (1)\r\ngo\r\n" + secondBatch + "\r\ngo\r\n"}}));
    };
    package("insert into FIX_T values (2, 'too many')");
    Run();
    // The first batch had already inserted its row; a count of 0 shows that the failure of the
    // second batch took it back as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM FIX_T")).ToInt(), 0);
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.5"));
    EXPECT_EQ(LastNews(), 0);
    EXPECT_TRUE(Logged(LogLevel::Error).join('\n').contains(QStringLiteral("was not installed"))) << Logged(LogLevel::Error).join('\n').toStdString();

    package("insert into FIX_T values (2)");
    const lw::TDateTime before = lw::Now();
    Run();
    ASSERT_EQ(Calls(QStringLiteral("getMessages")).size(), 2);
    EXPECT_EQ(Calls(QStringLiteral("getMessages"))[1].Calls[0].Param(QStringLiteral("date")), QStringLiteral("01/01/2000 00:00:00"));
    // Two rows, not three: the failed attempt left nothing behind and the whole script ran again
    // from the start.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM FIX_T")).ToInt(), 2);
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.8"));
    const lw::TDateTime lastNews = LastNews();
    EXPECT_GE(lastNews, before - 1.0 / 86400);
    EXPECT_LE(lastNews, lw::Now());
    // The message came twice, once in each run, but is stored once.
    EXPECT_EQ(StoredMessages().size(), 1);

    // Installed: the next run asks from this run's time.
    FMessagesXml = MessagesReply({});
    Run();
    ASSERT_EQ(Calls(QStringLiteral("getMessages")).size(), 3);
    // Compares with the recorded time in the format the request uses, so both the value and its
    // formatting are checked.
    EXPECT_EQ(Calls(QStringLiteral("getMessages"))[2].Calls[0].Param(QStringLiteral("date")), TWebMessage::FormatListDate(lastNews));
}

TEST_F(EngineTest, IncompleteSettingsMakeNoWebCall)
{
    struct Case {
        const char* what;
        // Removes or changes one setting after Configure has written them all.
        std::function<void()> spoil;
        const char* answer;
    };
    const Case cases[] = {
        {"no share", [this] { WriteServerValue(UpdatesKey, QStringLiteral("Updates Share"), QString()); },
         "ERR_REG_SHARE_NOT_EXISTS"},
        {"missing share folder",
         [this] { WriteServerValue(UpdatesKey, QStringLiteral("Updates Share"), Scratch() + QStringLiteral("/none")); },
         "ERR_REG_SHARE_NOT_EXISTS"},
        {"no web login",
         [] {
             lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
             machine.OpenKey(QString::fromLatin1(n::NotificatorKey), false);
             machine.DeleteValue(QStringLiteral("Web Login"));
         },
         "ERR_REG_ERROR"},
        {"no web password",
         [] {
             // The login stays in place, so this case fails on the password alone.
             lw::registry::SecretStore().Erase(lw::registry::HKEY_LOCAL_MACHINE, QString::fromLatin1(n::NotificatorKey),
                                               QStringLiteral("Web Password"));
         },
         "ERR_REG_ERROR"},
    };
    OpenDatabase(true);
    for (const Case& c : cases) {
        // Restores the settings spoiled by the case before; without it the failures would pile up
        // and hide which setting is to blame.
        Configure(FServer.Url());
        c.spoil();
        TNotificatorEngine engine(Connection());
        EXPECT_EQ(engine.ReadSettings(), QLatin1String(c.answer)) << c.what;
        engine.RunCheck();
        // The server is shared by the cases, so this also proves that none of the earlier ones
        // called it.
        EXPECT_TRUE(FServer.Requests().isEmpty()) << c.what;
        EXPECT_EQ(LastNews(), 0) << c.what;
    }
    // One warning for each of the four cases. ReadSettings is called directly as well as RunCheck,
    // and the direct call must not add a warning of its own.
    EXPECT_EQ(Logged(LogLevel::Warning).size(), 4);
}

TEST_F(EngineTest, PlainHttpIsRefusedExceptToLoopback)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http passes only for the loopback addresses and localhost, with or without a port. The
    // loopback ftp address is refused, so the host alone does not decide.
    const Case cases[] = {
        {"https://updates.example.com/routing", true}, {"http://127.0.0.1:8080/r", true}, {"http://localhost/r", true},
        {"http://[::1]:99/r", true},                   {"http://updates.example.com/r", false}, {"ftp://127.0.0.1/r", false},
        {"file:///tmp/x", false},                      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(n::IsAllowedServiceUrl(QLatin1String(c.url)), c.allowed) << c.url;

    OpenDatabase(true);
    Configure(QStringLiteral("http://updates.example.com/routing"));
    Run();
    // Checks the same rule through a whole run: the refusal is logged as an error that mentions
    // https, and no time is recorded.
    EXPECT_TRUE(Logged(LogLevel::Error).join('\n').contains(QStringLiteral("https"))) << Logged(LogLevel::Error).join('\n').toStdString();
    EXPECT_EQ(LastNews(), 0);
}

TEST_F(EngineTest, OnlyTheNewestUpdateStaysAndOthersKeepTheirPlaces)
{
    OpenDatabase(true);
    TNotificatorEngine engine(Connection());
    struct Case {
        const char* list;
        QStringList kept;
    };
    const Case cases[] = {
        {"<update id=\"1\" version=\"1.0.0.5\"/><text id=\"9\">t</text><update id=\"2\" version=\"1.0.0.7\"/>", {"text 9", "update 2"}},
        {"<update id=\"1\" version=\"1.0.0.7\"/><text id=\"9\">t</text><update id=\"2\" version=\"1.0.0.7\"/>", {"update 1", "text 9"}},
        {"<text id=\"9\">t</text><command id=\"4\">c</command>", {"text 9", "command 4"}},
    };
    for (const Case& c : cases) {
        TWebMessage list;
        list.SetXML(QStringLiteral("<messages date=\"01/02/2024 03:04:05\">%1</messages>").arg(QLatin1String(c.list)));
        engine.KeepNewestUpdate(list);
        QStringList kept;
        // Indexed by the type number: 1 is text, 2 update and 3 command. The empty first string
        // only fills index 0.
        const char* const kinds[] = {"", "text", "update", "command"};
        for (int i = 0; i < list.GetCount(); ++i)
            kept << QStringLiteral("%1 %2").arg(QLatin1String(kinds[list.GetItem(i)->TypeID()])).arg(list.GetItem(i)->ServID());
        EXPECT_EQ(kept, c.kept) << c.list;
    }
}

TEST_F(EngineTest, LastUpdateFileMustBeAPlainName)
{
    OpenDatabase(true);
    Configure(FServer.Url());
    // A value with folders in it could lead out of the share. It does not make the settings
    // invalid: reading still reports success, and the name is treated as if none were recorded.
    WriteServerValue(UpdatesKey, QStringLiteral("Last Update File"), QStringLiteral("../../etc/passwd"));
    TNotificatorEngine engine(Connection());
    EXPECT_EQ(engine.ReadSettings(), QStringLiteral("ERR_REG_OK"));
    EXPECT_TRUE(engine.UpdateFile().isEmpty());
    WriteServerValue(UpdatesKey, QStringLiteral("Last Update File"), QStringLiteral("Update3.upd"));
    // The same engine reads the registry anew on each call, so the corrected value replaces the
    // empty name.
    EXPECT_EQ(engine.ReadSettings(), QStringLiteral("ERR_REG_OK"));
    EXPECT_EQ(engine.UpdateFile(), QStringLiteral("Update3.upd"));
}

}  // namespace
