#include "support/db/SchemaCatalog.h"

#include "support/db/TestDatabase.h"

namespace lw::test {

QVector<ColumnInfo> Columns(db::Connection& connection, const QString& table)
{
    QVector<ColumnInfo> columns;
    for (db::RecordSetPtr set = Open(connection, QStringLiteral("SELECT name, pk FROM pragma_table_info(:T) ORDER BY cid"), {table});
         !set->Eof(); set->Next())
        columns.append({set->Fields(0).Value().ToString(), set->Fields(1).Value().ToInt() > 0});
    return columns;
}

QVector<ForeignKey> ForeignKeys(db::Connection& connection, const QString& table)
{
    QVector<ForeignKey> keys;
    for (db::RecordSetPtr set = Open(connection, QStringLiteral("SELECT \"from\", \"table\" FROM pragma_foreign_key_list(:T)"), {table});
         !set->Eof(); set->Next())
        keys.append({set->Fields(0).Value().ToString(), set->Fields(1).Value().ToString()});
    return keys;
}

QHash<QString, QString> ViewDefinitions(db::Connection& connection)
{
    QHash<QString, QString> views;
    for (db::RecordSetPtr set = Open(connection, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
         !set->Eof(); set->Next())
        views.insert(set->Fields(0).Value().ToString(), set->Fields(1).Value().ToString());
    return views;
}

}  // namespace lw::test
