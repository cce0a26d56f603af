#include "transactions/payments/frmPayBillAll.h"

#include "codes/LedgerCodes.h"
#include "transactions/payments/PaymentGrids.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/CurrencyText.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEAdjustment.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/operations/AEPerson.h"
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
#include <map>

using lw::db::FieldType;

namespace {

TAEDataProvider* Gateway()
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    if (!gateway)
        throw lw::Exception(QStringLiteral("Pay Bills: no database connection."));
    return gateway;
}



}  // namespace

TfrmPayBillAll::TfrmPayBillAll(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmPayBillAll"));
    setWindowTitle(QStringLiteral("Pay Bills"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("&Transaction Date:"), this);
    dtpEntryDate = new lw::ui::DateEdit(this);
    dtpEntryDate->setObjectName(QStringLiteral("dtpEntryDate"));
    dateLabel->setBuddy(dtpEntryDate);
    auto* vendorLabel = new QLabel(QStringLiteral("&Vendor:"), this);
    cbVendors = new TEZComboBoxEx(this);
    cbVendors->setObjectName(QStringLiteral("cbVendors"));
    cbVendors->setMinimumWidth(280);
    vendorLabel->setBuddy(cbVendors);
    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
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
    grdBills = new TDBCheckBoxedGrid(page);
    grdBills->setObjectName(QStringLiteral("grdBills"));
    grdBills->SetCheckFieldname(QStringLiteral("Pay"));
    pageLayout->addWidget(grdBills, 3);
    pageLayout->addWidget(new QLabel(QStringLiteral("List of Existing Credits for Vendor:"), page));
    grdCredits = new TDBCheckBoxedGrid(page);
    grdCredits->setObjectName(QStringLiteral("grdCredits"));
    grdCredits->SetCheckFieldname(QStringLiteral("Select"));
    pageLayout->addWidget(grdCredits, 2);
    for (TDBCheckBoxedGrid* grid : {grdBills, grdCredits})
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAdjust = new QPushButton(QStringLiteral("Pay Selected &Bills"), this);
    btnAdjust->setObjectName(QStringLiteral("btnAdjust"));
    btnAdjust->setEnabled(false);
    buttons->addWidget(btnAdjust);
    layout->addLayout(buttons);

    // Creation: totals and check at zero, today, printing on; then the state and the lists.
    dtpEntryDate->SetValue(std::floor(lw::Today()));
    CheckBox1->setChecked(true);
    Recalculate(true);
    if (Manage())
        Manage()->RestoreFormState(this);
    SetupPersonCombo(cbVendors, QStringLiteral("collections.ActivVendors"));
    SetupAccountCombo(cbBankAccount, QStringLiteral("AccountType='B' or AccountType='C' and Status=1"));

    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        Reload();
        Recalculate(false);
    });
    connect(cbVendors, &TEZCustomComboBoxEx::Changed, this, [this] {
        Reload();
        Recalculate(false);
    });
    connect(ceAmount, &lw::ui::CurrencyEdit::ValueChanged, this, [this] { CheckAmountChanged(); });
    connect(btnAdjust, &QPushButton::clicked, this, [this] { btnAdjustClick(); });
    grdBills->SetOnSelect([this](int) { Recalculate(false); });
    grdCredits->SetOnSelect([this](int) { Recalculate(false); });
    Reload();
}

TfrmPayBillAll::~TfrmPayBillAll()
{
    if (Manage())
        Manage()->SaveFormState(this);
    grdBills->SetTable(nullptr);
    grdCredits->SetTable(nullptr);
}

