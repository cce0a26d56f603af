/*
 * Compares variant values of like and unlike types. CompareValues answers nothing when two values
 * have no common ground, and SortCompare builds on it to give every pair an answer. SortColumn
 * prepares a whole column as typed arrays, so text is folded and numbers are converted once, and
 * keeps the variants themselves when their types do not mix simply. KeyOf makes hash keys for
 * lookup, while ParseNumber and ParseDate read text that meets a number, Boolean or date.
 */
#include "platform/db/RecordCompare.h"

#include "platform/core/Exception.h"

#include <QDateTime>

#include <limits>

namespace lw::db::detail {

namespace {

// Compares instead of subtracting, since a difference of two large integers could overflow.
template <typename T>
int Sign(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

bool IsInteger(VarType t) { return t == VarType::Byte || t == VarType::Int32 || t == VarType::Int64; }

int CompareNumbers(const Variant& a, const Variant& b)
{
    const VarType ta = a.Type();
    const VarType tb = b.Type();
    // Integers are compared as such: a double cannot tell neighbours beyond 2^53 apart.
    if (IsInteger(ta) && IsInteger(tb))
        return Sign(a.ToInt64(), b.ToInt64());
    const bool exactA = IsInteger(ta) || ta == VarType::Currency;
    const bool exactB = IsInteger(tb) || tb == VarType::Currency;
    if (exactA && exactB) {
        // Currency against currency or integer: compare ten-thousandths exactly.
        auto raw = [](const Variant& v) -> __int128 {
            // The product of a 64-bit integer and the scale may need more than 64 bits. Integer 2
            // becomes 20000 and money 1.5 is 15000, so 2 is greater.
            return v.Type() == VarType::Currency ? __int128(v.ToCurrency().Raw()) : __int128(v.ToInt64()) * Currency::Scale;
        };
        return Sign(raw(a), raw(b));
    }
    // Reached once either side is a Double; the other side then gives up its exactness too.
    return Sign(a.ToDouble(), b.ToDouble());
}

// Takes "true", "false" or a number, so "2" is True and "0" is False. Other text answers false and
// leaves value untouched.
bool ParseBoolText(const QString& text, bool* value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) { *value = true; return true; }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) { *value = false; return true; }
    Variant n;
    if (ParseNumber(t, &n)) { *value = n.ToDouble() != 0; return true; }
    return false;
}

int CompareText(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // QString::compare promises only the sign; callers here get exactly -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

ValueKind KindOf(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Unassigned:
    case VarType::Null: return ValueKind::Null;
    case VarType::Boolean: return ValueKind::Boolean;
    case VarType::Byte:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Currency: return ValueKind::Number;
    case VarType::Date: return ValueKind::Date;
    case VarType::String: return ValueKind::Text;
    default: return ValueKind::Other;
    }
}

std::optional<int> CompareValues(const Variant& a, const Variant& b)
{
    const ValueKind ka = KindOf(a);
    const ValueKind kb = KindOf(b);
    // Null has no order here, not even against another Null; SortCompare places nulls before it
    // asks.
    if (ka == ValueKind::Null || kb == ValueKind::Null || ka == ValueKind::Other || kb == ValueKind::Other)
        return std::nullopt;
    if (ka == ValueKind::Text && kb == ValueKind::Text)
        return CompareText(*a.StringPtr(), *b.StringPtr());
    if (ka == ValueKind::Number && kb == ValueKind::Number)
        return CompareNumbers(a, b);
    // A date compares with a number by its serial, the count of days with the time as a fraction.
    if ((ka == ValueKind::Date || ka == ValueKind::Number) && (kb == ValueKind::Date || kb == ValueKind::Number))
        return Sign(a.ToDouble(), b.ToDouble());
    // True equals 5 under this rule. A date, or text that is neither a Boolean word nor a number,
    // has no Boolean reading and gives no result.
    if (ka == ValueKind::Boolean || kb == ValueKind::Boolean) {
        // Booleans against numbers: any non-zero number is True.
        auto asBool = [](const Variant& v, ValueKind k, bool* out) {
            if (k == ValueKind::Boolean) { *out = v.ToBool(); return true; }
            if (k == ValueKind::Number) { *out = v.ToDouble() != 0; return true; }
            if (k == ValueKind::Text) return ParseBoolText(v.ToString(), out);
            return false;
        };
        bool x = false, y = false;
        if (!asBool(a, ka, &x) || !asBool(b, kb, &y))
            return std::nullopt;
        return Sign(int(x), int(y));
    }
    // Text against a number or a date: read the text as one, else compare as text.
    if (ka == ValueKind::Text || kb == ValueKind::Text) {
        // The comparison runs with the text first and the sign is turned at the end if the text
        // was b. For 5 against "10", CompareNumbers(10, 5) gives 1 and the answer is -1.
        const bool textFirst = ka == ValueKind::Text;
        const Variant& text = textFirst ? a : b;
        const Variant& other = textFirst ? b : a;
        const ValueKind otherKind = textFirst ? kb : ka;
        std::optional<int> c;
        if (otherKind == ValueKind::Number) {
            Variant n;
            // Text that is no number, such as "abc", is compared with the number written out as
            // text.
            c = ParseNumber(text.ToString(), &n) ? CompareNumbers(n, other) : CompareText(text.ToString(), other.ToString());
        } else {
            TDateTime serial = 0;
            // Dates have no such fallback: text that cannot be read as a date gives no result.
            if (!ParseDate(text.ToString(), &serial))
                return std::nullopt;
            c = Sign(serial, other.ToDouble());
        }
        return textFirst ? *c : -*c;
    }
    return std::nullopt;
}

int SortCompare(const Variant& a, const Variant& b)
{
    const ValueKind ka = KindOf(a);
    const ValueKind kb = KindOf(b);
    // Nulls sort first and equal each other: Null against 5 is Sign(0, 1), which is -1.
    if (ka == ValueKind::Null || kb == ValueKind::Null)
        return Sign(int(ka != ValueKind::Null), int(kb != ValueKind::Null));
    if (auto c = CompareValues(a, b))
        return *c;
    // Values that cannot be compared are ordered by kind, so the order of the ValueKind members
    // decides the sort here.
    return Sign(int(ka), int(kb));
}

namespace {

// What QString::compare(..., Qt::CaseInsensitive) compares at each position: the
// unit case-folded, or at the low half of a surrogate pair the whole code point
// folded. Answers false, having written part of the text, when a folded value
// does not fit the unit type.
template <typename Unit>
bool FoldText(const QString& text, Unit* out)
{
    char32_t last = 0;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t unit = units[i];
        char32_t folded;
        if (unit < 0x80) {
            // ASCII needs no table lookup: 'A' is 0x41 and becomes 0x61, 'a'.
            folded = unit >= u'A' && unit <= u'Z' ? char32_t(unit + 0x20) : char32_t(unit);
        } else {
            char32_t code = unit;
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                code = QChar::surrogateToUcs4(char16_t(last), unit);
            folded = QChar::toCaseFolded(code);
            // A joined surrogate pair starts at 0x10000, so a fold that stays in that range does
            // not fit a 16-bit unit.
            if (folded > std::numeric_limits<Unit>::max())
                return false;
        }
        last = unit;
        // Each input unit writes exactly one output unit, so folded text keeps its length and fits
        // the span measured beforehand.
        out[i] = Unit(folded);
    }
    return true;
}

}  // namespace

