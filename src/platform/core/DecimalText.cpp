/*
 * Turns doubles, currency amounts and integers into a sign, a digit string and an exponent, then
 * rounds and lays them out as text. Callers build the digits first, round them next and lay them
 * out last; FixedText cuts off surplus decimals without rounding, so that order matters. Rounding
 * works on the decimal characters, so it adds no binary error. Zero is an empty digit string,
 * which the layouts test for.
 */
#include "platform/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lw::detail {

namespace {

void Normalize(DecimalDigits& d)
{
    size_t lead = 0;
    while (lead < d.Digits.size() && d.Digits[lead] == '0')
        ++lead;
    d.Digits.erase(0, lead);
    // Each leading zero removed shifts the point by one, while trailing zeros do not affect the
    // value: "0050" with exponent 4 becomes "5" with exponent 2, still 50.
    d.Exponent -= static_cast<int>(lead);
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty())
        d.Exponent = 0;
}

// Parses to_chars' scientific output "-d.ddde+xx".
DecimalDigits FromScientific(const char* first, const char* last)
{
    DecimalDigits d;
    const char* p = first;
    if (p < last && *p == '-') { d.Negative = true; ++p; }
    for (; p < last && *p != 'e'; ++p)
        if (*p != '.')
            d.Digits.push_back(*p);
    int exp = 0;
    if (p < last) {
        ++p;
        // from_chars does not accept a leading plus sign, so it is skipped here.
        if (p < last && *p == '+')
            ++p;
        std::from_chars(p, last, exp);
    }
    // Scientific text has one digit before the point and DecimalDigits has none, hence the extra
    // one: "1.25e+02" becomes "125" with exponent 3.
    d.Exponent = exp + 1;
    Normalize(d);
    return d;
}

DecimalDigits FromDouble(double value, int precision)
{
    // The longest request, 40 digits plus sign, point and a three-digit exponent, fits well within
    // this buffer.
    char buf[128];
    const auto res = precision < 0
        ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific)
        : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision);
    return FromScientific(buf, res.ptr);
}

QString ExponentText(int exponent, int minDigits, bool plusSign)
{
    QString text = QStringLiteral("E");
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (plusSign)
        text += QLatin1Char('+');
    text += QStringLiteral("%1").arg(std::abs(exponent), minDigits, 10, QLatin1Char('0'));
    return text;
}

}  // namespace

DecimalDigits ShortestDigits(double value)
{
    return FromDouble(value, -1);
}

DecimalDigits PreciseDigits(double value)
{
    return FromDouble(value, 39);
}

DecimalDigits CurrencyDigits(Currency value)
{
    DecimalDigits d;
    int64_t raw = value.Raw();
    d.Negative = raw < 0;
    // Magnitude via unsigned so the most negative value is safe.
    uint64_t mag = d.Negative ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    d.Digits = std::to_string(mag);
    // The raw value counts ten-thousandths, so the point sits four digits from the end: 12500 has
    // five digits, giving exponent 1 and the value 1.25.
    d.Exponent = static_cast<int>(d.Digits.size()) - 4;
    Normalize(d);
    return d;
}

DecimalDigits IntegerDigits(int64_t value)
{
    DecimalDigits d;
    d.Negative = value < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the smallest int64_t,
    // which has no positive counterpart.
    const uint64_t mag = d.Negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.Digits = std::to_string(mag);
    d.Exponent = static_cast<int>(d.Digits.size());
    Normalize(d);
    return d;
}

