#pragma once

#include "objmodel/EzAggregatedCollection.h"
#include "objmodel/StringHashTrie.h"

#include <QString>
#include <memory>
#include <vector>

class TEZObject;
class TEzAggregableObject;
class TEzObjectAggregator;

// One step of the aggregator's link paths: the business objects reached there,
// and the rows of the step's class indexed by key (a row per ObjectID text for
// a master link, a bucket of rows per detail-key text for a detail link).
class TEzObjectAggregationInfo {
public:
    enum : uint8_t { KindMaster = 0, KindDetail = 1 };

    TEzObjectAggregationInfo(const QString& className, TEzObjectAggregator* aggregator,
                             TEzObjectAggregationInfo* parent, const QString& linkName);
    ~TEzObjectAggregationInfo();
    TEzObjectAggregationInfo(const TEzObjectAggregationInfo&) = delete;
    TEzObjectAggregationInfo& operator=(const TEzObjectAggregationInfo&) = delete;

    void Register(TEzAggregableObject* object) { FObjects.push_back(object); }
    TEzObjectAggregationInfo* AddChild(std::unique_ptr<TEzObjectAggregationInfo> node);
    TEzObjectAggregationInfo* FindChild(const QString& linkName) const;
    void Clear();

    // Master-link nodes: row copies by the text of their ObjectID.
    TStringHashTrie<TEZObject>& RowIndex() { return FRowIndex; }
    // Detail-link nodes: rows by the text of their detail key ("NULL" for none).
    TStringHashTrie<TEzAggregatedCollection>& BucketIndex() { return FBucketIndex; }

    TEzObjectAggregator* Aggregator() const { return FAggregator; }
    const std::vector<TEzAggregableObject*>& Objects() const { return FObjects; }
    int ChildCount() const { return int(FChildren.size()); }
    TEzObjectAggregationInfo* Child(int index) const { return FChildren.at(size_t(index)).get(); }
    const QString& LinkName() const { return FLinkName; }
    TEZObject* ClassRow() const { return FClassRow.get(); }
    TEzObjectAggregationInfo* Parent() const { return FParent; }
    uint8_t Kind() const { return FKind; }
    void SetKind(uint8_t kind) { FKind = kind; }

private:
    TStringHashTrie<TEZObject> FRowIndex;
    TStringHashTrie<TEzAggregatedCollection> FBucketIndex;
    TEzObjectAggregator* FAggregator;
    std::vector<TEzAggregableObject*> FObjects;
    std::vector<std::unique_ptr<TEzObjectAggregationInfo>> FChildren;
    QString FLinkName;
    std::unique_ptr<TEZObject> FClassRow;
    TEzObjectAggregationInfo* FParent;
    uint8_t FKind = KindMaster;
};
