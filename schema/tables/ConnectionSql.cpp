/*
 * Runs one SQL statement per call on the caller's connection, through a command that lives only as
 * long as that call; both entry points bind their values by position, values[0] to parameter 0.
 */
#include "schema/tables/ConnectionSql.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"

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
    // Eof is tested first, so field 0 is read only when there is a row.
    return set->Eof() ? Variant::Null() : set->Fields(0).Value();
}

}  // namespace lw::schema
