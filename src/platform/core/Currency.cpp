/*
 * Does exact money arithmetic on a 64-bit count of ten-thousandths, so 1.5 is held as 15000. Sums,
 * products and quotients are formed in 128 bits, rounded half to even where digits are lost, and
 * checked before they are narrowed again. Text and doubles come in through one decimal parser, and
 * output is built from the integer digits without floating point.
 */
#include "platform/core/Currency.h"

#include "platform/core/Exception.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lw {

namespace {

using Int128 = __int128;

constexpr int64_t Pow10[] = {1, 10, 100, 1000, 10000};

[[noreturn]] void RaiseOverflow()
{
    throw EOverflow(QStringLiteral("Currency overflow"));
}

// The one way back from 128 to 64 bits for computed results: a value outside the range raises
// EOverflow instead of wrapping.
int64_t Checked(Int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        RaiseOverflow();
    return static_cast<int64_t>(v);
}

// num / den rounded half to even (den > 0).
Int128 DivHalfEven(Int128 num, Int128 den)
{
    // A quotient may have a negative divisor, so the sign moves to the numerator. Rounding then
    // works on the magnitude, which treats both signs alike.
    if (den < 0) { num = -num; den = -den; }
    const bool negative = num < 0;
    Int128 mag = negative ? -num : num;
    Int128 q = mag / den;
    Int128 r = mag % den;
    // An exact half goes to the even neighbour: 25 / 10 gives 2, 35 / 10 gives 4 and -25 / 10
    // gives -2.
    if (r * 2 > den || (r * 2 == den && (q & 1)))
        ++q;
    return negative ? -q : q;
}

// Parses an unsigned decimal ("123", "1,234.5", ".5") into ten-thousandths,
// rounding extra decimals half to even. Returns false on anything else.
bool ParseDecimal(const QString& text, bool allowGrouping, Int128& raw)
{
    QString s = text.trimmed();
    bool negative = false;
    // One leading sign is taken off here and applied at the end, so the digits are rounded as a
    // magnitude.
    if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
        negative = s[0] == QLatin1Char('-');
        s.remove(0, 1);
    }
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? s : s.left(dot);
    const QString fracPart = dot < 0 ? QString() : s.mid(dot + 1);
    if (intPart.contains(QLatin1Char(','))) {
        if (!allowGrouping)
            return false;
        // Groups of three after the first group of one to three digits.
        const QStringList groups = intPart.split(QLatin1Char(','));
        // "1,234" passes, while "1234,567" fails on its first group and "12,34" on its second.
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return false;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return false;
        intPart = groups.join(QString());
    }
    if (intPart.isEmpty() && fracPart.isEmpty())
        return false;
    Int128 value = 0;
    for (QChar c : intPart) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
        // Stopping here keeps the value small enough that neither the next digit nor the scaling
        // can overflow 128 bits, however long the text is.
        if (value > Int128(std::numeric_limits<int64_t>::max()))
            return false;
    }
    Int128 frac = 0;
    int kept = 0;
    int roundDigit = -1;   // first dropped digit
    bool stickyBeyond = false;
    for (QChar c : fracPart) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const int d = c.unicode() - '0';
        // Four decimals are kept, the fifth decides the rounding, and later ones matter only if
        // one is not zero. The loop still runs to the end, so a bad character there is refused
        // too.
        if (kept < 4) { frac = frac * 10 + d; ++kept; }
        else if (roundDigit < 0) roundDigit = d;
        else if (d != 0) stickyBeyond = true;
    }
    // Short fractions are filled up to four digits: ".5" becomes 5000.
    while (kept < 4) { frac *= 10; ++kept; }
    Int128 total = value * Currency::Scale + frac;
    // "1.00005" stays at 10000 because that is even, "1.00015" goes from 10001 to 10002, and
    // "1.000051" goes up to 10001 because a digit follows the 5.
    if (roundDigit > 5 || (roundDigit == 5 && (stickyBeyond || (total & 1))))
        ++total;
    raw = negative ? -total : total;
    return true;
}

}  // namespace

