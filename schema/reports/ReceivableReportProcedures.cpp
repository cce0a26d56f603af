// The sources of the receivable and sales reports. The aging, balance, open-invoice,
// credit and statement reports read the ledger's aging lines, so their figures agree
// with each other and with the aging windows.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace lw::schema {

using ledger::AgingLine;
using ledger::AgingRequest;

namespace {

// Stands in for a missing sales person both in the output and as a sort key. The opening
// parenthesis sorts before letters and digits, so unassigned customers come ahead of names
// beginning with either.
const QString NoSalesPerson = QStringLiteral("(no sales person)");

using Arguments = ReportArguments;

// The one request behind the aging, balance, open invoice and credit limit reports: customers on
// the receivable side as of a.To, narrowed by the chosen persons and sales persons. A change here
// shows up in all of them.
QVector<AgingLine> Lines(ProcContext& ctx, const Arguments& a)
{
    return ledger::AgingLines(ctx, AgingRequest{codes::Receivable, {QString::fromLatin1(codes::Customer)}, a.To, a.Company,
                                                a.Persons, a.SalesPersons});
}

// An empty name is replaced here rather than in each report, so that BySalesPerson sorts by the
// same text the reports print.
QString SalesPersonName(const AgingLine& line)
{
    return line.SalesPersonName.isEmpty() ? NoSalesPerson : line.SalesPersonName;
}

// Lines ordered by sales person name, then as they came (customer, date).
QVector<AgingLine> BySalesPerson(QVector<AgingLine> lines)
{
    // The sort must be stable: it compares names only, and lines with equal names have to keep the
    // customer and date order they arrived in. The vector is taken by value, so the caller's lines
    // are left as they were.
    std::stable_sort(lines.begin(), lines.end(), [](const AgingLine& x, const AgingLine& y) {
        return SalesPersonName(x).compare(SalesPersonName(y), Qt::CaseInsensitive) < 0;
    });
    return lines;
}

// Each open charge and unapplied payment with its bucket.
void AgingDetail(ProcContext& ctx, const Arguments& a, bool bySalesPerson)
{
    // The values below are appended one by one in exactly this column order. A column added here
    // needs its append at the same place, or all later values shift by one.
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"SALES_PERSON_NAME", FieldType::String},
                                     {"OPERATION_ID", FieldType::Integer}, {"OPERATION_TYPE", FieldType::String},
                                     {"INVOICE_NUMBER", FieldType::String}, {"DESCRIPTION", FieldType::String},
                                     {"DATE", FieldType::DateTime}, {"DUE_DATE", FieldType::DateTime}, {"AGING", FieldType::Integer},
                                     {"UNAPPLIED_PAYMENTS", FieldType::Currency}, {"P0_30_ARREARS", FieldType::Currency},
                                     {"P31_60_ARREARS", FieldType::Currency}, {"P61_90_ARREARS", FieldType::Currency},
                                     {"PGREATER_90_ARREARS", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    // The flag changes only the order of the lines. Both forms carry the sales person column and
    // the same figures, so their totals agree.
    const QVector<AgingLine> lines = bySalesPerson ? BySalesPerson(Lines(ctx, a)) : Lines(ctx, a);
    for (const AgingLine& line : lines) {
        const Currency open = line.Open();
        // Settled lines are skipped, but a payment with money still unapplied is kept even when
        // its open amount is zero.
        if (open == Currency() && line.Unapplied() == Currency())
            continue;
        // One bucket receives the open amount and the other three stay zero; the index must lie
        // between 0 and 3. With Bucket() 1 and 80 open, P31_60_ARREARS shows 80 and the remaining
        // arrears columns show zero.
        Currency buckets[4];
        buckets[line.Bucket()] = open;
        // Built in place: a braced list would copy every value once more.
        QVector<Variant> row;
        // Reserving room for all the columns up front lets the appends below run without the row
        // having to grow.
        row.reserve(t.Fields.size());
        row.append(Variant(line.PersonId));
        row.append(Variant(line.PersonCode));
        row.append(Variant(line.PersonName));
        row.append(Variant(SalesPersonName(line)));
        row.append(Variant(line.OperationId));
        row.append(Variant(line.OperationType));
        // The number is given only for lines that come from an invoice. Other lines get null, so
        // the number of a payment or another document does not appear as an invoice number.
        row.append(line.SourceType == QLatin1String(codes::InvoiceSource) ? Variant(line.SourceNumber) : Variant::Null());
        row.append(Variant(line.Description));
        row.append(Variant::FromDate(line.Date));
        row.append(Variant::FromDate(line.DueDate));
        row.append(Variant(line.Age));
        row.append(Variant(line.Unapplied()));
        // Buckets 0 to 3 follow the columns from P0_30_ARREARS to PGREATER_90_ARREARS, so this
        // loop has to run in index order.
        for (const Currency& bucket : buckets)
            row.append(Variant(bucket));
        row.append(Variant(a.CompanyName));
        t.Rows.append(std::move(row));
    }
    ctx.AddResultSet(std::move(t));
}

// Per sales person and customer: the buckets, unapplied payments and their total.
void AgingSummaryBySalesPerson(ProcContext& ctx, const Arguments& a)
{
    db::ResultTable t = ReportTable({{"SALES_PERSON_NAME", FieldType::String}, {"PERSON_ID", FieldType::Integer},
                                     {"PERSON_CODE", FieldType::String}, {"PERSON_NAME", FieldType::String},
                                     {"PERSON_TYPE", FieldType::String}, {"UNAPPLIED_PAYMENTS", FieldType::Currency},
                                     {"P0_30_ARREARS", FieldType::Currency}, {"P31_60_ARREARS", FieldType::Currency},
                                     {"P61_90_ARREARS", FieldType::Currency}, {"PGREATER_90_ARREARS", FieldType::Currency},
                                     {"TOTAL_ARREARS", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    // The lines are sorted by sales person before they are grouped, because the rows are written
    // in the order AgingByPerson returns them and are not sorted afterwards.
    for (const ledger::PersonAging& p : ledger::AgingByPerson(BySalesPerson(Lines(ctx, a)))) {
        // Groups that count as settled get no row, much as AgingDetail leaves out lines with
        // nothing open or unapplied.
        if (p.IsSettled())
            continue;
        // The names, code and type come from the group's first line, while the amounts are those
        // gathered for the whole group. TOTAL_ARREARS is taken from Total() rather than added up
        // again here.
        t.Rows.append({SalesPersonName(p.First), p.First.PersonId, p.First.PersonCode, p.First.PersonName, p.First.PersonType,
                       p.Unapplied, p.Buckets[0], p.Buckets[1], p.Buckets[2], p.Buckets[3], p.Total(), a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// Each customer with lines up to the date and their balance there.
void BalanceSummary(ProcContext& ctx, const Arguments& a)
{
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"BALANCE", FieldType::Currency},
                                     {"COMPANY_NAME", FieldType::String}});
    const QVector<AgingLine> lines = Lines(ctx, a);
    // The outer loop has no step of its own; the inner loop moves i past all of one customer's
    // lines. It advances at least once, since the first line matches itself, so the outer loop
    // always ends. A customer's lines must be adjacent, or the customer would get several rows
    // with partial balances.
    for (int i = 0; i < lines.size();) {
        const AgingLine& first = lines[i];
        Currency balance;
        // Adds up Amount and not Open(), so the result is the full balance whatever has been
        // applied to what. Amounts of 200 and -50 for customer 7 followed by 80 for customer 9
        // give two rows, 150 and 80. A customer whose lines cancel out still gets a row with zero.
        for (; i < lines.size() && lines[i].PersonId == first.PersonId; ++i)
            balance += lines[i].Amount;
        t.Rows.append({first.PersonId, first.PersonCode, first.PersonName, balance, a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// Each customer's lines up to the date with the running balance.
void BalanceDetail(ProcContext& ctx, const Arguments& a)
{
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"OPERATION_ID", FieldType::Integer},
                                     {"OPERATION_TYPE", FieldType::String}, {"NUMBER", FieldType::String},
                                     {"DESCRIPTION", FieldType::String}, {"DATE", FieldType::DateTime}, {"AMOUNT", FieldType::Currency},
                                     {"BALANCE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    // These two carry over from one line to the next. The balance already starts at zero, so the
    // first line is treated correctly whatever its person id is.
    Currency balance;
    int person = 0;
    for (const AgingLine& line : Lines(ctx, a)) {
        // Starts again from zero at each new customer, relying on a customer's lines being
        // adjacent. Amounts of 200 and -50 give running balances of 200 and 150, and the last of
        // them equals the figure BalanceSummary shows for the same arguments.
        if (line.PersonId != person)
            balance = Currency();
        person = line.PersonId;
        balance += line.Amount;
        // NUMBER takes the source number of whatever the line came from, not just of invoices as
        // in AgingDetail, so payments can be identified as well.
        t.Rows.append({line.PersonId, line.PersonCode, line.PersonName, line.OperationId, line.OperationType, line.SourceNumber,
                       line.Description, Variant::FromDate(line.Date), line.Amount, balance, a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// Invoices with something still owed at the date.
void OpenInvoices(ProcContext& ctx, const Arguments& a)
{
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"OPERATION_ID", FieldType::Integer},
                                     {"INVOICE_NUMBER", FieldType::String}, {"DATE", FieldType::DateTime},
                                     {"DUE_DATE", FieldType::DateTime}, {"AGING", FieldType::Integer},
                                     {"PAYMENTS_CHARGES", FieldType::Currency}, {"ADJUSTED", FieldType::Currency},
                                     {"INVOICE_ARREARS", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    for (const AgingLine& line : Lines(ctx, a)) {
        // Only lines from invoices pass, so unapplied payments are missing here and the sum of
        // this report can differ from the customer's balance. An invoice with a negative open
        // amount is still listed, as the test is for equality with zero.
        if (line.SourceType != QLatin1String(codes::InvoiceSource) || line.Open() == Currency())
            continue;
        // PAYMENTS_CHARGES holds the line's own amount, ADJUSTED what has been set against it, and
        // INVOICE_ARREARS what Open() leaves. The order must match the columns above.
        t.Rows.append({line.PersonId, line.PersonCode, line.PersonName, line.OperationId, line.SourceNumber, Variant::FromDate(line.Date),
                       Variant::FromDate(line.DueDate), line.Age, line.Amount, line.Adjusted, line.Open(), a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// Customers with a credit limit: their balance at the date and what is left of the
// limit; with over_credit 1 only those whose balance is below their limit.
void CreditLimit(ProcContext& ctx, const Arguments& a)
{
    db::ResultTable t = ReportTable({{"PERSON_ID", FieldType::Integer}, {"PERSON_CODE", FieldType::String},
                                     {"PERSON_NAME", FieldType::String}, {"SALES_PERSON_NAME", FieldType::String},
                                     {"CREDIT_LIMIT", FieldType::Currency}, {"BALANCE", FieldType::Currency},
                                     {"AVAILABLE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    // Balances are gathered first and looked up later, because the customer table decides who is
    // listed. A customer with a limit but no lines would be missed if the aging lines decided it.
    QHash<int, Currency> balances;
    for (const AgingLine& line : Lines(ctx, a))
        balances[line.PersonId] += line.Amount;
    // The columns are read by position below, as two of them are called NAME: 0 id, 1 code, 2
    // name, 3 sales person id, 4 sales person name, 5 limit. "CREDIT_LIMIT > 0" drops a zero limit
    // and a null one alike, and the left join keeps customers who have no sales person.
    const db::ResultTable customers = ctx.Query(QStringLiteral(
        "SELECT P.ID, P.CODE, P.NAME, C.SALES_PERSON_ID, S.NAME, C.CREDIT_LIMIT FROM AE_PERSONS P"
        " JOIN AE_CUSTOMERS C ON C.ID = P.ID LEFT JOIN AE_PERSONS S ON S.ID = C.SALES_PERSON_ID"
        " WHERE P.PERSON_TYPE = ? AND P.COMPANY_ID = ? AND C.CREDIT_LIMIT > 0 ORDER BY P.NAME, P.ID"),
        {QString::fromLatin1(codes::Customer), a.Company});
    for (const QVector<Variant>& r : customers.Rows) {
        const int id = r[0].ToInt();
        // The person and sales person choices are applied here because the query does not filter
        // by them. Once particular sales persons are chosen, a customer without one is left out;
        // such customers appear only with "ALL".
        if ((!a.Persons.All && !a.Persons.Ids.contains(id))
            || (!a.SalesPersons.All && (r[3].IsEmptyOrNull() || !a.SalesPersons.Ids.contains(r[3].ToInt()))))
            continue;
        const Currency limit = r[5].ToCurrency();
        // value() returns a default Currency for an id that is not in the hash, so a customer
        // without lines has a balance of zero.
        const Currency balance = balances.value(id);
        if (a.OverCredit && !(balance < limit))
            continue;
        // AVAILABLE is the limit less the balance: a limit of 1000 and a balance of 250 leave 750,
        // while a balance of 1200 gives -200. The figure is not cut off at zero.
        t.Rows.append({id, r[1].ToString(), r[2].ToString(), r[4].IsEmptyOrNull() ? NoSalesPerson : r[4].ToString(), limit, balance,
                       limit - balance, a.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// The period's lines of customers on receivable accounts, by customer.
void TransactionsByCustomer(ProcContext& ctx, const Arguments& a)
{
    // The person is taken from the line and, when the line has none, from the entry's header; a
    // line with neither is dropped by the join. Reversed entries and their reversals are not
    // filtered out here, unlike in MoneyIn. "< ?3 + 1" includes all of the last day. DEBIT and
    // CREDIT are passed on as stored, so an unused side may be null.
    SelectTyped(ctx, QStringLiteral(
                         "SELECT p.ID AS PERSON_ID, p.CODE AS PERSON_CODE, p.NAME AS PERSON_NAME, h.ID AS OPERATION_ID,"
                         " h.OPERATION_TYPE AS OPERATION_TYPE, h.SOURCE_NUMBER AS NUMBER,"
                         " COALESCE(l.DESCRIPTION, h.DESCRIPTION) AS DESCRIPTION, h.ENTRY_DATE AS DATE, acc.ACCOUNT AS ACCOUNT,"
                         " l.DEBIT AS DEBIT, l.CREDIT AS CREDIT, ?4 AS COMPANY_NAME"
                         " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                         " JOIN CHART_OF_ACCOUNTS acc ON acc.ACCOUNT_ID = l.ACCOUNT_ID"
                         " JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                         " WHERE h.STATUS = 1 AND acc.TYPE = '%1' AND p.PERSON_TYPE = '%2' AND h.BRANCH_ID = ?1"
                         " AND h.ENTRY_DATE >= ?2 AND h.ENTRY_DATE < ?3 + 1"
                         " ORDER BY p.NAME, p.ID, h.ENTRY_DATE, h.ID, l.ID")
                         .arg(QLatin1String(codes::Receivable), QLatin1String(codes::Customer)),
                {a.Company, a.From, a.To, a.CompanyName},
                {{"PERSON_ID", FieldType::Integer}, {"OPERATION_ID", FieldType::Integer},
                 {"DATE", FieldType::DateTime}, {"DEBIT", FieldType::Currency},
                 {"CREDIT", FieldType::Currency}, {"NUMBER", FieldType::String}});
}

// Money in of the period, line by line: the debits of bank and cash accounts in live
// entries that are neither reversed nor reversals, with or without an income line
// (withIncome), and with no receivable line. Money moved between two money accounts
// (a deposit of received checks) is no receipt: entries crediting one are left out.
void MoneyIn(ProcContext& ctx, const Arguments& a, bool withIncome)
{
    // The types are quoted and joined here so that the text fits straight into an IN list. The
    // money list is used twice below: to find the debits that are reported and to rule out entries
    // that credit such an account.
    const QString money = QStringLiteral("'%1', '%2'").arg(QLatin1String(codes::Bank), QLatin1String(codes::Cash));
    const QString income = QStringLiteral("'%1', '%2'").arg(QLatin1String(codes::SalesIncome), QLatin1String(codes::OtherIncome));
    // %4 becomes either nothing or NOT, which turns the first EXISTS around; the other two
    // conditions hold in both cases. A bank debit against sales income is listed with withIncome
    // and left out without it. A bank debit whose only other line credits an account that is
    // neither income, receivable, bank nor cash is the opposite case. A receivable line on either
    // side excludes the entry from both reports. An entry that debits two money accounts gives two
    // rows.
    SelectTyped(ctx, QStringLiteral(
                         "SELECT h.ID AS OPERATION_ID, h.ENTRY_DATE AS DATE, h.OPERATION_TYPE AS OPERATION_TYPE,"
                         " h.SOURCE_NUMBER AS NUMBER, h.DESCRIPTION AS DESCRIPTION, acc.ACCOUNT AS ACCOUNT,"
                         " acc.DESCRIPTION AS ACCOUNT_NAME, l.DEBIT AS AMOUNT, ?4 AS COMPANY_NAME"
                         " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                         " JOIN CHART_OF_ACCOUNTS acc ON acc.ACCOUNT_ID = l.ACCOUNT_ID"
                         " WHERE h.STATUS = 1 AND h.REVERSED_BY IS NULL AND h.REVERSAL_OF IS NULL AND h.BRANCH_ID = ?1"
                         " AND h.ENTRY_DATE >= ?2 AND h.ENTRY_DATE < ?3 + 1 AND acc.TYPE IN (%1) AND l.DEBIT IS NOT NULL"
                         " AND %4 EXISTS (SELECT 1 FROM AE_GJ_LINES x JOIN CHART_OF_ACCOUNTS xa ON xa.ACCOUNT_ID = x.ACCOUNT_ID"
                         "  WHERE x.OPERATION_ID = h.ID AND x.CREDIT IS NOT NULL AND xa.TYPE IN (%2))"
                         " AND NOT EXISTS (SELECT 1 FROM AE_GJ_LINES x JOIN CHART_OF_ACCOUNTS xa ON xa.ACCOUNT_ID = x.ACCOUNT_ID"
                         "  WHERE x.OPERATION_ID = h.ID AND xa.TYPE = '%3')"
                         " AND NOT EXISTS (SELECT 1 FROM AE_GJ_LINES x JOIN CHART_OF_ACCOUNTS xa ON xa.ACCOUNT_ID = x.ACCOUNT_ID"
                         "  WHERE x.OPERATION_ID = h.ID AND x.CREDIT IS NOT NULL AND xa.TYPE IN (%1))"
                         " ORDER BY h.ENTRY_DATE, h.ID, l.ID")
                         .arg(money, income, QLatin1String(codes::Receivable), withIncome ? QString() : QStringLiteral("NOT")),
                {a.Company, a.From, a.To, a.CompanyName},
                {{"OPERATION_ID", FieldType::Integer}, {"DATE", FieldType::DateTime},
                 {"AMOUNT", FieldType::Currency}, {"NUMBER", FieldType::String}});
}

// The period's approved invoices (credit memos subtract), as (document, jurisdiction,
// header key, sign) rows, and their lines with the tax code's taxability.
const char* const SalesDocuments =
    "WITH DOCS AS (SELECT d.ID AS DOCUMENT_ID, d.NUMBER, d.DOC_DATE, d.PERSON_ID, s.ID AS HEADER_ID, 'I' AS KIND, 1 AS SIGN,"
    "  s.TAX_JURISDICTION_ID AS JURISDICTION_ID, COALESCE(s.TAX_AMOUNT, 0) AS TAX"
    "  FROM DE_DOCUMENTS d JOIN DE_INVOICES s ON s.DOCUMENT_ID = d.ID"
    "  WHERE d.DOC_STATUS_ID = 2 AND d.COMPANY_ID = ?1 AND d.DOC_DATE >= ?2 AND d.DOC_DATE < ?3 + 1"
    "  UNION ALL SELECT d.ID, d.NUMBER, d.DOC_DATE, d.PERSON_ID, s.ID, 'M', -1, s.TAX_JURISDICTION_ID, COALESCE(s.TAX_AMOUNT, 0)"
    "  FROM DE_DOCUMENTS d JOIN DE_CREDIT_MEMOS s ON s.DOCUMENT_ID = d.ID"
    "  WHERE d.DOC_STATUS_ID = 2 AND d.COMPANY_ID = ?1 AND d.DOC_DATE >= ?2 AND d.DOC_DATE < ?3 + 1),"
    " LINES AS (SELECT INVOICE_ID AS HEADER_ID, 'I' AS KIND, ID AS LINE_ID, SO_LINE_ITEM_ID, TAX_CODE_ID, COALESCE(AMOUNT, 0) AS AMOUNT"
    "  FROM DE_INVOICE_LINES"
    "  UNION ALL SELECT CREDIT_MEMO_ID, 'M', ID, NULL, TAX_CODE_ID, COALESCE(AMOUNT, 0) FROM DE_CREDIT_MEMO_LINES),"
    " TAXED AS (SELECT L.*, COALESCE(t.IS_TAXABLE, 0) AS TAXABLE, t.CODE AS TAX_CODE FROM LINES L"
    "  LEFT JOIN DE_TAX_CODES t ON t.ID = L.TAX_CODE_ID)";

void SalesTax(ProcContext& ctx, const Arguments& a)
{
    // Line amounts come from subqueries and not from a join, since a join would repeat the
    // header's tax for every line: three lines under a tax of 7 would count 21. KIND has to be
    // matched along with HEADER_ID, because invoices and credit memos are numbered in separate
    // tables and can share an id. A line without a tax code counts as non-taxable. Documents
    // without a jurisdiction fall into one group. ?1 to ?3 are used in the shared text, ?4 here.
    SelectTyped(ctx, QLatin1String(SalesDocuments)
                         + QStringLiteral(
                             " SELECT D.JURISDICTION_ID AS JURISDICTION_ID, COALESCE(j.DESCRIPTION, '(no jurisdiction)') AS JURISDICTION,"
                             " SUM(D.SIGN * (SELECT COALESCE(SUM(T.AMOUNT), 0) FROM TAXED T"
                             "  WHERE T.HEADER_ID = D.HEADER_ID AND T.KIND = D.KIND AND T.TAXABLE = 1)) AS TAXABLE_SALES,"
                             " SUM(D.SIGN * (SELECT COALESCE(SUM(T.AMOUNT), 0) FROM TAXED T"
                             "  WHERE T.HEADER_ID = D.HEADER_ID AND T.KIND = D.KIND AND T.TAXABLE = 0)) AS NON_TAXABLE_SALES,"
                             " SUM(D.SIGN * D.TAX) AS TAX_COLLECTED, ?4 AS COMPANY_NAME"
                             " FROM DOCS D LEFT JOIN DE_TAX_JURISDICTIONS j ON j.ID = D.JURISDICTION_ID"
                             " GROUP BY D.JURISDICTION_ID, j.DESCRIPTION ORDER BY j.DESCRIPTION, D.JURISDICTION_ID"),
                {a.Company, a.From, a.To, a.CompanyName},
                {{"JURISDICTION_ID", FieldType::Integer}, {"TAXABLE_SALES", FieldType::Currency},
                 {"NON_TAXABLE_SALES", FieldType::Currency}, {"TAX_COLLECTED", FieldType::Currency}});
}

// The period's approved invoice lines not taxed (a code that is not taxable, or none), by customer.
void NonSalesTax(ProcContext& ctx, const Arguments& a)
{
    // Joining DOCS to TAXED gives one row per line, which suits a list that does not sum the
    // header's tax. Only KIND 'I' is taken, so credit memos do not reduce these amounts, and the
    // total can differ from NON_TAXABLE_SALES in SalesTax. The item is reached through the sales
    // order line; an invoice line without one keeps its row and shows an empty item.
    SelectTyped(ctx, QLatin1String(SalesDocuments)
                         + QStringLiteral(
                             " SELECT p.ID AS PERSON_ID, p.CODE AS PERSON_CODE, p.NAME AS PERSON_NAME, D.NUMBER AS INVOICE_NUMBER,"
                             " D.DOC_DATE AS DATE, COALESCE(i.DESCRIPTION, '') AS ITEM, COALESCE(T.TAX_CODE, '') AS TAX_CODE,"
                             " T.AMOUNT AS AMOUNT, ?4 AS COMPANY_NAME"
                             " FROM DOCS D JOIN TAXED T ON T.HEADER_ID = D.HEADER_ID AND T.KIND = D.KIND"
                             " JOIN AE_PERSONS p ON p.ID = D.PERSON_ID"
                             " LEFT JOIN DE_SO_LINES so ON so.ID = T.SO_LINE_ITEM_ID LEFT JOIN DE_ITEMS i ON i.ID = so.ITEM_ID"
                             " WHERE D.KIND = 'I' AND T.TAXABLE = 0"
                             " ORDER BY p.NAME, p.ID, D.DOC_DATE, D.NUMBER, T.LINE_ID"),
                {a.Company, a.From, a.To, a.CompanyName},
                {{"PERSON_ID", FieldType::Integer}, {"DATE", FieldType::DateTime},
                 {"AMOUNT", FieldType::Currency}});
}

}  // namespace

// Connects the report names with the functions above. Several names share one function and differ
// only in a flag, so a change to AgingDetail or MoneyIn affects more than one report.
void RegisterReceivableReportProcedures(db::ProcCatalog& catalog)
{
    // Deduced as an initializer list of C strings, so the aging reports below share one set of
    // argument names and cannot drift apart.
    const auto aging = {"current_date", "sales_person", "customers"};
    RegisterReportSource(catalog, "de_report_ar_aging_summary_by_sales_person", aging, AgingSummaryBySalesPerson);
    // These three names return identical rows in customer order; nothing in the data tells the
    // variants apart.
    for (const char* name : {"de_report_ar_aging_detail", "de_report_ar_aging_detail_by_customer", "de_report_ar_aging_united_by_customer"})
        RegisterReportSource(catalog, name, aging, [](ProcContext& ctx, const Arguments& a) { AgingDetail(ctx, a, false); });
    // The same rows as the customer variants, put in sales person order by the flag.
    for (const char* name : {"de_report_ar_aging_detail_by_sales_person", "de_report_ar_aging_united_by_sales_person"})
        RegisterReportSource(catalog, name, aging, [](ProcContext& ctx, const Arguments& a) { AgingDetail(ctx, a, true); });
    RegisterReportSource(catalog, "de_report_customer_balance_summary", {"dt_to", "person"}, BalanceSummary);
    RegisterReportSource(catalog, "de_report_customer_balance_detail", {"dt_to", "person"}, BalanceDetail);
    RegisterReportSource(catalog, "de_report_open_invoices", {"current_date", "customers"}, OpenInvoices);
    // The statement passes the chosen sales persons on as a filter of their own, next to the
    // customers in a.
    RegisterReportSource(catalog, "de_report_statement_of_account", {"dt_to", "customers", "sales_person"},
                         [](ProcContext& ctx, const Arguments& a) { StatementWithCompanyName(ctx, codes::Customer, a, a.SalesPersons); });
    RegisterReportSource(catalog, "de_report_transaction_list_by_customer", {"dt_from", "dt_to"}, TransactionsByCustomer);
    // This report and de_report_non_sales_report further down are the two halves of MoneyIn: here
    // entries with an income credit, there entries without one. With the same arguments no entry
    // appears in both.
    RegisterReportSource(catalog, "de_report_non_receivable_report", {"dt_from", "dt_to"},
                         [](ProcContext& ctx, const Arguments& a) { MoneyIn(ctx, a, true); });
    // The only source here that takes over_credit, which CreditLimit reads as a.OverCredit.
    RegisterReportSource(catalog, "de_report_credit_limit", {"current_date", "sales_person", "customers", "over_credit"}, CreditLimit);
    RegisterReportSource(catalog, "de_report_sales_tax_report", {"dt_from", "dt_to"}, SalesTax);
    RegisterReportSource(catalog, "de_report_non_sales_report", {"dt_from", "dt_to"},
                         [](ProcContext& ctx, const Arguments& a) { MoneyIn(ctx, a, false); });
    // Shares its document selection with the sales tax report through SalesDocuments, so both
    // apply the same period, company and status conditions.
    RegisterReportSource(catalog, "de_report_non_sales_tax_report", {"dt_from", "dt_to"}, NonSalesTax);
}

}  // namespace lw::schema
