#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a bill must meet before it is saved or approved ("CDEBill").
class TBillValidator : public TDocumentValidator {
public:
    TBillValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