Currency Currency::FromInt(int64_t units)
{
    return FromRaw(Checked(Int128(units) * Scale));
}

Currency Currency::FromDouble(double value)
{
    // The range is tested first, and NaN and the infinities fail here too, so the text below is
    // that of a finite number.
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5808)
        throw EOverflow(QStringLiteral("Currency overflow: %1 is out of range")
                            .arg(QString::number(value, 'g', 17)));
    // Round the value as it reads (its shortest decimal text), so 0.125 -> 0.12
    // and 1.00005 -> 1.0000 exactly as the text suggests.
    if (std::fabs(value) < 1e-5)
        return Currency();
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    Int128 raw = 0;
    if (res.ec != std::errc() || !ParseDecimal(QString::fromLatin1(buf, res.ptr - buf), false, raw))
        RaiseOverflow();
    return FromRaw(Checked(raw));
}

Currency Currency::FromString(const QString& text)
{
    Int128 raw = 0;
    // Text out of range is reported as a conversion error like any malformed text, not as an
    // overflow.
    if (!ParseDecimal(text, true, raw) || raw > std::numeric_limits<int64_t>::max()
        || raw < std::numeric_limits<int64_t>::min())
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return FromRaw(static_cast<int64_t>(raw));
}

double Currency::ToDouble() const
{
    return static_cast<double>(FValue) / static_cast<double>(Scale);
}

QString Currency::ToString() const
{
    QString text = ToFixed(4);
    if (text.contains(QLatin1Char('.'))) {
        // The zeros are stripped only as far as the point, so 10.0000 becomes "10" and not "1".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString Currency::ToFixed(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    // Rounding comes before the sign is read, so -0.004 with two decimals gives "0.00" without a
    // minus.
    const Currency rounded = RoundTo(decimals);
    Int128 mag = rounded.FValue;
    const bool negative = mag < 0;
    if (negative)
        mag = -mag;
    const auto whole = static_cast<uint64_t>(mag / Scale);
    const auto frac = static_cast<uint64_t>(mag % Scale);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (decimals > 0) {
        // The padding restores leading zeros: 1.05 has the fraction 500, which becomes "0500" and
        // is cut to "05" for two decimals.
        QString fracText = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        if (decimals < 4)
            fracText.truncate(decimals);
        else
            fracText += QString(decimals - 4, QLatin1Char('0'));
        text += QLatin1Char('.') + fracText;
    }
    return text;
}

Currency Currency::RoundTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    // The unit is the size of the last kept decimal. With two decimals it is 100, so 1.2350 is
    // 12350 / 100 = 123.5, which rounds to 124 and gives 1.24.
    const int64_t unit = Pow10[4 - decimals];
    return FromRaw(Checked(DivHalfEven(FValue, unit) * unit));
}

Currency Currency::operator-() const
{
    // The lowest 64-bit value has no positive counterpart, so it is negated in 128 bits and raises
    // the overflow.
    return FromRaw(Checked(-Int128(FValue)));
}

Currency Currency::operator+(Currency o) const
{
    return FromRaw(Checked(Int128(FValue) + o.FValue));
}

Currency Currency::operator-(Currency o) const
{
    return FromRaw(Checked(Int128(FValue) - o.FValue));
}

Currency Currency::operator*(Currency o) const
{
    // The product of two scaled values carries the scale twice, so one is divided out: 15000 *
    // 20000 / 10000 is 30000, or 3.
    return FromRaw(Checked(DivHalfEven(Int128(FValue) * o.FValue, Scale)));
}

Currency Currency::operator/(Currency o) const
{
    if (o.FValue == 0)
        throw EZeroDivide(QStringLiteral("Division by zero"));
    // Scaling the dividend first keeps four decimals in the quotient: 1 / 3 is 100000000 / 30000,
    // which rounds to 3333, or 0.3333.
    return FromRaw(Checked(DivHalfEven(Int128(FValue) * Scale, o.FValue)));
}

}  // namespace lw
