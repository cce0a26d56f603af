/*
 * Supplies the record set tests with a fixed list of eight customers, short makers for date and
 * money values, and helpers that turn a view into a list of IDs. FillCustomers expects a set
 * without fields and adds them before the rows. Tests write out expected IDs and positions worked
 * out from these rows, so a changed value here can change the right answer there.
 */
#pragma once

#include "platform/core/DateTime.h"
#include "platform/db/RecordSet.h"
#include "support/core/Assertions.h"

#include <QDate>
#include <QStringList>
#include <ostream>
#include <vector>



namespace lw::db::testing {

inline Variant Day(int y, int m, int d)
{
    return Variant::FromDate(DateToSerial(QDate(y, m, d)));
}

// Text keeps an amount such as 0.10 from passing through a binary double, which cannot hold it
// exactly.
inline Variant Money(const char* text)
{
    return Variant(Currency::FromString(QString::fromLatin1(text)));
}

// A small customer list with every kind of value, Nulls and look-alike names.
template <typename Set>
void FillCustomers(Set& set)
{
    // The order of these calls fixes the positions 0 to 7 and the order of the values in the rows
    // below.
    set.AddField({"ID", FieldType::Integer});
    set.AddField({"NAME", FieldType::String, 20});
    set.AddField({"CITY", FieldType::String, 20});
    set.AddField({"BALANCE", FieldType::Currency});
    set.AddField({"RATE", FieldType::Double});
    set.AddField({"OPENED", FieldType::DateTime});
    set.AddField({"ACTIVE", FieldType::Boolean});
    set.AddField({"NOTE", FieldType::String, 20});
    const Variant null = Variant::Null();
    // Names in rows 1 and 6 differ only in case, and rows 1 and 5 hold the same balance written
    // two ways, which gives sorts equal keys.
    set.AppendRow({1, "Alder Supply", "Boston", Money("100.50"), 1.5, Day(2020, 1, 15), true, "vip"});
    set.AppendRow({2, "birch & co", "boston", Money("0.10"), 2.0, Day(2020, 3, 1), false, null});
    set.AppendRow({3, "Cedar Ltd", "Chicago", Money("-25"), 0.5, Day(2019, 12, 31), true, "O'Neil"});
    // An empty NOTE here stands against Null in rows 2 and 6.
    set.AppendRow({4, "Dogwood", null, Money("1000"), 3.25, null, true, ""});
    set.AppendRow({5, "Elm Street", "Denver", Money("100.5"), 1.5, Day(2021, 6, 30), false, "new"});
    set.AppendRow({6, "alder supply", "Austin", Money("7"), 2.0, Day(2020, 1, 15), true, null});
    set.AppendRow({7, "Fir 50% Off", "Boston", Money("50"), null, Day(2022, 2, 2), null, "sale"});
    set.AppendRow({8, "Ginkgo", "Chicago", Money("0"), 0.0, Day(2020, 1, 15), false, "vip"});
}

// The IDs of the visible rows in view order; leaves the cursor on the first row.
inline std::vector<int> VisibleIds(RecordSet& set)
{
    std::vector<int> ids;
    // Starts from First, so the cursor's earlier place does not matter; an empty view is at Eof at
    // once and gives an empty list.
    for (set.First(); !set.Eof(); set.Next())
        ids.push_back(set.FieldByName("ID").AsInteger());
    set.First();
    return ids;
}

// The result is ascending whatever the order of the argument: {4, 2} gives 1, 3, 5, 6, 7, 8. The
// bound 8 must match the rows FillCustomers adds.
inline std::vector<int> AllIdsExcept(std::vector<int> excluded)
{
    std::vector<int> ids;
    for (int id = 1; id <= 8; ++id)
        if (std::find(excluded.begin(), excluded.end(), id) == excluded.end())
            ids.push_back(id);
    return ids;
}

}  // namespace lw::db::testing
