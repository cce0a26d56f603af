// "ae_operation_filter": journal entries with the documents behind them and what of
// each is applied (adjusted) as a source and as a destination.
#include "codes/LedgerCodes.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/ProcedureSupport.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lw::schema {

namespace {

// The entries in three steps, each run once per row that reaches it (a LIMIT, the
// largest both servers take, with OFFSET 0 keeps SQLite from flattening a step into
// the next, which would repeat its subqueries for every reference; only ids and
// computed values pass between steps): the entries E
// passing the tests on their stored columns (%2), with the side of the entry on the
// given account (?1, else its person's own account); of those, the ones passing the
// tests on the side (%3), with their total and what is adjusted of them (?2 the
// adjustment type counted; Null: every type), as X; then the tests on those amounts
// (%4) over the entry E again. Unnumbered parameters follow in that order. X comes
// first by CROSS JOIN, which SQLite then reads as it is made instead of storing it.
const char* const OperationRows =
    " SELECT CAST(E.ID AS INT) AS OPERATION_ID, CAST(E.ENTRY_DATE AS DATETIME) AS ENTRY_DATE,"
    "  CAST(C.ID AS VARCHAR(20)) AS CHECK_ID, CAST(COALESCE(C.CHECK_NUMBER, CASE WHEN E.SOURCE_TYPE = 'CR' THEN E.SOURCE_NUMBER END)"
    "   AS VARCHAR(20)) AS CHECK_NUMBER,"
    "  CAST(P.NAME AS VARCHAR(100)) AS NAME, CAST(E.POSTED_DATE AS DATETIME) AS POSTED_DATE,"
    "  CAST(E.OPERATION_TYPE AS VARCHAR(4)) AS OPER_TYPE, CAST(E.SOURCE_ID AS VARCHAR(20)) AS SOURCE_ID,"
    "  CAST(%1 AS VARCHAR(40)) AS SOURCE_TYPE_FMT,"
    "  CAST(X.ADJ_DEST AS MONEY) AS ADJUSTED_ON_DEST, CAST(X.ADJ_SRC AS MONEY) AS ADJUSTED_ON_SRC,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'V' THEN P.ID END AS INT) AS VENDOR_ID,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'V' THEN P.CODE END AS VARCHAR(20)) AS VENDOR_CODE,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'V' THEN P.NAME END AS VARCHAR(100)) AS VENDOR_NAME,"
    "  CAST(C.TO_PRINT AS INT) AS CHECK_STATUS,"
    "  CAST(CASE WHEN E.ID IN (SELECT OPERATION_ID FROM AE_CLEARINGS) THEN 1 ELSE 0 END AS INT) AS CLR,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'C' THEN P.ID END AS INT) AS CUSTOMER_ID,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'C' THEN P.CODE END AS VARCHAR(20)) AS CUSTOMER_CODE,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'C' THEN P.NAME END AS VARCHAR(100)) AS CUSTOMER_NAME,"
    "  CAST(X.TOTAL AS MONEY) AS TOTAL_AMOUNT, CAST(E.SOURCE_NUMBER AS VARCHAR(40)) AS SOURCE_NUMBER,"
    "  CAST(E.DESCRIPTION AS VARCHAR(255)) AS DESCRIPTION, CAST(X.SIDE AS VARCHAR(1)) AS PLUS_SIDE,"
    "  CAST(NULL AS VARCHAR(40)) AS SO_NUMBER, CAST(0 AS MONEY) AS TOTAL_TAXABLE, CAST(0 AS MONEY) AS TOTAL_TAX,"
    "  CAST(0 AS MONEY) AS TOTAL_FREIGHT, CAST(NULL AS VARCHAR(200)) AS SHIP_TO, CAST(NULL AS VARCHAR(40)) AS PO_NUMBER,"
    "  CAST(CASE WHEN E.SOURCE_TYPE = 'IN' THEN E.SOURCE_NUMBER END AS VARCHAR(40)) AS INVOICE_NUMBER,"
    "  CAST(X.TOTAL - X.ADJ_SRC AS MONEY) AS UNADJUSTED_ON_SRC, CAST(X.TOTAL - X.ADJ_DEST AS MONEY) AS UNADJUSTED_ON_DEST,"
    "  CAST(X.SIDE_ACCOUNT AS INT) AS ACCOUNT_ID"
    " FROM (SELECT E.ID, E.SIDE, E.SIDE_ACCOUNT, (SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES WHERE OPERATION_ID = E.ID) AS TOTAL,"
    "  (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND SOURCE_ENTRY_ID = E.ID"
    "   AND (?2 IS NULL OR ADJUSTMENT_TYPE = ?2)) AS ADJ_SRC,"
    "  (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND DEST_ENTRY_ID = E.ID"
    "   AND (?2 IS NULL OR ADJUSTMENT_TYPE = ?2)) AS ADJ_DEST"
    "  FROM (SELECT E.ID, (SELECT CASE WHEN L.DEBIT IS NOT NULL THEN 'D' ELSE 'C' END FROM AE_GJ_LINES L"
    "    WHERE L.OPERATION_ID = E.ID AND L.ACCOUNT_ID = COALESCE(?1, S.ACCOUNT_ID) ORDER BY L.ID LIMIT 1) AS SIDE,"
    "   COALESCE(?1, S.ACCOUNT_ID) AS SIDE_ACCOUNT"
    "   FROM AE_GJ_HEADERS E LEFT JOIN AE_PERSONS S ON S.ID = E.SUBACCOUNT_ID WHERE E.STATUS = 1%2 LIMIT 9223372036854775807 OFFSET 0) E"
    "  %3 LIMIT 9223372036854775807 OFFSET 0) X CROSS JOIN AE_GJ_HEADERS E"
    " LEFT JOIN AE_CHECK_REGISTER C ON C.OPERATION_ID = E.ID LEFT JOIN AE_PERSONS P ON P.ID = E.SUBACCOUNT_ID WHERE E.ID = X.ID%4";

// The entries by date and id (neither ever missing, the id unique), sorted here rather
// than by ORDER BY: SQLite sorting the wide rows is a large part of its work here.
void SortByDateAndId(db::RecordSet& rows)
{
    const int date = rows.FieldByName(QStringLiteral("ENTRY_DATE")).Index();
    const int id = rows.FieldByName(QStringLiteral("OPERATION_ID")).Index();
    std::vector<std::pair<std::pair<double, int64_t>, int>> keys;
    keys.reserve(size_t(rows.RecordCount()));
    for (int i = 0; i < rows.RecordCount(); ++i)
        keys.push_back({{rows.VisibleValue(i, date).ToDouble(), rows.VisibleValue(i, id).ToInt64()}, i});
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    std::sort(keys.begin(), keys.end());
    std::vector<int> order;
    order.reserve(keys.size());
    for (const auto& key : keys)
        order.push_back(key.second);
    rows.ReorderRows(order);
}

void OperationFilter(ProcContext& ctx)
{
    // The tests by the step that can answer them, each with its values.
    enum Step { Stored, Side, Computed };
    QStringList where[3];
    QVector<Variant> stepValues[3];
    auto add = [&](Step step, const QString& fragment, const QVector<Variant>& v = {}) {
        where[step] << fragment;
        stepValues[step] += v;
    };
    auto given = [&](const char* name) { return !ctx.IsNull(name); };
    // One comparison, not "IS NULL OR =": the OR has SQLite walk the date index, out of id
    // order, and every lookup per entry then jumps about its own index.
    if (given("branch_id") && !(given("show_group") && ctx.Param("show_group").ToInt() != 0))
        add(Stored, QStringLiteral("COALESCE(E.BRANCH_ID, ?) = ?"), {ctx.Param("branch_id").ToInt(), ctx.Param("branch_id").ToInt()});
    // The date range; unpaid invoices pass it when asked to.
    QStringList dates;
    QVector<Variant> dateValues;
    if (given("dt_from")) {
        dates << QStringLiteral("E.ENTRY_DATE >= ?");
        dateValues << std::floor(ctx.Param("dt_from").ToDouble());
    }
    if (given("dt_to")) {
        dates << QStringLiteral("E.ENTRY_DATE < ?");
        dateValues << std::floor(ctx.Param("dt_to").ToDouble()) + 1.0;
    }
    if (!dates.isEmpty()) {
        QString range = dates.join(QStringLiteral(" AND "));
        if (given("always_show_unpaid_invoices") && ctx.Param("always_show_unpaid_invoices").ToBool())
            add(Computed, QStringLiteral("((%1) OR (E.SOURCE_TYPE = 'IN' AND X.TOTAL - X.ADJ_SRC > 0))").arg(range), dateValues);
        else
            add(Stored, QLatin1Char('(') + range + QLatin1Char(')'), dateValues);
    }
    if (given("show_posted") && ctx.Param("show_posted").ToBool())
        add(Stored, QStringLiteral("E.POSTED_DATE IS NOT NULL"));
    if (given("account_id"))
        add(Stored, QStringLiteral("E.ID IN (SELECT OPERATION_ID FROM AE_GJ_LINES WHERE ACCOUNT_ID = ?)"), {ctx.Param("account_id")});
    if (given("check_number"))
        add(Computed, QStringLiteral("(C.CHECK_NUMBER = ? OR (E.SOURCE_TYPE = 'CR' AND E.SOURCE_NUMBER = ?))"),
            {ctx.Param("check_number"), ctx.Param("check_number")});
    if (given("person_id"))
        add(Stored, QStringLiteral("(E.SUBACCOUNT_ID = ? OR E.ID IN (SELECT OPERATION_ID FROM AE_GJ_LINES WHERE SUBACCOUNT_ID = ?))"),
            {ctx.Param("person_id"), ctx.Param("person_id")});
    if (given("person_type"))
        add(Stored, QStringLiteral("E.SUBACCOUNT_TYPE = ?"), {ctx.Param("person_type")});
    const int debitCredit = given("show_debit_credit") ? ctx.Param("show_debit_credit").ToInt() : 0;
    if (debitCredit == 1 || debitCredit == 2)
        add(Side, QStringLiteral("E.SIDE = ?"), {debitCredit == 1 ? "D" : "C"});
    if (given("entry_no"))
        add(Stored, QStringLiteral("E.ID = ?"), {ctx.Param("entry_no")});
    if (given("debit"))
        add(Computed, QStringLiteral("X.SIDE = 'D' AND X.TOTAL = ") + MoneyLiteral(ctx.Param("debit")));
    if (given("credit"))
        add(Computed, QStringLiteral("X.SIDE = 'C' AND X.TOTAL = ") + MoneyLiteral(ctx.Param("credit")));
    // Asked of the entries of the wanted side only.
    if (given("account_type"))
        add(Side, QStringLiteral("EXISTS (SELECT 1 FROM AE_GJ_LINES L WHERE L.OPERATION_ID = E.ID"
                                   " AND L.ACCOUNT_ID IN (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE TYPE = ?))"),
            {ctx.Param("account_type")});
    // adjustment_kind: what adjustment_showing looks at. 0 the entry as a source (a
    // charge settled), 1 as a destination (a payment applied), 2 both sides together,
    // 3 (or not sent) nothing. adjustment_showing: 0 all, 1 fully adjusted, 2 something left.
    const int kind = given("adjustment_kind") ? ctx.Param("adjustment_kind").ToInt() : 3;
    const int showing = given("adjustment_showing") ? ctx.Param("adjustment_showing").ToInt() : 0;
    if (kind >= 0 && kind <= 2 && (showing == 1 || showing == 2)) {
        const QString adjusted = kind == 0 ? QStringLiteral("X.ADJ_SRC") : kind == 1 ? QStringLiteral("X.ADJ_DEST")
                                                                                     : QStringLiteral("(X.ADJ_SRC + X.ADJ_DEST)");
        add(Computed, showing == 2 ? QStringLiteral("X.TOTAL - %1 > 0").arg(adjusted)
                                   : QStringLiteral("X.TOTAL > 0 AND X.TOTAL - %1 <= 0").arg(adjusted));
    }
    if (given("show_only_invoices") && ctx.Param("show_only_invoices").ToBool())
        add(Stored, QStringLiteral("E.SOURCE_TYPE = 'IN'"));
    const bool everyType = ctx.IsNull("adjustment_type") || ctx.Param("adjustment_type").ToInt() == -1;
    QVector<Variant> values = {ctx.Param("account_id"), everyType ? Variant::Null() : Variant(ctx.Param("adjustment_type").ToInt())};
    for (const QVector<Variant>& v : stepValues)
        values += v;
    const auto tests = [&](Step step, const QString& lead) {
        return where[step].isEmpty() ? QString() : lead + where[step].join(QStringLiteral(" AND "));
    };
    ctx.SelectRows(QString::fromLatin1(OperationRows)
                       .arg(codes::SourceTypeNameSql(QStringLiteral("E.SOURCE_TYPE")), tests(Stored, QStringLiteral(" AND ")),
                            tests(Side, QStringLiteral(" WHERE ")), tests(Computed, QStringLiteral(" AND "))),
                   values);
    db::ResultTable& rows = ctx.ResultSets().back();
    // Read straight into a record set (both servers do so for a result with columns),
    // each column typed by its cast as it is read.
    if (rows.Ready)
        SortByDateAndId(*rows.Ready);
}

}  // namespace

void RegisterOperationFilter(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    catalog.Register(QStringLiteral("ae_operation_filter"),
                     {InParam("@branch_id", FieldType::String, null), InParam("@show_group", FieldType::Integer, null),
                      InParam("@dt_from", FieldType::DateTime, null), InParam("@dt_to", FieldType::DateTime, null),
                      InParam("@show_posted", FieldType::Boolean, null), InParam("@account_id", FieldType::Integer, null),
                      InParam("@check_number", FieldType::String, null), InParam("@person_id", FieldType::Integer, null),
                      InParam("@person_type", FieldType::String, null), InParam("@show_debit_credit", FieldType::Integer, null),
                      InParam("@entry_no", FieldType::Integer, null), InParam("@debit", FieldType::Currency, null),
                      InParam("@credit", FieldType::Currency, null), InParam("@account_type", FieldType::String, null),
                      InParam("@adjustment_type", FieldType::Integer, null), InParam("@adjustment_showing", FieldType::Integer, null),
                      InParam("@adjustment_kind", FieldType::Integer, null),
                      InParam("@always_show_unpaid_invoices", FieldType::Boolean, null),
                      InParam("@show_only_invoices", FieldType::Boolean, null)},
                     OperationFilter);
}

}  // namespace lw::schema
