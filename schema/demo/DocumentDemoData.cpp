// The demo company's document reference data: units, tax codes, terms, ship-via
// methods, tax jurisdictions, journal operations and items with their units.
#include "schema/ledger/DocumentActions.h"
#include "schema/ledger/Documents.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

namespace lw::schema {

namespace {

// Ids are written out because later rows point at earlier ones: item 3 (CONSULT) has measurable
// item 3, counted in unit 3 (Hour), whose service item takes its price from performer info 3.
// Changing an id means changing each row that names it, and AddPaymentReviewDemoData also updates
// terms 3 (Net 30) by id. With money in ten-thousandths, a sell price of 45000 is 4.50, and the
// 'TAX' rate of 82500 is 8.25 %.
const char* const Rows[] = {
    "INSERT INTO DE_UOMS (ID, NAME) VALUES (1, 'Each'), (2, 'Box'), (3, 'Hour')",
    // Rates and fixed amounts are MONEY: ten-thousandths, exact.
    "INSERT INTO DE_TAX_CODES (ID, CODE, DESCRIPTION, IS_TAXABLE, TAX_TYPE, RATE, ADDITIONAL_TAX, STR_VIEW) VALUES"
    " (1, 'TAX', 'Sales tax', 1, 'R', 82500, 0, '8.25%'),"
    " (2, 'NON', 'Non-taxable', 0, '', 0, 0, '0'),"
    " (3, 'ENV', 'Environmental fee', 1, 'F', 0, 50000, '%m5.00'),"
    " (4, 'TXF', 'Sales tax with fee', 1, 'RF', 100000, 10000, '10% + %m1.00')",
    "INSERT INTO DE_TERMS (ID, DESCRIPTION, DAYS_TO_PAY) VALUES (1, 'Due on receipt', 0), (2, 'Net 15', 15), (3, 'Net 30', 30)",
    "INSERT INTO DE_SHIP_VIA (ID, DESCRIPTION) VALUES (1, 'Pick-up'), (2, 'Ground'), (3, 'Courier')",
    "INSERT INTO DE_TAX_JURISDICTIONS (ID, DESCRIPTION, STATUS) VALUES (1, 'Oregon', 1), (2, 'Washington', 1)",
    "INSERT INTO DE_JOURNAL_OPERATIONS (ID, DESCRIPTION) VALUES (1, 'General Journal'), (2, 'Adjustment')",
    // Their price and cost are their purchase and sales data; the full demo adds accounts (AddItemDemoData).
    "INSERT INTO DE_PERFORMER_INFOS (ID, PURCHASE_DESCRIPTION, PURCHASE_COST, SELL_DESCRIPTION, SELL_PRICE) VALUES"
    " (1, 'Copy paper, A4', 30000, 'Copy paper, A4', 45000),"
    " (2, 'Toner cartridge, black', 620000, 'Toner cartridge, black', 899900),"
    " (3, 'Consulting hour', 0, 'Consulting hour', 1200000)",
    "INSERT INTO DE_ITEMS (ID, CLASS_NAME, NUMBER, DESCRIPTION, TAX_CODE_ID) VALUES"
    " (1, 'CDEBranchInventoryItem', 'PAPER-A4', 'Copy paper, A4', 1),"
    " (2, 'CDEBranchInventoryItem', 'TONER-K', 'Toner cartridge, black', 1),"
    " (3, 'CDEBranchServiceItem', 'CONSULT', 'Consulting hour', 2)",
    "INSERT INTO DE_MEASURABLE_ITEMS (ID, ITEM_ID, UOM_ID) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 3)",
    "INSERT INTO DE_UOM_RELATIONS (MEASURABLE_ITEM_ID, UOM_ID, RATIO) VALUES (1, 1, 1), (1, 2, 5), (2, 1, 1)",
    "INSERT INTO DE_INVENTORY_ITEMS (ID, MEASURABLE_ITEM_ID, PERFORMER_INFO_ID) VALUES (1, 1, 1), (2, 2, 2)",
    "INSERT INTO DE_BRANCH_INVENTORY_ITEMS (INVENTORY_ITEM_ID, QTY_ON_HAND) VALUES (1, 1200000), (2, 80000)",
    "INSERT INTO DE_SERVICE_ITEMS (MEASURABLE_ITEM_ID, PERFORMER_INFO_ID) VALUES (3, 3)",
};

}  // namespace

// Meant for tables that don't hold these rows yet: the fixed ids would be repeated by a second run
// on the same database. AddDemoData calls it before the demo documents are approved and before the
// late terms are set.
void AddDocumentDemoData(db::Connection& connection)
{
    // The reference rows go in ahead of the document types.
    RunAll(connection, Rows);
    AddDocumentTypeDemoData(connection);
}

}  // namespace lw::schema
