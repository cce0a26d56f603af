/*
 * Lists the checks, payments and deposits of one chosen account and lets the user view, edit,
 * print, void or undeposit the current row. FValues and the Show choice decide which source
 * LoadRegister reads: the register object, or a procedure whose rows carry a running balance and
 * are held in FBalanceRows. The grid shows whichever set was loaded without owning it, so it must
 * be detached before that set is replaced or freed. Row commands first place the record set on the
 * grid's current row and then read its fields; edit, void and undeposit load the register again
 * afterwards.
 */
#include "reports/windows/frmCheckRegister.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/grids/GridTitleSort.h"
#include "controls/manager/IManage.h"
#include "controls/manager/IReportManager.h"
#include "controls/manager/ReportParameters.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AECheck.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "reports/filters/FilterCombos.h"
#include "reports/filters/FilterForm.h"
#include "reports/filters/frmCheckRegistryFilter.h"
#include "reports/windows/RegisterGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// A line holds field name, width and title, split by tabs. The order matters: the zero-based
// positions are repeated in DepositsColumn (5) and PaymentsColumn (6), and in the tick columns 4
// (CLR) and 9 (POSTED) that the delegate passes on, so moving a line means changing those numbers
// too.
const char* const ColumnLines[] = {"ENTRY_DATE\t12\tDate",          "CHECK_NUMBER\t12\tCheck No.", "REFERENCE_NO\t12\tReference No.",
                                   "NAME\t30\tName",                "CLR\t3\tCleared",             "DEPOSITS\t12\tDeposits",
                                   "AMOUNT\t12\tPayments",          "EFF_ACCOUNT\t12\tEffective Account",
                                   "OPR_DESC\t20\tSource",          "POSTED\t8\tPosted"};
// Kept apart because this column is shown in balance mode alone. SetColumns appends it after the
// ten lines above, which gives it index 10, the value of BalanceColumn.
const char* const BalanceLine = "BALANCE\t16\tBalance";
const int DepositsColumn = 5;
const int PaymentsColumn = 6;
const int BalanceColumn = 10;

// An empty or null field counts as a zero amount, so the totals and the balance arithmetic also
// work on rows that carry just a deposit or just a payment.
Currency MoneyOf(const Variant& value)
{
    return value.IsEmptyOrNull() ? Currency() : value.ToCurrency();
}

QString MoneyText(Currency value)
{
    return value.ToFixed(2);
}

// Rows in the colour of their money account's type (the grid's text colour for an
// unknown one), ticks for the zeros of CLR and POSTED.
class TCheckRegisterDelegate : public lw::reports::TRegisterDelegate {
public:
    explicit TCheckRegisterDelegate(lw::ui::DataGrid* grid) : TRegisterDelegate(grid, QStringLiteral("ACC_TYPE"), {4, 9}) {}

protected:
    // The standard style is filled in first because Colour then changes that same option. Selected
    // rows are skipped so that they keep the selection colours and stay easy to tell apart.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            Colour(option, TypeColor(index.row()).value_or(Grid()->palette().color(QPalette::Text)));
    }
};

}  // namespace

