#pragma once

#include "platform/db/RecordSet.h"

#include <QVector>

namespace lw::db {

// The rows of one result set as a backend produced them, before they become a RecordSet.
struct ResultTable {
    QVector<FieldDef> Fields;
    QVector<QVector<Variant>> Rows;

    int FieldIndex(const QString& name) const;          // case-insensitive; -1 when missing
    RecordSetPtr ToRecordSet() &&;                       // moves the rows into a new record set
};

}  // namespace lw::db
