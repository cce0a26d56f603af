#pragma once

#include "objmodel/collections/EzAggregatedCollection.h"

#include <QString>
#include <memory>
#include <vector>

class TEZObject;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TEzObjectAggregator;

// One step of the aggregator's link paths: the business objects reached there,
// and for a detail link the rows of the step's class gathered by detail key.
class TEzObjectAggregationInfo {
public:
    enum : uint8_t { KindMaster = 0, KindDetail = 1 };

    TEzObjectAggregationInfo(const QString& className, TEzObjectAggregator* aggregator,
                             TEzObjectAggregationInfo* parent, const QString& linkName);
    ~TEzObjectAggregationInfo();
    TEzObjectAggregationInfo(const TEzObjectAggregationInfo&) = delete;
    TEzObjectAggregationInfo& operator=(const TEzObjectAggregationInfo&) = delete;

    void Register(TEzAggregableObject* object) { FEntries.push_back({object, nullptr, 0, false}); }
    // The object the owner's link of this step leads to, made only when Objects()
    // is asked for.
    void RegisterLink(TEzAggregableObject* owner) { FEntries.push_back({owner, nullptr, 0, true}); }
    // An item of a collection (by position among all its items), whose object is
    // made only when Objects() is asked for.
    void RegisterItem(TEzAggregableObjectCollection* collection, int position)
    {
        FEntries.push_back({nullptr, collection, position, false});
    }
    TEzObjectAggregationInfo* AddChild(std::unique_ptr<TEzObjectAggregationInfo> node);
    TEzObjectAggregationInfo* FindChild(const QString& linkName) const;
    void Clear();

    // Detail-link nodes: the rows of each detail key, and those without one.
    std::vector<TEzAggregatedCollection>& Buckets() { return FBuckets; }
    TEzAggregatedCollection& Unkeyed() { return FUnkeyed; }

    TEzObjectAggregator* Aggregator() const { return FAggregator; }
    // The objects reached here, made now for items registered as records.
    const std::vector<TEzAggregableObject*>& Objects() const;
    // How many objects Objects() answers, without making them.
    size_t Count() const { return FEntries.size(); }
    int ChildCount() const { return int(FChildren.size()); }
    TEzObjectAggregationInfo* Child(int index) const { return FChildren.at(size_t(index)).get(); }
    const QString& LinkName() const { return FLinkName; }
    TEZObject* ClassRow() const { return FClassRow.get(); }
    TEzObjectAggregationInfo* Parent() const { return FParent; }
    uint8_t Kind() const { return FKind; }
    void SetKind(uint8_t kind) { FKind = kind; }

private:
    std::vector<TEzAggregatedCollection> FBuckets;
    TEzAggregatedCollection FUnkeyed;
    TEzObjectAggregator* FAggregator;
    struct TEntry {
        TEzAggregableObject* Object;   // the object, or the owner of a link
        TEzAggregableObjectCollection* Collection;
        int Position;
        bool Link;
    };
    std::vector<TEntry> FEntries;
    mutable std::vector<TEzAggregableObject*> FObjects;   // the first entries' objects
    std::vector<std::unique_ptr<TEzObjectAggregationInfo>> FChildren;
    QString FLinkName;
    std::unique_ptr<TEZObject> FClassRow;
    TEzObjectAggregationInfo* FParent;
    uint8_t FKind = KindMaster;
};
