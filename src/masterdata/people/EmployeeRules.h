#pragma once

#include "masterdata/people/PersonRules.h"

#include <QString>
#include <optional>

// The employee editor's and the add-login dialog's decisions over plain values.

// The pages of the employee editor.
enum TEmployeePage { EmployeeAddressPage = 0, EmployeeLogonPage = 1 };

// What the employee editor checks on OK.
struct TEmployeeValues {
    bool HasLogin = false;
    bool LoginSelectable = false;     // a new employee: its login may still be chosen
    bool LoginUnique = true;          // "LoginIsUnique" of the chosen login
    bool PasswordModified = false;    // one of the three password edits was changed
    bool OldPasswordEnabled = false;
    QString OldPassword;
    QString Password;
    QString Retyped;
    QString FirstName;
    QString EMail;
    bool HasCompany = false;
    bool CompanyActive = true;
};

// The first refusal in the editor's order (login, passwords, first name, e-mail,
// company, then the login chosen at all); none when the employee may be saved.
std::optional<TPersonRefusal> CheckEmployee(const TEmployeeValues& v);

// The add-login dialog's checks of the login as typed; none when it may be added.
std::optional<TPersonRefusal> CheckNewLogin(const QString& login, bool windowsLogin);
