#pragma once

#include "schema/tables/ClassMetadata.h"
#include "schema/tables/DbForward.h"

#include <QVector>

namespace lw::schema {

// The document family: the common document record, the ten document kinds and
// their lines, and what documents link to (items and units, tax codes, terms,
// ship-via methods, tax jurisdictions, statuses).
QVector<ClassSpec> DocumentClasses();
void CreateDocumentTables(db::Connection& connection);
// "de_tax_calculate", "de_item_get_cost_price".
void RegisterDocumentProcedures(db::ProcCatalog& catalog);
// A SELECT of ITEM_ID, PRICE and COST (stored ten-thousandths) of every item: what
// "de_item_get_cost_price" answers, for reports that read the items as a set.
QString ItemCostPriceSql();
// Demo items, units, tax codes, terms and a few documents.
void AddDocumentDemoData(db::Connection& connection);

}  // namespace lw::schema
