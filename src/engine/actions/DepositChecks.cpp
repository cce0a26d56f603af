/*
 * Moves the money of the selected register rows into one bank account in two passes. The first
 * pass only reads the rows and gathers them in memory into one two-line entry per branch and
 * holding account. The second writes each entry, then walks the register again to mark the group's
 * checks deposited and to adjust each row's own operation against the entry. All writes share one
 * transaction, and the gateway's branch, switched per group, is restored on exit.
 */
#include "engine/actions/DepositChecks.h"

#include "codes/LedgerCodes.h"
#include "engine/actions/GatewayBranch.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEAdjustment.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/registers/AECheckRegistry.h"
#include "objmodel/core/ScopedTransaction.h"

#include <memory>
#include <vector>

namespace {

// The account a selected row's money is held on: a check's own (the account it was
// received into), else the row's BANK_ACCOUNT.
std::unique_ptr<TAEAccount> CheckAccount(TAEDataProvider* gateway, const TAECheckRegistryRecord& row, std::unique_ptr<TAECheck>& check)
{
    auto account = std::make_unique<TAEAccount>(gateway);
    // Reset first, so a row without a check of its own leaves check null and the caller can tell
    // the two cases apart.
    check.reset();
    if (!row.ObjectID().isEmpty()) {
        check = std::make_unique<TAECheck>(gateway);
        check->SetObjectID(row.ObjectID());
        check->Load();
        if (!check->BankAccount() || check->BankAccount()->ObjectID().isEmpty())
            throw lw::Exception(QStringLiteral("Deposit: check '%1' has no account to deposit from.").arg(check->Number()));
        account->SetObjectID(check->BankAccount()->ObjectID());
    } else {
        account->SetObjectID(QString::number(row.BANK_ACCOUNT));
    }
    return account;
}

// Entry is declared after CheckAccount and so destroyed before it: the entry's lines were given a
// pointer to that account.
struct DepositGroup {
    QString Branch;
    std::unique_ptr<TAEAccount> CheckAccount;
    std::unique_ptr<TAEOperation> Entry;
};

}  // namespace

void DepositChecks(TAEAccount* depositAccount, TAECheckRegistry& registry, lw::TDateTime depositDate, const QString& memo)
{
    TAEDataProvider& gateway = *registry.Provider();
    if (!depositAccount || depositAccount->ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("Deposit: the deposit account is not properly initialized."));
    // Declared before the transaction, so it is destroyed after it: the branch is put back only
    // once the transaction has ended.
    const BranchRestorer restore(gateway);
    // A failed rollback is not reported: the error that stopped the deposit is.
    ScopedTransaction transaction(gateway);
    std::vector<DepositGroup> groups;
    std::unique_ptr<TAECheck> check;
    // A linear search by both keys. The pointer leads into groups, so it must be used before the
    // next push_back, which may move the elements.
    auto groupOf = [&](const QString& branch, const QString& account) -> DepositGroup* {
        for (DepositGroup& g : groups)
            if (g.Branch == branch && g.CheckAccount->ObjectID() == account)
                return &g;
        return nullptr;
    };
    const int count = registry.GetRecordCount();
    for (int i = 0; i < count; ++i) {
        registry.GoTo(i);
        TAECheckRegistryRecord* row = registry.GetCurrentRecord();
        if (!row->IsSelected())
            continue;
        std::unique_ptr<TAEAccount> account = CheckAccount(&gateway, *row, check);
        const Currency amount = row->DEPOSITS.IsEmptyOrNull() ? Currency() : row->DEPOSITS.ToCurrency();
        if (DepositGroup* group = groupOf(row->BranchID(), account->ObjectID())) {
            // Items 0 and 1 rely on the order in which the lines are added below, credit first.
            // Checks of 100 and 50 in one group end as a credit of 150 on the holding account and
            // a debit of 150 on the deposit account.
            TAETransaction* credit = group->Entry->Transactions().Items(0);
            TAETransaction* debit = group->Entry->Transactions().Items(1);
            credit->SetCredit(credit->Credit().ToCurrency() + amount);
            debit->SetDebit(debit->Debit().ToCurrency() + amount);
            continue;
        }
        DepositGroup group{row->BranchID(), std::move(account), std::make_unique<TAEOperation>(&gateway)};
        TAEOperation& entry = *group.Entry;
        entry.SetEntryDate(depositDate);
        entry.SetDescription(memo);
        entry.SetOperationType(QString::fromLatin1(lw::codes::Deposit));
        entry.SetBranchID(row->BranchID());
        TAETransaction* credit = entry.Transactions().Add();
        credit->SetAccount(group.CheckAccount.get());
        credit->SetEffectingAccount(depositAccount);
        credit->SetCredit(amount);
        credit->SetDebit(Variant::Null());
        credit->SetDescription(QStringLiteral("Check deposit"));
        TAETransaction* debit = entry.Transactions().Add();
        debit->SetAccount(depositAccount);
        debit->SetEffectingAccount(group.CheckAccount.get());
        debit->SetDebit(amount);
        debit->SetCredit(Variant::Null());
        debit->SetDescription(QStringLiteral("Check deposit"));
        // Moving the group leaves the account at the same address, so the pointers given to the
        // lines stay valid.
        groups.push_back(std::move(group));
    }
    for (DepositGroup& group : groups) {
        gateway.SetBranchID(group.Branch);
        group.Entry->WriteOperation();
        for (int i = 0; i < count; ++i) {
            registry.GoTo(i);
            TAECheckRegistryRecord* row = registry.GetCurrentRecord();
            if (!row->IsSelected() || row->BranchID() != group.Branch)
                continue;
            const QString rowBranch = row->BranchID();
            const QString operation = row->OPERATION_ID;
            const Variant deposits = row->DEPOSITS;
            const std::unique_ptr<TAEAccount> account = CheckAccount(&gateway, *row, check);
            // Groups can share a branch, so the account must match too. With groups (A, 10) and
            // (A, 12), a row held on 12 is passed over for the first and handled for the second.
            if (account->ObjectID() != group.CheckAccount->ObjectID())
                continue;
            // Only a row with an ObjectID has a check to mark; the others are just adjusted.
            if (check)
                check->Deposit(depositDate);
            gateway.SetBranchID(rowBranch);
            TAEOperation source(&gateway);
            source.SetObjectID(operation);
            // An empty DEPOSITS counts as 0 here as in the first pass, so the adjusted amounts add
            // up to the entry's lines.
            TAEAdjustment::Adjust(&source, group.Entry.get(), deposits.IsEmptyOrNull() ? Currency() : deposits.ToCurrency(), lw::codes::DepositAdjustment, 0);
        }
    }
    transaction.Commit();
}

