// The server's databases and roles on a PostgreSQL test cluster: names and passwords with
// quotes and ";" reach the server unchanged, a taken name is refused, and a login sees the
// databases it was given.
#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgLogins.h"
#include "platform/db/pg/PgServer.h"
#include "support/db/PgTestServer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace lw;
using db::LoginStore;
using db::pg::PgConnectionPtr;
using db::pg::PgLoginStore;
using db::pg::PgServer;

namespace {

class PgServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto cluster = test::PgTestServer::FromEnvironment();
        if (!cluster)
            GTEST_SKIP() << "no PostgreSQL test cluster";
        FAddress = *db::pg::PgAddress::Parse(cluster->ServerName());
        FSuper = db::pg::Connect(FAddress, QStringLiteral("postgres"), cluster->User, cluster->Password);
    }

    void TearDown() override
    {
        if (!FSuper)
            return;
        PgServer server(FSuper.get());
        for (const QString& database : FDatabases)
            server.Drop(database);
        PgLoginStore logins(FSuper.get(), FAddress);
        for (const QString& role : FRoles)
            logins.Drop(role);
    }

    // A name of this process, with the characters that must reach the server quoted.
    QString Name(const QString& stem) const { return stem + QLatin1Char('_') + QString::number(QCoreApplication::applicationPid()); }
    QString Database(const QString& stem) { return FDatabases.emplace_back(Name(stem)); }
    QString Role(const QString& stem) { return FRoles.emplace_back(Name(stem)); }

    QString Verifier(const QString& role)
    {
        const auto result = db::pg::Run(FSuper.get(), QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = $1"),
                                        {db::pg::RoleName(role)});
        return PQntuples(result.get()) ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
    }

    db::pg::PgAddress FAddress;
    PgConnectionPtr FSuper;
    QStringList FDatabases, FRoles;
};

TEST_F(PgServerTest, CreateRefusesTakenNamesAndRenameKeepsBoth)
{
    PgServer server(FSuper.get());
    const QString books = Database(QStringLiteral("Books \"A\"; x"));
    const QString other = Database(QStringLiteral("lw_other"));
    const QString moved = Database(QStringLiteral("lw_moved"));
    server.Create(books);
    server.Create(other);
    EXPECT_TRUE(server.Exists(books));
    EXPECT_TRUE(server.Databases().contains(books));

    try {
        server.Create(books);
        FAIL() << "a second database of the same name";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Database '%1' already exists. Choose a different database name.").arg(books));
    }
    EXPECT_THROW(server.Rename(other, books), db::DatabaseError);
    EXPECT_TRUE(server.Exists(books));
    EXPECT_TRUE(server.Exists(other));

    server.Rename(other, moved);
    EXPECT_FALSE(server.Exists(other));
    EXPECT_TRUE(server.Exists(moved));
    server.Drop(moved);
    server.Drop(moved);   // nothing left: no error
    EXPECT_FALSE(server.Exists(moved));
    EXPECT_FALSE(server.Databases().contains(QStringLiteral("template1")));
    // The server would cut a longer name and create another database than the one asked for.
    const QString longName = Name(QString(60, QLatin1Char('x')));
    EXPECT_THROW(server.Create(longName), db::DatabaseError);
    EXPECT_FALSE(server.Exists(longName.left(63)));
}

// The list a login sees holds the databases it may open.
TEST_F(PgServerTest, LoginSeesTheDatabasesItMayOpen)
{
    PgServer server(FSuper.get());
    const QString given = Database(QStringLiteral("lw_given"));
    const QString closed = Database(QStringLiteral("lw_closed"));
    server.Create(given);
    server.Create(closed);
    for (const QString& database : {given, closed})
        db::pg::Run(FSuper.get(), QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(db::pg::QuoteIdentifier(FSuper.get(), database)));
    const QString clerk = Role(QStringLiteral("clerk"));
    PgLoginStore(FSuper.get(), FAddress, given).SetPassword(clerk, QStringLiteral("secret"));

    PgConnectionPtr asClerk = db::pg::Connect(FAddress, given, clerk, QStringLiteral("secret"));
    const QStringList seen = PgServer(asClerk.get()).Databases();
    EXPECT_TRUE(seen.contains(given));
    EXPECT_FALSE(seen.contains(closed));
    EXPECT_THROW(db::pg::Connect(FAddress, closed, clerk, QStringLiteral("secret")), db::DatabaseError);
}

