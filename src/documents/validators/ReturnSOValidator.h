#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a sales return must meet before it is saved or approved ("CDEReturnSO").
class TReturnSOValidator : public TDocumentValidator {
public:
    TReturnSOValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
