// The sources of the report layouts in data/Reports.
#include "schema/ReportArguments.h"
#include "schema/Schema.h"

#include "platform/db/embedded/ProcContext.h"

namespace lw::schema {

using db::FieldType;
using db::embedded::InParam;
using db::embedded::ProcContext;

// Declared here and called at the end of RegisterReportProcedures, so one call also fills the
// catalog with the receivable and payable reports. A changed signature must be changed here as
// well.
void RegisterReceivableReportProcedures(db::embedded::ProcCatalog& catalog);
void RegisterPayableReportProcedures(db::embedded::ProcCatalog& catalog);

void RegisterReportProcedures(db::embedded::ProcCatalog& catalog)
{
    // The active customers of a company (of every company without one), by name.
    catalog.Register(QStringLiteral("ae_rpt_CustomersList"), {InParam("@CompanyID", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // Both uses of ?1 take the one bound value, so a null CompanyID turns the
                         // company test off. C.ID settles the order of customers with the same
                         // name.
                         ctx.Select(QStringLiteral(
                                        "SELECT C.ID, C.ACCOUNT, C.NAME, C.ADDRESS, C.CITY, C.POSTAL_CODE, C.PHONE, C.CREDIT_LIMIT,"
                                        " CO.NAME AS COMPANY_NAME FROM CUSTOMER C JOIN COMPANY CO ON CO.ID = C.COMPANY_ID"
                                        " WHERE C.ACTIVE = 1 AND (?1 IS NULL OR C.COMPANY_ID = ?1) ORDER BY C.NAME, C.ID"),
                                    {ctx.Param("CompanyID")});
                     });

    // de_customers_list: the company's customers by name, without those set inactive
    // (STATUS 0), which the customer lists hide too.
    catalog.Register(QStringLiteral("de_report_customers_list"), CompanyParams(), [](ProcContext& ctx) {
        // When no id can be read the caller gets -1 and no result set. Unlike in the procedure
        // above, a missing company never means all companies.
        const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
        if (!company) {
            ctx.SetReturnValue(-1);
            return;
        }
        // CODE is renamed so that the columns carry the same names as those of
        // ae_rpt_CustomersList. A null STATUS counts as 1 and stays listed; a bare STATUS <> 0
        // would be null for it and drop the row.
        ctx.Select(QStringLiteral("SELECT C.ID, C.CODE AS ACCOUNT, C.NAME, C.ADDRESS, C.CITY, C.POSTAL_CODE, C.PHONE,"
                                  " C.CREDIT_LIMIT, CO.NAME AS COMPANY_NAME FROM V_CUSTOMERS C"
                                  " JOIN COMPANY CO ON CO.ID = C.COMPANY_ID"
                                  " WHERE C.ACTIVE = 1 AND COALESCE(C.STATUS, 1) <> 0 AND C.COMPANY_ID = ?1"
                                  " ORDER BY C.NAME, C.ID"),
                   {*company});
    });

    RegisterReceivableReportProcedures(catalog);
    RegisterPayableReportProcedures(catalog);
}

}  // namespace lw::schema