// Builds the widgets and connections first and leaves the work that needs the manager and the
// database to the creation step at the end. Until that step has made FRegister, LoadRegister and
// cbBankAccountChange return at once, so calls that come earlier read nothing.
TfrmCheckRegister::TfrmCheckRegister(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmCheckRegister"));
    setWindowTitle(QStringLiteral("Check Register"));
    resize(980, 520);
    // The colour table is shared between windows, so it is filled here just when no other window
    // has done it yet.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();

    auto* accountGroup = new QGroupBox(QStringLiteral("Account to View:"), this);
    auto* accountRow = new QHBoxLayout(accountGroup);
    auto* accountLabel = new QLabel(QStringLiteral("&Bank Account:"), accountGroup);
    cbBankAccount = new TEZComboBoxEx(accountGroup);
    cbBankAccount->setObjectName(QStringLiteral("cbBankAccount"));
    cbBankAccount->setMinimumWidth(280);
    accountLabel->setBuddy(cbBankAccount);
    btnSetFilter = lw::reports::NewFunnelButton(accountGroup, "btnSetFilter", QStringLiteral("Set Filter"));
    btnRemoveFilter =
        lw::reports::NewFunnelButton(accountGroup, "btnRemoveFilter", QStringLiteral("Remove Filter"), lw::reports::FunnelMark::Crossed);
    accountRow->addWidget(accountLabel);
    accountRow->addWidget(cbBankAccount, 1);
    accountRow->addWidget(btnSetFilter);
    accountRow->addWidget(btnRemoveFilter);

    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));

    auto* showGroup = new QGroupBox(QStringLiteral("Show:"), this);
    auto* showRow = new QHBoxLayout(showGroup);
    cbSourceFilter = new QComboBox(showGroup);
    cbSourceFilter->setObjectName(QStringLiteral("cbSourceFilter"));
    cbSourceFilter->addItems(CheckRegisterShowWords());
    cbSourceFilter->setCurrentIndex(0);
    showRow->addWidget(cbSourceFilter);

    pnlFiltered = lw::reports::NewFilteredPanel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(accountGroup, 1);
    top->addWidget(showGroup);
    top->addWidget(pnlFiltered);
    top->addWidget(btnRefresh, 0, Qt::AlignBottom);

    grdCheckRegister = lw::reports::NewRegisterGrid(this, "grdCheckRegister");
    FStartingLabel = lw::reports::NewFooterLabel(grdCheckRegister, "lblStartingBalance", this);
    // Starts without the balance column; LoadRegister adds it when it reads balance rows.
    SetColumns(false);
    grdCheckRegister->setItemDelegate(new TCheckRegisterDelegate(grdCheckRegister));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdCheckRegister, 1);

    pmGrdCheckRegister = new QMenu(this);
    pmGrdCheckRegister->setObjectName(QStringLiteral("pmGrdCheckRegister"));
    const auto item = [&](const char* name, const QString& caption) { return lw::reports::AddMenuItem(pmGrdCheckRegister, name, caption); };
    miViewCheck = item("miViewCheck", QStringLiteral("&View Check Details..."));
    pmGrdCheckRegister->setDefaultAction(miViewCheck);
    miEditCheck = item("miEditCheck", QStringLiteral("&Edit Check..."));
    miPrintCheck = item("miPrintCheck", QStringLiteral("&Print..."));
    miVoidCheck = item("miVoidCheck", QStringLiteral("Voi&d Check"));
    pmGrdCheckRegister->addSeparator();
    miUndepositCheck = item("miUndepositCheck", QStringLiteral("&Undeposit"));
    pmGrdCheckRegister->addSeparator();
    miRefresh = item("miRefresh", QStringLiteral("&Refresh"));
    miRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // With this context F5 works while the focus is in the window or one of its children. Qt looks
    // for such a shortcut through the widgets the action is attached to, so the action is added to
    // the window as well and not just to the pop-up menu.
    miRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(miRefresh);

    lw::reports::PopUpOnRightClick(grdCheckRegister, pmGrdCheckRegister, [this] { pmGrdCheckRegisterPopup(); });
    connect(grdCheckRegister, &QAbstractItemView::doubleClicked, this, &TfrmCheckRegister::miViewCheckClick);
    connect(miViewCheck, &QAction::triggered, this, &TfrmCheckRegister::miViewCheckClick);
    connect(miEditCheck, &QAction::triggered, this, &TfrmCheckRegister::miEditCheckClick);
    connect(miPrintCheck, &QAction::triggered, this, &TfrmCheckRegister::miPrintCheckClick);
    connect(miVoidCheck, &QAction::triggered, this, &TfrmCheckRegister::miVoidCheckClick);
    connect(miUndepositCheck, &QAction::triggered, this, &TfrmCheckRegister::miUndepositCheckClick);
    connect(miRefresh, &QAction::triggered, this, &TfrmCheckRegister::LoadRegister);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmCheckRegister::LoadRegister);
    connect(btnSetFilter, &QToolButton::clicked, this, &TfrmCheckRegister::btnSetFilterClick);
    connect(btnRemoveFilter, &QToolButton::clicked, this, &TfrmCheckRegister::btnRemoveFilterClick);

    lw::ui::RunCreationStep(this, [this] {
        IManage* manage = Manage();
        TAEDataProvider* gateway = manage ? manage->Gateway() : nullptr;
        // Nothing below can run without a gateway. The step ends here with an error, and FRegister
        // stays null.
        if (!gateway)
            throw lw::Exception(QStringLiteral("Check Register: no database connection."));
        manage->RestoreFormState(this);
        FSorting = std::make_unique<TDataGridSorting>(*grdCheckRegister);
        manage->SetupGrid(FSorting.get());
        ResetFilter();

        FRegister = std::make_unique<TAECheckRegistry>(gateway);
        FRegister->Filter()->SetEnabled(true);
        // Today, held inside the active year.
        lw::TDateTime to = std::floor(lw::Today());
        // The end of the range is pulled to the nearest day of the fiscal year. With a year that
        // ends on 31 December and a current day in the following March, the range ends on 31
        // December.
        if (to < manage->FiscalYearStart())
            to = manage->FiscalYearStart();
        else if (to > manage->FiscalYearEnd())
            to = manage->FiscalYearEnd();
        FRegister->Filter()->date_to = Variant::FromDate(to);
        pnlFiltered->show();
        btnRemoveFilter->setEnabled(true);
        FRegister->Filter()->ShowFlags = 127;
        // The range starts one calendar month before its end. A shorter month gives its last day,
        // so an end of 31 December makes the start 30 November. The start is not held inside the
        // fiscal year: an end of 10 January gives 10 December. LoadRegister copies both values
        // over the filter's own dates, so it is these that the first load uses.
        FValues.DateFrom = Variant::FromDate(lw::DateToSerial(lw::SerialToDate(to).addMonths(-1)));
        FValues.DateTo = Variant::FromDate(to);

        cbBankAccount->EZCollectionSettings().SetDisplayProperties({QStringLiteral("AccountNumber"), QStringLiteral("Description")});
        ShowLookupAsTree(cbBankAccount, QStringLiteral("SubAccounts"), QStringLiteral("ParentAccount"));
        cbBankAccount->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
        SortLookupBy(cbBankAccount, QStringLiteral("AccountNumber"));
        // Read left to right by the object-model filter, as written.
        FilterLookup(cbBankAccount, QStringLiteral("AccountType='B' or AccountType='C' and Status=1"));
        cbBankAccount->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
        cbBankAccount->EZCollectionSettings().SetDestroyCollection(true);
        UseAccountTypeColors(cbBankAccount);
        // release() gives up ownership here, so the combo box is left as the holder of the
        // collection. That is why SetDestroyCollection is switched on above.
        cbBankAccount->SetCollection(manage->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
        cbBankAccount->setCurrentIndex(0);
        // Connected after the first item is selected, so that selecting it does not start a load
        // of its own. The direct call below then does the first load once.
        connect(cbBankAccount, &TEZCustomComboBoxEx::Changed, this, &TfrmCheckRegister::cbBankAccountChange);
        // activated is sent when the user picks an entry, not when code sets the index, so setting
        // the combo from code does not reload the register.
        connect(cbSourceFilter, qOverload<int>(&QComboBox::activated), this, [this] { LoadRegister(); });
        cbBankAccountChange();
    });
}

