/*
 * Shows one account's register in a read-only grid, with the opening and ending balance above it.
 * Filling waits for the first show event, so an account number set before then decides which
 * account comes up. From there on, each change of the combo runs through AccountChanged to
 * LoadRegister, which calls one stored procedure: its first result set feeds the grid and its
 * second the two balance labels. FRegister owns the rows the grid is displaying, so the grid has
 * to be pointed elsewhere before that set goes away.
 */
#include "transactions/banking/frmAccountInformation.h"

#include "transactions/common/TransactionCombos.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/DataGrid.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>

QString RegisterBalanceText(Currency balance)
{
    return FormatCurrencyText(balance.RoundToCents());
}

TfrmAccountInformation::TfrmAccountInformation(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmAccountInformation"));
    setWindowTitle(QStringLiteral("Account Information"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* accountLabel = new QLabel(QStringLiteral("&Account:"), this);
    cbAccount = new TEZComboBoxEx(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(300);
    accountLabel->setBuddy(cbAccount);
    lblOpeningBalanceValue = new QLabel(this);
    lblOpeningBalanceValue->setObjectName(QStringLiteral("lblOpeningBalanceValue"));
    lblEndingBalanceValue = new QLabel(this);
    lblEndingBalanceValue->setObjectName(QStringLiteral("lblEndingBalanceValue"));
    top->addWidget(accountLabel, 0, 0);
    top->addWidget(cbAccount, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Opening Balance:"), this), 0, 3);
    top->addWidget(lblOpeningBalanceValue, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("Ending Balance:"), this), 1, 3);
    top->addWidget(lblEndingBalanceValue, 1, 4);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);
    grdAccountInformation = new lw::ui::DataGrid(this);
    grdAccountInformation->setObjectName(QStringLiteral("grdAccountInformation"));
    grdAccountInformation->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAccountInformation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAccountInformation->SetFooterVisible(true);
    layout->addWidget(grdAccountInformation, 1);
    connect(cbAccount, &TEZCustomComboBoxEx::Changed, this, [this] { AccountChanged(); });
}

TfrmAccountInformation::~TfrmAccountInformation()
{
    // Members such as FRegister are destroyed before the QWidget base deletes the child widgets,
    // so the grid would otherwise outlive the rows it points to.
    grdAccountInformation->SetDataSet(nullptr);
}

void TfrmAccountInformation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window reappears. The flag is raised before Setup runs,
    // so that a nested show can't start it twice.
    if (!FSetUp) {
        FSetUp = true;
        Setup();
    }
}

void TfrmAccountInformation::Setup()
{
    // Mutes AccountChanged while the combo is filled and positioned; otherwise these index changes
    // could each load a register.
    FInSetup = true;
    SetupAccountCombo(cbAccount, QStringLiteral("Status=1"));
    cbAccount->setCurrentIndex(-1);
    bool ok = false;
    // Blank or non-numeric text fails the conversion and becomes -1, which selects the first
    // account below. " 12 " is trimmed and gives 12.
    FAccountID = FAccountNo.trimmed().toInt(&ok);
    if (!ok)
        FAccountID = -1;
    if (cbAccount->count() > 0) {
        if (FAccountID == -1)
            cbAccount->setCurrentIndex(0);
        else
            SetComboValue(cbAccount, FAccountID);
    }
    FInSetup = false;
    const QString symbol = QLocale().currencySymbol();
    const auto column = [](const char* field, const QString& title, int width) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = title;
        // Widths are passed in units of 7 pixels: 28 for the Source column becomes 196.
        c.Width = width * 7;
        c.ReadOnly = true;
        return c;
    };
    grdAccountInformation->SetColumns(
        {column("OPERATION_DESCRIPTION", QStringLiteral("Source"), 28), column("DATE", QStringLiteral("Date"), 17),
         column("ENTRY", QStringLiteral("Entry"), 9), column("MEMO", QStringLiteral("Memo"), 11),
         column("SPLIT", QStringLiteral("Split"), 10), column("NAME", QStringLiteral("Name"), 9),
         column("DEBIT_AMOUNT", QStringLiteral("Debit (") + symbol + QLatin1Char(')'), 12),
         column("CREDIT_AMOUNT", QStringLiteral("Credit (") + symbol + QLatin1Char(')'), 12), column("CLR", QStringLiteral("Clr"), 5),
         column("CHECK_NUMBER", QStringLiteral("Check Number"), 11), column("POSTED_DATE", QStringLiteral("Posted date"), 19),
         column("BALANCE", QStringLiteral("Balance"), 12)});
    // An id that is no account leaves the first one shown; its register is the one loaded.
    const Variant shown = GetComboValue(cbAccount);
    // The handler was muted during the fill, so the first load is started by hand. If the combo
    // has no value, the call below still asks for FAccountID, which leaves the grid with its
    // result set.
    AccountChanged();
    if (shown.IsEmptyOrNull())
        LoadRegister(FAccountID);
}

void TfrmAccountInformation::AccountChanged()
{
    if (FInSetup)
        return;
    TEzAggregableObject* account = cbAccount->GetSelectedObject();
    // Without a selected object the title, rows and balances stay as they were.
    if (!account)
        return;
    // Number 1000 with description Cash gives the title "1000-Cash".
    setWindowTitle(account->GetPropertyByName(QStringLiteral("AccountNumber"))->GetValue().ToString() + QLatin1Char('-') +
                   account->GetPropertyByName(QStringLiteral("Description"))->GetValue().ToString());
    LoadRegister(GetComboValue(cbAccount));
}

void TfrmAccountInformation::LoadRegister(const Variant& accountId)
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    if (!gateway)
        return;
    lw::db::RecordSetPtr rows;
    Variant result;
    // A missing id is sent as -1. The result goes into a local pointer, so an exception here
    // leaves the grid and FRegister untouched.
    gateway->OpenProc(rows, QStringLiteral("ae_chart_of_accounts_account_info"), QStringLiteral("branch_id; account_id;"),
                      {gateway->BranchID(), accountId.IsEmptyOrNull() ? Variant(-1) : Variant(accountId.ToInt())}, result);
    grdAccountInformation->setUpdatesEnabled(false);
    // The grid must switch to the new rows before the assignment below drops the old ones; in the
    // reverse order it would briefly point to a released set.
    grdAccountInformation->SetDataSet(rows.get());
    FRegister = std::move(rows);
    grdAccountInformation->setUpdatesEnabled(true);
    // Cleared first, so that a result without balances shows blanks and not the figures of the
    // previous account.
    lblOpeningBalanceValue->clear();
    lblEndingBalanceValue->clear();
    lw::db::RecordSetPtr balances;
    // The rows were moved away above, so the follow-up set has to be requested through FRegister.
    gateway->NextRecordset(FRegister.get(), balances);
    // Field 0 is the opening and field 1 the ending balance. A null in either one counts as zero,
    // while a missing row or column leaves both labels blank.
    if (balances && balances->FieldCount() >= 2 && !balances->IsEmpty()) {
        balances->First();
        const auto money = [](const lw::db::Field& f) { return f.IsNull() ? Currency() : f.AsCurrency(); };
        lblOpeningBalanceValue->setText(RegisterBalanceText(money(balances->Fields(0))));
        lblEndingBalanceValue->setText(RegisterBalanceText(money(balances->Fields(1))));
    }
}

QString TfrmAccountInformation::OpeningText() const
{
    return lblOpeningBalanceValue->text();
}

QString TfrmAccountInformation::EndingText() const
{
    return lblEndingBalanceValue->text();
}
