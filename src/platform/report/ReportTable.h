#pragma once

#include "platform/db/RecordSet.h"

namespace lw::report {

// The n-th table of a report layout: where its rows come from.
class ReportTable {
public:
    // The kind of data SetPrivateData takes: a shared record set.
    static constexpr int RecordSetData = 3;

    virtual ~ReportTable() = default;
    // Binds the record set (none: the table has no rows). Only RecordSetData is known.
    virtual void SetPrivateData(int kind, lw::db::RecordSetPtr recordSet) = 0;
};

}  // namespace lw::report
