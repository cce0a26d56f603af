#pragma once

// Internal to platform/core: decimal digit strings of Double and Currency
// values, and their fixed, scientific and general layouts. Used by Variant's
// text conversion and by Format so neither goes near printf.

#include "platform/core/Currency.h"

#include <QString>
#include <string>

namespace lw::detail {

// value = 0.Digits x 10^Exponent; Digits has no leading or trailing zeros
// (empty means zero).
struct DecimalDigits {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

DecimalDigits ShortestDigits(double value);   // fewest digits that read back as value
DecimalDigits PreciseDigits(double value);    // 40 significant digits, for rounding to any width
DecimalDigits CurrencyDigits(Currency value); // exact
DecimalDigits IntegerDigits(int64_t value);   // exact

// Keeps `count` significant digits, rounding half away from zero (count may be <= 0).
void RoundSignificant(DecimalDigits& d, int count);
// Rounds to `decimals` places after the point, half away from zero.
void RoundDecimals(DecimalDigits& d, int decimals);

// Layouts of already rounded digits. No sign for a value that reads as zero.
QString FixedText(const DecimalDigits& d, int decimals, bool thousands);
// "d.dddE+ddd": `significant` digits, exponent with a sign and at least minExponentDigits.
QString ScientificText(const DecimalDigits& d, int significant, int minExponentDigits, bool plusSign);
// Keeps `precision` significant digits; fixed when 1e-5 <= |value| and the
// integer digits fit in `fixedDigits` (default: precision), else scientific;
// trailing zeros dropped.
QString GeneralText(DecimalDigits d, int precision, int minExponentDigits, bool plusSign, int fixedDigits = -1);

}  // namespace lw::detail
