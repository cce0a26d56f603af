/*
 * Shows one person's open charges and credits in two check-box grids and settles the marked rows
 * in one transaction, as customer reconciliation or as vendor bill payment, depending on the
 * setup. A reload copies the rows of two stored procedures into memory tables and remembers the
 * most that each entry can settle. A stored edit is first cut to that limit, then the totals are
 * summed again. On the vendor page the totals also offer a check amount, which feeds back into
 * them. Applying stores pending edits, collects the choice, runs the engine and reloads.
 */
#include "transactions/payments/PaymentPage.h"

#include "engine/actions/PayBills.h"
#include "engine/actions/ReconcileCharges.h"
#include "transactions/common/TransactionCombos.h"
#include "transactions/common/WindowHelpers.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ManageUtils.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cmath>

namespace {

// OPERATION_ID identifies a row across the grid tables, the limit maps and the undo copy.
int EntryID(const lw::db::RecordSet& row)
{
    return row.FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
}

// Leaves the rows at their end, so the next reader has to start with First. If an entry came
// twice, its last row would count.
QHash<int, Currency> AmountByEntry(lw::db::RecordSet& rows, const char* field)
{
    QHash<int, Currency> amounts;
    for (rows.First(); !rows.Eof(); rows.Next())
        amounts.insert(EntryID(rows), FieldMoney(rows, field));
    return amounts;
}

// A cell editor is a descendant of its grid and so counts as inside. No widget counts as outside.
bool Within(const QWidget* widget, const QWidget* grid)
{
    return widget && (widget == grid || grid->isAncestorOf(widget));
}

// Each label with its caption, in rows of a grid from a given cell on.
void AddTotals(QGridLayout* grid, int row, int column, std::initializer_list<std::pair<const char*, QLabel*>> totals)
{
    for (const auto& [caption, value] : totals) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), value->parentWidget()), row, column);
        // The row moves on only after both cells are placed: a start at row 1, column 0 puts the
        // first caption in (1, 0) and its value in (1, 1).
        grid->addWidget(value, row++, column + 1);
    }
}

// Rounds for display only; the totals passed in keep their full precision.
void ShowTotals(std::initializer_list<std::pair<QLabel*, Currency>> shown)
{
    for (const auto& [label, value] : shown)
        label->setText(FormatCurrencyText(value.RoundToCents()));
}

}  // namespace

