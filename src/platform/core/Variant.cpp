/*
 * Holds values whose type is known only at run time, converts them to a requested type, and
 * calculates with and compares pairs of them. The binary operators all go through Binary, which
 * first settles arrays, objects, Null and Unassigned and then lets the two operand types choose
 * the result type. Integer results are worked out in 128 bits and stored in the narrowest type
 * allowed. Array items sit behind a shared pointer, and SetAt copies them before a write when
 * another holder exists. Impossible conversions raise exceptions, which Equals turns into "not
 * equal".
 */
#include "platform/core/Variant.h"

#include "platform/core/DecimalText.h"
#include "platform/core/Exception.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace lw {

namespace {

using Int128 = __int128;

// Marked noreturn so that the conversion switches can end in this call without a return value
// after it.
[[noreturn]] void RaiseCast(VarType from, const QString& to)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeName(from), to));
}

[[noreturn]] void RaiseInvalidOp()
{
    throw EVariantError(QStringLiteral("Invalid variant operation"));
}

[[noreturn]] void RaiseZeroDivide()
{
    throw EZeroDivide(QStringLiteral("Division by zero"));
}

// Plain ASCII number texts: optional sign, digits, optional fraction and exponent.
std::optional<double> ParseFloatText(const QString& text)
{
    const QByteArray s = text.trimmed().toLatin1();
    const char* first = s.constData();
    const char* last = first + s.size();
    bool negative = false;
    // from_chars accepts no leading "+", so the sign is taken off here and applied to the result
    // at the end.
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // Only digits, ".", signs and the exponent letter pass, and at least one digit is required.
    // This keeps out words such as "inf" and "nan", which from_chars would read, and "1,5" with a
    // comma.
    bool digit = false;
    for (const char* p = first; p < last; ++p) {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (*p != '.' && *p != 'e' && *p != 'E' && *p != '+' && *p != '-')
            return std::nullopt;
    }
    // A second sign is refused here; otherwise "--5" would lose one sign above and from_chars
    // would accept the other.
    if (!digit || first == last || *first == '+' || *first == '-')
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be used up: "1.2.3" stops after "1.2" and gives none, as does "1e999",
    // which is out of range.
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return negative ? -value : value;
}

// Reads whole numbers only: "12.0" gives none, and ToInt64 then tries it as a floating number. A
// leading "-" is left to from_chars, while a "+" has to be skipped first.
std::optional<int64_t> ParseIntText(const QString& text)
{
    const QByteArray s = text.trimmed().toLatin1();
    const char* first = s.constData();
    const char* last = first + s.size();
    if (first < last && *first == '+')
        ++first;
    if (first == last || *first == '+')
        return std::nullopt;
    int64_t value = 0;
    const auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return value;
}

// std::round moves halves away from zero, so exact halves are done again through v / 2: 2.5 gives
// 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
double RoundHalfEven(double v)
{
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return r;
}

int64_t DoubleToInt64(double v, VarType from, const QString& to)
{
    // The range is checked after rounding. NaN would pass both comparisons below, so the isfinite
    // test is what keeps it from the cast, whose result would be undefined.
    const double r = RoundHalfEven(v);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!std::isfinite(r) || r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        throw EOverflow(QStringLiteral("Arithmetic overflow: %1 is out of range for type (%2)")
                            .arg(QString::number(v, 'g', 17), to));
    return static_cast<int64_t>(r);
}

QString DoubleText(double v)
{
    // These words are for display: ParseFloatText does not accept them, so they do not read back
    // as numbers.
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Every digit the shortest round trip needs; scientific past 15 integer digits.
    return detail::GeneralText(detail::ShortestDigits(v), 17, 0, false, 15);
}

// Boolean counts as an integer here and enters arithmetic as -1 or 0, although IsNumeric answers
// false for it.
bool IsIntegral(VarType t)
{
    return t == VarType::Boolean || t == VarType::Byte || t == VarType::Int32 || t == VarType::Int64;
}