void TfrmPayBillAll::Reload()
{
    TAEDataProvider* gateway = Gateway();
    FVendorID = GetComboValue(cbVendors);
    lw::db::RecordSetPtr bills, credits;
    Variant result;
    gateway->OpenProc(bills, QStringLiteral("ae_br_vendor_bills_unpayed"), QStringLiteral("subaccount_id"), {FVendorID}, result);
    gateway->OpenProc(credits, QStringLiteral("ae_br_vendor_bills_credits"), QStringLiteral("VendorID"), {FVendorID}, result);

    FMostCharge.clear();
    for (bills->First(); !bills->Eof(); bills->Next())
        FMostCharge.insert(bills->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger(), FieldMoney(*bills, "ADJUST"));
    FillPaymentGrid(FBills, grdBills, *bills, {QStringLiteral("ADJUST"), QStringLiteral("DISCOUNT"), QStringLiteral("INTEREST")});
    FBills->SetBeforePost([this](lw::db::MemTable& table) { BillBeforePost(table); });
    FBills->SetAfterPost([this](lw::db::MemTable&) { Recalculate(false); });
    LayoutBillColumns();

    FMostCredit.clear();
    for (credits->First(); !credits->Eof(); credits->Next())
        FMostCredit.insert(credits->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger(), FieldMoney(*credits, "USABLE_AMOUNT"));
    FillPaymentGrid(FCredits, grdCredits, *credits, {QStringLiteral("USABLE_AMOUNT")});
    FCredits->SetBeforePost([this](lw::db::MemTable& table) { CreditBeforePost(table); });
    FCredits->SetAfterPost([this](lw::db::MemTable&) { Recalculate(false); });
    LayoutCreditColumns();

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

void TfrmPayBillAll::LayoutCreditColumns()
{
    grdCredits->SetColumns(PaymentColumns(QStringLiteral("Select"), 40,
                                   {{"ENTRY_DATE", "Date", 80, false},
                                    {"SOURCE_NUMBER", "Source Number", 100, false},
                                    {"TR_NAME", "Transaction", 190, false},
                                    {"AMOUNT", "Payment %s", 80, false},
                                    {"USABLE_AMOUNT", "Adjust Now", 80, true},
                                    {"ADJUSTED", "Adjusted %s", 80, false}},
                                   palette()));
}

std::vector<TPayCharge> TfrmPayBillAll::ChargeRows(std::vector<int>* operations) const
{
    std::vector<TPayCharge> rows;
    if (!FBills)
        return rows;
    const int current = FBills->RecNo();
    for (FBills->First(); !FBills->Eof(); FBills->Next()) {
        rows.push_back({grdBills->GetCheckState(), FieldMoney(*FBills, "ADJUST"), FieldMoney(*FBills, "DISCOUNT"), FieldMoney(*FBills, "INTEREST")});
        if (operations)
            operations->push_back(FBills->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger());
    }
    if (current > 0)
        FBills->SetRecNo(current);
    return rows;
}

std::vector<TPayCredit> TfrmPayBillAll::CreditRows(std::vector<int>* operations) const
{
    return MarkedCredits(FCredits.get(), grdCredits, operations);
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
    const int operation = table.FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
    const TChargeCheck row = CheckChargeRow(table.FieldByName(QStringLiteral("ADJUST")).Value(),
                                            table.FieldByName(QStringLiteral("DISCOUNT")).Value(),
                                            table.FieldByName(QStringLiteral("INTEREST")).Value(), FMostCharge.value(operation));
    if (!row.Warning.isEmpty())
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), row.Warning, mtWarning, mbOK, std::nullopt, this);
    table.FieldByName(QStringLiteral("ADJUST")).SetValue(row.Adjust);
    table.FieldByName(QStringLiteral("DISCOUNT")).SetValue(row.Discount);
    table.FieldByName(QStringLiteral("INTEREST")).SetValue(row.Interest);
}

void TfrmPayBillAll::CreditBeforePost(lw::db::MemTable& table)
{
    const int operation = table.FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
    const TCreditCheck row = CheckCreditRow(table.FieldByName(QStringLiteral("USABLE_AMOUNT")).Value(), FMostCredit.value(operation));
    if (!row.Warning.isEmpty())
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), row.Warning, mtWarning, mbOK, std::nullopt, this);
    table.FieldByName(QStringLiteral("USABLE_AMOUNT")).SetValue(row.Usable);
}

void TfrmPayBillAll::btnAdjustClick()
{
    grdBills->PostEdits();
    grdCredits->PostEdits();
    const lw::TDateTime date = dtpEntryDate->Value();
    if (date == 0) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should select correct date."), mtInformation, mbOK,
                                 std::nullopt, this);
        return;
    }
    if (!Manage() || !Manage()->IsValidDate(date))
        return;
    if (TEzAggregableObject* bank = cbBankAccount->GetSelectedObject()) {
        if (bank->GetPropertyByName(QStringLiteral("Status"))->GetValue().ToInt() != 1) {
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You can not choose a inactive \"Cash/Bank Account\"."),
                                     mtInformation, mbOK, std::nullopt, this);
            return;
        }
    }
    if (!ApplyInOneTransaction(*Gateway(), this, [this] { PaySelectedBills(); }))
        return;
    Reload();
    Recalculate(false);
}

Variant TfrmPayBillAll::DefaultAccount(const QString& procedure, const char* label) const
{
    Variant result;
    Gateway()->ExecProc(procedure, QString(), {}, result);
    if (result.IsEmptyOrNull() || result.ToInt() <= 0)
        RefuseMissingDefaultAccount(QLatin1String(label));
    return result;
}

