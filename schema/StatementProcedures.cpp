// Statements of account and person balances, computed from the journal when read.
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

// One row per open document of each person of the kind: charges with what is still
// owed, aged by days past the due date up to dt_to, and payments not applied yet.
// For customers charges are debits of their account and payments credits; for
// vendors the other way round.
void Statement(ProcContext& ctx, const char* personType)
{
    // Any kind but "V" is handled as customers. The same text is bound as ?1, so it has to be a
    // PERSON_TYPE value.
    const bool vendors = QLatin1String(personType) == QLatin1String("V");
    // A null or 0 end date becomes a far-off day. A given one loses its time of day, and the SQL
    // tests ENTRY_DATE < ?3 + 1 to keep the whole last day: 45000.6 becomes 45000, and an entry at
    // 45000.75 is still in.
    const double to = ctx.IsNull("dt_to") || ctx.Param("dt_to").ToDouble() == 0 ? 2958465.0 : std::floor(ctx.Param("dt_to").ToDouble());
    // Rounded down so that entries from the start of the first day count, whatever time was sent.
    const double from = ctx.IsNull("dt_from") ? 0.0 : std::floor(ctx.Param("dt_from").ToDouble());
    // With no ids personFilter stays empty, and the statement covers every person of the kind.
    const QVector<Variant> ids = IdList(ctx.Param("persons").ToString());
    QString personFilter;
    if (!ids.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < ids.size(); ++i)
            marks << QStringLiteral("?");
        // SQLite numbers a bare ? one above the highest number used so far. The filter follows ?1,
        // ?2 and ?3 in the text, so two ids become 4 and 5 and meet the values appended after the
        // three fixed ones. Placed ahead of ?3, the first id would take number 3 and collide with
        // the end date.
        personFilter = QStringLiteral(" AND P.ID IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    const QString charge = vendors ? QStringLiteral("L.CREDIT") : QStringLiteral("L.DEBIT");
    const QString payment = vendors ? QStringLiteral("L.DEBIT") : QStringLiteral("L.CREDIT");
    // Terms are looked up for customers; for vendors the TERM column is NULL.
    const QString terms = vendors ? QStringLiteral("NULL") : QStringLiteral("(SELECT TERMS FROM AE_CUSTOMERS WHERE ID = P.ID)");
    // DOCS sums the STATUS 1 documents per person, taken from the line or else its header; OPEN_
    // adds what adjustments settled; ROWS_ works out the rest. With dt_to 45045, a charge of 100
    // from day 45000 with 30 settled has ARREARS 70 and AGING 45, so 70 lands in P31_60_ARREARS. A
    // payment of 50 with 20 applied has UNAPPLIED 30, ARREARS 0 and shows -50 in PAYMENTS_CHARGES.
    // Documents with nothing left drop out. DUE_DATE is the entry date, so the age counts from
    // there.
    const QString sql = QStringLiteral(
        "WITH DOCS AS (SELECT P.ID AS PERSON_ID, H.ID AS OPERATION_ID, H.ENTRY_DATE AS ENTRY_DATE,"
        "  SUM(COALESCE(%1, 0)) AS CHARGES, SUM(COALESCE(%2, 0)) AS PAYMENTS"
        " FROM AE_PERSONS P JOIN AE_GJ_LINES L ON L.ACCOUNT_ID = P.ACCOUNT_ID JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
        " WHERE P.PERSON_TYPE = ?1 AND H.STATUS = 1 AND H.ENTRY_DATE >= ?2 AND H.ENTRY_DATE < ?3 + 1"
        "  AND COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) = P.ID %3"
        " GROUP BY P.ID, H.ID),"
        // A charge is settled as the source of payment adjustments; a payment is applied as their destination.
        " OPEN_ AS (SELECT D.*,"
        "  (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%5)"
        "   AND DEST_ENTRY_ID = D.OPERATION_ID) AS ADJUSTED_DEST,"
        "  (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%5)"
        "   AND SOURCE_ENTRY_ID = D.OPERATION_ID) AS ADJUSTED_SRC"
        " FROM DOCS D),"
        " ROWS_ AS (SELECT O.*, CASE WHEN O.CHARGES > 0 THEN O.CHARGES - O.ADJUSTED_SRC ELSE 0 END AS ARREARS,"
        "  CASE WHEN O.CHARGES = 0 THEN O.PAYMENTS - O.ADJUSTED_DEST ELSE 0 END AS UNAPPLIED,"
        "  CAST(?3 - O.ENTRY_DATE AS INT) AS AGING FROM OPEN_ O)"
        " SELECT CAST(CASE WHEN H.SOURCE_TYPE IN ('IN', 'BE') THEN H.SOURCE_NUMBER END AS VARCHAR(40)) AS INVOICE_NUMBER,"
        "  CAST(NULL AS VARCHAR(40)) AS PO_NUMBER, CAST(R.OPERATION_ID AS INT) AS OPERATION_ID,"
        "  CAST(P.ID AS VARCHAR(20)) AS PERSON_ID, CAST(P.CODE AS VARCHAR(20)) AS PERSON_CODE, CAST(P.NAME AS VARCHAR(100)) AS PERSON_NAME,"
        "  CAST(P.ADDRESS AS VARCHAR(200)) AS ADDRESS, CAST(H.OPERATION_TYPE AS VARCHAR(4)) AS OPERATION_TYPE,"
        "  CAST(CASE WHEN R.CHARGES > 0 THEN '%6' ELSE '%7' END AS VARCHAR(10)) AS TYPE, CAST(P.CITY AS VARCHAR(60)) AS CITY, CAST(P.LOCATION_ID AS VARCHAR(20)) AS LOCATION,"
        "  CAST(P.POSTAL_CODE AS VARCHAR(20)) AS POSTAL_CODE, CAST(NULL AS VARCHAR(60)) AS COUNTRY,"
        "  CAST(H.SOURCE_ID AS VARCHAR(20)) AS SOURCE_ID, CAST(P.PHONE AS VARCHAR(40)) AS PHONE, CAST(NULL AS VARCHAR(40)) AS FAX,"
        "  CAST(R.ENTRY_DATE AS DATETIME) AS DATE, CAST(R.ENTRY_DATE AS DATETIME) AS DUE_DATE, CAST(%4 AS VARCHAR(40)) AS TERM,"
        "  CAST(R.AGING AS INT) AS AGING, CAST(CASE WHEN R.CHARGES > 0 THEN R.CHARGES ELSE -R.PAYMENTS END AS MONEY) AS PAYMENTS_CHARGES,"
        "  CAST(R.ARREARS AS MONEY) AS INVOICE_ARREARS,"
        "  CAST(CASE WHEN R.CHARGES > 0 THEN R.ADJUSTED_SRC ELSE R.ADJUSTED_DEST END AS MONEY) AS ADJUSTED,"
        "  CAST(R.UNAPPLIED AS MONEY) AS UNAPPLIED_PAYMENTS,"
        "  CAST(CASE WHEN R.AGING <= 30 THEN R.ARREARS ELSE 0 END AS MONEY) AS P0_30_ARREARS,"
        "  CAST(CASE WHEN R.AGING BETWEEN 31 AND 60 THEN R.ARREARS ELSE 0 END AS MONEY) AS P31_60_ARREARS,"
        "  CAST(CASE WHEN R.AGING BETWEEN 61 AND 90 THEN R.ARREARS ELSE 0 END AS MONEY) AS P61_90_ARREARS,"
        "  CAST(CASE WHEN R.AGING > 90 THEN R.ARREARS ELSE 0 END AS MONEY) AS PGREATER_90_ARREARS"
        " FROM ROWS_ R JOIN AE_PERSONS P ON P.ID = R.PERSON_ID JOIN AE_GJ_HEADERS H ON H.ID = R.OPERATION_ID"
        " WHERE R.ARREARS <> 0 OR R.UNAPPLIED <> 0"
        " ORDER BY P.NAME, P.ID, R.ENTRY_DATE, R.OPERATION_ID")
                            .arg(charge, payment, personFilter, terms, codes::SettlingAdjustmentsSql(),
                                 QLatin1String(codes::StatementCharge), QLatin1String(codes::StatementPayment));
    ctx.Select(sql, QVector<Variant>{QString::fromLatin1(personType), from, to} + ids);
    // SQLite reports no declared type for computed columns, so the types are set on the result set
    // that Select has just added; this has to come after it.
    TypeColumns(ctx.ResultSets().back(),
                {{"INVOICE_NUMBER", FieldType::String}, {"OPERATION_ID", FieldType::Integer}, {"PERSON_ID", FieldType::String},
                 {"PERSON_CODE", FieldType::String}, {"PERSON_NAME", FieldType::String}, {"OPERATION_TYPE", FieldType::String},
                 {"TYPE", FieldType::String}, {"LOCATION", FieldType::String}, {"SOURCE_ID", FieldType::String},
                 {"DATE", FieldType::DateTime}, {"DUE_DATE", FieldType::DateTime}, {"AGING", FieldType::Integer},
                 {"PAYMENTS_CHARGES", FieldType::Currency}, {"INVOICE_ARREARS", FieldType::Currency}, {"ADJUSTED", FieldType::Currency},
                 {"UNAPPLIED_PAYMENTS", FieldType::Currency}, {"P0_30_ARREARS", FieldType::Currency},
                 {"P31_60_ARREARS", FieldType::Currency}, {"P61_90_ARREARS", FieldType::Currency},
                 {"PGREATER_90_ARREARS", FieldType::Currency}});
}

// Persons of a kind with the balance of their lines on the accounts of a type (their
// own account when no type is sent), on the account's plus side. balance_filter:
// 0 everyone, 1 a balance above 0, 2 below 0, 3 any balance but 0.
void PersonBalance(ProcContext& ctx)
{
    // This first test keeps the list from being empty, so joining with AND gives a valid WHERE
    // even when no filter is sent.
    QStringList where = {QStringLiteral("P.ACTIVE = 1")};
    QVector<Variant> values;
    // Each filter adds its text and its value together, which keeps the ? marks and the values in
    // the same order.
    if (!ctx.IsNull("person_type")) {
        where << QStringLiteral("P.PERSON_TYPE = ?");
        values << ctx.Param("person_type");
    }
    if (!ctx.IsNull("person_id")) {
        where << QStringLiteral("P.ID = ?");
        values << ctx.Param("person_id");
    }
    // The default ties the lines to the person's own account. An account type replaces that test,
    // so lines on each account of the type count, as long as the line or its header names the
    // person.
    QString accounts = QStringLiteral("L.ACCOUNT_ID = P.ACCOUNT_ID");
    QVector<Variant> accountValues;
    // A type of nothing but spaces counts as none sent.
    if (!ctx.IsNull("account_type") && !ctx.Param("account_type").ToString().trimmed().isEmpty()) {
        accounts = QStringLiteral("A.TYPE = ?");
        accountValues << ctx.Param("account_type").ToString().trimmed();
    }
    const int filter = ctx.IsNull("balance_filter") ? 0 : ctx.Param("balance_filter").ToInt();
    const char* const balanceTests[] = {"1 = 1", "B.BALANCE > 0", "B.BALANCE < 0", "B.BALANCE <> 0"};
    // A filter outside 0 to 3, such as 7, falls back to 0 and lists everyone; without the check
    // the index would run past the array.
    const QString balanceTest = QLatin1String(balanceTests[filter >= 0 && filter <= 3 ? filter : 0]);
    // The account test stands before the person tests in the text, so accountValues must be bound
    // ahead of values: with type 'X' and person 12, the first ? is 'X' and the second 12. On an
    // account with PLUS_SIDE 'C', credits of 100 and debits of 30 give 70; on the others they give
    // -70. A person without lines gets 0 and is still listed under filter 0. B computes the
    // balance first so that the outer WHERE can test it.
    ctx.Select(QStringLiteral("WITH B AS (SELECT P.ID AS ID, COALESCE((SELECT SUM(CASE A.PLUS_SIDE WHEN 'C'"
                              "  THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) ELSE COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0) END)"
                              "  FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID AND H.STATUS = 1"
                              "  JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                              "  WHERE COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) = P.ID AND %1), 0) AS BALANCE"
                              " FROM AE_PERSONS P WHERE %2)"
                              " SELECT CAST(P.ID AS VARCHAR(20)) AS ID, CAST(P.NAME AS VARCHAR(100)) AS NAME,"
                              " CAST(P.PERSON_TYPE AS VARCHAR(2)) AS TYPE, CAST(B.BALANCE AS MONEY) AS BALANCE"
                              " FROM B JOIN AE_PERSONS P ON P.ID = B.ID WHERE %3 ORDER BY P.NAME, P.ID")
                   .arg(accounts, where.join(QStringLiteral(" AND ")), balanceTest),
               accountValues + values);
    TypeColumns(ctx.ResultSets().back(),
                {{"ID", FieldType::String}, {"NAME", FieldType::String}, {"TYPE", FieldType::String}, {"BALANCE", FieldType::Currency}});
}

}  // namespace

void RegisterStatementProcedures(db::embedded::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    const QVector<db::ParamDef> statement = {InParam("@dt_from", FieldType::DateTime, null), InParam("@dt_to", FieldType::DateTime, null),
                                             InParam("@persons", FieldType::String, "ALL")};
    // Statement needs the kind of person besides the context, so a small lambda supplies it for
    // each procedure, and both share one parameter list. PersonBalance takes the context alone and
    // is registered directly.
    catalog.Register(QStringLiteral("ae_statement_of_account"), statement, [](ProcContext& ctx) { Statement(ctx, "C"); });
    catalog.Register(QStringLiteral("ae_statement_of_account_for_vendor"), statement, [](ProcContext& ctx) { Statement(ctx, "V"); });
    catalog.Register(QStringLiteral("ae_person_balance_filter"),
                     {InParam("@account_type", FieldType::String, null), InParam("@balance_filter", FieldType::Integer, null),
                      InParam("@person_id", FieldType::Integer, null), InParam("@person_type", FieldType::String, null)},
                     PersonBalance);
}

}  // namespace lw::schema
