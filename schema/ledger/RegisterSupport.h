#pragma once

#include "platform/db/ResultTable.h"
#include "platform/db/ProcContext.h"

#include <QString>
#include <QVector>
#include <cmath>
#include <utility>

namespace lw::schema {

// Ids out of a list text: "ALL" (or nothing) gives none, which means every one; "7;9;"
// gives 7 and 9; a text with no usable id gives -1, which matches nothing.
inline QVector<Variant> IdList(const QString& text)
{
    QVector<Variant> ids;
    if (text.trimmed().isEmpty() || text.trimmed().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        return ids;
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    if (ids.isEmpty())
        ids << -1;
    return ids;
}

// The registers' result sets are computed in SQL on stored values (money as exact
// ten-thousandths, dates as day serials), so their columns are typed here, by name,
// rather than by what SQLite can tell of a computed column.
inline void TypeColumns(db::ResultTable& table, std::initializer_list<std::pair<const char*, db::FieldType>> types)
{
    QVector<std::pair<int, db::FieldType>> columns;
    for (const auto& [name, type] : types) {
        const int index = table.FieldIndex(QLatin1String(name));
        if (index < 0)
            continue;
        table.Fields[index].Type = type;
        columns.append({index, type});
    }
    // Row after row: a row's values lie together.
    for (QVector<Variant>& row : table.Rows) {
        for (const auto& [index, type] : columns) {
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
            case db::FieldType::Integer:
                if (v.Type() != VarType::Int32)
                    v = int(v.ToInt64());
                break;
            case db::FieldType::String:
                if (v.Type() != VarType::String)
                    v = v.ToString();
                break;
            default: break;
            }
        }
    }
}

// Selects the rows as the procedure's next result set, its columns typed by name.
inline void SelectTyped(db::ProcContext& ctx, const QString& sql, const QVector<Variant>& values,
                        std::initializer_list<std::pair<const char*, db::FieldType>> types)
{
    ctx.Select(sql, values);
    TypeColumns(ctx.ResultSets().back(), types);
}

// A money amount as an SQL literal of stored ten-thousandths (made here, never from text).
inline QString MoneyLiteral(const Variant& money)
{
    return QString::number(money.ToCurrency().Raw());
}

}  // namespace lw::schema