// Gathers everything in which the two pages differ as data. What differs in behaviour is decided
// elsewhere by the Customer flag.
TPaymentPageSetup PaymentPageSetup(bool customer)
{
    TPaymentPageSetup s;
    s.Customer = customer;
    const int kind = customer ? 0 : 1;
    // The texts, the customer's first.
    const std::pair<QString TPaymentPageSetup::*, std::array<const char*, 2>> texts[] = {
        {&TPaymentPageSetup::PersonCaption, {"&Customer:", "&Vendor:"}},
        {&TPaymentPageSetup::PersonCollection, {"collections.ActivCustomers", "collections.ActivVendors"}},
        {&TPaymentPageSetup::AccountFilter, {"Status=1", "AccountType='B' or AccountType='C' and Status=1"}},
        {&TPaymentPageSetup::ChargesTitle, {"List of Existing Charges for the Customer:", "List of Existing Charges for the Vendor:"}},
        {&TPaymentPageSetup::CreditsTitle, {"List of Existing Payments from Customer:", "List of Existing Credits for Vendor:"}},
        {&TPaymentPageSetup::TabCaption, {"Payments and Charges Reconciliation", "&PO adjustment"}},
        {&TPaymentPageSetup::ApplyCaption, {"&Reconcile", "Pay Selected &Bills"}},
        {&TPaymentPageSetup::ChargesProc, {"ae_br_customer_inv_unpayed", "ae_br_vendor_bills_unpayed"}},
        {&TPaymentPageSetup::ChargesParams, {"subaccount_id;show_subcharges", "subaccount_id"}},
        {&TPaymentPageSetup::CreditsProc, {"ae_br_customer_inv_credits", "ae_br_vendor_bills_credits"}},
        {&TPaymentPageSetup::CreditsParam, {"subaccount_id", "VendorID"}}};
    // Each entry names a member of the setup and its two texts; kind, 0 for the customer and 1 for
    // the vendor, picks the text.
    for (const auto& [field, values] : texts)
        s.*field = QString::fromLatin1(values[kind]);
    struct TNames {
        const char *Name, *Caption, *PersonCombo, *MostField, *CreditsAdjustedTitle;
    };
    // MostField names the column whose loaded value limits ADJUST: ADJUSTED for customers, ADJUST
    // itself as delivered for vendors.
    constexpr TNames byKind[] = {{"frmInvRecAll", "Payments and Charges Reconciliation", "cbCustomers", "ADJUSTED", "Open Amount %s"},
                                 {"frmPayBillAll", "Pay Bills", "cbVendors", "ADJUST", "Adjusted %s"}};
    s.Name = byKind[kind].Name;
    s.Caption = byKind[kind].Caption;
    s.PersonCombo = byKind[kind].PersonCombo;
    s.MostField = byKind[kind].MostField;
    s.CreditsAdjustedTitle = byKind[kind].CreditsAdjustedTitle;
    s.AccountWidth = customer ? 260 : 240;
    s.CreditsAdjustedWidth = customer ? 100 : 80;
    // AsText stays empty for vendors: DISCOUNT and INTEREST are taken as amounts and never read as
    // percentages.
    if (!customer) {
        s.Editable = {QStringLiteral("ADJUST"), QStringLiteral("DISCOUNT"), QStringLiteral("INTEREST")};
        s.ChargeColumns = {{"INVOICE_NUMBER", "Invoice #", 55, false}, {"PO_NUMBER", "PO", 55, false},
                           {"BILL_DATE", "Date", 80, false},           {"TR_NAME", "Transaction", 110, false},
                           {"CHARGES", "Charges %s", 80, false},       {"ADJUST", "Adjust %s", 80, true},
                           {"BILL_TERM", "Term", 70, false},           {"DISCOUNT", "Discount %s", 80, true},
                           {"INTEREST", "Interest %s", 80, true},      {"ADJUSTED", "Adjusted %s", 80, false}};
        return s;
    }
    // TOTAL is writable here although its column is read-only for the user, because BillBeforePost
    // stores the computed total in it.
    s.Editable = {QStringLiteral("ADJUST"), QStringLiteral("DISCOUNT"), QStringLiteral("DISCOUNT_MEMO"), QStringLiteral("INTEREST"),
                  QStringLiteral("TOTAL")};
    // DISCOUNT and INTEREST are kept as the texts typed (a percentage of the charge reads too).
    s.AsText = {QStringLiteral("DISCOUNT"), QStringLiteral("INTEREST")};
    s.ChargeColumns = {{"SUBACCOUNT_ID", "Customer", 55, false},  {"INVOICE_NUMBER", "Invoice #", 55, false},
                       {"SO_NUMBER", "SO #", 55, false},          {"BILL_DATE", "Date", 80, false},
                       {"TR_NAME", "Transaction", 110, false},    {"CHARGES", "Charges %s", 80, false},
                       {"ADJUST", "Adjust %s", 80, true},         {"BILL_TERM", "Term", 60, false},
                       {"DISCOUNT", "Discount", 70, true},        {"DISCOUNT_MEMO", "Discount Reason", 100, true},
                       {"INTEREST", "Fin Chrg", 70, true},        {"TOTAL", "Total %s", 80, false},
                       {"ADJUSTED", "Open Amount %s", 100, false}};
    return s;
}

// The order matters: the controls are built first, then the saved state is restored and the combos
// are filled, and only then are the signals connected, so that filling the combos does not start a
// reload. The first load comes last, when the handlers it relies on are in place.
TPaymentPage::TPaymentPage(const TPaymentPageSetup& setup, QWidget* owner) : QWidget(owner), FSetup(setup)
{
    setObjectName(QLatin1String(FSetup.Name));
    setWindowTitle(QLatin1String(FSetup.Caption));
    auto* layout = new QVBoxLayout(this);
    if (FSetup.Customer)
        BuildCustomerLayout(layout);
    else
        BuildVendorLayout(layout);

    // Creation: today (the vendor's totals and check at zero, printing on); then the state and the lists.
    dtpEntryDate->SetValue(std::floor(lw::Today()));
    if (!FSetup.Customer) {
        CheckBox1->setChecked(true);
        // No tables exist yet; ChargeRows and CreditRows then return no rows, so the totals show
        // zero.
        Recalculate(true);
    }
    if (Manage())
        Manage()->RestoreFormState(this);
    SetupPersonCombo(cbPerson, FSetup.PersonCollection);
    SetupAccountCombo(cbBankAccount, FSetup.AccountFilter);

    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(cbPerson, &TEZCustomComboBoxEx::Changed, this, [this] { Refresh(); });
    connect(btnAdjust, &QPushButton::clicked, this, [this] { btnAdjustClick(); });
    grdCredits->SetOnSelect([this](int) { AmountsChanged(); });
    if (FSetup.Customer) {
        // Only the charges depend on this box, so the credits keep their marks and edits.
        connect(cbxSpreadPayment, &QCheckBox::toggled, this, [this] {
            ReloadCharges();
            AmountsChanged();
        });
        // On the customer page a mark also fills in the row's amounts; storing that row then
        // updates the totals.
        grdBills->SetOnSelect([this](int) { MarkCharge(grdBills->GetCheckState()); });
        grdBills->installEventFilter(this);
        Refresh();
    } else {
        connect(ceAmount, &lw::ui::CurrencyEdit::ValueChanged, this, [this] { CheckAmountChanged(); });
        grdBills->SetOnSelect([this](int) { AmountsChanged(); });
        // Freshly loaded rows carry no marks, so the zero totals shown above still hold and are
        // not computed again.
        Reload();
    }
}

