/*
 * Holds the arithmetic and the reading behind a physical stock count. Quantities are whole numbers
 * of the smallest unit, and a ratio splits them into stock units and a remainder for display.
 * ShownQuantities makes that split, and EditedQuantity goes the other way, from one edited cell
 * back to a new total. ReadItemInfos collects the units, ratio, cost and quantity on hand of many
 * items by reading each class involved at most once and joining the rows in memory.
 */
#include "masterdata/PhysicalAdjustmentLines.h"

#include "masterdata/ObjectEditFrame.h"

#include "objmodel/EZField.h"
#include "objmodel/EZObject.h"
#include "objmodel/EZObjectSet.h"
#include "objmodel/EzAggregableObject.h"

#include <QSet>
#include <functional>
#include <memory>

// With current 10, new 27 and ratio 12 the new quantity shows as 2 and 3, and the difference of 17
// as 1 and 5. Division cuts toward zero, so a loss of 17 shows as -1 and -5, both parts carrying
// the sign. The ratio must not be 0.
TShownQuantities ShownQuantities(int current, int newQty, int ratio)
{
    return {newQty / ratio, newQty % ratio, (newQty - current) / ratio, (newQty - current) % ratio};
}

// Replaces one part of a split, keeps its partner and answers the whole new quantity in smallest
// units. The examples below use current 10, new 27 and ratio 12.
int EditedQuantity(int column, int value, int current, int newQty, int ratio)
{
    switch (column) {
    // Typing 5 keeps the remainder 3 and gives 3 + 60 = 63.
    case colNewStock: return newQty % ratio + value * ratio;
    // Typing 7 keeps the 2 stock units and gives 7 + 24 = 31. A value above the ratio carries
    // over: 15 gives 39, which is then shown as 3 and 3.
    case colNewSmallest: return value + (newQty / ratio) * ratio;
    // The difference is edited, so current is added back at the end: typing 3 keeps the 5 of the
    // difference 17 and gives 5 + 36 + 10 = 51.
    case colDiffStock: return (newQty - current) % ratio + value * ratio + current;
    // Typing 2 keeps the one stock unit of the difference and gives 12 + 2 + 10 = 24.
    case colDiffSmallest: return ((newQty - current) / ratio) * ratio + value + current;
    default: return newQty;
    }
}

int AdjustmentDifference(int current, int newQty)
{
    // Tested before the sign, so an unchanged negative quantity (-4 and -4) counts as no
    // adjustment.
    if (newQty == current)
        return 0;
    // A negative count takes out what is on hand and no more: current 10 and new -3 give -10, not
    // -13. Otherwise it is the plain difference, 17 for 10 and 27.
    return newQty < 0 ? -std::abs(current) : newQty - current;
}

QString TItemObject::ItemText() const
{
    if (!ItemInfo)
        return QString();
    // Number "A1" and description "Bolt" give "A1, Bolt".
    return ItemInfo->GetPropertyByName(QStringLiteral("Number"))->GetAsString() + QStringLiteral(", ")
           + ItemInfo->GetPropertyByName(QStringLiteral("Description"))->GetAsString();
}

QString TItemObject::CellText(int column) const
{
    if (!ItemInfo)
        return QString();
    // The split is made before the column is looked at, so the ratio must be nonzero even for the
    // text columns.
    const TShownQuantities q = ShownQuantities(Current, New, Info.Ratio);
    switch (column) {
    case 0: return ItemText();
    case 1: return QtyOnHandText(Current, Info.Ratio, Info.StockCode, Info.SmallestCode);
    case 2: return QString::number(q.NewStock);
    case 4: return QString::number(q.NewSmallest);
    case 6: return QString::number(q.DiffStock);
    case 8: return QString::number(q.DiffSmallest);
    // From column 2 on, each quantity is followed by the code of its unit: 3 and 7 name the stock
    // unit, 5 and 9 the smallest one.
    case 3:
    case 7: return Info.StockCode;
    case 5:
    case 9: return Info.SmallestCode;
    default: return QString();
    }
}