TfrmCheckRegister::~TfrmCheckRegister()
{
    // A page is freed without a close event: the state is stored here.
    if (Manage())
        Manage()->SaveFormState(this);
    // The grid is a child widget and is deleted by the QWidget destructor, after the members of
    // this class are gone. Its footer must therefore stop sending events here first.
    grdCheckRegister->Footer()->removeEventFilter(this);
    FSorting.reset();
    // The grid lets go of its rows before their owners are freed. The rows belong either to
    // FBalanceRows or to FRegister, depending on the mode of the last load, so both follow this
    // line.
    grdCheckRegister->SetDataSet(nullptr);
    FBalanceRows.reset();
    FRegister.reset();
}

// Puts the values back to a newly made set, dates included. The bank account and the Show choice
// lie outside FValues and stay as they are. Nothing is read until LoadRegister is called.
void TfrmCheckRegister::ResetFilter()
{
    FValues = TCheckRegisterValues();
}

lw::db::RecordSet* TfrmCheckRegister::Rows() const
{
    return grdCheckRegister->DataSet();
}

// isVisible is false while a parent window is hidden, even if the label itself is meant to show.
// Balance mode is tested as well, so the text can be had before the page appears.
QString TfrmCheckRegister::StartingBalanceText() const
{
    return FStartingLabel->isVisible() || FBalanceMode ? FStartingLabel->text() : QString();
}