// Needs FSpans filled and total equal to the sum of the text lengths. After false the buffer is
// only partly written and the constructor discards it.
bool SortColumn::FoldTexts(const std::vector<const Variant*>& values, size_t total)
{
    FUnits16.resize(total);
    for (size_t i = 0; i < values.size(); ++i) {
        const Span span = FSpans[i];
        if (span.Length != NullLength && !FoldText(*values[i]->StringPtr(), FUnits16.data() + span.Start))
            return false;
    }
    return true;
}

// A first pass finds which forms occur and how much text there is; a second fills the arrays of
// the one form chosen. Nulls count as no form, so integers with nulls among them still get exact
// keys.
SortColumn::SortColumn(std::vector<const Variant*> values)
{
    const size_t rows = values.size();
    bool text = false, exact = false, real = false, boolean = false, other = false;
    size_t total = 0;
    for (const Variant* v : values) {
        switch (v->Type()) {
        case VarType::Unassigned:
        case VarType::Null: break;
        case VarType::String: text = true; total += size_t(v->StringPtr()->size()); break;
        case VarType::Byte:
        case VarType::Int32:
        case VarType::Int64:
        case VarType::Currency: exact = true; break;
        case VarType::Double:
        case VarType::Date: real = true; break;
        case VarType::Boolean: boolean = true; break;
        default: other = true; break;
        }
    }
    // Keys only for a column of one form: integers, currency and doubles together
    // compare by SortCompare's own mix of exact and double rules.
    const int forms = int(text) + int(exact) + int(real) + int(boolean) + int(other);
    // Spans hold 32-bit starts and lengths, and NullLength is reserved as the mark for Null.
    // Keeping the total below it means no real length can be mistaken for that mark.
    if (forms > 1 || other || total >= NullLength) {
        FForm = Form::Mixed;
        // Only pointers are kept in this form, so the variants must outlive the column.
        FValues = std::move(values);
        return;
    }
    // A column of nothing but nulls also comes here and gets spans without any text.
    if (text || forms == 0) {
        FSpans.resize(rows);
        uint32_t start = 0;
        for (size_t i = 0; i < rows; ++i) {
            const QString* s = values[i]->StringPtr();
            // For "ab", Null, "c" the spans are {0, 2}, {2, NullLength} and {2, 1}. An empty
            // string has length 0 and so stays distinct from Null.
            FSpans[i] = s ? Span{start, uint32_t(s->size())} : Span{start, NullLength};
            if (s)
                start += uint32_t(s->size());
        }
        FForm = Form::Text16;
        if (FoldTexts(values, total))
            return;
        // A folded code point beyond 16 bits (an uncommon supplementary letter).
        FUnits16 = {};
        FUnits32.resize(total);
        // The spans still hold, as both widths use one unit per input unit. The result is not
        // checked because every code point fits 32 bits.
        for (size_t i = 0; i < rows; ++i)
            if (FSpans[i].Length != NullLength)
                FoldText(*values[i]->StringPtr(), FUnits32.data() + FSpans[i].Start);
        FForm = Form::Text32;
        return;
    }
    FNull.resize(rows);
    // The number arrays have no value to spare for Null, so this flag must be read before the
    // entry in FExact or FReal.
    for (size_t i = 0; i < rows; ++i)
        FNull[i] = values[i]->IsEmptyOrNull() ? 1 : 0;
    if (exact || boolean) {
        FForm = Form::Exact;
        FExact.resize(rows);
        for (size_t i = 0; i < rows; ++i) {
            const Variant& v = *values[i];
            if (FNull[i])
                continue;
            // Just one form is present, so Booleans as 1 and 0 cannot meet scaled numbers.
            // Otherwise the scale is that of CompareNumbers: integer 1 is stored as 10000, money
            // 1.25 as 12500.
            if (boolean)
                FExact[i] = v.ToBool() ? 1 : 0;
            else
                FExact[i] = v.Type() == VarType::Currency ? __int128(v.ToCurrency().Raw()) : __int128(v.ToInt64()) * Currency::Scale;
        }
    } else {
        FForm = Form::Real;
        FReal.resize(rows);
        for (size_t i = 0; i < rows; ++i)
            if (!FNull[i])
                FReal[i] = values[i]->ToDouble();
    }
}