namespace {

// The data-set column of a class's field in a set of its rows; -1 when it has none.
int ColumnOf(TEZObjectSet& set, const QString& field)
{
    lw::db::RecordSet* records = set.DataSet();
    TEZObject* row = set.Row();
    if (!records || !row)
        return -1;
    // The key is asked of the set itself and is not looked up as a field.
    if (field == QLatin1String("ObjectID"))
        return set.KeyColumn();
    // With name spaces a column is called class$field, such as "CDEUom$Code". The search starts at
    // the row's own class and climbs through the parent parts, so the nearest class that has the
    // field wins.
    if (row->UseNameSpace())
        for (TEZObject* part = row; part; part = part->ParentPart())
            if (lw::db::Field* column = records->FindField(part->ClassName() + QLatin1Char('$') + field))
                return column->Index();
    // Also reached when the search above found nothing. The column is then sought by the field's
    // database name, which may differ from the name asked for.
    TEZField* definition = row->Fields().FindField(field);
    lw::db::Field* column = definition ? records->FindField(definition->DbName()) : nullptr;
    return column ? column->Index() : -1;
}

// A missing reference becomes 0, so 0 must not be the id of a real row, or missing references
// would match it.
qint64 Key(const Variant& value)
{
    return value.IsEmptyOrNull() ? 0 : value.ToInt64();
}

// Every row of the class whose key field holds one of the keys, with the values of the
// fields asked for; one read of the class.
void ForRows(TEZDataProvider* provider, const QString& className, const QString& keyField, const QSet<qint64>& keys,
             const QStringList& fields, const std::function<void(qint64 key, const QVector<Variant>& values)>& each)
{
    if (keys.isEmpty())
        return;
    // No keys go into the request: the rows are walked in full and filtered here, so the cost
    // follows the size of the class and not the number of keys.
    std::unique_ptr<TEZObjectSet> set = TEZObjectSet::Create(provider, className);
    lw::db::RecordSet* records = set->DataSet();
    const int keyColumn = ColumnOf(*set, keyField);
    if (!records || keyColumn < 0)
        return;
    QVector<int> columns;
    for (const QString& field : fields)
        columns << ColumnOf(*set, field);
    // One buffer serves all rows, so the callback must copy what it wants to keep.
    QVector<Variant> values(fields.size());
    for (records->First(); !records->Eof(); records->Next()) {
        const qint64 key = Key(records->Fields(keyColumn).Value());
        if (!keys.contains(key))
            continue;
        // A field without a column yields Null in its place, which keeps the positions equal to
        // the order of the fields asked for.
        for (int i = 0; i < columns.size(); ++i)
            values[i] = columns[i] < 0 ? Variant::Null() : records->Fields(columns[i]).Value();
        each(key, values);
    }
}

}  // namespace

