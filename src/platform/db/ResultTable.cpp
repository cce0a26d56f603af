/*
 * Finds a result's columns by name and hands its rows over as a record set.
 */
#include "platform/db/ResultTable.h"

namespace lw::db {

int ResultTable::FieldIndex(const QString& name) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

RecordSetPtr ResultTable::ToRecordSet() &&
{
    // A set the backend filled itself is passed on as it is.
    if (Ready)
        return std::move(Ready);
    auto set = std::make_shared<RecordSet>(std::move(Fields));
    for (auto& row : Rows)
        set->AppendRow(std::move(row));
    Rows.clear();
    return set;
}

}  // namespace lw::db
