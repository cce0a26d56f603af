// The throwaway PostgreSQL cluster of a test run (scripts/pg-test-cluster) and the template
// databases every PostgreSQL test database is cloned from.
#include "platform/core/Exception.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgAddress.h"
#include "support/core/Assertions.h"
#include "support/db/PgTestDatabases.h"
#include "support/db/TestDatabase.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace lw::test;

namespace {

// Connects to the test cluster named by the environment and gives each test the name of a template
// of its own. Without a cluster every test here is skipped.
class PgTestClusterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto server = PgTestServer::FromEnvironment();
        if (!server)
            GTEST_SKIP() << "no PostgreSQL test cluster";
        FServer = *server;
        // The process id keeps test processes that run side by side from using the same template.
        FTemplate = QStringLiteral("lwt_probe_template_%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp. The name is then still empty and there is no
        // server to ask. It runs as well for tests that never built the template.
        if (!FTemplate.isEmpty())
            DropPgDatabase(FServer, FTemplate);
    }

    PgTestServer FServer;
    QString FTemplate;
};

}  // namespace

TEST_F(PgTestClusterTest, OnlyTheClustersPasswordLetsInAndOnlyThroughItsSocketFolder)
{
    // libpq takes a host that begins with a slash as the folder of a Unix socket.
    EXPECT_TRUE(FServer.Host.startsWith(QLatin1Char('/'))) << FServer.Host.toStdString();
    EXPECT_FALSE(FServer.Password.isEmpty());
    struct Case {
        // The cases are the right password, the same with one more character, and a commonly
        // guessed word.
        QString password;
        bool accepted;
    } const cases[] = {{FServer.Password, true}, {FServer.Password + QStringLiteral("x"), false}, {QStringLiteral("postgres"), false}};
    for (const Case& c : cases) {
        PGconn* connection = lw::db::pg::OpenConnection({FServer.Host, FServer.Port}, QStringLiteral("postgres"), FServer.User, c.password);
        EXPECT_EQ(PQstatus(connection) == CONNECTION_OK, c.accepted) << PQerrorMessage(connection);
        // libpq returns an object even for a refused login, so each must be finished, and only
        // after its error message has been read.
        PQfinish(connection);
    }
    // With no listen address PostgreSQL accepts only socket connections, and its socket folder
    // must be the one the tests connect through.
    EXPECT_EQ(RunOnPg(FServer, QStringLiteral("postgres"), QStringLiteral("SHOW listen_addresses")), QString());
    EXPECT_EQ(RunOnPg(FServer, QStringLiteral("postgres"), QStringLiteral("SHOW unix_socket_directories")), FServer.Host);
}

