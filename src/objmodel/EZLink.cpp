#include "objmodel/EZLink.h"

void TEZLink::CopyFrom(const TEZNamedListItem& other)
{
    TEZNamedListItem::CopyFrom(other);
    if (auto* link = dynamic_cast<const TEZLink*>(&other)) {
        FDetailClassName = link->FDetailClassName;
        FDetailClassFieldName = link->FDetailClassFieldName;
        FMasterClassFieldName = link->FMasterClassFieldName;
        FDetailFieldDbName = link->FDetailFieldDbName;
        FDetailFieldName = link->FDetailFieldName;
        FMasterFieldDbName = link->FMasterFieldDbName;
        FMasterFieldName = link->FMasterFieldName;
        FReverseLinkName = link->FReverseLinkName;
    }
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
        items[i].CopyFrom(*other.Link(i));
        Append(&items[i]);
    }
}
