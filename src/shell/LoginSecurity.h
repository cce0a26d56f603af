#pragma once

#include <QString>
#include <memory>

class TAEDataProvider;

// What the loader and the manager ask of the log-in's security object: the employee
// of the connected login and its rights. The database answers: "ae_se_check_employee"
// gives the employee id (below 0: none), "ae_se_get_user_group_effective_rights" the
// granted rights; employee 1 holds every right. A right the database does not answer
// is refused.
class TLoginSecurity {
public:
    explicit TLoginSecurity(TAEDataProvider& gateway);
    virtual ~TLoginSecurity();

    virtual void SetLogin(const QString& login);
    virtual int EmployeeID() const { return FEmployeeID; }
    virtual bool IsAllowed(const QString& name, const QString& parentName);
    // The right "Accounting".
    bool AccountingAllowed() { return IsAllowed(QStringLiteral("Accounting"), QString()); }

protected:
    TAEDataProvider& FGateway;
    QString FLogin;
    int FEmployeeID = -1;
};