// The grids are child widgets and outlive the page's own members, so they must let go of the
// tables before those are freed.
TPaymentPage::~TPaymentPage()
{
    // Saved first, while all controls still exist.
    if (Manage())
        Manage()->SaveFormState(this);
    grdBills->SetTable(nullptr);
    grdCredits->SetTable(nullptr);
    // Destroying the children can still move the focus. Left connected, the handler would run on a
    // page whose members are already gone.
    disconnect(FLeaveGrids);
}

QLabel* TPaymentPage::AddDateEdit()
{
    auto* label = new QLabel(QStringLiteral("&Transaction Date:"), this);
    dtpEntryDate = new lw::ui::DateEdit(this);
    dtpEntryDate->setObjectName(QStringLiteral("dtpEntryDate"));
    // The buddy makes the label's Alt shortcut move the focus to the edit.
    label->setBuddy(dtpEntryDate);
    return label;
}

QLabel* TPaymentPage::AddPersonCombo()
{
    auto* label = new QLabel(FSetup.PersonCaption, this);
    cbPerson = new TEZComboBoxEx(this);
    cbPerson->setObjectName(QLatin1String(FSetup.PersonCombo));
    cbPerson->setMinimumWidth(280);
    label->setBuddy(cbPerson);
    return label;
}

// The parent differs: the vendor's combo sits in the check's group box, the customer's directly on
// the page.
void TPaymentPage::AddAccountCombo(QWidget* parent)
{
    cbBankAccount = new TEZComboBoxEx(parent);
    cbBankAccount->setObjectName(QStringLiteral("cbBankAccount"));
    cbBankAccount->setMinimumWidth(FSetup.AccountWidth);
}

void TPaymentPage::AddRefreshButton()
{
    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
}

void TPaymentPage::BuildVendorLayout(QVBoxLayout* layout)
{
    auto* header = new QHBoxLayout;
    // Qt's default tab order follows the order of creation, so here the date comes before the
    // person; the customer page creates them the other way round.
    QLabel* dateLabel = AddDateEdit();
    QLabel* personLabel = AddPersonCombo();
    AddRefreshButton();
    header->addWidget(dateLabel);
    header->addWidget(dtpEntryDate);
    header->addSpacing(12);
    header->addWidget(personLabel);
    header->addWidget(cbPerson, 1);
    header->addWidget(btnRefresh);
    layout->addLayout(header);
    AddGridsTab(layout);

    auto* bottom = new QHBoxLayout;
    auto* checkBox = new QGroupBox(QStringLiteral("Details for the check:"), this);
    auto* checkForm = new QFormLayout(checkBox);
    AddAccountCombo(checkBox);
    ceAmount = new lw::ui::CurrencyEdit(checkBox);
    ceAmount->setObjectName(QStringLiteral("ceAmount"));
    ceAmount->setAlignment(Qt::AlignRight);
    edtCheckNo = new QLineEdit(checkBox);
    edtCheckNo->setObjectName(QStringLiteral("edtCheckNo"));
    CheckBox1 = new QCheckBox(QStringLiteral("Check is to be &Printed"), checkBox);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // addRow with a text makes its own label and sets the field as its buddy, so the shortcuts
    // work without setBuddy.
    checkForm->addRow(QStringLiteral("Cash/&Bank Account:"), cbBankAccount);
    checkForm->addRow(QStringLiteral("&Amount:"), ceAmount);
    checkForm->addRow(QStringLiteral("Check &Number:"), edtCheckNo);
    checkForm->addRow(QString(), CheckBox1);
    bottom->addWidget(checkBox, 1);

    auto* totals = new QGroupBox(this);
    auto* grid = new QGridLayout(totals);
    // Each pair holds the address of a label member, so the loop creates the label and stores it
    // in one step. This has to precede AddTotals, which receives the label pointers by value.
    for (auto [label, name] : {std::pair{&lbCAdj, "lbCAdj"}, {&lbCIntr, "lbCIntr"}, {&lbCSub, "lbCSub"}, {&lbCDisc, "lbCDisc"},
                               {&lbCTot, "lbCTot"}, {&lbPAdj, "lbPAdj"}, {&lbPCheck, "lbPCheck"}, {&lbPTot, "lbPTot"},
                               {&lbDiff, "lbDiff"}})
        *label = TotalLabel(totals, name);
    grid->addWidget(new QLabel(QStringLiteral("<b>Charges:</b>"), totals), 0, 0);
    AddTotals(grid, 1, 0, {{"Adjust:", lbCAdj}, {"(+)Interest:", lbCIntr}, {"SUBTOTAL:", lbCSub}, {"(-)Discount:", lbCDisc}, {"TOTAL:", lbCTot}});
    grid->addWidget(new QLabel(QStringLiteral("<b>Payments:</b>"), totals), 0, 2);
    AddTotals(grid, 1, 2, {{"Adjust:", lbPAdj}, {"(+):NewCheck", lbPCheck}});
    // Starts at row 5 to put this TOTAL beside that of the charges, the fifth line counted from
    // row 1.
    AddTotals(grid, 5, 2, {{"TOTAL:", lbPTot}, {"Difference:", lbDiff}});
    bottom->addWidget(totals);
    layout->addLayout(bottom);

    AddApplyButton(layout);
    // Stays disabled until Recalculate finds a choice that can be paid.
    btnAdjust->setEnabled(false);
}

