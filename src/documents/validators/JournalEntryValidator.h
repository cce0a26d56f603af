#pragma once

#include "documents/validators/DocumentValidator.h"

// The rules a journal entry must meet before it is saved or approved ("CDEJournalEntry").
class TJournalEntryValidator : public TDocumentValidator {
public:
    TJournalEntryValidator();
    int Validate(TEzAggregableObject* object) override;
    // The checks of one detail line; true when it added a message.
    bool ValidateLine(TEzAggregableObject* entry, TEzAggregableObject* line);
};