bool ParseNumber(const QString& text, Variant* number)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    // The currency sign may follow the minus but not precede it: "-$5" is read as -5, "$-5" is
    // refused just below.
    if (t.startsWith(QLatin1Char('$')))
        t = t.mid(1);
    if (t.isEmpty() || !(t[0].isDigit() || t[0] == QLatin1Char('.')))
        return false;
    const QString signedText = negative ? QLatin1Char('-') + t : t;
    bool ok = false;
    // Whole numbers stay exact; one too large for 64 bits goes on to be read as a double.
    const qlonglong i = signedText.toLongLong(&ok);
    if (ok) { *number = Variant(int64_t(i)); return true; }
    const int dot = t.indexOf(QLatin1Char('.'));
    const bool plainDecimal = dot >= 0 && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    // The size counts the point but not the sign. "0.10" has its point at 1 and so 4 - 1 - 1 = 2
    // decimals, while "1.23456" has five and becomes a double. An amount that Currency refuses
    // with an exception also goes on to the double.
    if (plainDecimal && t.size() - dot - 1 <= 4 && t.size() < 19) {
        // Up to four decimals: exact as Currency, so 0.1 equals money 0.10.
        try {
            *number = Variant(Currency::FromString(signedText));
            return true;
        } catch (const lw::Exception&) {
        }
    }
    // Exponents are read here, and text with a tail such as "12abc" finally fails, leaving number
    // unset.
    const double d = signedText.toDouble(&ok);
    if (!ok)
        return false;
    *number = Variant(d);
    return true;
}

