#pragma once

#include "engine/operations/AEObject.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

class TAEOperation;

// An amount of one journal entry (the source: a payment, a received check) applied to
// another (the destination: an invoice, a bill, a deposit). Its ObjectID is the
// adjustment's id.
class TAEAdjustment : public TAESourceItem {
public:
    explicit TAEAdjustment(TAEDataProvider* provider) : TAESourceItem(provider) {}

    // Adds one adjustment; runs inside the caller's transaction. The argument types
    // keep the order: a call with the date before the amount does not compile.
    static void Adjust(TAEOperation* source, TAEOperation* destination, Currency amount, int adjustmentType, lw::TDateTime entryDate);
    // Removes the adjustment; the procedure's 0 is a failure.
    void UnApply();

    void LoadFromDataSet(const lw::db::RecordSet&) override {}
};
