// The logins of the employees: adding a login before its employee exists, changing
// another user's password and administrator flag, dropping an unused login, releasing
// a failed employee's key, and the user's own log-in change. Only administrators
// manage logins; a login's name reaches the database and the server's login store
// only as a value.
#include "schema/admin/EmployeeLogins.h"
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/db/Command.h"


namespace lw::schema {

using db::LoginStore;

bool EmployeeStored(ProcContext& ctx, const Variant& id, const QString& table)
{
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(table), {id}).ToInt() > 0;
}

namespace {

const QString AdminGroup = QStringLiteral("Accounting Admins");

// The employee that a login maps to (reserved or stored); Null when none.
Variant EmployeeOfLogin(ProcContext& ctx, const QString& login)
{
    return ctx.Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = ? COLLATE NOCASE"), {login});
}

bool InAdminGroup(ProcContext& ctx, const Variant& employee)
{
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SE_EMPLOYEE_GROUPS eg JOIN AE_SE_GROUPS g ON g.ID = eg.GROUP_ID"
                                     " WHERE eg.EMPLOYEE_ID = ? AND g.NAME = ?"),
                      {employee, AdminGroup})
               .ToInt() > 0;
}

// The connected login is an administrator: employee 1, or a member of the administrators' group.
bool ConnectedIsAdmin(ProcContext& ctx)
{
    const Variant employee = EmployeeOfLogin(ctx, ctx.LoginName());
    return !employee.IsEmptyOrNull() && (employee.ToInt() == 1 || InAdminGroup(ctx, employee));
}

void RequireAdmin(ProcContext& ctx)
{
    if (!ConnectedIsAdmin(ctx))
        ctx.Raise(QStringLiteral("Only an administrator can manage logins."));
}

void SetAdmin(ProcContext& ctx, const Variant& employee, bool admin)
{
    if (admin)
        ctx.Execute(QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID)"
                                   " SELECT ?, ID FROM AE_SE_GROUPS WHERE NAME = ? ON CONFLICT DO NOTHING"),
                    {employee, AdminGroup});
    else
        ctx.Execute(QStringLiteral("DELETE FROM AE_SE_EMPLOYEE_GROUPS WHERE EMPLOYEE_ID = ?"
                                   " AND GROUP_ID = (SELECT ID FROM AE_SE_GROUPS WHERE NAME = ?)"),
                    {employee, AdminGroup});
}

QString LoginOf(ProcContext& ctx, const Variant& userId)
{
    const Variant login = ctx.Scalar(QStringLiteral("SELECT LOGIN_NAME FROM AE_SE_LOGINS WHERE EMPLOYEE_ID = ?"), {userId});
    if (login.IsEmptyOrNull())
        ctx.Raise(QStringLiteral("The login does not exist."));
    return login.ToString();
}

// name, procedure parameter, the object's field that gives it (or none)
const QVector<ClassMethodSpec> Methods = {
    {"CDEEmployee", "LoginIsUnique", "ae_se_login_is_unique", {{"LoginID", "LoginID", nullptr}}},
    // The key is given: after a failed save the employee object has none.
    {"CDEEmployee", "Release", "ae_se_employee_release", {{"employee_id", "employee_id", nullptr}}},
    {"CDEUser", "AddLogin", "ae_se_user_add_login",
     {{"LoginName", "LoginName", "LoginName"}, {"IsLoginNTUser", "IsLoginNTUser", "IsLoginNTUser"}}},
    {"CDEUser", "UpdateUser", "ae_se_user_update",
     {{"UserID", "UserID", "ObjectID"}, {"Password", "Password", nullptr}, {"OldPassword", "OldPassword", nullptr},
      {"IsAdmin", "IsAdmin", nullptr}}},
    {"CDEUser", "DropLogin", "ae_se_user_drop_login", {{"UserID", "UserID", "ObjectID"}}},
};

}  // namespace

void AddUserMethods(db::Connection& connection)
{
    AddClassMethods(connection, Methods);
}