// Picks the narrowest type that holds the result. Callers pass allowInt32 as false when an operand
// was Int64, so the result does not shrink. 2147483647 + 1 from two Int32 values becomes an Int64;
// a result beyond 64 bits becomes a Double and may lose its last digits.
Variant FromInt128(Int128 v, bool allowInt32)
{
    if (allowInt32 && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int>(v));
    if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max())
        return Variant(static_cast<int64_t>(v));
    return Variant(static_cast<double>(v));
}

enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, And, Or };

// A Currency times or over a Double uses the full factor, rounding once.
Currency ScaleCurrency(Currency c, double factor, bool divide)
{
    if (divide && factor == 0)
        RaiseZeroDivide();
    // The calculation runs on the raw ten-thousandths. 1.0001 * 0.5 is 10001 * 0.5 = 5000.5, an
    // exact half, which goes to the even 5000 and so to 0.5.
    const long double raw = divide ? static_cast<long double>(c.Raw()) / factor
                                   : static_cast<long double>(c.Raw()) * factor;
    long double r = std::round(raw);
    if (std::fabs(raw - std::trunc(raw)) == 0.5L)
        r = 2.0L * std::round(raw / 2.0L);
    if (!std::isfinite(r) || r >= 9223372036854775808.0L || r < -9223372036854775808.0L)
        throw EOverflow(QStringLiteral("Currency overflow"));
    return Currency::FromRaw(static_cast<int64_t>(r));
}

}  // namespace

// These names appear in the conversion errors. They differ from the enum in places: Unassigned
// reads "Empty" and Int32 reads "Integer".
QString VarTypeName(VarType type)
{
    switch (type) {
    case VarType::Unassigned: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Byte: return QStringLiteral("Byte");
    case VarType::Int32: return QStringLiteral("Integer");
    case VarType::Int64: return QStringLiteral("Int64");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Currency: return QStringLiteral("Currency");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Array: return QStringLiteral("Array Variant");
    case VarType::Object: return QStringLiteral("Object");
    }
    return QStringLiteral("Unknown");
}

Variant::Variant() = default;
Variant::Variant(bool v) : FData(v) {}
Variant::Variant(int v) : FData(int32_t(v)) {}
Variant::Variant(int64_t v) : FData(v) {}
// Needed where int64_t is long: long long is then a separate type, and a call with one would be
// ambiguous among the other number constructors.
Variant::Variant(long long v) : FData(int64_t(v)) {}
Variant::Variant(double v) : FData(v) {}
Variant::Variant(Currency v) : FData(v) {}
Variant::Variant(const QString& v) : FData(v) {}
Variant::Variant(QString&& v) : FData(std::move(v)) {}
// Without this overload a string literal would turn into a bool, since a pointer converts to bool
// before it converts to a class. A null pointer gives an empty text, not Unassigned.
Variant::Variant(const char* v) : FData(v ? QString::fromUtf8(v) : QString()) {}
Variant::Variant(const QVector<Variant>& items) : FData(std::make_shared<QVector<Variant>>(items)) {}

// Null is a state apart from the default Unassigned: it spreads through the binary operators,
// while Unassigned takes part as the other side's zero.
Variant Variant::Null()
{
    Variant v;
    v.FData = NullValue{};
    return v;
}

Variant Variant::FromByte(uint8_t b)
{
    Variant v;
    v.FData = b;
    return v;
}

Variant Variant::FromDate(TDateTime serial)
{
    Variant v;
    v.FData = DateValue{serial};
    return v;
}

// Stores the bare pointer without copying the object; Equals later compares that address and not
// the contents.
Variant Variant::FromObject(VariantObject* object)
{
    Variant v;
    v.FData = object;
    return v;
}

// Judges the stored type, not whether a conversion would succeed: Boolean, Date and a text such as
// "12" all answer false.
bool Variant::IsNumeric() const
{
    switch (Type()) {
    case VarType::Byte: case VarType::Int32: case VarType::Int64: case VarType::Double: case VarType::Currency:
        return true;
    default:
        return false;
    }
}

