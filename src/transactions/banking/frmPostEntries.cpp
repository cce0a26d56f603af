/*
 * Posts entries that are still unposted, chosen in one of three ways: rows picked in a grid,
 * entries of one account, or entries between two dates. The radio buttons decide which inputs are
 * enabled and which kind of posting is asked for. Accepting the dialog runs Post in a single
 * transaction, and the window closes only if that succeeds. The list and the operation object that
 * does the posting exist only when there is a manager with a gateway.
 */
#include "transactions/banking/frmPostEntries.h"

#include "transactions/common/DialogButtons.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/grids/GridTitleSort.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

TfrmPostEntries::TfrmPostEntries(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPostEntries"));
    setWindowTitle(QStringLiteral("Post Entries"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    rbtnSelect = new QRadioButton(QStringLiteral("Select the entries which have to be posted:"), this);
    rbtnSelect->setObjectName(QStringLiteral("rbtnSelect"));
    layout->addWidget(rbtnSelect);
    auto* hint = new QLabel(QStringLiteral("To select multiple transactions hold down the Shift or Ctrl key and click the mouse button on "
                                           "the required records."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    grdView = new lw::ui::DataGrid(this);
    grdView->setObjectName(QStringLiteral("grdView"));
    grdView->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdView, 1);

    auto* kinds = new QGridLayout;
    rbtnAccount = new QRadioButton(QStringLiteral("Post entries affecting this account only:"), this);
    rbtnAccount->setObjectName(QStringLiteral("rbtnAccount"));
    cbAccount = new TEZComboBoxEx(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(260);
    rbtnDate = new QRadioButton(QStringLiteral("Post all entries between:"), this);
    rbtnDate->setObjectName(QStringLiteral("rbtnDate"));
    edtDateFrom = new lw::ui::DateEdit(this);
    edtDateFrom->setObjectName(QStringLiteral("edtDateFrom"));
    edtDateTo = new lw::ui::DateEdit(this);
    edtDateTo->setObjectName(QStringLiteral("edtDateTo"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(edtDateFrom);
    dates->addWidget(new QLabel(QStringLiteral("and"), this));
    dates->addWidget(edtDateTo);
    dates->addStretch();
    kinds->addWidget(rbtnAccount, 0, 0);
    kinds->addWidget(cbAccount, 0, 1);
    kinds->addWidget(rbtnDate, 1, 0);
    kinds->addLayout(dates, 1, 1);
    layout->addLayout(kinds);

    AddDialogButtons(this, layout);
    // One click toggles two buttons, the old one off and the new one on, so KindChanged may run
    // twice; it only reads the current state, so repeating it changes nothing.
    for (QRadioButton* kind : {rbtnSelect, rbtnAccount, rbtnDate})
        connect(kind, &QRadioButton::toggled, this, [this] { KindChanged(); });

    // The whole part of a date is the day and the fraction the time, so floor gives midnight:
    // 45000.75 becomes 45000. The range starts out from today to tomorrow.
    const lw::TDateTime today = std::floor(lw::Today());
    edtDateFrom->SetValue(today);
    edtDateTo->SetValue(today + 1);
    SetupAccountCombo(cbAccount, QStringLiteral("Status=1"));
    const auto column = [](const char* field, const char* title, int width) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        c.Width = width;
        c.ReadOnly = true;
        return c;
    };
    grdView->SetColumns({column("SOURCE", "Source", 190), column("ENTRY_DATE", "Date", 90), column("OPERATION_ID", "Entry", 70),
                         column("AMOUNT", "Amount", 100), column("CHECK_NUMBER", "Check Number", 90),
                         column("SUBACCOUNT_ID", "Name", 90)});
    if (Manage()) {
        Manage()->RestoreFormState(this);
        FSorting = std::make_unique<TDataGridSorting>(*grdView);
        Manage()->SetupGrid(FSorting.get());
        if (TAEDataProvider* gateway = Manage()->Gateway()) {
            FOperation = std::make_unique<TAEOperation>(gateway);
            FList = FOperation->OpenNotPosted();
            // The grid only borrows the list; the destructor has to detach it.
            grdView->SetDataSet(FList.get());
        }
    }
    // Set after the form state is restored, so the dialog starts with picking rows whatever was
    // saved. KindChanged is called as well, because toggled is not sent if the button was already
    // checked.
    rbtnSelect->setChecked(true);
    KindChanged();
}

TfrmPostEntries::~TfrmPostEntries()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The sorter works on the grid and the grid reads the list. Members are freed before the child
    // widgets, so both ties are cut while everything still exists.
    FSorting.reset();
    grdView->SetDataSet(nullptr);
}

void TfrmPostEntries::KindChanged()
{
    grdView->setEnabled(rbtnSelect->isChecked());
    cbAccount->setEnabled(rbtnAccount->isChecked());
    edtDateFrom->setEnabled(rbtnDate->isChecked());
    edtDateTo->setEnabled(rbtnDate->isChecked());
}

void TfrmPostEntries::done(int result)
{
    // Returning without the base call keeps the dialog open, so the user can correct the input or
    // try again.
    if (result == QDialog::Accepted && !Post())
        return;
    QDialog::done(result);
}

bool TfrmPostEntries::Post()
{
    const lw::TDateTime from = edtDateFrom->Value();
    const lw::TDateTime to = edtDateTo->Value();
    if (rbtnDate->isChecked() && (!Manage()->IsValidDate(from) || !Manage()->IsValidDate(to)))
        return false;
    if (!FOperation)
        return true;
    // 0 posts the picked rows one by one, 1 goes by account and 2 by dates. The account and both
    // dates are passed along in each case.
    const int type = rbtnAccount->isChecked() ? 1 : rbtnDate->isChecked() ? 2 : 0;
    const Variant account = GetComboValue(cbAccount);
    try {
        // All picked rows share this transaction: if the second of three throws, Commit is not
        // reached and the first is not posted either.
        ScopedTransaction transaction(*FOperation->Provider());
        if (type != 0) {
            // A single call covers the whole account or date range, so no particular entry is
            // named.
            FOperation->SetObjectID(QStringLiteral("0"));
            FOperation->PostEntries(type, account, from, to);
        } else if (FList) {
            // The row numbers are copied before the loop, since moving through the list may
            // disturb the selection. Sorting posts them in list order: rows clicked as 5, 2 are
            // posted as 2, 5.
            QList<int> rows;
            for (const QModelIndex& index : grdView->selectionModel()->selectedRows())
                rows << index.row();
            std::sort(rows.begin(), rows.end());
            const int current = FList->RecNo();
            for (int row : rows) {
                // Grid rows count from 0 and records from 1, so row 2 is record 3.
                FList->SetRecNo(row + 1);
                FOperation->SetObjectID(FList->FieldByName(QStringLiteral("OPERATION_ID")).AsString());
                FOperation->PostEntries(0, account, from, to);
            }
            // Puts the list back on the record it was on before the loop; a number below 1 means
            // there was none.
            if (current > 0)
                FList->SetRecNo(current);
        }
        transaction.Commit();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // None of the selection is posted; the user may try again.
        lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), mtError, mbOK, std::nullopt, this);
        return false;
    }
    return true;
}
