// The master transaction ledger: "ae_mtl_filter" (journal lines under the ledger
// window's filter, then their totals), the report source that shares its body, and
// "ae_mtl_account_filter" (the choices of the ledger's account view).
#include "schema/reports/CustomFilterParser.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/Exception.h"

#include <QStringList>
#include <cmath>

namespace lw::schema {

namespace {

// One row per journal line, with its entry's columns. The check of an entry is its
// first check-register row; CLR answers 0 for a cleared entry (the window ticks zeros).
const char* const LedgerRows =
    "SELECT CAST(COALESCE(T.DESCRIPTION, H.OPERATION_TYPE) AS VARCHAR(60)) AS SOURCE,"
    " CAST(H.ENTRY_DATE AS DATETIME) AS ENTRY_DATE, CAST(H.ID AS INT) AS OPERATION_ID,"
    " CAST(A.ACCOUNT || ' - ' || A.DESCRIPTION AS VARCHAR(130)) AS ACCOUNT_NAME,"
    " CAST(L.DEBIT AS MONEY) AS DEBIT_AMOUNT, CAST(L.CREDIT AS MONEY) AS CREDIT_AMOUNT,"
    " CAST(COALESCE(K.REFERENCE_NO, H.SOURCE_NUMBER) AS VARCHAR(40)) AS REFERENCE,"
    " CAST(CASE WHEN EXISTS (SELECT 1 FROM AE_CLEARINGS WHERE OPERATION_ID = H.ID) THEN 0 ELSE 1 END AS INT) AS CLR,"
    " CAST(K.CHECK_NUMBER AS VARCHAR(20)) AS CHECK_NUMBER,"
    " CAST(CASE WHEN E.ACCOUNT_ID IS NOT NULL THEN E.ACCOUNT || ' - ' || E.DESCRIPTION END AS VARCHAR(130)) AS EFFECTING_ACCOUNT_NAME,"
    " CAST(P.NAME AS VARCHAR(100)) AS NAME, CAST(H.POSTED_DATE AS DATETIME) AS POSTED_DATE,"
    " CAST(COALESCE(L.DESCRIPTION, H.DESCRIPTION) AS VARCHAR(255)) AS DESCRIPTION,"
    " CAST(A.TYPE AS VARCHAR(1)) AS ACC_TYPE, CAST(E.TYPE AS VARCHAR(1)) AS EFFECTING_ACCOUNT_TYPE,"
    " CAST(H.OPERATION_TYPE AS VARCHAR(4)) AS OPER_TYPE"
    " FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
    " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
    " LEFT JOIN CHART_OF_ACCOUNTS E ON E.ACCOUNT_ID = L.EFFECTING_ACCOUNT_ID"
    " LEFT JOIN AE_PERSONS P ON P.ID = COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID)"
    " LEFT JOIN AE_OPERATION_TYPES T ON T.CODE = H.OPERATION_TYPE"
    " LEFT JOIN AE_CHECK_REGISTER K ON K.ID = (SELECT MIN(ID) FROM AE_CHECK_REGISTER WHERE OPERATION_ID = H.ID)";

// Newest entry first, by id and not by date, with the lines of an entry kept together in the order
// of their ids. The leading space matters, as this text is put straight after the WHERE text.
const char* const LedgerOrder = " ORDER BY H.ID DESC, L.ID";

// A flag counts as set only when it is exactly 1: Null, an empty value, 0 and 2 all read as off.
bool On(const ProcContext& ctx, const char* name)
{
    const Variant v = ctx.Param(QLatin1String(name));
    return !v.IsEmptyOrNull() && v.ToInt() == 1;
}

// Trimmed, so a value of blanks alone comes back empty and the person_type and account_type tests
// treat it as not given.
QString Text(const ProcContext& ctx, const char* name)
{
    return ctx.Param(QLatin1String(name)).ToString().trimmed();
}

// A date sent typed, or as text ("mm/dd/yyyy" from the report filler, else as the
// variant reads it).
double DateOf(const ProcContext& ctx, const char* name)
{
    const Variant value = ctx.Param(QLatin1String(name));
    // Only text goes through ParseReportDate; text it cannot read falls through to the variant's
    // own conversion, together with the typed dates. Both ways end in floor, which drops the time
    // of day: 45000.75 becomes 45000.
    if (value.Type() == VarType::String)
        if (const std::optional<double> date = ParseReportDate(value.ToString().trimmed()))
            return std::floor(*date);
    return std::floor(value.ToDate());
}

// The conditions of the filter values; the company's company id is @branch_id (the
// gateway's) or, for the report, the id already parsed.
Conditions LedgerConditions(ProcContext& ctx, const std::optional<int>& company)
{
    // The custom filter is read first: a fragment outside its grammar runs nothing.
    std::optional<CustomFilterParser::Condition> custom;
    // Parsed ahead of the conditions and the query, and kept in "custom" until the end, where its
    // SQL and values are added after the others. When it holds nothing, no condition is added for
    // it.
    try {
        custom = CustomFilterParser::Parse(ctx.Param(QStringLiteral("custom_filter")).ToString());
    } catch (const Exception& e) {
        ctx.Raise(e.Message());
    }
    // Each fragment goes in together with its own values: the ? marks carry no numbers, so values
    // bind by position and must keep the order of the fragments. Without a company there is no
    // branch test at all; with one, entries that have no branch still pass. show_void swaps the
    // status tested, so void entries are listed instead of the live ones, not beside them.
    Conditions where;
    if (company)
        where.Add(QStringLiteral("(H.BRANCH_ID IS NULL OR H.BRANCH_ID = ?)"), {*company});
    where.Add(On(ctx, "show_void") ? QStringLiteral("H.STATUS = 0") : QStringLiteral("H.STATUS = 1"));
    // Both bounds are whole days and the upper one is open, so that the last day counts in full: a
    // dt_to of 45000.5 gives ENTRY_DATE < 45001, which keeps an entry at 45000.9 and drops one at
    // 45001.
    if (!ctx.IsNull("dt_from"))
        where.Add(QStringLiteral("H.ENTRY_DATE >= ?"), {DateOf(ctx, "dt_from")});
    if (!ctx.IsNull("dt_to"))
        where.Add(QStringLiteral("H.ENTRY_DATE < ?"), {DateOf(ctx, "dt_to") + 1.0});
    if (On(ctx, "show_posted"))
        where.Add(QStringLiteral("H.POSTED_DATE IS NOT NULL"));
    if (!ctx.IsNull("account_id"))
        where.Add(QStringLiteral("L.ACCOUNT_ID = ?"), {ctx.Param("account_id").ToInt()});
    // Only the first letter is compared, as with the one-character ACC_TYPE column: "Asset" tests
    // for 'A'.
    if (!Text(ctx, "account_type").isEmpty())
        where.Add(QStringLiteral("A.TYPE = ?"), {Text(ctx, "account_type").left(1)});
    // K is the single check row that LedgerRows joins, so the number is compared with the check
    // shown on the line, and an entry without a check never matches.
    if (!ctx.IsNull("check_number"))
        where.Add(QStringLiteral("K.CHECK_NUMBER = ?"), {Text(ctx, "check_number")});
    // The same expression as the REFERENCE column, so the filter finds what the line shows: the
    // check's reference, or the entry's source number where there is none. Change both together.
    if (!ctx.IsNull("ref_number"))
        where.Add(QStringLiteral("COALESCE(K.REFERENCE_NO, H.SOURCE_NUMBER) = ?"), {Text(ctx, "ref_number")});
    // P is the person of the line, or of the entry when the line has none, so this picks lines and
    // not whole entries. A person_type sent along narrows the id further.
    if (!ctx.IsNull("person_id")) {
        where.Add(QStringLiteral("P.ID = ?"), {ctx.Param("person_id").ToInt()});
        if (!Text(ctx, "person_type").isEmpty())
            where.Add(QStringLiteral("P.PERSON_TYPE = ?"), {Text(ctx, "person_type")});
    } else if (!Text(ctx, "person_type").isEmpty()) {
        where.Add(QStringLiteral("P.PERSON_TYPE = ?"), {Text(ctx, "person_type")});
    }
    if (!ctx.IsNull("entry_no")) {
        // A number typed as text; any other text is an entry no row has.
        bool number = false;
        const int entry = Text(ctx, "entry_no").toInt(&number);
        // A number too large for an int fails toInt as well, so "12a" and "99999999999" both
        // become -1. The condition is still added; leaving it out would list the whole ledger.
        const Variant id = number ? Variant(entry) : Variant(-1);
        // Grouped, the entry comes with those tied to it by an active adjustment, in either
        // direction but one step only: with 10 adjusted against 20 and 20 against 30, entry 10
        // brings 20 and not 30. The id is bound three times, once per ? mark.
        if (On(ctx, "show_grouped"))
            where.Add(QStringLiteral("(H.ID = ? OR H.ID IN (SELECT DEST_ENTRY_ID FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND SOURCE_ENTRY_ID = ?)"
                                     " OR H.ID IN (SELECT SOURCE_ENTRY_ID FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND DEST_ENTRY_ID = ?))"),
                      {id, id, id});
        else
            where.Add(QStringLiteral("H.ID = ?"), {id});
    }
    // The amount is written into the SQL as a literal, so these two conditions bring no value to
    // bind.
    if (!ctx.IsNull("debit"))
        where.Add(QStringLiteral("L.DEBIT = ") + MoneyLiteral(ctx.Param("debit")));
    if (!ctx.IsNull("credit"))
        where.Add(QStringLiteral("L.CREDIT = ") + MoneyLiteral(ctx.Param("credit")));
    if (!ctx.IsNull("operation_type"))
        where.Add(QStringLiteral("H.OPERATION_TYPE = ?"), {Text(ctx, "operation_type")});
    // The parentheses keep an OR inside the custom filter from reaching into the conditions next
    // to it.
    if (custom)
        where.Add(QLatin1Char('(') + custom->Sql + QLatin1Char(')'), custom->Values);
    return where;
}

// The lines and their totals; with no line the window's procedure answers the totals
// first, then the empty lines (the report always answers the lines first).
void AnswerLedger(ProcContext& ctx, const std::optional<int>& company, bool totalsFirstWhenEmpty = true)
{
    const Conditions where = LedgerConditions(ctx, company);
    db::ResultTable rows = ctx.Query(QLatin1String(LedgerRows) + where.Where() + QLatin1String(LedgerOrder), where.Values());
    // Matched by column alias, and covering each column LedgerRows selects; a column added or
    // renamed there needs the same change here.
    TypeColumns(rows, {{"ENTRY_DATE", FieldType::DateTime}, {"OPERATION_ID", FieldType::Integer}, {"DEBIT_AMOUNT", FieldType::Currency},
                       {"CREDIT_AMOUNT", FieldType::Currency}, {"CLR", FieldType::Integer}, {"POSTED_DATE", FieldType::DateTime},
                       {"SOURCE", FieldType::String}, {"ACCOUNT_NAME", FieldType::String}, {"REFERENCE", FieldType::String},
                       {"CHECK_NUMBER", FieldType::String}, {"EFFECTING_ACCOUNT_NAME", FieldType::String}, {"NAME", FieldType::String},
                       {"DESCRIPTION", FieldType::String}, {"ACC_TYPE", FieldType::String},
                       {"EFFECTING_ACCOUNT_TYPE", FieldType::String}, {"OPER_TYPE", FieldType::String}});
    // Summed from the rows just read and not by a second query, so the totals always agree with
    // the lines answered. A line with a Null side adds nothing to that side. Under a filter such
    // as account_id the two totals need not balance.
    Currency debit, credit;
    const int debitColumn = rows.FieldIndex(QStringLiteral("DEBIT_AMOUNT"));
    const int creditColumn = rows.FieldIndex(QStringLiteral("CREDIT_AMOUNT"));
    for (const QVector<Variant>& row : rows.Rows) {
        if (!row[debitColumn].IsEmptyOrNull())
            debit += row[debitColumn].ToCurrency();
        if (!row[creditColumn].IsEmptyOrNull())
            credit += row[creditColumn].ToCurrency();
    }
    db::ResultTable totals;
    totals.Fields = {{QStringLiteral("TOTAL_DEBIT"), FieldType::Currency}, {QStringLiteral("TOTAL_CREDIT"), FieldType::Currency}};
    totals.Rows.append({Variant(debit), Variant(credit)});
    // Emptiness is tested before either table is moved away; rows must not be read after its move.
    if (rows.Rows.isEmpty() && totalsFirstWhenEmpty) {
        ctx.AddResultSet(std::move(totals));
        ctx.AddResultSet(std::move(rows));
    } else {
        ctx.AddResultSet(std::move(rows));
        ctx.AddResultSet(std::move(totals));
    }
}

// Everything defaults to Null, which adds no condition, except that a missing show_void selects
// STATUS 1. The company is not among them, because the two procedures sharing this list name it
// differently.
QVector<db::ParamDef> FilterParams()
{
    const Variant null = Variant::Null();
    return {InParam("@dt_from", FieldType::DateTime, null),    InParam("@dt_to", FieldType::DateTime, null),
            InParam("@show_posted", FieldType::Integer, null), InParam("@account_id", FieldType::Integer, null),
            InParam("@check_number", FieldType::String, null), InParam("@ref_number", FieldType::String, null),
            InParam("@person_id", FieldType::Integer, null),   InParam("@person_type", FieldType::String, null),
            InParam("@entry_no", FieldType::String, null),     InParam("@show_grouped", FieldType::Integer, null),
            InParam("@debit", FieldType::Currency, null),      InParam("@credit", FieldType::Currency, null),
            InParam("@operation_type", FieldType::String, null), InParam("@account_type", FieldType::String, null),
            InParam("@custom_filter", FieldType::String, null), InParam("@show_void", FieldType::Integer, null)};
}

// The account view's choices: a header row per group (TYPE '0'), the "All …" rows of
// each person kind, one row per account type, person and account. The first row types the
// NULL columns: PostgreSQL would take an untyped NULL for text and refuse the IDs after it.
void AccountFilter(ProcContext& ctx)
{
    // G orders the groups, S the rows within one (header, "All" row, then names) and K the names
    // themselves, with ID settling equal names; the outer SELECT leaves G, S and K out. HELPID
    // tells the kinds of row apart: 0 a header, 1 to 4 the "All" rows, 5 an account type, 6 to 9 a
    // person, 10 an account. UNION ALL matches columns by position, so a new branch must keep this
    // order.
    db::ResultTable rows = ctx.Query(QStringLiteral(
        "SELECT CAST(ACCOUNT AS VARCHAR(130)) AS ACCOUNT, CAST(MASTER_GROUP AS VARCHAR(40)) AS MASTER_GROUP, CAST(HELPID AS INT) AS HELPID,"
        " CAST(TYPE AS VARCHAR(1)) AS TYPE, CAST(ID AS INT) AS ID, CAST(ACCOUNT_TYPE AS VARCHAR(1)) AS ACCOUNT_TYPE FROM ("
        " SELECT 'Vendors' AS ACCOUNT, '' AS MASTER_GROUP, 0 AS HELPID, '0' AS TYPE, CAST(NULL AS INT) AS ID, CAST(NULL AS VARCHAR(1)) AS ACCOUNT_TYPE, 1 AS G, 0 AS S, '' AS K"
        " UNION ALL SELECT 'All Vendors', 'Vendor', 1, '1', NULL, NULL, 1, 1, ''"
        " UNION ALL SELECT NAME, 'Vendor', 6, '1', ID, NULL, 1, 2, NAME FROM AE_PERSONS WHERE PERSON_TYPE = 'V'"
        " UNION ALL SELECT 'Customers', '', 0, '0', NULL, NULL, 2, 0, ''"
        " UNION ALL SELECT 'All Customers', 'Customer', 2, '2', NULL, NULL, 2, 1, ''"
        " UNION ALL SELECT NAME, 'Customer', 7, '2', ID, NULL, 2, 2, NAME FROM AE_PERSONS WHERE PERSON_TYPE = 'C'"
        " UNION ALL SELECT 'Payees', '', 0, '0', NULL, NULL, 3, 0, ''"
        " UNION ALL SELECT 'All Payees', 'Payee', 3, '3', NULL, NULL, 3, 1, ''"
        " UNION ALL SELECT NAME, 'Payee', 8, '3', ID, NULL, 3, 2, NAME FROM AE_PERSONS WHERE PERSON_TYPE = 'O'"
        " UNION ALL SELECT 'Employees', '', 0, '0', NULL, NULL, 4, 0, ''"
        " UNION ALL SELECT 'All Employees', 'Employee', 4, '4', NULL, NULL, 4, 1, ''"
        " UNION ALL SELECT NAME, 'Employee', 9, '4', ID, NULL, 4, 2, NAME FROM AE_PERSONS WHERE PERSON_TYPE = 'E'"
        " UNION ALL SELECT 'Accounts', '', 0, '0', NULL, NULL, 5, 0, ''"
        " UNION ALL SELECT DESCRIPTION, 'Type', 5, TYPE, NULL, NULL, 5, 1, TYPE FROM ACCOUNT_TYPE"
        " UNION ALL SELECT 'Chart Of Accounts', '', 0, '0', NULL, NULL, 6, 0, ''"
        " UNION ALL SELECT ACCOUNT || ' - ' || DESCRIPTION, 'Account', 10, '$', ACCOUNT_ID, TYPE, 6, 1, ACCOUNT FROM CHART_OF_ACCOUNTS"
        ") f ORDER BY G, S, K, ID"));
    ctx.AddResultSet(std::move(rows));
}

}  // namespace

void RegisterMasterLedgerProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    QVector<db::ParamDef> params = FilterParams();
    params << InParam("@branch_id", FieldType::String, null) << InParam("@show_group", FieldType::Integer, null);
    catalog.Register(QStringLiteral("ae_mtl_filter"), params, [](ProcContext& ctx) {
        std::optional<int> company;
        // The company stays unset when no branch is sent or show_group is 1, and LedgerConditions
        // then lets the entries of every branch through.
        if (!ctx.IsNull("branch_id") && !On(ctx, "show_group"))
            company = ctx.Param("branch_id").ToInt();
        AnswerLedger(ctx, company);
    });

    // The ledger report: the same lines of the company (of its group with show_group 1).
    catalog.Register(QStringLiteral("de_report_master_transaction_ledger"), CompanyParams() + FilterParams(), [](ProcContext& ctx) {
        const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
        // The return is needed: the code below dereferences company.
        if (!company) {
            RefuseReportArguments(ctx);
            return;
        }
        // Passing false keeps the lines as the first result set even when there are none; the next
        // statement adds the company's name to the front set, which would otherwise be the totals.
        AnswerLedger(ctx, company, false);
        AppendCompanyName(ctx.ResultSets().front(), ReportCompanyName(ctx, *company));
    });

    catalog.Register(QStringLiteral("ae_mtl_account_filter"), {}, AccountFilter);
}

}  // namespace lw::schema