void TPaymentPage::BuildCustomerLayout(QVBoxLayout* layout)
{
    auto* header = new QGridLayout;
    QLabel* personLabel = AddPersonCombo();
    QLabel* dateLabel = AddDateEdit();
    auto* accountLabel = new QLabel(QStringLiteral("&Discount Given Account:"), this);
    AddAccountCombo(this);
    accountLabel->setBuddy(cbBankAccount);
    AddRefreshButton();
    header->addWidget(personLabel, 0, 0);
    header->addWidget(cbPerson, 0, 1);
    header->addWidget(dateLabel, 0, 2);
    header->addWidget(dtpEntryDate, 0, 3);
    header->addWidget(accountLabel, 1, 0);
    header->addWidget(cbBankAccount, 1, 1);
    header->addWidget(btnRefresh, 1, 3);
    header->setColumnStretch(1, 1);
    layout->addLayout(header);

    AddGridsTab(layout);

    auto* bottom = new QHBoxLayout;
    auto* balance = new QGroupBox(QStringLiteral("Balance:"), this);
    auto* grid = new QGridLayout(balance);
    // Only five of the total labels exist on this page. Recalculate also writes the other four and
    // the check controls, so it must not run for customers.
    for (auto [label, name] :
         {std::pair{&lbCAdj, "lbCAdj"}, {&lbCIntr, "lbCIntr"}, {&lbCDisc, "lbCDisc"}, {&lbPAdj, "lbPAdj"}, {&lbDiff, "lbDiff"}})
        *label = TotalLabel(balance, name);
    AddTotals(grid, 0, 0,
              {{"(-) Selected Charges:", lbCAdj}, {"(-) Fin Charges:", lbCIntr}, {"(+) Discount Allowed:", lbCDisc},
               {"Selected Payments:", lbPAdj}, {"Balance:", lbDiff}});
    bottom->addStretch();
    bottom->addWidget(balance);
    layout->addLayout(bottom);
    AddApplyButton(layout);
}

void TPaymentPage::AddGridsTab(QVBoxLayout* layout)
{
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    auto* chargesTitle = new QLabel(FSetup.ChargesTitle, page);
    // The spread box is created for customers only; code that reads it has to test the Customer
    // flag first.
    if (FSetup.Customer) {
        auto* title = new QHBoxLayout;
        title->addWidget(chargesTitle);
        title->addStretch();
        cbxSpreadPayment = new QCheckBox(QStringLiteral("&Spread Selected Payment"), page);
        cbxSpreadPayment->setObjectName(QStringLiteral("cbxSpreadPayment"));
        title->addWidget(cbxSpreadPayment);
        pageLayout->addLayout(title);
    } else {
        pageLayout->addWidget(chargesTitle);
    }
    grdBills = new TDBCheckBoxedGrid(page);
    grdBills->setObjectName(QStringLiteral("grdBills"));
    grdBills->SetCheckFieldname(QStringLiteral("Pay"));
    pageLayout->addWidget(grdBills, 3);
    pageLayout->addWidget(new QLabel(FSetup.CreditsTitle, page));
    grdCredits = new TDBCheckBoxedGrid(page);
    grdCredits->setObjectName(QStringLiteral("grdCredits"));
    grdCredits->SetCheckFieldname(QStringLiteral("Select"));
    pageLayout->addWidget(grdCredits, 2);
    for (TDBCheckBoxedGrid* grid : {grdBills, grdCredits})
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Leaving a grid for another control of the window stores its pending edit, so the
    // totals count it at once (the cell editor has already handed its text to the row).
    // A box the row's checks show takes the focus too, while the row is being stored:
    // that is no leaving.
    FLeaveGrids = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The new widget is null when the application itself loses the focus; the edit then stays
        // pending as well.
        if (!now || now->window() != window())
            return;
        // Moving from one grid to the other also counts as leaving the first.
        for (TDBCheckBoxedGrid* grid : {grdBills, grdCredits})
            if (Within(old, grid) && !Within(now, grid))
                grid->PostEdits();
    });
    tabs->addTab(page, FSetup.TabCaption);
    layout->addWidget(tabs, 1);
}

void TPaymentPage::AddApplyButton(QVBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAdjust = new QPushButton(FSetup.ApplyCaption, this);
    btnAdjust->setObjectName(QStringLiteral("btnAdjust"));
    buttons->addWidget(btnAdjust);
    layout->addLayout(buttons);
}

