// The log-in dialog's server and database lists, driven by its drop-down arrows: the
// embedded server folders beside the shared servers `lwdb server add` names.
#include "ShellFixture.h"

#include "shell/start/ServerDiscovery.h"
#include "shell/start/frmEmployeeLogin.h"

#include "platform/core/Exception.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "schema/backends/Backends.h"
#include "support/db/PgTestServer.h"
#include "support/db/SeenAsPostgreSql.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using lw::test::Boxes;

namespace {

// Compared as a whole string, so a change to the dialog's wording has to be made here as well.
const QString CannotList = QStringLiteral(
    "Cannot retrieve database list. You should enter correct User Name and Password for selected SQL Server.");

// Every test works on the process-wide function that asks a shared server for its databases. The
// member at the end of the class takes the program's own function out when the fixture is built,
// and TearDown puts it back.
class ServerListTest : public ShellTest {
protected:
    void TearDown() override
    {
        // A test's own function captures locals of the test body by reference, and those are gone
        // once the body has returned. It therefore has to be replaced here, before anything can
        // call it again.
        SetSharedServerDatabases(FProgramsOwn);
        ShellTest::TearDown();
    }

    // lwdb with this process's configuration folder; its exit code, its output in `out`.
    static int Lwdb(const QStringList& args, QString* out = nullptr, const QString& password = {})
    {
        QProcess lwdb;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set even when the password is empty, so that a value inherited from the developer's
        // environment never reaches lwdb.
        env.insert(QStringLiteral("LEDGERWICK_DB_PASSWORD"), password);
        lwdb.setProcessEnvironment(env);
        // With the null device as input, a read from the console meets end of file instead of
        // waiting for somebody to type.
        lwdb.setStandardInputFile(QProcess::nullDevice());
        lwdb.start(QStringLiteral(LWDB_PATH), args);
        EXPECT_TRUE(lwdb.waitForFinished(60000));
        // All of the standard output comes first and the errors after it, so the text is not in
        // the order it was written.
        if (out)
            *out = QString::fromUtf8(lwdb.readAllStandardOutput() + lwdb.readAllStandardError());
        return lwdb.exitCode();
    }

    // Clicks the combo box's arrow, as the user opens its list.
    static void DropDown(QComboBox& combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        // initFrom fills in only what all widgets share. Whether the box is editable has to be set
        // by hand, since a style may place the arrow differently for it.
        option.editable = combo.isEditable();
        const QRect arrow = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
        QTest::mouseClick(&combo, Qt::LeftButton, {}, arrow.center());
    }
    // Picks the item in the open list with the arrow keys and Return (a click right after the
    // list opens is taken for the opening click's release).
    static void Choose(QComboBox& combo, const QString& text)
    {
        // Shared servers keep their case, so an item that differs only in case does not count as
        // found. A missing item gives -1, and the assertion then leaves this helper but not the
        // calling test.
        const int row = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(row, 0) << text.toStdString();
        QAbstractItemView* list = combo.view();
        // Home goes to row 0, so the number of Down presses equals the row: row 2 takes two.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    }
    static void CloseList(QComboBox& combo) { QTest::keyClick(combo.view(), Qt::Key_Escape); }
    static QStringList Items(const QComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }
    // Replaces what the field holds. Key events are sent instead of calling setText, so the field
    // reports the edits as it does for a user.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Types the server, login and password and opens the database list: its items.
    static QStringList DatabasesOffered(TfrmEmployeeLogin& login, const QString& server, const QString& user, const QString& password)
    {
        // Typed at the cursor with nothing cleared first, unlike the two fields below.
        QTest::keyClicks(login.cbServer->lineEdit(), server);
        Type(login.edtUserName, user);
        Type(login.edtPassword, password);
        DropDown(*login.cbDb);
        // Read while the list is still open; Escape then closes it without choosing an item.
        const QStringList items = Items(*login.cbDb);
        CloseList(*login.cbDb);
        return items;
    }
    // Then a wrong password: the one warning.
    static void ExpectAWrongPasswordWarned(TfrmEmployeeLogin& login)
    {
        // Must follow a DatabasesOffered call that raised no box: the server and login are still
        // in their fields, and the single box counted below then belongs to the wrong password.
        EXPECT_TRUE(Boxes().Shown().empty());
        Type(login.edtPassword, QStringLiteral("not-it"));
        DropDown(*login.cbDb);
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Last().Text, CannotList);
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Ledgerwick Login"));
        CloseList(*login.cbDb);
    }

    // The program's driver with the fixture's procedures, a "pg:…" server served by the fixture's
    // database server and every session saying it is PostgreSQL's.
    std::shared_ptr<lw::db::Driver> StandInOffice()
    {
        return lw::test::SeenAsPostgreSql(lw::test::ProgramDriver(Db().Catalog()), Db().ServerName());
    }

