/*
 * Keeps named items in order and frees each in the way it was allocated, singly or as part of one
 * block.
 */
#include "objmodel/EZNamedList.h"

TEZNamedList::~TEZNamedList()
{
    TEZNamedList::Clear();
}

TEZNamedListItem* TEZNamedList::Add(std::unique_ptr<TEZNamedListItem> item)
{
    item->SetOwnerList(this);
    FItems.append(item.get());
    return item.release();
}

void TEZNamedList::Append(TEZNamedListItem* item)
{
    // The owner list is not set here, so Clear does not delete the item by itself; block items go
    // with FBlock.
    FItems.append(item);
}

TEZNamedListItem* TEZNamedList::FindByName(const QString& name) const
{
    // Later definitions win: scan from the end.
    for (int i = FItems.size() - 1; i >= 0; --i)
        if (FItems[i]->Name() == name)
            return FItems[i];
    return nullptr;
}

void TEZNamedList::Clear()
{
    for (TEZNamedListItem* item : FItems)
        if (item->OwnerList() == this)
            delete item;
    FItems.clear();
    FBlock.reset();
}
