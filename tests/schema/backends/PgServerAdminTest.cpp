// Making a database on a PostgreSQL server is all or nothing: a creation stopped after any
// step leaves nothing under the database's name (and the next one succeeds) or a database
// the demo logins open; a taken name is refused and left alone. Connections go to the
// server of their kind.
#include "schema/backends/Backends.h"
#include "schema/pg/PgServerAdmin.h"

#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgLogins.h"
#include "schema/tables/Schema.h"
#include "support/core/Assertions.h"
#include "support/db/PgTestDatabases.h"
#include "support/db/PgTestServer.h"
#include "support/db/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// The demo's logins are roles of the whole test cluster: every test gives them this one password.
constexpr const char* Password = test::TestPassword;

class PgServerAdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FCluster = test::PgTestServer::FromEnvironment();
        if (!FCluster)
            GTEST_SKIP() << "no PostgreSQL test cluster";
        FAddress = *db::pg::PgAddress::Parse(FCluster->ServerName());
        FDatabase = QStringLiteral("LwDemo_%1").arg(QCoreApplication::applicationPid());
        FSuper = db::pg::Connect(FAddress, QStringLiteral("postgres"), FCluster->User, FCluster->Password);
    }

    void TearDown() override
    {
        if (!FSuper)
            return;
        db::pg::PgServer server(FSuper.get());
        server.Drop(FDatabase);
        server.Drop(Working());
    }

    QString Working() const { return FDatabase + QStringLiteral(".creating"); }
    PgServerAdmin Admin() const { return PgServerAdmin(FAddress, FCluster->User, FCluster->Password); }
    bool Exists(const QString& database) { return db::pg::PgServer(FSuper.get()).Exists(database); }

    std::unique_ptr<db::Connection> Connect(const QString& login, const QString& password)
    {
        auto connection = std::make_unique<db::Connection>(MakeRoutingDriver());
        db::ConnectionParams params;
        params.Server = FCluster->ServerName();
        params.Database = FDatabase;
        params.UserName = login;
        params.Password = password;
        connection->Open(params);
        return connection;
    }

    // Creates the database as `admin` under the tests' roles lock: it sets the demo logins' passwords.
    void Create(PgServerAdmin& admin, const CreateOptions& options)
    {
        const test::PgRolesLock roles(*FCluster);
        CreateDatabase(admin, FDatabase, options);
    }

    bool RoleExists(const QString& login)
    {
        return db::pg::PgLoginStore(FSuper.get()).StateOf(login) != db::LoginStore::State::Missing;
    }

    // The login opens the database and reads its company.
    bool Opens(const char* login = DemoLogin, const char* password = Password)
    {
        try {
            const std::unique_ptr<db::Connection> opened = Connect(QString::fromLatin1(login), QString::fromLatin1(password));
            db::Connection& connection = *opened;
            db::Command command(connection);
            command.SetCommandText(QStringLiteral("SELECT COUNT(*) FROM COMPANY"));
            db::RecordSetPtr set = command.Open();
            set->First();
            return set->Fields(0).Value().ToInt() > 0;
        } catch (const Exception& e) {
            ADD_FAILURE() << login << ": " << e.Message().toStdString();
            return false;
        }
    }

    std::optional<test::PgTestServer> FCluster;
    db::pg::PgAddress FAddress;
    QString FDatabase;
    db::pg::PgConnectionPtr FSuper;
};

TEST_F(PgServerAdminTest, TakenNameIsRefusedAndLeftAlone)
{
    db::pg::PgServer(FSuper.get()).Create(FDatabase);
    PgServerAdmin admin = Admin();
    try {
        CreateDatabase(admin, FDatabase, {});
        FAIL() << "created over an existing database";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Database '%1' already exists. Choose a different database name.").arg(FDatabase));
    }
    EXPECT_TRUE(Exists(FDatabase));
    EXPECT_FALSE(Exists(Working()));
    // Named meanwhile: the working database is refused its name and both stay.
    admin.CreateWorking(Working());
    EXPECT_THROW(admin.Publish(Working(), FDatabase), db::DatabaseError);
    EXPECT_TRUE(Exists(FDatabase));
    EXPECT_TRUE(Exists(Working()));
    admin.CreateWorking(Working());   // what a stopped creation left goes first
    admin.DropWorking(Working());
    admin.DropWorking(Working());     // never raises
    EXPECT_FALSE(Exists(Working()));
}