// Reload alone does not sum the rows again; without the second step the totals of the previous
// person would stay on screen.
void TPaymentPage::Refresh()
{
    Reload();
    AmountsChanged();
}

void TPaymentPage::Reload()
{
    // Must come first: it reads the selected person into FPersonID, which the query for the
    // credits uses.
    ReloadCharges();
    TAEDataProvider* gateway = RequiredGateway(FSetup.Caption);
    lw::db::RecordSetPtr credits;
    Variant result;
    gateway->OpenProc(credits, FSetup.CreditsProc, FSetup.CreditsParam, {FPersonID}, result);
    // The limits are taken from the procedure's rows, not from the editable copy, so that later
    // edits are always measured against the loaded amounts.
    FMostCredit = AmountByEntry(*credits, "USABLE_AMOUNT");
    FillPaymentGrid(FCredits, grdCredits, *credits, {QStringLiteral("USABLE_AMOUNT")});
    // Every fill creates a new table, so both handlers have to be set again each time.
    FCredits->SetBeforePost([this](lw::db::MemTable& table) { CreditBeforePost(table); });
    FCredits->SetAfterPost([this](lw::db::MemTable&) { AmountsChanged(); });
    grdCredits->SetColumns(PaymentColumns(QStringLiteral("Select"), 40,
                                          {{"ENTRY_DATE", "Date", 80, false},
                                           {"SOURCE_NUMBER", "Source Number", 100, false},
                                           {"TR_NAME", "Transaction", 190, false},
                                           {"AMOUNT", "Payment %s", 80, false},
                                           {"USABLE_AMOUNT", "Adjust Now", 80, true},
                                           {"ADJUSTED", FSetup.CreditsAdjustedTitle, FSetup.CreditsAdjustedWidth, false}},
                                          palette()));
    // The customer page has no check controls; the lines below would use pointers that were never
    // set.
    if (FSetup.Customer)
        return;
    // Setting the value may signal a change; the flag makes CheckAmountChanged ignore it, so the
    // reset does not trigger a recalculation in the middle of a reload.
    FOfferingCheck = true;
    ceAmount->SetValue(Currency());
    FOfferingCheck = false;
    // Cleared by hand, because the handler that normally copies the edit's value was held back.
    FCheckAmount = Currency();
    TAECheck check(gateway);
    QString number;
    check.GetNewNumber(number);
    // A number typed by the user is replaced on every reload.
    edtCheckNo->setText(number);
}

// Also runs alone when the spread box is switched, and therefore fetches the gateway and the
// person itself. It raises when there is no connection.
void TPaymentPage::ReloadCharges()
{
    TAEDataProvider* gateway = RequiredGateway(FSetup.Caption);
    // Kept from the moment of loading, so applying uses the person whose rows are shown.
    FPersonID = GetComboValue(cbPerson);
    lw::db::RecordSetPtr bills;
    Variant result;
    // The values must follow the order of the names in ChargesParams: subaccount_id, then
    // show_subcharges for customers.
    QVector<Variant> params = {FPersonID};
    if (FSetup.Customer)
        params << Variant(cbxSpreadPayment->isChecked() ? 1 : 0);
    gateway->OpenProc(bills, FSetup.ChargesProc, FSetup.ChargesParams, params, result);
    FMostCharge = AmountByEntry(*bills, FSetup.MostField);
    FillPaymentGrid(FBills, grdBills, *bills, FSetup.Editable, FSetup.AsText);
    FBills->SetBeforePost([this](lw::db::MemTable& table) { BillBeforePost(table); });
    FBills->SetAfterPost([this](lw::db::MemTable&) { AmountsChanged(); });
    if (FSetup.Customer) {
        // A copy of the rows as loaded, with DISCOUNT and INTEREST already as text. It has the
        // same fields as FBills, so values can be passed by position and later restored by name.
        RxMemoryDataBillUndo = std::make_unique<lw::db::MemTable>(FBills->FieldDefs());
        for (FBills->First(); !FBills->Eof(); FBills->Next()) {
            QVector<Variant> values;
            for (int i = 0; i < FBills->FieldCount(); ++i)
                values << FBills->Fields(i).Value();
            RxMemoryDataBillUndo->AppendRow(values);
        }
        // The copying left the table at its end; the grid should start on the first row.
        FBills->First();
    }
    grdBills->SetColumns(PaymentColumns(QStringLiteral("Pay"), 30, FSetup.ChargeColumns, palette()));
}

// Runs after each stored row and after a mark changes; the vendor page goes on to Recalculate,
// which handles the check too.
void TPaymentPage::AmountsChanged()
{
    if (!FSetup.Customer) {
        Recalculate(false);
        return;
    }
    FTotals = SumMarked(ChargeRows(), CreditRows(), Currency());
    // Credits 100, discount 5, adjust 90 and interest 2 leave a balance of 13.
    const Currency balance = FTotals.Credits + FTotals.Discount - FTotals.Adjust - FTotals.Interest;
    ShowTotals({{lbCAdj, FTotals.Adjust}, {lbCIntr, FTotals.Interest}, {lbCDisc, FTotals.Discount}, {lbPAdj, FTotals.Credits},
                {lbDiff, balance}});
}