// Every number other than zero is true. A text may be "True" or "False" in any case, or a number,
// so "0.0" is false; any other text, the empty one included, raises EConvertError. Null, arrays
// and objects raise EVariantError.
bool Variant::ToBool() const
{
    switch (Type()) {
    case VarType::Unassigned: return false;
    case VarType::Boolean: return std::get<bool>(FData);
    case VarType::Byte: return std::get<uint8_t>(FData) != 0;
    case VarType::Int32: return std::get<int32_t>(FData) != 0;
    case VarType::Int64: return std::get<int64_t>(FData) != 0;
    case VarType::Double: return std::get<double>(FData) != 0;
    case VarType::Currency: return std::get<Currency>(FData).Raw() != 0;
    case VarType::Date: return std::get<DateValue>(FData).Serial != 0;
    case VarType::String: {
        const QString& s = std::get<QString>(FData);
        const QString t = s.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        if (const auto d = ParseFloatText(s))
            return *d != 0;
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s));
    }
    default:
        RaiseCast(Type(), QStringLiteral("Boolean"));
    }
}

int Variant::ToInt() const
{
    // Refused here and not in ToInt64, so that the error names Integer, the type the caller asked
    // for.
    if (Type() == VarType::Null || Type() == VarType::Array || Type() == VarType::Object)
        RaiseCast(Type(), QStringLiteral("Integer"));
    // Double and Date are rounded here for the same reason. A value such as 3e9 fits 64 bits and
    // passes this step, and the range check below then refuses it.
    const int64_t v = Type() == VarType::Double || Type() == VarType::Date
        ? DoubleToInt64(ToDouble(), Type(), QStringLiteral("Integer"))
        : ToInt64();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EOverflow(QStringLiteral("Arithmetic overflow: %1 is out of range for type (Integer)").arg(v));
    return static_cast<int>(v);
}

int64_t Variant::ToInt64() const
{
    switch (Type()) {
    case VarType::Unassigned: return 0;
    // True is -1, all bits set, so a bitwise "and" with an integer leaves that integer unchanged:
    // True and 6 is 6.
    case VarType::Boolean: return std::get<bool>(FData) ? -1 : 0;
    case VarType::Byte: return std::get<uint8_t>(FData);
    case VarType::Int32: return std::get<int32_t>(FData);
    case VarType::Int64: return std::get<int64_t>(FData);
    case VarType::Double: return DoubleToInt64(std::get<double>(FData), Type(), QStringLiteral("Int64"));
    case VarType::Date: return DoubleToInt64(std::get<DateValue>(FData).Serial, Type(), QStringLiteral("Int64"));
    case VarType::Currency: {
        const int64_t raw = std::get<Currency>(FData).Raw();
        // Half to even on the ten-thousandths.
        int64_t q = raw / Currency::Scale;
        const int64_t r = raw % Currency::Scale;
        // Division cuts toward zero and r keeps the sign, so its size is compared with half the
        // scale. 2.5 is raw 25000: q = 2, twice = 10000, q is even and stays 2. 3.5 has the odd q
        // = 3 and goes to 4; -2.5001 goes to -3.
        const int64_t twice = 2 * (r < 0 ? -r : r);
        if (twice > Currency::Scale || (twice == Currency::Scale && (q & 1)))
            q += raw < 0 ? -1 : 1;
        return q;
    }
    case VarType::String: {
        const QString& s = std::get<QString>(FData);
        // The integer reading comes first because a detour through double would lose digits above
        // 2^53. "2.5" fails it and is then rounded to 2.
        if (const auto i = ParseIntText(s))
            return *i;
        if (const auto d = ParseFloatText(s))
            return DoubleToInt64(*d, Type(), QStringLiteral("Int64"));
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    }
    default:
        RaiseCast(Type(), QStringLiteral("Int64"));
    }
}

