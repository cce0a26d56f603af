#pragma once

#include "platform/db/RecordSet.h"

#include <QString>
#include <memory>

class TAEDataProvider;
class TASAccounting;

// Answers whether the logged-in user holds a named right. The database decides
// which rights the user's groups grant ("ae_se_get_user_group_effective_rights");
// every question reads them again, so a change is seen at the next question.
// The employee with id 1 (the built-in administrator) holds every right.
class TAEApplicationSecurity {
public:
    static constexpr int AdministratorID = 1;

    explicit TAEApplicationSecurity(TAEDataProvider& gateway);
    ~TAEApplicationSecurity();
    TAEApplicationSecurity(const TAEApplicationSecurity&) = delete;
    TAEApplicationSecurity& operator=(const TAEApplicationSecurity&) = delete;

    static QString TypeCode() { return QStringLiteral("SEC"); }
    static QString DisplayName() { return QStringLiteral("Security"); }
    static QString FillProcedure() { return QStringLiteral("ae_se_check_employee"); }

    // The login name the user logged in with; kept, never sent to the database.
    const QString& Login() const { return FLogin; }
    void SetLogin(const QString& login);
    // The employee of the connected login; below 0 when it has none, -1 after Clear.
    int EmployeeID() const { return FEmployeeID; }

    // Reads the login's employee again and, when there is one, its rights.
    void Refresh();
    // True when the user holds the right of that name (under that parent name when
    // one is given), or is the administrator. Database errors reach the caller.
    bool IsAllowed(const QString& name, const QString& parentName = QString());
    void Clear();
    void LoadFromDataSet() {}
    [[noreturn]] void Clone() const;

    TASAccounting* AccountingArea() const { return FAccountingArea.get(); }

private:
    void OpenRights(lw::db::RecordSetPtr& target);

    TAEDataProvider& FGateway;
    QString FLogin;
    int FEmployeeID = 0;
    lw::db::RecordSetPtr FRights;
    std::unique_ptr<TASAccounting> FAccountingArea;
};
