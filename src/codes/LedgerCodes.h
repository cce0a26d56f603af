// Every code the ledger stores, named once with its meaning: account types, the
// system-account mark, operation and source types, person kinds, adjustment types,
// statuses and the company's default-account labels. The schema, the engine and the
// windows take their codes from here; schema/README.md ("Codes") lists the same tables.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

#include <span>

namespace lw::codes {

// ---- account types (ACCOUNT_TYPE.TYPE, CHART_OF_ACCOUNTS.TYPE) ----
inline constexpr char Bank[] = "B";
inline constexpr char Cash[] = "C";   // undeposited funds among them
inline constexpr char Receivable[] = "R";
inline constexpr char InventoryAsset[] = "G";
inline constexpr char Payable[] = "P";
inline constexpr char SalesTaxPayable[] = "H";
inline constexpr char Equity[] = "E";
inline constexpr char SalesIncome[] = "I";
inline constexpr char CostOfGoodsSold[] = "S";
inline constexpr char Expense[] = "X";
inline constexpr char OtherCurrentAsset[] = "A";
inline constexpr char FixedAsset[] = "F";
inline constexpr char OtherAsset[] = "O";
inline constexpr char OtherCurrentLiability[] = "L";
inline constexpr char LongTermLiability[] = "J";
inline constexpr char CreditCard[] = "K";
inline constexpr char OtherIncome[] = "N";
inline constexpr char OtherExpense[] = "Y";

// CATEGORY: 1 asset, 2 liability, 3 equity, 4 income, 5 expense; PLUS_SIDE the side that increases it.
struct AccountTypeRow {
    const char* Code;
    const char* Description;
    int Category;
    const char* PlusSide;
};
std::span<const AccountTypeRow> AccountTypes();

// CHART_OF_ACCOUNTS.SYSTEM_ACCOUNT: the company's undeposited-funds account (a Cash
// account); Null for every other account.
inline constexpr char UndepositedFunds[] = "U";

// ---- operation types (AE_OPERATION_TYPES.CODE, AE_GJ_HEADERS.OPERATION_TYPE) ----
inline constexpr char PaymentMade[] = "PY";   // every written check
inline constexpr char PaymentReceived[] = "PR";
inline constexpr char Deposit[] = "DT";
inline constexpr char BankReconciliation[] = "RA";
inline constexpr char JournalEntry[] = "JR";
inline constexpr char BillOperation[] = "BE";
inline constexpr char DiscountTaken[] = "DS";
inline constexpr char InterestOnVendorCharges[] = "AP";
inline constexpr char InterestOnCustomerCharges[] = "AI";
inline constexpr char DiscountGiven[] = "DG";
inline constexpr char InvoiceOperation[] = "IN";
inline constexpr char ReceiptOperation[] = "RC";
inline constexpr char SalesReturn[] = "RE";
inline constexpr char VendorReturn[] = "VR";
inline constexpr char VendorReturnReceipt[] = "DR";
inline constexpr char Transfer[] = "TR";
inline constexpr char SalesTax[] = "TX";
inline constexpr char InventoryAdjustment[] = "DY";
inline constexpr char OverpaymentRefund[] = "OV";
inline constexpr char ExpenseCheck[] = "EC";
inline constexpr char OpeningBalance[] = "OB";
inline constexpr char PhysicalAdjustment[] = "PA";
inline constexpr char Undeposit[] = "UD";
inline constexpr char TransferToChildCustomer[] = "TC";
inline constexpr char TransferFromMasterCustomer[] = "TM";

struct CodeRow {
    const char* Code;
    const char* Description;
};
std::span<const CodeRow> OperationTypes();

// ---- source types (AE_GJ_HEADERS.SOURCE_TYPE; what opens an entry's source) ----
inline constexpr char CheckRegisterSource[] = "CR";
inline constexpr char BillSource[] = "BE";
inline constexpr char InvoiceSource[] = "IN";
inline constexpr char ReceiptSource[] = "RC";
inline constexpr char JournalEntrySource[] = "JR";
inline constexpr char PurchaseOrderSource[] = "PO";
// Approved documents that post with a source type of their own (the document window opens them).
inline constexpr char CreditMemoSource[] = "CM";
inline constexpr char ReturnReceiptSource[] = "RR";
inline constexpr char BillDocumentSource[] = "BL";
// Source types with no window of their own: their entries open in the ledger.
inline constexpr char LedgerSourceCC[] = "CC";
inline constexpr char LedgerSourceCS[] = "CS";
inline constexpr char LedgerSourceIC[] = "IC";
inline constexpr char LedgerSourcePR[] = "PR";
// The type code of a journal line as a source item of its own.
inline constexpr char TransactionLineSource[] = "TR";
std::span<const CodeRow> SourceTypes();

// Codes as texts, for a row's code tested against several.
inline QStringList CodeList(std::initializer_list<const char*> list)
{
    QStringList texts;
    for (const char* code : list)
        texts << QString::fromLatin1(code);
    return texts;
}

// A SQL CASE naming the code held by `column` after a table above (the code
// itself when it is none of them). The texts are fixed; only the column is spliced.
QString SourceTypeNameSql(const QString& column);

// ---- persons (AE_PERSONS.PERSON_TYPE, SUBACCOUNT_TYPE) ----
inline constexpr char Customer[] = "C";
inline constexpr char Vendor[] = "V";
inline constexpr char Payee[] = "O";
inline constexpr char Employee[] = "E";
// A customer's ship-to record: a person of its own (AE_SHIP_TOS).
inline constexpr char ShipTo[] = "S";

// AE_EMPLOYEES.STATUS: enabled or disabled (Null counts as enabled).
inline constexpr int EmployeeEnabled = 1;
inline constexpr int EmployeeDisabled = 0;

// ---- adjustments (AE_ADJUSTMENTS) ----
// The settled entry (bill, invoice, interest charge, received check being deposited)
// is the source; the settling one (payment, credit, discount, deposit) the destination.
inline constexpr int CustomerPaymentAdjustment = 1;
inline constexpr int DepositAdjustment = 3;
inline constexpr int VendorPaymentAdjustment = 4;
inline constexpr int InterestAdjustment = 5;   // adds interest to a charge; settles nothing
inline constexpr int AdjustmentLive = 1;
inline constexpr int AdjustmentUnapplied = 0;
// The types that settle a charge, as an SQL list: "1, 4".
QString SettlingAdjustmentsSql();
// The types that take up an amount of both their entries (payments and deposits), as
// an SQL list: "1, 3, 4"; interest (5) only takes up its interest entry.
QString ConsumingAdjustmentsSql();
// Every adjustment type: 1, 3, 4 and 5.
bool KnownAdjustmentType(int type);
QString AdjustmentTypesSql();

// ---- entries, checks, statements ----
inline constexpr int EntryLive = 1;
inline constexpr int EntryVoid = 0;
inline constexpr int NotToPrint = 0;
inline constexpr int ToPrint = 1;
inline constexpr int Printed = 2;
inline constexpr int StoredPrint = 0;   // PRINTED_STATUS of a stored printed check
inline constexpr int ComingPrint = 1;   // PRINTED_STATUS of the print still to come
inline constexpr char StatementCharge[] = "Charge";
inline constexpr char StatementPayment[] = "Payment";

// ---- the company's default accounts: settings key "DefaultAccount" \ label ----
struct DefaultAccountRow {
    const char* Label;
    const char* AccountType;
};
std::span<const DefaultAccountRow> DefaultAccounts();
// The two the pay-bills window settles discounts and interest with.
inline constexpr char DiscountReceivedLabel[] = "Discount Received";
inline constexpr char SurchargeLabel[] = "Surcharge";

// ---- fiscal years and periods (AE_FISCAL_YEARS.STATUS, AE_FISCAL_PERIODS.STATUS) ----
inline constexpr char FiscalClosed[] = "C";
inline constexpr char FiscalOpen[] = "O";
inline constexpr char FiscalCurrent[] = "A";   // a year only; one per company at most

// ---- scheduled backup tasks (AE_BK_TASKS) ----
inline constexpr char BackupCategory[] = "Accounting Backup";   // CATEGORY the backup window lists
inline constexpr int BackupDaily = 4;                           // FREQ_TYPE, as the server agent's
inline constexpr int BackupWeekly = 8;
inline constexpr int BackupMonthly = 16;
inline constexpr int BackupRunSucceeded = 0;                    // LAST_OUTCOME
inline constexpr int BackupRunFailed = 1;

}  // namespace lw::codes
