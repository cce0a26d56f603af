// The item family on the demo database: the item tree, purchase and sales data behind
// the items' cost and price, the item methods, the journal's quantities and what goes
// with an item or a vendor when it is deleted.
#include "schema/ledger/Documents.h"
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/core/Currency.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// Checks the item tables, views and procedures on a demo database opened for each test, without a
// login. Item(), Root() and Parent() turn item numbers and tree flags into ids and back, so the
// tests can be written with the demo's numbers. Expected quantities and amounts are compared as
// Currency, which counts in ten-thousandths; raw journal quantities are written in that unit too.
// The tests that insert or delete rows work on their own database and need no clean-up.
class ItemSchemaTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        TestDatabase::Options options;
        options.Demo = true;
        OpenDatabase(options);
    }
    using TestDatabase = test::TestDatabase;

    // Searches by number alone, without a company. That is enough while a number belongs to one
    // item in the database; a test that adds the same number to a second company would have to
    // name the company too.
    Variant Item(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ID FROM DE_ITEMS WHERE NUMBER = :N"), {QString::fromLatin1(number)});
    }
    // Company 1 has two root items, told apart by the flag: true gives the root numbered "BI:" and
    // false the one numbered "AI:", under which the items starting with "A-" hang.
    Variant Root(bool branch)
    {
        return Scalar(QStringLiteral("SELECT ITEM_ID FROM DE_BRANCH_ITEMS WHERE COMPANY_ID = 1 AND IS_BRANCH_INV = :B"), {branch ? 1 : 0});
    }
    // Gives the number of the item directly above. The inner join returns no row for an item
    // without a parent, so this is meant for items below a root.
    QString Parent(const char* number)
    {
        return Scalar(QStringLiteral("SELECT P.NUMBER FROM V_ITEM_INFOS I JOIN DE_ITEMS P ON P.ID = I.SUB_ITEM_OF_ID WHERE I.NUMBER = :N"),
                      {QString::fromLatin1(number)})
            .ToString();
    }
};

// Compares the item view with the item table and checks the tree at two depths: items directly
// under a root, and PAPER-A4 and PEN-BLK one level lower under OFFICE.
TEST_F(ItemSchemaTest, EveryDemoItemHasItsInfoBelowItsCompanysRoot)
{
    // The view joins several tables. Equal counts show that an item with a missing part does not
    // drop out of it and that a join does not list an item twice.
    EXPECT_EQ(Count(QStringLiteral("V_ITEM_INFOS")), Count(QStringLiteral("DE_ITEMS")));
    const struct {
        const char* Item;
        const char* Parent;
    } tree[] = {{"CONSULT", "BI:Harbor Lane Consulting"}, {"TONER-K", "BI:Harbor Lane Consulting"},
                {"OFFICE", "BI:Harbor Lane Consulting"},  {"PAPER-A4", "OFFICE"},
                {"PEN-BLK", "OFFICE"},                    {"A-ENVELOPE", "AI:Harbor Lane Consulting"},
                {"A-TRAINING", "AI:Harbor Lane Consulting"}};
    for (const auto& t : tree)
        EXPECT_EQ(Parent(t.Item), QString::fromLatin1(t.Parent)) << t.Item;
    // An item without a parent must be a root. Any other item with an empty parent would hang
    // outside both trees.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM V_ITEM_INFOS WHERE SUB_ITEM_OF_ID IS NULL AND CLASS_NAME <> 'CDEBranchItem'")).ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT QTY_ON_HAND FROM V_ITEM_INFOS WHERE NUMBER = 'PEN-BLK'")).ToCurrency(), Currency::FromInt(30));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM V_ITEM_INFOS WHERE NUMBER = 'RIBBON-T'")).ToInt(), 0);
    // The pens are stocked by the dozen.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT U.CODE || ' ' || R.RATIO FROM DE_ITEMS I JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID"
                                    " JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
                                    " JOIN DE_UOM_RELATIONS R ON R.ID = V.STOCK_UOM_RELATION_ID JOIN DE_UOMS U ON U.ID = R.UOM_ID"
                                    " WHERE I.NUMBER = 'PEN-BLK'"))
                  .ToString(),
              QStringLiteral("DZ 12"));
}

