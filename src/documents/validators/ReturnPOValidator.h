#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a purchase return must meet before it is saved or approved ("CDEReturnPO").
class TReturnPOValidator : public TDocumentValidator {
public:
    TReturnPOValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
