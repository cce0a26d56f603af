#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a sales order must meet before it is saved or approved ("CDESO").
class TSalesOrderValidator : public TDocumentValidator {
public:
    TSalesOrderValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