// Last of the demo, so that no demo person's key moves: a login no employee uses yet.
void AddUserDemoData(db::Connection& connection)
{
    const int64_t key = connection.ReserveKey(QStringLiteral("AE_PERSONS"));
    db::Command command(connection);
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, USER_NAME, EMPLOYEE_ID) VALUES (:Login, :User, :Key)"));
    command.Params(0).Value = QString::fromLatin1(DemoNewLogin);
    command.Params(1).Value = QString::fromLatin1(DemoNewLogin);
    command.Params(2).Value = Variant(key);
    command.Execute();
}

namespace {

// Whether a password change must match the old password: always, or only when one is
// given and the login has a password.
enum class OldPassword { Required, WhenSet };

// Refuses a new password of the login when the database has no server logins or the
// old password does not match.
void CheckPasswordChange(ProcContext& ctx, LoginStore* logins, const QString& login, const QString& old, OldPassword rule)
{
    if (!logins)
        ctx.Raise(QStringLiteral("This database has no server logins."));
    const bool verify = rule == OldPassword::Required
                        || (!old.isEmpty() && logins->StateOf(login) == LoginStore::State::WithPassword);
    if (verify && !logins->Verify(login, old))
        ctx.Raise(QStringLiteral("The old password is not correct."));
}

// 0 when an employee is stored under the login's user id, else 1.
void LoginIsUnique(ProcContext& ctx)
{
    ctx.SetReturnValue(EmployeeStored(ctx, ctx.Param("LoginID")) ? 0 : 1);
}

// A new login (trimmed name) with the employee key it reserves, answered; the
// server's login has no password yet. Refuses an empty or existing name.
void UserAddLogin(ProcContext& ctx)
{
    RequireAdmin(ctx);
    const QString login = ctx.Param("LoginName").ToString().trimmed();
    if (login.isEmpty())
        ctx.Raise(QStringLiteral("A login needs a name."));
    LoginStore* logins = ctx.Logins();
    if (!EmployeeOfLogin(ctx, login).IsEmptyOrNull() || (logins && logins->StateOf(login) != LoginStore::State::Missing))
        ctx.Raise(QStringLiteral("The login '%1' already exists.").arg(login));
    // The employee's key, taken now so that no person ever gets it.
    const Variant key = Variant(ctx.ReserveKey(QStringLiteral("AE_PERSONS")));
    const bool nt = !ctx.IsNull("IsLoginNTUser") && ctx.Param("IsLoginNTUser").ToInt() != 0;
    ctx.Execute(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, USER_NAME, IS_NT_USER, EMPLOYEE_ID)"
                               " VALUES (?, ?, ?, ?)"),
                {login, login, nt ? 1 : 0, key});
    // Last: a failure above leaves the server as it was.
    if (logins)
        logins->Add(login);
    ctx.SetReturnValue(key);
}

// Another user's login: an empty password changes only the administrator flag;
// a new one replaces the password, and an old one given must match.
void UserUpdate(ProcContext& ctx)
{
    RequireAdmin(ctx);
    const Variant user = ctx.Param("UserID");
    const QString login = LoginOf(ctx, user);
    const QString password = ctx.Param("Password").ToString();
    const QString old = ctx.Param("OldPassword").ToString();
    LoginStore* logins = ctx.Logins();
    if (!password.isEmpty())
        CheckPasswordChange(ctx, logins, login, old, OldPassword::WhenSet);
    SetAdmin(ctx, user, !ctx.IsNull("IsAdmin") && ctx.Param("IsAdmin").ToInt() != 0);
    if (!password.isEmpty())
        logins->SetPassword(login, password);
    ctx.SetReturnValue(0);
}

