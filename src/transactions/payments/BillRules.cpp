/*
 * Judges a bill and derives its schedule text and credit account from plain values alone, so no
 * window or database is needed. The checks run in a fixed order and the first that fails gives the
 * message.
 */
#include "transactions/payments/BillRules.h"

std::optional<QString> BillRefusal(const TBillValues& v)
{
    const QString prefix = QStringLiteral("Cannot save changes.\r\n");
    if (v.Number.trimmed().isEmpty())
        return prefix + QStringLiteral("You should enter bill number.");
    if (!v.HasPerson)
        return prefix + QStringLiteral("You should select person to whom is bill is to made.");
    if (v.NeedsPayerAccount)
        return prefix + QStringLiteral("You should select account payable.");
    if (v.Date == 0)
        return prefix + QStringLiteral("You should enter correct number.");
    // Two passes over the lines: a missing account on the last line is reported before a bad
    // amount on the first. A bill without lines passes both.
    for (const TBillLine& line : v.Lines)
        if (line.AccountID.IsEmptyOrNull())
            return prefix + QStringLiteral("You should fill 'Account' column.");
    // Zero, negative and Null amounts are all refused; 0.01 is the least accepted.
    for (const TBillLine& line : v.Lines)
        if (line.Value.IsEmptyOrNull() || line.Value.ToCurrency() < Currency::FromString(QStringLiteral("0.01")))
            return prefix + QStringLiteral("You should fill 'Amount' column correctly.");
    if (v.AmountDue <= Currency::FromString(QStringLiteral("0.001")))
        return prefix + QStringLiteral("You should enter the amount due.");
    // Periods "D" and "Y" need no day numbers.
    if (v.Scheduled && v.Period == QLatin1Char('W') && v.PeriodNumbers.isEmpty())
        return prefix + QStringLiteral("You should select day(s) of a week.");
    if (v.Scheduled && v.Period == QLatin1Char('M') && v.PeriodNumbers.isEmpty())
        return prefix + QStringLiteral("You should select day(s) of a month.");
    return std::nullopt;
}

QString PeriodNumbersText(const std::vector<bool>& checked)
{
    QString text;
    // Index 0 becomes "01;" and index 11 becomes "12;".
    for (size_t i = 0; i < checked.size(); ++i)
        if (checked[i])
            text += QStringLiteral("%1;").arg(int(i) + 1, 2, 10, QLatin1Char('0'));
    return text;
}

Variant CreditLineEffectiveAccount(const std::vector<TBillLine>& lines)
{
    return lines.size() == 1 ? lines.front().AccountID : Variant::Null();
}