// With false, after marks or amounts changed, the check is set aside, the rows are summed and a
// new check amount is offered, replacing a typed one. With true, after the check itself changed,
// the totals are summed with that check and nothing is offered, which ends the round trip through
// CheckAmountChanged.
void TPaymentPage::Recalculate(bool afterCheckChange)
{
    // The offer must come from the rows alone, without the check offered before.
    if (!afterCheckChange)
        FCheckAmount = Currency();
    FTotals = SumMarked(ChargeRows(), CreditRows(), FCheckAmount);
    ShowTotals({{lbCAdj, FTotals.Adjust},
                {lbCIntr, FTotals.Interest},
                {lbCSub, FTotals.Subtotal()},
                {lbCDisc, FTotals.Discount},
                {lbCTot, FTotals.ChargesTotal()},
                {lbPAdj, FTotals.Credits},
                {lbPCheck, FTotals.Check},
                {lbPTot, FTotals.PaymentsTotal()},
                {lbDiff, FTotals.Difference()}});
    btnAdjust->setEnabled(FTotals.CanPay());
    if (!afterCheckChange) {
        const Currency offer = FTotals.CheckToOffer();
        // An equal value would signal no change. If the edit already shows 200 and the offer is
        // 200, FCheckAmount was just cleared to 0, so the handler is called directly to bring the
        // 200 back into the totals.
        if (ceAmount->Value() != offer)
            ceAmount->SetValue(offer);   // its change recomputes with the check
        else
            CheckAmountChanged();
    }
}

void TPaymentPage::CheckAmountChanged()
{
    if (FOfferingCheck)
        return;
    // A negative amount becomes 0; that change calls this handler again, and the second call does
    // the recalculation.
    if (ceAmount->Value() < Currency()) {
        ceAmount->SetValue(Currency());
        return;
    }
    FCheckAmount = ceAmount->Value();
    Recalculate(true);
}

// Works on the grid's current row, the one whose mark was just switched, and only on the customer
// page. Storing the row runs BillBeforePost, which renews TOTAL, and then AmountsChanged.
void TPaymentPage::MarkCharge(bool marked)
{
    if (!FBills || FBills->IsEmpty())
        return;
    FBills->Edit();
    // With 150 open, marking sets ADJUST to 150 and clearing the mark sets it to 0. An entry
    // without a limit counts as 0.
    FBills->FieldByName(QStringLiteral("ADJUST")).SetValue(marked ? FMostCharge.value(EntryID(*FBills)) : Currency());
    if (!marked) {
        // These two are text fields on the customer page, so zero is written in its currency text.
        FBills->FieldByName(QStringLiteral("DISCOUNT")).SetValue(FormatCurrencyText(Currency()));
        FBills->FieldByName(QStringLiteral("INTEREST")).SetValue(FormatCurrencyText(Currency()));
    }
    FBills->Post();
}

// Reads a typed discount or interest. Text that cannot be read, an empty one included, shows the
// error and counts as 0, and the row is still stored.
Currency TPaymentPage::Entered(lw::db::MemTable& table, const char* field, const char* error)
{
    // A percentage refers to CHARGES, not to ADJUST: "5%" on charges of 250 gives 12.50 even if
    // only 100 is being settled.
    const std::optional<Currency> amount = PercentEntry(table.FieldByName(QLatin1String(field)).AsString(), FieldMoney(table, "CHARGES"));
    if (!amount) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QString::fromLatin1(error), mtError, mbOK, std::nullopt, this);
        return Currency();
    }
    return amount->RoundToCents();
}

// Runs before each changed charge row is stored and writes the corrected amounts into that same
// row, so what the totals read afterwards has already been checked.
void TPaymentPage::BillBeforePost(lw::db::MemTable& table)
{
    if (!FSetup.Customer) {
        const TChargeCheck row = CheckCharge(table, table.FieldByName(QStringLiteral("DISCOUNT")).Value(),
                                             table.FieldByName(QStringLiteral("INTEREST")).Value());
        table.FieldByName(QStringLiteral("DISCOUNT")).SetValue(row.Discount);
        table.FieldByName(QStringLiteral("INTEREST")).SetValue(row.Interest);
        return;
    }
    // The texts become amounts first, because CheckCharge has to compare the discount with ADJUST.
    const Currency discount = Entered(table, "DISCOUNT", "Invalid Discount Value");
    const Currency interest = Entered(table, "INTEREST", "Invalid Interest Value");
    const TChargeCheck row = CheckCharge(table, Variant(discount), Variant(interest));
    // Written back as an amount, so a typed "5%" turns into its value and the next store does not
    // apply the percentage again.
    table.FieldByName(QStringLiteral("DISCOUNT")).SetValue(FormatCurrencyText(row.Discount));
    table.FieldByName(QStringLiteral("INTEREST")).SetValue(FormatCurrencyText(row.Interest));
    // Uses the corrected amounts: adjust 100, discount 5 and interest 2 give 97.
    table.FieldByName(QStringLiteral("TOTAL")).SetValue(row.Adjust - row.Discount + row.Interest);
}