// Each read supplies the ids for the next: item, measurable part, inventory part, then branch,
// relation and performer, and last the units. An item without a measurable part is absent from the
// answer, so callers must be ready for a failed lookup.
QHash<qint64, TItemInfo> ReadItemInfos(TEZDataProvider* provider, const QList<qint64>& itemIds)
{
    // A row's values; Id is the first one's, for the parts read with their ObjectID first.
    struct Part {
        QVector<Variant> Values;
        qint64 Id() const { return Key(Values.at(0)); }
    };
    // Each step keeps the first row of a key, as "the first" part of an item is meant.
    const auto keep = [](QHash<qint64, Part>& into) {
        // The function holds the map by reference, so the map has to outlive the read it is passed
        // to.
        return [&into](qint64 key, const QVector<Variant>& values) {
            if (!into.contains(key))
                into.insert(key, {values});
        };
    };
    QHash<qint64, Part> measurables;   // by item: ObjectID, Uom
    ForRows(provider, QStringLiteral("CDEMeasurableItem"), QStringLiteral("ItemID"), QSet<qint64>(itemIds.begin(), itemIds.end()),
            {QStringLiteral("ObjectID"), QStringLiteral("UomID")}, keep(measurables));
    QSet<qint64> measurableIds;
    for (const Part& m : measurables)
        measurableIds << m.Id();
    QHash<qint64, Part> inventories;   // by measurable part
    ForRows(provider, QStringLiteral("CDEInventoryItem"), QStringLiteral("MeasurableItemID"), measurableIds,
            {QStringLiteral("ObjectID"), QStringLiteral("StockUomRelationID"), QStringLiteral("PerformerInfoID"),
             QStringLiteral("InventoryAssetsAccountID")},
            keep(inventories));
    QSet<qint64> inventoryIds, relationIds, performerIds, uomIds;
    for (const Part& i : inventories) {
        inventoryIds << i.Id();
        relationIds << Key(i.Values.at(1));
        performerIds << Key(i.Values.at(2));
    }
    // Only the first branch row of an inventory part is kept, so the quantity on hand is that
    // row's and not a sum over branches.
    QHash<qint64, Part> branches;   // by inventory part
    ForRows(provider, QStringLiteral("CDEBranchInventoryItem"), QStringLiteral("InventoryItemID"), inventoryIds,
            {QStringLiteral("ObjectID"), QStringLiteral("QtyOnHand")}, keep(branches));
    // ObjectID is not among the values here, nor for units and performers, so Id() must not be
    // used on these parts: it would answer the first value instead.
    QHash<qint64, Part> relations;   // by id: Uom, Ratio
    ForRows(provider, QStringLiteral("CDEUomRelation"), QStringLiteral("ObjectID"), relationIds,
            {QStringLiteral("UomID"), QStringLiteral("Ratio")}, keep(relations));
    // Unit ids come from both the measurable parts and the relations, so units are read only after
    // both are known.
    for (const Part& m : measurables)
        uomIds << Key(m.Values.at(1));
    for (const Part& r : relations)
        uomIds << Key(r.Values.at(0));
    QHash<qint64, Part> uoms;   // by id: Code
    ForRows(provider, QStringLiteral("CDEUom"), QStringLiteral("ObjectID"), uomIds, {QStringLiteral("Code")}, keep(uoms));
    QHash<qint64, Part> performers;   // by id: PurchaseCost
    ForRows(provider, QStringLiteral("CDEPerformerInfo"), QStringLiteral("ObjectID"), performerIds,
            {QStringLiteral("PurchaseCost")}, keep(performers));

    const auto code = [&uoms](qint64 uom) {
        const auto found = uoms.constFind(uom);
        return found == uoms.constEnd() ? QStringLiteral("??") : found->Values.at(0).ToString();
    };
    QHash<qint64, TItemInfo> infos;
    for (qint64 item : itemIds) {
        const auto m = measurables.constFind(item);
        if (m == measurables.constEnd())
            continue;
        TItemInfo info;
        const qint64 smallest = Key(m->Values.at(1));
        if (uoms.contains(smallest)) {
            info.SmallestUom = smallest;
            info.SmallestCode = code(smallest);
        }
        // The stock unit starts out as the smallest one and stays so unless a relation with a
        // known unit replaces it below.
        info.StockUom = info.SmallestUom;
        info.StockCode = info.SmallestCode;
        const auto i = inventories.constFind(m->Id());
        if (i != inventories.constEnd()) {
            if (const auto b = branches.constFind(i->Id()); b != branches.constEnd()) {
                info.BranchInventoryItem = b->Id();
                const Variant qty = b->Values.at(1);
                // The conversion cuts off a fraction: 12.9 on hand becomes 12.
                info.QtyOnHand = qty.IsEmptyOrNull() ? 0 : int(qty.ToDouble());
            }
            const qint64 relation = Key(i->Values.at(1));
            if (const auto r = relations.constFind(relation); r != relations.constEnd()) {
                info.StockUomRelation = relation;
                const qint64 uom = Key(r->Values.at(0));
                if (uoms.contains(uom)) {
                    info.RelationHasUom = true;
                    info.StockUom = uom;
                    info.StockCode = code(uom);
                }
                // Set for each relation found, even when its unit is unknown and the stock unit
                // stays the smallest; RelationHasUom tells the two cases apart.
                info.Ratio = UomRatio(r->Values.at(1));
            }
            if (const auto p = performers.constFind(Key(i->Values.at(2))); p != performers.constEnd())
                info.PurchaseCost = p->Values.at(0).IsEmptyOrNull() ? Currency() : p->Values.at(0).ToCurrency();
            info.InventoryAssetsAccount = i->Values.at(3).IsEmptyOrNull() ? Variant::Null() : i->Values.at(3);
        }
        infos.insert(item, info);
    }
    return infos;
}