// An Int64 beyond 2^53 may be rounded to the nearest double. A text that is no number raises
// EVariantError here, whereas ToBool and ToInt64 raise EConvertError.
double Variant::ToDouble() const
{
    switch (Type()) {
    case VarType::Unassigned: return 0;
    case VarType::Boolean: return std::get<bool>(FData) ? -1 : 0;
    case VarType::Byte: return std::get<uint8_t>(FData);
    case VarType::Int32: return std::get<int32_t>(FData);
    case VarType::Int64: return static_cast<double>(std::get<int64_t>(FData));
    case VarType::Double: return std::get<double>(FData);
    case VarType::Currency: return std::get<Currency>(FData).ToDouble();
    case VarType::Date: return std::get<DateValue>(FData).Serial;
    case VarType::String:
        if (const auto d = ParseFloatText(std::get<QString>(FData)))
            return *d;
        RaiseCast(Type(), QStringLiteral("Double"));
    default:
        RaiseCast(Type(), QStringLiteral("Double"));
    }
}

Currency Variant::ToCurrency() const
{
    switch (Type()) {
    case VarType::Unassigned: return Currency();
    case VarType::Boolean: return Currency::FromInt(std::get<bool>(FData) ? -1 : 0);
    case VarType::Byte: return Currency::FromInt(std::get<uint8_t>(FData));
    case VarType::Int32: return Currency::FromInt(std::get<int32_t>(FData));
    case VarType::Int64: return Currency::FromInt(std::get<int64_t>(FData));
    case VarType::Double: return Currency::FromDouble(std::get<double>(FData));
    case VarType::Currency: return std::get<Currency>(FData);
    case VarType::Date: return Currency::FromDouble(std::get<DateValue>(FData).Serial);
    case VarType::String: {
        const QString& s = std::get<QString>(FData);
        // The text is read directly as Currency first, without a detour through double. Only
        // EConvertError leads to the second attempt; any other exception leaves the method at
        // once.
        try {
            return Currency::FromString(s);
        } catch (const EConvertError&) {
        }
        if (const auto d = ParseFloatText(s))
            return Currency::FromDouble(*d);
        RaiseCast(Type(), QStringLiteral("Currency"));
    }
    default:
        RaiseCast(Type(), QStringLiteral("Currency"));
    }
}

TDateTime Variant::ToDate() const
{
    switch (Type()) {
    case VarType::Date: return std::get<DateValue>(FData).Serial;
    case VarType::String: {
        const QString& s = std::get<QString>(FData);
        // A text that is a plain number is taken as a day count before it is tried as a date, so
        // "45000.5" is the serial 45000.5.
        if (const auto d = ParseFloatText(s))
            return *d;
        return ParseDateTimeText(s);
    }
    case VarType::Null: case VarType::Array: case VarType::Object:
        RaiseCast(Type(), QStringLiteral("Date"));
    default:
        return ToDouble();
    }
}

// Null gives an empty text here, although the numeric conversions refuse it. Code that must tell
// Null from "" has to check the type first. Arrays and objects raise.
QString Variant::ToString() const
{
    switch (Type()) {
    case VarType::Unassigned: case VarType::Null: return QString();
    case VarType::Boolean: return std::get<bool>(FData) ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Byte: return QString::number(std::get<uint8_t>(FData));
    case VarType::Int32: return QString::number(std::get<int32_t>(FData));
    case VarType::Int64: return QString::number(std::get<int64_t>(FData));
    case VarType::Double: return DoubleText(std::get<double>(FData));
    case VarType::Currency: return std::get<Currency>(FData).ToString();
    case VarType::Date: return FormatDateTimeText(std::get<DateValue>(FData).Serial);
    case VarType::String: return std::get<QString>(FData);
    default:
        RaiseCast(Type(), QStringLiteral("String"));
    }
}

// Answers nullptr for Unassigned and Null as well, so callers have to test the result before using
// it.
VariantObject* Variant::ToObject() const
{
    switch (Type()) {
    case VarType::Unassigned: case VarType::Null: return nullptr;
    case VarType::Object: return std::get<VariantObject*>(FData);
    default:
        RaiseCast(Type(), QStringLiteral("Object"));
    }
}

int Variant::ArrayLength() const
{
    return static_cast<int>(Items().size());
}