TEST_F(PgServerTest, RolesKeepQuotesAndSemicolonsAndCheckPasswords)
{
    const QString database = Database(QStringLiteral("lw_roles"));
    PgServer(FSuper.get()).Create(database);
    PgLoginStore logins(FSuper.get(), FAddress, database);
    struct Case {
        QString Login;
        QString Password;
        QString Next;
    } const cases[] = {
        {Role(QStringLiteral("Clerk")), QStringLiteral("pa;ss\"word' --"), QStringLiteral("next;\"one\"")},
        {Role(QStringLiteral("o\"brien; DROP ROLE postgres")), QStringLiteral("plain"), QStringLiteral("$1 ' \\ %1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Login.toStdString());
        EXPECT_EQ(logins.StateOf(c.Login), LoginStore::State::Missing);
        logins.Add(c.Login);
        EXPECT_EQ(logins.StateOf(c.Login), LoginStore::State::NoPassword);
        EXPECT_THROW(logins.Add(c.Login.toUpper()), db::DatabaseError);   // one login whatever its case
        EXPECT_FALSE(logins.Verify(c.Login, QString()));

        logins.SetPassword(c.Login, c.Password);
        EXPECT_EQ(logins.StateOf(c.Login), LoginStore::State::WithPassword);
        EXPECT_TRUE(Verifier(c.Login).startsWith(QLatin1String("SCRAM-SHA-256$")));   // never the password itself
        EXPECT_TRUE(logins.Verify(c.Login, c.Password));
        EXPECT_TRUE(logins.Verify(c.Login.toUpper(), c.Password));
        EXPECT_FALSE(logins.Verify(c.Login, c.Password + QLatin1Char('x')));
        EXPECT_FALSE(logins.Verify(c.Login, QString()));

        logins.SetPassword(c.Login, c.Next);
        EXPECT_FALSE(logins.Verify(c.Login, c.Password));
        EXPECT_TRUE(logins.Verify(c.Login, c.Next));

        logins.Drop(c.Login);
        EXPECT_EQ(logins.StateOf(c.Login), LoginStore::State::Missing);
        EXPECT_FALSE(logins.Verify(c.Login, c.Next));
        logins.Drop(c.Login);   // nothing left: no error
    }
    // Setting a password makes a missing login.
    const QString late = Role(QStringLiteral("late"));
    logins.SetPassword(late, QStringLiteral("pw"));
    EXPECT_TRUE(logins.Verify(late, QStringLiteral("pw")));
}

// On a session's connection the store's changes belong to its transaction: a procedure that
// fails after adding a login leaves no role behind.
TEST_F(PgServerTest, RolledBackAddLeavesNoLogin)
{
    const QString database = Database(QStringLiteral("lw_undo"));
    PgServer(FSuper.get()).Create(database);
    PgLoginStore logins(FSuper.get(), FAddress, database);
    const QString clerk = Role(QStringLiteral("undone"));
    db::pg::Run(FSuper.get(), QStringLiteral("BEGIN"));
    logins.Add(clerk);
    logins.SetPassword(clerk, QStringLiteral("pw"));
    EXPECT_EQ(logins.StateOf(clerk), LoginStore::State::WithPassword);
    db::pg::Run(FSuper.get(), QStringLiteral("ROLLBACK"));
    EXPECT_EQ(logins.StateOf(clerk), LoginStore::State::Missing);
    EXPECT_FALSE(logins.Verify(clerk, QStringLiteral("pw")));
}

// A role that is no superuser cannot see whether another has a password: it reads as set, so
// that an old password given is always checked.
TEST_F(PgServerTest, NonSuperuserReadsAnExistingLoginAsHavingAPassword)
{
    const QString database = Database(QStringLiteral("lw_admin"));
    PgServer(FSuper.get()).Create(database);
    const QString admin = Role(QStringLiteral("creator"));
    PgLoginStore(FSuper.get(), FAddress, database).SetPassword(admin, QStringLiteral("pw"));
    db::pg::Run(FSuper.get(), QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(db::pg::QuoteIdentifier(FSuper.get(), admin)));

    PgConnectionPtr asAdmin = db::pg::Connect(FAddress, database, admin, QStringLiteral("pw"));
    PgLoginStore logins(asAdmin.get(), FAddress);
    const QString clerk = Role(QStringLiteral("clerk2"));
    logins.Add(clerk);
    EXPECT_EQ(logins.StateOf(clerk), LoginStore::State::WithPassword);
    logins.SetPassword(clerk, QStringLiteral("one"));
    EXPECT_TRUE(logins.Verify(clerk, QStringLiteral("one")));

    // The login changes its own password on its own connection.
    {
        PgConnectionPtr asClerk = db::pg::Connect(FAddress, database, clerk, QStringLiteral("one"));
        PgLoginStore own(asClerk.get());   // verifies on the connection's own server
        own.SetPassword(clerk, QStringLiteral("two;\"2\""));
        EXPECT_TRUE(own.Verify(clerk, QStringLiteral("two;\"2\"")));
        EXPECT_FALSE(own.Verify(clerk, QStringLiteral("one")));
    }
    logins.Drop(clerk);
    EXPECT_EQ(logins.StateOf(clerk), LoginStore::State::Missing);
}

}  // namespace