    // SetSharedServerDatabases hands back the function it replaces. This initialiser runs as the
    // fixture is constructed, so a test starts with an empty function in place and sets its own,
    // or this one, when it needs to.
    const SharedServerDatabases FProgramsOwn = SetSharedServerDatabases({});
};

TEST_F(ServerListTest, SharedServersAreListedAfterTheFoldersInTheirOwnCaseAndLwdbTakesThemOutAgain)
{
    const QString office = QStringLiteral("pg:/tmp/Office Sockets:5433");   // a socket folder: case and space kept
    const QString host = QStringLiteral("pg:Db.Example.com");
    // A folder server beside them, whichever server the fixture's database is on.
    lw::db::embedded::EmbeddedServer::CreateServer(lw::db::embedded::EmbeddedServer::FolderOf(QStringLiteral("shelltest")));
    QString said;
    ASSERT_EQ(Lwdb({"server", "add", office}, &said), 0) << said.toStdString();
    ASSERT_EQ(Lwdb({"server", "add", host}), 0);
    // Refused in turn for having no "pg:" prefix, for having no host, and for a port above 65535,
    // the highest there is.
    for (const char* wrong : {"shelltest", "pg:", "pg:host:99999"}) {
        EXPECT_EQ(Lwdb({"server", "add", QString::fromLatin1(wrong)}, &said), 1) << wrong;
        EXPECT_TRUE(said.contains(QLatin1String("is not a shared server"))) << said.toStdString();
    }

    {
        // The block destroys this dialog before the servers are taken out again; the later check
        // opens a new one.
        TfrmEmployeeLogin login;
        login.show();
        DropDown(*login.cbServer);
        const QStringList items = Items(*login.cbServer);
        // The folder was created as "shelltest" but is listed in capitals, while the shared names
        // below keep their case.
        ASSERT_TRUE(items.contains(QStringLiteral("SHELLTEST"))) << items.join(QLatin1Char('|')).toStdString();
        // Only the place after the folders is checked, not the order of the two. Sorting puts
        // office first, because '/' comes before 'D'.
        QStringList shared = items.mid(items.size() - 2);
        shared.sort();
        ASSERT_EQ(shared, (QStringList{office, host})) << items.join(QLatin1Char('|')).toStdString();
        Choose(*login.cbServer, office);
        EXPECT_EQ(login.cbServer->currentText(), office);
    }

    EXPECT_EQ(Lwdb({"server", "remove", QStringLiteral("pg:Db.Example.com")}), 0);
    // The removal just above already took the name out, so the second one has to fail.
    EXPECT_EQ(Lwdb({"server", "remove", host}, &said), 1);
    EXPECT_TRUE(said.contains(QLatin1String("is not among the servers of this machine"))) << said.toStdString();
    TfrmEmployeeLogin login;
    login.show();
    DropDown(*login.cbServer);
    const QStringList items = Items(*login.cbServer);
    EXPECT_FALSE(items.contains(host));
    EXPECT_EQ(items.last(), office);
    CloseList(*login.cbServer);
    EXPECT_EQ(Lwdb({"server", "remove", office}), 0);
}

TEST_F(ServerListTest, ASharedServerOffersTheLoginsDatabasesOfThisProductAndWarnsOnAWrongPassword)
{
    // A second database on the server that is not one of ours.
    lw::test::TestDatabase foreign({.InMemory = false, .Server = QStringLiteral("shelltest"), .Database = QStringLiteral("Foreign")});
    // Without this row the database no longer names the product, which is all that sets it apart
    // from the fixture's own.
    lw::test::Exec(foreign.Connection(), QStringLiteral("DELETE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'"));
    // The office server is stood in for by the fixture's, its sessions seen as PostgreSQL's.
    Manage().SetDriverFactory([this] { return StandInOffice(); });
    // Records each question put to the server, so the end of the test can tell how often and with
    // which name it was asked.
    QStringList asked;
    SetSharedServerDatabases([&](const QString& server, const QString& user, const QString& password) {
        asked << server + QLatin1Char('|') + user;
        if (password != Password)
            throw lw::Exception(QStringLiteral("password authentication failed for user \"%1\"").arg(user));
        // Of the three names only the fixture's database may be offered: the first has lost its
        // product row and no database called Missing was made.
        return QStringList{foreign.DatabaseName(), Db().DatabaseName(), QStringLiteral("Missing")};
    });

    TfrmEmployeeLogin login;
    login.show();
    // The server is typed with a leading blank, yet the function must receive "pg:Office:5433":
    // trimmed, with its capital kept.
    EXPECT_EQ(DatabasesOffered(login, QStringLiteral(" pg:Office:5433"), Login, Password), QStringList{Db().DatabaseName()});
    ExpectAWrongPasswordWarned(login);
    // Two equal entries, one for each opening of the list, so the second password is put to the
    // server instead of the first answer being used again.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("pg:Office:5433|") + Login));
}

TEST_F(ServerListTest, AStoredSharedServerIsOfferedAsStoredAndKeptInItsCaseAfterTheLogIn)
{
    const QString office = QStringLiteral("pg:/tmp/Office");
    GrantAccounting();
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(TManage::InstallKey, false);
    machine.WriteString(QStringLiteral("SQL Server Machine Name"), office);
    Manage().SetDriverFactory([this] { return StandInOffice(); });
    // LogIn does not return until its dialog closes, so the user's part is queued beforehand. Only
    // the password is typed; the other fields stay as the dialog filled them.
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        auto& login = dynamic_cast<TfrmEmployeeLogin&>(dialog);
        EXPECT_EQ(login.cbServer->currentText(), office);
        Type(login.edtPassword, Password);
        QTest::mouseClick(login.bOk, Qt::LeftButton);
    });
    ASSERT_TRUE(Manage().LogIn());
    EXPECT_EQ(Manage().Connection()->Backend(), lw::db::BackendKind::PostgreSql);
    // Read after the log-in, so a name written back in another case would show here.
    EXPECT_EQ(machine.ReadString(QStringLiteral("SQL Server Machine Name"), QString()), office);
}

