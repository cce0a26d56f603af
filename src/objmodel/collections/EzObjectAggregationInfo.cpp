/*
 * Forms one node of an aggregation tree: it owns its child nodes, which are found by link name,
 * and collects entries that stand for objects. Entries are turned into object pointers only when
 * Objects is called.
 */
#include "objmodel/collections/EzObjectAggregationInfo.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"

TEzObjectAggregationInfo::TEzObjectAggregationInfo(const QString& className, TEzObjectAggregator* aggregator,
                                                   TEzObjectAggregationInfo* parent, const QString& linkName)
    : FAggregator(aggregator), FLinkName(linkName),
      FClassRow(TEZObject::Create(aggregator->Provider(), className)), FParent(parent)
{
}

TEzObjectAggregationInfo::~TEzObjectAggregationInfo() = default;

TEzObjectAggregationInfo* TEzObjectAggregationInfo::AddChild(std::unique_ptr<TEzObjectAggregationInfo> node)
{
    // The child is owned here; the returned pointer is valid until Clear or this node's
    // destruction.
    FChildren.push_back(std::move(node));
    return FChildren.back().get();
}

TEzObjectAggregationInfo* TEzObjectAggregationInfo::FindChild(const QString& linkName) const
{
    for (const auto& child : FChildren)
        if (child->LinkName() == linkName)
            return child.get();
    return nullptr;
}

const std::vector<TEzAggregableObject*>& TEzObjectAggregationInfo::Objects() const
{
    FObjects.reserve(FEntries.size());
    // Continues after the entries already resolved: with 3 objects cached and 5 entries, only
    // entries 3 and 4 are looked up. Entries must therefore only be appended between calls.
    for (size_t i = FObjects.size(); i < FEntries.size(); ++i) {
        const TEntry& entry = FEntries[i];
        if (entry.Link)
            FObjects.push_back(entry.Object->GetPropertyByName(FLinkName)->GetAsObject());
        else
            FObjects.push_back(entry.Object ? entry.Object : entry.Collection->Item(entry.Position));
    }
    return FObjects;
}

void TEzObjectAggregationInfo::Clear()
{
    FChildren.clear();
    FEntries.clear();
    // The cache must go with the entries, or old objects would be taken for the new entries.
    FObjects.clear();
}
