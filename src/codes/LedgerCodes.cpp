// The tables of the ledger's codes.
#include "codes/LedgerCodes.h"

#include <QStringList>

namespace lw::codes {

namespace {

// Category and plus side go together: the asset (1) and expense (5) rows grow on "D", the
// liability, equity and income rows (2, 3, 4) on "C". A new row has to keep that pairing.
const AccountTypeRow AccountTypeRows[] = {
    {Bank, "Bank", 1, "D"},
    {Cash, "Cash", 1, "D"},
    {Receivable, "Accounts receivable", 1, "D"},
    {InventoryAsset, "Inventory asset", 1, "D"},
    {OtherCurrentAsset, "Other current asset", 1, "D"},
    {FixedAsset, "Fixed asset", 1, "D"},
    {OtherAsset, "Other asset", 1, "D"},
    {Payable, "Accounts payable", 2, "C"},
    {SalesTaxPayable, "Sales tax payable", 2, "C"},
    {OtherCurrentLiability, "Other current liability", 2, "C"},
    {LongTermLiability, "Long-term liability", 2, "C"},
    {CreditCard, "Credit card", 2, "C"},
    {Equity, "Equity", 3, "C"},
    {SalesIncome, "Sales income", 4, "C"},
    {OtherIncome, "Other income", 4, "C"},
    {CostOfGoodsSold, "Cost of goods sold", 5, "D"},
    {Expense, "Expense", 5, "D"},
    {OtherExpense, "Other expense", 5, "D"},
};

// Codes are unique only within their own table. "PR" is Payment Received here but a ledger source
// in SourceTypeRows, so a code means nothing without the column it came from.
const CodeRow OperationTypeRows[] = {
    {PaymentMade, "Payment Made"},
    {PaymentReceived, "Payment Received"},
    {Deposit, "Deposit"},
    {BankReconciliation, "Bank reconciliation"},
    {JournalEntry, "Journal entry"},
    {BillOperation, "Bill"},
    {DiscountTaken, "Discount taken"},
    {InterestOnVendorCharges, "Interest on vendor charges"},
    {InterestOnCustomerCharges, "Interest on customer charges"},
    {DiscountGiven, "Discount given"},
    {InvoiceOperation, "Invoice"},
    {ReceiptOperation, "Receipt"},
    {SalesReturn, "Sales return"},
    {VendorReturn, "Vendor return"},
    {VendorReturnReceipt, "Vendor return receipt"},
    {Transfer, "Transfer"},
    {SalesTax, "Sales tax"},
    {InventoryAdjustment, "Inventory adjustment"},
    {OverpaymentRefund, "Overpayment refund"},
    {ExpenseCheck, "Expense check"},
    {OpeningBalance, "Opening balance"},
    {PhysicalAdjustment, "Physical adjustment"},
    {Undeposit, "Undeposit"},
    {TransferToChildCustomer, "Transfer to child customer"},
    {TransferFromMasterCustomer, "Transfer from master customer"},
};

// SourceTypeNameSql turns each row into one WHEN branch, so a row added here is named in queries
// too. TransactionLineSource ("TR") has no row and therefore shows as its bare code.
const CodeRow SourceTypeRows[] = {
    {CheckRegisterSource, "Check Register"},
    {BillSource, "Bill"},
    {InvoiceSource, "Invoice"},
    {ReceiptSource, "Receipt"},
    {JournalEntrySource, "Journal Entry"},
    {PurchaseOrderSource, "Purchase Order"},
    {CreditMemoSource, "Credit Memo"},
    {ReturnReceiptSource, "Return PO Receipt"},
    {BillDocumentSource, "Bill Document"},
    // These open the ledger at their entry.
    {LedgerSourceCC, "CC"},
    {LedgerSourceCS, "CS"},
    {LedgerSourceIC, "IC"},
    {LedgerSourcePR, "PR"},
};

// The label is also part of the settings key, so rewording one would leave the account stored
// under the old label unfound. Two labels may ask for the same account type, as "Expense" and
// "Surcharge" do.
const DefaultAccountRow DefaultAccountRows[] = {
    {"Accounts Payable", Payable},
    {"Accounts Receivable", Receivable},
    {"Net Equity", Equity},
    {"Sales Income", SalesIncome},
    {"COGS", CostOfGoodsSold},
    {"Inventory Asset", InventoryAsset},
    {"Expense", Expense},
    {DiscountReceivedLabel, OtherIncome},
    {SurchargeLabel, Expense},
};

}  // namespace

// These spans view the static arrays above without copying, so they stay valid for the whole run.
std::span<const AccountTypeRow> AccountTypes() { return AccountTypeRows; }
std::span<const CodeRow> OperationTypes() { return OperationTypeRows; }
std::span<const CodeRow> SourceTypes() { return SourceTypeRows; }
std::span<const DefaultAccountRow> DefaultAccounts() { return DefaultAccountRows; }

// For column T.X the result reads CASE T.X WHEN 'CR' THEN 'Check Register' ... ELSE T.X END. A
// Null column matches no WHEN and stays Null through the ELSE.
QString SourceTypeNameSql(const QString& column)
{
    QString sql = QStringLiteral("CASE %1").arg(column);
    // The texts go between single quotes unescaped, so a row's description must not contain an
    // apostrophe.
    for (const CodeRow& row : SourceTypeRows)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(row.Code), QLatin1String(row.Description));
    return sql + QStringLiteral(" ELSE %1 END").arg(column);
}

QString SettlingAdjustmentsSql()
{
    return QStringLiteral("%1, %2").arg(CustomerPaymentAdjustment).arg(VendorPaymentAdjustment);
}

QString ConsumingAdjustmentsSql()
{
    return QStringLiteral("%1, %2, %3").arg(CustomerPaymentAdjustment).arg(DepositAdjustment).arg(VendorPaymentAdjustment);
}

// Tests the four values one by one because they have a gap: 2 lies between valid types yet is
// refused, which a range check from 1 to 5 would let through.
bool KnownAdjustmentType(int type)
{
    return type == CustomerPaymentAdjustment || type == DepositAdjustment || type == VendorPaymentAdjustment
        || type == InterestAdjustment;
}

// Extends the consuming list, "1, 3, 4" becoming "1, 3, 4, 5". A type added there arrives here by
// itself, but KnownAdjustmentType needs it added by hand.
QString AdjustmentTypesSql()
{
    return ConsumingAdjustmentsSql() + QStringLiteral(", %1").arg(InterestAdjustment);
}

}  // namespace lw::codes