// On a real server: the list is the server's own, asked with the typed login (folded to
// its role's lower case), then each database is probed for the product as on a folder.
TEST_F(ServerListTest, APostgreSqlServerOffersTheDatabasesOfThisProductThatTheLoginMayOpen)
{
    const std::optional<lw::test::PgTestServer> pg = lw::test::PgTestServer::FromEnvironment();
    if (!pg)
        GTEST_SKIP() << "no PostgreSQL test cluster";
    // Roles and databases belong to the whole cluster, so the process number keeps two runs at the
    // same time apart.
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString books = QStringLiteral("lw_list_books_") + tag;     // ours, the clerk may open it
    const QString closed = QStringLiteral("lw_list_closed_") + tag;   // ours, the clerk may not
    const QString foreign = QStringLiteral("lw_list_foreign_") + tag; // not ours
    const QString clerk = QStringLiteral("lw_list_clerk_") + tag;
    const QString clerkPassword = QStringLiteral("list-clerk-pw");
    const auto sql = [&](const QString& database, const QString& text) {
        QString said;
        EXPECT_EQ(Lwdb({"-S", pg->ServerName(), "-U", pg->User, "-d", database, "sql", text}, &said, pg->Password), 0)
            << text.toStdString() << ": " << said.toStdString();
    };
    // Set up before the first CREATE, so its destructor clears away whatever was made, even if the
    // test ends early. IF EXISTS covers what was never created.
    struct Cleanup {
        std::function<void()> Run;
        ~Cleanup() { Run(); }
    } cleanup{[&] {
        // Databases go before the role, because PostgreSQL refuses to drop a role that still holds
        // privileges in one. FORCE ends sessions that are still open.
        for (const QString& database : {books, closed, foreign})
            sql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        sql(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS %1").arg(clerk));
    }};
    sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(clerk, clerkPassword));
    for (const QString& database : {books, closed, foreign})
        sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database));
    // Both get the same product row and grant, so only the CONNECT right taken away below
    // separates them.
    for (const QString& database : {books, closed}) {
        sql(database, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        sql(database, QStringLiteral("CREATE TABLE SYS_APPLICATION_INFO (TAG_NAME VARCHAR(50), TAG_VALUE VARCHAR(255))"));
        sql(database, QStringLiteral("INSERT INTO SYS_APPLICATION_INFO (TAG_NAME, TAG_VALUE) VALUES ('PRODUCT_NAME', 'Ledgerwick')"));
        sql(database, QStringLiteral("GRANT SELECT ON SYS_APPLICATION_INFO TO %1").arg(clerk));
    }
    // PostgreSQL lets PUBLIC connect to a new database by default, so a clerk with no grant of its
    // own is shut out by this alone.
    sql(QStringLiteral("postgres"), QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(closed));
    Manage().SetDriverFactory([] { return lw::schema::MakeRoutingDriver(); });
    // The fixture left an empty function in place; this test needs the real one.
    SetSharedServerDatabases(FProgramsOwn);

    TfrmEmployeeLogin login;
    login.show();
    // The role was created unquoted and is therefore lower case. Typing it in capitals shows that
    // the login is folded before the server is asked.
    const QStringList offered = DatabasesOffered(login, pg->ServerName(), clerk.toUpper(), clerkPassword);
    // The cluster may hold further databases of the product, so the list is searched and not
    // compared as a whole.
    EXPECT_TRUE(offered.contains(books)) << offered.join(QLatin1Char('|')).toStdString();
    for (const QString& refused : {closed, foreign, QStringLiteral("postgres")})
        EXPECT_FALSE(offered.contains(refused)) << refused.toStdString();
    ExpectAWrongPasswordWarned(login);
}

}  // namespace
