/*
 * Gives the C++ body of a stored procedure its arguments, its SQL access and a place for its
 * results. Arguments are looked up by parameter name, while SQL, messages and kept state go
 * through the session. SQL is run with rewriting off, so it must already be in SQLite's dialect
 * with "?" values.
 */
#include "platform/db/embedded/ProcContext.h"

#include "platform/db/TypeConvert.h"
#include "platform/db/embedded/EmbeddedSession.h"

namespace lw::db::embedded {

// The args must match the declared parameters in number and order, since one index serves both.
// The return value stays 0 unless the body sets it.
ProcContext::ProcContext(EmbeddedSession& session, const ProcDef& def, QVector<Variant> args)
    : FSession(session), FDef(def), FArgs(std::move(args)), FReturnValue(0)
{
}

int ProcContext::IndexOf(const QString& name) const
{
    const bool at = name.startsWith(QLatin1Char('@'));
    for (int i = 0; i < FDef.Params.size(); ++i) {
        const QString& declared = FDef.Params[i].Name;
        // Declared names carry "@", so for "id" the comparison skips the first character of "@Id",
        // and for "@id" it takes the whole name.
        if (QStringView(declared).mid(at ? 0 : 1).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DatabaseError(QStringLiteral("Procedure %1 has no parameter %2").arg(FDef.Name, name));
}

Variant ProcContext::Param(const QString& name) const
{
    return FArgs[IndexOf(name)];
}

void ProcContext::SetParam(const QString& name, const Variant& value)
{
    const int i = IndexOf(name);
    // Converted to the declared type, whatever type the body passes.
    FArgs[i] = ConvertToFieldType(value, FDef.Params[i].Type);
}

void ProcContext::SetReturnValue(const Variant& value)
{
    FReturnValue = value;
}

ResultTable ProcContext::Query(const QString& sql, const QVector<Variant>& values)
{
    StatementResult result = FSession.RunSql(sql, values, false);
    // Only the first result set is kept.
    if (result.Sets.empty())
        return ResultTable();
    return std::move(result.Sets.front());
}

void ProcContext::SelectRows(const QString& sql, const QVector<Variant>& values)
{
    StatementResult result = FSession.RunSql(sql, values, false, true);
    // Adds an empty table when the statement gave no set, so each call adds exactly one.
    AddResultSet(result.Sets.empty() ? ResultTable() : std::move(result.Sets.front()));
}

Variant ProcContext::Scalar(const QString& sql, const QVector<Variant>& values)
{
    ResultTable table = Query(sql, values);
    // No row gives null, just as a null first cell does.
    if (table.Rows.isEmpty() || table.Rows.first().isEmpty())
        return Variant::Null();
    return table.Rows.first().first();
}

int64_t ProcContext::Execute(const QString& sql, const QVector<Variant>& values)
{
    return FSession.RunSql(sql, values, false).RowsAffected;
}

int64_t ProcContext::LastInsertId() const
{
    return FSession.LastInsertId();
}

void ProcContext::AddResultSet(ResultTable table)
{
    FSets.push_back(std::move(table));
}

const QString& ProcContext::LoginName() const
{
    return FSession.LoginName();
}

sqlite3* ProcContext::Handle() const
{
    return FSession.Handle();
}

QString ProcContext::DatabaseFile() const
{
    return FSession.DatabaseFile();
}

const QString& ProcContext::ServerFolder() const
{
    return FSession.ServerFolder();
}

qint64 ProcContext::ConnectionId() const
{
    return FSession.ConnectionId();
}

void ProcContext::ForgetStatements()
{
    FSession.ForgetStatements();
}

void ProcContext::Info(const QString& message)
{
    FSession.AddInfo(message, FDef.Name);
}

void ProcContext::Raise(const QString& message, int nativeError)
{
    throw DatabaseError(message, nativeError, QStringLiteral("42000"), FDef.Name);
}

std::shared_ptr<void>& ProcContext::StateSlot(const QString& key)
{
    // A reference into the session's map: a new key starts as an empty pointer, and what is
    // assigned outlasts this call.
    return FSession.StateSlot(key);
}

}  // namespace lw::db::embedded
