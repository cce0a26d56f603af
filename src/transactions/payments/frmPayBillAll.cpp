#include "transactions/payments/frmPayBillAll.h"

#include "engine/actions/PayBills.h"
#include "transactions/payments/PaymentGrids.h"
#include "transactions/common/WindowHelpers.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/CurrencyText.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

using lw::db::FieldType;

namespace {

constexpr char WindowName[] = "Pay Bills";

}  // namespace

TfrmPayBillAll::TfrmPayBillAll(QWidget* owner) : TPaymentPage(owner)
{
    setObjectName(QStringLiteral("frmPayBillAll"));
    setWindowTitle(QStringLiteral("Pay Bills"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    QLabel* dateLabel = AddDateEdit();
    QLabel* vendorLabel = AddPersonCombo(cbVendors, QStringLiteral("&Vendor:"), "cbVendors");
    AddRefreshButton();
    header->addWidget(dateLabel);
    header->addWidget(dtpEntryDate);
    header->addSpacing(12);
    header->addWidget(vendorLabel);
    header->addWidget(cbVendors, 1);
    header->addWidget(btnRefresh);
    layout->addLayout(header);

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(new QLabel(QStringLiteral("List of Existing Charges for the Vendor:"), page));
    AddGrids(page, pageLayout, QStringLiteral("List of Existing Credits for Vendor:"));
    tabs->addTab(page, QStringLiteral("&PO adjustment"));
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    auto* checkBox = new QGroupBox(QStringLiteral("Details for the check:"), this);
    auto* checkForm = new QFormLayout(checkBox);
    cbBankAccount = new TEZComboBoxEx(checkBox);
    cbBankAccount->setObjectName(QStringLiteral("cbBankAccount"));
    cbBankAccount->setMinimumWidth(240);
    ceAmount = new lw::ui::CurrencyEdit(checkBox);
    ceAmount->setObjectName(QStringLiteral("ceAmount"));
    ceAmount->setAlignment(Qt::AlignRight);
    edtCheckNo = new QLineEdit(checkBox);
    edtCheckNo->setObjectName(QStringLiteral("edtCheckNo"));
    CheckBox1 = new QCheckBox(QStringLiteral("Check is to be &Printed"), checkBox);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    checkForm->addRow(QStringLiteral("Cash/&Bank Account:"), cbBankAccount);
    checkForm->addRow(QStringLiteral("&Amount:"), ceAmount);
    checkForm->addRow(QStringLiteral("Check &Number:"), edtCheckNo);
    checkForm->addRow(QString(), CheckBox1);
    bottom->addWidget(checkBox, 1);

    auto* totals = new QGroupBox(this);
    auto* grid = new QGridLayout(totals);
    lbCAdj = TotalLabel(totals, "lbCAdj");
    lbCIntr = TotalLabel(totals, "lbCIntr");
    lbCSub = TotalLabel(totals, "lbCSub");
    lbCDisc = TotalLabel(totals, "lbCDisc");
    lbCTot = TotalLabel(totals, "lbCTot");
    lbPAdj = TotalLabel(totals, "lbPAdj");
    lbPCheck = TotalLabel(totals, "lbPCheck");
    lbPTot = TotalLabel(totals, "lbPTot");
    lbDiff = TotalLabel(totals, "lbDiff");
    const auto row = [&](int r, int c, const char* caption, QLabel* value) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), totals), r, c);
        grid->addWidget(value, r, c + 1);
    };
    grid->addWidget(new QLabel(QStringLiteral("<b>Charges:</b>"), totals), 0, 0);
    row(1, 0, "Adjust:", lbCAdj);
    row(2, 0, "(+)Interest:", lbCIntr);
    row(3, 0, "SUBTOTAL:", lbCSub);
    row(4, 0, "(-)Discount:", lbCDisc);
    row(5, 0, "TOTAL:", lbCTot);
    grid->addWidget(new QLabel(QStringLiteral("<b>Payments:</b>"), totals), 0, 2);
    row(1, 2, "Adjust:", lbPAdj);
    row(2, 2, "(+):NewCheck", lbPCheck);
    row(5, 2, "TOTAL:", lbPTot);
    row(6, 2, "Difference:", lbDiff);
    bottom->addWidget(totals);
    layout->addLayout(bottom);

    AddApplyButton(layout, QStringLiteral("Pay Selected &Bills"));
    btnAdjust->setEnabled(false);

    // Creation: totals and check at zero, today, printing on; then the state and the lists.
    dtpEntryDate->SetValue(std::floor(lw::Today()));
    CheckBox1->setChecked(true);
    Recalculate(true);
    if (Manage())
        Manage()->RestoreFormState(this);
    SetupPersonCombo(cbVendors, QStringLiteral("collections.ActivVendors"));
    SetupAccountCombo(cbBankAccount, QStringLiteral("AccountType='B' or AccountType='C' and Status=1"));

    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(cbVendors, &TEZCustomComboBoxEx::Changed, this, [this] { Refresh(); });
    connect(ceAmount, &lw::ui::CurrencyEdit::ValueChanged, this, [this] { CheckAmountChanged(); });
    connect(btnAdjust, &QPushButton::clicked, this, [this] { btnAdjustClick(); });
    grdBills->SetOnSelect([this](int) { Recalculate(false); });
    grdCredits->SetOnSelect([this](int) { Recalculate(false); });
    Reload();
}