TEST_F(PgServerAdminTest, StoppedAfterAnyStepLeavesNothingOrAUsableDatabase)
{
    for (const char* step : {"file", "tables", "demo", "committed", "login", "published"}) {
        SCOPED_TRACE(step);
        db::pg::PgServer(FSuper.get()).Drop(FDatabase);
        PgServerAdmin admin = Admin();
        CreateOptions options{true, QString::fromLatin1(Password), [step](const char* done) {
                                  if (std::strcmp(done, step) == 0)
                                      throw db::DatabaseError(QStringLiteral("stopped"));
                              }};
        EXPECT_THROW(Create(admin, options), db::DatabaseError);
        const bool published = std::strcmp(step, "published") == 0;
        EXPECT_EQ(Exists(FDatabase), published);
        if (!published)
            Create(admin, {true, QString::fromLatin1(Password), {}});
        EXPECT_TRUE(Opens());
    }
    for (const char* login : {DemoBookkeeperLogin, DemoServerAdminLogin})
        EXPECT_TRUE(Opens(login));
}

// Building a database no one else opens takes no serializable locks: a long serializable
// transaction makes the server keep every other desk's meanwhile and fail their calls as busy.
TEST_F(PgServerAdminTest, BuildingTheDemoHoldsNoSerializableLocks)
{
    PgServerAdmin admin = Admin();
    int locks = -1;
    CreateOptions options{true, QString::fromLatin1(Password), [&](const char* done) {
                              if (std::strcmp(done, "demo") != 0)
                                  return;
                              locks = db::pg::Column(db::pg::Run(FSuper.get(),
                                                                 QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database"
                                                                                " WHERE l.mode = 'SIReadLock' AND d.datname = $1"),
                                                                 {Working()})
                                                             .get())
                                          .value(0)
                                          .toInt();
                          }};
    Create(admin, options);
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(Opens());
}

// The login procedures change the server's roles: the administrator adds a login and gives it
// a password, the login changes its own (the old one checked), and the administrator drops it.
TEST_F(PgServerAdminTest, LoginProceduresChangeTheServersRoles)
{
    PgServerAdmin admin = Admin();
    Create(admin, {true, QString::fromLatin1(Password), {}});
    const QString login = QStringLiteral("Lw_Pat_%1").arg(QCoreApplication::applicationPid());
    db::pg::PgLoginStore(FSuper.get()).Drop(login);
    const std::unique_ptr<db::Connection> administrator = Connect(QString::fromLatin1(DemoLogin), QString::fromLatin1(Password));

    const int key = test::CallProc(*administrator, QStringLiteral("ae_se_user_add_login"), {{"LoginName", login}}).ToInt();
    EXPECT_TRUE(RoleExists(login));
    test::CallProc(*administrator, QStringLiteral("ae_se_user_update"),
                   {{"UserID", key}, {"Password", QStringLiteral("pat one")}, {"OldPassword", QString()}, {"IsAdmin", 0}});
    const QByteArray name = login.toLatin1();
    EXPECT_TRUE(Opens(name.constData(), "pat one"));

    {
        const std::unique_ptr<db::Connection> own = Connect(login, QStringLiteral("pat one"));
        const auto change = [&](const char* old) {
            test::CallProc(*own, QStringLiteral("de_employee_update"),
                           {{"login_name", login}, {"password", QStringLiteral("pat two")}, {"old_password", QString::fromLatin1(old)}});
        };
        EXPECT_EQ(test::RaisedText([&] { change("wrong"); }), "The old password is not correct.");
        change("pat one");
    }
    EXPECT_TRUE(Opens(name.constData(), "pat two"));

    test::CallProc(*administrator, QStringLiteral("ae_se_user_drop_login"), {{"UserID", key}});
    EXPECT_FALSE(RoleExists(login));
    db::pg::PgLoginStore(FSuper.get()).Drop(login);
}

