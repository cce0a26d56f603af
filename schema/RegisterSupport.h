#pragma once

#include "platform/db/ResultTable.h"

#include <cmath>
#include <utility>

namespace lw::schema {

// The registers' result sets are computed in SQL on stored values (money as exact
// ten-thousandths, dates as day serials), so their columns are typed here, by name,
// rather than by what SQLite can tell of a computed column.
inline void TypeColumns(db::ResultTable& table, std::initializer_list<std::pair<const char*, db::FieldType>> types)
{
    for (const auto& [name, type] : types) {
        const int index = table.FieldIndex(QLatin1String(name));
        if (index < 0)
            continue;
        table.Fields[index].Type = type;
        for (QVector<Variant>& row : table.Rows) {
            Variant& v = row[index];
            if (v.IsEmptyOrNull())
                continue;
            switch (type) {
            case db::FieldType::Currency:
                if (v.Type() != VarType::Currency)
                    v = Currency::FromRaw(v.Type() == VarType::Double ? std::llround(v.ToDouble()) : v.ToInt64());
                break;
            case db::FieldType::DateTime:
                if (v.Type() != VarType::Date)
                    v = Variant::FromDate(v.ToDouble());
                break;
            case db::FieldType::Integer: v = int(v.ToInt64()); break;
            case db::FieldType::String: v = v.ToString(); break;
            default: break;
            }
        }
    }
}

// A money amount as an SQL literal of stored ten-thousandths (made here, never from text).
inline QString MoneyLiteral(const Variant& money)
{
    return QString::number(money.ToCurrency().Raw());
}

}  // namespace lw::schema
