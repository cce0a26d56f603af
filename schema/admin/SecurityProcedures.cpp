// The security procedures: the employee of the connected login and the rights its groups grant.
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

namespace lw::schema {

namespace {

// The employee the connected login maps to; -1 when it maps to none.
int LoginEmployee(ProcContext& ctx)
{
    const Variant id = ctx.Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = ? COLLATE NOCASE"),
                                  {ctx.LoginName()});
    return id.IsEmptyOrNull() ? -1 : id.ToInt();
}

}  // namespace

void RegisterUserProcedures(db::ProcCatalog& catalog);

void RegisterSecurityProcedures(db::ProcCatalog& catalog)
{
    RegisterUserProcedures(catalog);
    // Answers the employee of the connected login (no parameters), -1 when there is none.
    catalog.Register(QStringLiteral("ae_se_check_employee"), {},
                     [](ProcContext& ctx) { ctx.SetReturnValue(LoginEmployee(ctx)); });

    // Every right (ID, NAME, PARENT_NAME, ALLOWED) for the employee @sec_id (Null: the connected
    // login's): ALLOWED 1 when one of the employee's groups grants it. @allow_only 1 lists the
    // granted rights only.
    catalog.Register(QStringLiteral("ae_se_get_user_group_effective_rights"),
                     {InParam("@sec_id", FieldType::Integer, Variant::Null()),
                      InParam("@allow_only", FieldType::Boolean, false)},
                     [](ProcContext& ctx) {
                         const int employee = ctx.IsNull("sec_id") ? LoginEmployee(ctx) : ctx.Param("sec_id").ToInt();
                         const bool allowOnly = !ctx.IsNull("allow_only") && ctx.Param("allow_only").ToBool();
                         QString sql = QStringLiteral(
                             "SELECT r.ID AS ID, r.NAME AS NAME, p.NAME AS PARENT_NAME,"
                             " CASE WHEN EXISTS (SELECT 1 FROM AE_SE_GROUP_RIGHTS gr"
                             " JOIN AE_SE_EMPLOYEE_GROUPS eg ON eg.GROUP_ID = gr.GROUP_ID"
                             " WHERE gr.RIGHT_ID = r.ID AND gr.ALLOWED = 1 AND eg.EMPLOYEE_ID = ?1) THEN 1 ELSE 0 END AS ALLOWED"
                             " FROM AE_SE_RIGHTS r LEFT JOIN AE_SE_RIGHTS p ON p.ID = r.PARENT_ID");
                         if (allowOnly)
                             sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") r WHERE ALLOWED = 1");
                         ctx.Select(sql + QStringLiteral(" ORDER BY ID"), {employee});
                     });
}

}  // namespace lw::schema
