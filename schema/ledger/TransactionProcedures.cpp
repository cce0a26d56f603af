// The procedures of the payment-review windows: an entry's adjustments, the aging
// interest of customers' charges and its application.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/ProcedureSupport.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace lw::schema {

namespace {

// 3 gives "?, ?, ?". Callers use it only for a list that is not empty.
QString Marks(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Lists the adjustments that link one entry to others. The template below is filled once per side:
// %2 is the column that holds the asked entry, %3 the column of the other end, whose details are
// shown. A voided entry at either end gives 'Deleted' even if the adjustment itself was also taken
// back; 'Unapplied' is left for adjustments between two entries that still stand.
void OperationAdjustmentsList(ProcContext& ctx)
{
    const Variant operation = ctx.Param("operation_id");
    // A null flag counts as off, whatever default the registration declares, and only the value 1
    // switches a flag on.
    const bool showSource = !ctx.IsNull("show_source") && ctx.Param("show_source").ToInt() == 1;
    const bool showDest = !ctx.IsNull("show_dest") && ctx.Param("show_dest").ToInt() == 1;
    const bool showVoided = !ctx.IsNull("show_voided") && ctx.Param("show_voided").ToInt() == 1;
    // One row per adjustment and side: the other end's entry and its document or check.
    const QString side = QStringLiteral(
        "SELECT A.ID AS ADJUSTMENT_ID, '%1' AS LINK_DIRECTION, A.ADJUSTMENT_TYPE AS TYPE, A.AMOUNT AS AMOUNT,"
        " A.ENTRY_DATE AS ADJUSTMENT_DATE, O.ID AS ENTRY_ID, O.DESCRIPTION AS DESCRIPTION, O.OPERATION_TYPE AS OPERATION_TYPE,"
        " O.SOURCE_ID AS OBJECT_ID, O.SOURCE_NUMBER AS SOURCE_NUMBER, O.SOURCE_TYPE AS SOURCE_TYPE,"
        " CASE WHEN O.STATUS = 0 OR M.STATUS = 0 THEN 'Deleted' WHEN A.STATUS = 0 THEN 'Unapplied' ELSE 'Active' END AS STATUS"
        " FROM AE_ADJUSTMENTS A JOIN AE_GJ_HEADERS M ON M.ID = A.%2 JOIN AE_GJ_HEADERS O ON O.ID = A.%3 WHERE A.%2 = ?");
    QStringList parts;
    QVector<Variant> values;
    if (showSource) {
        parts << side.arg(QStringLiteral("Source"), QStringLiteral("SOURCE_ENTRY_ID"), QStringLiteral("DEST_ENTRY_ID"));
        // Each part holds one "?", so the operation is added once per part.
        values << operation;
    }
    if (showDest) {
        parts << side.arg(QStringLiteral("Dest"), QStringLiteral("DEST_ENTRY_ID"), QStringLiteral("SOURCE_ENTRY_ID"));
        values << operation;
    }
    // The outer SELECT needs an inner one to read from. With both sides off, the false condition
    // keeps the columns and lets no row through.
    if (parts.isEmpty())
        parts << side.arg(QStringLiteral("Source"), QStringLiteral("SOURCE_ENTRY_ID"), QStringLiteral("DEST_ENTRY_ID")) +
                     QStringLiteral(" AND 1 = 0");
    // An entry is described by its own text, else by its operation type's description, else by the
    // bare code. Its object is the check written for it if there is one, else source type and
    // number, trimmed so that a missing half leaves no stray blank. Unless voided rows are asked
    // for, only 'Active' ones stay. Sorting the direction downwards puts 'Source' before 'Dest'
    // when one adjustment appears on both sides.
    const QString sql =
        QStringLiteral(
            "SELECT CAST(R.ADJUSTMENT_ID AS INT) AS ADJUSTMENT_ID, CAST(R.LINK_DIRECTION AS VARCHAR(10)) AS LINK_DIRECTION,"
            " CAST(CASE R.TYPE WHEN 1 THEN 'Customer payment' WHEN 3 THEN 'Deposit' WHEN 4 THEN 'Vendor payment'"
            "  WHEN 5 THEN 'Interest' ELSE '' END AS VARCHAR(40)) AS ADJUSTMENT_TYPE_NAME,"
            " CAST(R.AMOUNT AS MONEY) AS AMOUNT, CAST(R.ADJUSTMENT_DATE AS DATETIME) AS ADJUSTMENT_DATE,"
            " CAST(R.ENTRY_ID AS INT) AS ENTRY_ID,"
            " CAST(COALESCE(NULLIF(R.DESCRIPTION, ''), (SELECT DESCRIPTION FROM AE_OPERATION_TYPES WHERE CODE = R.OPERATION_TYPE),"
            "  R.OPERATION_TYPE) AS VARCHAR(255)) AS ENTRY_DESCRIPTION,"
            " CAST(R.OBJECT_ID AS INT) AS OBJECT_ID,"
            " CAST(COALESCE((SELECT 'Check ' || CHECK_NUMBER FROM AE_CHECK_REGISTER WHERE OPERATION_ID = R.ENTRY_ID),"
            "  TRIM(COALESCE(R.SOURCE_TYPE, '') || ' ' || COALESCE(R.SOURCE_NUMBER, ''))) AS VARCHAR(80)) AS OBJECT_DESCRIPTION,"
            " CAST(R.STATUS AS VARCHAR(10)) AS STATUS"
            " FROM (%1) R %2 ORDER BY R.ADJUSTMENT_ID, R.LINK_DIRECTION DESC")
            .arg(parts.join(QStringLiteral(" UNION ALL ")),
                 showVoided ? QString() : QStringLiteral("WHERE R.STATUS = 'Active'"));
    SelectTyped(ctx, sql, values,
                {{"ADJUSTMENT_ID", FieldType::Integer}, {"LINK_DIRECTION", FieldType::String}, {"ADJUSTMENT_TYPE_NAME", FieldType::String},
                 {"AMOUNT", FieldType::Currency}, {"ADJUSTMENT_DATE", FieldType::DateTime}, {"ENTRY_ID", FieldType::Integer},
                 {"ENTRY_DESCRIPTION", FieldType::String}, {"OBJECT_ID", FieldType::Integer},
                 {"OBJECT_DESCRIPTION", FieldType::String}, {"STATUS", FieldType::String}});
}

// A customer's charge with late terms, still open and past its late days at a date.
struct LateCharge {
    // EntryId is the journal entry that an interest adjustment starts from; SourceId is the
    // invoice's document, which callers filter by.
    Variant EntryId, SourceId, Number, CustomerId, CustomerName;
    // Total is the interest worked out on what is open now, not the open amount; Applied is the
    // interest already charged. What may still be charged is Total less Applied.
    Currency Total, Applied;
};

// The interest of the late terms on the open amount: type 0 a percent of it, half
// to even to cents; type 1 a fixed fee, never above it.
Currency LateInterest(int latePayType, Currency charge, Currency open)
{
    // A settled or overpaid charge bears no interest. The check also keeps both factors positive,
    // which the rounding below relies on, since it looks only at a remainder of 0 or more.
    if (open <= Currency() || charge <= Currency())
        return {};
    // A fee of 25.00 on 10.00 open gives 10.00. Every type other than 1 goes on to the percentage.
    if (latePayType == 1)
        return charge < open ? charge : open;
    // In cents: open * percent / 100 * 100, both in ten-thousandths; exact in 128 bits.
    const __int128 product = __int128(open.Raw()) * charge.Raw();
    // 100.00 open at 1.5 percent is 1000000 * 15000 = 15000000000; divided by this scale it gives
    // 150 cents.
    const __int128 scale = 100000000;
    __int128 cents = product / scale;
    const __int128 rest = product % scale;
    // An exact half moves to the even cent: 1 percent of 1.50 is 1.5 cents and becomes 2, while 1
    // percent of 0.50 is half a cent and becomes 0.
    if (rest * 2 > scale || (rest * 2 == scale && cents % 2 != 0))
        ++cents;
    // One cent is 100 ten-thousandths, so 150 cents are stored as 15000.
    return Currency::FromRaw(int64_t(cents) * 100);
}

// Customers' charges (debits of live entries on receivable accounts, the customer as
// the line's or the entry's person) whose invoice terms carry a late charge, open and
// past DaysToPay + LateDayToPay days at the date; read as one set.
std::vector<LateCharge> LateCharges(ProcContext& ctx, const Variant& date, const Variant& customers, const Variant& invoices)
{
    std::vector<LateCharge> charges;
    // Without a date nothing can be late, so the answer is empty and no query runs.
    if (date.IsEmptyOrNull())
        return charges;
    const double day = std::floor(date.ToDouble());
    QString where;
    // The day has to stay the first value, because the SQL names it ?1. The bare marks of the id
    // lists come later in the text, and SQLite numbers them on from there, as ?2 and up.
    QVector<Variant> values = {day};
    // An empty list adds no condition and so takes every customer; a text without a usable id
    // comes back as -1 and matches none.
    if (const QVector<Variant> ids = IdList(customers.IsEmptyOrNull() ? QString() : customers.ToString()); !ids.isEmpty()) {
        where += QStringLiteral(" AND C.CUSTOMER_ID IN (%1)").arg(Marks(int(ids.size())));
        values += ids;
    }
    if (const QVector<Variant> ids = IdList(invoices.IsEmptyOrNull() ? QString() : invoices.ToString()); !ids.isEmpty()) {
        where += QStringLiteral(" AND C.SOURCE_ID IN (%1)").arg(Marks(int(ids.size())));
        // Invoice ids follow the customer ids, in the order in which the two conditions were added
        // to the text.
        values += ids;
    }
    // Debit lines of one entry for the same customer are summed into one charge. Live settling
    // adjustments are then taken off to give the open amount, and live interest adjustments are
    // summed apart as APPLIED. The day limit is strict: with 30 days to pay and 5 late days, an
    // entry of day 45000 is not yet late on 45035 and is late on 45036. The inner joins leave out
    // entries without an invoice or terms.
    const db::ResultTable rows = ctx.Query(
        QStringLiteral(
            "WITH C AS (SELECT H.ID AS ENTRY_ID, COALESCE(H.SOURCE_ID, H.ID) AS SOURCE_ID, H.ENTRY_DATE AS ENTRY_DATE,"
            "  COALESCE(D.NUMBER, H.SOURCE_NUMBER, CAST(H.ID AS TEXT)) AS NUMBER,"
            "  COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) AS CUSTOMER_ID, SUM(L.DEBIT) AS TOTAL,"
            "  T.DAYS_TO_PAY AS DAYS, T.LATE_DAY_TO_PAY AS LATE_DAYS, T.LATE_PAY_TYPE AS LATE_TYPE, T.LATE_CHARGE AS LATE_CHARGE"
            " FROM AE_GJ_HEADERS H JOIN AE_GJ_LINES L ON L.OPERATION_ID = H.ID AND L.DEBIT IS NOT NULL"
            " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID AND A.TYPE = 'R'"
            " JOIN DE_INVOICES I ON I.DOCUMENT_ID = H.SOURCE_ID AND H.SOURCE_TYPE = 'IN'"
            " JOIN DE_DOCUMENTS D ON D.ID = I.DOCUMENT_ID JOIN DE_TERMS T ON T.ID = I.TERMS_ID"
            " WHERE %4 AND T.LATE_CHARGE > 0"
            // An entry has one invoice, so one document and one terms row: grouping by them splits no group.
            " GROUP BY H.ID, COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID), D.ID, T.ID)"
            " SELECT C.ENTRY_ID, C.SOURCE_ID, C.NUMBER, C.CUSTOMER_ID, P.NAME, CAST(C.TOTAL - COALESCE((SELECT SUM(AMOUNT) FROM AE_ADJUSTMENTS"
            "  WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%1) AND SOURCE_ENTRY_ID = C.ENTRY_ID), 0) AS MONEY) AS OPEN_AMOUNT,"
            " C.LATE_TYPE, CAST(C.LATE_CHARGE AS MONEY) AS LATE_CHARGE,"
            " CAST(COALESCE((SELECT SUM(AMOUNT) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE = %2"
            "  AND SOURCE_ENTRY_ID = C.ENTRY_ID), 0) AS MONEY) AS APPLIED"
            " FROM C JOIN AE_PERSONS P ON P.ID = C.CUSTOMER_ID AND P.PERSON_TYPE = 'C'"
            " WHERE ?1 - CAST(C.ENTRY_DATE AS INT) > COALESCE(C.DAYS, 0) + COALESCE(C.LATE_DAYS, 0) %3"
            " ORDER BY P.NAME, C.CUSTOMER_ID, C.ENTRY_DATE, C.ENTRY_ID")
            .arg(codes::SettlingAdjustmentsSql(), QString::number(codes::InterestAdjustment), where,
                 ledger::LiveEntrySql(QStringLiteral("H"))),
        values);
    for (const QVector<Variant>& row : rows.Rows) {
        const Currency open = ledger::StoredMoney(row[5]);
        // A null late type is taken as 0, the percentage. The indexes follow the final SELECT: 5
        // open amount, 6 late type, 7 late charge, 8 applied interest.
        const Currency total = LateInterest(row[6].IsEmptyOrNull() ? 0 : row[6].ToInt(), ledger::StoredMoney(row[7]), open);
        // Drops charges with nothing open as well as those whose interest rounds to zero cents.
        if (total <= Currency())
            continue;
        charges.push_back({row[0], row[1], row[2], row[3], row[4], total, ledger::StoredMoney(row[8])});
    }
    return charges;
}

// Lists the interest due on each late charge beside what was already charged. A charge whose
// interest has been applied in full still appears, so a reader has to compare the two columns.
void AgingInterests(ProcContext& ctx)
{
    db::ResultTable table;
    // The values below are appended by position and must keep this order.
    table.Fields = {{QStringLiteral("SOURCE_ID"), FieldType::Integer}, {QStringLiteral("INVOICE_NUMBER"), FieldType::String, 20},
                    {QStringLiteral("CUSTOMER_ID"), FieldType::Integer}, {QStringLiteral("CUSTOMER_NAME"), FieldType::String, 255},
                    {QStringLiteral("TOTAL_INTEREST"), FieldType::Currency},
                    {QStringLiteral("APPLIED_INTEREST"), FieldType::Currency}};
    for (const LateCharge& c : LateCharges(ctx, ctx.Param("current_date"), ctx.Param("customers"), ctx.Param("invoices")))
        table.Rows.append({c.SourceId, c.Number, c.CustomerId, c.CustomerName, c.Total, c.Applied});
    ctx.AddResultSet(std::move(table));
}

// One "AI" entry for the interest of a charge (the customer's receivable debited, the
// company's sales income credited) and the interest adjustment from the charge to it.
void ApplyAgingSimplified(ProcContext& ctx)
{
    // A missing amount becomes zero, which the check below refuses along with negative ones.
    const Currency amount = ctx.IsNull("AMOUNT") ? Currency() : ctx.Param("AMOUNT").ToCurrency();
    const Variant customer = ctx.Param("CUSTOMER_ID");
    // A call without a branch books on branch 1.
    const Variant branch = ctx.IsNull("BRANCH_ID") ? Variant(1) : ctx.Param("BRANCH_ID");
    // Every refusal comes before the first insert, so a call answered with -1 has written no
    // entry, line or adjustment.
    const auto refuse = [&] { ctx.SetReturnValue(-1); };
    if (amount <= Currency() || customer.IsEmptyOrNull() || ctx.IsNull("INVOICE_ID") || ledger::NoDate(ctx, "ENTRY_DATE"))
        return refuse();
    // The interest is worked out again at the entry date instead of relying on the amount sent.
    // Customer and invoice are passed as one-id lists, 12 as "12;", so this uses the same query
    // and rounding as the list of interests.
    const std::vector<LateCharge> charges =
        LateCharges(ctx, ctx.Param("ENTRY_DATE"), customer.ToString() + QLatin1Char(';'), ctx.Param("INVOICE_ID").ToString() + QLatin1Char(';'));
    // Exactly one late charge must match, otherwise it is unclear what the interest belongs to.
    // With a Total of 15.00 and 10.00 applied, 5.00 passes and 5.01 is refused; part of the rest
    // may be charged now and more later.
    if (charges.size() != 1 || amount > charges.front().Total - charges.front().Applied)
        return refuse();
    const LateCharge& charge = charges.front();
    // Gives null when the customer has no account or one that is not of type 'R'; the call is then
    // refused instead of debiting some other kind of account.
    const Variant receivable = ctx.Scalar(QStringLiteral("SELECT P.ACCOUNT_ID FROM AE_PERSONS P JOIN CHART_OF_ACCOUNTS A"
                                                         " ON A.ACCOUNT_ID = P.ACCOUNT_ID AND A.TYPE = 'R' WHERE P.ID = ?"),
                                          {customer});
    const Variant income = ledger::DefaultAccount(ctx, branch, QStringLiteral("Sales Income"));
    if (receivable.IsEmptyOrNull() || income.IsEmptyOrNull())
        return refuse();
    // The header goes in first, because both lines, the adjustment and the log entry refer to its
    // id.
    const Variant entry = ledger::InsertEntry(ctx, branch, std::floor(ctx.Param("ENTRY_DATE").ToDouble()), QStringLiteral("Agging on AR"),
                                              Variant::Null(), Variant::Null(), ctx.Param("INVOICE_NUMBER"),
                                              QString::fromLatin1(codes::InterestOnCustomerCharges), customer,
                                              QStringLiteral("C"));
    // The two lines carry the same amount, here as a debit and next as a credit, so the entry
    // balances. Only this one names the customer.
    ledger::InsertLine(ctx, entry, receivable, QStringLiteral("Agging on AR"), amount, Variant::Null(), customer, QStringLiteral("C"),
                       Variant::Null());
    ledger::InsertLine(ctx, entry, income, QStringLiteral("Agging on AR"), Variant::Null(), amount, Variant::Null(), Variant::Null(),
                       Variant::Null());
    // The adjustment runs from the late charge to the new entry with status 1. LateCharges sums
    // just such rows as Applied, so the next call for this invoice finds that much less left to
    // charge; without this row the same interest could be booked again.
    ctx.Execute(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID,"
                               " ENTRY_DATE, STATUS, LOGIN_ID) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                {branch, codes::InterestAdjustment, amount, charge.EntryId, entry, std::floor(ctx.Param("ENTRY_DATE").ToDouble()),
                 ctx.Param("LOGIN_ID")});
    ledger::Log(ctx, entry, QStringLiteral("ADD"), ctx.Param("LOGIN_ID"), QStringLiteral("Agging on AR"), ctx.ProcName());
    // Success answers with the new entry's id, which a caller tells apart from the -1 of a
    // refusal.
    ctx.SetReturnValue(entry.ToInt());
}

}  // namespace

void RegisterTransactionProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    // By default both sides are shown and adjustments that are not active are left out.
    catalog.Register(QStringLiteral("ae_operation_adjustments_list"),
                     {InParam("@operation_id", FieldType::Integer, null), InParam("@show_source", FieldType::Integer, 1),
                      InParam("@show_dest", FieldType::Integer, 1), InParam("@show_voided", FieldType::Integer, 0)},
                     OperationAdjustmentsList);
    // The lists default to everyone, but the date has no usable default: without it the table
    // comes back with its columns and no rows.
    catalog.Register(QStringLiteral("ae_ar_aging_interests"),
                     {InParam("@current_date", FieldType::DateTime, null), InParam("@customers", FieldType::String, "ALL"),
                      InParam("@invoices", FieldType::String, "ALL")},
                     AgingInterests);
    // Nulls stand for arguments not sent. Without a date, invoice, customer or amount the body
    // answers -1, while a missing branch is filled in.
    catalog.Register(QStringLiteral("ae_br_apply_AR_aging_simplified"),
                     {InParam("@ENTRY_DATE", FieldType::DateTime, null), InParam("@BRANCH_ID", FieldType::Integer, null),
                      InParam("@INVOICE_ID", FieldType::Integer, null), InParam("@INVOICE_NUMBER", FieldType::String, null),
                      InParam("@CUSTOMER_ID", FieldType::Integer, null), InParam("@AMOUNT", FieldType::Currency, null),
                      InParam("@LOGIN_ID", FieldType::Integer, null)},
                     ApplyAgingSimplified);
}

}  // namespace lw::schema
