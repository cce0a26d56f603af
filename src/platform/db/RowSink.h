#pragma once

#include "platform/core/Variant.h"
#include "platform/db/ResultTable.h"

#include <QVector>

namespace lw::db {

// Takes a read's rows as the statement steps, so that a caller keeping only part of
// each row never holds the whole result in a record set first.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The read's columns; answers whether the sink takes its rows. One that does not
    // leaves them to the record set as usual.
    virtual bool Begin(const QVector<FieldDef>& fields) = 0;
    // One row: as many values as Begin had columns; the sink may move from them.
    virtual void Row(Variant* values) = 0;
};

}  // namespace lw::db
