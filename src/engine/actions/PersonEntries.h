#pragma once

// The entries the payment actions write and adjust.

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <map>
#include <memory>

class TAEDataProvider;
class TAEOperation;
class TAEPerson;

// The entries an apply adjusts, each made once by its id.
class TEntriesByID {
public:
    explicit TEntriesByID(TAEDataProvider* gateway);
    ~TEntriesByID();
    TAEOperation* Of(int id);

private:
    TAEDataProvider* FGateway;
    std::map<int, std::unique_ptr<TAEOperation>> FEntries;
};

// An entry of two lines between a person's account and another account.
struct TPersonEntry {
    lw::TDateTime Date = 0;
    QString Description;
    QString LineDescription;
    const char* Type = "";
    Variant Other;   // the other account's id
    Currency Amount;
    bool PersonDebited = false;
    bool OtherLineFirst = false;   // else the debit line comes first
};
// Writes the entry for the person (loaded); raises what the write raises.
std::unique_ptr<TAEOperation> WritePersonEntry(TAEDataProvider* gateway, TAEPerson& person, const TPersonEntry& entry);