// The balance line goes last, so the other columns keep their indexes in both layouts. The flag
// records the layout for LoadRegister, which uses it to tell whether the column must be added.
void TfrmCheckRegister::SetColumns(bool withBalance)
{
    QStringList lines;
    for (const char* line : ColumnLines)
        lines << QLatin1String(line);
    if (withBalance)
        lines << QLatin1String(BalanceLine);
    grdCheckRegister->SetColumnLines(lines);
    FHasBalanceColumn = withBalance;
}

// Hands the account to the register's filter, which is where filter mode takes it from; balance
// mode reads the combo itself. FValues is left alone, so a filter set for one account goes on
// applying to the next one chosen.
void TfrmCheckRegister::cbBankAccountChange()
{
    if (!FRegister)
        return;
    FRegister->Filter()->SetAccount(GetComboValue(cbBankAccount).ToString());
    FRegister->Filter()->SetEnabled(true);
    LoadRegister();
}

// Copies FValues into the register's filter, reads the rows from the source that fits the mode,
// and runs through them once for totals and balances. The user's sort is put back after that run,
// because the starting and ending balances depend on the order in which the procedure returns the
// rows.
void TfrmCheckRegister::LoadRegister()
{
    if (!FRegister)
        return;
    // The sort text lives in the shown record set, so it is taken before that set is replaced.
    // With no set shown, the text of an earlier load is kept.
    if (lw::db::RecordSet* shown = grdCheckRegister->DataSet())
        FSortText = shown->Sort();
    TAECheckRegistryFilter* filter = FRegister->Filter();
    filter->date_to = FValues.DateTo;
    filter->date_from = FValues.DateFrom;
    filter->effectingAccount = FValues.EffectiveAccountID;
    filter->checkNumber = FValues.CheckNumber;
    filter->name = FValues.PersonID;
    filter->deposits = FValues.Deposit;
    filter->payments = FValues.Payment;
    filter->source = FValues.SourceType;
    const int selection = cbSourceFilter->currentIndex();
    // The Show choice counts towards the mode, while the filtered panel and the Remove Filter
    // button at the end go by FValues alone.
    const bool filterMode = IsFilterMode(FValues, selection);

    lw::db::RecordSet* rows = nullptr;
    Currency startingBalance;
    if (filterMode) {
        // The bit for non-checks is added by OR, so the option widens the flags of the Show choice
        // instead of replacing them.
        filter->ShowFlags = ShowFlagsOf(selection) | (FValues.ShowNonChecks ? ShowNonChecksFlag : 0u);
        // The grid must let go before the balance rows are freed and before Refresh renews the
        // register's set, or it would still point at rows that are gone.
        grdCheckRegister->SetDataSet(nullptr);
        FBalanceRows.reset();
        FBalanceMode = false;
        FRegister->Refresh();
        rows = FRegister->DataSet();
        SetColumns(false);
    } else {
        // Read before the shown rows go, so a failure leaves them in place.
        TAEDataProvider* gateway = Manage()->Gateway();
        lw::db::RecordSetPtr balanceRows;
        Variant result;
        // The values stand in the order of the names in the string, so a change to one list needs
        // the same change in the other. Non-checks are asked for with 1 and left out with null.
        // The account comes from the combo, not from the register's filter.
        gateway->OpenProc(balanceRows, QStringLiteral("ae_check_registry_with_balance"),
                          QStringLiteral("account_id; date_from; date_to; show_nonchecks; before_balance;"),
                          {GetComboValue(cbBankAccount), FValues.DateFrom, FValues.DateTo,
                           FValues.ShowNonChecks ? Variant(1) : Variant::Null(), Variant()},
                          result);
        lw::db::RecordSetPtr start;
        // A second result set follows the rows. Its starting balance is needed when the first set
        // is empty, as there is then no row to work the balance out from.
        gateway->NextRecordset(balanceRows.get(), start);
        if (start && !start->IsEmpty() && start->FindField(QStringLiteral("STARTING_BALANCE"))) {
            start->First();
            startingBalance = MoneyOf(start->FieldByName(QStringLiteral("STARTING_BALANCE")).Value());
        }
        // Both result sets have been read, so the old rows can go: first the grid drops them, then
        // the move frees the previous set.
        grdCheckRegister->SetDataSet(nullptr);
        FBalanceRows = std::move(balanceRows);
        FBalanceMode = true;
        rows = FBalanceRows.get();
        // The columns are set again when coming from filter mode or on the first load; between two
        // balance loads they stay as they are.
        if (!FHasBalanceColumn)
            SetColumns(true);
    }
    grdCheckRegister->SetDataSet(rows);

    // Totals and balances in the procedure's order, before the kept sort applies.
    FDepositsTotal = FPaymentsTotal = Currency();
    FStartingBalance = FEndingBalance = Currency();
    if (rows) {
        const lw::db::Field* deposits = rows->FindField(QStringLiteral("DEPOSITS"));
        const lw::db::Field* amount = rows->FindField(QStringLiteral("AMOUNT"));
        const lw::db::Field* balance = rows->FindField(QStringLiteral("BALANCE"));
        bool first = true;
        // A set that lacks DEPOSITS or AMOUNT counts zero for it, and one that lacks BALANCE
        // leaves both balances at zero unless it is empty.
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const Currency in = deposits ? MoneyOf(deposits->Value()) : Currency();
            const Currency out = amount ? MoneyOf(amount->Value()) : Currency();
            FDepositsTotal += in;
            FPaymentsTotal += out;
            if (FBalanceMode && balance) {
                // A row's balance already includes the row itself, so the first row is taken back
                // out to get the balance before it. A balance of 1150 after a deposit of 200 and a
                // payment of 50 gives 1150 - 200 + 50 = 1000. The ending balance is overwritten
                // row by row and ends up as that of the last row.
                if (first)
                    FStartingBalance = MoneyOf(balance->Value()) - in + out;
                FEndingBalance = MoneyOf(balance->Value());
            }
            first = false;
        }
        // first is still true when no row was read. Such a range opens and closes at the
        // procedure's starting balance, so an account without movement shows its balance and not
        // zero.
        if (FBalanceMode && first)
            FStartingBalance = FEndingBalance = startingBalance;
        if (!FSortText.isEmpty()) {
            try {
                rows->SetSort(FSortText);
            } catch (const lw::Exception&) {
                // The kept sort names a column this set lacks (the balance): unsorted.
            }
        }
        // The pass above left the set behind its last row, so it is moved back to the start.
        rows->First();
    }
    UpdateFooter();
    const bool filtered = IsFiltered(FValues);
    btnRemoveFilter->setEnabled(filtered);
    pnlFiltered->setVisible(filtered);
}

