#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a purchase order must meet before it is saved or approved ("CDEPO").
class TPurcahseOrderValidator : public TDocumentValidator {
public:
    TPurcahseOrderValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
