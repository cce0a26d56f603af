#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a credit memo must meet before it is saved or approved ("CDECreditMemo").
class TCreditMemoValidator : public TDocumentValidator {
public:
    TCreditMemoValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
