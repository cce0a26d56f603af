#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <cstdint>

class TEzAggregableObject;

// One group of detail lines: the lines of one item (or, in a journal entry, of
// one account), summed in the item's base unit. A check builds its own list of
// groups and frees it when it ends.
class TGroupedItemSpecificator {
public:
    Variant ItemID;
    QString ItemNumber;                      // for the on-hand messages only
    int32_t Quantity = 0;                    // whole base units (journal entry: the number of lines)
    TEzAggregableObject* FirstLine = nullptr;   // not owned; the group's messages point at it
    TEzAggregableObject* Uom = nullptr;         // not owned; the duplicate-line check only
};
