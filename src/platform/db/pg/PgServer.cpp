#include "platform/db/pg/PgServer.h"

#include "platform/db/DatabaseError.h"

#include <libpq-fe.h>

#include <vector>

namespace lw::db::pg {

namespace {

const QString ServerSource = QStringLiteral("PostgreSQL server");

[[noreturn]] void Fail(const QString& message, const QString& sqlState = QStringLiteral("HY000"))
{
    throw DatabaseError(message, NativeErrors::LayerError, sqlState, ServerSource);
}

QString Escaped(pg_conn* connection, char* escaped)
{
    if (!escaped)
        Fail(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    const QString text = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return text;
}

}  // namespace

void PgConnectionCloser::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

void PgResultCloser::operator()(pg_result* result) const
{
    PQclear(result);
}

PgConnectionPtr Connect(const PgAddress& address, const QString& database, const QString& login, const QString& password)
{
    PgConnectionPtr connection(OpenConnection(address, database, login, password));
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) {
        // The administration's notices ("does not exist, skipping") are no one's business.
        PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
        return connection;
    }
    // A failed start-up carries no SQLSTATE: the reason is read from libpq's text.
    const QString reason = connection ? QString::fromUtf8(PQerrorMessage(connection.get())) : QString();
    if (reason.contains(QLatin1String("authentication failed")) || (connection && PQconnectionNeedsPassword(connection.get())))
        throw DatabaseError(QStringLiteral("Login failed for user '%1'.").arg(login), NativeErrors::LoginFailed,
                            QStringLiteral("28000"), ServerSource);
    if (reason.contains(QLatin1String("database \"")) && reason.contains(QLatin1String("does not exist")))
        throw DatabaseError(QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(database),
                            NativeErrors::CannotOpenDatabase, QStringLiteral("42000"), ServerSource);
    throw DatabaseError(QStringLiteral("SQL Server does not exist or access denied."), 17, QStringLiteral("08001"), ServerSource);
}

PgResultPtr Run(pg_conn* connection, const QString& text, const QStringList& values)
{
    std::vector<QByteArray> held;
    held.reserve(size_t(values.size()));
    std::vector<const char*> pointers;
    for (const QString& value : values) {
        held.push_back(value.toUtf8());
        pointers.push_back(held.back().constData());
    }
    PgResultPtr result(PQexecParams(connection, text.toUtf8().constData(), int(pointers.size()), nullptr, pointers.data(),
                                    nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    Fail(primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(connection)).trimmed(),
         state ? QString::fromLatin1(state) : QStringLiteral("08006"));
}

QString QuoteIdentifier(pg_conn* connection, const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    return Escaped(connection, PQescapeIdentifier(connection, bytes.constData(), size_t(bytes.size())));
}

QString QuoteLiteral(pg_conn* connection, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    return Escaped(connection, PQescapeLiteral(connection, bytes.constData(), size_t(bytes.size())));
}

QStringList Column(pg_result* result)
{
    QStringList values;
    for (int row = 0; row < PQntuples(result); ++row)
        values << QString::fromUtf8(PQgetvalue(result, row, 0));
    return values;
}

QStringList PgServer::Databases()
{
    return Column(Run(FConnection, QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn"
                                                  " AND has_database_privilege(oid, 'CONNECT') ORDER BY datname"))
                      .get());
}

bool PgServer::Exists(const QString& database)
{
    return PQntuples(Run(FConnection, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {database}).get()) > 0;
}

void PgServer::RefuseExisting(const QString& database)
{
    if (Exists(database))
        Fail(QStringLiteral("Database '%1' already exists. Choose a different database name.").arg(database), QStringLiteral("42P04"));
}

void PgServer::Create(const QString& database)
{
    if (database.trimmed().isEmpty())
        Fail(QStringLiteral("A database needs a name."));
    RefuseExisting(database);
    const QString name = QuoteIdentifier(FConnection, database);
    // The C locale orders and folds texts by their bytes, as the embedded server does.
    Run(FConnection, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
}

void PgServer::Drop(const QString& database)
{
    Run(FConnection, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdentifier(FConnection, database)));
}

void PgServer::Rename(const QString& from, const QString& to)
{
    RefuseExisting(to);
    try {
        Run(FConnection, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(QuoteIdentifier(FConnection, from), QuoteIdentifier(FConnection, to)));
    } catch (const DatabaseError& e) {
        // Made under that name meanwhile.
        if (e.SqlState() == QLatin1String("42P04"))
            RefuseExisting(to);
        throw;
    }
}

}  // namespace lw::db::pg
