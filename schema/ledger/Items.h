#pragma once

#include "schema/tables/ClassMetadata.h"
#include "schema/tables/DbForward.h"

#include <QVector>

namespace lw::schema {

// The read-only views of the item family: "CDEItemInfo" (the item tree, one row per
// item) and "CDEInventoryControlJournalInfo" (the journal as its list shows it).
QVector<ClassSpec> ItemViewClasses();
void CreateItemViews(db::Connection& connection);
// "CodeIsUnique" and "CheckCyclicItem" of "CDEItem".
void AddItemMethods(db::Connection& connection);
void RegisterItemProcedures(db::ProcCatalog& catalog);
// The demo items' place in the tree, their purchase and sales data, a 3rd-party
// service, a part stocked by the dozen, a product group and two approved items.
void AddItemDemoData(db::Connection& connection);

}  // namespace lw::schema
