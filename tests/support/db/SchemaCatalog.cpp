/*
 * Reads the schema's catalogue for the tests: columns, foreign keys and views are copied from what
 * the connection reports into smaller types. Trigger names take another way, through a procedure
 * that TriggerNames registers in the database's own catalog and then opens like any other.
 */
#include "support/db/SchemaCatalog.h"

#include "platform/db/ProcContext.h"
#include "support/db/TestDatabase.h"

namespace lw::test {

QVector<ColumnInfo> Columns(db::Connection& connection, const QString& table)
{
    QVector<ColumnInfo> columns;
    // A column outside the primary key has no position above 0; in a two-column key both columns
    // give true.
    for (const db::ColumnInfo& c : connection.Columns(table))
        columns.append({c.Name, c.KeyPosition > 0});
    return columns;
}

QVector<ForeignKey> ForeignKeys(db::Connection& connection, const QString& table)
{
    QVector<ForeignKey> keys;
    for (const db::ForeignKeyInfo& k : connection.ForeignKeys(table))
        keys.append({k.Column, k.Table});
    return keys;
}

QHash<QString, QString> ViewDefinitions(db::Connection& connection)
{
    QHash<QString, QString> views;
    for (const auto& [name, sql] : connection.Views())
        views.insert(name, sql);
    return views;
}

QStringList TriggerNames(TestDatabase& database)
{
    const QString procedure = QStringLiteral("test_trigger_names");
    // Registered once per catalog; later calls on the same database find it and go straight to
    // OpenProc.
    if (!database.Catalog()->Find(procedure))
        database.Catalog()->RegisterReader(procedure, {}, [](db::ProcContext& ctx) {
            db::ResultTable names;
            names.Fields.append({QStringLiteral("NAME"), db::FieldType::String});
            for (const QString& name : ctx.Triggers())
                names.Rows.append({name});
            ctx.AddResultSet(std::move(names));
        });
    QStringList names;
    for (db::RecordSetPtr set = OpenProc(database.Connection(), procedure, {}); !set->Eof(); set->Next())
        names.append(set->Fields(0).Value().ToString());
    return names;
}

QString DropTriggerText(db::Connection& connection, const QString& table, const QString& trigger)
{
    // SQLite finds a trigger by its name alone, while PostgreSQL needs the table too.
    if (connection.Backend() == db::BackendKind::Embedded)
        return QStringLiteral("DROP TRIGGER ") + trigger;
    // The schema's triggers keep their names' case there; a plpgsql block passes as it is.
    return QStringLiteral("DO 'BEGIN DROP TRIGGER \"%1\" ON %2; END'").arg(trigger.toUpper(), table);
}

}  // namespace lw::test
