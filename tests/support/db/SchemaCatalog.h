#pragma once

// What the tests ask of the database's own catalogue, read in this one place: the
// columns, references, view texts and triggers of the schema.

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lw::test {

class TestDatabase;

struct ColumnInfo {
    QString Name;
    bool Key = false;   // part of the table's primary key
};
// The table's columns in their order.
QVector<ColumnInfo> Columns(db::Connection& connection, const QString& table);

struct ForeignKey {
    QString Column;   // the referring column
    QString Table;    // the table it refers to
};
// The table's REFERENCES columns.
QVector<ForeignKey> ForeignKeys(db::Connection& connection, const QString& table);

// Every view's name with the text that defines it (the whole statement on the embedded
// server, the query alone on PostgreSQL).
QHash<QString, QString> ViewDefinitions(db::Connection& connection);

// The triggers' names (sorted), as the database's procedures see them.
QStringList TriggerNames(TestDatabase& database);
// The text that drops the trigger of `table` on the connection's server (run it like any
// other, inside a transaction too).
QString DropTriggerText(db::Connection& connection, const QString& table, const QString& trigger);

}  // namespace lw::test
