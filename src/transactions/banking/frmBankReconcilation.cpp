/*
 * Reconciles a bank account by letting the user tick deposits and payments until they explain the
 * ending balance typed in. Choosing an account leads through LoadAccount to ShowAccount, which
 * loads two registries and gives each list model its row count. A tick is kept twice: in the
 * registry by row position, and in a memo by operation id, so that it can be found again after a
 * sort moves the rows. Changes to the ticks end in RecomputeTotals, which fills the summary
 * panels, stores FTotals and decides whether reconciling is possible. ReconcileNow checks the
 * input, hands the difference and both registries to ReconcileBank, and reloads the account on
 * success.
 */
#include "transactions/banking/frmBankReconcilation.h"

#include "transactions/common/WindowHelpers.h"
#include "transactions/banking/BankingSupport.h"
#include "transactions/common/TickListModel.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ManageUtils.h"
#include "engine/actions/ReconcileBank.h"
#include "engine/operations/AEAccount.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/security/ASLogicElementSecurity.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace {

// These values are handed to the sorter as its kind. None of them is 0, because 0 in a column's
// SortKind means that the column can't be sorted.
enum TSortKind { skDate = 1, skCheckNumber = 2, skName = 5, skDeposits = 6, skAmount = 7, skDescription = 11 };

// The cast is unchecked, so the row must come from a TAECheckRegistry; with another record type
// the behaviour is undefined.
TAECheckRegistryRecord& Check(TAERegestryRecord& row)
{
    return static_cast<TAECheckRegistryRecord&>(row);
}

// Takes AMOUNT as it stands, or else DEPOSITS with its sign reversed, so an entry recorded on the
// other side lowers the payments: DEPOSITS of 40 without an AMOUNT gives -40. With neither value
// the result is zero. DepositRowAmount is the mirror image.
Currency PaymentRowAmount(const TAECheckRegistryRecord& row)
{
    return row.AMOUNT.IsEmptyOrNull() ? (row.DEPOSITS.IsEmptyOrNull() ? Currency() : -row.DEPOSITS.ToCurrency()) : row.AMOUNT.ToCurrency();
}

// Both lists share this layout and differ in the Amount column alone, in its getter and sort kind.
// The first column has no text and sort kind 0; it leaves room for the tick image. The two Amount
// getters are different lambda types, so each is wrapped in std::function to give the conditional
// one common type.
QVector<TRegisterColumn> Columns(bool deposits)
{
    // Adapts a getter written for check records to the general row type that the column expects.
    const auto text = [](auto get) { return [get](TAERegestryRecord& row) { return get(Check(row)); }; };
    return {{QString(), [](TAERegestryRecord&) { return QString(); }, 0, false, 17},
            {QStringLiteral("Date"), text([](TAECheckRegistryRecord& r) { return lw::FormatMDY(r.ENTRY_DATE); }), skDate, false, 85},
            {QStringLiteral("Check Number"), text([](TAECheckRegistryRecord& r) { return r.CHECK_NUMBER; }), skCheckNumber, false, 95},
            {QStringLiteral("Payee"), text([](TAECheckRegistryRecord& r) { return r.NAME; }), skName, false, 180},
            {QStringLiteral("Amount"),
             deposits ? std::function<QString(TAERegestryRecord&)>(text([](TAECheckRegistryRecord& r) {
                 return FormatCurrencyText(TfrmBankReconcilation::DepositRowAmount(r.DEPOSITS, r.AMOUNT));
             }))
                      : std::function<QString(TAERegestryRecord&)>(
                            text([](TAECheckRegistryRecord& r) { return FormatCurrencyText(PaymentRowAmount(r)); })),
             deposits ? skDeposits : skAmount, true, 95},
            {QStringLiteral("Description"), text([](TAECheckRegistryRecord& r) { return r.DESCRIPTION; }), skDescription, false, 200}};
}

