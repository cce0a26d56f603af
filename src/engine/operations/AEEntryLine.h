#pragma once

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

// The side of a journal line.
enum class TAEPlusSide : char { Debit = 'D', Credit = 'C' };

// One line of a check's or bill's journal entry, written one call at a time. The
// fields are named so that a call lists them by name, in this order: a list in any
// other order does not compile.
struct TAEEntryLine {
    TAEPlusSide PlusSide = TAEPlusSide::Debit;
    Variant AccountID;            // the account debited or credited
    Variant EffectingAccountID;   // the account on the other side
    Currency Amount;
    Variant Description;
    bool WithPerson = true;       // book the line for the check's or bill's person
};