void TfrmPayBillAll::Reload()
{
    TAEDataProvider* gateway = RequiredGateway(WindowName);
    FVendorID = GetComboValue(cbVendors);
    lw::db::RecordSetPtr bills, credits;
    Variant result;
    gateway->OpenProc(bills, QStringLiteral("ae_br_vendor_bills_unpayed"), QStringLiteral("subaccount_id"), {FVendorID}, result);
    gateway->OpenProc(credits, QStringLiteral("ae_br_vendor_bills_credits"), QStringLiteral("VendorID"), {FVendorID}, result);

    LoadCharges(*bills, "ADJUST", {QStringLiteral("ADJUST"), QStringLiteral("DISCOUNT"), QStringLiteral("INTEREST")});
    LayoutBillColumns();
    LoadCredits(*credits, "Adjusted %s", 80);

    FOfferingCheck = true;
    ceAmount->SetValue(Currency());
    FOfferingCheck = false;
    FCheckAmount = Currency();
    TAECheck check(gateway);
    QString number;
    check.GetNewNumber(number);
    edtCheckNo->setText(number);
}

void TfrmPayBillAll::LayoutBillColumns()
{
    grdBills->SetColumns(PaymentColumns(QStringLiteral("Pay"), 30,
                                 {{"INVOICE_NUMBER", "Invoice #", 55, false},
                                  {"PO_NUMBER", "PO", 55, false},
                                  {"BILL_DATE", "Date", 80, false},
                                  {"TR_NAME", "Transaction", 110, false},
                                  {"CHARGES", "Charges %s", 80, false},
                                  {"ADJUST", "Adjust %s", 80, true},
                                  {"BILL_TERM", "Term", 70, false},
                                  {"DISCOUNT", "Discount %s", 80, true},
                                  {"INTEREST", "Interest %s", 80, true},
                                  {"ADJUSTED", "Adjusted %s", 80, false}},
                                 palette()));
}

void TfrmPayBillAll::Recalculate(bool afterCheckChange)
{
    if (!afterCheckChange)
        FCheckAmount = Currency();
    FTotals = SumMarked(ChargeRows(), CreditRows(), FCheckAmount);
    const std::pair<QLabel*, Currency> shown[] = {
        {lbCAdj, FTotals.Adjust},         {lbCIntr, FTotals.Interest}, {lbCSub, FTotals.Subtotal()},
        {lbCDisc, FTotals.Discount},      {lbCTot, FTotals.ChargesTotal()}, {lbPAdj, FTotals.Credits},
        {lbPCheck, FTotals.Check},        {lbPTot, FTotals.PaymentsTotal()}, {lbDiff, FTotals.Difference()}};
    for (const auto& [label, value] : shown)
        label->setText(FormatCurrencyText(value.RoundToCents()));
    btnAdjust->setEnabled(FTotals.CanPay());
    if (!afterCheckChange) {
        const Currency offer = FTotals.CheckToOffer();
        if (ceAmount->Value() != offer)
            ceAmount->SetValue(offer);   // its change recomputes with the check
        else
            CheckAmountChanged();
    }
}

void TfrmPayBillAll::CheckAmountChanged()
{
    if (FOfferingCheck)
        return;
    if (ceAmount->Value() < Currency()) {
        ceAmount->SetValue(Currency());
        return;
    }
    FCheckAmount = ceAmount->Value();
    Recalculate(true);
}

void TfrmPayBillAll::BillBeforePost(lw::db::MemTable& table)
{
    const TChargeCheck row =
        CheckCharge(table, table.FieldByName(QStringLiteral("DISCOUNT")).Value(), table.FieldByName(QStringLiteral("INTEREST")).Value());
    table.FieldByName(QStringLiteral("DISCOUNT")).SetValue(row.Discount);
    table.FieldByName(QStringLiteral("INTEREST")).SetValue(row.Interest);
}

void TfrmPayBillAll::btnAdjustClick()
{
    if (!ReadyToApply())
        return;
    if (TEzAggregableObject* bank = cbBankAccount->GetSelectedObject()) {
        if (bank->GetPropertyByName(QStringLiteral("Status"))->GetValue().ToInt() != 1) {
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You can not choose a inactive \"Cash/Bank Account\"."),
                                     mtInformation, mbOK, std::nullopt, this);
            return;
        }
    }
    const TPayBillsChoice chosen = Chosen();
    TAEDataProvider& gateway = *RequiredGateway(WindowName);
    if (ApplyInOneTransaction(gateway, this, [&] { PayBills(gateway, chosen); }))
        Refresh();
}

TPayBillsChoice TfrmPayBillAll::Chosen() const
{
    TPayBillsChoice chosen;
    chosen.VendorID = FVendorID.IsEmptyOrNull() ? QString() : FVendorID.ToString();
    chosen.Date = dtpEntryDate->Value();
    chosen.Charges = ChargeRows(&chosen.ChargeEntries);
    chosen.Credits = CreditRows(&chosen.CreditEntries);
    chosen.Check = ceAmount->Value();
    const Variant bank = GetComboValue(cbBankAccount);
    chosen.BankAccountID = bank.IsEmptyOrNull() ? QString() : bank.ToString();
    chosen.CheckNumber = edtCheckNo->text();
    chosen.CheckToPrint = CheckBox1->isChecked();
    return chosen;
}
