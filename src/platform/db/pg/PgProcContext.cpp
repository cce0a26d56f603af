/*
 * Gives a running procedure its access to one PostgreSQL session. SQL, messages, keys and state
 * all pass to the session, so they run on its connection and inside whatever transaction the call
 * has open. Query, Execute and SelectRows use different parts of the same StatementResult. The
 * helpers for connections and logins are built at first use and keep hold of the session or its
 * handle, so the session must outlive the context.
 */
#include "platform/db/pg/PgProcContext.h"

#include "platform/db/SqlTokenizer.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/db/pg/PgErrors.h"
#include "platform/db/pg/PgLogins.h"
#include "platform/db/pg/PgSession.h"

namespace lw::db::pg {

namespace {

// The other client connections to a database of the server, as their application_name tells.
class ServerSessions final : public ServerConnections {
public:
    explicit ServerSessions(PgSession& session) : FSession(session) {}

    bool IsConnectedDatabase(const QString& database) override
    {
        const ResultTable r = FSession.RunNative(QStringLiteral("SELECT current_database()"));
        // Only the argument is trimmed and the comparison is exact: Shop and shop are two
        // databases.
        return !r.Rows.isEmpty() && r.Rows.first().value(0).ToString() == database.trimmed();
    }

    QVector<ConnectionInfo> Others(const QString& database) override
    {
        QVector<ConnectionInfo> others;
        // The session's own backend is left out by its pid and the server's background processes
        // by backend_type, so what remains are other clients, oldest first.
        const ResultTable r = FSession.RunNative(
            QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = $1"
                           " AND backend_type = 'client backend' AND pid <> pg_backend_pid() ORDER BY backend_start"),
            {database.trimmed()});
        for (const auto& row : r.Rows) {
            const ApplicationInfo info = ParseApplicationName(row.value(0).ToString());
            others.append(ConnectionInfo{info.Host, info.Program, info.ProcessId});
        }
        return others;
    }

private:
    PgSession& FSession;
};

}  // namespace

PgProcContext::PgProcContext(PgSession& session, const ProcDef& def, QVector<Variant> args)
    : SessionProcContext(session, def, std::move(args)), FSession(session)
{
}

PgProcContext::~PgProcContext() = default;

PgProcContext& PgProcContext::Of(ProcContext& ctx)
{
    // The object's real class decides: a context made for another kind of server gives null here
    // and ends in the error.
    auto* own = dynamic_cast<PgProcContext*>(&ctx);
    if (!own)
        throw DatabaseError(QStringLiteral("Procedure %1 runs only on a PostgreSQL server.").arg(ctx.ProcName()),
                            NativeErrors::RaisedByProcedure, QStringLiteral("0A000"), ctx.ProcName());
    return *own;
}

ResultTable PgProcContext::Query(const QString& sql, const QVector<Variant>& values)
{
    StatementResult result = FSession.RunSql(sql, values);
    // A statement without a result set, such as a plain UPDATE, answers an empty table without
    // fields.
    if (result.Sets.empty())
        return ResultTable();
    return std::move(result.Sets.front());
}

void PgProcContext::SelectRows(const QString& sql, const QVector<Variant>& values)
{
    // The true marks the rows as meant for the caller, so RunSql may stream them to a waiting sink
    // or put them into a ready record set instead of Rows.
    StatementResult result = FSession.RunSql(sql, values, true);
    AddResultSet(result.Sets.empty() ? ResultTable() : std::move(result.Sets.front()));
}

int64_t PgProcContext::Execute(const QString& sql, const QVector<Variant>& values)
{
    return FSession.RunSql(sql, values).RowsAffected;
}

int64_t PgProcContext::InsertId(const QString& sql, const QVector<Variant>& values)
{
    const QString table = InsertTable(sql);
    // KeyColumn is also empty for a key of several columns, so such an insert is refused before
    // anything is written.
    const QString key = table.isEmpty() ? QString() : FSession.KeyColumn(table);
    if (key.isEmpty())
        throw DatabaseError(QStringLiteral("Procedure %1: the insert has no table with a key column to answer.").arg(ProcName()),
                            NativeErrors::RaisedByProcedure, QStringLiteral("42000"), ProcName());
    // A closing semicolon would part RETURNING from its insert.
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    const ResultTable r = Query(text + QStringLiteral(" RETURNING ") + key, values);
    return r.Rows.isEmpty() ? 0 : r.Rows.first().value(0).ToInt64();
}

const QString& PgProcContext::LoginName() const
{
    return FSession.LoginName();
}

void PgProcContext::Info(const QString& message)
{
    FSession.AddInfo(message, ProcName());
}

int64_t PgProcContext::DataVersion()
{
    return FSession.DataVersion();
}

ServerConnections& PgProcContext::Connections()
{
    if (!FConnections)
        FConnections = std::make_unique<ServerSessions>(FSession);
    return *FConnections;
}

LoginStore* PgProcContext::Logins()
{
    if (!FLogins)
        FLogins = std::make_unique<PgLoginStore>(FSession.Handle());
    return FLogins.get();
}

std::shared_ptr<void>& PgProcContext::StateSlot(const QString& key)
{
    return FSession.StateSlot(key);
}

}  // namespace lw::db::pg
