/*
 * Decides whether a check as entered may be written, giving the first refusal found or nothing.
 * The header fields are tested one after another and the first failure ends the check. For an
 * employee or payee the split rows are then scanned and their problems ranked. It works on plain
 * values and keeps no state between calls.
 */
#include "transactions/checks/WriteCheckRules.h"

namespace {

const QString Prefix = QStringLiteral("Cannot save changes.\r\n");

}  // namespace

bool IsSplitPerson(const QString& className)
{
    return className == QLatin1String("CDEEmployee") || className == QLatin1String("CDEPayee");
}

std::optional<TWriteCheckRefusal> CheckWriteCheck(const TWriteCheckInput& in)
{
    // The smallest accepted amount: 0.01 passes, while 0.00 and negative amounts are refused, for
    // the check and for the split rows alike.
    const Currency cent = Currency::FromString(QStringLiteral("0.01"));
    if (in.CheckNumber.trimmed().isEmpty())
        return TWriteCheckRefusal{Prefix + QStringLiteral("Check number cannot be empty."), "edtCheckNo"};
    if (in.AccountID.isEmpty())
        return TWriteCheckRefusal{Prefix + QStringLiteral("You should select account number.")};
    if (in.AccountStatus.IsEmptyOrNull() || in.AccountStatus.ToInt() != 1)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You can not choose inactive account.")};
    if (in.PersonClass.isEmpty())
        return TWriteCheckRefusal{Prefix + QStringLiteral("You should select person to whom is payment is to made.")};
    if (in.Amount < cent)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You should enter the amount of payment.")};
    if (in.Date == 0)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You should select correct date.")};
    if (!IsSplitPerson(in.PersonClass))
        return std::nullopt;

    // The flags gather problems from the whole grid, so the message follows the order of the tests
    // after the loop and not the order of the rows: with no amount in row 1 and no account in row
    // 2, the account is reported.
    bool noAccount = false, noAmount = false, bankAccount = false, refusedType = false;
    const bool payee = in.PersonClass == QLatin1String("CDEPayee");
    for (const TWriteCheckRow& row : in.Rows) {
        if (row.Account.isEmpty())
            noAccount = true;
        if (row.Value.IsEmptyOrNull() || row.Value.ToCurrency() < cent)
            noAmount = true;
        if (!row.AccountID.IsEmptyOrNull() && row.AccountID.ToString() == in.AccountID)
            bankAccount = true;
        // Type R is refused for employees and payees, type P for payees alone; with an empty
        // PersonID neither is tested.
        if (!in.PersonID.isEmpty()
            && (row.AccType == QLatin1String("R") || (payee && row.AccType == QLatin1String("P"))))
            refusedType = true;
    }
    if (noAccount)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You should fill 'Account' column.")};
    if (refusedType)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You can not choose the 'Payable' or 'Receivable' Account for Payee.")};
    if (noAmount)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You should fill 'Amount' column correctly.")};
    if (bankAccount)
        return TWriteCheckRefusal{Prefix + QStringLiteral("You cannot add the same account as bank account into grid.")};
    return std::nullopt;
}
