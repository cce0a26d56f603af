#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a purchase-return receipt must meet before it is saved or approved ("CDEReturnPOReceipt").
class TReturnPOReceiptValidator : public TDocumentValidator {
public:
    TReturnPOReceiptValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