// Puts the current charge back to its amounts at the last load, taken from the undo copy by entry.
// The mark is not touched. Vendors have no undo copy, so nothing happens there.
void TPaymentPage::CommitChanges1Click()
{
    if (!FBills || FBills->IsEmpty() || !RxMemoryDataBillUndo)
        return;
    const int operation = EntryID(*FBills);
    for (RxMemoryDataBillUndo->First(); !RxMemoryDataBillUndo->Eof(); RxMemoryDataBillUndo->Next()) {
        if (EntryID(*RxMemoryDataBillUndo) != operation)
            continue;
        FBills->Edit();
        for (const char* field : {"ADJUST", "DISCOUNT", "DISCOUNT_MEMO", "INTEREST", "TOTAL"})
            FBills->FieldByName(QLatin1String(field)).SetValue(RxMemoryDataBillUndo->FieldByName(QLatin1String(field)).Value());
        // Storing runs BillBeforePost on the restored values too, so TOTAL is computed from them
        // again.
        FBills->Post();
        return;
    }
}

// Ctrl+F11 on the charges grid restores the current row and is consumed; other keys pass on. With
// another modifier held as well, the combination does not match.
bool TPaymentPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdBills && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F11 && key->modifiers() == Qt::ControlModifier) {
            CommitChanges1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Reads a discount or interest of the current row as money, whether the page keeps it as text or
// as an amount. Unlike Entered, it shows no error, since it runs for every row on each
// recalculation.
Currency TPaymentPage::ChargeAmount(const char* field) const
{
    if (!FSetup.AsText.contains(QLatin1String(field)))
        return FieldMoney(*FBills, field);
    // The currency text written back, 0 when it reads as none.
    return PercentEntry(FBills->FieldByName(QLatin1String(field)).AsString(), FieldMoney(*FBills, "CHARGES")).value_or(Currency());
}

// The part of the row check that both pages share. It stores ADJUST itself and returns the rest,
// because customers keep discount and interest as text and vendors as amounts.
TChargeCheck TPaymentPage::CheckCharge(lw::db::MemTable& table, const Variant& discount, const Variant& interest)
{
    // An entry missing from the map has a limit of 0, which would cut ADJUST to 0.
    const TChargeCheck row =
        CheckChargeRow(table.FieldByName(QStringLiteral("ADJUST")).Value(), discount, interest, FMostCharge.value(EntryID(table)));
    if (!row.Warning.isEmpty())
        Warn(this, row.Warning);
    table.FieldByName(QStringLiteral("ADJUST")).SetValue(row.Adjust);
    return row;
}

// Typing 100 for a credit with 80 usable shows the warning and stores 80.
void TPaymentPage::CreditBeforePost(lw::db::MemTable& table)
{
    const TCreditCheck row = CheckCreditRow(table.FieldByName(QStringLiteral("USABLE_AMOUNT")).Value(), FMostCredit.value(EntryID(table)));
    if (!row.Warning.isEmpty())
        Warn(this, row.Warning);
    table.FieldByName(QStringLiteral("USABLE_AMOUNT")).SetValue(row.Usable);
}

// Returns all rows, marked or not, each with its flag. operations gets one entry per row at the
// same index, and alsoRead runs while that row is current, so a caller can collect further fields
// in step.
std::vector<TPayCharge> TPaymentPage::ChargeRows(std::vector<int>* operations, const std::function<void()>& alsoRead) const
{
    std::vector<TPayCharge> rows;
    if (!FBills)
        return rows;
    // The marks and fields are read through the table's position, so the walk moves it even though
    // the method is const; the user's row is restored below.
    const int current = FBills->RecNo();
    for (FBills->First(); !FBills->Eof(); FBills->Next()) {
        rows.push_back({grdBills->GetCheckState(), FieldMoney(*FBills, "ADJUST"), ChargeAmount("DISCOUNT"), ChargeAmount("INTEREST")});
        if (operations)
            operations->push_back(EntryID(*FBills));
        if (alsoRead)
            alsoRead();
    }
    if (current > 0)
        FBills->SetRecNo(current);
    return rows;
}

std::vector<TPayCredit> TPaymentPage::CreditRows(std::vector<int>* operations) const
{
    return MarkedCredits(FCredits.get(), grdCredits, operations);
}

// Must succeed before the choice is collected: the rows are read from the tables, and an edit
// still open in a grid would be missing from them.
bool TPaymentPage::ReadyToApply()
{
    // A refusal from either grid stops here, before anything is stored; the second grid is not
    // asked once the first has refused.
    if (grdBills->SayRefusal() || grdCredits->SayRefusal())
        return false;
    grdBills->PostEdits();
    grdCredits->PostEdits();
    // Shown last, so edits are already stored and corrected even when the date is turned down.
    return AcceptEntryDate(dtpEntryDate->Value(), this);
}

void TPaymentPage::btnAdjustClick()
{
    // A typed customer amount that reads as none stops here: storing the row would make it 0.
    if (FSetup.Customer && FBills && FBills->State() != lw::db::DataSetState::Browse)
        for (const auto& [field, error] : {std::pair{"DISCOUNT", "Invalid Discount Value"}, std::pair{"INTEREST", "Invalid Interest Value"}})
            if (!PercentEntry(FBills->FieldByName(QLatin1String(field)).AsString(), FieldMoney(*FBills, "CHARGES"))) {
                lw::ui::MessageBox::Show(QStringLiteral("Error"), QString::fromLatin1(error), mtError, mbOK, std::nullopt, this);
                return;
            }
    if (!ReadyToApply())
        return;
    // On the customer page this combo holds the discount account, so the test of the bank account
    // is for vendors only. With nothing selected the test is passed over, and the choice carries
    // an empty account.
    TEzAggregableObject* bank = FSetup.Customer ? nullptr : cbBankAccount->GetSelectedObject();
    if (bank && bank->GetPropertyByName(QStringLiteral("Status"))->GetValue().ToInt() != 1) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You can not choose a inactive \"Cash/Bank Account\"."),
                                 mtInformation, mbOK, std::nullopt, this);
        return;
    }
    TAEDataProvider& gateway = *RequiredGateway(FSetup.Caption);
    bool applied = false;
    if (FSetup.Customer) {
        // The choice is collected before the transaction begins, so the transaction spans only the
        // engine's work.
        const TReconcileChoice chosen = ReconcileChosen();
        applied = ApplyInOneTransaction(gateway, this, [&] { ReconcileCharges(gateway, chosen); });
    } else {
        const TPayBillsChoice chosen = PayBillsChosen();
        applied = ApplyInOneTransaction(gateway, this, [&] { PayBills(gateway, chosen); });
    }
    // Reloading would drop the marks and edits, so it happens only after a commit; after a failure
    // they remain for another attempt.
    if (applied)
        Refresh();
}

