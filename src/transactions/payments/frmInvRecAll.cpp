#include "transactions/payments/frmInvRecAll.h"

#include "engine/actions/ReconcileCharges.h"
#include "transactions/payments/PaymentGrids.h"
#include "transactions/common/WindowHelpers.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/CurrencyText.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ManageUtils.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

namespace {

constexpr char WindowName[] = "Payments and Charges Reconciliation";

// A DISCOUNT or INTEREST as the row holds it (the currency text written back), 0 when it reads as none.
Currency TextAmount(const lw::db::RecordSet& set, const char* field)
{
    return PercentEntry(set.FieldByName(QLatin1String(field)).AsString(), FieldMoney(set, "CHARGES")).value_or(Currency());
}

}  // namespace

TfrmInvRecAll::TfrmInvRecAll(QWidget* owner) : TPaymentPage(owner)
{
    setObjectName(QStringLiteral("frmInvRecAll"));
    setWindowTitle(QStringLiteral("Payments and Charges Reconciliation"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGridLayout;
    QLabel* customerLabel = AddPersonCombo(cbCustomers, QStringLiteral("&Customer:"), "cbCustomers");
    QLabel* dateLabel = AddDateEdit();
    auto* accountLabel = new QLabel(QStringLiteral("&Discount Given Account:"), this);
    cbBankAccount = new TEZComboBoxEx(this);
    cbBankAccount->setObjectName(QStringLiteral("cbBankAccount"));
    cbBankAccount->setMinimumWidth(260);
    accountLabel->setBuddy(cbBankAccount);
    AddRefreshButton();
    header->addWidget(customerLabel, 0, 0);
    header->addWidget(cbCustomers, 0, 1);
    header->addWidget(dateLabel, 0, 2);
    header->addWidget(dtpEntryDate, 0, 3);
    header->addWidget(accountLabel, 1, 0);
    header->addWidget(cbBankAccount, 1, 1);
    header->addWidget(btnRefresh, 1, 3);
    header->setColumnStretch(1, 1);
    layout->addLayout(header);

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    auto* chargesTitle = new QHBoxLayout;
    chargesTitle->addWidget(new QLabel(QStringLiteral("List of Existing Charges for the Customer:"), page));
    chargesTitle->addStretch();
    cbxSpreadPayment = new QCheckBox(QStringLiteral("&Spread Selected Payment"), page);
    cbxSpreadPayment->setObjectName(QStringLiteral("cbxSpreadPayment"));
    chargesTitle->addWidget(cbxSpreadPayment);
    pageLayout->addLayout(chargesTitle);
    AddGrids(page, pageLayout, QStringLiteral("List of Existing Payments from Customer:"));
    grdBills->installEventFilter(this);
    tabs->addTab(page, QStringLiteral("Payments and Charges Reconciliation"));
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    auto* balance = new QGroupBox(QStringLiteral("Balance:"), this);
    auto* grid = new QGridLayout(balance);
    lbCAdj = TotalLabel(balance, "lbCAdj");
    lbCIntr = TotalLabel(balance, "lbCIntr");
    lbCDisc = TotalLabel(balance, "lbCDisc");
    lbPAdj = TotalLabel(balance, "lbPAdj");
    lbDiff = TotalLabel(balance, "lbDiff");
    const std::pair<const char*, QLabel*> rows[] = {{"(-) Selected Charges:", lbCAdj}, {"(-) Fin Charges:", lbCIntr},
                                                    {"(+) Discount Allowed:", lbCDisc}, {"Selected Payments:", lbPAdj},
                                                    {"Balance:", lbDiff}};
    int r = 0;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), balance), r, 0);
        grid->addWidget(value, r++, 1);
    }
    bottom->addStretch();
    bottom->addWidget(balance);
    layout->addLayout(bottom);
    AddApplyButton(layout, QStringLiteral("&Reconcile"));

    dtpEntryDate->SetValue(std::floor(lw::Today()));
    if (Manage())
        Manage()->RestoreFormState(this);
    SetupPersonCombo(cbCustomers, QStringLiteral("collections.ActivCustomers"));
    SetupAccountCombo(cbBankAccount, QStringLiteral("Status=1"));
    connect(cbCustomers, &TEZCustomComboBoxEx::Changed, this, [this] { Refresh(); });
    connect(cbxSpreadPayment, &QCheckBox::toggled, this, [this] {
        ReloadCharges();
        AmountsChanged();
    });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(btnAdjust, &QPushButton::clicked, this, [this] { btnAdjustClick(); });
    grdBills->SetOnSelect([this](int) { MarkCharge(grdBills->GetCheckState()); });
    grdCredits->SetOnSelect([this](int) { AmountsChanged(); });
    Refresh();
}

