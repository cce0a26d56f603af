// The names the business gateway looks up: the logged-in employee's and the current company's.
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

namespace lw::schema {

void RegisterLookupProcedures(db::ProcCatalog& catalog)
{
    // One row (NAME): the employee with that id, or with "id" Null the employee of the connected login.
    catalog.Register(QStringLiteral("ae_se_employee_get_name"), {InParam("@id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const QString name = QStringLiteral(
                             "SELECT TRIM(COALESCE(FIRST_NAME, '') || ' ' || LAST_NAME) AS NAME FROM EMPLOYEE WHERE ");
                         if (ctx.IsNull("id"))
                             ctx.Select(name + QStringLiteral("LOGIN_NAME = ? COLLATE NOCASE"), {ctx.LoginName()});
                         else
                             ctx.Select(name + QStringLiteral("ID = ?"), {ctx.Param("id")});
                     });

    // One row (NAME): the company of "@branch_id", which the gateway always fills with its current company.
    catalog.Register(QStringLiteral("ae_company_get_name"), {InParam("@branch_id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         ctx.Select(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = ?"), {ctx.Param("branch_id")});
                     });
}

}  // namespace lw::schema
