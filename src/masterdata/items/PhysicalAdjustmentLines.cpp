/*
 * Does the arithmetic of a stock count and reads the item data it rests on. ReadItemInfos() turns
 * the rows of one procedure into a TItemInfo for the wanted items it finds, and CellText() splits
 * a line's Current and New by that info's Ratio into stock and smallest units. EditedQuantity()
 * goes the other way, from a typed cell back to a total in smallest units. A line's texts stay
 * empty until its ItemInfo is set.
 */
#include "masterdata/items/PhysicalAdjustmentLines.h"

#include "masterdata/lists/ObjectEditFrame.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"

#include <QSet>

// The ratio must not be 0, since it divides. With 10 on hand, 27 counted and 12 to the stock unit
// this gives 2 and 3 for the new quantity, and 1 and 5 for the difference of 17.
TShownQuantities ShownQuantities(int current, int newQty, int ratio)
{
    return {newQty / ratio, newQty % ratio, (newQty - current) / ratio, (newQty - current) % ratio};
}

// Replaces one part of a split quantity and keeps the other. From 10 on hand, 27 new and ratio 12,
// typing 4 as new stock gives 3 + 48 = 51, and typing 4 as stock difference gives 5 + 48 + 10 =
// 63.
int EditedQuantity(int column, int value, int current, int newQty, int ratio)
{
    switch (column) {
    case colNewStock: return newQty % ratio + value * ratio;
    case colNewSmallest: return value + (newQty / ratio) * ratio;
    case colDiffStock: return (newQty - current) % ratio + value * ratio + current;
    case colDiffSmallest: return ((newQty - current) / ratio) * ratio + value + current;
    default: return newQty;
    }
}

int AdjustmentDifference(int current, int newQty)
{
    // Equality is tested first, so an unchanged negative stock moves nothing: -3 and -3 give 0,
    // while 10 and -1 give -10.
    if (newQty == current)
        return 0;
    return newQty < 0 ? -std::abs(current) : newQty - current;
}

QString TItemObject::ItemText() const
{
    if (!ItemInfo)
        return QString();
    return ItemInfo->GetPropertyByName(QStringLiteral("Number"))->GetAsString() + QStringLiteral(", ")
           + ItemInfo->GetPropertyByName(QStringLiteral("Description"))->GetAsString();
}

QString TItemObject::CellText(int column) const
{
    if (!ItemInfo)
        return QString();
    const TShownQuantities q = ShownQuantities(Current, New, Info.Ratio);
    switch (column) {
    case 0: return ItemText();
    case 1: return QtyOnHandText(Current, Info.Ratio, Info.StockCode, Info.SmallestCode);
    case 2: return QString::number(q.NewStock);
    case 4: return QString::number(q.NewSmallest);
    case 6: return QString::number(q.DiffStock);
    case 8: return QString::number(q.DiffSmallest);
    case 3:
    case 7: return Info.StockCode;
    case 5:
    case 9: return Info.SmallestCode;
    default: return QString();
    }
}

QHash<qint64, TItemInfo> ReadItemInfos(TEZDataProvider* provider, const QList<qint64>& itemIds)
{
    QHash<qint64, TItemInfo> infos;
    if (itemIds.isEmpty())
        return infos;
    const QSet<qint64> wanted(itemIds.begin(), itemIds.end());
    lw::db::RecordSetPtr rows;
    Variant result;
    // The call passes no ids, so the loop below narrows the rows to the wanted items.
    provider->OpenProc(rows, QStringLiteral("de_item_count_infos"), QString(), {}, result);
    if (!rows)
        return infos;
    const auto column = [&rows](const char* name) { return rows->FieldByName(QString::fromLatin1(name)).Index(); };
    const int item = column("ITEM_ID"), branch = column("BRANCH_ITEM_ID"), qty = column("QTY_ON_HAND"),
              smallest = column("SMALLEST_UOM_ID"), smallestCode = column("SMALLEST_CODE"), relation = column("RELATION_ID"),
              stock = column("STOCK_UOM_ID"), stockCode = column("STOCK_CODE"), ratio = column("RATIO"),
              cost = column("PURCHASE_COST"), account = column("ACCOUNT_ID");
    const auto value = [&rows](int index) -> const Variant& { return rows->Fields(index).Value(); };
    const auto id = [&value](int index) {
        const Variant& v = value(index);
        return v.IsEmptyOrNull() ? qint64(0) : v.ToInt64();
    };
    infos.reserve(wanted.size());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const qint64 key = id(item);
        // An item's first parts are its own.
        if (!wanted.contains(key) || infos.contains(key))
            continue;
        TItemInfo& info = infos[key];
        const Variant& smallestText = value(smallestCode);
        if (!smallestText.IsNull()) {
            info.SmallestUom = id(smallest);
            info.SmallestCode = smallestText.ToString();
        }
        // Without a stock relation, or without a unit on it, the stock unit is the smallest one.
        info.StockUom = info.SmallestUom;
        info.StockCode = info.SmallestCode;
        info.BranchInventoryItem = id(branch);
        const Variant& onHand = value(qty);
        // The cast drops a fraction: 7.9 becomes 7.
        info.QtyOnHand = onHand.IsEmptyOrNull() ? 0 : int(onHand.ToDouble());
        info.StockUomRelation = id(relation);
        if (info.StockUomRelation != 0) {
            info.Ratio = UomRatio(value(ratio));
            const Variant& stockText = value(stockCode);
            if (!stockText.IsNull()) {
                info.RelationHasUom = true;
                info.StockUom = id(stock);
                info.StockCode = stockText.ToString();
            }
        }
        const Variant& purchase = value(cost);
        info.PurchaseCost = purchase.IsEmptyOrNull() ? Currency() : purchase.ToCurrency();
        info.InventoryAssetsAccount = id(account);
    }
    return infos;
}
