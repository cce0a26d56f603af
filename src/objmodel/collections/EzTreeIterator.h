#pragma once

#include "objmodel/collections/EzIterator.h"
#include "objmodel/collections/EzTreeContainer.h"

#include <QString>
#include <memory>
#include <vector>

// The visible rows of a tree display: every object of the collection (its
// filter applies) with, below it, the items of the collection at ChildLinkName,
// recursively, in pre-order; the descendants of collapsed nodes are left out.
// An object met again below itself (a cycle in the data) is not added again.
class TEzTreeIterator : public TEzIterator {
public:
    TEzTreeIterator(TEzAggregableObjectCollection* collection, const QString& childLinkName);
    ~TEzTreeIterator() override;

    void Clear() override;
    // Rebuilds every container (collapsed flags start false) and the visible list.
    void Build() override;
    // The visible list again, after collapsed flags changed.
    void UpdateVisible();

    int GetCount() const { return int(FVisible.size()); }
    TEzTreeContainer* GetItem(int index) const { return FVisible.at(size_t(index)); }

    const QString& ChildLinkName() const { return FChildLinkName; }
    TEzTreeContainer* Root() const { return FRoot.get(); }

private:
    void AddNode(TEzAggregableObject* object, TEzTreeContainer* parent);

    QString FChildLinkName;
    std::vector<TEzTreeContainer*> FVisible;
    std::unique_ptr<TEzTreeContainer> FRoot;
};
