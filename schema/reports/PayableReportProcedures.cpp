// The sources of the payable and payee reports. Aging, unpaid bills and the vendor
// statement read the ledger's aging lines; balances and line lists read the balance
// rule's lines (PersonLinesSql), so every figure agrees with the aging windows and
// with a person's balance.
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include <functional>

namespace lw::schema {

using ledger::AgingLine;
using ledger::AgingRequest;

namespace {

using Arguments = ReportArguments;

// Asks for vendors' aging lines on the payable side as of a.To, for one company and the chosen
// persons. The closing empty braces leave the sales person filter at its default. AgingDetail and
// UnpaidBills both read this one request, so a change here moves both reports together.
QVector<AgingLine> VendorLines(ProcContext& ctx, const Arguments& a)
{
    return ledger::AgingLines(ctx, AgingRequest{codes::Payable, {QString::fromLatin1(codes::Vendor)}, a.To, a.Company, a.Persons, {}});
}

// Tells bills from other lines by their source type, not by the sign or size of the amount.
// AgingDetail uses it to decide whether a source number is shown as an invoice number, UnpaidBills
// to decide whether the line is listed at all.
bool IsBill(const AgingLine& line)
{
    return line.SourceType == QLatin1String(codes::BillSource);
}

// Each open bill and unapplied payment with its bucket.
void AgingDetail(ProcContext& ctx, const Arguments& a)
{
    // Rows are filled by position, so these columns must stay in the order of the values appended
    // below. Moving one without the other puts figures under the wrong heading.
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"OPERATION_ID", FieldType::Integer},
                                     {"OPERATION_TYPE", FieldType::String}, {"INVOICE_NUMBER", FieldType::String},
                                     {"DESCRIPTION", FieldType::String}, {"DATE", FieldType::DateTime}, {"DUE_DATE", FieldType::DateTime},
                                     {"AGING", FieldType::Integer}, {"UNAPPLIED_PAYMENTS", FieldType::Currency},
                                     {"P0_30_ARREARS", FieldType::Currency}, {"P31_60_ARREARS", FieldType::Currency},
                                     {"P61_90_ARREARS", FieldType::Currency}, {"PGREATER_90_ARREARS", FieldType::Currency},
                                     {"COMPANY_NAME", FieldType::String}});
    for (const AgingLine& line : VendorLines(ctx, a)) {
        const Currency open = line.Open();
        // A line is dropped only when nothing is open and nothing is unapplied. The test is for
        // equality with zero, so a negative figure keeps its line.
        if (open == Currency() && line.Unapplied() == Currency())
            continue;
        // The whole open amount goes into one bucket and the other three stay at the default
        // Currency, which serves as zero here. Bucket() must lie between 0 and 3. With Bucket() 2
        // and 150 open, P61_90_ARREARS shows 150 and the other three arrears columns show zero.
        Currency buckets[4];
        buckets[line.Bucket()] = open;
        // INVOICE_NUMBER is null for a line that is not a bill, so a payment's own number is not
        // taken for an invoice number.
        t.Rows.append({line.PersonId, line.PersonCode, line.PersonName, line.OperationId, line.OperationType,
                       IsBill(line) ? Variant(line.SourceNumber) : Variant::Null(), line.Description, Variant::FromDate(line.Date),
                       Variant::FromDate(line.DueDate), line.Age, line.Unapplied(), buckets[0], buckets[1], buckets[2], buckets[3],
                       a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// Bills with something still owed at the date: the bill, what was paid of it by then
// and what is open.
void UnpaidBills(ProcContext& ctx, const Arguments& a)
{
    // PAYMENTS_CHARGES, ADJUSTED and INVOICE_ARREARS take the line's Amount, Adjusted and Open()
    // in that order. As in AgingDetail, values are matched to columns by position.
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"OPERATION_ID", FieldType::Integer},
                                     {"INVOICE_NUMBER", FieldType::String}, {"DESCRIPTION", FieldType::String},
                                     {"DATE", FieldType::DateTime}, {"DUE_DATE", FieldType::DateTime}, {"AGING", FieldType::Integer},
                                     {"PAYMENTS_CHARGES", FieldType::Currency}, {"ADJUSTED", FieldType::Currency},
                                     {"INVOICE_ARREARS", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    for (const AgingLine& line : VendorLines(ctx, a)) {
        // Unapplied payments are left out here even when money remains on them; AgingDetail is the
        // report that shows them.
        if (!IsBill(line) || line.Open() == Currency())
            continue;
        t.Rows.append({line.PersonId, line.PersonCode, line.PersonName, line.OperationId, line.SourceNumber, line.Description,
                       Variant::FromDate(line.Date), Variant::FromDate(line.DueDate), line.Age, line.Amount, line.Adjusted, line.Open(),
                       a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// " AND p.ID IN (…)" for a list of ids (parsed integers only), nothing for "ALL".
QString PersonFilter(const ReportIdList& persons)
{
    // The result is pasted after an existing condition, so the calling query needs a WHERE already
    // open and AE_PERSONS under the alias p.
    if (persons.All)
        return QString();
    QStringList ids;
    for (int id : persons.Ids)
        ids << QString::number(id);
    // An empty list that is not "ALL" selects nobody. It needs its own condition because leaving
    // the filter out would select everybody and an empty IN list is not standard SQL. The ids 3
    // and 8 give " AND p.ID IN (3,8)".
    return ids.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND p.ID IN (%1)").arg(ids.join(QLatin1Char(',')));
}

// The payable lines of the kind's persons up to a.To (from a.From on when `from`), by
// person name, person, date and entry, with what each line charges (credit) and pays
// (debit); `balance` adds an empty BALANCE column for the caller to fill.
db::ResultTable PayableLines(ProcContext& ctx, const char* kind, const Arguments& a, bool from, bool balance = false)
{
    // The first four values serve the text from PersonLinesSql; ?5 and ?6 belong to the text added
    // here. Without a start date ?5 is bound to null and tested with IS NULL, which is true for
    // every row and keeps the parameter in use, so the same six values fit both forms. The order
    // by name and then id keeps one person's lines together even when two persons share a name,
    // and BalanceDetail depends on that.
    db::ResultTable lines = ctx.Query(
        QStringLiteral("SELECT p.ID AS PERSON_ID, p.CODE AS PERSON_CODE, p.NAME AS PERSON_NAME, h.ID AS OPERATION_ID,"
                       " h.ENTRY_DATE AS DATE, h.OPERATION_TYPE AS OPERATION_TYPE, h.SOURCE_NUMBER AS SOURCE_NUMBER,"
                       " COALESCE(l.DESCRIPTION, h.DESCRIPTION) AS DESCRIPTION, COALESCE(l.CREDIT, 0) AS CHARGE,"
                       " COALESCE(l.DEBIT, 0) AS PAYMENT, ?6 AS COMPANY_NAME")
            + (balance ? QStringLiteral(", NULL AS BALANCE ") : QStringLiteral(" "))
            + PersonLinesSql() + (from ? QStringLiteral(" AND h.ENTRY_DATE >= ?5") : QStringLiteral(" AND ?5 IS NULL"))
            + PersonFilter(a.Persons) + QStringLiteral(" ORDER BY p.NAME, p.ID, h.ENTRY_DATE, h.ID, l.ID"),
        {QString::fromLatin1(kind), a.Company, Variant::Null(), Variant::FromDate(a.To), from ? Variant::FromDate(a.From) : Variant::Null(),
         a.CompanyName});
    // BALANCE is selected as a bare NULL, which carries no type of its own, so its currency type
    // has to be given here along with the others.
    TypeColumns(lines, {{"PERSON_ID", FieldType::Integer}, {"OPERATION_ID", FieldType::Integer}, {"DATE", FieldType::DateTime},
                        {"CHARGE", FieldType::Currency}, {"PAYMENT", FieldType::Currency}, {"SOURCE_NUMBER", FieldType::String},
                        {"DESCRIPTION", FieldType::String}, {"OPERATION_TYPE", FieldType::String}, {"COMPANY_NAME", FieldType::String},
                        {"BALANCE", FieldType::Currency}});
    return lines;
}

// Each line with the person's running balance after it (charges less payments).
void BalanceDetail(ProcContext& ctx, const char* kind, const Arguments& a)
{
    // No start date is applied, because the running balance must begin with the person's first
    // line; starting later would leave out what was owed before. The last argument asks for the
    // BALANCE column filled in below.
    db::ResultTable lines = PayableLines(ctx, kind, a, false, true);
    const int person = lines.FieldIndex(QStringLiteral("PERSON_ID"));
    const int charge = lines.FieldIndex(QStringLiteral("CHARGE"));
    const int payment = lines.FieldIndex(QStringLiteral("PAYMENT"));
    const int balanceColumn = lines.FieldIndex(QStringLiteral("BALANCE"));
    Currency balance;
    int current = 0;
    for (QVector<Variant>& row : lines.Rows) {
        const int id = row[person].ToInt();
        // The balance restarts when the person changes, which is right only because the query
        // keeps a person's lines together. Charges of 100 and 50 followed by a payment of 30 give
        // 100, 150 and 120, and the next person starts again from zero.
        if (id != current)
            balance = Currency();
        current = id;
        balance += row[charge].ToCurrency() - row[payment].ToCurrency();
        // The row is changed in place, so the loop takes it by non-const reference and the
        // finished table can be moved out without building a second one.
        row[balanceColumn] = balance;
    }
    ctx.AddResultSet(std::move(lines));
}

// Each person of the kind with payable lines up to dt_to and their balance there.
void BalanceSummary(ProcContext& ctx, const char* kind, const Arguments& a)
{
    // "WHERE 1 = 1" gives PersonFilter a condition to attach its " AND" to, and with "ALL" it
    // stands alone. Both texts go in through one arg call, which replaces the markers in a single
    // pass and does not look for markers inside the inserted SQL. Nothing here removes a person
    // whose balance is zero.
    SelectTyped(ctx, QStringLiteral("SELECT p.ID AS PERSON_ID, p.CODE AS PERSON_CODE, p.NAME AS PERSON_NAME, b.BALANCE AS BALANCE,"
                                    " ?5 AS COMPANY_NAME FROM (%1) b JOIN AE_PERSONS p ON p.ID = b.PERSON_ID WHERE 1 = 1%2"
                                    " ORDER BY p.NAME, p.ID")
                         .arg(PersonBalanceSql(), PersonFilter(a.Persons)),
                {QString::fromLatin1(kind), a.Company, Variant::Null(), Variant::FromDate(a.To), a.CompanyName},
                {{"PERSON_ID", FieldType::Integer}, {"BALANCE", FieldType::Currency},
                 {"COMPANY_NAME", FieldType::String}});
}

// Written checks of the period that touch no payable account, one row per line other
// than the bank's (its debit lines): what was paid, to whom, from which account.
void NonPayable(ProcContext& ctx, const Arguments& a)
{
    // The NOT EXISTS looks at the whole entry, so a check split between a payable account and an
    // expense account is left out entirely. The two reversal conditions remove both the reversed
    // entry and the one reversing it. "< ?3 + 1" takes in the whole last day, including entries
    // that carry a time. The person and check register are left joined, so a check without either
    // still appears, with the source number standing in for a missing check number.
    SelectTyped(ctx, QStringLiteral(
                         "SELECT h.ID AS OPERATION_ID, h.ENTRY_DATE AS DATE, COALESCE(c.CHECK_NUMBER, h.SOURCE_NUMBER) AS CHECK_NUMBER,"
                         " p.NAME AS PAY_TO, acc.ACCOUNT || ' - ' || acc.DESCRIPTION AS ACCOUNT, l.DEBIT AS AMOUNT,"
                         " COALESCE(l.DESCRIPTION, h.DESCRIPTION) AS MEMO, ?4 AS COMPANY_NAME"
                         " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                         " JOIN CHART_OF_ACCOUNTS acc ON acc.ACCOUNT_ID = l.ACCOUNT_ID"
                         " LEFT JOIN AE_PERSONS p ON p.ID = h.SUBACCOUNT_ID LEFT JOIN AE_CHECK_REGISTER c ON c.OPERATION_ID = h.ID"
                         " WHERE h.OPERATION_TYPE = '%1' AND h.STATUS = 1 AND h.REVERSED_BY IS NULL AND h.REVERSAL_OF IS NULL"
                         " AND h.BRANCH_ID = ?1 AND h.ENTRY_DATE >= ?2 AND h.ENTRY_DATE < ?3 + 1 AND l.DEBIT IS NOT NULL"
                         " AND NOT EXISTS (SELECT 1 FROM AE_GJ_LINES x JOIN CHART_OF_ACCOUNTS xa ON xa.ACCOUNT_ID = x.ACCOUNT_ID"
                         "  WHERE x.OPERATION_ID = h.ID AND xa.TYPE = '%2')"
                         " ORDER BY h.ENTRY_DATE, h.ID, l.ID")
                         .arg(QLatin1String(codes::PaymentMade), QLatin1String(codes::Payable)),
                {a.Company, a.From, a.To, a.CompanyName},
                {{"OPERATION_ID", FieldType::Integer}, {"DATE", FieldType::DateTime},
                 {"AMOUNT", FieldType::Currency}, {"CHECK_NUMBER", FieldType::String},
                 {"PAY_TO", FieldType::String}, {"ACCOUNT", FieldType::String}, {"MEMO", FieldType::String},
                 {"COMPANY_NAME", FieldType::String}});
}

}  // namespace

// Ties each report name to the arguments it takes and the function that fills it. The names and
// argument names are what callers use, so renaming one breaks its report.
void RegisterPayableReportProcedures(db::ProcCatalog& catalog)
{
    RegisterReportSource(catalog, "de_report_ap_aging_detail", {"current_date", "vendors"}, AgingDetail);
    RegisterReportSource(catalog, "de_report_unpaid_bills_detail", {"current_date", "vendors"}, UnpaidBills);
    // Vendors and payees get the same two balance reports, differing only in the name prefix and
    // the person kind, for example de_report_vendor_balance_summary and
    // de_report_payee_balance_summary.
    for (const auto& [prefix, kind] : {std::pair{"vendor", codes::Vendor}, std::pair{"payee", codes::Payee}}) {
        const QByteArray summary = QByteArray("de_report_") + prefix + "_balance_summary";
        const QByteArray detail = QByteArray("de_report_") + prefix + "_balance_detail";
        // The lambdas run long after this loop has ended, so they capture the pointer by value.
        // The plain copy is needed because a structured binding cannot be captured before C++20.
        const char* type = kind;
        RegisterReportSource(catalog, summary.constData(), {"dt_to", "person"},
                             [type](ProcContext& ctx, const Arguments& a) { BalanceSummary(ctx, type, a); });
        RegisterReportSource(catalog, detail.constData(), {"dt_to", "person"},
                             [type](ProcContext& ctx, const Arguments& a) { BalanceDetail(ctx, type, a); });
    }
    // Passes a default ReportIdList where the customer statement passes its sales person choice,
    // as this report takes no such argument.
    RegisterReportSource(catalog, "de_report_statement_of_account_for_vendor", {"dt_to", "vendors"},
                         [](ProcContext& ctx, const Arguments& a) { StatementWithCompanyName(ctx, codes::Vendor, a, ReportIdList{}); });
    // Unlike the balance reports this one starts at dt_from, so it lists movements only and asks
    // for no BALANCE column.
    RegisterReportSource(catalog, "de_report_transaction_list_by_vendor", {"dt_from", "dt_to"},
                         [](ProcContext& ctx, const Arguments& a) { ctx.AddResultSet(PayableLines(ctx, codes::Vendor, a, true)); });
    RegisterReportSource(catalog, "de_report_non_payable_report", {"dt_from", "dt_to"}, NonPayable);
}

}  // namespace lw::schema