// Runs the shared cost and price query for goods, services and a root item. The query is used here
// as a subquery, so it has to stay a complete SELECT that offers ITEM_ID, PRICE and COST.
TEST_F(ItemSchemaTest, CostAndPriceComeFromThePurchaseAndSalesData)
{
    const struct {
        const char* Item;
        const char* Price;
        const char* Cost;
    } cases[] = {{"PAPER-A4", "4.50", "3.00"}, {"TONER-K", "89.99", "62.00"}, {"CONSULT", "120.00", "60.00"},
                 {"DELIVERY", "25.00", "15.00"}, {"PEN-BLK", "1.25", "0.80"}};
    for (const auto& c : cases) {
        db::RecordSetPtr row = Db().Open(QStringLiteral("SELECT PRICE, COST FROM (%1) c WHERE ITEM_ID = :I").arg(ItemCostPriceSql()),
                                         {Item(c.Item)});
        row->First();
        // Ends the test with the item's number when the query has no row for it, before the fields
        // of a missing row are read.
        ASSERT_FALSE(row->Eof()) << c.Item;
        EXPECT_EQ(row->Fields(0).Value().ToCurrency(), Currency::FromString(QString::fromLatin1(c.Price))) << c.Item;
        EXPECT_EQ(row->Fields(1).Value().ToCurrency(), Currency::FromString(QString::fromLatin1(c.Cost))) << c.Item;
    }
    // A root of the tree has neither.
    db::RecordSetPtr root = Db().Open(QStringLiteral("SELECT PRICE, COST FROM (%1) c WHERE ITEM_ID = :I").arg(ItemCostPriceSql()), {Root(true)});
    // A root still has a row in the query. Its price is Null, not zero, so a caller can tell "has
    // no price" from "costs nothing".
    root->First();
    EXPECT_TRUE(root->Fields(0).Value().IsNull());
}

// The id is that of the item being edited, or Null for a new one. A number counts as taken when a
// different item of the same company has it after case and outer blanks are ignored: " toner-k "
// clashes with TONER-K, while TONER-K itself may keep its number.
TEST_F(ItemSchemaTest, ANumberIsTakenByAnotherItemOfTheCompanyWithoutRegardToCaseOrBlanks)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Other Co')"));
    const Variant other = Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = 'Other Co'"));
    const struct {
        const char* name;
        const char* number;
        Variant id, company;
        int unique;
    } cases[] = {
        {"taken", "TONER-K", Variant::Null(), 1, 0},
        {"case and blanks", " toner-k ", Variant::Null(), 1, 0},
        {"its own", "TONER-K", Item("TONER-K"), 1, 1},
        {"other company", "TONER-K", Variant::Null(), other, 1},
        {"free", "TONER-C", Variant::Null(), 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Db().Call(QStringLiteral("de_item_code_is_unique"),
                            {{QStringLiteral("@number"), QString::fromLatin1(c.number)}, {QStringLiteral("@id"), c.id},
                             {QStringLiteral("@company_id"), c.company}})
                      .ToInt(),
                  c.unique)
            << c.name;
}

// Passes the "BI:" root in every case. The answer 1 therefore has two meanings: the parent is the
// item or lies below it, or the parent is outside that root's tree. A-ENVELOPE is refused for the
// second reason, although it would close no loop.
TEST_F(ItemSchemaTest, AParentIsRefusedWhenItIsTheItemBelowItOrOutsideTheCompanysRoot)
{
    const Variant branch = Root(true);
    const struct {
        const char* name;
        Variant current, parent;
        int cyclic;
    } cases[] = {
        {"itself", Item("OFFICE"), Item("OFFICE"), 1},
        {"below it", Item("OFFICE"), Item("PEN-BLK"), 1},
        {"the approved tree", Item("OFFICE"), Item("A-ENVELOPE"), 1},
        {"a sibling", Item("PEN-BLK"), Item("TONER-K"), 0},
        {"the root", Item("PEN-BLK"), branch, 0},
        {"new item", Variant::Null(), Item("OFFICE"), 0},
        {"new item outside", Variant::Null(), Item("A-TRAINING"), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Db().Call(QStringLiteral("de_item_check_cyclic"),
                            {{QStringLiteral("@current_id"), c.current}, {QStringLiteral("@parent_id"), c.parent},
                             {QStringLiteral("@root_id"), branch}})
                      .ToInt(),
                  c.cyclic)
            << c.name;
    // The stored method's parameters are found by name, so these three names must stay spelled
    // exactly as they are here, even where the spelling looks odd.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BS_PARAMS p JOIN AE_BS_METHODS m ON m.ID = p.METHOD_ID"
                                    " WHERE m.NAME = 'CheckCyclicItem' AND p.NAME IN ('CurrentID', 'ChekingParrentID', 'RootBranchItemID')"))
                  .ToInt(),
              3);
}

