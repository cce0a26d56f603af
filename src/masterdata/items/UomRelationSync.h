#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <vector>

class TEzAggregableObject;
class TEzAggregableObjectCollection;

// One row of the units-of-measure frame's grid: a unit other than the smallest one
// and its factor; RelationId names the relation object it stands for (empty: none yet).
struct TUomRow {
    QString Uom;      // code and name
    QString Factor;   // the ratio as typed
    QString RelationId;
    Variant UomId;
};

// The relations of a measurable item as the synchronisation sees them.
class TUomRelationSet {
public:
    virtual ~TUomRelationSet() = default;
    virtual int Count() const = 0;
    virtual QString Reference(int index) const = 0;
    virtual void Delete(int index) = 0;
    // Adds a relation; answers its reference.
    virtual QString Add(const QString& ratio, const Variant& uomId) = 0;
};

// Makes the relations follow the rows: relations no row and not the smallest unit's
// stand for go, rows without a relation get one, and the smallest unit has its own
// relation of ratio 1 (smallestRef names it, kept up to date). No row: the smallest
// unit's relation alone.
void SynchroniseRelations(std::vector<TUomRow>& rows, TUomRelationSet& relations, QString& smallestRef,
                          const Variant& smallestUom);

// The relations of an "UomRelations" collection; an object's reference is its identity.
class TCollectionRelations : public TUomRelationSet {
public:
    explicit TCollectionRelations(TEzAggregableObjectCollection* collection) : FCollection(collection) {}
    int Count() const override;
    QString Reference(int index) const override;
    void Delete(int index) override;
    QString Add(const QString& ratio, const Variant& uomId) override;

    static QString ReferenceOf(const TEzAggregableObject* relation);
    TEzAggregableObject* Find(const QString& reference) const;

private:
    TEzAggregableObjectCollection* FCollection;
};