// The reference points into the array's own storage; it holds only as long as that array exists
// and is not changed. Any value that is not an array raises in Items.
const Variant& Variant::At(int index) const
{
    const QVector<Variant>& items = Items();
    if (index < 0 || index >= items.size())
        throw EVariantArrayIndexError(QStringLiteral("Variant or safe array index out of bounds"));
    return items[index];
}

void Variant::SetAt(int index, const Variant& value)
{
    if (Type() != VarType::Array)
        throw EVariantError(QStringLiteral("Variant is not an array"));
    // A reference to this variant's own pointer, so that assigning to it below moves only this
    // variant to the new copy.
    auto& items = std::get<SharedItems>(FData);
    if (index < 0 || index >= items->size())
        throw EVariantArrayIndexError(QStringLiteral("Variant or safe array index out of bounds"));
    // Another holder shares the items, and a write in place would show up there too. The copy is
    // shallow: nested arrays stay shared until they are written to themselves.
    if (items.use_count() > 1) {
        const Variant keep = value;  // value may live in the array being detached
        items = std::make_shared<QVector<Variant>>(*items);
        (*items)[index] = keep;
        return;
    }
    (*items)[index] = value;
}

const QVector<Variant>& Variant::Items() const
{
    if (Type() != VarType::Array)
        throw EVariantError(QStringLiteral("Variant is not an array"));
    return *std::get<SharedItems>(FData);
}

