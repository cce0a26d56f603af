/*
 * Answers the check register's questions from values passed in, keeping no state beyond constant
 * tables. A position in the "Show:" list selects the flags and also feeds the filter test and the
 * menu. Dates go through two steps: ReadDateText turns text into a serial, with 0 for blank, and
 * ReplaceOutOfYear lets that 0 pass and moves other dates into the year.
 */
#include "reports/filters/CheckRegisterRules.h"

#include "codes/LedgerCodes.h"

#include <QDate>
#include <iterator>

const QStringList& CheckRegisterShowWords()
{
    static const QStringList words = {QStringLiteral("All Checks"), QStringLiteral("Undeposited funds"),
                                      QStringLiteral("Deposits"),   QStringLiteral("Payments"),
                                      QStringLiteral("Printable"),  QStringLiteral("Printed"),
                                      QStringLiteral("Not Printed")};
    return words;
}

unsigned ShowFlagsOf(int selection)
{
    // Paired by position with CheckRegisterShowWords, so a word added or moved there needs the
    // same change here. Position 2, "Deposits", gives 124; -1 gives 127, the same as position 0.
    static const unsigned flags[] = {127, 121, 124, 122, 63, 191, 383};
    return selection >= 0 && selection < int(std::size(flags)) ? flags[selection] : 127;
}

bool IsFilterMode(const TCheckRegisterValues& v, int selection)
{
    // The dates are left out on purpose of the result: with just DateFrom set and selection 0 this
    // returns false, while IsFiltered returns true.
    for (const Variant* value : {&v.EffectiveAccountID, &v.CheckNumber, &v.PersonID, &v.PersonType, &v.Deposit, &v.Payment, &v.SourceType})
        if (!value->IsEmptyOrNull())
            return true;
    return selection != 0;
}

bool IsFiltered(const TCheckRegisterValues& v)
{
    for (const Variant* value : {&v.DateFrom, &v.DateTo, &v.EffectiveAccountID, &v.CheckNumber, &v.PersonID, &v.PersonType, &v.Deposit,
                                 &v.Payment, &v.SourceType})
        if (!value->IsEmptyOrNull())
            return true;
    return !v.ShowNonChecks;
}

TCheckRegisterMenu CheckRegisterMenu(const TCheckRegisterRow& row, int selection, const std::function<bool()>& undepositAllowed)
{
    TCheckRegisterMenu menu;
    if (!row.Present)
        return menu;
    // Trimmed because the comparisons below are exact, including case; a padded description would
    // otherwise enable nothing.
    const QString desc = row.OprDesc.trimmed();
    const bool paymentMade = desc == QLatin1String("Payment Made");
    const bool paymentReceived = desc == QLatin1String("Payment Received");
    const bool deposit = desc == QLatin1String("Deposit");
    // Void wants Posted to be exactly 1, while Edit takes any value but 0. A "Payment Made" row
    // with Posted 2 can therefore be edited but not voided.
    menu.Void = row.Posted == 1 && (paymentMade || paymentReceived);
    menu.Print = selection == 2 && (deposit || paymentReceived);
    // The callback comes last, so it runs just for a deposit with Posted of 1 or more. An empty
    // function counts as a refusal.
    menu.Undeposit = deposit && row.Posted >= 1 && undepositAllowed && undepositAllowed();
    menu.Edit = paymentMade && row.Posted != 0;
    menu.Refresh = true;
    static const QStringList viewable = lw::codes::CodeList({lw::codes::JournalEntry, lw::codes::PaymentMade, lw::codes::PaymentReceived, lw::codes::Deposit,
                                                  lw::codes::OverpaymentRefund, lw::codes::ExpenseCheck});
    menu.View = viewable.contains(row.OperationType.trimmed());
    return menu;
}

Variant PersonTypeOfClass(const QString& className)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"CDEVendor", "V"}, {"CDECustomer", "C"}, {"CDEEmployee", "E"}, {"CDEPayee", "O"}};
    for (const auto& [name, code] : kinds)
        if (className == QLatin1String(name))
            return QString::fromLatin1(code);
    return Variant::Null();
}

std::optional<TDateText> ReadDateText(const QString& text)
{
    QString rest = text;
    // The slashes are removed from a copy to detect an untouched mask such as "  /  /    ".
    // Parsing below still uses the original text, which needs them.
    rest.remove(QLatin1Char('/'));
    if (rest.trimmed().isEmpty())
        return TDateText{true, 0};
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return TDateText{false, lw::DateToSerial(date)};
}

std::optional<TDateReplacement> ReplaceOutOfYear(lw::TDateTime date, bool isFrom, lw::TDateTime yearStart, lw::TDateTime yearEnd)
{
    if (date == 0 || (date >= yearStart && date <= yearEnd))
        return std::nullopt;
    // isFrom alone picks the bound, not the side on which the date fell out: a from-date after
    // yearEnd also becomes yearStart. Both bounds themselves count as inside.
    const lw::TDateTime replaced = isFrom ? yearStart : yearEnd;
    const QString text = isFrom ? QStringLiteral("The starting date entered is out of Active Year.\r\nThe date will be changed to ")
                                : QStringLiteral("The ending date entered is out of Active Year.\r\nThe date will be changed to ");
    return TDateReplacement{replaced, text + lw::SerialToDate(replaced).toString(QStringLiteral("MM/dd/yyyy"))};
}