bool ParseDate(const QString& text, TDateTime* serial)
{
    // Runs of spaces inside the text shrink to one, since the formats below expect a single space
    // between date and time.
    const QString t = text.trimmed().simplified();
    static const char* const dateTimeFormats[] = {
        "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP",
        "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm", "yyyy-MM-ddTH:mm:ss",
    };
    for (const char* f : dateTimeFormats) {
        // The whole text must fit a format, so a date without a time matches none of these. The
        // time becomes a fraction of a day: 6:00 is 21600000 / 86400000 = 0.25.
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) {
            *serial = DateToSerial(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    static const char* const dateFormats[] = {"M/d/yyyy", "yyyy-MM-dd", "M/d/yy"};
    for (const char* f : dateFormats) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19yy. Years before 1950 move on a century, so "3/5/49"
            // means 2049 and "3/5/50" stays 1950.
            if (QLatin1String(f) == QLatin1String("M/d/yy") && d.year() < 1950)
                d = d.addYears(100);
            *serial = DateToSerial(d);
            return true;
        }
    }
    return false;
}

size_t qHash(const IndexKey& key, size_t seed)
{
    // Mixing the kind into the seed gives a number, a date and a Boolean of equal value different
    // seeds.
    return key.Kind == ValueKind::Text ? ::qHash(key.Text, seed) : ::qHash(key.Number, seed ^ size_t(key.Kind));
}

IndexKey KeyOf(const Variant& value)
{
    IndexKey key;
    key.Kind = KindOf(value);
    switch (key.Kind) {
    // Folding the case gives "ABC" and "abc" the same key text, in line with the comparisons
    // above.
    case ValueKind::Text: key.Text = value.ToString().toCaseFolded(); break;
    // Through double, integer 5, 5.0 and money 5 get the same key.
    case ValueKind::Number:
    case ValueKind::Date: key.Number = value.ToDouble(); break;
    case ValueKind::Boolean: key.Number = value.ToBool() ? 1 : 0; break;
    // Null and other kinds are told apart by Kind alone, as no value is copied.
    default: break;
    }
    if (key.Number == 0)
        key.Number = 0;   // one key for 0 and -0
    return key;
}

}  // namespace lw::db::detail
