// The sources of the banking reports: check detail, deposits, a received payment and
// the check register. Each reads live entries (STATUS 1) of the company set only, and
// every figure is a stored amount: a line, an adjustment, a register row.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include <QHash>
#include <functional>

namespace lw::schema {

namespace {

// The arguments of one call, parsed; Valid is false when one does not parse.
struct Arguments {
    bool Valid = true;
    QVector<int> Companies;   // the company set
    QString CompanyName;
    // Dates are day numbers. The queries test ENTRY_DATE >= From and < To + 1, so a To of 45000
    // still takes in an entry stamped 45000.75 and leaves out 45001.
    double From = 0;
    double To = 0;
    ReportIdList Ids;         // checks, deposits
    Variant Object;           // operation_id, account_id: Null when not given
};

// Picks the parser for each declared parameter from its name. It goes on after a failure and
// leaves the company lookups to the end, when all arguments are known to have parsed.
Arguments Read(ProcContext& ctx, const QVector<const char*>& names)
{
    Arguments a;
    const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
    a.Valid = company.has_value();
    for (const char* name : names) {
        const QLatin1String n(name);
        const QString text = ledger::Text(ctx, name);
        if (n == QLatin1String("dt_from") || n == QLatin1String("dt_to")) {
            // The 0 stored for a date that does not parse is a filler: Valid is false by then, and
            // Source drops the call.
            const std::optional<double> date = ParseReportDate(text);
            a.Valid = a.Valid && date.has_value();
            (n == QLatin1String("dt_from") ? a.From : a.To) = date.value_or(0);
        } else if (n == QLatin1String("checks") || n == QLatin1String("deposits")) {
            const std::optional<ReportIdList> list = ParseReportIdList(text);
            a.Valid = a.Valid && list.has_value();
            a.Ids = list.value_or(ReportIdList{});
        } else if (!text.isEmpty()) {   // operation_id, account_id: empty means none
            // Takes any name not tested above, so a parameter of another type needs its own branch
            // before this one.
            const std::optional<int> id = ParseReportId(text);
            a.Valid = a.Valid && id.has_value();
            a.Object = id ? Variant(*id) : Variant::Null();
        }
    }
    // Must come before the next lines: they dereference company, which is empty when company_id
    // did not parse.
    if (!a.Valid)
        return a;
    // Only a show_group of exactly 1 counts as true. CompanyName comes from company_id alone, so a
    // group report carries the name of the company it was asked for.
    a.Companies = ReportCompanySet(ctx, *company, ctx.Param(QStringLiteral("show_group")).ToInt() == 1);
    a.CompanyName = ctx.Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = ?"), {*company}).ToString();
    return a;
}

// Registers a source declaring company_id, show_group and the names given (all text);
// a call whose arguments do not parse answers -1 and an empty table.
void Source(db::ProcCatalog& catalog, const char* name, std::initializer_list<const char*> params,
            std::function<void(ProcContext&, const Arguments&)> body)
{
    QVector<db::ParamDef> declared = CompanyParams();
    for (const char* p : params)
        declared.append(InParam(QLatin1Char('@') + QLatin1String(p), FieldType::String, Variant::Null()));
    // The array behind an initializer_list does not outlive the call, while the registered lambda
    // runs later, so the names are copied. The pointers themselves stay valid because callers pass
    // string literals.
    const QVector<const char*> names(params);
    catalog.Register(QString::fromLatin1(name), declared, [names, body = std::move(body)](ProcContext& ctx) {
        const Arguments a = Read(ctx, names);
        if (!a.Valid) {
            RefuseReportArguments(ctx);
            return;
        }
        body(ctx, a);
        ctx.SetReturnValue(0);
    });
}

// " AND <column> IN (…)" for a list of ids (parsed integers only), nothing for "ALL".
QString IdFilter(const ReportIdList& list, const char* column)
{
    // All and an empty list are opposites: the first adds no condition, the second must match
    // nothing and gets one that is false for every row. The leading space lets callers put the
    // marker straight after their last condition.
    if (list.All)
        return QString();
    const QVector<int> ids(list.Ids.begin(), list.Ids.end());
    return ids.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND %1 IN (%2)").arg(QLatin1String(column), SqlIdList(ids));
}

// Brings a money cell to Currency however the query delivered it: null or empty counts as zero, a
// Currency is used as it is, and anything else is read as an integer of raw units, so 123400 is
// 12.34.
Currency MoneyOf(const Variant& v)
{
    if (v.IsEmptyOrNull())
        return Currency();
    return v.Type() == VarType::Currency ? v.ToCurrency() : Currency::FromRaw(v.ToInt64());
}

// An account as the reports name it.
const char* const AccountName = "(%1.ACCOUNT || ' - ' || %1.DESCRIPTION)";
// One arg call replaces both %1 markers: "m" gives (m.ACCOUNT || ' - ' || m.DESCRIPTION). A null
// on either side makes the whole text null, so an unmatched outer join shows no account name.
QString AccountNameOf(const char* alias)
{
    return QString::fromLatin1(AccountName).arg(QLatin1String(alias));
}

// Each register row of the period (both kinds) once per line of its entry on the side
// opposite its money account's line: what a written check paid for, what a received
// payment came from.
void CheckDetail(ProcContext& ctx, const Arguments& a)
{
    // For KIND 'P' the debit lines are listed and the money account is the register's
    // BANK_ACCOUNT; for other kinds the credit lines are listed and it is the account of the
    // entry's first debit line, with BANK_ACCOUNT as fallback. AMOUNT repeats on each row: a check
    // of 100 split 60 and 40 gives two rows with AMOUNT 100 and DIST_AMOUNT 60 and 40, so totals
    // must not add up AMOUNT per row.
    SelectTyped(ctx, QStringLiteral(
                         "SELECT c.ID AS CHECK_ID, c.CHECK_NUMBER AS NUMBER, c.ENTRY_DATE AS DATE, p.NAME AS NAME, %1 AS MONEY_ACCOUNT,"
                         " c.AMOUNT AS AMOUNT, %2 AS DIST_ACCOUNT, COALESCE(l.DESCRIPTION, h.DESCRIPTION) AS DIST_MEMO,"
                         " COALESCE(l.DEBIT, l.CREDIT) AS DIST_AMOUNT, ?3 AS COMPANY_NAME"
                         " FROM AE_CHECK_REGISTER c JOIN AE_GJ_HEADERS h ON h.ID = c.OPERATION_ID"
                         " JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID"
                         " AND (CASE c.KIND WHEN 'P' THEN l.DEBIT ELSE l.CREDIT END) IS NOT NULL"
                         " JOIN CHART_OF_ACCOUNTS d ON d.ACCOUNT_ID = l.ACCOUNT_ID"
                         " LEFT JOIN CHART_OF_ACCOUNTS m ON m.ACCOUNT_ID = CASE c.KIND WHEN 'P' THEN c.BANK_ACCOUNT"
                         "  ELSE COALESCE((SELECT x.ACCOUNT_ID FROM AE_GJ_LINES x WHERE x.OPERATION_ID = h.ID AND x.DEBIT IS NOT NULL"
                         "   ORDER BY x.ID LIMIT 1), c.BANK_ACCOUNT) END"
                         " LEFT JOIN AE_PERSONS p ON p.ID = c.SUBACCOUNT_ID"
                         " WHERE h.STATUS = 1 AND h.BRANCH_ID IN (%3) AND c.ENTRY_DATE >= ?1 AND c.ENTRY_DATE < ?2 + 1%4"
                         " ORDER BY c.ENTRY_DATE, c.CHECK_NUMBER, c.ID, l.ID")
                         .arg(AccountNameOf("m"), AccountNameOf("d"), SqlIdList(a.Companies), IdFilter(a.Ids, "c.ID")),
                {a.From, a.To, a.CompanyName},
                {{"CHECK_ID", FieldType::Integer}, {"NUMBER", FieldType::String}, {"DATE", FieldType::DateTime},
                 {"NAME", FieldType::String}, {"MONEY_ACCOUNT", FieldType::String},
                 {"AMOUNT", FieldType::Currency}, {"DIST_ACCOUNT", FieldType::String},
                 {"DIST_MEMO", FieldType::String}, {"DIST_AMOUNT", FieldType::Currency},
                 {"COMPANY_NAME", FieldType::String}});
}

// The live deposits of the period with what each put on its bank account (its debit
// there), by bank account.
void DepositStatement(ProcContext& ctx, const Arguments& a)
{
    // The inner join keeps debit lines on Bank accounts, so a deposit with two of them gives two
    // rows and one with none gives no row. MEMO prefers the header's description to the line's,
    // the other way round from DIST_MEMO in CheckDetail.
    SelectTyped(ctx, QStringLiteral(
                         "SELECT %1 AS BANK_ACCOUNT, h.ID AS DEPOSIT_ID, h.ENTRY_DATE AS DATE, h.SOURCE_NUMBER AS NUMBER,"
                         " COALESCE(h.DESCRIPTION, l.DESCRIPTION) AS MEMO, l.DEBIT AS AMOUNT, ?3 AS COMPANY_NAME"
                         " FROM AE_GJ_HEADERS h JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID AND l.DEBIT IS NOT NULL"
                         " JOIN CHART_OF_ACCOUNTS b ON b.ACCOUNT_ID = l.ACCOUNT_ID AND b.TYPE = '%2'"
                         " WHERE h.OPERATION_TYPE = '%3' AND h.STATUS = 1 AND h.BRANCH_ID IN (%4)"
                         " AND h.ENTRY_DATE >= ?1 AND h.ENTRY_DATE < ?2 + 1%5"
                         " ORDER BY b.ACCOUNT, h.ENTRY_DATE, h.ID, l.ID")
                         .arg(AccountNameOf("b"), QLatin1String(codes::Bank), QLatin1String(codes::Deposit), SqlIdList(a.Companies),
                              IdFilter(a.Ids, "h.ID")),
                {a.From, a.To, a.CompanyName},
                {{"BANK_ACCOUNT", FieldType::String}, {"DEPOSIT_ID", FieldType::Integer},
                 {"DATE", FieldType::DateTime}, {"NUMBER", FieldType::String}, {"MEMO", FieldType::String},
                 {"AMOUNT", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
}

// Each live deposit of the period with the items it holds: the received payments its
// live deposit adjustments take in, with their checks.
void DepositDetail(ProcContext& ctx, const Arguments& a)
{
    // D holds one row per deposit. Its account is that of the first debit line, Bank accounts
    // first because b.TYPE <> '%2' is 0 for them; TOTAL adds debits on Bank accounts alone and is
    // null without any. An adjustment links the deposit (DEST) to a received entry (SOURCE). The
    // check is the register row the adjustment names, else the lowest register id of that entry.
    // TOTAL repeats on each item, and a deposit without live adjustments gives no rows.
    SelectTyped(ctx, QStringLiteral(
                         "WITH D AS (SELECT h.ID AS ID, h.ENTRY_DATE AS DATE, h.SOURCE_NUMBER AS NUMBER,"
                         "  (SELECT %1 FROM AE_GJ_LINES x JOIN CHART_OF_ACCOUNTS b ON b.ACCOUNT_ID = x.ACCOUNT_ID"
                         "   WHERE x.OPERATION_ID = h.ID AND x.DEBIT IS NOT NULL ORDER BY b.TYPE <> '%2', x.ID LIMIT 1) AS BANK_ACCOUNT,"
                         "  (SELECT MONEY_SUM(x.DEBIT) FROM AE_GJ_LINES x JOIN CHART_OF_ACCOUNTS b ON b.ACCOUNT_ID = x.ACCOUNT_ID"
                         "   WHERE x.OPERATION_ID = h.ID AND b.TYPE = '%2') AS TOTAL"
                         "  FROM AE_GJ_HEADERS h WHERE h.OPERATION_TYPE = '%3' AND h.STATUS = 1 AND h.BRANCH_ID IN (%4)"
                         "  AND h.ENTRY_DATE >= ?1 AND h.ENTRY_DATE < ?2 + 1%5)"
                         " SELECT D.ID AS DEPOSIT_ID, D.DATE AS DATE, D.NUMBER AS NUMBER, D.BANK_ACCOUNT AS BANK_ACCOUNT, D.TOTAL AS TOTAL,"
                         " COALESCE(p.NAME, s.DESCRIPTION) AS PAYER, COALESCE(c.CHECK_NUMBER, s.SOURCE_NUMBER) AS CHECK_NUMBER,"
                         " COALESCE(c.ENTRY_DATE, s.ENTRY_DATE) AS RECEIVED_DATE, j.AMOUNT AS AMOUNT, ?3 AS COMPANY_NAME"
                         " FROM D JOIN AE_ADJUSTMENTS j ON j.DEST_ENTRY_ID = D.ID AND j.ADJUSTMENT_TYPE = %6 AND j.STATUS = 1"
                         " JOIN AE_GJ_HEADERS s ON s.ID = j.SOURCE_ENTRY_ID"
                         " LEFT JOIN AE_CHECK_REGISTER c ON c.ID = CASE WHEN j.SOURCE_TYPE = '%7' THEN j.SOURCE_ID"
                         "  ELSE (SELECT MIN(r.ID) FROM AE_CHECK_REGISTER r WHERE r.OPERATION_ID = s.ID) END"
                         " LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(c.SUBACCOUNT_ID, s.SUBACCOUNT_ID)"
                         " ORDER BY D.DATE, D.ID, j.ID")
                         .arg(AccountNameOf("b"), QLatin1String(codes::Bank), QLatin1String(codes::Deposit), SqlIdList(a.Companies),
                              IdFilter(a.Ids, "h.ID"))
                         .arg(codes::DepositAdjustment)
                         .arg(QLatin1String(codes::CheckRegisterSource)),
                {a.From, a.To, a.CompanyName},
                {{"DEPOSIT_ID", FieldType::Integer}, {"DATE", FieldType::DateTime},
                 {"NUMBER", FieldType::String}, {"BANK_ACCOUNT", FieldType::String},
                 {"TOTAL", FieldType::Currency}, {"PAYER", FieldType::String},
                 {"CHECK_NUMBER", FieldType::String}, {"RECEIVED_DATE", FieldType::DateTime},
                 {"AMOUNT", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
}

// One received payment (its entry) and the charges its live customer-payment
// adjustments apply it to; one row without a charge when it is applied to none.
void ReceiptPayment(ProcContext& ctx, const Arguments& a)
{
    // P is empty when the id is null or names something other than a live received payment of the
    // company set, and so is the result. Here the adjustment's DEST is the payment and its SOURCE
    // the charge. A missing person prints as Payer. Each arg call fills the lowest markers still
    // open (%1 and %2, then %3, then %4 to %7), so the calls cannot be reordered.
    db::ResultTable rows = ctx.Query(
        QStringLiteral("WITH P AS (SELECT h.ID AS ID, NULLIF(TRIM(q.CODE), '') AS CUSTOMER_CODE, q.NAME AS CUSTOMER_NAME,"
                       "  COALESCE((SELECT r.CHECK_NUMBER FROM AE_CHECK_REGISTER r WHERE r.OPERATION_ID = h.ID ORDER BY r.ID LIMIT 1),"
                       "   h.SOURCE_NUMBER) AS NUMBER, h.ENTRY_DATE AS DATE,"
                       "  CASE q.PERSON_TYPE WHEN '%4' THEN 'Customer' WHEN '%5' THEN 'Employee' WHEN '%6' THEN 'Vendor'"
                       "   WHEN '%7' THEN 'Payee' ELSE 'Payer' END AS PAYER_KIND,"
                       "  (SELECT MONEY_SUM(x.DEBIT) FROM AE_GJ_LINES x WHERE x.OPERATION_ID = h.ID) AS AMOUNT"
                       "  FROM AE_GJ_HEADERS h LEFT JOIN AE_PERSONS q ON q.ID = h.SUBACCOUNT_ID"
                       "  WHERE h.ID = ?1 AND h.OPERATION_TYPE = '%1' AND h.STATUS = 1 AND h.BRANCH_ID IN (%2))"
                       " SELECT P.CUSTOMER_CODE, P.CUSTOMER_NAME, P.NUMBER, P.DATE, P.AMOUNT, s.SOURCE_NUMBER AS CHARGE_NUMBER,"
                       " s.ENTRY_DATE AS CHARGE_DATE, s.DESCRIPTION AS CHARGE_MEMO,"
                       " (SELECT MONEY_SUM(x.DEBIT) FROM AE_GJ_LINES x WHERE x.OPERATION_ID = s.ID) AS CHARGE_AMOUNT,"
                       " j.AMOUNT AS APPLIED, ?2 AS COMPANY_NAME, P.PAYER_KIND"
                       " FROM P LEFT JOIN AE_ADJUSTMENTS j ON j.DEST_ENTRY_ID = P.ID AND j.ADJUSTMENT_TYPE = %3 AND j.STATUS = 1"
                       " LEFT JOIN AE_GJ_HEADERS s ON s.ID = j.SOURCE_ENTRY_ID"
                       " ORDER BY s.ENTRY_DATE, j.ID")
            .arg(QLatin1String(codes::PaymentReceived), SqlIdList(a.Companies))
            .arg(codes::CustomerPaymentAdjustment)
            .arg(QLatin1String(codes::Customer), QLatin1String(codes::Employee), QLatin1String(codes::Vendor), QLatin1String(codes::Payee)),
        {a.Object, a.CompanyName});
    TypeColumns(rows, {{"CUSTOMER_CODE", FieldType::String}, {"CUSTOMER_NAME", FieldType::String}, {"NUMBER", FieldType::String},
                       {"DATE", FieldType::DateTime}, {"AMOUNT", FieldType::Currency}, {"CHARGE_NUMBER", FieldType::String},
                       {"CHARGE_DATE", FieldType::DateTime}, {"CHARGE_MEMO", FieldType::String},
                       {"CHARGE_AMOUNT", FieldType::Currency},
                       {"APPLIED", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}, {"PAYER_KIND", FieldType::String}});
    // The rows belong to one payment, so one total covers them. A payment of 500 applied as 300
    // and 150 shows UNAPPLIED 50 on both rows. Without a charge APPLIED is null, counts as zero,
    // and the full amount is unapplied.
    Currency applied;
    const int column = rows.FieldIndex(QStringLiteral("APPLIED"));
    const int amount = rows.FieldIndex(QStringLiteral("AMOUNT"));
    for (const QVector<Variant>& row : rows.Rows)
        applied += MoneyOf(row[column]);
    // The field and the cells are added together to keep rows as wide as the field list. The total
    // is known only after the first pass, hence a second.
    rows.Fields.append({QStringLiteral("UNAPPLIED"), FieldType::Currency});
    for (QVector<Variant>& row : rows.Rows)
        row.append(MoneyOf(row[amount]) - applied);
    ctx.AddResultSet(std::move(rows));
}

// Per money account (the one asked for, else every bank and cash account of the
// company set): an opening row at dt_from with the balance of the live lines before
// it, then each live line of the period with the running balance. Two queries in all:
// the balances grouped, the lines in order; the balance is summed here.
void CheckRegister(ProcContext& ctx, const Arguments& a)
{
    const QString companies = SqlIdList(a.Companies);
    // Object is a parsed integer, so it goes into the SQL as text. It narrows the list and
    // replaces no other condition: an account of another type or company finds nothing.
    const QString accountFilter = a.Object.IsEmptyOrNull() ? QString() : QStringLiteral(" AND ACCOUNT_ID = %1").arg(a.Object.ToInt());
    const db::ResultTable accounts = ctx.Query(
        QStringLiteral("SELECT ACCOUNT_ID, ACCOUNT || ' - ' || DESCRIPTION FROM CHART_OF_ACCOUNTS"
                       " WHERE TYPE IN ('%1', '%2') AND COMPANY_ID IN (%3)%4 ORDER BY ACCOUNT, ACCOUNT_ID")
            .arg(QLatin1String(codes::Bank), QLatin1String(codes::Cash), companies, accountFilter));
    QVector<int> ids;
    for (const QVector<Variant>& row : accounts.Rows)
        ids.append(row[0].ToInt());

    // These columns stand in the order of the lines query's SELECT list, because its rows are
    // completed and moved into this table. The code below addresses them by position, so a change
    // here also affects that query, the opening row and the indexes. ROW_KIND is 0 for an opening
    // row, 1 for a line.
    db::ResultTable t;
    for (const auto& [name, type] :
         {std::pair{"ACCOUNT_ID", FieldType::Integer}, {"ACCOUNT_NAME", FieldType::String}, {"ROW_KIND", FieldType::Integer},
          {"OPERATION_ID", FieldType::Integer}, {"DATE", FieldType::DateTime}, {"NUMBER", FieldType::String},
          {"NAME", FieldType::String}, {"MEMO", FieldType::String}, {"PAYMENT", FieldType::Currency},
          {"DEPOSIT", FieldType::Currency}, {"BALANCE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}})
        t.Fields.append({QString::fromLatin1(name), type});
    // Answers the columns without rows, before an empty id list can reach the IN conditions below.
    if (ids.isEmpty()) {
        ctx.AddResultSet(std::move(t));
        return;
    }
    const QString idList = SqlIdList(ids);
    QHash<int, Currency> opening;
    // Debits raise the balance and credits lower it. The test is < From here and >= From in the
    // lines query, so no entry is both in the opening balance and listed. An account without
    // earlier live lines gets no key in the hash, which the loop below relies on.
    const db::ResultTable before = ctx.Query(
        QStringLiteral("SELECT l.ACCOUNT_ID, MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0))"
                       " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                       " WHERE l.ACCOUNT_ID IN (%1) AND h.STATUS = 1 AND h.BRANCH_ID IN (%2) AND h.ENTRY_DATE < ?1"
                       " GROUP BY l.ACCOUNT_ID")
            .arg(idList, companies),
        {a.From});
    for (const QVector<Variant>& row : before.Rows)
        opening.insert(row[0].ToInt(), MoneyOf(row[1]));
    // The lines come in the report's shape and order (accounts by number), so each row is
    // completed in place: one row built per line, not two.
    db::ResultTable lines = ctx.Query(
        QStringLiteral("SELECT l.ACCOUNT_ID, NULL, 1, h.ID, h.ENTRY_DATE,"
                       " COALESCE((SELECT r.CHECK_NUMBER FROM AE_CHECK_REGISTER r WHERE r.OPERATION_ID = h.ID ORDER BY r.ID LIMIT 1),"
                       "  h.SOURCE_NUMBER),"
                       " p.NAME, COALESCE(l.DESCRIPTION, h.DESCRIPTION), l.CREDIT, l.DEBIT, NULL, NULL"
                       " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                       " JOIN CHART_OF_ACCOUNTS c ON c.ACCOUNT_ID = l.ACCOUNT_ID"
                       " LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                       " WHERE l.ACCOUNT_ID IN (%1) AND h.STATUS = 1 AND h.BRANCH_ID IN (%2)"
                       " AND h.ENTRY_DATE >= ?1 AND h.ENTRY_DATE < ?2 + 1"
                       " ORDER BY c.ACCOUNT, c.ACCOUNT_ID, h.ENTRY_DATE, h.ID, l.ID")
            .arg(idList, companies),
        {a.From, a.To});
    const Variant company(a.CompanyName);
    const Variant openingDate = Variant::FromDate(a.From);
    t.Rows.reserve(lines.Rows.size() + accounts.Rows.size());
    // Cursor into lines. Both queries sort by ACCOUNT and then ACCOUNT_ID, so each account's lines
    // form one run in the sequence of accounts and a single pass pairs them. If one ORDER BY
    // changed alone, lines would drop out of the report.
    int next = 0;
    for (const QVector<Variant>& account : accounts.Rows) {
        const int id = account[0].ToInt();
        int end = next;
        while (end < lines.Rows.size() && lines.Rows[end][0].ToInt() == id)
            ++end;
        const auto start = opening.constFind(id);
        // An account whose earlier entries net to zero is in the hash and still gets its opening
        // row; only one without live lines up to To is left out.
        if (start == opening.cend() && next == end)
            continue;   // neither balance nor lines
        Currency balance = start == opening.cend() ? Currency() : *start;
        const Variant name = account[1].ToString();
        t.Rows.append({id, name, 0, Variant::Null(), openingDate, Variant::Null(), Variant::Null(), QStringLiteral("Opening balance"),
                       Variant::Null(), Variant::Null(), balance, company});
        for (; next < end; ++next) {
            QVector<Variant>& row = lines.Rows[next];
            // Column 8 is the credit, 9 the debit. From an opening balance of 100, a deposit of 50
            // brings 150 and a payment of 30 then 120. An empty side counts as zero.
            const Currency payment = MoneyOf(row[8]);
            const Currency deposit = MoneyOf(row[9]);
            balance += deposit - payment;
            row[1] = name;
            row[4] = Variant::FromDate(row[4].ToDouble());
            for (int text = 5; text <= 7; ++text)
                if (row[text].IsEmptyOrNull())
                    row[text] = Variant::Null();
            // Null is kept for the side the line does not use, so it is not shown as zero; the
            // Currency values can no longer tell the two apart.
            row[8] = row[8].IsEmptyOrNull() ? Variant::Null() : Variant(payment);
            row[9] = row[9].IsEmptyOrNull() ? Variant::Null() : Variant(deposit);
            row[10] = balance;
            row[11] = company;
            // The move leaves the row in lines unusable, which works because neither loop goes
            // back before next.
            t.Rows.append(std::move(row));
        }
    }
    ctx.AddResultSet(std::move(t));
}

}  // namespace

// Read chooses the parser by the parameter names given here: anything but the dates, checks and
// deposits is taken as one optional id. Without an operation_id the receipt comes back empty.
void RegisterBankingReportProcedures(db::ProcCatalog& catalog)
{
    Source(catalog, "de_report_check_detail", {"dt_from", "dt_to", "checks"}, CheckDetail);
    Source(catalog, "de_report_deposit_statement", {"dt_from", "dt_to", "deposits"}, DepositStatement);
    Source(catalog, "de_report_deposit_detail", {"dt_from", "dt_to", "deposits"}, DepositDetail);
    Source(catalog, "de_report_receipt_payment", {"operation_id"}, ReceiptPayment);
    Source(catalog, "de_report_check_register", {"dt_from", "dt_to", "account_id"}, CheckRegister);
}

}  // namespace lw::schema
