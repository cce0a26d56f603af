#pragma once

#include "engine/registers/AEDataSource.h"
#include "platform/core/Currency.h"

#include <QVector>

using TItemsSelection = QVector<bool>;

// Base of the registers: a data source with one selection flag and one amount per
// row. The windows read and write them by the row's position in the current order
// (Selection(i), Amount(i)); each belongs to its row, so a re-sort never hands a flag
// or an amount to another row.
class TAERegestry : public TAEDataSource {
public:
    explicit TAERegestry(TAEDataProvider* provider) : TAEDataSource(provider) {}
    ~TAERegestry() override;

    void Open() override;     // also clears the selection and the amounts
    void Close() override;
    void Refresh() override;

    void SelectAll();
    void ClearSelection();    // every flag false, every amount 0

    TAERegestryRecord* GetCurrentRecord();

    // By position in the current order; out of range reads false / 0 and writes nothing.
    int SelectionCount() const { return int(FSelection.size()); }
    bool Selection(int position) const { return RowSelected(RowAtPosition(position)); }
    void SetSelection(int position, bool value) { SetRowSelected(RowAtPosition(position), value); }
    Currency Amount(int position) const { return RowAmount(RowAtPosition(position)); }
    void SetAmount(int position, Currency value) { SetRowAmount(RowAtPosition(position), value); }

    // By row in the procedure's own order.
    bool RowSelected(int row) const { return row >= 0 && row < FSelection.size() && FSelection[row]; }
    void SetRowSelected(int row, bool value)
    {
        if (row >= 0 && row < FSelection.size())
            FSelection[row] = value;
    }
    Currency RowAmount(int row) const { return row >= 0 && row < FAmounts.size() ? FAmounts[row] : Currency(); }
    void SetRowAmount(int row, Currency value)
    {
        if (row >= 0 && row < FAmounts.size())
            FAmounts[row] = value;
    }

private:
    TItemsSelection FSelection;
    QVector<Currency> FAmounts;
};
