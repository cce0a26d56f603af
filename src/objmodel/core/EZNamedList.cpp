#include "objmodel/core/EZNamedList.h"

TEZNamedList::~TEZNamedList()
{
    TEZNamedList::Clear();
}

TEZNamedListItem* TEZNamedList::Add(std::unique_ptr<TEZNamedListItem> item)
{
    item->SetOwnerList(this);
    ++FAddedCount;
    FNameIndex = nullptr;
    FItems.append(item.get());
    return item.release();
}

void TEZNamedList::Append(TEZNamedListItem* item)
{
    FNameIndex = nullptr;
    FItems.append(item);
}

TEZNamedListItem* TEZNamedList::FindByName(const QString& name) const
{
    if (FNameIndex) {
        const auto it = FNameIndex->find(name);
        return it == FNameIndex->end() ? nullptr : FItems[it->second];
    }
    // Later definitions win: scan from the end.
    for (int i = FItems.size() - 1; i >= 0; --i)
        if (FItems[i]->Name() == name)
            return FItems[i];
    return nullptr;
}

void TEZNamedList::Clear()
{
    // Only items added one by one are freed here: a list copied as a block (or one
    // sharing another list's items) need not visit each item.
    if (FAddedCount > 0)
        for (TEZNamedListItem* item : FItems)
            if (item->OwnerList() == this)
                delete item;
    FAddedCount = 0;
    FItems.clear();
    FNameIndex = nullptr;
    FBlock.reset();
}

std::shared_ptr<const TEZNamedList::TNameIndex> TEZNamedList::BuildNameIndex() const
{
    auto index = std::make_shared<TNameIndex>();
    index->reserve(FItems.size());
    for (int i = 0; i < FItems.size(); ++i)
        (*index)[FItems[i]->Name()] = i;   // a later item of the same name wins
    return index;
}

TEZNamedListItem* TEZNameFinder::In(const TEZNamedList& list)
{
    const TEZNamedList::TNameIndex* index = list.NameIndex();
    if (!index) {
        FIndex = nullptr;
        FPosition = -1;
        return list.FindByName(FName);
    }
    if (index != FIndex) {
        const auto found = index->find(FName);
        FIndex = index;
        FPosition = found == index->end() ? -1 : found->second;
    }
    return FPosition < 0 ? nullptr : list.Item(FPosition);
}
