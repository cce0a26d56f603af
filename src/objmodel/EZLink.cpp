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
    FItems.reserve(other.Count());
    for (int i = 0; i < other.Count(); ++i)
        AddNew()->CopyFrom(*other.Link(i));
}
