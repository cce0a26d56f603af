#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a purchase receipt must meet before it is saved or approved ("CDEPOReceipt").
class TReceiptValidator : public TDocumentValidator {
public:
    TReceiptValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