namespace {

// Works by elimination, so the order of the blocks matters. Operands that cannot be calculated
// with, and empty ones, go first, then the integer-only operators, then pairs of texts, dates,
// money, integers, and last the Double case. Each block relies on the earlier ones having
// returned: a default label in a later switch can therefore only mean Div.
Variant Binary(const Variant& left, Op op, const Variant& right)
{
    VarType lt = left.Type();
    VarType rt = right.Type();
    if (lt == VarType::Array || lt == VarType::Object || rt == VarType::Array || rt == VarType::Object)
        RaiseInvalidOp();
    // Null wins before any operand is looked at: False and Null is Null, and Null / 0 is Null
    // without a division error.
    if (lt == VarType::Null || rt == VarType::Null)
        return Variant::Null();
    if (lt == VarType::Unassigned && rt == VarType::Unassigned)
        return Variant();

    // Unassigned is the other side's zero: "" beside a string in +, False beside a Boolean in and/or, else 0.
    auto zeroFor = [op](VarType other) {
        if (other == VarType::String && op == Op::Add)
            return Variant(QString());
        if (other == VarType::Boolean && (op == Op::And || op == Op::Or))
            return Variant(false);
        return Variant(0);
    };
    // Keeps the substitute alive for the references below. One is enough, because the case of both
    // sides being Unassigned has already returned.
    Variant zero;
    const Variant& a = lt == VarType::Unassigned ? (zero = zeroFor(rt)) : left;
    const Variant& b = rt == VarType::Unassigned ? (zero = zeroFor(lt)) : right;
    // The types are read again, since a substituted zero brings its own type and the blocks below
    // choose by it.
    lt = a.Type();
    rt = b.Type();

    if (op == Op::And || op == Op::Or) {
        // Logical when one side is a Boolean and the other a Boolean or a text. Everything else,
        // two texts included, is combined bit by bit as integers.
        const bool logical = (lt == VarType::Boolean && (rt == VarType::Boolean || rt == VarType::String))
                             || (rt == VarType::Boolean && lt == VarType::String);
        if (logical) {
            const bool x = a.ToBool();
            const bool y = b.ToBool();
            return Variant(op == Op::And ? (x && y) : (x || y));
        }
        // Fractions are rounded before the bits are combined: 6 and 2.5 is 6 and 2, which gives 2.
        const int64_t x = a.ToInt64();
        const int64_t y = b.ToInt64();
        return FromInt128(op == Op::And ? (x & y) : (x | y), lt != VarType::Int64 && rt != VarType::Int64);
    }

    if (op == Op::IntDiv || op == Op::Mod) {
        // Both sides are rounded to integers first, so 7.5 div 2 is 8 div 2 = 4, and a divisor of
        // 0.4 counts as zero. The quotient is cut toward zero and the remainder takes the left
        // side's sign: -7 mod 3 is -1.
        const int64_t x = a.ToInt64();
        const int64_t y = b.ToInt64();
        if (y == 0)
            RaiseZeroDivide();
        // In 128 bits the lowest Int64 divided by -1 has a result, which then becomes a Double; in
        // 64 bits it would overflow.
        const Int128 r = op == Op::IntDiv ? Int128(x) / y : Int128(x) % y;
        return FromInt128(r, lt != VarType::Int64 && rt != VarType::Int64);
    }

    if (lt == VarType::String && rt == VarType::String) {
        // Two texts are joined by + even when both look like numbers: "2" + "3" is "23". The other
        // operators read them as doubles, so "2" * "3" is 6.
        if (op == Op::Add)
            return Variant(a.ToString() + b.ToString());
        return Binary(Variant(a.ToDouble()), op, Variant(b.ToDouble()));
    }

    if (lt == VarType::Date || rt == VarType::Date) {
        // A text beside a date is a number of days or a date text (then it counts as a date).
        auto isDate = [](const Variant& v) {
            return v.Type() == VarType::Date || (v.Type() == VarType::String && !ParseFloatText(v.ToString()));
        };
        // Decides what a subtraction means: date minus date is a number of days as a Double, date
        // minus number is again a Date. For this, "5" is a number of days.
        const bool bothDates = isDate(a) && isDate(b);
        const double x = a.ToDate();
        const double y = b.ToDate();
        switch (op) {
        case Op::Add: return Variant::FromDate(x + y);
        case Op::Sub:
            if (bothDates)
                return Variant(x - y);
            return Variant::FromDate(x - y);
        case Op::Mul: return Variant(x * y);
        default:
            if (y == 0)
                RaiseZeroDivide();
            return Variant(x / y);
        }
    }

    if (lt == VarType::Currency || rt == VarType::Currency) {
        // Turning the Double into Currency first would cut the factor to four decimals. 10 *
        // 0.12345 works out as raw 100000 * 0.12345 = 12345, which is 1.2345 with the fifth
        // decimal counted.
        if ((op == Op::Mul || op == Op::Div) && (lt == VarType::Double || rt == VarType::Double)) {
            if (lt == VarType::Currency)
                return Variant(ScaleCurrency(a.ToCurrency(), b.ToDouble(), op == Op::Div));
            // Only a product may swap its sides. A Double divided by a Currency goes on to the
            // division below, with both sides taken as Currency.
            if (op == Op::Mul)
                return Variant(ScaleCurrency(b.ToCurrency(), a.ToDouble(), false));
        }
        const Currency x = a.ToCurrency();
        const Currency y = b.ToCurrency();
        switch (op) {
        case Op::Add: return Variant(x + y);
        case Op::Sub: return Variant(x - y);
        case Op::Mul: return Variant(x * y);
        default: return Variant(x / y);
        }
    }

    if (IsIntegral(lt) && IsIntegral(rt)) {
        const int64_t x = a.ToInt64();
        const int64_t y = b.ToInt64();
        // One Int64 operand keeps the result from shrinking to Int32, whatever its size.
        const bool wide = lt == VarType::Int64 || rt == VarType::Int64;
        switch (op) {
        case Op::Add: return FromInt128(Int128(x) + y, !wide);
        case Op::Sub: return FromInt128(Int128(x) - y, !wide);
        case Op::Mul: return FromInt128(Int128(x) * y, !wide);
        default:
            if (y == 0)
                RaiseZeroDivide();
            // The "/" operator gives a Double even when it comes out even: 6 / 3 is the Double 2.
            // IntDiv is the one that stays with integers.
            return Variant(static_cast<double>(x) / static_cast<double>(y));
        }
    }

    // What is left has a Double on one side or a text beside a number. The text is read as a
    // number, so "2" + 3 is 5, and a text that is no number raises.
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    switch (op) {
    case Op::Add: return Variant(x + y);
    case Op::Sub: return Variant(x - y);
    case Op::Mul: return Variant(x * y);
    default:
        if (y == 0)
            RaiseZeroDivide();
        return Variant(x / y);
    }
}

}  // namespace

