/*
 * Lists register checks by account and view and passes the ticked ones to the print settings
 * dialog. The constructor builds the page, loads the accounts and fills the list; later changes of
 * account or view go through RefreshList. PrintChecks copies the ticked rows into the dialog's own
 * table, hands over their ids, count and total, and reloads the list unless the dialog was
 * rejected.
 */
#include "transactions/checks/frmPrintChecks.h"

#include "transactions/common/WindowHelpers.h"
#include "transactions/banking/BankingSupport.h"
#include "transactions/common/TickListModel.h"
#include "transactions/checks/frmPrintSettings.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/registers/AECheckRegistry.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TfrmPrintChecks::TfrmPrintChecks(QWidget* parent) : TCheckTickPage(parent, QStringLiteral("frmPrintChecks"), QStringLiteral("Print Checks"))
{
    auto* viewGroup = new QGroupBox(QStringLiteral("&View Checks:"), this);
    viewGroup->setObjectName(QStringLiteral("rgpViewChecks"));
    auto* viewLayout = new QHBoxLayout(viewGroup);
    FView = new QButtonGroup(this);
    rbAll = new QRadioButton(QStringLiteral("All Checks"), viewGroup);
    rbPrinted = new QRadioButton(QStringLiteral("Printed"), viewGroup);
    rbNotPrinted = new QRadioButton(QStringLiteral("Not Printed"), viewGroup);
    // Button ids 0, 1 and 2 follow the order of this list and serve as indexes into the flags
    // array of RefreshList, so the two orders must stay the same.
    int id = 0;
    for (QRadioButton* radio : {rbAll, rbPrinted, rbNotPrinted}) {
        FView->addButton(radio, id++);
        viewLayout->addWidget(radio);
    }
    rbNotPrinted->setChecked(true);
    AddTotals(QStringLiteral("Items to be Printed:"));
    // A row of its own: beside the account and the totals the header would be wider
    // than the main window, and each group would be squeezed.
    FLayout->addWidget(viewGroup, 0, Qt::AlignLeft);

    const auto print = [this] { PrintChecks(); };
    btnClearAll = AddButtons(QStringLiteral("&Print..."), true, "btnClearAll", print);

    AddCheckList([](TAERegestryRecord& row) { return row.ObjectID(); },
                 [](TAECheckRegistryRecord& r) { return FormatCurrencyText(r.CHECK_AMOUNT); });
    AddMenu(QStringLiteral("Print"), print);

    try {
        if (Manage())
            Manage()->RestoreFormState(this);
        FRegistry->Filter()->ShowFlags = AllChecks;
        FRegistry->Filter()->SetEnabled(true);
        SetupAccountCombo(cbAccount, QStringLiteral("Status=1 and AccountType='B'"), true);
        // RefreshList takes index 0 as no account filter, which is what this extra entry stands
        // for, so it has to stay the first item.
        cbAccount->SetExtraItems({QStringLiteral("All\t<All Account>")});
        cbAccount->ReloadItems(false);
        cbAccount->setCurrentIndex(0);
        RefreshList();
        SortNewestFirst();
        lvChecks->SetHeaderImage(2, 1);
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmPrintChecks: FormCreate:") + lw::ExceptionMessage(e));
    }
    // Connected after the first load, so that nothing done to the combo above can call RefreshList
    // early.
    connect(cbAccount, &TEZComboBoxEx::Changed, this, &TfrmPrintChecks::RefreshList);
    connect(FView, &QButtonGroup::idClicked, this, [this](int) { RefreshList(); });
}

void TfrmPrintChecks::RefreshList()
{
    const unsigned flags[] = {AllChecks, PrintedChecks, NotPrintedChecks};
    // Index 0 or no selection gives an empty account id, so no single account is asked for. With
    // no radio checked checkedId is -1 and max turns it into 0, All Checks; with Not Printed
    // checked it is 2 and 314 is passed.
    LoadRows(cbAccount->currentIndex() <= 0 ? QString() : ComboID(cbAccount), flags[std::max(0, FView->checkedId())]);
}

void TfrmPrintChecks::ViewCheck()
{
    TAECheckRegistryRecord* row = RowAt(lvChecks->SelectedRow());
    // A missing row, an empty SOURCE or no manager leaves the call without effect.
    if (row && !row->SOURCE.isEmpty() && Manage())
        Manage()->ShowWriteCheck(row->ObjectID().toInt());
}

void TfrmPrintChecks::PrintChecks()
{
    HandOverTicked(QStringLiteral("There are no checks to print"), QStringLiteral("frmPrintChecks: btnOk "), [this] {
        auto dialog = std::make_unique<TfrmPrintSettings>(this);
        QString ids;
        int count = 0;
        Currency total;
        // Besides filling the row, this updates count, total and ids by reference, so the three
        // are complete only once CopyTicked has returned. Ticked checks 12 and 15 give the ids
        // "12;15;" and the count 2.
        const auto copy = [&](TAECheckRegistryRecord& row, const SetField& set) {
            set("SelectCheck", true);
            set("ID", row.ObjectID().toInt());
            set("Check_number", row.CHECK_NUMBER);
            set("Person_type", row.SUBACCOUNT_TYPE);
            set("Subaccount_type", row.SUBACCOUNT_TYPE);
            set("Name", row.NAME);
            set("Amount", row.CHECK_AMOUNT);
            set("Date", Variant::FromDate(row.ENTRY_DATE));
            set("To_print", row.TO_PRINT);
            ++count;
            total = total + row.CHECK_AMOUNT;
            ids += row.ObjectID() + QLatin1Char(';');
        };
        const auto failure = [](const std::exception&) { return QStringLiteral("Could not import print checks"); };
        if (!CopyTicked(*dialog->Checks(), copy, failure, QStringLiteral("Please select check(s) to print")))
            return;
        dialog->SetChecks(ids, count, total);
        // Any result but a rejection may have changed check numbers and print states, so the ticks
        // are dropped and the rows read again.
        if (lw::ui::ModalRunner::Exec(*dialog) != QDialog::Rejected) {
            UnselectAll();
            RefreshList();
        }
    });
}
