#pragma once

#include "platform/core/Variant.h"

#include <QHash>
#include <QString>
#include <cstdint>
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

// One column of a sort, read once into keys that compare without allocating:
// texts as their case-folded code units (the per-unit folding of QString::compare
// without regard to case), integers and currency as exact ten-thousandths,
// doubles and dates as numbers, booleans as 0 / 1. A column mixing kinds keeps
// pointers to its values and compares them with SortCompare.
// Compare(a, b) answers SortCompare(values[a], values[b]) in every case.
class SortColumn {
public:
    explicit SortColumn(std::vector<const Variant*> values);

    int Compare(size_t a, size_t b) const
    {
        switch (FForm) {
        case Form::Text16: return CompareText(FUnits16.data(), FSpans[a], FSpans[b]);
        case Form::Text32: return CompareText(FUnits32.data(), FSpans[a], FSpans[b]);
        case Form::Exact: return CompareKeys(FExact, a, b);
        case Form::Real: return CompareKeys(FReal, a, b);
        case Form::Mixed: break;
        }
        return SortCompare(*FValues[a], *FValues[b]);
    }

private:
    enum class Form { Text16, Text32, Exact, Real, Mixed };
    static constexpr uint32_t NullLength = UINT32_MAX;
    struct Span {
        uint32_t Start;
        uint32_t Length;   // NullLength for Null
    };

    template <typename Unit>
    static int CompareText(const Unit* units, Span a, Span b)
    {
        if (a.Length == NullLength || b.Length == NullLength)
            return int(a.Length != NullLength) - int(b.Length != NullLength);
        const Unit* x = units + a.Start;
        const Unit* y = units + b.Start;
        const uint32_t common = a.Length < b.Length ? a.Length : b.Length;
        for (uint32_t i = 0; i < common; ++i)
            if (x[i] != y[i])
                return x[i] < y[i] ? -1 : 1;
        return a.Length < b.Length ? -1 : (b.Length < a.Length ? 1 : 0);
    }

    template <typename Key>
    int CompareKeys(const std::vector<Key>& keys, size_t a, size_t b) const
    {
        if (FNull[a] || FNull[b])
            return int(!FNull[a]) - int(!FNull[b]);
        return keys[a] < keys[b] ? -1 : (keys[b] < keys[a] ? 1 : 0);
    }

    bool FoldTexts(const std::vector<const Variant*>& values, size_t total);

    Form FForm = Form::Text16;
    std::vector<Span> FSpans;             // Text: per row, its units
    std::vector<char16_t> FUnits16;       // Text16: every row's folded units, one after another
    std::vector<char32_t> FUnits32;       // Text32: the same when a folded code point needs more
    std::vector<uint8_t> FNull;           // Exact, Real: per row, Null or Unassigned
    std::vector<__int128> FExact;         // Exact: ten-thousandths; booleans 0 / 1
    std::vector<double> FReal;            // Real
    std::vector<const Variant*> FValues;  // Mixed
};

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
