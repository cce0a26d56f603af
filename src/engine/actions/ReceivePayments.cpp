/*
 * Receives a batch of checks in one transaction, switching the gateway to each check's branch for
 * its write.
 */
#include "engine/actions/ReceivePayments.h"

#include "engine/actions/GatewayBranch.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/ScopedTransaction.h"

void ReceivePayments(TAEDataProvider& gateway, const std::vector<std::unique_ptr<TAECheck>>& checks)
{
    // Destroyed after the transaction, so the branch is restored even when ReceiveCheck throws
    // inside the loop.
    const BranchRestorer restore(gateway);
    const QString ownBranch = gateway.BranchID();
    ScopedTransaction transaction(gateway);
    for (const std::unique_ptr<TAECheck>& check : checks) {
        gateway.SetBranchID(check->BranchID());
        check->ReceiveCheck();
        gateway.SetBranchID(ownBranch);
    }
    transaction.Commit();
}
