/*
 * Asks the database which employee is logged in and whether that employee holds a named right.
 * SetLogin has to run first: until then the id is -1 and IsAllowed refuses.
 */
#include "shell/LoginSecurity.h"

#include "engine/AEDataProvider.h"

TLoginSecurity::TLoginSecurity(TAEDataProvider& gateway) : FGateway(gateway) {}

TLoginSecurity::~TLoginSecurity() = default;

void TLoginSecurity::SetLogin(const QString& login)
{
    FLogin = login;
    Variant result;
    FGateway.ExecProc(QStringLiteral("ae_se_check_employee"), QString(), {}, result);
    FEmployeeID = result.IsEmptyOrNull() ? -1 : result.ToInt();
}

bool TLoginSecurity::IsAllowed(const QString& name, const QString& parentName)
{
    if (FEmployeeID < 0)
        return false;
    if (FEmployeeID == 1)
        return true;
    // The rights are asked for again on each call, since nothing of the answer is kept here.
    lw::db::RecordSetPtr rights;
    Variant ignored;
    FGateway.OpenProc(rights, QStringLiteral("ae_se_get_user_group_effective_rights"),
                      QStringLiteral("sec_id; allow_only"), {Variant::Null(), 1}, ignored);
    if (!rights)
        return false;
    for (rights->First(); !rights->Eof(); rights->Next()) {
        if (rights->FieldByName(QStringLiteral("NAME")).AsString().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // An empty parentName accepts the name under any parent. Otherwise a right of the same
        // name under another parent is passed over and the search goes on.
        if (parentName.isEmpty()
            || rights->FieldByName(QStringLiteral("PARENT_NAME")).AsString().compare(parentName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