void TfrmInvRecAll::Reload()
{
    ReloadCharges();
    TAEDataProvider* gateway = RequiredGateway(WindowName);
    lw::db::RecordSetPtr credits;
    Variant result;
    gateway->OpenProc(credits, QStringLiteral("ae_br_customer_inv_credits"), QStringLiteral("subaccount_id"), {FCustomerID}, result);
    LoadCredits(*credits, "Open Amount %s", 100);
}

void TfrmInvRecAll::ReloadCharges()
{
    TAEDataProvider* gateway = RequiredGateway(WindowName);
    FCustomerID = GetComboValue(cbCustomers);
    lw::db::RecordSetPtr bills;
    Variant result;
    gateway->OpenProc(bills, QStringLiteral("ae_br_customer_inv_unpayed"), QStringLiteral("subaccount_id;show_subcharges"),
                      {FCustomerID, cbxSpreadPayment->isChecked() ? 1 : 0}, result);
    const QStringList editable = {QStringLiteral("ADJUST"), QStringLiteral("DISCOUNT"), QStringLiteral("DISCOUNT_MEMO"),
                                  QStringLiteral("INTEREST"), QStringLiteral("TOTAL")};
    const QStringList asText = {QStringLiteral("DISCOUNT"), QStringLiteral("INTEREST")};
    LoadCharges(*bills, "ADJUSTED", editable, asText);
    // The copy "Undo Changes" takes the loaded values from.
    RxMemoryDataBillUndo = std::make_unique<lw::db::MemTable>(FBills->FieldDefs());
    for (FBills->First(); !FBills->Eof(); FBills->Next()) {
        QVector<Variant> values;
        for (int i = 0; i < FBills->FieldCount(); ++i)
            values << FBills->Fields(i).Value();
        RxMemoryDataBillUndo->AppendRow(values);
    }
    FBills->First();
    grdBills->SetColumns(PaymentColumns(QStringLiteral("Pay"), 30,
                                        {{"SUBACCOUNT_ID", "Customer", 55, false},
                                         {"INVOICE_NUMBER", "Invoice #", 55, false},
                                         {"SO_NUMBER", "SO #", 55, false},
                                         {"BILL_DATE", "Date", 80, false},
                                         {"TR_NAME", "Transaction", 110, false},
                                         {"CHARGES", "Charges %s", 80, false},
                                         {"ADJUST", "Adjust %s", 80, true},
                                         {"BILL_TERM", "Term", 60, false},
                                         {"DISCOUNT", "Discount", 70, true},
                                         {"DISCOUNT_MEMO", "Discount Reason", 100, true},
                                         {"INTEREST", "Fin Chrg", 70, true},
                                         {"TOTAL", "Total %s", 80, false},
                                         {"ADJUSTED", "Open Amount %s", 100, false}},
                                        palette()));
}

void TfrmInvRecAll::MarkCharge(bool marked)
{
    if (!FBills || FBills->IsEmpty())
        return;
    const int operation = FBills->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
    FBills->Edit();
    FBills->FieldByName(QStringLiteral("ADJUST")).SetValue(marked ? FMostCharge.value(operation) : Currency());
    if (!marked) {
        FBills->FieldByName(QStringLiteral("DISCOUNT")).SetValue(FormatCurrencyText(Currency()));
        FBills->FieldByName(QStringLiteral("INTEREST")).SetValue(FormatCurrencyText(Currency()));
    }
    FBills->Post();
}

Currency TfrmInvRecAll::Entered(lw::db::MemTable& table, const char* field, const char* error)
{
    const std::optional<Currency> amount = PercentEntry(table.FieldByName(QLatin1String(field)).AsString(), FieldMoney(table, "CHARGES"));
    if (!amount) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QString::fromLatin1(error), mtError, mbOK, std::nullopt, this);
        return Currency();
    }
    return amount->RoundToCents();
}