// Writes the totals worked out by LoadRegister and must run after the columns are set. The ending
// balance is written in balance mode alone, since column 10 does not exist otherwise.
void TfrmCheckRegister::UpdateFooter()
{
    lw::reports::ClearFooter(grdCheckRegister);
    grdCheckRegister->SetFooterText(DepositsColumn, MoneyText(FDepositsTotal));
    grdCheckRegister->SetFooterText(PaymentsColumn, MoneyText(FPaymentsTotal));
    if (FBalanceMode) {
        grdCheckRegister->SetFooterText(BalanceColumn, MoneyText(FEndingBalance));
        lw::reports::ShowFooterText(FStartingLabel, StartingText());
    } else {
        lw::reports::HideFooterText(FStartingLabel);
    }
}

QString TfrmCheckRegister::StartingText() const
{
    return QStringLiteral("Starting Balance: ") + MoneyText(FStartingBalance);
}

// The starting balance is a label laid over the footer, so it has to be placed again when the
// footer changes size. In filter mode the label is hidden and needs no placing.
bool TfrmCheckRegister::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdCheckRegister->Footer() && event->type() == QEvent::Resize && FBalanceMode)
        lw::reports::PlaceFooterText(FStartingLabel, StartingText());
    return QWidget::eventFilter(watched, event);
}

bool TfrmCheckRegister::CurrentRow() const
{
    return lw::reports::PositionOnCurrentRow(grdCheckRegister, Rows());
}