// Copies the vendor page into plain values for the engine. Nothing in it points back to the grids,
// so moving their rows later does not affect it.
TPayBillsChoice TPaymentPage::PayBillsChosen() const
{
    TPayBillsChoice chosen;
    chosen.VendorID = FPersonID.IsEmptyOrNull() ? QString() : FPersonID.ToString();
    chosen.Date = dtpEntryDate->Value();
    // ChargeRows fills Charges and ChargeEntries together; the same index in both means the same
    // bill. The credits work alike.
    chosen.Charges = ChargeRows(&chosen.ChargeEntries);
    chosen.Credits = CreditRows(&chosen.CreditEntries);
    chosen.Check = ceAmount->Value();
    const Variant bank = GetComboValue(cbBankAccount);
    chosen.BankAccountID = bank.IsEmptyOrNull() ? QString() : bank.ToString();
    chosen.CheckNumber = edtCheckNo->text();
    chosen.CheckToPrint = CheckBox1->isChecked();
    return chosen;
}

// Collects the customer page in the same way, with a person and a discount reason for each charge.
TReconcileChoice TPaymentPage::ReconcileChosen() const
{
    TReconcileChoice chosen;
    chosen.CustomerID = FPersonID;
    chosen.Date = dtpEntryDate->Value();
    // Charges, ChargeEntries, ChargePersons and DiscountMemos grow by one per row, unmarked rows
    // included, so their indexes agree. The person comes from the row's SUBACCOUNT_ID, not from
    // the combo.
    chosen.Charges = ChargeRows(&chosen.ChargeEntries, [&] {
        chosen.ChargePersons.push_back(FBills->FieldByName(QStringLiteral("SUBACCOUNT_ID")).AsInteger());
        chosen.DiscountMemos << FBills->FieldByName(QStringLiteral("DISCOUNT_MEMO")).AsString();
    });
    chosen.Credits = CreditRows(&chosen.CreditEntries);
    chosen.DiscountAccount = GetComboValue(cbBankAccount);
    // Both accounts are looked up by name each time the choice is collected, not kept from an
    // earlier one.
    chosen.Receivables = CompanyDefaultAccount(QStringLiteral("Accounts Receivable"));
    chosen.Equity = CompanyDefaultAccount(QStringLiteral("Net Equity"));
    chosen.Provider = Manage() ? Manage()->DataProvider() : nullptr;
    chosen.Employee = Manage() ? Manage()->CurrentEmployee() : nullptr;
    return chosen;
}