// Keeps exactly one sort key. A click on Date sorts by date, a second click on it flips the
// direction, and a click on Payee then drops the date key and starts afresh.
void ToggleOrReplace(TAERegestry& registry, int kind)
{
    TAEDataSorter& sorter = *registry.Sorter();
    if (sorter.Count() == 1 && sorter.Items(0)->Kind() == kind) {
        sorter.Items(0)->ToggleDirection();
    } else {
        sorter.Clear();
        sorter.Add(std::make_unique<TAECheckSorterRecord>(kind, false));
    }
    sorter.SetEnabled(true);
    sorter.ApplySort();
}

// Builds a small table that serves as a fixed text panel: captions in column 0, right-aligned
// values in the others. Every cell gets its item here, because the constructor and RecomputeTotals
// call item(r, c)->setText without testing for null.
QTableWidget* DisplayList(QWidget* parent, const char* name, const QStringList& rows, int columns)
{
    auto* list = new QTableWidget(rows.size(), columns, parent);
    list->setObjectName(QString::fromLatin1(name));
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setEnabled(false);
    list->setShowGrid(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < rows.size(); ++r) {
        list->setItem(r, 0, new QTableWidgetItem(rows[r]));
        for (int c = 1; c < columns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list->setItem(r, c, item);
        }
    }
    list->setColumnWidth(0, 110);
    for (int c = 1; c < columns; ++c)
        list->setColumnWidth(c, 120);
    // With the scroll bars switched off, all rows have to fit. At a section size of 30, three rows
    // make 3 * 30 + 4 = 94 pixels.
    const int height = list->verticalHeader()->defaultSectionSize() * rows.size() + 4;
    list->setFixedHeight(height);
    return list;
}

}  // namespace

// Takes DEPOSITS as it stands, or else AMOUNT with its sign reversed: an AMOUNT of -25 without
// DEPOSITS counts as a deposit of 25. The Amount column and the totals both use this function, so
// the sum agrees with the rows on display.
Currency TfrmBankReconcilation::DepositRowAmount(const Variant& deposits, const Variant& amount)
{
    if (!deposits.IsEmptyOrNull())
        return deposits.ToCurrency();
    return amount.IsEmptyOrNull() ? Currency() : -amount.ToCurrency();
}

