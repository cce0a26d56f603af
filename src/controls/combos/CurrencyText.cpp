/*
 * Formats a currency amount through the shared money formatter with two decimals.
 */
#include "controls/combos/CurrencyText.h"

#include "platform/core/Format.h"
#include "platform/core/Variant.h"

namespace {
constexpr int CurrencyDecimals = 2;
}

QString FormatCurrencyText(const Currency& value)
{
    return lw::FormatMoney(Variant(value), CurrencyDecimals);
}
