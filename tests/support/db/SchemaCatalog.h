#pragma once

// What the tests ask of the database's own catalogue, read in this one place: the
// columns, references and view texts of the schema.

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace lw::test {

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

// Every view's name with the text that defines it.
QHash<QString, QString> ViewDefinitions(db::Connection& connection);

}  // namespace lw::test