// Reads from the record set's own position, not from the grid, so CurrentRow must have succeeded
// just before.
Variant TfrmCheckRegister::Current(const char* field) const
{
    return lw::reports::CurrentValue(Rows(), field);
}

// Without a current row the other fields of row keep their defaults and just Present tells the
// rules so. A null POSTED counts as 0. The permission check is passed as a function, and a missing
// manager or security object counts as a refusal.
void TfrmCheckRegister::pmGrdCheckRegisterPopup()
{
    TCheckRegisterRow row;
    row.Present = CurrentRow();
    if (row.Present) {
        const Variant posted = Current("POSTED");
        row.Posted = posted.IsEmptyOrNull() ? 0 : posted.ToInt();
        row.OprDesc = Current("OPR_DESC").ToString();
        row.OperationType = Current("OPERATION_TYPE").ToString();
    }
    const TCheckRegisterMenu menu = CheckRegisterMenu(row, cbSourceFilter->currentIndex(), [] {
        TAEApplicationSecurity* security = Manage() ? Manage()->Security() : nullptr;
        return security && security->IsAllowed(QStringLiteral("Undeposit Check(s)"), QStringLiteral("Check Register"));
    });
    miVoidCheck->setEnabled(menu.Void);
    miPrintCheck->setEnabled(menu.Print);
    miUndepositCheck->setEnabled(menu.Undeposit);
    miEditCheck->setEnabled(menu.Edit);
    miRefresh->setEnabled(menu.Refresh);
    miViewCheck->setEnabled(menu.View);
}

void TfrmCheckRegister::miViewCheckClick()
{
    if (CurrentRow() && Manage())
        Manage()->OpenOperationSource(Current("OPERATION_ID").ToInt(), false);
}

// The id is read before the reload, because LoadRegister replaces the set it comes from. A result
// other than 1 leaves the rows as they are.
void TfrmCheckRegister::miEditCheckClick()
{
    if (!CurrentRow() || !Manage())
        return;
    const Variant id = Current("ID");
    if (Manage()->ShowWriteCheckByNumber(id.ToInt()) != 1)
        return;
    LoadRegister();
    lw::db::RecordSet* rows = Rows();
    // RecNo counts from 1 and model rows from 0, so record 5 is grid row 4. If the edited check no
    // longer fits the filter, the selection is not moved.
    if (rows && rows->Locate(QStringLiteral("ID"), id))
        grdCheckRegister->setCurrentIndex(grdCheckRegister->model()->index(rows->RecNo() - 1, 0));
}

void TfrmCheckRegister::miPrintCheckClick()
{
    IReportManager* reports = Manage() ? Manage()->ReportManager() : nullptr;
    if (!reports || !CurrentRow())
        return;
    auto parameters = std::make_shared<TReportParameters>();
    // The same day serves as both ends of the report's range, and the operation's id narrows it to
    // this one entry.
    const lw::TDateTime date = Current("ENTRY_DATE").ToDate();
    parameters->SetDateFrom(date);
    parameters->SetDateTo(date);
    parameters->SetObjectID(Current("OPERATION_ID").ToString());
    reports->ShowReport(QStringLiteral("Banking"), QStringLiteral("de_deposit_detail"), parameters, true, nullptr);
}

void TfrmCheckRegister::miVoidCheckClick()
{
    if (!CurrentRow() || !Manage())
        return;
    TAEDataProvider* gateway = Manage()->Gateway();
    TAECheck check(gateway);
    check.SetObjectID(Current("ID").ToString());
    TAEOperation operation(gateway);
    operation.SetObjectID(Current("OPERATION_ID").ToString());
    // The status is asked for before the confirmation, so the user is not asked to confirm
    // something that is then refused. As the messages show, 1 and 3 stand for deposited and 2 for
    // cleared.
    const int status = operation.GetStatus();
    if (status == 1 || status == 3) {
        lw::ui::MessageBox::Show(QStringLiteral("Void Operation"), QStringLiteral("You cannot void deposited operation."), mtWarning, mbOK,
                                 std::nullopt, this);
        return;
    }
    if (status == 2) {
        lw::ui::MessageBox::Show(QStringLiteral("Void Operation"), QStringLiteral("You cannot void cleared operation."), mtWarning, mbOK,
                                 std::nullopt, this);
        return;
    }
    if (lw::ui::MessageBox::Show(QStringLiteral("Confirm"), QStringLiteral("You are about to cancel selected check.\r\nDo you really want to do this?"),
                                 mtConfirmation, mbOK | mbCancel, std::nullopt, this)
        != mrOk)
        return;
    check.VoidCheck();
    LoadRegister();
}