// Adds one incoming and one outgoing journal row and reads the stock after each. The insert alone
// has to move the quantity on hand, as no procedure is called in between.
TEST_F(ItemSchemaTest, AJournalRowMovesTheQuantityOnHandInSmallestUnits)
{
    const auto onHand = [&] { return Scalar(QStringLiteral("SELECT QTY_ON_HAND FROM V_ITEM_INFOS WHERE NUMBER = 'PEN-BLK'")).ToCurrency(); };
    // The journal refers to the company's stock row, not to the item. The joins go from the item
    // over its measurable and inventory rows to that stock row.
    const Variant branchItem = Scalar(QStringLiteral("SELECT B.ID FROM DE_BRANCH_INVENTORY_ITEMS B JOIN DE_INVENTORY_ITEMS V"
                                                     " ON V.ID = B.INVENTORY_ITEM_ID JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID"
                                                     " WHERE M.ITEM_ID = :I"),
                                      {Item("PEN-BLK")});
    // Quantities are stored in ten-thousandths, so 120000 is 12 pens. The demo's 30 pens become
    // 42.
    Exec(QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID, COMPANY_ID)"
                        " VALUES (46000, 120000, 0, :B, 1)"),
         {branchItem});
    EXPECT_EQ(onHand(), Currency::FromInt(42));
    // 420000 is 42 pens, exactly what is on hand, so the stock ends at zero.
    Exec(QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID, COMPANY_ID)"
                        " VALUES (46000, 0, 420000, :B, 1)"),
         {branchItem});
    EXPECT_EQ(onHand(), Currency());
    // The procedure and the view must give the same stock, since callers use either one.
    EXPECT_EQ(Db().Call(QStringLiteral("de_branch_item_get_qty_on_hand"), {{QStringLiteral("@branch_item_id"), branchItem}}).ToDouble(), 0.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM V_INVENTORY_CONTROL_JOURNAL_INFO WHERE NUMBER = 'PEN-BLK'")).ToInt(), 2);
}

TEST_F(ItemSchemaTest, AnItemTakesItsPartsWithItAndAVendorLeavesItsItemsWithoutPreferredVendor)
{
    const Variant pen = Item("PEN-BLK");
    // Adds up the pen's rows in three places. One measurable row, two unit relations and one row
    // in the view make 4 before the delete, and 0 after it shows that none was left behind. The
    // item's id appears three times in the statement, so it is bound three times.
    const QString parts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM DE_MEASURABLE_ITEMS WHERE ITEM_ID = :I) + (SELECT COUNT(*) FROM DE_UOM_RELATIONS R"
        " JOIN DE_MEASURABLE_ITEMS M ON M.ID = R.MEASURABLE_ITEM_ID WHERE M.ITEM_ID = :I) + (SELECT COUNT(*) FROM V_ITEM_INFOS WHERE ID = :I)");
    EXPECT_EQ(Scalar(parts, {pen, pen, pen}).ToInt(), 4);
    Exec(QStringLiteral("DELETE FROM DE_ITEMS WHERE ID = :I"), {pen});
    EXPECT_EQ(Scalar(parts, {pen, pen, pen}).ToInt(), 0);
    // The sum above does not look at inventory rows. This query finds inventory rows whose
    // measurable row is gone, which is what an incomplete delete would leave.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVENTORY_ITEMS V LEFT JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID"
                                    " WHERE M.ID IS NULL"))
                  .ToInt(),
              0);

    Exec(QStringLiteral("INSERT INTO V_VENDORS (COMPANY_ID, CODE, NAME, STATUS) VALUES (1, 'V-GONE', 'Gone Supply', 1)"));
    const Variant vendor = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'V-GONE'"));
    // Has no WHERE on purpose of the check below: every row points at the new vendor, so each one
    // has to be cleared when the vendor is deleted.
    Exec(QStringLiteral("UPDATE DE_PERFORMER_INFOS SET PREFERRED_VENDOR_ID = :V"), {vendor});
    Exec(QStringLiteral("DELETE FROM V_VENDORS WHERE ID = :V"), {vendor});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_PERFORMER_INFOS WHERE PREFERRED_VENDOR_ID IS NOT NULL")).ToInt(), 0);
    // The rows must survive with the vendor emptied. If the delete had removed them, the count of
    // zero above would hold for the wrong reason.
    EXPECT_GT(Count(QStringLiteral("DE_PERFORMER_INFOS")), 0);
}

}  // namespace
}  // namespace lw::schema
