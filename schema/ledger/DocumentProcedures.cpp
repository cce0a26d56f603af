// The procedures the document evaluator calls: the tax of a tax code and an
// item's cost and price.
#include "schema/ledger/Documents.h"
#include "schema/tables/ProcedureSupport.h"

namespace lw::schema {

QString ItemCostPriceSql()
{
    // The purchase and sales data of the item's inventory or service part.
    return QStringLiteral("SELECT I.ID AS ITEM_ID, P.SELL_PRICE AS PRICE, P.PURCHASE_COST AS COST FROM DE_ITEMS I"
                          " LEFT JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID"
                          " LEFT JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
                          " LEFT JOIN DE_SERVICE_ITEMS S ON S.MEASURABLE_ITEM_ID = M.ID"
                          " LEFT JOIN DE_PERFORMER_INFOS P ON P.ID = COALESCE(V.PERFORMER_INFO_ID, S.PERFORMER_INFO_ID)");
}

void RegisterDocumentProcedures(db::ProcCatalog& catalog)
{
    // The kind ("R" rate, "F" fixed, both or neither), the rate in percent, the
    // fixed amount and the display text of a tax code; an unknown code raises.
    catalog.Register(QStringLiteral("de_tax_calculate"),
                     {InParam("@tax_id", FieldType::Integer), OutParam("@tax_type", FieldType::String),
                      OutParam("@tax", FieldType::Currency), OutParam("@additional_tax", FieldType::Currency),
                      OutParam("@str_view", FieldType::String)},
                     [](ProcContext& ctx) {
                         const db::ResultTable row = ctx.Query(
                             QStringLiteral("SELECT TAX_TYPE, RATE, ADDITIONAL_TAX, STR_VIEW FROM DE_TAX_CODES WHERE ID = ?"),
                             {ctx.Param("tax_id")});
                         if (row.Rows.isEmpty())
                             ctx.Raise(QStringLiteral("Tax code %1 not found").arg(ctx.Param("tax_id").ToString()));
                         const QVector<Variant>& r = row.Rows.first();
                         ctx.SetParam("tax_type", r[0]);
                         ctx.SetParam("tax", r[1].IsEmptyOrNull() ? Variant(Currency()) : Variant(r[1].ToCurrency()));
                         ctx.SetParam("additional_tax", r[2].IsEmptyOrNull() ? Variant(Currency()) : Variant(r[2].ToCurrency()));
                         ctx.SetParam("str_view", r[3]);
                     });
    // An item's sales price and cost; Null outputs for an unknown item.
    catalog.Register(QStringLiteral("de_item_get_cost_price"),
                     {InParam("@item_id", FieldType::Integer), OutParam("@price", FieldType::Currency),
                      OutParam("@cost", FieldType::Currency)},
                     [](ProcContext& ctx) {
                         const db::ResultTable row = ctx.Query(QStringLiteral("SELECT PRICE, COST FROM (%1) c WHERE ITEM_ID = ?").arg(ItemCostPriceSql()),
                                                               {ctx.Param("item_id")});
                         ctx.SetParam("price", row.Rows.isEmpty() ? Variant::Null() : row.Rows.first()[0]);
                         ctx.SetParam("cost", row.Rows.isEmpty() ? Variant::Null() : row.Rows.first()[1]);
                     });
}

}  // namespace lw::schema