TfrmBankReconcilation::TfrmBankReconcilation(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBankReconcilation"));
    setWindowTitle(QStringLiteral("Bank Reconciliation"));
    // Qt deletes the window when it is closed, so a pointer kept elsewhere is invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* accountGroup = new QGroupBox(QStringLiteral("A&ccount to Reconcile:"), this);
    auto* accountGrid = new QGridLayout(accountGroup);
    cbBankAccount = new TEZComboBoxEx(accountGroup);
    cbBankAccount->setObjectName(QStringLiteral("cbBankAccount"));
    cbBankAccount->setMinimumWidth(260);
    accountGrid->addWidget(cbBankAccount, 0, 0, 1, 4);
    dtpTo = new lw::ui::DateEdit(accountGroup);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    auto* dateLabel = new QLabel(QStringLiteral("&Date:"), accountGroup);
    dateLabel->setBuddy(dtpTo);
    accountGrid->addWidget(dateLabel, 1, 0);
    accountGrid->addWidget(dtpTo, 1, 1);
    auto* beginningLabel = new QLabel(QStringLiteral("&Begining Balance:"), accountGroup);
    accountGrid->addWidget(beginningLabel, 1, 2);
    lbBeginningBalance = new QLabel(accountGroup);
    beginningLabel->setBuddy(lbBeginningBalance);
    lbBeginningBalance->setObjectName(QStringLiteral("lbBeginningBalance"));
    lbBeginningBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbBeginningBalance->setMinimumWidth(110);
    accountGrid->addWidget(lbBeginningBalance, 1, 3);
    ceEndingBalance = new lw::ui::CurrencyEdit(accountGroup);
    ceEndingBalance->setObjectName(QStringLiteral("ceEndingBalance"));
    ceEndingBalance->setMaxLength(18);
    auto* endingLabel = new QLabel(QStringLiteral("E&nding Balance:"), accountGroup);
    endingLabel->setBuddy(ceEndingBalance);
    accountGrid->addWidget(endingLabel, 2, 2);
    accountGrid->addWidget(ceEndingBalance, 2, 3);
    header->addWidget(accountGroup);
    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    header->addWidget(btnRefresh, 0, Qt::AlignBottom);
    header->addStretch();
    layout->addLayout(header);

    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    FDeposits = std::make_unique<TAECheckRegistry>(gateway);
    FDeposits->Filter()->SetEnabled(true);
    FPayments = std::make_unique<TAECheckRegistry>(gateway);
    FPayments->Filter()->SetEnabled(true);
    // The models are given plain pointers to the registries, which remain owned by this window;
    // the destructor has to respect that.
    FDepositModel = new TTickListModel(FDeposits.get(), Columns(true), this);
    FPaymentModel = new TTickListModel(FPayments.get(), Columns(false), this);
    auto* depositsGroup = new QGroupBox(QStringLiteral("D&eposits:"), this);
    (new QVBoxLayout(depositsGroup))->addWidget(lvDeposits = MakeList("lvDeposits", FDepositModel));
    auto* paymentsGroup = new QGroupBox(QStringLiteral("Checks and &Payments:"), this);
    (new QVBoxLayout(paymentsGroup))->addWidget(lvPayments = MakeList("lvPayments", FPaymentModel));
    // The two lists share the height equally.
    layout->addWidget(depositsGroup, 1);
    layout->addWidget(paymentsGroup, 1);

    auto* bottom = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* postLabel = new QLabel(QStringLiteral("Post &Difference to Account:"), this);
    cbAccount = new TEZComboBoxEx(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    // Stays disabled until ApplyRights finds the right to change this account.
    cbAccount->setEnabled(false);
    postLabel->setBuddy(cbAccount);
    left->addWidget(postLabel);
    left->addWidget(cbAccount);
    auto* buttons = new QGridLayout;
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnSelectAll = button(QStringLiteral("Select &All"), "btnSelectAll");
    btnUnselectAll = button(QStringLiteral("&Unselect All"), "btnUnselectAll");
    btnReconcileNow = button(QStringLiteral("Reconcile &Now"), "btnReconcileNow");
    btnGoToCheck = button(QStringLiteral("&Go to Check..."), "btnGoToCheck");
    buttons->addWidget(btnSelectAll, 0, 0);
    buttons->addWidget(btnUnselectAll, 0, 1);
    buttons->addWidget(btnReconcileNow, 1, 0);
    buttons->addWidget(btnGoToCheck, 1, 1);
    left->addLayout(buttons);
    bottom->addLayout(left);
    auto* selectedGroup = new QGroupBox(QStringLiteral("Items to be Reconciled:"), this);
    lvSelectedItems = DisplayList(selectedGroup, "lvSelectedItems", {QString(), QStringLiteral("Count:"), QStringLiteral("Balance:")}, 3);
    lvSelectedItems->item(0, 1)->setText(QStringLiteral("Deposits"));
    lvSelectedItems->item(0, 2)->setText(QStringLiteral("Checks & Payments"));
    (new QVBoxLayout(selectedGroup))->addWidget(lvSelectedItems);
    bottom->addWidget(selectedGroup);
    auto* balanceGroup = new QGroupBox(QStringLiteral("Balance:"), this);
    lvBalance = DisplayList(balanceGroup, "lvBalance",
                            {QStringLiteral("Ending Balance:"), QStringLiteral("Cleared Balance:"), QStringLiteral("Difference:")}, 2);
    (new QVBoxLayout(balanceGroup))->addWidget(lvBalance);
    bottom->addWidget(balanceGroup);
    layout->addLayout(bottom);

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmBankReconcilation::RefreshAccount);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmBankReconcilation::SelectAll);
    connect(btnUnselectAll, &QPushButton::clicked, this, &TfrmBankReconcilation::UnselectAll);
    connect(btnReconcileNow, &QPushButton::clicked, this, &TfrmBankReconcilation::ReconcileNow);
    connect(btnGoToCheck, &QPushButton::clicked, this, &TfrmBankReconcilation::GoToCheck);
    connect(lvDeposits, &lw::ui::OwnerDataView::ColumnClicked, this, [this](int column) { SortByColumn(true, column); });
    connect(lvPayments, &lw::ui::OwnerDataView::ColumnClicked, this, [this](int column) { SortByColumn(false, column); });
    // Activating a row may happen without a tick being toggled first, so the list is recorded
    // here; GoToCheck relies on it to know which registry to read.
    connect(lvDeposits, &lw::ui::OwnerDataView::RowActivated, this, [this](int) {
        FLastClicked = lvDeposits;
        GoToCheck();
    });
    connect(lvPayments, &lw::ui::OwnerDataView::RowActivated, this, [this](int) {
        FLastClicked = lvPayments;
        GoToCheck();
    });
    // The panel follows every keystroke: it shows what "Reconcile Now" would use.
    connect(ceEndingBalance, &QLineEdit::textChanged, this, [this] {
        // Without an account there is nothing to compare the typed balance with, so the panel is
        // left alone.
        if (!ComboID(cbBankAccount).isEmpty())
            RecomputeTotals();
    });

    // Comes before the assignments below, so that today's date and the empty account choice
    // replace anything the restored state may have put there.
    if (Manage())
        Manage()->RestoreFormState(this);
    dtpTo->SetValue(lw::Today());
    SetupAccountCombo(cbBankAccount, QStringLiteral("AccountType='B' or AccountType='C' and Status=1"), true);
    SetupAccountCombo(cbAccount, QStringLiteral("Status=1"), true);
    cbBankAccount->setCurrentIndex(-1);
    SelectComboID(cbAccount, CompanyDefaultAccount(QStringLiteral("Net Equity")).ToString());
    // Connected after the combo has been filled and emptied of its choice, so that building the
    // window doesn't load an account.
    connect(cbBankAccount, &TEZComboBoxEx::Changed, this, &TfrmBankReconcilation::LoadAccount);
    ApplyRights();
    RecomputeTotals();
}

