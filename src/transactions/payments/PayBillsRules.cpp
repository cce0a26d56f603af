/*
 * Turns what the user typed into amounts that can be stored. The row checks clamp each amount and
 * hand back a warning text instead of showing it, and PercentEntry reads a percentage or a plain
 * amount. The caller shows the warnings and writes the amounts back.
 */
#include "transactions/payments/PayBillsRules.h"

#include "controls/combos/CurrencyText.h"
#include "platform/core/Format.h"

#include <QLocale>

#include <algorithm>

namespace {

Currency Amount(const Variant& value)
{
    return value.IsEmptyOrNull() ? Currency() : value.ToCurrency();
}

}  // namespace

TChargeCheck CheckChargeRow(const Variant& adjust, const Variant& discount, const Variant& interest, Currency most)
{
    TChargeCheck row{std::max(Amount(adjust), Currency()), std::max(Amount(discount), Currency()),
                     std::max(Amount(interest), Currency()), QString()};
    // ADJUST is capped before DISCOUNT is compared with it. With most 100, ADJUST 120 and DISCOUNT
    // 110, both end at 100. INTEREST has no upper limit.
    if (row.Adjust > most) {
        row.Warning = QStringLiteral("You cannot adjust amount more than ") + FormatCurrencyText(most) + QStringLiteral(" for this bill");
        row.Adjust = most;
    }
    if (row.Discount > row.Adjust) {
        // One warning per row: the one about ADJUST is kept when both amounts were cut.
        if (row.Warning.isEmpty())
            row.Warning = QStringLiteral("You cannot take discount more than ") + FormatCurrencyText(row.Adjust) +
                          QStringLiteral(" for this bill");
        row.Discount = row.Adjust;
    }
    return row;
}

TCreditCheck CheckCreditRow(const Variant& usable, Currency most)
{
    TCreditCheck row{std::max(Amount(usable), Currency()), QString()};
    if (row.Usable > most) {
        row.Warning = QStringLiteral("You cannot adjust amount more than ") + FormatCurrencyText(most) + QStringLiteral(" for this credit");
        row.Usable = most;
    }
    return row;
}

std::optional<Currency> PercentEntry(const QString& text, Currency charges)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        const QString number = trimmed.left(trimmed.indexOf(QLatin1Char('%'))).trimmed();
        // The C locale is tried first, so "2.5%" reads the same under every user locale.
        double percent = QLocale::c().toDouble(number, &ok);
        if (!ok)
            percent = QLocale().toDouble(number, &ok);   // "2,5%" in a German locale
        if (!ok)
            return std::nullopt;
        try {
            // 5% of charges of 200.00 gives 10.00. The result is not rounded to cents here; a
            // failed conversion counts as unreadable text.
            return Currency::FromDouble(charges.ToDouble() * percent / 100.0);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // The form the window writes back, or a plain number.
    return lw::ParseMoney(trimmed);
}
