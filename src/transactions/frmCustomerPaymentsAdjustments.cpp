#include "transactions/frmCustomerPaymentsAdjustments.h"

#include "controls/CurrencyText.h"
#include "engine/AEAdjustmentRegistry.h"
#include "engine/AEOperationRegistry.h"
#include "platform/core/DateTime.h"

namespace {

TAEOperationRegistryRecord& Op(TAERegestryRecord& row)
{
    return static_cast<TAEOperationRegistryRecord&>(row);
}

TAEAdjustmentRegistryRecord& Adj(TAERegestryRecord& row)
{
    return static_cast<TAEAdjustmentRegistryRecord&>(row);
}

QString Text(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

QString Money(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : FormatCurrencyText(value.ToCurrency());
}

QString DateText(double serial)
{
    return serial == 0 ? QString() : lw::FormatMDY(serial);
}

}  // namespace

TPaymentHistorySetup CustomerHistorySetup()
{
    TPaymentHistorySetup s = VendorHistorySetup();
    s.Caption = QStringLiteral("Customer Payments and Charges History");
    s.Customer = true;
    s.PersonGroup = QStringLiteral("&Customer");
    s.ComboName = QStringLiteral("cbCustomer");
    s.Collection = QStringLiteral("collections.Customers");
    s.ComboFilter = QStringLiteral("Status>=1");
    s.ExtraItem = QStringLiteral("All\t<All Customers>");
    s.ToLabel = QStringLiteral("&To:");
    s.PersonType = 0;
    s.AccountType = QStringLiteral("R");
    s.PaymentsDebitCredit = 2;
    s.ChargesDebitCredit = 1;
    s.AdjustmentType = 1;
    s.PaymentAdjustmentsPoReceipts = false;
    s.ChargeAdjustmentsPoReceipts = false;
    s.ChargeSide = QStringLiteral("D");
    s.ReportPackage = QStringLiteral("Customers and Receivables");
    s.ReportName = QStringLiteral("de_statement_of_account");
    s.PaymentsGroup = QStringLiteral("Payments");
    s.PaymentAdjustmentsGroup = QStringLiteral("Adjustments");
    s.PaymentsPage = "tsPaymentAdjustments";
    s.PaymentAdjustmentsList = "lvPaymentAdjustments";
    s.ViewPayment = {"bViewSource", QStringLiteral("View Payment...")};
    s.UnapplyPayment = {"bUnapplyPayment", QStringLiteral("Unapply &Payment")};
    s.UnapplyPaymentAdjustment = {"bUnapplyPaymentAdjustment", QStringLiteral("Unapply A&djustment")};
    s.ViewPaymentCharge = {"bPAViewInvoice", QStringLiteral("View Charge...")};
    s.ViewCharge = {"bChargeSourceDetails", QStringLiteral("View Charge...")};
    s.UnapplyCharge = {"bUnapplyCharge", QStringLiteral("Unapply Charge")};

    const auto code = [](TAERegestryRecord& r) { return Text(Op(r).CUSTOMER_CODE); };
    const auto name = [](TAERegestryRecord& r) { return Text(Op(r).CUSTOMER_NAME); };
    const auto date = [](TAERegestryRecord& r) { return DateText(Op(r).ENTRY_DATE); };
    const auto sourceType = [](TAERegestryRecord& r) { return Op(r).SOURCE_TYPE_FMT; };
    const auto sourceNumber = [](TAERegestryRecord& r) { return Text(Op(r).SOURCE_NUMBER); };
    const auto operType = [](TAERegestryRecord& r) { return Op(r).OPER_TYPE; };
    const auto amount = [](TAERegestryRecord& r) { return Money(Op(r).TOTAL_AMOUNT); };
    s.Payments = {{QStringLiteral("Customer Code"), code, 19},
                  {QStringLiteral("Customer Name"), name, 20, false, 160},
                  {QStringLiteral("Date"), date, 1},
                  {QStringLiteral("Source Type"), sourceType, 21, false, 120},
                  {QStringLiteral("Source Number"), sourceNumber, 30},
                  {QStringLiteral("Transaction"), operType, 8},
                  {QStringLiteral("Amount"), amount, 6, true},
                  {QStringLiteral("Unapplied Amount"), [](TAERegestryRecord& r) { return Money(Op(r).UNADJUSTED_ON_DEST); }, 14, true}};
    s.PaymentAdjustments = {
        {QStringLiteral("Date"), [](TAERegestryRecord& r) { return DateText(Adj(r).ENTRY_DATE); }, 9},
        {QStringLiteral("Invoice Number"), [](TAERegestryRecord& r) { return Adj(r).SRC_SOURCE_NUMBER; }, 5},
        {QStringLiteral("Amount"), [](TAERegestryRecord& r) { return Money(Adj(r).AMOUNT); }, 2, true},
        {QStringLiteral("Source Type"), [](TAERegestryRecord& r) { return Text(Adj(r).SOURCE_OPER_TYPE_DESC); }, 15, false, 140}};
    s.Charges = {{QStringLiteral("Customer Code"), code, 19},
                 {QStringLiteral("Customer Name"), name, 20, false, 160},
                 {QStringLiteral("Date"), date, 1},
                 {QStringLiteral("Source Type"), sourceType, 21, false, 120},
                 {QStringLiteral("Source Number"), sourceNumber, 30},
                 {QStringLiteral("SO Number"), [](TAERegestryRecord& r) { return Text(Op(r).SO_NUMBER); }, 23},
                 {QStringLiteral("Transaction"), operType, 8},
                 {QStringLiteral("Amount"), amount, 6, true},
                 {QStringLiteral("Open Amount"), [](TAERegestryRecord& r) { return Money(Op(r).UNADJUSTED_ON_SRC); }, 13, true}};
    // The charges' adjustments do not sort.
    s.ChargeAdjustments = {
        {QStringLiteral("Date"), [](TAERegestryRecord& r) { return DateText(Adj(r).ENTRY_DATE); }, 0},
        {QStringLiteral("Check Number"), [](TAERegestryRecord& r) { return Adj(r).CHECK_NUMBER_DEST; }, 0},
        {QStringLiteral("Amount"), [](TAERegestryRecord& r) { return Money(Adj(r).AMOUNT); }, 0, true},
        {QStringLiteral("Destination Type"), [](TAERegestryRecord& r) { return Text(Adj(r).DEST_OPER_TYPE_DESC); }, 0, false, 140}};
    s.Consolidated = {
        {QStringLiteral("Type"),
         [](TAERegestryRecord& r) {
             return Op(r).IsDebit() ? QStringLiteral("Charge") : Op(r).IsCredit() ? QStringLiteral("Payment") : QString();
         },
         2},
        {QStringLiteral("Customer Code"), code, 19},
        {QStringLiteral("Customer Name"), name, 20, false, 160},
        {QStringLiteral("Date"), date, 1},
        {QStringLiteral("Source Type"), sourceType, 21, false, 120},
        {QStringLiteral("Source Number"), sourceNumber, 30},
        {QStringLiteral("Transaction"), operType, 8},
        {QStringLiteral("Amount"), amount, 6, true},
        {QStringLiteral("Open Balance"),
         [](TAERegestryRecord& r) {
             return Op(r).IsDebit() ? Money(Op(r).UNADJUSTED_ON_SRC) : Op(r).IsCredit() ? Money(Op(r).UNADJUSTED_ON_DEST) : QString();
         },
         0, true}};
    s.Arrears0To30Field = QStringLiteral("P0_30_ARREARS");
    s.PersonCodeTitle = QStringLiteral("Customer Code");
    s.PersonNameTitle = QStringLiteral("Customer Name");
    s.StatementWidths = {14, 16, 10, 10, 10, 8, 14, 12, 16, 12, 12, 12, 12};
    return s;
}

TfrmCustomerPaymentsAdjustments::TfrmCustomerPaymentsAdjustments(QWidget* parent)
    : TfrmPaymentChargesAdjustments(CustomerHistorySetup(), parent)
{
}