void TfrmCheckRegister::miUndepositCheckClick()
{
    if (!CurrentRow() || !Manage())
        return;
    if (lw::ui::MessageBox::Show(QStringLiteral("Confirm"),
                                 QStringLiteral("You are about to undeposit selected check.\r\nDo you really want to do this?"), mtConfirmation,
                                 mbOK | mbCancel, std::nullopt, this)
        != mrOk)
        return;
    TAEOperation operation(Manage()->Gateway());
    operation.SetObjectID(Current("OPERATION_ID").ToString());
    // A refusal is shown: the rows reloaded below then show the deposit as it still stands.
    if (operation.Undeposit() == -1)
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Undeposit: the deposit could not be undeposited."), mtError, mbOK,
                                 std::nullopt, this);
    LoadRegister();
}

void TfrmCheckRegister::btnRemoveFilterClick()
{
    ResetFilter();
    LoadRegister();
}

void TfrmCheckRegister::btnSetFilterClick()
{
    // The dialog starts from the current values, and a cancel leaves them untouched. floor drops
    // the time of day, so 45000.75 becomes 45000.
    TfrmCheckRegistryFilter dialog(this);
    SetComboValue(dialog.cbAccount, FValues.EffectiveAccountID);
    if (!FValues.DateFrom.IsEmptyOrNull())
        dialog.dtpDateFrom->SetValue(std::floor(FValues.DateFrom.ToDate()));
    if (!FValues.DateTo.IsEmptyOrNull())
        dialog.dtpDateTo->SetValue(std::floor(FValues.DateTo.ToDate()));
    dialog.edtCheckNo->setText(FValues.CheckNumber.ToString());
    SetComboValue(dialog.cbPerson, FValues.PersonID);
    if (!FValues.Deposit.IsEmptyOrNull())
        dialog.edtDebit->SetValue(FValues.Deposit.ToCurrency());
    if (!FValues.Payment.IsEmptyOrNull())
        dialog.edtCredit->SetValue(FValues.Payment.ToCurrency());
    SetComboValue(dialog.cbOperType, FValues.SourceType);
    dialog.chkShowNonChecks->setChecked(FValues.ShowNonChecks);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;

    // Cleared before the dialog is read back, so a field the user emptied does not keep its
    // earlier value. A date of 0 means that none was entered.
    ResetFilter();
    if (dialog.dtpDateFrom->Value() != 0)
        FValues.DateFrom = Variant::FromDate(dialog.dtpDateFrom->Value());
    if (dialog.dtpDateTo->Value() != 0)
        FValues.DateTo = Variant::FromDate(dialog.dtpDateTo->Value());
    FValues.EffectiveAccountID = GetComboValue(dialog.cbAccount);
    FValues.PersonID = GetComboValue(dialog.cbPerson);
    // The person's type is set just when a person was chosen and a type is known; otherwise it
    // keeps the default from ResetFilter.
    if (!FValues.PersonID.IsEmptyOrNull())
        if (const std::optional<Variant> type = ChosenPersonType(dialog.cbPerson))
            FValues.PersonType = *type;
    FValues.SourceType = GetComboValue(dialog.cbOperType);
    if (!dialog.edtCheckNo->text().isEmpty())
        FValues.CheckNumber = dialog.edtCheckNo->text();
    // NoAmount marks an empty amount field, so a value is taken over whenever it differs from that
    // mark.
    if (dialog.edtDebit->Value() != TfrmCheckRegistryFilter::NoAmount)
        FValues.Deposit = dialog.edtDebit->Value();
    if (dialog.edtCredit->Value() != TfrmCheckRegistryFilter::NoAmount)
        FValues.Payment = dialog.edtCredit->Value();
    FValues.ShowNonChecks = dialog.chkShowNonChecks->isChecked();
    LoadRegister();
}
