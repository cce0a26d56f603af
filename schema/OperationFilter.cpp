// "ae_operation_filter": journal entries with the documents behind them and what of
// each is applied (adjusted) as a source and as a destination.
#include "schema/LedgerCodes.h"
#include "schema/RegisterSupport.h"
#include "schema/Registers.h"

#include "platform/db/embedded/ProcContext.h"

#include <QStringList>
#include <cmath>

namespace lw::schema {

using db::FieldType;
using db::embedded::InParam;
using db::embedded::ProcContext;

namespace {

// ?1 the account of the side, ?2 the adjustment type counted (Null: every type).
const char* const OperationRows =
    "WITH E AS (SELECT H.*, (SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES WHERE OPERATION_ID = H.ID) AS TOTAL,"
    "  (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND SOURCE_ENTRY_ID = H.ID"
    "   AND (?2 IS NULL OR ADJUSTMENT_TYPE = ?2)) AS ADJ_SRC,"
    "  (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND DEST_ENTRY_ID = H.ID"
    "   AND (?2 IS NULL OR ADJUSTMENT_TYPE = ?2)) AS ADJ_DEST,"
    // The side of the entry on the given account, else on its person's own account.
    "  (SELECT CASE WHEN L.DEBIT IS NOT NULL THEN 'D' ELSE 'C' END FROM AE_GJ_LINES L"
    "   WHERE L.OPERATION_ID = H.ID AND L.ACCOUNT_ID = COALESCE(?1, (SELECT ACCOUNT_ID FROM AE_PERSONS WHERE ID = H.SUBACCOUNT_ID))"
    "   ORDER BY L.ID LIMIT 1) AS SIDE,"
    "  COALESCE(?1, (SELECT ACCOUNT_ID FROM AE_PERSONS WHERE ID = H.SUBACCOUNT_ID)) AS SIDE_ACCOUNT"
    " FROM AE_GJ_HEADERS H WHERE H.STATUS = 1)"
    " SELECT CAST(E.ID AS INT) AS OPERATION_ID, CAST(E.ENTRY_DATE AS DATETIME) AS ENTRY_DATE,"
    "  CAST(C.ID AS VARCHAR(20)) AS CHECK_ID, CAST(COALESCE(C.CHECK_NUMBER, CASE WHEN E.SOURCE_TYPE = 'CR' THEN E.SOURCE_NUMBER END)"
    "   AS VARCHAR(20)) AS CHECK_NUMBER,"
    "  CAST(P.NAME AS VARCHAR(100)) AS NAME, CAST(E.POSTED_DATE AS DATETIME) AS POSTED_DATE,"
    "  CAST(E.OPERATION_TYPE AS VARCHAR(4)) AS OPER_TYPE, CAST(E.SOURCE_ID AS VARCHAR(20)) AS SOURCE_ID,"
    "  CAST(%1 AS VARCHAR(40)) AS SOURCE_TYPE_FMT,"
    "  CAST(E.ADJ_DEST AS MONEY) AS ADJUSTED_ON_DEST, CAST(E.ADJ_SRC AS MONEY) AS ADJUSTED_ON_SRC,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'V' THEN P.ID END AS INT) AS VENDOR_ID,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'V' THEN P.CODE END AS VARCHAR(20)) AS VENDOR_CODE,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'V' THEN P.NAME END AS VARCHAR(100)) AS VENDOR_NAME,"
    "  CAST(C.TO_PRINT AS INT) AS CHECK_STATUS,"
    "  CAST(CASE WHEN E.ID IN (SELECT OPERATION_ID FROM AE_CLEARINGS) THEN 1 ELSE 0 END AS INT) AS CLR,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'C' THEN P.ID END AS INT) AS CUSTOMER_ID,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'C' THEN P.CODE END AS VARCHAR(20)) AS CUSTOMER_CODE,"
    "  CAST(CASE WHEN P.PERSON_TYPE = 'C' THEN P.NAME END AS VARCHAR(100)) AS CUSTOMER_NAME,"
    "  CAST(E.TOTAL AS MONEY) AS TOTAL_AMOUNT, CAST(E.SOURCE_NUMBER AS VARCHAR(40)) AS SOURCE_NUMBER,"
    "  CAST(E.DESCRIPTION AS VARCHAR(255)) AS DESCRIPTION, CAST(E.SIDE AS VARCHAR(1)) AS PLUS_SIDE,"
    "  CAST(NULL AS VARCHAR(40)) AS SO_NUMBER, CAST(0 AS MONEY) AS TOTAL_TAXABLE, CAST(0 AS MONEY) AS TOTAL_TAX,"
    "  CAST(0 AS MONEY) AS TOTAL_FREIGHT, CAST(NULL AS VARCHAR(200)) AS SHIP_TO, CAST(NULL AS VARCHAR(40)) AS PO_NUMBER,"
    "  CAST(CASE WHEN E.SOURCE_TYPE = 'IN' THEN E.SOURCE_NUMBER END AS VARCHAR(40)) AS INVOICE_NUMBER,"
    "  CAST(E.TOTAL - E.ADJ_SRC AS MONEY) AS UNADJUSTED_ON_SRC, CAST(E.TOTAL - E.ADJ_DEST AS MONEY) AS UNADJUSTED_ON_DEST,"
    "  CAST(E.SIDE_ACCOUNT AS INT) AS ACCOUNT_ID"
    " FROM E LEFT JOIN AE_CHECK_REGISTER C ON C.OPERATION_ID = E.ID LEFT JOIN AE_PERSONS P ON P.ID = E.SUBACCOUNT_ID";

// Builds one SELECT over OperationRows, runs it and types the columns of its result. Conditions
// gather in where and their bound values in values; both grow in step, because SQLite matches them
// by position. The rows start from headers with STATUS 1, and each parameter that was sent narrows
// them further, apart from the few that only loosen or steer another filter.
void OperationFilter(ProcContext& ctx)
{
    QStringList where;
    // Null and -1 both mean that adjustments of every type count. They become a Null ?2, which
    // makes the "?2 IS NULL" test in OperationRows true.
    const bool everyType = ctx.IsNull("adjustment_type") || ctx.Param("adjustment_type").ToInt() == -1;
    // These two must stay first: they fill ?1 and ?2 of OperationRows. SQLite numbers a plain ?
    // one above the highest number used so far, so the first condition added below binds ?3.
    QVector<Variant> values = {ctx.Param("account_id"), everyType ? Variant::Null() : Variant(ctx.Param("adjustment_type").ToInt())};
    // The fragment must hold as many ? as there are values in v, or all later conditions would
    // bind the wrong values. The fragments are joined with AND, so one that contains OR needs its
    // own parentheses.
    auto add = [&](const QString& fragment, const QVector<Variant>& v = {}) {
        where << fragment;
        values += v;
    };
    // Null stands for "filter not set", which is also the default of every parameter registered
    // below.
    auto given = [&](const char* name) { return !ctx.IsNull(name); };
    // A non-zero show_group lifts the branch restriction altogether. Otherwise entries without a
    // branch are shown along with those of the branch asked for.
    if (given("branch_id") && !(given("show_group") && ctx.Param("show_group").ToInt() != 0))
        add(QStringLiteral("(E.BRANCH_ID IS NULL OR E.BRANCH_ID = ?)"), {ctx.Param("branch_id").ToInt()});
    // The date range; unpaid invoices pass it when asked to.
    QStringList dates;
    // Kept apart from values until the whole range is built, since the range goes in as a single
    // fragment.
    QVector<Variant> dateValues;
    if (given("dt_from")) {
        dates << QStringLiteral("E.ENTRY_DATE >= ?");
        // Dates are day serials with the time in the fraction. A dt_from of 45000.75 becomes
        // 45000.0, so the whole first day is included.
        dateValues << std::floor(ctx.Param("dt_from").ToDouble());
    }
    if (given("dt_to")) {
        dates << QStringLiteral("E.ENTRY_DATE < ?");
        // The bound is the start of the next day, tested with a strict less-than. A dt_to of
        // 45000.25 becomes 45001.0, so an entry at 45000.99 is in and one at 45001.0 is out.
        dateValues << std::floor(ctx.Param("dt_to").ToDouble()) + 1.0;
    }
    // Without either date there is nothing to widen, so always_show_unpaid_invoices has no effect
    // then.
    if (!dates.isEmpty()) {
        QString range = dates.join(QStringLiteral(" AND "));
        // An invoice of 100.00 with 60.00 adjusted as a source passes whatever its date, but must
        // still meet the other conditions. ADJ_SRC counts just the requested adjustment type, so
        // with a type given, an invoice settled by another type still counts as unpaid here.
        if (given("always_show_unpaid_invoices") && ctx.Param("always_show_unpaid_invoices").ToBool())
            range = QStringLiteral("(%1) OR (E.SOURCE_TYPE = 'IN' AND E.TOTAL - E.ADJ_SRC > 0)").arg(range);
        // The outer parentheses keep the OR inside the range; without them the AND of the
        // neighbouring conditions would bind tighter and unpaid invoices would skip those filters.
        add(QLatin1Char('(') + range + QLatin1Char(')'), dateValues);
    }
    // False acts like Null: posted and unposted entries both stay. It does not ask for the
    // unposted ones.
    if (given("show_posted") && ctx.Param("show_posted").ToBool())
        add(QStringLiteral("E.POSTED_DATE IS NOT NULL"));
    // One line on the account is enough. The same account is also bound as ?1, where it decides
    // which line gives the entry its SIDE.
    if (given("account_id"))
        add(QStringLiteral("E.ID IN (SELECT OPERATION_ID FROM AE_GJ_LINES WHERE ACCOUNT_ID = ?)"), {ctx.Param("account_id")});
    // The two places match the CHECK_NUMBER column of the result, which falls back to the source
    // number of a 'CR' entry when the register has no number. The value is bound twice, once for
    // each ?.
    if (given("check_number"))
        add(QStringLiteral("(C.CHECK_NUMBER = ? OR (E.SOURCE_TYPE = 'CR' AND E.SOURCE_NUMBER = ?))"),
            {ctx.Param("check_number"), ctx.Param("check_number")});
    // The person may stand on the header or on any single line of the entry.
    if (given("person_id"))
        add(QStringLiteral("(E.SUBACCOUNT_ID = ? OR E.ID IN (SELECT OPERATION_ID FROM AE_GJ_LINES WHERE SUBACCOUNT_ID = ?))"),
            {ctx.Param("person_id"), ctx.Param("person_id")});
    if (given("person_type"))
        add(QStringLiteral("E.SUBACCOUNT_TYPE = ?"), {ctx.Param("person_type")});
    // 1 keeps the entries on the debit side and 2 those on the credit side; other values do not
    // filter. An entry with no line on the side account has a Null SIDE and drops out under
    // either.
    const int debitCredit = given("show_debit_credit") ? ctx.Param("show_debit_credit").ToInt() : 0;
    if (debitCredit == 1 || debitCredit == 2)
        add(QStringLiteral("E.SIDE = ?"), {debitCredit == 1 ? "D" : "C"});
    if (given("entry_no"))
        add(QStringLiteral("E.ID = ?"), {ctx.Param("entry_no")});
    // The amount is compared with the entry's total, the sum of its debit lines, and not with the
    // line that gave the side. MoneyLiteral writes 12.50 as 125000, so the comparison is between
    // exact integers. Sending debit and credit together matches nothing, as SIDE cannot be both.
    if (given("debit"))
        add(QStringLiteral("E.SIDE = 'D' AND E.TOTAL = ") + MoneyLiteral(ctx.Param("debit")));
    if (given("credit"))
        add(QStringLiteral("E.SIDE = 'C' AND E.TOTAL = ") + MoneyLiteral(ctx.Param("credit")));
    if (given("account_type"))
        add(QStringLiteral("E.ID IN (SELECT L.OPERATION_ID FROM AE_GJ_LINES L JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                           " WHERE A.TYPE = ?)"),
            {ctx.Param("account_type")});
    // adjustment_kind: what adjustment_showing looks at. 0 the entry as a source (a
    // charge settled), 1 as a destination (a payment applied), 2 both sides together,
    // 3 (or not sent) nothing. adjustment_showing: 0 all, 1 fully adjusted, 2 something left.
    const int kind = given("adjustment_kind") ? ctx.Param("adjustment_kind").ToInt() : 3;
    const int showing = given("adjustment_showing") ? ctx.Param("adjustment_showing").ToInt() : 0;
    // An unknown kind or showing falls through without a condition, the same as asking for
    // everything.
    if (kind >= 0 && kind <= 2 && (showing == 1 || showing == 2)) {
        // The chosen column or sum goes into the SQL text as an expression; it is picked from
        // these three constants and holds no value sent by the caller.
        const QString adjusted = kind == 0 ? QStringLiteral("E.ADJ_SRC") : kind == 1 ? QStringLiteral("E.ADJ_DEST")
                                                                                     : QStringLiteral("(E.ADJ_SRC + E.ADJ_DEST)");
        // With a total of 100.00 and 40.00 adjusted, 60.00 is left and the entry shows under 2;
        // with 100.00 or more adjusted it shows under 1. The TOTAL > 0 test keeps entries with a
        // zero total from passing as fully adjusted.
        add(showing == 2 ? QStringLiteral("E.TOTAL - %1 > 0").arg(adjusted) : QStringLiteral("E.TOTAL > 0 AND E.TOTAL - %1 <= 0").arg(adjusted));
    }
    if (given("show_only_invoices") && ctx.Param("show_only_invoices").ToBool())
        add(QStringLiteral("E.SOURCE_TYPE = 'IN'"));
    // The only %1 in OperationRows receives the SQL that names the source type. It is filled in
    // before the conditions are appended, so their text is not searched for place markers. The ID
    // in the ordering keeps entries of the same date in a fixed order.
    ctx.Select(QString::fromLatin1(OperationRows).arg(codes::SourceTypeNameSql(QStringLiteral("E.SOURCE_TYPE"))) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) +
                   QStringLiteral(" ORDER BY E.ENTRY_DATE, E.ID"),
               values);
    // Must follow the Select, whose result set is the last one. TypeColumns turns the raw values
    // into typed ones, such as 125000 into the currency amount 12.50, and passes over names it
    // does not find. A new money or date column in OperationRows needs an entry here.
    TypeColumns(ctx.ResultSets().back(),
                {{"OPERATION_ID", FieldType::Integer}, {"ENTRY_DATE", FieldType::DateTime}, {"CHECK_ID", FieldType::String},
                 {"CHECK_NUMBER", FieldType::String}, {"POSTED_DATE", FieldType::DateTime}, {"SOURCE_ID", FieldType::String},
                 {"ADJUSTED_ON_DEST", FieldType::Currency}, {"ADJUSTED_ON_SRC", FieldType::Currency}, {"VENDOR_ID", FieldType::Integer},
                 {"CHECK_STATUS", FieldType::Integer}, {"CLR", FieldType::Integer}, {"CUSTOMER_ID", FieldType::Integer},
                 {"TOTAL_AMOUNT", FieldType::Currency}, {"SOURCE_NUMBER", FieldType::String}, {"TOTAL_TAXABLE", FieldType::Currency},
                 {"TOTAL_TAX", FieldType::Currency}, {"TOTAL_FREIGHT", FieldType::Currency}, {"UNADJUSTED_ON_SRC", FieldType::Currency},
                 {"UNADJUSTED_ON_DEST", FieldType::Currency}, {"ACCOUNT_ID", FieldType::Integer}});
}

}  // namespace

// Each parameter defaults to Null, which OperationFilter takes as "filter not set", so a caller
// can send just the ones it needs. The names carry an @ here, while the handler reads them without
// it.
void RegisterOperationFilter(db::embedded::ProcCatalog& catalog)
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
