/*
 * Owns the containers that a subclass creates in Build from the collection. The collection itself
 * is only pointed to and must outlive its use here.
 */
#pragma once

#include "objmodel/collections/EzContainer.h"

#include <memory>
#include <vector>

class TEzAggregableObjectCollection;

// Flattens a collection of business objects into containers for a display.
class TEzIterator {
public:
    explicit TEzIterator(TEzAggregableObjectCollection* collection) : FCollection(collection) {}
    virtual ~TEzIterator() = default;
    TEzIterator(const TEzIterator&) = delete;
    TEzIterator& operator=(const TEzIterator&) = delete;

    // Frees every container.
    virtual void Clear()
    {
        // Each container's virtual Clear runs while all of them still exist; only then are they
        // freed.
        for (auto& container : FContainers)
            container->Clear();
        FContainers.clear();
    }
    virtual void Build() = 0;

    TEzAggregableObjectCollection* Collection() const { return FCollection; }
    int ContainerCount() const { return int(FContainers.size()); }
    // An index out of range throws std::out_of_range.
    TEzContainer* Container(int index) const { return FContainers.at(size_t(index)).get(); }

protected:
    TEzContainer* AddContainer(std::unique_ptr<TEzContainer> container)
    {
        FContainers.push_back(std::move(container));
        // The pointer stays valid as the vector grows, because only the owning pointers move.
        return FContainers.back().get();
    }

private:
    std::vector<std::unique_ptr<TEzContainer>> FContainers;
    TEzAggregableObjectCollection* FCollection;
};
