#include "engine/security/AEApplicationSecurity.h"

#include "engine/operations/AEDataProvider.h"
#include "engine/security/ASLogicElementSecurity.h"
#include "platform/core/Exception.h"
#include "platform/db/RecordCompare.h"

namespace {

// Text equality as the data layer's Filter "=" has it: without regard to case, Null equals nothing.
bool SameValue(const Variant& field, const QString& text)
{
    const std::optional<int> c = lw::db::detail::CompareValues(field, Variant(text));
    return c && *c == 0;
}

}  // namespace

TAEApplicationSecurity::TAEApplicationSecurity(TAEDataProvider& gateway)
    : FGateway(gateway), FAccountingArea(std::make_unique<TASAccounting>(*this))
{
}

TAEApplicationSecurity::~TAEApplicationSecurity() = default;

void TAEApplicationSecurity::SetLogin(const QString& login)
{
    FLogin = login;
    Refresh();
}

void TAEApplicationSecurity::OpenRights(lw::db::RecordSetPtr& target)
{
    Variant ignored;
    FGateway.OpenProc(target, QStringLiteral("ae_se_get_user_group_effective_rights"), QStringLiteral("sec_id; allow_only;"),
                      {Variant::Null(), 1}, ignored);
}

void TAEApplicationSecurity::Refresh()
{
    FRights.reset();
    Variant result;
    FGateway.ExecProc(FillProcedure(), QString(), {}, result);
    FEmployeeID = result.IsEmptyOrNull() ? -1 : result.ToInt();
    if (FEmployeeID < 0)
        return;
    OpenRights(FRights);
}

bool TAEApplicationSecurity::IsAllowed(const QString& name, const QString& parentName)
{
    if (!FRights)
        return false;
    // The rights as the database has them now; a failed read raises and grants nothing.
    lw::db::RecordSetPtr fresh;
    OpenRights(fresh);
    if (!fresh)
        throw lw::Exception(QStringLiteral("The rights of the user could not be read."));
    FRights = std::move(fresh);
    bool found = false;
    lw::db::Field& nameField = FRights->FieldByName(QStringLiteral("NAME"));
    lw::db::Field& parentField = FRights->FieldByName(QStringLiteral("PARENT_NAME"));
    for (FRights->First(); !found && !FRights->Eof(); FRights->Next())
        found = SameValue(nameField.Value(), name) && (parentName.isEmpty() || SameValue(parentField.Value(), parentName));
    // The built-in administrator holds every right, whatever the rows say.
    return found || FEmployeeID == AdministratorID;
}

void TAEApplicationSecurity::Clear()
{
    FLogin.clear();
    FEmployeeID = -1;
    FRights.reset();   // nobody is logged in: nothing is allowed
}

void TAEApplicationSecurity::Clone() const
{
    throw lw::Exception(QStringLiteral("Abstract Error"));
}
