#pragma once

#include "platform/core/Variant.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// Value comparison shared by Filter, Sort, Locate and the per-column index:
// text without regard to case, numbers numerically across integer, double and
// currency, dates by serial; Null compares with nothing.
namespace lw::db::detail {

enum class ValueKind { Null, Boolean, Number, Date, Text, Other };

ValueKind KindOf(const Variant& value);

// -1, 0, 1; nullopt when either side is Null or the two cannot be compared.
std::optional<int> CompareValues(const Variant& a, const Variant& b);

// A total order for Sort: Null first, then values; incomparable kinds by kind.
int SortCompare(const Variant& a, const Variant& b);

// Literal texts: "12", "-3.5", "1e3", "$50.00"; false when not a number.
bool ParseNumber(const QString& text, Variant* number);
// "mm/dd/yyyy[ hh:mm[:ss]]" or "yyyy-mm-dd[ hh:mm[:ss]]"; false otherwise.
bool ParseDate(const QString& text, TDateTime* serial);

// Hash key of a value for the per-column equality index; equal keys are
// necessary (not sufficient) for equal values of the same kind.
struct IndexKey {
    ValueKind Kind = ValueKind::Null;
    double Number = 0;
    QString Text;
    friend bool operator==(const IndexKey& a, const IndexKey& b)
    {
        return a.Kind == b.Kind && a.Number == b.Number && a.Text == b.Text;
    }
};
size_t qHash(const IndexKey& key, size_t seed = 0);
IndexKey KeyOf(const Variant& value);

}  // namespace lw::db::detail

namespace lw::db {

// Rows of one column grouped by value, so "[COL]=value" needs no scan.
struct ColumnIndex {
    QHash<detail::IndexKey, std::vector<int>> Buckets;   // storage indices in storage order
    unsigned KindMask = 0;                               // 1 << ValueKind of every value present
};

}  // namespace lw::db
