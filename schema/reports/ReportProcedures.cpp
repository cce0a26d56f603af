// The sources of the report layouts in data/Reports.
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

namespace lw::schema {

// These declarations must match the definitions exactly: with another parameter type the call
// below would compile against an overload nobody defines, and only the link would fail.
void RegisterReceivableReportProcedures(db::ProcCatalog& catalog);
void RegisterCheckReportProcedures(db::ProcCatalog& catalog);
void RegisterListReportProcedures(db::ProcCatalog& catalog);
void RegisterPayableReportProcedures(db::ProcCatalog& catalog);
void RegisterFinancialReportProcedures(db::ProcCatalog& catalog);
void RegisterBankingReportProcedures(db::ProcCatalog& catalog);
void RegisterDocumentReportProcedures(db::ProcCatalog& catalog);

// Registers the customer list itself and then passes the same catalog to each group's function. A
// new group needs both a declaration above and a call at the end, or its layouts find no source.
void RegisterReportProcedures(db::ProcCatalog& catalog)
{
    // The active customers of a company (of every company without one), by name, with
    // their balance: the columns of the customer list's layout.
    catalog.Register(QStringLiteral("ae_rpt_CustomersList"), {InParam("@CompanyID", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // The outer query uses only ?5, the company; the first four values belong
                         // to the balance query put in for %1, so a change in its parameter count
                         // means renumbering ?5. A customer without a balance row shows 0 through
                         // the left join and COALESCE. The ID in the ordering keeps customers of
                         // the same name in a fixed order.
                         ctx.Select(QStringLiteral(
                                        "SELECT C.ID, C.ACCOUNT, C.NAME, C.ADDRESS, C.CITY, C.POSTAL_CODE, C.PHONE, C.CREDIT_LIMIT,"
                                        " CAST(COALESCE(B.BALANCE, 0) AS MONEY) AS BALANCE, CO.NAME AS COMPANY_NAME FROM CUSTOMER C"
                                        " JOIN COMPANY CO ON CO.ID = C.COMPANY_ID LEFT JOIN (%1) B ON B.PERSON_ID = C.ID"
                                        " WHERE C.ACTIVE = 1 AND (?5 IS NULL OR C.COMPANY_ID = ?5) ORDER BY C.NAME, C.ID")
                                        .arg(PersonBalanceSql()),
                                    {QString::fromLatin1(codes::Customer), Variant::Null(), Variant::Null(), Variant::Null(), ctx.Param("CompanyID")});
                     });

    RegisterListReportProcedures(catalog);
    RegisterReceivableReportProcedures(catalog);
    RegisterCheckReportProcedures(catalog);
    RegisterPayableReportProcedures(catalog);
    RegisterFinancialReportProcedures(catalog);
    RegisterBankingReportProcedures(catalog);
    RegisterDocumentReportProcedures(catalog);
}

}  // namespace lw::schema
