// Read-only look-ups of the banking windows: a company's persons of one kind, and what
// one deposit took.
#include "schema/tables/ProcedureSupport.h"

#include "codes/LedgerCodes.h"

namespace lw::schema {

void RegisterBankingProcedures(db::ProcCatalog& catalog)
{
    // The active persons of a kind, by name; other companies' only with show_group 1.
    // A customer marked inactive on its own record is left out as well.
    catalog.Register(QStringLiteral("ae_person_getall"),
                     {InParam("@person_type", FieldType::String, Variant::Null()), InParam("@branch_id", FieldType::Integer, Variant::Null()),
                      InParam("@show_group", FieldType::Integer, 0)},
                     [](ProcContext& ctx) {
                         const bool group = !ctx.IsNull(QStringLiteral("show_group")) && ctx.Param(QStringLiteral("show_group")).ToInt() == 1;
                         ctx.Select(QStringLiteral("SELECT P.ID, P.NAME, CAST(P.COMPANY_ID AS TEXT) AS DEFAULT_BRANCH FROM AE_PERSONS P"
                                                   " WHERE P.PERSON_TYPE = ?1 AND P.ACTIVE = 1"
                                                   " AND (?2 = 1 OR ?3 IS NULL OR P.COMPANY_ID = ?3)"
                                                   " ORDER BY P.NAME, P.ID"),
                                    {ctx.Param(QStringLiteral("person_type")), group ? 1 : 0, ctx.Param(QStringLiteral("branch_id"))});
                     });

    // What a live deposit ("DT") took: one row per live deposit link (type 3) into it, in
    // the order the items were entered. ID is the check's register id, 0 for an item
    // that is no check; POSTED_DATE, ACCOUNT_ID (the account debited), DEPOSITED_DATE
    // and DESCRIPTION are the deposit's.
    catalog.Register(
        QStringLiteral("ae_check_deposit_info"), {InParam("@check_id", FieldType::Integer, Variant::Null())}, [](ProcContext& ctx) {
            ctx.Select(QStringLiteral(
                           "SELECT COALESCE(R.ID, 0) AS ID, S.ID AS OPERATION_ID, COALESCE(R.ENTRY_DATE, S.ENTRY_DATE) AS ENTRY_DATE,"
                           " COALESCE(R.CHECK_NUMBER, S.SOURCE_NUMBER) AS CHECK_NUMBER,"
                           " COALESCE(R.TYPE, S.SUBACCOUNT_TYPE) AS PAYER_TYPE, R.REFERENCE_NO AS REFERENCE_NUMBER,"
                           " P.NAME, A.AMOUNT,"
                           " (SELECT E.ACCOUNT || ' - ' || E.DESCRIPTION FROM CHART_OF_ACCOUNTS E WHERE E.ACCOUNT_ID = COALESCE(R.EFFECTING_ACCOUNT,"
                           "   (SELECT L.ACCOUNT_ID FROM AE_GJ_LINES L WHERE L.OPERATION_ID = S.ID AND L.CREDIT IS NOT NULL ORDER BY L.ID LIMIT 1)))"
                           "   AS EFFECTIVE_ACCOUNT,"
                           " D.POSTED_DATE,"
                           " (SELECT L.ACCOUNT_ID FROM AE_GJ_LINES L WHERE L.OPERATION_ID = D.ID AND L.DEBIT IS NOT NULL ORDER BY L.ID LIMIT 1)"
                           "   AS ACCOUNT_ID,"
                           " D.ENTRY_DATE AS DEPOSITED_DATE, D.DESCRIPTION"
                           " FROM AE_GJ_HEADERS D"
                           " JOIN AE_ADJUSTMENTS A ON A.DEST_ENTRY_ID = D.ID AND A.ADJUSTMENT_TYPE = ?2 AND A.STATUS = 1"
                           " JOIN AE_GJ_HEADERS S ON S.ID = A.SOURCE_ENTRY_ID"
                           " LEFT JOIN AE_CHECK_REGISTER R ON R.OPERATION_ID = S.ID"
                           " LEFT JOIN AE_PERSONS P ON P.ID = COALESCE(R.SUBACCOUNT_ID, S.SUBACCOUNT_ID)"
                           " WHERE D.ID = ?1 AND D.STATUS = 1 AND D.OPERATION_TYPE = ?3"
                           " ORDER BY S.ID, A.ID"),
                       {ctx.Param(QStringLiteral("check_id")), codes::DepositAdjustment, QString::fromLatin1(codes::Deposit)});
        });
}

}  // namespace lw::schema
