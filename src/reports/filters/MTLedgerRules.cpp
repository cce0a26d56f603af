/*
 * Turns the ledger's filter values, the current row and the account filter's ticks into plain
 * answers. Results follow from the arguments alone, except that LedgerMenu calls out through
 * logAllowed. The tick functions work as a pair: AccountFilterDigits writes one digit for each
 * item, and AccountFilterTicks reads the digits back by position.
 */
#include "reports/filters/MTLedgerRules.h"

#include "codes/LedgerCodes.h"

const char* const GeneralViewParams = "dt_from; dt_to; show_posted; account_id;check_number; ref_number; person_id; person_type;"
                                      " entry_no; show_grouped;debit; credit; operation_type; custom_filter; show_void";
const char* const AccountViewParams = "dt_from; dt_to; show_posted; account_id;check_number; ref_number; person_id; person_type;"
                                      " entry_no; show_grouped;debit; credit; operation_type; account_type; custom_filter; show_void";

void ResetLedgerValues(TLedgerValues& values, bool generalView)
{
    // Copied first, because the next line clears the two account fields that the account view has
    // to keep.
    const TLedgerValues kept = values;
    values = TLedgerValues();
    if (!generalView) {
        values.AccountID = kept.AccountID;
        values.AccountType = kept.AccountType;
    }
}

bool HasOwnValues(const TLedgerValues& values, bool generalView)
{
    const Variant* own[] = {&values.CheckNumber, &values.RefNumber,   &values.PersonID, &values.PersonType,
                            &values.EntryNo,     &values.ShowGrouped, &values.Debit,    &values.Credit,
                            &values.OperationType, &values.ShowVoid};
    for (const Variant* v : own)
        if (!v->IsEmptyOrNull())
            return true;
    // An AccountID in the account view comes from its account filter, so only the general view
    // counts it as a condition.
    return generalView && (!values.AccountID.IsEmptyOrNull() || !values.CustomFilter.IsEmptyOrNull());
}

TLedgerMenu LedgerMenu(bool hasRows, const Variant& postedDate, const QString& operType, const Variant& showVoid,
                       const std::function<bool()>& logAllowed)
{
    TLedgerMenu menu;
    if (!hasRows)
        return menu;
    // ShowVoid of 1 turns off both Void and Reverse; Null or another number leaves them to the
    // other tests.
    const bool voidOnly = !showVoid.IsEmptyOrNull() && showVoid.ToInt() == 1;
    // logAllowed is asked only when there are rows, and an empty function counts as a refusal.
    menu.Log = logAllowed && logAllowed();
    menu.Print = true;
    menu.Void = postedDate.IsEmptyOrNull() && !voidOnly;
    menu.Reverse = !voidOnly;
    static const QStringList fixed = lw::codes::CodeList({lw::codes::InvoiceOperation, lw::codes::SalesTax, lw::codes::InventoryAdjustment, lw::codes::SalesReturn, lw::codes::Transfer,
                                                lw::codes::VendorReturnReceipt, lw::codes::ReceiptOperation, lw::codes::VendorReturn});
    // These operations lose both entries, even when the row is not posted.
    if (fixed.contains(operType.trimmed()))
        menu.Void = menu.Reverse = false;
    menu.GoToSource = menu.Grouped = true;
    return menu;
}

TAccountChoice AccountChoiceOf(int helpId, const QString& type, const Variant& id)
{
    static const char* const kinds[] = {"V", "C", "O", "E"};
    TAccountChoice choice;
    if (helpId >= 1 && helpId <= 4)
        choice.PersonType = QString::fromLatin1(kinds[helpId - 1]);
    else if (helpId == 5)
        choice.AccountType = type.left(1);
    else if (helpId >= 6 && helpId <= 9) {
        // HELPID 7 reads kinds[1], giving "C" together with the row's id; HELPID 2 gives the same
        // kind with PersonID left Null.
        choice.PersonID = id;
        choice.PersonType = QString::fromLatin1(kinds[helpId - 6]);
    } else if (helpId == 10)
        choice.AccountID = id;
    return choice;
}

QString AccountFilterText(const QStringList& tickedCodes)
{
    // Starting with the header rows' test keeps the expression valid when nothing is ticked; codes
    // "1" and "$" give TYPE='0' OR TYPE='1' OR TYPE='$'.
    QString text = QStringLiteral("TYPE='0'");
    for (QString code : tickedCodes)
        text += QStringLiteral(" OR TYPE='") + code.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return text;
}

QVector<bool> AccountFilterTicks(const Variant& stored, int count)
{
    const QString digits = stored.IsEmptyOrNull() ? QString() : stored.ToString();
    QVector<bool> ticks(count, true);
    // With three items, "10" is too short and ticks all three, "101" clears the second, and a
    // fourth digit would be ignored.
    if (digits.isEmpty() || digits.size() < count)
        return ticks;
    for (int i = 0; i < count; ++i)
        ticks[i] = digits.at(i).isDigit() && digits.at(i) != QLatin1Char('0');
    return ticks;
}

QString AccountFilterDigits(const QVector<bool>& ticks)
{
    QString digits;
    for (bool tick : ticks)
        digits += tick ? QLatin1Char('1') : QLatin1Char('0');
    return digits;
}

bool EntryNumberValid(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    bool number = false;
    // toInt also refuses values outside the int range, so 3000000000 is invalid although it is all
    // digits.
    text.trimmed().toInt(&number);
    return number;
}
