#pragma once

#include "objmodel/collections/EzContainer.h"

#include <vector>

// A node of a tree view: its children (not owned), whether it is collapsed,
// its parent and its level (0 for the root container, 1 for top-level objects).
class TEzTreeContainer : public TEzContainer {
public:
    TEzTreeContainer(TEzIterator* iterator, TEzTreeContainer* parent, int level)
        : TEzContainer(iterator), FParent(parent), FLevel(level) {}

    void Clear() override
    {
        TEzContainer::Clear();
        FChildren.clear();
        FCollapsed = false;
    }

    const std::vector<TEzTreeContainer*>& Children() const { return FChildren; }
    void AddChild(TEzTreeContainer* child) { FChildren.push_back(child); }
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool collapsed) { FCollapsed = collapsed; }
    TEzTreeContainer* Parent() const { return FParent; }
    int Level() const { return FLevel; }

private:
    std::vector<TEzTreeContainer*> FChildren;
    bool FCollapsed = false;
    TEzTreeContainer* FParent;
    int FLevel;
};
