// Keeping a measurable item's unit relations in step with the units-of-measure grid.
#include "masterdata/items/UomRelationSync.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <algorithm>

void SynchroniseRelations(std::vector<TUomRow>& rows, TUomRelationSet& relations, QString& smallestRef,
                          const Variant& smallestUom)
{
    // The smallest unit's old relation goes as well, so smallestRef names a new object afterwards.
    if (rows.empty()) {
        while (relations.Count() > 0)
            relations.Delete(0);
        smallestRef = relations.Add(QStringLiteral("1"), smallestUom);
        return;
    }
    bool smallestPresent = false;
    // The index stays put after a delete, because the next relation moves into the freed place.
    for (int i = 0; i < relations.Count();) {
        const QString reference = relations.Reference(i);
        const bool ofRow = std::any_of(rows.begin(), rows.end(), [&](const TUomRow& row) { return row.RelationId == reference; });
        if (!smallestRef.isEmpty() && reference == smallestRef) {
            smallestPresent = true;
            ++i;
        } else if (ofRow) {
            ++i;
        } else {
            relations.Delete(i);
        }
    }
    // A relation that is found keeps its ratio, even if the row's factor differs by now. A row
    // with an empty RelationId gets a new relation and stores its reference, so a second call
    // finds it and adds nothing.
    for (TUomRow& row : rows) {
        bool found = false;
        for (int i = 0; i < relations.Count() && !found; ++i)
            found = !row.RelationId.isEmpty() && relations.Reference(i) == row.RelationId;
        if (!found)
            row.RelationId = relations.Add(row.Factor, row.UomId);
    }
    // Also reached with an empty smallestRef, which is how a caller gets a fresh relation for a
    // newly chosen smallest unit.
    if (!smallestPresent)
        smallestRef = relations.Add(QStringLiteral("1"), smallestUom);
}

int TCollectionRelations::Count() const
{
    return FCollection->GetCount();
}

// The object's address in hexadecimal, such as "1f40" for 0x1f40. It holds only while that object
// lives and must not be kept beyond it.
QString TCollectionRelations::ReferenceOf(const TEzAggregableObject* relation)
{
    return QString::number(quintptr(relation), 16);
}

QString TCollectionRelations::Reference(int index) const
{
    return ReferenceOf(FCollection->GetItem(index));
}

void TCollectionRelations::Delete(int index)
{
    FCollection->Delete(index);
}

QString TCollectionRelations::Add(const QString& ratio, const Variant& uomId)
{
    TEzAggregableObject* relation = FCollection->AddNew();
    // Text that is no whole number becomes 0.
    relation->GetPropertyByName(QStringLiteral("Ratio"))->SetValue(ratio.toInt());
    relation->GetPropertyByName(QStringLiteral("Uom"))->GetAsObject()->SetLinkedObjectID(uomId);
    return ReferenceOf(relation);
}

TEzAggregableObject* TCollectionRelations::Find(const QString& reference) const
{
    for (int i = 0; i < FCollection->GetCount(); ++i)
        if (ReferenceOf(FCollection->GetItem(i)) == reference)
            return FCollection->GetItem(i);
    return nullptr;
}