void TfrmInvRecAll::BillBeforePost(lw::db::MemTable& table)
{
    const Currency discount = Entered(table, "DISCOUNT", "Invalid Discount Value");
    const Currency interest = Entered(table, "INTEREST", "Invalid Interest Value");
    const TChargeCheck row = CheckCharge(table, Variant(discount), Variant(interest));
    table.FieldByName(QStringLiteral("DISCOUNT")).SetValue(FormatCurrencyText(row.Discount));
    table.FieldByName(QStringLiteral("INTEREST")).SetValue(FormatCurrencyText(row.Interest));
    table.FieldByName(QStringLiteral("TOTAL")).SetValue(row.Adjust - row.Discount + row.Interest);
}

void TfrmInvRecAll::CommitChanges1Click()
{
    if (!FBills || FBills->IsEmpty() || !RxMemoryDataBillUndo)
        return;
    const int operation = FBills->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
    for (RxMemoryDataBillUndo->First(); !RxMemoryDataBillUndo->Eof(); RxMemoryDataBillUndo->Next()) {
        if (RxMemoryDataBillUndo->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger() != operation)
            continue;
        FBills->Edit();
        for (const char* field : {"ADJUST", "DISCOUNT", "DISCOUNT_MEMO", "INTEREST", "TOTAL"})
            FBills->FieldByName(QLatin1String(field)).SetValue(RxMemoryDataBillUndo->FieldByName(QLatin1String(field)).Value());
        FBills->Post();
        return;
    }
}

bool TfrmInvRecAll::eventFilter(QObject* watched, QEvent* event)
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

Currency TfrmInvRecAll::ChargeAmount(const char* field) const
{
    return TextAmount(*FBills, field);
}

void TfrmInvRecAll::AmountsChanged()
{
    FTotals = SumMarked(ChargeRows(), CreditRows(), Currency());
    const Currency balance = FTotals.Credits + FTotals.Discount - FTotals.Adjust - FTotals.Interest;
    const std::pair<QLabel*, Currency> shown[] = {{lbCAdj, FTotals.Adjust},
                                                  {lbCIntr, FTotals.Interest},
                                                  {lbCDisc, FTotals.Discount},
                                                  {lbPAdj, FTotals.Credits},
                                                  {lbDiff, balance}};
    for (const auto& [label, value] : shown)
        label->setText(FormatCurrencyText(value.RoundToCents()));
}

void TfrmInvRecAll::btnAdjustClick()
{
    // A typed amount that reads as none stops here: storing the row would make it 0.
    if (FBills && FBills->State() != lw::db::DataSetState::Browse)
        for (const auto& [field, error] : {std::pair{"DISCOUNT", "Invalid Discount Value"}, std::pair{"INTEREST", "Invalid Interest Value"}})
            if (!PercentEntry(FBills->FieldByName(QLatin1String(field)).AsString(), FieldMoney(*FBills, "CHARGES"))) {
                lw::ui::MessageBox::Show(QStringLiteral("Error"), QString::fromLatin1(error), mtError, mbOK, std::nullopt, this);
                return;
            }
    if (!ReadyToApply())
        return;
    const TReconcileChoice chosen = Chosen();
    TAEDataProvider& gateway = *RequiredGateway(WindowName);
    if (ApplyInOneTransaction(gateway, this, [&] { ReconcileCharges(gateway, chosen); }))
        Refresh();
}

TReconcileChoice TfrmInvRecAll::Chosen() const
{
    TReconcileChoice chosen;
    chosen.CustomerID = FCustomerID;
    chosen.Date = dtpEntryDate->Value();
    chosen.Charges = ChargeRows(&chosen.ChargeEntries, [&] {
        chosen.ChargePersons.push_back(FBills->FieldByName(QStringLiteral("SUBACCOUNT_ID")).AsInteger());
        chosen.DiscountMemos << FBills->FieldByName(QStringLiteral("DISCOUNT_MEMO")).AsString();
    });
    chosen.Credits = CreditRows(&chosen.CreditEntries);
    chosen.DiscountAccount = GetComboValue(cbBankAccount);
    chosen.Receivables = CompanyDefaultAccount(QStringLiteral("Accounts Receivable"));
    chosen.Equity = CompanyDefaultAccount(QStringLiteral("Net Equity"));
    chosen.Provider = Manage() ? Manage()->DataProvider() : nullptr;
    chosen.Employee = Manage() ? Manage()->CurrentEmployee() : nullptr;
    return chosen;
}
