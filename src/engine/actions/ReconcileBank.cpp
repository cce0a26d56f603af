/*
 * Posts the statement difference as one balanced two-line entry, then marks the selected rows of
 * the registers as reconciled by it. The entry is written first because ReconcileCheck takes it as
 * the clearing entry and its id is read afterwards. One transaction covers all the writes, and the
 * catch block rolls back explicitly before rethrowing.
 */
#include "engine/actions/ReconcileBank.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "objmodel/core/ScopedTransaction.h"

void ReconcileBank(TAEAccount* bankAccount, TAEAccount* otherAccount, Currency difference, const TAECheckRegistries& registries,
                   lw::TDateTime entryDate)
{
    // The first register supplies the gateway, so it is checked before the transaction starts.
    if (registries.empty() || !registries.front())
        throw lw::Exception(QStringLiteral("Reconcile: registers are not properly initialized."));
    TAEDataProvider& gateway = *registries.front()->Provider();
    ScopedTransaction transaction(gateway);
    try {
        TAEOperation entry(&gateway);
        entry.SetEntryDate(entryDate);
        entry.SetDescription(QStringLiteral("Bank reconciliation"));
        entry.SetOperationType(QString::fromLatin1(lw::codes::BankReconciliation));
        TAETransaction* bankLine = entry.Transactions().Add();
        TAETransaction* otherLine = entry.Transactions().Add();
        bankLine->SetAccount(bankAccount);
        bankLine->SetEffectingAccount(otherAccount);
        otherLine->SetAccount(otherAccount);
        otherLine->SetEffectingAccount(bankAccount);
        for (TAETransaction* line : {bankLine, otherLine})
            line->SetDescription(QStringLiteral("Bank reconciliation"));
        // Amounts are posted without a sign: a difference of -25 credits the bank 25 and debits
        // the other account 25. A difference of 0 takes the first branch and is still written.
        if (difference >= Currency()) {
            bankLine->SetDebit(difference);
            bankLine->SetCredit(Variant::Null());
            otherLine->SetCredit(difference);
            otherLine->SetDebit(Variant::Null());
        } else {
            bankLine->SetCredit(-difference);
            bankLine->SetDebit(Variant::Null());
            otherLine->SetDebit(-difference);
            otherLine->SetCredit(Variant::Null());
        }
        entry.WriteOperation();
        for (TAECheckRegistry* registry : registries) {
            for (int i = 0, count = registry->GetRecordCount(); i < count; ++i) {
                registry->GoTo(i);
                TAECheckRegistryRecord* row = registry->GetCurrentRecord();
                if (row->IsSelected())
                    row->ReconcileCheck(entry);
            }
        }
        // The reconciliation's own entry is cleared by itself.
        TAECheckRegistryRecord self(registries.front());
        // Only the operation id is set, as this record is built here and not read from a row of
        // the register.
        self.OPERATION_ID = entry.ObjectID();
        self.ReconcileCheck(entry);
        // Committed inside the try, so a commit that throws is rolled back too.
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();   // a failed rollback is reported instead
        throw;
    }
}
