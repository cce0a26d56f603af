/*
 * Lists the receipts held in cash-type accounts, lets the user tick some and hands them to the
 * deposit dialog. The constructor builds the controls, fills the account combo and loads the
 * register; after that, a change of account reloads the list. DepositChecks copies the ticked rows
 * into the dialog's table for display and also lends it the register, from which the deposit
 * itself is made. The ticks are cleared and the list reloaded only when the dialog is not
 * cancelled.
 */
#include "transactions/banking/frmDepositFunds.h"

#include "transactions/common/WindowHelpers.h"
#include "transactions/banking/BankingSupport.h"
#include "transactions/common/TickListModel.h"
#include "transactions/banking/frmMakeDeposits.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/registers/AECheckRegistry.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QPushButton>
#include <QSignalBlocker>

TfrmDepositFunds::TfrmDepositFunds(QWidget* parent) : TCheckTickPage(parent, QStringLiteral("frmDepositFunds"), QStringLiteral("Deposit Funds"))
{
    AddTotals(QStringLiteral("Items to be Deposited:"));
    const auto deposit = [this] { DepositChecks(); };
    btnUnselectAll = AddButtons(QStringLiteral("&OK"), false, "btnUnselectAll", deposit);

    // Receipts that are no check have no ID: their entry tells them apart.
    AddCheckList(
        [](TAERegestryRecord& row) {
            // The "E" keeps an entry number from matching a check ID: entry 57 gets the key "E57",
            // check 57 the key "57".
            return row.ObjectID().isEmpty() ? QStringLiteral("E") + static_cast<TAECheckRegistryRecord&>(row).OPERATION_ID : row.ObjectID();
        },
        [](TAECheckRegistryRecord& r) { return FormatCurrencyText(r.DEPOSITS.IsEmptyOrNull() ? Currency() : r.DEPOSITS.ToCurrency()); });
    FRegistry->Filter()->SetEnabled(true);
    AddMenu(QStringLiteral("Deposit To"), deposit);

    try {
        if (Manage())
            Manage()->RestoreFormState(this);
        SetupAccountCombo(cbAccount, QStringLiteral("Status=1 and AccountType='C'"), true);
        cbAccount->SetExtraItems({QStringLiteral("<All Accounts>")});
        cbAccount->ReloadItems(false);
        cbAccount->setCurrentIndex(0);
        LoadList();
        SortNewestFirst();
        lvChecks->SetHeaderImage(2, FRegistry->Sorter()->Items(0)->Descending() ? 1 : 0);
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmDepositFunds: FormCreate:") + lw::ExceptionMessage(e));
    }
    // Connected last, so that filling the combo and choosing index 0 above do not load the list a
    // second time.
    connect(cbAccount, &TEZComboBoxEx::Changed, this, &TfrmDepositFunds::LoadList);
}

void TfrmDepositFunds::LoadList()
{
    // Index 0 is "<All Accounts>" and -1 is no choice; both pass an empty account, which means no
    // limit to one account.
    LoadRows(cbAccount->currentIndex() <= 0 ? QString() : ComboID(cbAccount), 633);
}

void TfrmDepositFunds::RefreshList()
{
    UnselectAll();
    const QString account = ComboID(cbAccount);
    const int index = cbAccount->currentIndex();
    {
        // Without the blocker the reload and the new index could each run LoadList through
        // Changed; the call at the end loads once.
        const QSignalBlocker block(cbAccount);
        cbAccount->ReloadItems(false);
        // If the account is gone, the old position is kept within range: index 5 with 4 items left
        // gives 3, and an empty combo gives 0.
        if (account.isEmpty() || !SelectComboID(cbAccount, account))
            cbAccount->setCurrentIndex(std::max(0, std::min(index, cbAccount->count() - 1)));
    }
    LoadList();
}

void TfrmDepositFunds::ViewCheck()
{
    TAECheckRegistryRecord* row = RowAt(lvChecks->SelectedRow());
    if (row && !row->SOURCE.isEmpty() && Manage())
        Manage()->OpenOperationSource(row->OPERATION_ID, false);
}

void TfrmDepositFunds::DepositChecks()
{
    HandOverTicked(QStringLiteral("There are no checks to deposit"), QStringLiteral("frmDepositFunds: btnOk "), [this] {
        std::unique_ptr<TfrmMakeDeposits> dialog(TfrmMakeDeposits::CreateByID(this, -1));
        Currency total;
        const auto copy = [&](TAECheckRegistryRecord& row, const SetField& set) {
            set("ID", row.ObjectID().isEmpty() ? Variant(-1) : Variant(row.ObjectID().toInt()));
            set("OPERATION_ID", row.OPERATION_ID.toInt());
            set("DATE", Variant::FromDate(row.ENTRY_DATE));
            set("CHECK_NUMBER", row.CHECK_NUMBER);
            set("SUBACCOUNT_TYPE", row.SUBACCOUNT_TYPE);
            set("REFERENCE_NUMBER", row.REFERENCE_NO);
            set("NAME", row.NAME);
            set("DEPOSITS", row.DEPOSITS);
            set("PAYMENTS", QString());
            set("EFFECTIVE_ACCOUNT", row.EFF_ACCOUNT);
            set("SOURCE", row.SOURCE);
            set("BANK_ACCOUNT", row.BANK_ACCOUNT);
            set("MEMO", row.DESCRIPTION);
            set("BRANCH_ID", row.BranchID());
            // A row without a deposit amount is still copied but adds nothing to the total.
            if (!row.DEPOSITS.IsEmptyOrNull())
                total = total + row.DEPOSITS.ToCurrency();
        };
        const auto failure = [](const std::exception& e) { return QStringLiteral("Could not import undeposited checks. ") + lw::ExceptionMessage(e); };
        // When the copy fails, the dialog is dropped without being shown.
        if (!CopyTicked(*dialog->Checks(), copy, failure, QStringLiteral("Please select check(s) to deposit")))
            return;
        // The dialog only borrows the register; it is destroyed at the end of this call, while the
        // page still owns the register.
        dialog->SetRegistry(FRegistry.get());
        dialog->SetAmountText(PlainAmountText(total));
        if (lw::ui::ModalRunner::Exec(*dialog) != QDialog::Rejected) {
            UnselectAll();
            LoadList();
        }
    });
}