Variant Variant::operator+(const Variant& o) const { return Binary(*this, Op::Add, o); }
Variant Variant::operator-(const Variant& o) const { return Binary(*this, Op::Sub, o); }
Variant Variant::operator*(const Variant& o) const { return Binary(*this, Op::Mul, o); }
Variant Variant::operator/(const Variant& o) const { return Binary(*this, Op::Div, o); }
Variant Variant::IntDiv(const Variant& o) const { return Binary(*this, Op::IntDiv, o); }
Variant Variant::Mod(const Variant& o) const { return Binary(*this, Op::Mod, o); }
Variant Variant::And(const Variant& o) const { return Binary(*this, Op::And, o); }
Variant Variant::Or(const Variant& o) const { return Binary(*this, Op::Or, o); }

Variant Variant::operator-() const
{
    switch (Type()) {
    case VarType::Unassigned: case VarType::Null: return *this;
    case VarType::Boolean: case VarType::Byte: case VarType::Int32:
        // Negating in 128 bits gives the lowest Int32 a result, which becomes an Int64. True is -1
        // and so turns into 1, and a Byte of 5 into the Int32 -5.
        return FromInt128(-Int128(ToInt64()), true);
    case VarType::Int64: return FromInt128(-Int128(ToInt64()), false);
    case VarType::Double: return Variant(-std::get<double>(FData));
    case VarType::Currency: return Variant(-std::get<Currency>(FData));
    case VarType::Date: return FromDate(-std::get<DateValue>(FData).Serial);
    case VarType::String: return Variant(-ToDouble());
    default: RaiseInvalidOp();
    }
}

// Only a Boolean, or a text that spells one, is inverted logically. Everything else is taken as an
// integer and has its bits flipped: Not 5 is -6, and Not of Unassigned is -1.
Variant Variant::Not() const
{
    switch (Type()) {
    case VarType::Null: return *this;
    case VarType::Boolean: return Variant(!std::get<bool>(FData));
    case VarType::String: {
        const QString t = std::get<QString>(FData).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return Variant(!ToBool());
        return FromInt128(~ToInt64(), true);
    }
    case VarType::Array: case VarType::Object: RaiseInvalidOp();
    // Wrapped directly instead of through FromInt128, so the type stays Int64; flipping bits
    // cannot leave the 64-bit range.
    case VarType::Int64: return Variant(int64_t(~ToInt64()));
    default:
        return FromInt128(~ToInt64(), true);
    }
}