void RoundSignificant(DecimalDigits& d, int count)
{
    if (static_cast<int>(d.Digits.size()) <= count)
        return;
    // The first dropped position lies before the stored digits and is an implied zero, so the
    // result is zero: 0.004 to one decimal has count -1. A count of 0 goes on below, where 0.06 to
    // one decimal still rounds up to 0.1.
    if (count < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[count] >= '5';
    d.Digits.resize(count);
    if (up) {
        int i = count - 1;
        for (; i >= 0; --i) {
            if (d.Digits[i] == '9') {
                d.Digits[i] = '0';
            } else {
                ++d.Digits[i];
                break;
            }
        }
        // The carry ran through all the nines: 9.96 to two digits becomes "100" with exponent 2,
        // which is 10.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    Normalize(d);
}

void RoundDecimals(DecimalDigits& d, int decimals)
{
    // The exponent is the number of integer digits, so 12.345 to two decimals keeps 2 + 2 digits
    // and gives 12.35.
    RoundSignificant(d, d.Exponent + decimals);
}

QString FixedText(const DecimalDigits& d, int decimals, bool thousands)
{
    std::string intPart;
    std::string fracPart;
    const int len = static_cast<int>(d.Digits.size());
    if (d.Digits.empty() || d.Exponent <= 0) {
        intPart = "0";
    } else {
        intPart = d.Digits.substr(0, std::min(len, d.Exponent));
        // Restores the integer zeros that Normalize dropped: 1200 is held as "12" with exponent 4.
        intPart.append(std::max(0, d.Exponent - len), '0');
    }
    for (int i = 0; i < decimals; ++i) {
        // A negative index is a zero right after the point: 0.05 is "5" with exponent -1, so its
        // first decimal falls at -1 and its second at 0.
        const int pos = d.Exponent + i;  // index into Digits of this decimal place
        fracPart.push_back(!d.Digits.empty() && pos >= 0 && pos < len ? d.Digits[pos] : '0');
    }
    if (thousands) {
        std::string grouped;
        const int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            // Counts from the right end, so "1234567" gets commas before indexes 1 and 4.
            if (i > 0 && (n - i) % 3 == 0)
                grouped.push_back(',');
            grouped.push_back(intPart[i]);
        }
        intPart = grouped;
    }
    // A value that rounds to zero at this width shows no sign.
    bool zero = true;
    for (char c : intPart + fracPart)
        if (c >= '1' && c <= '9')
            zero = false;
    std::string text = (d.Negative && !zero) ? "-" : "";
    text += intPart;
    if (decimals > 0)
        text += "." + fracPart;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString ScientificText(const DecimalDigits& d, int significant, int minExponentDigits, bool plusSign)
{
    if (significant < 1)
        significant = 1;
    DecimalDigits r = d;
    RoundSignificant(r, significant);
    std::string mantissa = r.Digits.empty() ? std::string("0") : r.Digits;
    // Normalize may have left fewer digits than asked for; 1.5 at three significant digits is
    // padded to "150" and shown as 1.50.
    mantissa.resize(significant, '0');
    QString text = r.Negative && !r.Digits.empty() ? QStringLiteral("-") : QString();
    text += QLatin1Char(mantissa[0]);
    if (significant > 1)
        text += QLatin1Char('.') + QString::fromLatin1(mantissa.data() + 1, significant - 1);
    text += ExponentText(r.Digits.empty() ? 0 : r.Exponent - 1, minExponentDigits, plusSign);
    return text;
}

QString GeneralText(DecimalDigits d, int precision, int minExponentDigits, bool plusSign, int fixedDigits)
{
    if (precision < 1)
        precision = 1;
    if (fixedDigits < 0)
        fixedDigits = precision;
    // Rounding must come before the layout is chosen, since a carry can raise the exponent: 999.6
    // at precision 3 becomes 1000, whose four integer digits no longer fit, so %.3g gives "1E003".
    RoundSignificant(d, precision);
    if (d.Digits.empty())
        return QStringLiteral("0");
    if (d.Exponent < -4 || d.Exponent > fixedDigits) {
        return ScientificText(d, static_cast<int>(d.Digits.size()), minExponentDigits, plusSign);
    }
    // Just enough decimals to show the digits that are left: "125" with exponent 1 needs two, and
    // a whole number needs none.
    const int decimals = std::max(0, static_cast<int>(d.Digits.size()) - d.Exponent);
    return FixedText(d, decimals, false);
}

}  // namespace lw::detail
