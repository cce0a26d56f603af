/*
 * Runs the checks as fixed chains of tests over plain values, and the first test that fails
 * decides the refusal. Each refusal carries the message and the name of the widget to focus, and
 * those for the employee also name the page to show. An empty optional means every test passed.
 */
#include "masterdata/people/EmployeeRules.h"

#include "controls/manager/ManageUtils.h"

std::optional<TPersonRefusal> CheckEmployee(const TEmployeeValues& v)
{
    // Tested only while the login can still be chosen, so an existing employee is not refused for
    // the login it already has.
    if (v.HasLogin && v.LoginSelectable && !v.LoginUnique)
        return TPersonRefusal{QStringLiteral("Selected login already used by existing employee!\r\nPlease select other login or create new one."),
                              "cbLogin", EmployeeLogonPage};
    // Untouched password edits skip this block, so changing only a name or a company asks for no
    // password.
    if (v.PasswordModified) {
        if (v.OldPasswordEnabled && v.OldPassword.trimmed().isEmpty())
            return TPersonRefusal{QStringLiteral("You must enter old password!"), "edtOldPasswd", EmployeeLogonPage};
        if (v.Password.trimmed().isEmpty())
            return TPersonRefusal{QStringLiteral("You must enter the password!"), "edtPasswd", EmployeeLogonPage};
        // Exact: a password may hold spaces the user meant.
        if (v.Password != v.Retyped)
            return TPersonRefusal{QStringLiteral("Password and retyped password don't match!"), "edtPasswd2", EmployeeLogonPage};
    }
    if (v.FirstName.trimmed().isEmpty())
        return TPersonRefusal{QStringLiteral("Employee First Name can't be blank!"), "edtFirstName", EmployeeAddressPage};
    const QString mail = v.EMail.trimmed();
    if (!mail.isEmpty() && !IsValidEMail(mail))
        return TPersonRefusal{QStringLiteral("Entered e-mail is invalid!"), "edtEMail", EmployeeAddressPage};
    if (!v.HasCompany)
        return TPersonRefusal{QStringLiteral("You should choose a company!"), "cbCompany", EmployeeAddressPage};
    if (!v.CompanyActive)
        return TPersonRefusal{QStringLiteral("You can not choose inactive company!"), "cbCompany", EmployeeAddressPage};
    // Comes last although it belongs to the logon page: with both company and login missing, the
    // user hears about the company first.
    if (!v.HasLogin)
        return TPersonRefusal{QStringLiteral("You must select login!"), "cbLogin", EmployeeLogonPage};
    return std::nullopt;
}

std::optional<TPersonRefusal> CheckNewLogin(const QString& login, bool windowsLogin)
{
    if (login.trimmed().isEmpty())
        return TPersonRefusal{QStringLiteral("You should enter the new login or press cancel!"), "edtLogin"};
    // "OFFICE\desk1" passes as a windows login; without that mark it is refused and the focus goes
    // to cbxWin.
    if (login.contains(QLatin1Char('\\')) && !windowsLogin)
        return TPersonRefusal{QStringLiteral("Login can't contain '\\' character, if it's not a windows login!"), "cbxWin"};
    return std::nullopt;
}
