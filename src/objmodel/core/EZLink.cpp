/*
 * Binds links to a class's shared definition and copies whole link lists from row to row, with one
 * allocation per list.
 */
#include "objmodel/core/EZLink.h"

void TEZLink::ShareDefinition(const TEZLinkDefinition* definition)
{
    // Only pointers are kept, so the definition must outlive the link.
    FDef.Share(definition);
    ShareName(&definition->Name);
}

void TEZLink::CopyFrom(const TEZNamedListItem& other)
{
    if (auto* link = dynamic_cast<const TEZLink*>(&other))
        CopyLink(*link);
    else
        TEZNamedListItem::CopyFrom(other);
}

void TEZLink::CopyLink(const TEZLink& link)
{
    TEZNamedListItem::CopyFrom(link);
    FDef.CopyFrom(link.FDef);
}

TEZLink* TEZLinkList::AddNew()
{
    auto link = std::make_unique<TEZLink>();
    link->SetOwnerLinkList(this);
    return static_cast<TEZLink*>(Add(std::move(link)));
}

void TEZLinkList::Assign(const TEZLinkList& other)
{
    Clear();
    const int count = other.Count();
    FItems.reserve(count);
    TEZLink* items = AllocateBlock<TEZLink>(count);
    for (int i = 0; i < count; ++i) {
        items[i].SetOwnerLinkList(this);
        items[i].CopyLink(*other.Link(i));
        // Append, not Add: the block owns these items, and Clear must not delete them singly.
        Append(&items[i]);
    }
    // Set after the loop, because each Append drops the index.
    FNameIndex = other.FNameIndex;   // the same items in the same order
}