// Removes a login no employee uses, with its groups and its server login.
void UserDropLogin(ProcContext& ctx)
{
    RequireAdmin(ctx);
    const Variant user = ctx.Param("UserID");
    const QString login = LoginOf(ctx, user);
    if (EmployeeStored(ctx, user))
        ctx.Raise(QStringLiteral("The login '%1' is used by an employee.").arg(login));
    ctx.Execute(QStringLiteral("DELETE FROM AE_SE_EMPLOYEE_GROUPS WHERE EMPLOYEE_ID = ?"), {user});
    ctx.Execute(QStringLiteral("DELETE FROM AE_SE_LOGINS WHERE EMPLOYEE_ID = ?"), {user});
    if (LoginStore* logins = ctx.Logins())
        logins->Drop(login);
    ctx.SetReturnValue(0);
}

// After an employee's failed save: whatever of the employee outside the rolled-back
// transaction (a person row of its key without the employee) goes, so that its
// login's reserved key is free again. -1 when the employee is stored.
void EmployeeRelease(ProcContext& ctx)
{
    const Variant employee = ctx.Param("employee_id");
    if (employee.IsEmptyOrNull() || EmployeeStored(ctx, employee)) {
        ctx.SetReturnValue(-1);
        return;
    }
    ctx.Execute(QStringLiteral("DELETE FROM AE_PERSONS WHERE ID = ?"
                               " AND EXISTS (SELECT 1 FROM AE_SE_LOGINS WHERE EMPLOYEE_ID = ?)"),
                {employee, employee});
    ctx.SetReturnValue(0);
}

// The user's own log-in, stored at log off: a new password replaces the old one,
// which must match; an empty one keeps the password. The administrator flag changes
// only when the connected login is an administrator. Refusals change nothing.
void EmployeeUpdate(ProcContext& ctx)
{
    const QString login = ctx.Param("login_name").ToString();
    if (login.compare(ctx.LoginName(), Qt::CaseInsensitive) != 0)
        ctx.Raise(QStringLiteral("Only the connected login can change its own log-in."));
    const Variant employee = EmployeeOfLogin(ctx, login);
    const bool admin = !ctx.IsNull("is_admin") && ctx.Param("is_admin").ToInt() != 0;
    const bool flagChanges = !employee.IsEmptyOrNull() && admin != InAdminGroup(ctx, employee);
    if (flagChanges && !ConnectedIsAdmin(ctx))
        ctx.Raise(QStringLiteral("Only an administrator can change the administrator flag."));
    const QString password = ctx.Param("password").ToString();
    LoginStore* logins = ctx.Logins();
    if (!password.isEmpty())
        CheckPasswordChange(ctx, logins, login, ctx.Param("old_password").ToString(), OldPassword::Required);
    if (flagChanges)
        SetAdmin(ctx, employee, admin);
    if (!password.isEmpty())
        logins->SetPassword(login, password);
}

}  // namespace

void RegisterUserProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_se_login_is_unique"), {InParam("@LoginID", FieldType::Integer, Variant::Null())}, LoginIsUnique);

    catalog.Register(QStringLiteral("ae_se_user_add_login"),
                     {InParam("@LoginName", FieldType::String, Variant::Null()), InParam("@IsLoginNTUser", FieldType::Integer, 0)},
                     UserAddLogin);

    catalog.Register(QStringLiteral("ae_se_user_update"),
                     {InParam("@UserID", FieldType::Integer, Variant::Null()), InParam("@Password", FieldType::String, Variant::Null()),
                      InParam("@OldPassword", FieldType::String, Variant::Null()), InParam("@IsAdmin", FieldType::Integer, 0)},
                     UserUpdate);

    catalog.Register(QStringLiteral("ae_se_user_drop_login"), {InParam("@UserID", FieldType::Integer, Variant::Null())}, UserDropLogin);

    catalog.Register(QStringLiteral("ae_se_employee_release"), {InParam("@employee_id", FieldType::Integer, Variant::Null())},
                     EmployeeRelease);

    catalog.Register(QStringLiteral("de_employee_update"),
                     {InParam("@login_name", FieldType::String), InParam("@user_name", FieldType::String, Variant::Null()),
                      InParam("@password", FieldType::String, Variant::Null()),
                      InParam("@old_password", FieldType::String, Variant::Null()), InParam("@is_admin", FieldType::Integer, 0)},
                     EmployeeUpdate);
}

}  // namespace lw::schema