TfrmBankReconcilation::~TfrmBankReconcilation()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The registries are members and are destroyed before the base class deletes the child views
    // and models. Detaching the views here keeps them from asking a model for rows of a registry
    // that is gone.
    lvDeposits->setModel(nullptr);
    lvPayments->setModel(nullptr);
    cbBankAccount->SetCollection(nullptr);
    cbAccount->SetCollection(nullptr);
}

lw::ui::OwnerDataView* TfrmBankReconcilation::MakeList(const char* name, TTickListModel* model)
{
    auto* list = new lw::ui::OwnerDataView(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->SetRoles(TTickListModel::ImageRole, -1);
    list->SetImages(TTickListModel::TickImages());
    list->SetGridLines(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(true);
    for (int i = 0; i < model->Columns().size(); ++i)
        list->setColumnWidth(i, model->Columns()[i].Width);
    // Qt sends mouse events to a scroll area's viewport and key events to the view itself, so
    // eventFilter has to watch both objects.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    return list;
}

bool TfrmBankReconcilation::Allowed(const QString& name, const QString& parent) const
{
    // No security object answers no.
    TAEApplicationSecurity* security = Manage() ? Manage()->Security() : nullptr;
    return security && security->IsAllowed(name, parent);
}

// Sets the controls according to the user's rights. "Go to Check" serves both lists and therefore
// needs both view rights, whereas GoToCheck tests just the one for the list in use.
void TfrmBankReconcilation::ApplyRights()
{
    cbAccount->setEnabled(Allowed(TASChangeAccountPostDifferenceTo::RightName(), TASChangeAccountPostDifferenceTo::RightParentName()));
    btnGoToCheck->setEnabled(Allowed(TASViewDepositDetails::RightName(), TASViewDepositDetails::RightParentName()) &&
                             Allowed(TASViewCheckDetails::RightName(), TASViewCheckDetails::RightParentName()));
    btnReconcileNow->setEnabled(Allowed(TASReconcileNow::RightName(), TASReconcileNow::RightParentName()));
    // Must come last: the line above looks at the right alone, and this call adds the condition
    // that something is ticked.
    RecomputeTotals();
}

void TfrmBankReconcilation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Rights are read anew on each show, so a change made while the window was hidden takes
    // effect.
    ApplyRights();
}

void TfrmBankReconcilation::LoadAccount()
{
    const QString account = ComboID(cbBankAccount);
    // An empty choice keeps the lists and totals as they are.
    if (!account.isEmpty())
        ShowAccount(account, ComboProperty(cbBankAccount, QStringLiteral("AccountType")).ToString());
}

void TfrmBankReconcilation::ShowAccount(const QString& account, const QString& type)
{
    // The remembered list pointed to a row of the previous contents, so "Go to Check" has to wait
    // for a new click.
    FLastClicked = nullptr;
    // The models report no rows while the registries are reloaded; the views would otherwise ask
    // for records that are just being replaced. The counts are set again once both registries are
    // filled.
    FDepositModel->SetRowCount(0);
    FPaymentModel->SetRowCount(0);
    TAEAccount bank(Manage()->Gateway());
    bank.SetObjectID(account);
    FBeginning = bank.GetAccountOpeningBalance();
    lbBeginningBalance->setText(FormatCurrencyText(FBeginning));
    // The combo is filled with types B and C, and each has its own flags for deposits. Payments
    // use the same flags for both types.
    if (type == QLatin1String("B"))
        FDeposits->Filter()->ShowFlags = 628;
    else if (type == QLatin1String("C"))
        FDeposits->Filter()->ShowFlags = 625;
    FPayments->Filter()->ShowFlags = 626;
    for (TAECheckRegistry* registry : {FDeposits.get(), FPayments.get()}) {
        registry->Filter()->SetAccount(account);
        // The first account opens the registries; later ones refresh what is already open. The
        // account filter has to be set before either call.
        if (registry->IsOpen())
            registry->Refresh();
        else
            registry->Open();
    }
    FDepositModel->SetRowCount(FDeposits->GetRecordCount());
    FPaymentModel->SetRowCount(FPayments->GetRecordCount());
    // The memos start over with the new record counts, because ids ticked for the earlier contents
    // must not be applied by a later sort.
    FDepositMemo.Reset(FDeposits->GetRecordCount());
    FPaymentMemo.Reset(FPayments->GetRecordCount());
    // Needed even though nothing is ticked yet, as the new beginning balance changes the cleared
    // balance and the difference.
    RecomputeTotals();
}

// Reloads both combos and then the account. The chosen ids are saved first and selected again
// afterwards, since reloading the items can lose the selection.
void TfrmBankReconcilation::RefreshAccount()
{
    const QString bank = ComboID(cbBankAccount);
    const QString post = ComboID(cbAccount);
    {
        // Selecting the account again would fire Changed and load it a second time. The block ends
        // with this scope, and LoadAccount then runs once, by direct call.
        const QSignalBlocker block(cbBankAccount);
        cbBankAccount->ReloadItems(false);
        cbAccount->ReloadItems(false);
        SelectComboID(cbBankAccount, bank);
        SelectComboID(cbAccount, post);
    }
    LoadAccount();
}

// Reverses the tick of one row, for the mouse as well as the space bar. The registry and the memo
// must receive the same value, or the next sort would bring back the old state.
void TfrmBankReconcilation::ToggleRow(bool deposits, int position)
{
    TAECheckRegistry& registry = deposits ? *FDeposits : *FPayments;
    TTickListModel* model = deposits ? FDepositModel : FPaymentModel;
    TAERegestryRecord* row = model->Row(position);
    // A position without a record changes nothing.
    if (!row)
        return;
    const bool ticked = !registry.Selection(position);
    registry.SetSelection(position, ticked);
    (deposits ? FDepositMemo : FPaymentMemo).Set(Check(*row).OPERATION_ID, ticked);
    // Marks the list that "Go to Check" will use.
    FLastClicked = deposits ? lvDeposits : lvPayments;
    model->RowsChanged();
    RecomputeTotals();
}

void TfrmBankReconcilation::SelectAll()
{
    TickAll(true);
}

void TfrmBankReconcilation::UnselectAll()
{
    TickAll(false);
}

// Sets or clears the ticks in both lists, then adds up once at the end.
void TfrmBankReconcilation::TickAll(bool ticked)
{
    for (const bool deposits : {true, false}) {
        TAECheckRegistry& registry = deposits ? *FDeposits : *FPayments;
        // A registry is closed until the first account has been loaded.
        if (!registry.IsOpen())
            continue;
        if (ticked)
            registry.SelectAll();
        else
            registry.ClearSelection();
        TTickListModel* model = deposits ? FDepositModel : FPaymentModel;
        // The calls above change the registry alone, so the memo is brought into line id by id.
        // The row is used without a null test, which relies on the model's row count matching the
        // registry, as ShowAccount arranges.
        for (int i = 0, count = registry.GetRecordCount(); i < count; ++i)
            (deposits ? FDepositMemo : FPaymentMemo).Set(Check(*model->Row(i)).OPERATION_ID, ticked);
        model->RowsChanged();
    }
    RecomputeTotals();
}

// Sorts one list and carries its ticks along. The totals aren't recomputed, because the same
// operations are ticked before and after.
void TfrmBankReconcilation::SortByColumn(bool deposits, int column)
{
    TAECheckRegistry& registry = deposits ? *FDeposits : *FPayments;
    TTickListModel* model = deposits ? FDepositModel : FPaymentModel;
    lw::ui::OwnerDataView* list = deposits ? lvDeposits : lvPayments;
    const TSelectionMemo& memo = deposits ? FDepositMemo : FPaymentMemo;
    // value() returns a default column for an index out of range instead of failing. Kind 0, as in
    // the tick column, ends the call below.
    const int kind = model->Columns().value(column).SortKind;
    if (kind == 0 || !registry.IsOpen() || registry.GetRecordCount() == 0)
        return;
    // Selection goes by position, so it has to be emptied before the rows move; left in place, the
    // ticks would end up on other operations.
    registry.ClearSelection();
    ToggleOrReplace(registry, kind);
    // Takes the sort image off every header, as the key may have moved to another column.
    for (int i = 0; i < model->Columns().size(); ++i)
        list->SetHeaderImage(i, -1);
    // Puts the ticks back by operation id. If operation 17 was ticked at position 0 and now stands
    // at position 4, the memo recognises the id and position 4 is selected.
    for (int i = 0, count = registry.GetRecordCount(); i < count; ++i)
        if (memo.IsSelected(Check(*model->Row(i)).OPERATION_ID))
            registry.SetSelection(i, true);
    // ToggleOrReplace leaves one key in the sorter, so Items(0) exists. Image 1 stands for
    // descending, 0 for ascending.
    list->SetHeaderImage(column, registry.Sorter()->Items(0)->Descending() ? 1 : 0);
    model->RowsChanged();
}

// Adds everything up from the ticked rows on each call instead of adjusting a running sum, so the
// result can't drift from the ticks.
void TfrmBankReconcilation::RecomputeTotals()
{
    TReconcileTotals totals;
    for (const bool deposits : {true, false}) {
        TAECheckRegistry& registry = deposits ? *FDeposits : *FPayments;
        // Before the first account is loaded, both sums and both counts stay at zero.
        if (!registry.IsOpen())
            continue;
        TTickListModel* model = deposits ? FDepositModel : FPaymentModel;
        for (int i = 0, count = registry.GetRecordCount(); i < count; ++i) {
            if (!registry.Selection(i))
                continue;
            TAECheckRegistryRecord& row = Check(*model->Row(i));
            if (deposits) {
                totals.Deposits = totals.Deposits + DepositRowAmount(row.DEPOSITS, row.AMOUNT);
                ++totals.DepositCount;
            } else {
                totals.Payments = totals.Payments + PaymentRowAmount(row);
                ++totals.PaymentCount;
            }
        }
    }
    totals.Ending = ceEndingBalance->Value();
    // With a beginning balance of 1000, ticked deposits of 500 and payments of 200, the cleared
    // balance is 1300. An ending balance of 1350 then leaves a difference of 50.
    totals.Cleared = totals.Deposits - totals.Payments + FBeginning;
    totals.Difference = totals.Ending - totals.Cleared;
    // ReconcileNow takes the difference from here, so it posts the same figure that the panel
    // shows.
    FTotals = totals;
    lvSelectedItems->item(1, 1)->setText(QString::number(totals.DepositCount));
    lvSelectedItems->item(1, 2)->setText(QString::number(totals.PaymentCount));
    lvSelectedItems->item(2, 1)->setText(FormatCurrencyText(totals.Deposits));
    lvSelectedItems->item(2, 2)->setText(FormatCurrencyText(totals.Payments));
    lvBalance->item(0, 1)->setText(FormatCurrencyText(totals.Ending));
    lvBalance->item(1, 1)->setText(FormatCurrencyText(totals.Cleared));
    lvBalance->item(2, 1)->setText(FormatCurrencyText(totals.Difference));
    // Reconciling takes at least one ticked row in either list, as well as the right to do it.
    btnReconcileNow->setEnabled(totals.DepositCount + totals.PaymentCount > 0 &&
                                Allowed(TASReconcileNow::RightName(), TASReconcileNow::RightParentName()));
}

// Turns a left click on a row, or the space bar, into a tick. Events that aren't handled here go
// on to the base class.
bool TfrmBankReconcilation::eventFilter(QObject* watched, QEvent* event)
{
    for (lw::ui::OwnerDataView* list : {lvDeposits, lvPayments}) {
        // MakeList installs the filter before its result is stored in the member, so an event can
        // arrive while a list isn't set yet.
        if (!list)
            continue;
        const bool deposits = list == lvDeposits;
        // Of a double click, Qt reports the second press as a separate event type, so the row is
        // toggled once and activation can still follow.
        if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const QModelIndex index = list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index.isValid()) {
                // The press is consumed below and never reaches the view, which therefore can't
                // move the selection itself. A click beneath the last row isn't consumed.
                list->SelectRow(index.row());
                ToggleRow(deposits, index.row());
                return true;
            }
        }
        if (watched == list && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            if (list->SelectedRow() >= 0)
                ToggleRow(deposits, list->SelectedRow());
            // The space bar is consumed even when no row is selected, so the view doesn't act on
            // it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the document behind the selected row of the list used last. Payments open as a check,
// deposits according to the stored operation type.
void TfrmBankReconcilation::GoToCheck()
{
    IManage* manage = Manage();
    if (!FLastClicked || !manage)
        return;
    const bool deposits = FLastClicked == lvDeposits;
    TAERegestryRecord* found = (deposits ? FDepositModel : FPaymentModel)->Row(FLastClicked->SelectedRow());
    if (!found)
        return;
    TAECheckRegistryRecord& row = Check(*found);
    if (!deposits) {
        // Tested here as well as on the button, because activating a row gets here without it.
        if (!Allowed(TASViewCheckDetails::RightName(), TASViewCheckDetails::RightParentName()))
            return;
        // A payment without an object id can't be opened as a check, so its operation is opened
        // instead.
        if (row.ObjectID().trimmed().isEmpty())
            manage->OpenOperationSource(row.OPERATION_ID, false);
        else
            manage->ShowWriteCheck(row.ObjectID().toInt());
        return;
    }
    if (!Allowed(TASViewDepositDetails::RightName(), TASViewDepositDetails::RightParentName()))
        return;
    // Trailing blanks of the stored type name are not part of it.
    QString kind = row.OPR_DESC;
    while (kind.endsWith(QLatin1Char(' ')))
        kind.chop(1);
    if (kind == QLatin1String("Deposit")) {
        // Reloads only when the deposit window reports true, since loading starts the tick memos
        // afresh. The row reference may be stale after that and isn't used again.
        if (manage->ShowMakeDeposits(row.OPERATION_ID.toInt()))
            LoadAccount();
    } else if (kind.startsWith(QLatin1String("Payment Received"))) {
        // Matched by its beginning, so longer type names that start with these words open here
        // too.
        manage->ShowReceivePayments(row.ObjectID().toInt());
    } else {
        manage->OpenOperationSource(row.OPERATION_ID, false);
    }
}

// Checks account, date, difference, account status and posting account in that order, and gives up
// at the first failure. Nothing is posted before the try block.
void TfrmBankReconcilation::ReconcileNow()
{
    const QString account = ComboID(cbBankAccount);
    if (account.isEmpty())
        return;
    const lw::TDateTime date = dtpTo->Value();
    // Zero is the value of an empty date.
    if (date == 0) {
        Warn(this, QStringLiteral("Cannot reconcile.\r\nYou should select correct date."));
        return;
    }
    if (Manage() && !Manage()->IsValidDate(date))
        return;
    // Brings FTotals up to date, so that the amount in the question and the amount posted come
    // from the current ticks and ending balance.
    RecomputeTotals();
    // A zero difference skips the question. Otherwise any answer but OK returns to the window with
    // the ticks in place.
    if (FTotals.Difference != Currency() &&
        lw::ui::MessageBox::Show(QStringLiteral("Warning"),
                                 QStringLiteral("Your account is not reconciled because of a difference of ") +
                                     FormatCurrencyText(FTotals.Difference) +
                                     QStringLiteral(". To accept and post this difference click the OK button. To resolve the difference "
                                                    "yourself, click the Cancel button and continue the reconciliation."),
                                 lw::mtWarning, lw::mbOK | lw::mbCancel, std::nullopt, this) != lw::mrOk)
        return;
    const Variant status = ComboProperty(cbBankAccount, QStringLiteral("Status"));
    // Only status 1 counts as active; a missing status is refused like an inactive one.
    if (status.IsEmptyOrNull() || status.ToInt() != 1) {
        Warn(this, QStringLiteral("Cannot save changes.\r\nYou can not choose inactive account in 'Account to Reconcile' ."));
        return;
    }
    // The difference needs an account of its own: none, or the reconciled one, posts nothing.
    const QString post = ComboID(cbAccount);
    if (post.isEmpty() || post == account) {
        Warn(this, QStringLiteral("Cannot reconcile.\r\nYou should select the account to post the difference to."));
        return;
    }
    try {
        TAEDataProvider* gateway = Manage()->Gateway();
        TAEAccount bank(gateway);
        bank.SetObjectID(account);
        TAEAccount other(gateway);
        other.SetObjectID(post);
        // Both registries are passed whole, with their current selection, together with the
        // difference from FTotals.
        ReconcileBank(&bank, &other, FTotals.Difference, {FDeposits.get(), FPayments.get()}, date);
    } catch (const lw::EAbort&) {
        // Handled ahead of the general case, so that an abort travels on to the caller instead of
        // being reported as an error.
        throw;
    } catch (const std::exception& e) {
        // Rolled back: the ticks stay for another try.
        lw::ui::Application::HandleException(e);
        // Leaves before RefreshAccount, which would reload the lists and start the memos over.
        return;
    }
    // After success the lists and the beginning balance are out of date, so everything is read
    // again.
    RefreshAccount();
}
