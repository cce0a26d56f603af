#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace lw::db {

// A parsed client-side Filter in the recordset grammar:
//   clause  := field op value | '(' expr ')'
//   expr    := clause { AND | OR clause }       (AND binds tighter)
//   field   := [Name] | Name
//   op      := = <> < > <= >= LIKE
//   value   := 123 | -1.5 | 1e3 | $50.00 | 'text' ('' for ') | #date# | NULL | TRUE | FALSE
// LIKE takes '*' or '%' as any run of characters. Null matches only "= NULL".
class RecordFilter {
public:
    // Raises DataSetError for a bad text; resolveField answers a column or raises.
    RecordFilter(const QString& text, const std::function<int(const QString&)>& resolveField);
    ~RecordFilter();
    RecordFilter(const RecordFilter&) = delete;
    RecordFilter& operator=(const RecordFilter&) = delete;

    bool Matches(const Variant* row) const;   // the row's values in field order

    // "[COL]=value" alone: the column and value an equality index can answer.
    bool SingleEquality(int* column, Variant* value) const;

    struct Node;

private:
    std::unique_ptr<Node> FRoot;
};

}  // namespace lw::db
