/*
 * Builds the tree of areas whose rights the program asks about. Creating TASAccounting creates
 * everything below it, each parent handing the same security object to its children and keeping
 * them through Own. The constructors only store that reference and must ask nothing, because the
 * security object creates this tree while it is itself still under construction.
 */
#include "engine/security/ASLogicElementSecurity.h"

#include "engine/security/AEApplicationSecurity.h"

TASLogicElementSecurity::~TASLogicElementSecurity() = default;

// While a user's rights are loaded, each call reads them from the database again, and a failed
// read raises.
bool TASLogicElementSecurity::Ask(const QString& name, const QString& parentName)
{
    return FSecurity.IsAllowed(name, parentName);
}

TASChangeAccountPostDifferenceTo::TASChangeAccountPostDifferenceTo(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security)
{
}

TASViewDepositDetails::TASViewDepositDetails(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security)
{
}

TASViewCheckDetails::TASViewCheckDetails(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security)
{
}

TASReconcileNow::TASReconcileNow(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security)
{
}

// Own appends, so Child(0) to Child(3) follow this order. Initialisers run in the order the
// members are declared, so reordering the declarations renumbers the children.
TASBankReconciliation::TASBankReconciliation(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security),
      FChangeAccountPostDifferenceTo(Own(std::make_unique<TASChangeAccountPostDifferenceTo>(security))),
      FViewDepositDetails(Own(std::make_unique<TASViewDepositDetails>(security))),
      FViewCheckDetails(Own(std::make_unique<TASViewCheckDetails>(security))),
      FReconcileNow(Own(std::make_unique<TASReconcileNow>(security)))
{
}

TASBankAndChecks::TASBankAndChecks(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security),
      FBankReconciliation(Own(std::make_unique<TASBankReconciliation>(security)))
{
}

TASSecurityManagement::TASSecurityManagement(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security)
{
}

TASAccounting::TASAccounting(TAEApplicationSecurity& security)
    : TASLogicElementSecurity(security),
      FBankAndChecks(Own(std::make_unique<TASBankAndChecks>(security))),
      FSecurityManagement(Own(std::make_unique<TASSecurityManagement>(security)))
{
}
