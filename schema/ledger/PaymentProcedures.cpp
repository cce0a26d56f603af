// A person's open charges and unapplied credits, as the pay-bills and reconciliation
// windows settle them, and the company's default accounts those windows read.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/ProcedureSupport.h"

namespace lw::schema {

namespace {

// Per live entry of the persons (neither reversed nor a reversal: those cannot be
// adjusted), what its lines on the person's own account come to on the charge side
// (CHARGE) and the other side (CREDIT), with the entry's debit total: the most the
// adjustment procedure lets either side take up.
// ?1 the person, ?2 1 to add the person's child customers.
QString PersonEntriesSql(bool vendor)
{
    // A charge counts as positive on both sides: a vendor line with CREDIT 100 and a customer line
    // with DEBIT 100 each give +100, and a payment gives a negative figure. The COALESCE matters
    // because a Null on the other side would turn the whole difference into Null, and SUM would
    // then skip the line.
    const QString charge = vendor ? QStringLiteral("COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)")
                                  : QStringLiteral("COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)");
    // One row comes out per entry and person. A line's own SUBACCOUNT_ID wins over the header's,
    // which keeps persons apart who share one account. DEBITS is summed in a subquery over the
    // whole entry, because a second join to the lines would multiply NET. The text ends with a
    // blank, as the callers append their SELECT directly to it.
    return QStringLiteral(
               "WITH PERSONS_ AS (SELECT ID, ACCOUNT_ID FROM AE_PERSONS WHERE ID = ?1"
               "  OR (?2 = 1 AND PARENT_PERSON_ID = ?1)),"
               " E AS (SELECT H.ID AS OPERATION_ID, P.ID AS PERSON_ID, SUM(%1) AS NET,"
               "  (SELECT SUM(COALESCE(D.DEBIT, 0)) FROM AE_GJ_LINES D WHERE D.OPERATION_ID = H.ID) AS DEBITS"
               " FROM PERSONS_ P JOIN AE_GJ_LINES L ON L.ACCOUNT_ID = P.ACCOUNT_ID JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
               " WHERE H.STATUS = 1 AND H.REVERSED_BY IS NULL AND H.REVERSAL_OF IS NULL"
               "  AND COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) = P.ID"
               " GROUP BY H.ID, P.ID) ")
        .arg(charge);
}

// Gives the SQL for what live adjustments took of an entry, where "side" is the AE_ADJUSTMENTS
// column that must hold the entry's id. The text refers to E.OPERATION_ID, so it works only in a
// query that has the E of PersonEntriesSql in scope.
QString Consumed(const char* side)
{
    // SUM over no rows is Null. Without the COALESCE an entry nobody has adjusted would compare as
    // Null in the WHERE clause and drop out of the list.
    return QStringLiteral("COALESCE((SELECT SUM(AMOUNT) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%1)"
                          " AND %2 = E.OPERATION_ID), 0)")
        .arg(codes::ConsumingAdjustmentsSql(), QLatin1String(side));
}

// The open charges of a vendor (customer): entries whose lines charge the person's
// account, less what payments, credits and discounts took up of them as source.
void OpenCharges(ProcContext& ctx, bool vendor, bool withChildren)
{
    // A Null person equals neither an ID nor a PARENT_PERSON_ID, so the answer is then a list
    // without rows.
    const Variant person = ctx.Param("subaccount_id");
    // The two-argument MIN is SQLite's scalar minimum, not the aggregate. With NET 100, DEBITS 120
    // and 30 already taken up, 70 stays open; with DEBITS 80 it would be 50. The same text serves
    // as a column and as the filter, so a row is listed exactly while its rest is above zero.
    const QString open = QStringLiteral("(MIN(E.NET, E.DEBITS) - %1)").arg(Consumed("SOURCE_ENTRY_ID"));
    // In the vendor's list ADJUST holds the open rest and ADJUSTED what was already taken up.
    // PO_NUMBER is filled only for entries of source type 'RC' and is Null for the others.
    const QString vendorColumns = QStringLiteral(
        " CAST(CASE WHEN H.SOURCE_TYPE = 'RC' THEN H.SOURCE_NUMBER END AS VARCHAR(40)) AS PO_NUMBER,"
        " CAST(H.ENTRY_DATE AS DATETIME) AS BILL_DATE, CAST(T.DESCRIPTION AS VARCHAR(60)) AS TR_NAME,"
        " CAST(E.NET AS MONEY) AS CHARGES, CAST(%1 AS MONEY) AS ADJUST, CAST(TM.DESCRIPTION AS VARCHAR(255)) AS BILL_TERM,"
        " CAST(0 AS MONEY) AS DISCOUNT, CAST(0 AS MONEY) AS INTEREST, CAST(%2 AS MONEY) AS ADJUSTED,")
                                      .arg(open, Consumed("SOURCE_ENTRY_ID"));
    // Here the open rest stands in ADJUSTED and ADJUST is 0, unlike in the vendor's list, so code
    // that reads both results cannot treat the two columns alike.
    const QString customerColumns = QStringLiteral(
        " CAST(NULL AS VARCHAR(40)) AS SO_NUMBER, CAST(H.ENTRY_DATE AS DATETIME) AS BILL_DATE,"
        " CAST(T.DESCRIPTION AS VARCHAR(60)) AS TR_NAME, CAST(E.NET AS MONEY) AS CHARGES, CAST(0 AS MONEY) AS ADJUST,"
        " CAST(TM.DESCRIPTION AS VARCHAR(255)) AS BILL_TERM, CAST(0 AS MONEY) AS DISCOUNT,"
        " CAST('' AS VARCHAR(255)) AS DISCOUNT_MEMO, CAST(0 AS MONEY) AS INTEREST, CAST(0 AS MONEY) AS TOTAL,"
        " CAST(%1 AS MONEY) AS ADJUSTED,")
                                        .arg(open);
    // A bill's terms are its own; a document's those of its person.
    const QString sql =
        PersonEntriesSql(vendor)
        + QStringLiteral("SELECT %1 CAST(COALESCE(H.SOURCE_NUMBER, CAST(H.ID AS TEXT)) AS VARCHAR(40)) AS INVOICE_NUMBER, %2"
                         " CAST(E.OPERATION_ID AS INT) AS OPERATION_ID, CAST(H.SOURCE_ID AS INT) AS SOURCE_ID,"
                         " CAST(H.SOURCE_TYPE AS VARCHAR(4)) AS SOURCE_TYPE,"
                         " CAST(H.ENTRY_DATE + COALESCE(TM.DAYS_TO_PAY, 0) AS DATETIME) AS DUE_DATE"
                         " FROM E JOIN AE_GJ_HEADERS H ON H.ID = E.OPERATION_ID"
                         " LEFT JOIN AE_OPERATION_TYPES T ON T.CODE = H.OPERATION_TYPE"
                         " LEFT JOIN DE_TERMS TM ON TM.ID = CASE WHEN H.SOURCE_TYPE = 'BE'"
                         "  THEN (SELECT TERM_ID FROM AE_BILLS WHERE ID = H.SOURCE_ID)"
                         "  ELSE (SELECT TERMS_ID FROM AE_PERSONS WHERE ID = E.PERSON_ID) END"
                         " WHERE E.NET > 0 AND %3 > 0"
                         " ORDER BY H.ENTRY_DATE, H.ID")
              .arg(vendor ? QString() : QStringLiteral("CAST(E.PERSON_ID AS INT) AS SUBACCOUNT_ID,"),
                   vendor ? vendorColumns : customerColumns, open);
    // One type list serves both column sets; SUBACCOUNT_ID and TOTAL occur only in the customer's.
    // The terms come by LEFT JOIN, so an entry without terms stays listed and falls due on its
    // entry date, while one with DAYS_TO_PAY 30 falls due 30 days later.
    SelectTyped(ctx, sql, {person, withChildren ? 1 : 0},
                {{"SUBACCOUNT_ID", FieldType::Integer}, {"BILL_DATE", FieldType::DateTime}, {"CHARGES", FieldType::Currency},
                 {"ADJUST", FieldType::Currency}, {"DISCOUNT", FieldType::Currency}, {"INTEREST", FieldType::Currency},
                 {"TOTAL", FieldType::Currency}, {"ADJUSTED", FieldType::Currency}, {"OPERATION_ID", FieldType::Integer},
                 {"SOURCE_ID", FieldType::Integer}, {"DUE_DATE", FieldType::DateTime}});
}

// The payments and credits of a person with a rest not yet applied: entries on the
// other side of the person's account, less what charges took up of them as destination.
void OpenCredits(ProcContext& ctx, bool vendor, const char* personParam)
{
    // A credit is the destination of an adjustment and a charge its source, so this sum looks at
    // the opposite column from the one in OpenCharges.
    const QString applied = Consumed("DEST_ENTRY_ID");
    // NET is negative for these entries and is turned round first: NET -80 with DEBITS 80 and 50
    // applied leaves 30 usable.
    const QString usable = QStringLiteral("(MIN(-E.NET, E.DEBITS) - %1)").arg(applied);
    // The number shown is the check number if there is one, then the source number, then the
    // entry's id, so it is never Null. The join to the check register expects at most one check
    // per entry; a second would list the credit twice.
    const QString sql =
        PersonEntriesSql(vendor)
        + QStringLiteral("SELECT CAST(H.ENTRY_DATE AS DATETIME) AS ENTRY_DATE,"
                         " CAST(COALESCE(C.CHECK_NUMBER, H.SOURCE_NUMBER, CAST(H.ID AS TEXT)) AS VARCHAR(40)) AS SOURCE_NUMBER,"
                         " CAST(T.DESCRIPTION AS VARCHAR(60)) AS TR_NAME, CAST(-E.NET AS MONEY) AS AMOUNT,"
                         " CAST(%1 AS MONEY) AS USABLE_AMOUNT, CAST(%2 AS MONEY) AS ADJUSTED,"
                         " CAST(E.OPERATION_ID AS INT) AS OPERATION_ID, CAST(H.SOURCE_TYPE AS VARCHAR(4)) AS SOURCE_TYPE"
                         " FROM E JOIN AE_GJ_HEADERS H ON H.ID = E.OPERATION_ID"
                         " LEFT JOIN AE_OPERATION_TYPES T ON T.CODE = H.OPERATION_TYPE"
                         " LEFT JOIN AE_CHECK_REGISTER C ON C.OPERATION_ID = H.ID"
                         " WHERE E.NET < 0 AND %1 > 0"
                         " ORDER BY H.ENTRY_DATE, H.ID")
              .arg(usable, applied);
    // The 0 bound to ?2 keeps child customers out: credits are listed for the person alone. The
    // parameter's name is passed in because the two procedures call the person differently.
    SelectTyped(ctx, sql, {ctx.Param(QLatin1String(personParam)), 0},
                {{"ENTRY_DATE", FieldType::DateTime}, {"AMOUNT", FieldType::Currency}, {"USABLE_AMOUNT", FieldType::Currency},
                 {"ADJUSTED", FieldType::Currency}, {"OPERATION_ID", FieldType::Integer}});
}

// The account id of a default-account label of the gateway's company; -1 when unset.
void AnswerDefaultAccount(ProcContext& ctx, const QString& label)
{
    // Without a branch the accounts of company 1 are read.
    const Variant branch = ctx.IsNull("branch_id") ? Variant(1) : ctx.Param("branch_id");
    const Variant account = ledger::DefaultAccount(ctx, branch, label);
    ctx.SetReturnValue(account.IsEmptyOrNull() ? -1 : account.ToInt());
}

}  // namespace

// The vendor and customer procedures share their bodies; the lambdas only fix the side, the
// children flag and the parameter name. The names and parameters registered here are what callers
// depend on.
void RegisterPaymentProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    catalog.Register(QStringLiteral("ae_br_vendor_bills_unpayed"), {InParam("@subaccount_id", FieldType::Integer, null)},
                     [](ProcContext& ctx) { OpenCharges(ctx, true, false); });
    catalog.Register(QStringLiteral("ae_br_vendor_bills_credits"), {InParam("@VendorID", FieldType::Integer, null)},
                     [](ProcContext& ctx) { OpenCredits(ctx, true, "VendorID"); });
    catalog.Register(QStringLiteral("ae_br_customer_inv_unpayed"),
                     {InParam("@subaccount_id", FieldType::Integer, null), InParam("@show_subcharges", FieldType::Integer, 0)},
                     [](ProcContext& ctx) {
                         // Only the value 1 adds the child customers; Null and other numbers leave
                         // them out. SUBACCOUNT_ID in the result then tells whose charge a row is.
                         OpenCharges(ctx, false, !ctx.IsNull("show_subcharges") && ctx.Param("show_subcharges").ToInt() == 1);
                     });
    catalog.Register(QStringLiteral("ae_br_customer_inv_credits"), {InParam("@subaccount_id", FieldType::Integer, null)},
                     [](ProcContext& ctx) { OpenCredits(ctx, false, "subaccount_id"); });

    catalog.Register(QStringLiteral("GetDiscountReceiveAccount"), {InParam("@branch_id", FieldType::Integer, null)},
                     [](ProcContext& ctx) { AnswerDefaultAccount(ctx, QString::fromLatin1(codes::DiscountReceivedLabel)); });
    catalog.Register(QStringLiteral("GetSurchargeAccount"), {InParam("@branch_id", FieldType::Integer, null)},
                     [](ProcContext& ctx) { AnswerDefaultAccount(ctx, QString::fromLatin1(codes::SurchargeLabel)); });
    catalog.Register(QStringLiteral("ae_chart_of_accounts_get_from_registry_setting"),
                     {InParam("@branch_id", FieldType::Integer, null), InParam("@account_name", FieldType::String, null)},
                     [](ProcContext& ctx) {
                         const QString label = ctx.IsNull("account_name") ? QString() : ctx.Param("account_name").ToString().trimmed();
                         // A missing or blank label gets the same -1 as a label without an
                         // account, and no lookup is made for it.
                         if (label.isEmpty()) {
                             ctx.SetReturnValue(-1);
                             return;
                         }
                         AnswerDefaultAccount(ctx, label);
                     });
}

}  // namespace lw::schema
