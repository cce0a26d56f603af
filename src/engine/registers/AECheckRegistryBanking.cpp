// The check register's filter account and the clearing of one of its rows.
#include "engine/operations/AEAccount.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"

void TAECheckRegistryFilter::SetAccount(const TAEAccount* account)
{
    // Passing a QString selects the string overload, which also resets check_id. Only the ID is
    // kept, so the account object may be freed afterwards.
    SetAccount(account ? account->ObjectID() : QString());
}

void TAECheckRegistryRecord::ReconcileCheck(const TAEOperation& entry) const
{
    // The ID is empty after Clear, as on an empty register.
    if (OPERATION_ID.isEmpty())
        throw lw::Exception(QStringLiteral("Reconcile: record is not filled."));
    Variant result;
    // The values must follow the order of the names in the list.
    Provider()->ExecProc(QStringLiteral("ae_br_clear_check"), QStringLiteral("operation_id; reconciliation_operation_id;"),
                         {OPERATION_ID, entry.ObjectID()}, result);
    if (result.IsEmptyOrNull() || result.ToInt() == 0)
        throw lw::Exception(QStringLiteral("ReconcileCheck: stored procedure 'ae_br_clear_check' error."));
}
