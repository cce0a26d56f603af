/*
 * Wraps libpq for work on whole databases: opening connections, running single statements,
 * quoting, and listing, creating, renaming or dropping databases. Connections and results are held
 * by owning pointers, so an exception on the way still frees them. Values travel as parameters
 * through Run, while database names in CREATE, ALTER and DROP cannot and pass QuoteIdentifier
 * first. CREATE and DROP DATABASE fail inside a transaction block, so the connection handed in
 * must have none open.
 */
#include "platform/db/pg/PgServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgErrors.h"

#include <libpq-fe.h>

#include <vector>

namespace lw::db::pg {

namespace {

[[noreturn]] void Fail(const QString& message, const QString& sqlState = QStringLiteral("HY000"))
{
    throw DatabaseError(message, NativeErrors::LayerError, sqlState, PgServerSource());
}

// The server cuts longer names to 63 bytes without an error: such a name would be created
// under another than the one asked for.
void RefuseLongName(const QString& database)
{
    // Bytes of UTF-8 count, not characters: 40 letters ä make 80 bytes and are refused, while 63
    // ASCII letters pass.
    if (database.toUtf8().size() > 63)
        Fail(QStringLiteral("The database name '%1' is longer than the server's 63 bytes.").arg(database));
}

QString Escaped(pg_conn* connection, char* escaped)
{
    // A null means that the escaping failed, and the connection holds the reason. Otherwise the
    // text is libpq's own allocation, copied and then given back with PQfreemem.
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
    // The pointer owns the handle before its status is read, so a failed connection is closed too,
    // but only after PgConnectError was built from it.
    PgConnectionPtr connection(OpenConnection(address, database, login, password));
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) {
        // The administration's notices ("does not exist, skipping") are no one's business.
        PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
        return connection;
    }
    throw PgConnectError(connection.get(), login, database);
}

PgResultPtr Run(pg_conn* connection, const QString& text, const QStringList& values)
{
    // Keeps the UTF-8 bytes alive until PQexecParams has read them, as libpq gets bare pointers.
    std::vector<QByteArray> held;
    held.reserve(size_t(values.size()));
    std::vector<const char*> pointers;
    for (const QString& value : values) {
        held.push_back(value.toUtf8());
        pointers.push_back(held.back().constData());
    }
    PgResultPtr result(PQexecParams(connection, text.toUtf8().constData(), int(pointers.size()), nullptr, pointers.data(),
                                    nullptr, nullptr, 0));
    // Without any result, as when memory runs out, the status counts as a fatal error, so both
    // kinds of failure leave through the same throw.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    throw PgError(connection, result.get());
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
    // The temporary result lives until the end of the whole expression, long enough for Column to
    // copy its texts.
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

// The checks come first for their clearer messages; a name taken just after them is still refused
// by the server. template0 is used because it accepts an encoding and locale other than the
// server's defaults.
void PgServer::Create(const QString& database)
{
    if (database.trimmed().isEmpty())
        Fail(QStringLiteral("A database needs a name."));
    RefuseLongName(database);
    RefuseExisting(database);
    const QString name = QuoteIdentifier(FConnection, database);
    // The C locale orders and folds texts by their bytes, as the embedded server does.
    Run(FConnection, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
}

void PgServer::Drop(const QString& database)
{
    // Quoted, the name keeps its case: Shop is dropped, not shop.
    Run(FConnection, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdentifier(FConnection, database)));
}

void PgServer::Rename(const QString& from, const QString& to)
{
    RefuseLongName(to);
    RefuseExisting(to);
    try {
        Run(FConnection, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(QuoteIdentifier(FConnection, from), QuoteIdentifier(FConnection, to)));
    } catch (const DatabaseError& e) {
        // Made under that name meanwhile.
        if (e.SqlState() == QLatin1String("42P04"))
            RefuseExisting(to);
        // Reached for other failures, and also when the name in the way has gone again: the
        // server's own error goes on.
        throw;
    }
}

}  // namespace lw::db::pg
