#include "support/db/PgTestDatabases.h"

#include "platform/core/Exception.h"
#include "platform/db/pg/PgAddress.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

namespace lw::test {

namespace {

// Any number the program never takes: the lock that lets one process build the templates.
constexpr const char* TemplateLock = "SELECT pg_advisory_lock(7244178301)";

struct Closer {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, Closer>;

PgConnection ConnectToServer(const PgTestServer& server, const QString& database = QStringLiteral("postgres"))
{
    const db::pg::PgAddress address{server.Host, server.Port};
    PgConnection connection(db::pg::OpenConnection(address, database, server.User, server.Password));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw Exception(QStringLiteral("The test cluster %1 does not answer: %2")
                            .arg(server.ServerName(), QString::fromUtf8(PQerrorMessage(connection.get()))));
    return connection;
}

// One statement; the values go as parameters. Answers the first value of the first row.
QString Run(PGconn* connection, const QString& sql, const QString& value = {})
{
    const QByteArray text = sql.toUtf8();
    const QByteArray bytes = value.toUtf8();
    const char* values[] = {bytes.constData()};
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(connection, text.constData(), value.isNull() ? 0 : 1, nullptr, values, nullptr, nullptr, 0), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw Exception(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(PQresultErrorMessage(result.get()))));
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
}

QString Quoted(PGconn* connection, const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    char* quoted = PQescapeIdentifier(connection, bytes.constData(), size_t(bytes.size()));
    if (!quoted)
        throw Exception(QString::fromUtf8(PQerrorMessage(connection)));
    const QString text = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return text;
}

bool Exists(PGconn* connection, const QString& name)
{
    return !Run(connection, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), name).isEmpty();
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
    PgConnection connection = ConnectToServer(server);
    if (Exists(connection.get(), name))
        return;
    // Held until the connection closes, also when this process dies.
    Run(connection.get(), QString::fromLatin1(TemplateLock));
    if (Exists(connection.get(), name))
        return;
    build(name);
    if (!Exists(connection.get(), name))
        throw Exception(QStringLiteral("The template database %1 was not made").arg(name));
    // A template: database lists leave it out.
    Run(connection.get(), QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true").arg(Quoted(connection.get(), name)));
}

QString ClonePgDatabase(const PgTestServer& server, const QString& templateName)
{
    PgConnection connection = ConnectToServer(server);
    const QString name = CloneName();
    Run(connection.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                              .arg(Quoted(connection.get(), name), Quoted(connection.get(), templateName)));
    return name;
}

void DropPgDatabase(const PgTestServer& server, const QString& name)
{
    PgConnection connection = ConnectToServer(server);
    if (!Exists(connection.get(), name))
        return;
    const QString quoted = Quoted(connection.get(), name);
    Run(connection.get(), QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE false").arg(quoted));
    Run(connection.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted));
}

bool PgDatabaseExists(const PgTestServer& server, const QString& name)
{
    return Exists(ConnectToServer(server).get(), name);
}

QString RunOnPg(const PgTestServer& server, const QString& database, const QString& sql)
{
    return Run(ConnectToServer(server, database).get(), sql);
}

}  // namespace lw::test
