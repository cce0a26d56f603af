#include "support/db/PgTestDatabases.h"

#include "platform/core/Exception.h"
#include "platform/db/pg/PgLogins.h"
#include "platform/db/pg/PgServer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>

namespace lw::test {

namespace {

// Numbers the program never takes: the locks that let one process build the templates, and
// one change the roles.
constexpr const char* TemplateLock = "SELECT pg_advisory_lock(7244178301)";
constexpr const char* RolesLock = "SELECT pg_advisory_lock(7244178302)";

db::pg::PgConnectionPtr ConnectToServer(const PgTestServer& server, const QString& database = QStringLiteral("postgres"))
{
    return db::pg::Connect({server.Host, server.Port}, database, server.User, server.Password);
}

// "lwt_<process>_<n>_<suite_test>", within the server's 63 bytes: unique while the process
// lives, and a leftover names the test that left it.
QString CloneName()
{
    static std::atomic<int> made{0};
    QString name = QStringLiteral("lwt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        QString label = QStringLiteral("%1_%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
        name += QLatin1Char('_') + label.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    }
    return name.left(63);
}

}  // namespace

void EnsurePgTemplate(const PgTestServer& server, const QString& name, const std::function<void(const QString&)>& build)
{
    const db::pg::PgConnectionPtr connection = ConnectToServer(server);
    db::pg::PgServer cluster(connection.get());
    if (cluster.Exists(name))
        return;
    // Held until the connection closes, also when this process dies.
    db::pg::Run(connection.get(), QString::fromLatin1(TemplateLock));
    if (cluster.Exists(name))
        return;
    build(name);
    if (!cluster.Exists(name))
        throw Exception(QStringLiteral("The template database %1 was not made").arg(name));
    // A template: database lists leave it out.
    db::pg::Run(connection.get(), QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true")
                                      .arg(db::pg::QuoteIdentifier(connection.get(), name)));
}

QString ClonePgDatabase(const PgTestServer& server, const QString& templateName)
{
    const db::pg::PgConnectionPtr connection = ConnectToServer(server);
    const QString name = CloneName();
    db::pg::Run(connection.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                      .arg(db::pg::QuoteIdentifier(connection.get(), name),
                                           db::pg::QuoteIdentifier(connection.get(), templateName)));
    return name;
}

void DropPgDatabase(const PgTestServer& server, const QString& name)
{
    const db::pg::PgConnectionPtr connection = ConnectToServer(server);
    if (!db::pg::PgServer(connection.get()).Exists(name))
        return;
    const QString quoted = db::pg::QuoteIdentifier(connection.get(), name);
    db::pg::Run(connection.get(), QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE false").arg(quoted));
    db::pg::Run(connection.get(), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted));
}

PgRolesLock::PgRolesLock(const PgTestServer& server) : FConnection(ConnectToServer(server))
{
    // An advisory lock belongs to one database: taken on "postgres", it is one lock for every
    // process whatever database it sets up.
    db::pg::Run(FConnection.get(), QString::fromLatin1(RolesLock));
}

void SetPgLoginPasswords(const PgTestServer& server, const QString& database, const QStringList& logins,
                         const QString& password)
{
    const PgRolesLock lock(server);
    const db::pg::PgConnectionPtr connection = ConnectToServer(server, database);
    db::pg::PgLoginStore store(connection.get(), {server.Host, server.Port}, database);
    for (const QString& login : logins) {
        if (store.StateOf(login) == db::LoginStore::State::Missing) {
            store.SetPassword(login, password);   // makes it, with CONNECT on the database
            continue;
        }
        // A role of the cluster already: only CONNECT on this database, its password untouched
        // (another test may be logging in with it right now).
        db::pg::Run(connection.get(), QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                                          .arg(db::pg::QuoteIdentifier(connection.get(), database),
                                               db::pg::QuoteIdentifier(connection.get(), db::pg::RoleName(login))));
        if (!store.Verify(login, password))
            throw Exception(QStringLiteral("The test cluster's login '%1' has another password: every test gives a login name "
                                           "the same one, and a test that changes it uses a login of its own (or the cluster is "
                                           "left from before: restart it)")
                                .arg(login));
    }
}

bool PgDatabaseExists(const PgTestServer& server, const QString& name)
{
    return db::pg::PgServer(ConnectToServer(server).get()).Exists(name);
}

QString RunOnPg(const PgTestServer& server, const QString& database, const QString& sql)
{
    const db::pg::PgResultPtr result = db::pg::Run(ConnectToServer(server, database).get(), sql);
    const QStringList column = db::pg::Column(result.get());
    return column.isEmpty() ? QString() : column.first();
}

}  // namespace lw::test
