/*
 * Builds and searches the tree of link steps. A node owns its children and the class row used to
 * look up links, but only points at its parent and its registered objects.
 */
#include "objmodel/EzObjectAggregationInfo.h"

#include "objmodel/EZObject.h"
#include "objmodel/EzObjectAggregator.h"

TEzObjectAggregationInfo::TEzObjectAggregationInfo(const QString& className, TEzObjectAggregator* aggregator,
                                                   TEzObjectAggregationInfo* parent, const QString& linkName)
    : FAggregator(aggregator), FLinkName(linkName),
      FClassRow(TEZObject::Create(aggregator->Provider(), className)), FParent(parent)
{
}

TEzObjectAggregationInfo::~TEzObjectAggregationInfo() = default;

TEzObjectAggregationInfo* TEzObjectAggregationInfo::AddChild(std::unique_ptr<TEzObjectAggregationInfo> node)
{
    FChildren.push_back(std::move(node));
    // Children are held by pointer, so this address survives later growth of the vector.
    return FChildren.back().get();
}

TEzObjectAggregationInfo* TEzObjectAggregationInfo::FindChild(const QString& linkName) const
{
    for (const auto& child : FChildren)
        if (child->LinkName() == linkName)
            return child.get();
    return nullptr;
}

void TEzObjectAggregationInfo::Clear()
{
    // Destroys the whole subtree, so node pointers handed out for it earlier become invalid.
    FChildren.clear();
    FObjects.clear();
}