// lwdb makes the demo on the server as a role that may (the superuser here), and its logins
// then call and read through the same tool.
TEST_F(PgServerAdminTest, LwdbCreatesCallsAndRefusesASecondCreate)
{
    QTemporaryDir config;
    const auto lwdb = [&](const QStringList& args, const QString& password) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDGERWICK_CONFIG_DIR"), config.path());
        env.insert(QStringLiteral("LEDGERWICK_DEMO_PASSWORD"), QString::fromLatin1(Password));
        env.insert(QStringLiteral("LEDGERWICK_DB_PASSWORD"), password);
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(LWDB_PATH), QStringList{"-S", FCluster->ServerName(), "-d", FDatabase} + args);
        EXPECT_TRUE(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
        EXPECT_FALSE(out.contains(QLatin1String(Password)));
        return std::make_pair(process.exitCode(), out);
    };
    const QString super = FCluster->Password;
    const auto created = [&] {
        const test::PgRolesLock roles(*FCluster);   // lwdb sets the demo logins' passwords
        return lwdb({"-U", FCluster->User, "create", "--demo"}, super);
    }();
    ASSERT_EQ(created.first, 0) << created.second.toStdString();
    EXPECT_TRUE(Opens());

    const auto sql = lwdb({"sql", "SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'"},
                          QString::fromLatin1(Password));
    EXPECT_TRUE(sql.second.contains(QStringLiteral("TAG_VALUE\nLedgerwick\n"))) << sql.second.toStdString();
    // A login that does not own the tables writes to them.
    const auto made = lwdb({"-U", "BookKeeper", "call", "ae_rg_RegOpenKey", "strRootKey=HKEY_SERVER", "strKey=Bookkeeping", "CanCreate=1"},
                           QString::fromLatin1(Password));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Return value: [1-9]")).match(made.second).hasMatch()) << made.second.toStdString();
    const auto keys = lwdb({"-U", "BookKeeper", "call", "ae_rg_RegEnumKeys"}, QString::fromLatin1(Password));
    EXPECT_TRUE(keys.second.contains(QStringLiteral("\tHKEY_SERVER\t2\n"))) << keys.second.toStdString();   // Settings and the new key

    const auto wrong = lwdb({"sql", "SELECT 1"}, QStringLiteral("not-the-password"));
    EXPECT_EQ(wrong.first, 1);
    EXPECT_TRUE(wrong.second.contains(QLatin1String("Login failed for user 'admin'."))) << wrong.second.toStdString();
    const auto again = lwdb({"-U", FCluster->User, "create", "--demo"}, super);
    EXPECT_EQ(again.first, 1);
    EXPECT_TRUE(again.second.contains(QLatin1String("already exists"))) << again.second.toStdString();
    EXPECT_TRUE(Opens());
}

// A driver that only records what it was asked.
class RecordingDriver final : public db::Driver {
public:
    std::unique_ptr<db::Session> Connect(const db::ConnectionParams& params) override
    {
        Servers << params.Server;
        return nullptr;
    }
    QStringList Servers;
};

TEST(RoutingDriver, SendsPgServersAndThePostgreSqlProviderToPostgreSql)
{
    auto embedded = std::make_shared<RecordingDriver>();
    auto pg = std::make_shared<RecordingDriver>();
    RoutingDriver driver(embedded, pg);
    for (const char* text : {"Data Source=local;Initial Catalog=Books", "Data Source=/home/ann/servers/x;Initial Catalog=Books",
                             "Data Source=PG:db.example:5433;Initial Catalog=Books", "Data Source=pg:/run/postgresql;Initial Catalog=Books",
                             "Provider=PostgreSQL;Data Source=db.example;Initial Catalog=Books"})
        driver.Connect(db::ConnectionParams::Parse(QString::fromLatin1(text)));
    EXPECT_EQ(embedded->Servers, (QStringList{"local", "/home/ann/servers/x"}));
    EXPECT_EQ(pg->Servers, (QStringList{"PG:db.example:5433", "pg:/run/postgresql", "db.example"}));
}

}  // namespace
}  // namespace lw::schema
