/*
 * Checks the typed texts of a payment term and filters keys while they are typed. CheckTerms works
 * on trimmed texts and returns the first refusal with the control to focus. Its day checks
 * together keep early days <= days to pay < late days.
 */
#include "masterdata/lists/TermsRules.h"

namespace {

// One arg() call fills both %1 places with the same field name.
const QString Blank = QStringLiteral("Cannot Save. The \"%1\" cannot be blank.\r\n Please specify a \"%1\"");
const QString Invalid = QStringLiteral("Cannot Save. The \"%1\" isn't a valid value .\r\n Please specify a \"%1\"");

double Number(const QString& text)
{
    // A comma counts as the decimal point, so "2,5" reads as 2.5. Unreadable text reads as 0,
    // which InvalidAmount relies on.
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// "0" is a valid amount while "0.0" (or a lone ",") is not.
bool InvalidAmount(const QString& text)
{
    // Text such as "1.2.3" reads as 0 and is longer than one character, so the first test refuses
    // it. A lone "," has just one character and needs its own test.
    return (Number(text) == 0 && text.size() > 1) || text == QLatin1String(",");
}

}  // namespace

std::optional<TRefusal> CheckTerms(const TTermsValues& v)
{
    const QString name = v.Name.trimmed(), days = v.DaysToPay.trimmed(), discount = v.Discount.trimmed(),
                  early = v.EarlyDays.trimmed(), charge = v.Charge.trimmed(), late = v.LateDays.trimmed();
    if (name.isEmpty())
        return TRefusal{QStringLiteral("Cannot Save. The \"Term\" cannot be blank.\r\n Please specify a \"Term\""), "TermNameEdit"};
    if (days.isEmpty())
        return TRefusal{Blank.arg(QStringLiteral("Days to Pay")), "DaysEdit"};
    if (days == QLatin1String("0"))
        return TRefusal{QStringLiteral("Cannot Save. The \"Days to Pay\" cannot be 0.\r\n Please specify a \"Days to Pay\""), "DaysEdit"};
    if (discount.isEmpty())
        return TRefusal{QStringLiteral("Cannot Save. The \"Discount\" cannot be blanke.\r\n Please specify a \"Discount\""),
                        "edtDiscountCredit"};
    if (InvalidAmount(discount))
        return TRefusal{Invalid.arg(QStringLiteral("Discount")), "edtDiscountCredit"};
    if (early.isEmpty())
        return TRefusal{Blank.arg(QStringLiteral("Early Days To Pay")), "edtEarlyDay"};
    // Equal values pass: with 30 days to pay, 30 early days are accepted and 31 refused.
    if (days.toInt() < early.toInt())
        return TRefusal{QStringLiteral("Cannot Save. The \"Early Days To Pay\" cannot be more than \"Days to Pay\".\r\n"
                                       " Please specify a \"Early Days To Pay\""),
                        "edtEarlyDay"};
    if (charge.isEmpty())
        return TRefusal{Blank.arg(QStringLiteral("Charge/Fee:")), "edtChargeFee"};
    if (InvalidAmount(charge))
        return TRefusal{Invalid.arg(QStringLiteral("Charge/Fee:")), "edtChargeFee"};
    if (late.isEmpty())
        return TRefusal{Blank.arg(QStringLiteral("Late Days To Pay")), "edtlateDay"};
    // Here equal values are refused: with 30 days to pay, late days must be at least 31.
    if (late.toInt() <= days.toInt())
        return TRefusal{QStringLiteral("Cannot Save. The \"Late Days To Pay\" cannot be less than \"Days to Pay\".\r\n"
                                       " Please specify a \"Late Days To Pay\""),
                        "edtlateDay"};
    return std::nullopt;
}

bool DropAmountKey(const QString& text, QChar key, bool percent)
{
    if (key == QLatin1Char('-'))
        return true;
    // The digit is tried at the end of the text: "10" and "0" give 100 and stay, "10" and "1" give
    // 101 and are dropped.
    return percent && key.isDigit() && Number(text + key) > 100;
}

// Keeps signs and separators out of texts that CheckTerms reads with toInt, where "2.5" would read
// as 0.
bool DropDayKey(QChar key)
{
    return key == QLatin1Char(',') || key == QLatin1Char('-') || key == QLatin1Char('.');
}
