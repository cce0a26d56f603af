#pragma once

#include "platform/db/RecordSet.h"

#include <QVector>

namespace lw::db {

// The rows of one result set as a backend produced them, before they become a RecordSet.
struct ResultTable {
    QVector<FieldDef> Fields;
    QVector<QVector<Variant>> Rows;
    // A result read straight into a record set (a backend's bulk read): Rows stay empty.
    RecordSetPtr Ready;

    int FieldIndex(const QString& name) const;          // case-insensitive; -1 when missing
    RecordSetPtr ToRecordSet() &&;                       // moves the rows into a new record set

    // An empty row with room for its columns and one value more: a procedure that adds a
    // computed column to the rows it read (the check register's running balance) then
    // appends without moving each row.
    static QVector<Variant> RowFor(int columns)
    {
        QVector<Variant> row;
        row.reserve(columns + 1);
        return row;
    }
};

}  // namespace lw::db
