#include "platform/db/pg/PgErrors.h"

#include "platform/db/SqlRewriter.h"

#include <libpq-fe.h>

namespace lw::db::pg {

namespace {

// The embedded server's numbers for the same constraint faults, so that callers that know
// them (an installer ignoring a row it already has) work on both.
constexpr int ConstraintPrimaryKey = 1555, ConstraintUnique = 2067, ConstraintForeignKey = 787, ConstraintCheck = 275,
              ConstraintNotNull = 1299, ConstraintOther = 19, ServerError = 1, NoServer = 17;

QString Field(const pg_result* result, int field)
{
    const char* value = result ? PQresultErrorField(result, field) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

DatabaseError ConnectionLost()
{
    return DatabaseError(QStringLiteral("SQL Server does not exist or access denied."), NoServer, QStringLiteral("08001"),
                         PgServerSource());
}

int ConstraintNumber(const QString& state, const QString& constraint)
{
    if (state == QLatin1String("23505"))
        return constraint.endsWith(QLatin1String("_pkey")) ? ConstraintPrimaryKey : ConstraintUnique;
    if (state == QLatin1String("23503"))
        return ConstraintForeignKey;
    if (state == QLatin1String("23514"))
        return ConstraintCheck;
    if (state == QLatin1String("23502"))
        return ConstraintNotNull;
    return ConstraintOther;
}

}  // namespace

QString PgServerSource()
{
    return QStringLiteral("Ledgerwick PostgreSQL server");
}

DatabaseError PgError(pg_conn* conn, const pg_result* result)
{
    const QString state = Field(result, PG_DIAG_SQLSTATE);
    if (!conn || PQstatus(conn) != CONNECTION_OK || state.isEmpty() || state.startsWith(QLatin1String("08"))
        || state == QLatin1String("57P01") || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return ConnectionLost();
    const QString message = Field(result, PG_DIAG_MESSAGE_PRIMARY);
    const QString constraint = Field(result, PG_DIAG_CONSTRAINT_NAME);
    if (state == QLatin1String("22001")
        || (state == QLatin1String("23514") && constraint.startsWith(QLatin1String(LengthCheckName))))
        return DatabaseError(QStringLiteral("String or binary data would be truncated."), NativeErrors::Truncation,
                             QStringLiteral("22001"), PgServerSource());
    if (state == QLatin1String("22003"))
        return DatabaseError(QString::fromLatin1(MoneyOverflowText), ServerError,
                             QStringLiteral("42000"), PgServerSource());
    if (state == QLatin1String("57014"))
        return DatabaseError(QStringLiteral("Query timeout expired"), NativeErrors::QueryTimeout, QStringLiteral("HYT00"),
                             PgServerSource());
    // Two sessions changing one catalogue row at once (one login's role): the server fails the
    // later one with an internal error, never translated, rather than a serialization failure.
    // It is the same conflict, and a rerun after the other's commit succeeds.
    if (state == QLatin1String("XX000")
        && (message == QLatin1String("tuple concurrently updated") || message == QLatin1String("tuple concurrently deleted")))
        return DatabaseError(QStringLiteral("The database is busy: try again."), 0, QStringLiteral("40001"), PgServerSource());
    // What reaches a caller after the reruns, or inside the caller's own transaction.
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return DatabaseError(QStringLiteral("The database is busy: try again."), 0, state, PgServerSource());
    if (state.startsWith(QLatin1String("23"))) {
        QString text = message;
        if (!constraint.isEmpty() && !text.contains(constraint))
            text += QStringLiteral(" (%1)").arg(constraint);
        return DatabaseError(text, ConstraintNumber(state, constraint), QStringLiteral("23000"), PgServerSource());
    }
    return DatabaseError(message.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : message, 0, state,
                         PgServerSource());
}

DatabaseError PgConnectError(pg_conn* conn, const QString& login, const QString& database)
{
    const QString message = conn ? QString::fromUtf8(PQerrorMessage(conn)) : QString();
    // libpq gives a failed log-in's state only in its text.
    if (message.contains(QLatin1String("password authentication failed")) || message.contains(QLatin1String("no password supplied"))
        || (message.contains(QLatin1String("role \"")) && message.contains(QLatin1String("does not exist"))))
        return DatabaseError(QStringLiteral("Login failed for user '%1'.").arg(login), NativeErrors::LoginFailed,
                             QStringLiteral("28000"), PgServerSource());
    if (message.contains(QLatin1String("database \"")) && message.contains(QLatin1String("does not exist")))
        return DatabaseError(
            QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(database),
            NativeErrors::CannotOpenDatabase, QStringLiteral("42000"), PgServerSource());
    return ConnectionLost();
}

bool IsBusyConflict(const DatabaseError& error)
{
    return error.SqlState() == QLatin1String("40001") || error.SqlState() == QLatin1String("40P01");
}

}  // namespace lw::db::pg