void TfrmPayBillAll::PaySelectedBills()
{
    TAEDataProvider* gateway = Gateway();
    std::vector<int> chargeEntries, creditEntries;
    std::vector<TPayCharge> charges = ChargeRows(&chargeEntries);
    const std::vector<TPayCredit> credits = CreditRows(&creditEntries);
    const TPayTotals sums = SumMarked(charges, credits, Currency());
    const Currency check = ceAmount->Value();
    const lw::TDateTime date = dtpEntryDate->Value();
    const QString vendorId = FVendorID.IsEmptyOrNull() ? QString() : FVendorID.ToString();

    // Every default account the apply needs is known before anything is written.
    const Variant discountAccount =
        sums.Discount != Currency() ? DefaultAccount(QStringLiteral("GetDiscountReceiveAccount"), "Discount Received") : Variant::Null();
    const Variant surchargeAccount =
        sums.Interest != Currency() ? DefaultAccount(QStringLiteral("GetSurchargeAccount"), "Surcharge") : Variant::Null();

    Variant checkEntry;
    if (check != Currency()) {
        TAECheck cheque(gateway);
        cheque.SetEntryDate(date);
        auto payee = std::make_unique<TAEVendor>(gateway);
        payee->SetObjectID(vendorId);
        payee->Load();
        cheque.SetOrigin(std::move(payee));
        auto bank = std::make_unique<TAEAccount>(gateway);
        bank->SetObjectID(GetComboValue(cbBankAccount).IsEmptyOrNull() ? QString() : GetComboValue(cbBankAccount).ToString());
        cheque.SetBankAccount(std::move(bank));
        cheque.SetAmount(check);
        cheque.SetNumber(edtCheckNo->text());
        cheque.SetToPrint(CheckBox1->isChecked() ? 1 : 0);
        cheque.WriteCheck();
        cheque.GetHeaderRecordID(checkEntry);
    }

    TAEVendor vendor(gateway);
    vendor.SetObjectID(vendorId);
    if (sums.Discount != Currency() || sums.Interest != Currency())
        vendor.Load();
    // One entry of two lines between the vendor's account and another; the vendor's line first.
    const auto entry = [&](const QString& description, const char* type, const Variant& other, Currency amount, bool vendorDebited) {
        auto operation = std::make_unique<TAEOperation>(gateway);
        operation->SetEntryDate(date);
        operation->SetDescription(description);
        operation->SetSubaccount(&vendor);
        operation->SetOperationType(QString::fromLatin1(type));
        const QString vendorAccount = vendor.Account() ? vendor.Account()->ObjectID() : QString();
        const auto line = [&](bool ofVendor, bool debit) {
            TAETransaction* t = operation->Transactions().Add();
            if (ofVendor)
                t->SetSubaccount(&vendor);
            t->Account()->SetObjectID(ofVendor ? vendorAccount : other.ToString());
            auto effecting = std::make_unique<TAEAccount>(gateway);
            effecting->SetObjectID(ofVendor ? other.ToString() : vendorAccount);
            t->SetEffectingAccount(std::move(effecting));
            t->SetDebit(debit ? Variant(amount) : Variant::Null());
            t->SetCredit(debit ? Variant::Null() : Variant(amount));
            t->SetDescription(description);
        };
        if (vendorDebited) {
            line(true, true);
            line(false, false);
        } else {
            line(false, true);
            line(true, false);
        }
        operation->WriteOperation();
        return operation;
    };
    std::unique_ptr<TAEOperation> discountEntry, interestEntry;
    if (sums.Discount != Currency())
        discountEntry = entry(QStringLiteral("Dsicount used"), lw::codes::DiscountTaken, discountAccount, sums.Discount, true);
    if (sums.Interest != Currency())
        interestEntry = entry(QStringLiteral("Agging on PO"), lw::codes::InterestOnVendorCharges, surchargeAccount, sums.Interest, false);

    std::map<int, std::unique_ptr<TAEOperation>> entries;
    const auto entryOf = [&](const Variant& id) {
        std::unique_ptr<TAEOperation>& found = entries[id.ToInt()];
        if (!found) {
            found = std::make_unique<TAEOperation>(gateway);
            found->SetObjectID(id.ToString());
        }
        return found.get();
    };
    for (size_t i = 0; i < charges.size(); ++i) {
        TPayCharge& charge = charges[i];
        if (!charge.Marked)
            continue;
        if (charge.Discount != Currency()) {
            charge.Adjust = charge.Adjust - charge.Discount;
            TAEAdjustment::Adjust(entryOf(chargeEntries[i]), discountEntry.get(), charge.Discount, lw::codes::VendorPaymentAdjustment, date);
        }
        if (charge.Interest != Currency())
            TAEAdjustment::Adjust(entryOf(chargeEntries[i]), interestEntry.get(), charge.Interest, lw::codes::InterestAdjustment, date);
    }
    for (const TPayLink& link : SettleCharges(charges, credits, check, sums.Interest)) {
        TAEOperation* source = link.Charge >= 0 ? entryOf(chargeEntries[size_t(link.Charge)]) : interestEntry.get();
        TAEOperation* destination = link.Credit >= 0 ? entryOf(creditEntries[size_t(link.Credit)]) : entryOf(checkEntry);
        TAEAdjustment::Adjust(source, destination, link.Amount, lw::codes::VendorPaymentAdjustment, date);
    }
}
