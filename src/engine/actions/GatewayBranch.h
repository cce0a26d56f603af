#pragma once

// The gateway sends its own company with every call: an action writing for another
// company switches it and puts it back when it ends, failed or not.

#include "engine/operations/AEDataProvider.h"

#include <QString>

class BranchRestorer {
public:
    explicit BranchRestorer(TAEDataProvider& gateway) : FGateway(gateway), FBranch(gateway.BranchID()) {}
    ~BranchRestorer()
    {
        if (!FBranch.isEmpty())
            FGateway.SetBranchID(FBranch);
    }
    BranchRestorer(const BranchRestorer&) = delete;
    BranchRestorer& operator=(const BranchRestorer&) = delete;

private:
    TAEDataProvider& FGateway;
    QString FBranch;
};
