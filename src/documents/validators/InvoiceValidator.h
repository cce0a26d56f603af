#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules an invoice must meet before it is saved or approved ("CDEInvoice").
class TInvoiceValidator : public TDocumentValidator {
public:
    TInvoiceValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* line);
};
