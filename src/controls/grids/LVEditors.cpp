/*
 * Owns the column editors in a vector indexed by column, so resizing at the end leaves the
 * remaining editors on their columns.
 */
#include "controls/grids/LVEditors.h"

#include "controls/grids/LVEditor.h"

TLVEditors::TLVEditors(TLVEditingHelper* helper) : FHelper(helper) {}

TLVEditors::~TLVEditors() = default;

TLVEditor* TLVEditors::GetEditor(int column) const
{
    return column >= 0 && column < Count() ? FItems[size_t(column)].get() : nullptr;
}

int TLVEditors::IndexOf(const TLVEditor* editor) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == editor)
            return i;
    return -1;
}

void TLVEditors::Resize(int count)
{
    // Destroying an editor also hides its control and returns it to its earlier parent.
    while (Count() > count)
        FItems.pop_back();
    while (Count() < count)
        FItems.push_back(std::make_unique<TLVEditor>(this));
}

void TLVEditors::Clear()
{
    FItems.clear();
}
