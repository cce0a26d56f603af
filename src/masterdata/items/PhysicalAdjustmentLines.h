#pragma once

// The physical count's lines without widgets: the quantity arithmetic, what a line
// knows of its item, and the set read that builds it for many items at once.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QList>
#include <QString>

class TEZDataProvider;
class TEzAggregableObject;

// Quantities are whole smallest units; R smallest units make one stock unit. C++'s
// "/" and "%" truncate toward zero, as the count's div and mod do.
struct TShownQuantities {
    int NewStock = 0, NewSmallest = 0, DiffStock = 0, DiffSmallest = 0;
};
TShownQuantities ShownQuantities(int current, int newQty, int ratio);
// The grid's editable columns.
enum TQuantityColumn { colNewStock = 2, colNewSmallest = 4, colDiffStock = 6, colDiffSmallest = 8 };
// The new quantity after typing value into the column; other columns leave it.
int EditedQuantity(int column, int value, int current, int newQty, int ratio);
// What the count moves: N - C, and everything on hand out (-|C|) when N is negative.
int AdjustmentDifference(int current, int newQty);

// What the count needs of one item: its branch stock, units, cost and account.
struct TItemInfo {
    // Ids of the rows; 0 when missing.
    qint64 BranchInventoryItem = 0;
    qint64 StockUom = 0;
    qint64 SmallestUom = 0;
    QString StockCode = QStringLiteral("??");   // "??" for a missing unit
    QString SmallestCode = QStringLiteral("??");
    qint64 StockUomRelation = 0;
    bool RelationHasUom = false;   // the stock relation names a unit of its own
    int Ratio = 1;                 // at least 1
    Currency PurchaseCost;
    int QtyOnHand = 0;             // the branch item's stored quantity
    qint64 InventoryAssetsAccount = 0;
};

// One grid line.
struct TItemObject {
    enum TState { lsNone = 0, lsChanged = 1, lsChosen = 2, lsDeleted = 3 };
    TEzAggregableObject* ItemInfo = nullptr;   // a "CDEItemInfo" of the window's collection
    int Current = 0;                           // C
    int New = 0;                               // N
    TItemInfo Info;
    int State = lsNone;

    bool HasItem() const { return ItemInfo != nullptr; }
    // "Number, Description" of the chosen item.
    QString ItemText() const;
    // The grid's texts, column by column (empty without an item).
    QString CellText(int column) const;
};

// The infos of the branch inventory items (ids of "CDEItem") that have a measurable
// part, by item id: one statement ("de_item_count_infos"), whatever the number of items.
QHash<qint64, TItemInfo> ReadItemInfos(TEZDataProvider* provider, const QList<qint64>& itemIds);