TEST_F(PgTestClusterTest, ATemplateIsBuiltOnceAndEachCloneIsItsOwnUntilDropped)
{
    int builds = 0;
    // Does all its work under a second name and renames at the end, so a database with the
    // template's name is always a complete one.
    const auto build = [&](const QString& name) {
        ++builds;
        const QString working = name + QStringLiteral("_working");
        RunOnPg(FServer, QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(working));
        RunOnPg(FServer, working, QStringLiteral("CREATE TABLE T (ID integer)"));
        RunOnPg(FServer, working, QStringLiteral("INSERT INTO T VALUES (1)"));
        // Sent through the postgres database, because PostgreSQL does not rename a database while
        // a session is connected to it.
        RunOnPg(FServer, QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(working, name));
    };
    // A builder that dies half-way leaves no template, and the next one builds it.
    EXPECT_THROW(EnsurePgTemplate(FServer, FTemplate, [](const QString&) { throw lw::Exception(QStringLiteral("died")); }),
                 lw::Exception);
    EXPECT_FALSE(PgDatabaseExists(FServer, FTemplate));
    EnsurePgTemplate(FServer, FTemplate, build);
    // The second call finds the template in place and must not run the builder, so builds stays at
    // 1.
    EnsurePgTemplate(FServer, FTemplate, build);
    EXPECT_EQ(builds, 1);

    const QString first = ClonePgDatabase(FServer, FTemplate);
    const QString second = ClonePgDatabase(FServer, FTemplate);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(QStringLiteral("lwt_%1_").arg(QCoreApplication::applicationPid()))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("_pgtestclustertest_atemplate"))) << first.toStdString();
    // PostgreSQL cuts identifiers longer than 63 bytes, and two long test names could then end up
    // as one. The size is taken in UTF-8 because the limit counts bytes, not characters.
    EXPECT_LE(first.toUtf8().size(), 63);
    // Only the first clone gets a second row; the other must still count the single row of the
    // template.
    RunOnPg(FServer, first, QStringLiteral("INSERT INTO T VALUES (2)"));
    EXPECT_EQ(RunOnPg(FServer, first, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("2"));
    EXPECT_EQ(RunOnPg(FServer, second, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("1"));

    // A connection left open does not keep a clone.
    PGconn* open = lw::db::pg::OpenConnection({FServer.Host, FServer.Port}, first, FServer.User, FServer.Password);
    ASSERT_EQ(PQstatus(open), CONNECTION_OK);
    // The session above is still connected, and a plain DROP DATABASE would be refused for that
    // reason. PQfinish comes after the drop on purpose.
    DropPgDatabase(FServer, first);
    DropPgDatabase(FServer, second);
    PQfinish(open);
    EXPECT_FALSE(PgDatabaseExists(FServer, first));
    EXPECT_FALSE(PgDatabaseExists(FServer, second));
    EXPECT_TRUE(PgDatabaseExists(FServer, FTemplate));
}

TEST_F(PgTestClusterTest, ATestDatabaseIsACloneOfItsTemplateDroppedWithIt)
{
    if (!TestBackendIsPostgreSql())
        GTEST_SKIP() << "a TestDatabase is embedded unless LW_TEST_BACKEND=pg";
    // Declared outside the block so that the name is still known after db is destroyed, when the
    // last check looks for the database.
    QString name;
    {
        TestDatabase db;
        name = db.DatabaseName();
        EXPECT_TRUE(PgDatabaseExists(FServer, name));
        EXPECT_TRUE(PgDatabaseExists(FServer, QString::fromLatin1(PgSchemaTemplate)));
        EXPECT_EQ(db.Connection().Backend(), lw::db::BackendKind::PostgreSql);
        // Counted before the delete, to give the number that a fresh clone must show.
        const int accounts = db.Count(QStringLiteral("CHART_OF_ACCOUNTS"));
        db.Exec(QStringLiteral("DELETE FROM CHART_OF_ACCOUNTS"));
        // Another test's clone starts from the template, not from this one's rows.
        TestDatabase other;
        EXPECT_NE(other.DatabaseName(), name);
        EXPECT_EQ(other.Count(QStringLiteral("CHART_OF_ACCOUNTS")), accounts);
    }
    EXPECT_FALSE(PgDatabaseExists(FServer, name));
}

TEST_F(PgTestClusterTest, AFolderDatabasesLoginIsARoleWhosePasswordTheServerChecks)
{
    if (!TestBackendIsPostgreSql())
        GTEST_SKIP() << "a TestDatabase is embedded unless LW_TEST_BACKEND=pg";
    // A login of its own: the cluster's roles are every test's, and this password is this test's.
    TestDatabase db({.InMemory = false, .Login = QStringLiteral("Cluster_Clerk"), .LoginPassword = QStringLiteral("cl;erk\"pw")});
    EXPECT_TRUE(db.Folder().isEmpty());
    // The login was created as Cluster_Clerk and is used here in lower case. The password carries
    // a semicolon and a quote, which must arrive unchanged; the next check uses it cut off before
    // the quote and must fail.
    EXPECT_EQ(db.Connect(QStringLiteral("cluster_clerk"), QStringLiteral("cl;erk\"pw"))->Backend(), lw::db::BackendKind::PostgreSql);
    EXPECT_THROW(db.Connect(QStringLiteral("Cluster_Clerk"), QStringLiteral("cl;erk")), lw::db::DatabaseError);
}

TEST_F(PgTestClusterTest, ALoginMadeForOneDatabaseOpensAnotherOnlyWithItsOnePassword)
{
    if (!TestBackendIsPostgreSql())
        GTEST_SKIP() << "a TestDatabase is embedded unless LW_TEST_BACKEND=pg";
    const QString login = QStringLiteral("cluster_keeper");
    // Apostrophe, quotes, semicolon and blank all have a meaning in SQL or in connection strings,
    // so the password tests the quoting on the way to the role and at login.
    const QString password = QStringLiteral("keeper's \"one\"; pw");
    TestDatabase first;
    TestDatabase second;
    first.SetLogin(login, password);
    EXPECT_EQ(first.Connect(login, password)->Backend(), lw::db::BackendKind::PostgreSql);
    // A PostgreSQL role belongs to the whole cluster, so it already exists here. The same password
    // must be accepted, although the first database made the role.
    second.SetLogin(login, password);
    EXPECT_EQ(second.Connect(login, password)->Backend(), lw::db::BackendKind::PostgreSql);
    // Another password would break whoever logs in with the first: refused, the role unchanged.
    const QString refused = RaisedText([&] { second.SetLogin(login, QStringLiteral("another")); });
    EXPECT_TRUE(refused.contains(QLatin1String("'cluster_keeper' has another password"))) << refused.toStdString();
    // Checks both sides of the refusal: the new password opens nothing, and the old one still
    // opens the first database.
    EXPECT_THROW(second.Connect(login, QStringLiteral("another")), lw::db::DatabaseError);
    EXPECT_EQ(first.Connect(login, password)->Backend(), lw::db::BackendKind::PostgreSql);
}
