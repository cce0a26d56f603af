#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"

namespace lw::schema {

namespace {

void Bind(db::Command& command, const QString& sql, const QVector<Variant>& values)
{
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
}

}  // namespace

void Run(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    db::Command command(connection);
    Bind(command, sql, values);
    command.Execute();
}

Variant Scalar(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    db::Command command(connection);
    Bind(command, sql, values);
    db::RecordSetPtr set = command.Open();
    set->First();
    return set->Eof() ? Variant::Null() : set->Fields(0).Value();
}

void RunAll(db::Connection& connection, std::span<const char* const> statements)
{
    db::Command command(connection);
    for (const char* sql : statements) {
        command.SetCommandText(QString::fromLatin1(sql));
        command.Execute();
    }
}

void RunAll(db::Connection& connection, std::initializer_list<const char*> statements)
{
    RunAll(connection, std::span<const char* const>(statements.begin(), statements.size()));
}

Variant CallProcedure(db::Connection& connection, const QString& procedure, const NamedValues& values, const char* output,
                      const QString& refusal)
{
    db::StoredProc proc(connection);
    proc.SetProcedureName(procedure);
    proc.Refresh();
    for (const auto& [name, value] : values)
        proc.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
    proc.ExecProc();
    const Variant answer = proc.ReturnValue();
    if (!answer.IsEmptyOrNull() && answer.ToInt() == -1)
        throw db::DatabaseError(refusal.arg(procedure));
    return output ? proc.ParamByName(QLatin1Char('@') + QLatin1String(output)).Value : answer;
}

}  // namespace lw::schema
