/*
 * Writes a check either through one call or as an opened check followed by its entry lines inside
 * one transaction. In the second form the bank is credited once and each expense line adds a
 * debit, all through WriteCheckDetail on the same check.
 */
#include "engine/actions/WriteCheck.h"

#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEEntryLine.h"
#include "objmodel/core/ScopedTransaction.h"

// Without expense lines the list is ignored. Amounts are taken as given: a check of 100 with lines
// of 60 and 40 writes a credit of 100 and debits of 60 and 40, so the caller must pass lines that
// add up.
void WriteCheck(TAECheck& check, bool withExpenseLines, const std::vector<TCheckExpenseLine>& lines)
{
    if (!withExpenseLines) {
        check.WriteCheck();
        return;
    }
    const QString bank = check.BankAccount() ? check.BankAccount()->ObjectID() : QString();
    ScopedTransaction transaction(*check.Provider());
    // The check is opened before its details; a raise from here on skips the Commit below.
    check.WriteCheckOpen();
    TAEEntryLine credit;
    credit.PlusSide = TAEPlusSide::Credit;
    credit.AccountID = bank;
    credit.WithPerson = false;
    credit.Description = Variant::Null();
    credit.Amount = check.Amount();
    // With two or more lines there is no single opposite account, so Null is passed; each debit
    // still names the bank as its own.
    credit.EffectingAccountID = lines.size() == 1 ? lines.front().AccountID : Variant::Null();
    check.WriteCheckDetail(credit);
    for (const TCheckExpenseLine& line : lines) {
        TAEEntryLine debit;
        debit.PlusSide = TAEPlusSide::Debit;
        debit.AccountID = line.AccountID;
        debit.EffectingAccountID = bank;
        debit.Description = line.Description;
        debit.Amount = line.Amount;
        check.WriteCheckDetail(debit);
    }
    transaction.Commit();
}
