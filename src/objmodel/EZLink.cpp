/*
 * Gives links copy-on-write metadata: the getters read through FDef, and FOwnDef is filled once a
 * setter needs a private copy. A shared definition is not owned by the link, so it must outlive
 * every link that points to it.
 */
#include "objmodel/EZLink.h"

namespace {

// One empty definition for all unbound links keeps FDef from being null, so the getters need no
// test.
const TEZLinkDefinition& NoLinkDefinition()
{
    static const TEZLinkDefinition none;
    return none;
}

}  // namespace

TEZLink::TEZLink() : FDef(&NoLinkDefinition())
{
}

TEZLink::~TEZLink() = default;

TEZLinkDefinition& TEZLink::OwnDefinition()
{
    if (!FOwnDef) {
        // The copy is taken through the old FDef before FDef is redirected, so values not being
        // set are kept.
        FOwnDef = std::make_unique<TEZLinkDefinition>(*FDef);
        FDef = FOwnDef.get();
    }
    return *FOwnDef;
}

void TEZLink::ShareDefinition(const TEZLinkDefinition* definition)
{
    FOwnDef.reset();
    FDef = definition;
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
    // A private definition is duplicated, so a later setter on one link leaves the other
    // unchanged; a shared one stays shared.
    if (link.FOwnDef) {
        FOwnDef = std::make_unique<TEZLinkDefinition>(*link.FOwnDef);
        FDef = FOwnDef.get();
    } else {
        FOwnDef.reset();
        FDef = link.FDef;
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
        items[i].CopyLink(*other.Link(i));
        Append(&items[i]);
    }
    FNameIndex = other.FNameIndex;   // the same items in the same order
}