namespace {

// Needs nothing but "<" from the type, so the same code orders bool, integers, Int128 and double.
template <typename T>
int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Answers -1, 0 or 1. The blocks follow the same idea as in Binary: the special states first, then
// the pair of types decides in which common type the two sides are compared.
int Variant::Compare(const Variant& o) const
{
    VarType lt = Type();
    VarType rt = o.Type();
    if (lt == VarType::Array || lt == VarType::Object || rt == VarType::Array || rt == VarType::Object)
        RaiseInvalidOp();
    // Null does not spread here as it does in arithmetic: it equals another Null and has no order
    // against anything else, so that raises.
    if (lt == VarType::Null || rt == VarType::Null) {
        if (lt == rt)
            return 0;
        RaiseInvalidOp();
    }
    if (lt == VarType::Unassigned && rt == VarType::Unassigned)
        return 0;
    // Makes Unassigned equal to the other side's empty value: "" beside a text, False beside a
    // Boolean, 0 beside the rest.
    auto zeroFor = [](VarType other) {
        if (other == VarType::String)
            return Variant(QString());
        if (other == VarType::Boolean)
            return Variant(false);
        return Variant(0);
    };
    Variant zero;
    const Variant& a = lt == VarType::Unassigned ? (zero = zeroFor(rt)) : *this;
    const Variant& b = rt == VarType::Unassigned ? (zero = zeroFor(lt)) : o;
    lt = a.Type();
    rt = b.Type();

    if (lt == VarType::String && rt == VarType::String) {
        // Texts are ordered by character code with case counting, so "B" (66) comes before "a"
        // (97), and two numeric texts are not compared as numbers: "10" comes before "9".
        const int c = std::get<QString>(a.FData).compare(std::get<QString>(b.FData), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if ((lt == VarType::Boolean && (rt == VarType::Boolean || rt == VarType::String))
        || (rt == VarType::Boolean && lt == VarType::String))
        return Sign(a.ToBool(), b.ToBool());   // False < True
    if (lt == VarType::Date || rt == VarType::Date)
        return Sign(a.ToDate(), b.ToDate());
    // Compared as integers and not as doubles, where 2^53 and 2^53 + 1 would come out equal.
    if (IsIntegral(lt) && IsIntegral(rt))
        return Sign(a.ToInt64(), b.ToInt64());
    if ((lt == VarType::Currency || IsIntegral(lt)) && (rt == VarType::Currency || IsIntegral(rt))) {
        auto raw = [](const Variant& v) {
            // An integer is scaled up to ten-thousandths so that both sides are exact: 2 against
            // 2.5 is 20000 against 25000. The product can exceed 64 bits, hence Int128.
            return v.Type() == VarType::Currency ? Int128(v.ToCurrency().Raw()) : Int128(v.ToInt64()) * Currency::Scale;
        };
        return Sign(raw(a), raw(b));
    }
    return Sign(a.ToDouble(), b.ToDouble());
}

bool Variant::Equals(const Variant& o) const
{
    const VarType lt = Type();
    const VarType rt = o.Type();
    // Arrays are equal when they have the same length and equal items in the same order, nested
    // arrays included. They are settled here because Compare refuses them.
    if (lt == VarType::Array || rt == VarType::Array) {
        if (lt != rt)
            return false;
        const auto& x = Items();
        const auto& y = o.Items();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!x[i].Equals(y[i]))
                return false;
        return true;
    }
    // Two objects are equal only if they are the same object; an object never equals a value of
    // another type.
    if (lt == VarType::Object || rt == VarType::Object)
        return lt == rt && std::get<VariantObject*>(FData) == std::get<VariantObject*>(o.FData);
    if (lt == VarType::Null || rt == VarType::Null)
        return lt == rt;
    // Values that cannot be compared count as different: "abc" beside 5 raises in Compare and
    // answers false here.
    try {
        return Compare(o) == 0;
    } catch (const Exception&) {
        return false;
    }
}

// Shows the type along with the value, so that the Int32 5 and the text "5" can be told apart.
// Arrays call this method for each item: Array[Int32(1), String("a")].
QString Variant::DebugText() const
{
    switch (Type()) {
    case VarType::Unassigned: return QStringLiteral("Unassigned");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Boolean: return QStringLiteral("Boolean(%1)").arg(ToString());
    case VarType::Byte: return QStringLiteral("Byte(%1)").arg(ToString());
    case VarType::Int32: return QStringLiteral("Int32(%1)").arg(ToString());
    case VarType::Int64: return QStringLiteral("Int64(%1)").arg(ToString());
    case VarType::Double: return QStringLiteral("Double(%1)").arg(ToString());
    case VarType::Currency: return QStringLiteral("Currency(%1)").arg(ToString());
    case VarType::Date: return QStringLiteral("Date(%1)").arg(ToString());
    case VarType::String: return QStringLiteral("String(\"%1\")").arg(ToString());
    case VarType::Array: {
        QStringList parts;
        for (const Variant& v : Items())
            parts << v.DebugText();
        return QStringLiteral("Array[%1]").arg(parts.join(QStringLiteral(", ")));
    }
    case VarType::Object:
        return QStringLiteral("Object(0x%1)").arg(quintptr(std::get<VariantObject*>(FData)), 0, 16);
    }
    return QString();
}

}  // namespace lw
