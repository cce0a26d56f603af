#pragma once

#include "objmodel/collections/EzObjectAggregationInfo.h"

#include <QHash>
#include <QString>
#include <memory>

class TEZDataProvider;
class TEZLink;
class TEzAggregableObjectCollection;

// Loads the linked objects of a whole collection at once: for each step of a
// dotted link path it reads every row of the linked class in one call, indexes
// the rows by key and attaches them to the objects as materialised link
// properties; detail rows wait in their collections as records until used.
// Steps shared by several paths are read once per aggregator.
// Attached objects are loaded objects: a later save writes nothing for them.
class TEzObjectAggregator {
public:
    TEzObjectAggregator(TEzAggregableObjectCollection* collection, TEZDataProvider* provider);
    ~TEzObjectAggregator();
    TEzObjectAggregator(const TEzObjectAggregator&) = delete;
    TEzObjectAggregator& operator=(const TEzObjectAggregator&) = delete;

    // Recursive: follows the last (self-referencing) detail link level by level
    // while a level attached anything; a row is not attached below itself, so a
    // cycle in the data ends the run.
    void Aggregate(const QString& linkPath, bool recursive);

    TEzAggregableObjectCollection* Collection() const { return FCollection; }
    TEzObjectAggregationInfo* Root() const { return FRoot.get(); }
    TEZDataProvider* Provider() const { return FProvider; }

    // The object each item was attached below, during one recursive run.
    using TParents = QHash<TEzAggregableObject*, TEzAggregableObject*>;

private:
    void RegisterItems();
    // Where a step along the link named name of node's class (a master or a detail link, by
    // kind) leads: node itself when there is no such link, the child made before, or a new
    // child of the link's class. link is set only for a new child.
    TEzObjectAggregationInfo* ChildAlong(TEzObjectAggregationInfo* node, const QString& name, uint8_t kind, TEZLink*& link);
    TEzObjectAggregationInfo* MasterStep(TEzObjectAggregationInfo* node, const QString& name);
    TEzObjectAggregationInfo* DetailStep(TEzObjectAggregationInfo* node, const QString& name, int& attached,
                                         TParents* parents);

    TEzAggregableObjectCollection* FCollection;
    std::unique_ptr<TEzObjectAggregationInfo> FRoot;
    TEZDataProvider* FProvider;
    bool FRegistered = false;
};
