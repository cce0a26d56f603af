/*
 * Keeps three records of the ticks in step: the register's selection flags by position, the memo
 * by row key, and the running count and sum. Reset belongs after a load. A sort gives positions to
 * other rows, so Restore rebuilds the flags from the memo, while count and sum remain valid as
 * they are. Ticking and restoring end with RowsChanged so that the tick column repaints.
 */
#include "transactions/common/RegisterTicks.h"

#include "transactions/common/TickListModel.h"

#include "engine/registers/AECheckRegistry.h"

TRegisterTicks::TRegisterTicks(TAERegestry& registry, TTickListModel& model, KeyOf key, AmountOf amount)
    : FRegistry(registry), FModel(model), FKey(std::move(key)), FAmount(std::move(amount))
{
}

void TRegisterTicks::Reset()
{
    FMemo.Reset(FRegistry.IsOpen() ? FRegistry.GetRecordCount() : 0);
    FCount = 0;
    FBalance = Currency();
}

void TRegisterTicks::SelectAll()
{
    if (!FRegistry.IsOpen())
        return;
    // Starting from zero keeps rows that were already ticked from being counted twice.
    FCount = 0;
    FBalance = Currency();
    const int count = FRegistry.GetRecordCount();
    for (int i = 0; i < count; ++i) {
        TAERegestryRecord* row = FModel.Row(i);
        FMemo.Set(FKey(*row), true);
        ++FCount;
        FBalance = FBalance + FAmount(*row);
    }
    FRegistry.SelectAll();
    FModel.RowsChanged();
}

void TRegisterTicks::UnselectAll()
{
    if (FRegistry.IsOpen()) {
        const int count = FRegistry.GetRecordCount();
        for (int i = 0; i < count; ++i)
            FMemo.Set(FKey(*FModel.Row(i)), false);
        FRegistry.ClearSelection();
    }
    FCount = 0;
    FBalance = Currency();
    FModel.RowsChanged();
}

void TRegisterTicks::Toggle(int position)
{
    TAERegestryRecord* row = FModel.Row(position);
    if (!row)
        return;
    // The new state is worked out once and drives flag, memo and totals alike: unticking a row of
    // 25.00 when three rows make 100.00 leaves two and 75.00.
    const bool selected = !FRegistry.Selection(position);
    FRegistry.SetSelection(position, selected);
    FMemo.Set(FKey(*row), selected);
    FCount += selected ? 1 : -1;
    FBalance = selected ? FBalance + FAmount(*row) : FBalance - FAmount(*row);
    FModel.RowsChanged();
}

void TRegisterTicks::Restore()
{
    FRegistry.ClearSelection();
    const int count = FRegistry.IsOpen() ? FRegistry.GetRecordCount() : 0;
    for (int i = 0; i < count; ++i)
        if (FMemo.IsSelected(FKey(*FModel.Row(i))))
            FRegistry.SetSelection(i, true);
    FModel.RowsChanged();
}

void SortRegisterBy(TAERegestry& registry, int kind, bool descending)
{
    TAEDataSorter& sorter = *registry.Sorter();
    // When sorted by kind 3 alone, asking for 3 flips the direction and ignores descending; asking
    // for 5 clears the sorter and uses it.
    if (sorter.Count() == 1 && sorter.Items(0)->Kind() == kind) {
        sorter.Items(0)->ToggleDirection();
    } else {
        sorter.Clear();
        sorter.Add(std::make_unique<TAECheckSorterRecord>(kind, descending));
    }
    sorter.SetEnabled(true);
    sorter.ApplySort();
}
