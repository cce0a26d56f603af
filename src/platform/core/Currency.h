#pragma once

#include <QString>
#include <cstdint>

namespace lw {

// Fixed point with four decimals in 64 bits; arithmetic is exact, products and
// quotients round half to even at the fourth decimal.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t tenThousandths) { Currency c; c.FValue = tenThousandths; return c; }
    static Currency FromInt(int64_t units);
    static Currency FromDouble(double value);            // half to even at 4 decimals; EOverflow when out of range
    static Currency FromString(const QString& text);     // "12.3456", "-0.1", "1,234.50"; EConvertError otherwise

    constexpr int64_t Raw() const { return FValue; }
    double ToDouble() const;
    QString ToString() const;            // shortest exact text: "1", "0.125", "-3.5"
    QString ToFixed(int decimals) const; // "1.00"; rounds half to even
    Currency RoundTo(int decimals) const;  // half to even: 0.125 -> 0.12, 0.135 -> 0.14 at 2
    Currency RoundToCents() const { return RoundTo(2); }

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;  // EZeroDivide on zero
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    friend constexpr bool operator==(Currency a, Currency b) { return a.FValue == b.FValue; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.FValue <=> b.FValue; }

private:
    int64_t FValue = 0;
};

}  // namespace lw

using lw::Currency;
