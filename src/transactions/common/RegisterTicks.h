#pragma once

// The ticks of a register list with the count and sum of the ticked rows: kept by row
// key across re-sorting (which clears the register's own flags) and shown in the tick column.

#include "transactions/common/SelectionMemo.h"

#include "platform/core/Currency.h"

#include <functional>

class TAERegestry;
class TAERegestryRecord;
class TTickListModel;

class TRegisterTicks {
public:
    using KeyOf = std::function<QString(TAERegestryRecord&)>;
    using AmountOf = std::function<Currency(TAERegestryRecord&)>;
    // Borrows the register and its list model.
    TRegisterTicks(TAERegestry& registry, TTickListModel& model, KeyOf key, AmountOf amount);

    int Count() const { return FCount; }
    Currency Balance() const { return FBalance; }
    // After the register was loaded: nothing ticked, the memo sized to the rows.
    void Reset();
    void SelectAll();
    void UnselectAll();
    // Flips the tick of the row at that list position.
    void Toggle(int position);
    // After a re-sort: each row ticked as the memo has it.
    void Restore();

private:
    TAERegestry& FRegistry;
    TTickListModel& FModel;
    KeyOf FKey;
    AmountOf FAmount;
    TSelectionMemo FMemo;
    int FCount = 0;
    Currency FBalance;
};

// Sorts by one field: its direction flips when it is already the only one, else it
// replaces the others and starts as asked.
void SortRegisterBy(TAERegestry& registry, int kind, bool descending);
