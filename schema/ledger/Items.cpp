// The item family's views, stored methods and demo items. The tables are in
// DocumentTables.cpp with the rest of what documents link to.
#include "schema/ledger/Items.h"

#include "schema/tables/SchemaHelpers.h"
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/Currency.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"

namespace lw::schema {

namespace {

// One row per item: its place in the item tree (roots are the companies' branch and
// approved inventory items) and what the item list shows. Read-only: no trigger.
const char* const ItemInfoView =
    "CREATE VIEW V_ITEM_INFOS AS SELECT I.ID, I.SUB_ITEM_OF_ID, I.NUMBER, I.DESCRIPTION, I.STATUS,"
    " I.CLASS_NAME, I.COMPANY_ID, B.QTY_ON_HAND FROM DE_ITEMS I"
    " LEFT JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID LEFT JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
    " LEFT JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID";

// The list pages show active rows by "Status"; a journal entry is never inactive.
const char* const JournalInfoView =
    "CREATE VIEW V_INVENTORY_CONTROL_JOURNAL_INFO AS SELECT J.ID, J.TRANS_DATE, I.ID AS ITEM_ID, I.NUMBER, I.DESCRIPTION,"
    " J.IN_QTY, J.OUT_QTY, U.CODE AS UOM_CODE, J.TRANS_RATIO, J.TOTAL_COST, J.COMPANY_ID, J.OPERATION_ID, 1 AS STATUS"
    " FROM DE_INVENTORY_CONTROL_JOURNAL J JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.ID = J.BRANCH_INVENTORY_ITEM_ID"
    " JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID"
    " JOIN DE_ITEMS I ON I.ID = M.ITEM_ID LEFT JOIN DE_UOMS U ON U.ID = J.TRANS_UOM_ID";

// Money as stored (ten-thousandths), so no parameter type decides it.
Variant Money(const char* text)
{
    // The amount is parsed from text into Currency and handed on as its raw integer, so "4.50"
    // becomes 45000. Inside DemoItems the nested struct Money hides this function, which is why
    // the calls there spell out lw::schema::Money.
    return Variant(qint64(Currency::FromString(QString::fromLatin1(text)).Raw()));
}

// The identity is read in the same batch as the insert, so the result is the key of the row just
// made. The values bind to the placeholders of the insert, as the added SELECT has none. The
// statement has to insert a row, or the identity read would not belong to it.
Variant Insert(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {})
{
    return Scalar(connection, sql + QStringLiteral("; SELECT @@IDENTITY"), values);
}

// The demo builder: rows of the main company's items by number.
class DemoItems {
public:
    explicit DemoItems(db::Connection& connection) : FConnection(connection) {}

    // Takes the account number as text, such as "1300", and gives back the ACCOUNT_ID key that
    // columns like SELL_ACCOUNT_ID hold. The two are different values and must not be exchanged.
    Variant Account(const char* number)
    {
        return Scalar(FConnection, QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"),
                      {QString::fromLatin1(number)});
    }
    // The main company has two root rows told apart by IS_BRANCH_INV: 1 for the items its branch
    // stocks or sells, 0 for the approved ones. The result is the root's ITEM_ID, not the key of
    // the branch row, so it can be stored in SUB_ITEM_OF_ID directly.
    Variant Root(bool branch)
    {
        return Scalar(FConnection,
                      QStringLiteral("SELECT ITEM_ID FROM DE_BRANCH_ITEMS WHERE COMPANY_ID = 1 AND IS_BRANCH_INV = :B"),
                      {branch ? 1 : 0});
    }
    Variant Uom(const char* code)
    {
        return Scalar(FConnection, QStringLiteral("SELECT ID FROM DE_UOMS WHERE CODE = :C"), {QString::fromLatin1(code)});
    }
    // The number is matched exactly as written and without a company filter, so the demo relies on
    // its numbers being unique in the whole table.
    Variant Item(const char* number)
    {
        return Scalar(FConnection, QStringLiteral("SELECT ID FROM DE_ITEMS WHERE NUMBER = :N"), {QString::fromLatin1(number)});
    }
    // An item is spread over several tables, each with a key of its own: DE_ITEMS, then
    // DE_MEASURABLE_ITEMS, then the inventory or service row that points to the measurable one.
    // Relation, Stock and Service work from the measurable key returned here, not from the item's.
    Variant Measurable(const Variant& item)
    {
        return Scalar(FConnection, QStringLiteral("SELECT ID FROM DE_MEASURABLE_ITEMS WHERE ITEM_ID = :I"), {item});
    }
    // The item's relation for a unit, made when missing.
    Variant Relation(const Variant& measurable, const char* uom, int ratio)
    {
        const Variant unit = Uom(uom);
        const Variant found = Scalar(FConnection,
                                     QStringLiteral("SELECT ID FROM DE_UOM_RELATIONS WHERE MEASURABLE_ITEM_ID = :M AND UOM_ID = :U"),
                                     {measurable, unit});
        // A relation that is already stored wins, and the ratio passed in is then ignored. This
        // lets Stock and Service ask for the same unit again without making a second row, but it
        // also means that a changed ratio in the demo data does not reach an existing relation.
        if (!found.IsEmptyOrNull())
            return found;
        return Insert(FConnection, QStringLiteral("INSERT INTO DE_UOM_RELATIONS (MEASURABLE_ITEM_ID, UOM_ID, RATIO) VALUES (:M, :U, :R)"),
                      {measurable, unit, ratio});
    }
    // Amounts and accounts are kept as the text a person would write. They become raw amounts and
    // account keys when Performer stores them.
    struct Money {
        // Cost and price are for one smallest unit, because Stock and Service pass Performer the
        // relation with ratio 1. Pens bought by the dozen still cost 0.80 each here.
        const char* Cost;
        const char* Price;
        const char* PurchaseAccount;
        const char* SellAccount;
    };
    // The item's purchase and sales data: the row it has (the document demo's) completed, else a new one.
    Variant Performer(const char* number, const Money& money, const Variant& relation, const Variant& existing)
    {
        // A null key means that the inventory or service row has no such data yet, and the insert
        // below makes it. The caller links the returned key to its row in either case.
        if (!existing.IsEmptyOrNull()) {
            // The raw amounts replace %1 and %2 in that order, so a cost of "62.00" is written as
            // 620000. The same relation is bound for purchase and for sale, which puts both in one
            // unit. The descriptions already in the row are left as they are. If no person has the
            // code V-OFFICE, the subquery gives null and the preferred vendor is empty.
            Run(FConnection,
                // Money written as stored, as in the insert below, so no column type scales it.
                QStringLiteral("UPDATE DE_PERFORMER_INFOS SET PURCHASE_COST = %1, PURCHASE_ACCOUNT_ID = :PA, PREFERRED_VENDOR_ID ="
                               " (SELECT ID FROM AE_PERSONS WHERE CODE = 'V-OFFICE'), PURCHASE_UOM_RELATION_ID = :PR,"
                               " SELL_PRICE = %2, SELL_ACCOUNT_ID = :SA, SELL_UOM_RELATION_ID = :SR WHERE ID = :Id")
                    .arg(lw::schema::Money(money.Cost).ToInt64())
                    .arg(lw::schema::Money(money.Price).ToInt64()),
                {Account(money.PurchaseAccount), relation, Account(money.SellAccount), relation, existing});
            return existing;
        }
        // Inserting from a SELECT on DE_ITEMS copies the item's description into both the purchase
        // and the sales text. It also means that the item must already exist under this number,
        // since otherwise no row would be made. Values follow the placeholders: cost, purchase
        // account, unit, price, sales account, unit, number.
        return Insert(FConnection,
                      QStringLiteral("INSERT INTO DE_PERFORMER_INFOS (PURCHASE_DESCRIPTION, PURCHASE_COST, PURCHASE_ACCOUNT_ID,"
                                     " PREFERRED_VENDOR_ID, PURCHASE_UOM_RELATION_ID, SELL_DESCRIPTION, SELL_PRICE, SELL_ACCOUNT_ID,"
                                     " SELL_UOM_RELATION_ID) SELECT D.DESCRIPTION, :Cost, :PA, (SELECT ID FROM AE_PERSONS WHERE CODE ="
                                     " 'V-OFFICE'), :PR, D.DESCRIPTION, :Price, :SA, :SR FROM DE_ITEMS D WHERE D.NUMBER = :N"),
                      {lw::schema::Money(money.Cost), Account(money.PurchaseAccount), relation,
                       lw::schema::Money(money.Price), Account(money.SellAccount), relation,
                       QString::fromLatin1(number)});
    }
    // A new item of the main company with its measurable part in its smallest unit.
    Variant NewItem(const char* cls, const char* number, const char* description, const Variant& parent, const char* uom)
    {
        // The three literal ones are the tax code key, the active status and the main company.
        // Nothing is looked up first, unlike in Relation, so each call makes another row even for
        // a number already in use.
        const Variant item = Insert(FConnection,
                                    QStringLiteral("INSERT INTO DE_ITEMS (CLASS_NAME, NUMBER, DESCRIPTION, TAX_CODE_ID, STATUS,"
                                                   " COMPANY_ID, SUB_ITEM_OF_ID) VALUES (:C, :N, :D, 1, 1, 1, :P)"),
                                    {QString::fromLatin1(cls), QString::fromLatin1(number), QString::fromLatin1(description), parent});
        // A null unit makes an item without a measurable part, as for the product group. Stock and
        // Service cannot be used on such an item, because they start from that part.
        if (uom) {
            const Variant measurable =
                Insert(FConnection, QStringLiteral("INSERT INTO DE_MEASURABLE_ITEMS (ITEM_ID, UOM_ID) VALUES (:I, :U)"), {item, Uom(uom)});
            // The smallest unit gets a relation to itself with ratio 1, so that prices can refer
            // to a unit relation just as stock does.
            Relation(measurable, uom, 1);
        }
        return item;
    }
    // The inventory part of an item with its purchase and sales data, stocked in a unit.
    Variant Stock(const char* number, const Money& money, const char* stockUom, int ratio)
    {
        // The item and its measurable part must exist before this call; the inventory row is added
        // here if it is missing. The steps build on one another: unit relations first, then the
        // inventory row, then the purchase and sales data, and last the update that ties them
        // together.
        const Variant measurable = Measurable(Item(number));
        // Relation takes a unit by its code, so the code of the smallest unit is read back from
        // the measurable row.
        const Variant smallest = Scalar(FConnection, QStringLiteral("SELECT U.CODE FROM DE_MEASURABLE_ITEMS M JOIN DE_UOMS U"
                                                                    " ON U.ID = M.UOM_ID WHERE M.ID = :M"),
                                        {measurable});
        // The temporary byte array lives until the end of this statement, so the pointer passed to
        // Relation stays valid during the call. It must not be kept in a variable for later use.
        const Variant own = Relation(measurable, smallest.ToString().toLatin1().constData(), 1);
        // The ratio tells how many smallest units make one stock unit: pens get 12 for DZ beside 1
        // for EA. If the stock unit is the smallest one, Relation finds the row from the line
        // above, and both variables hold the same key.
        const Variant stock = Relation(measurable, stockUom, ratio);
        Variant inventory = Scalar(FConnection, QStringLiteral("SELECT ID FROM DE_INVENTORY_ITEMS WHERE MEASURABLE_ITEM_ID = :M"),
                                   {measurable});
        if (inventory.IsEmptyOrNull())
            inventory = Insert(FConnection, QStringLiteral("INSERT INTO DE_INVENTORY_ITEMS (MEASURABLE_ITEM_ID) VALUES (:M)"), {measurable});
        // For an inventory row made just now the PERFORMER_INFO_ID read here is null, so Performer
        // inserts. For one that already has the data, Performer completes that row and the same
        // key comes back.
        const Variant performer =
            Performer(number, money, own,
                      Scalar(FConnection, QStringLiteral("SELECT PERFORMER_INFO_ID FROM DE_INVENTORY_ITEMS WHERE ID = :Id"), {inventory}));
        // The links are written last because they need the keys of both the stock relation and the
        // performer row. Stock is counted in the given stock unit, while the performer row was
        // tied to the smallest unit.
        Run(FConnection,
            QStringLiteral("UPDATE DE_INVENTORY_ITEMS SET INVENTORY_ASSETS_ACCOUNT_ID = :A, STOCK_UOM_RELATION_ID = :R,"
                           " PERFORMER_INFO_ID = :P WHERE ID = :Id"),
            {Account("1300"), stock, performer, inventory});
        return inventory;
    }
    // The service part of an item: 3rd-party (purchase and sales data) or its own account and rate.
    void Service(const char* number, const Money* money, const char* rate)
    {
        // As in Stock, the item and its measurable part must exist already. Exactly one of money
        // and rate is used: with money the rate is ignored, and without money the rate must not be
        // null because it is parsed as an amount.
        const Variant measurable = Measurable(Item(number));
        const Variant smallest = Scalar(FConnection, QStringLiteral("SELECT U.CODE FROM DE_MEASURABLE_ITEMS M JOIN DE_UOMS U"
                                                                    " ON U.ID = M.UOM_ID WHERE M.ID = :M"),
                                        {measurable});
        const Variant own = Relation(measurable, smallest.ToString().toLatin1().constData(), 1);
        Variant service = Scalar(FConnection, QStringLiteral("SELECT ID FROM DE_SERVICE_ITEMS WHERE MEASURABLE_ITEM_ID = :M"),
                                 {measurable});
        // A service row that is already there is reused, so the calls for existing items complete
        // their row instead of adding a second one.
        if (service.IsEmptyOrNull())
            service = Insert(FConnection, QStringLiteral("INSERT INTO DE_SERVICE_ITEMS (MEASURABLE_ITEM_ID) VALUES (:M)"), {measurable});
        // A service performed by others gets purchase and sales data and a rate of 0. One
        // performed by the company itself is posted to account 4100 at its own rate, so "85.00" is
        // stored as 850000. Both kinds are stored as not taxable.
        if (money)
            Run(FConnection, QStringLiteral("UPDATE DE_SERVICE_ITEMS SET PERFORMER_INFO_ID = :P, IS_TAXABLE = 0, RATE = 0 WHERE ID = :Id"),
                {Performer(number, *money, own,
                           Scalar(FConnection, QStringLiteral("SELECT PERFORMER_INFO_ID FROM DE_SERVICE_ITEMS WHERE ID = :Id"), {service})),
                 service});
        else
            Run(FConnection, QStringLiteral("UPDATE DE_SERVICE_ITEMS SET ACCOUNT_ID = :A, RATE = :R, IS_TAXABLE = 0 WHERE ID = :Id"),
                {Account("4100"), lw::schema::Money(rate), service});
    }
    // The quantity is in smallest units, so 30 pens are stored as 300000. Widening to qint64
    // before multiplying matters, because a 32-bit product would overflow from 214749 units on.
    // The first argument is the key of the inventory row, as returned by Stock, and not the item's
    // key. Each call adds a new branch row.
    void BranchStock(const Variant& inventory, int onHand, const char* location)
    {
        // Quantities are stored as ten-thousandths (DECIMAL).
        Run(FConnection,
            QStringLiteral("INSERT INTO DE_BRANCH_INVENTORY_ITEMS (INVENTORY_ITEM_ID, QTY_ON_HAND, WAREHOUSE_LOCATION) VALUES (:I, %1, :L)")
                .arg(qint64(onHand) * 10000),
            {inventory, QString::fromLatin1(location)});
    }

private:
    // The connection is borrowed, so it has to outlive this object.
    db::Connection& FConnection;
};

}  // namespace

// Both classes read from the views created by CreateItemViews, and each second name in a field
// entry is a column of that view. Renaming a column there means changing it here too.
QVector<ClassSpec> ItemViewClasses()
{
    // Joins ObjectID to ObjectID because the ID in V_ITEM_INFOS is the item's own key. The journal
    // class below links through ItemID instead, since its ObjectID is the key of the journal
    // entry.
    const LinkSpec itemLink{QStringLiteral("Item"), QStringLiteral("CDEItem"), QStringLiteral("ObjectID"), QStringLiteral("ObjectID"),
                            QString(), QStringLiteral("R"), QString()};
    // ParentItemInfo and SubItemInfos are the two ends of one relation of the item view to itself.
    // Each names the other and swaps the key fields, so they have to be changed together.
    return {
        {"CDEItemInfo", "V_ITEM_INFOS", "Item information", "D", "",
         {{"ObjectID", "ID", "", true},
          {"ParentItemID", "SUB_ITEM_OF_ID", "T"},
          {"Number", "NUMBER", "T"},
          {"Description", "DESCRIPTION", "T"},
          {"Status", "STATUS", "T"},
          {"ItemClassName", "CLASS_NAME", "T"},
          {"CompanyID", "COMPANY_ID", "T"},
          {"QtyOnHand", "QTY_ON_HAND", "T"}},
         {itemLink, {"ParentItemInfo", "CDEItemInfo", "ParentItemID", "ObjectID", "SubItemInfos", "R", ""}},
         {{"SubItemInfos", "CDEItemInfo", "ObjectID", "ParentItemID", "ParentItemInfo", "R", ""}}},
        {"CDEInventoryControlJournalInfo", "V_INVENTORY_CONTROL_JOURNAL_INFO", "Inventory control journal entry", "D", "",
         {{"ObjectID", "ID", "", true},
          {"TransDate", "TRANS_DATE", "T"},
          {"ItemID", "ITEM_ID", "T"},
          {"Number", "NUMBER", "T"},
          {"Description", "DESCRIPTION", "T"},
          {"InQty", "IN_QTY", "T"},
          {"OutQty", "OUT_QTY", "T"},
          {"UomCode", "UOM_CODE", "T"},
          {"TransRatio", "TRANS_RATIO", "T"},
          {"TotalCost", "TOTAL_COST", "T"},
          {"CompanyID", "COMPANY_ID", "T"},
          {"OperationID", "OPERATION_ID", "T"},
          {"Status", "STATUS", "T"}},
         {{"Item", "CDEItem", "ItemID", "ObjectID", "", "R", ""}},
         {}},
    };
}

// These are plain CREATE VIEW statements, so running them again on a database that has the views
// fails.
void CreateItemViews(db::Connection& connection)
{
    Run(connection, QString::fromLatin1(ItemInfoView));
    Run(connection, QString::fromLatin1(JournalInfoView));
}

void AddItemMethods(db::Connection& connection)
{
    const QString id = QStringLiteral("ObjectID");
    // All three values come from the object being saved. Its own key is among them so that an item
    // already stored does not clash with its own number.
    AddClassMethod(connection, QStringLiteral("CDEItem"), QStringLiteral("CodeIsUnique"), QStringLiteral("de_item_code_is_unique"),
                   {{QStringLiteral("Number"), QStringLiteral("number"), QStringLiteral("Number")},
                    {id, QStringLiteral("id"), id},
                    {QStringLiteral("CompanyID"), QStringLiteral("company_id"), QStringLiteral("CompanyID")}});
    // No parameter has an object field, so the caller supplies all three and can test a parent
    // before it is assigned to the item. ChekingParrentID is the stored name that callers use, and
    // its spelling has to stay the same on both sides.
    AddClassMethod(connection, QStringLiteral("CDEItem"), QStringLiteral("CheckCyclicItem"), QStringLiteral("de_item_check_cyclic"),
                   {{QStringLiteral("CurrentID"), QStringLiteral("current_id"), QString()},
                    {QStringLiteral("ChekingParrentID"), QStringLiteral("parent_id"), QString()},
                    {QStringLiteral("RootBranchItemID"), QStringLiteral("root_id"), QString()}});
}

void RegisterItemProcedures(db::ProcCatalog& catalog)
{
    // 1 when no other item of the company has the number, trimmed and without regard to case.
    catalog.Register(QStringLiteral("de_item_code_is_unique"),
                     {InParam(QStringLiteral("@number"), FieldType::String, Variant::Null()),
                      InParam(QStringLiteral("@id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@company_id"), FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // Trimming and lowering both sides makes " pen-blk " clash with
                         // "PEN-BLK". IS and IS NOT handle nulls: a new item with no key is
                         // compared with all items of the company, and items without a company are
                         // compared with each other. A null number equals nothing and so counts as
                         // unique.
                         const Variant taken = ctx.Scalar(
                             QStringLiteral("SELECT COUNT(*) FROM DE_ITEMS WHERE LOWER(TRIM(NUMBER)) = LOWER(TRIM(?1))"
                                            " AND ID IS NOT ?2 AND COMPANY_ID IS ?3"),
                             {ctx.Param(QStringLiteral("number")), ctx.Param(QStringLiteral("id")), ctx.Param(QStringLiteral("company_id"))});
                         ctx.SetReturnValue(taken.ToInt() > 0 ? 0 : 1);
                     });
    // 1 when the chosen parent is the item itself, lies below it, or is not under the
    // company's root item (when one is given); else 0.
    catalog.Register(QStringLiteral("de_item_check_cyclic"),
                     {InParam(QStringLiteral("@current_id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@parent_id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@root_id"), FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const Variant current = ctx.Param(QStringLiteral("current_id"));
                         const Variant parent = ctx.Param(QStringLiteral("parent_id"));
                         const Variant root = ctx.Param(QStringLiteral("root_id"));
                         // An item without a parent cannot close a loop, so the answer is 0 at
                         // once, even when a root is given.
                         if (parent.IsEmptyOrNull()) {
                             ctx.SetReturnValue(0);
                             return;
                         }
                         // The chosen parent and everything above it.
                         const QString above = QStringLiteral(
                             "WITH RECURSIVE up(ID) AS (SELECT CAST(?1 AS INTEGER) UNION SELECT I.SUB_ITEM_OF_ID FROM DE_ITEMS I JOIN up ON I.ID = up.ID"
                             " WHERE I.SUB_ITEM_OF_ID IS NOT NULL) SELECT COUNT(*) FROM up WHERE ID = ?2");
                         // The walk starts with the chosen parent itself, so picking the item as
                         // its own parent is caught too. With PAPER-A4 under OFFICE, moving OFFICE
                         // under PAPER-A4 walks PAPER-A4, OFFICE and the root, meets OFFICE and is
                         // cyclic. UNION drops keys already seen, so the walk ends even if the
                         // stored tree holds a loop. An item without a key cannot be above
                         // anything and skips the test.
                         const bool cyclic = !current.IsEmptyOrNull() && ctx.Scalar(above, {parent, current}).ToInt() > 0;
                         // The same walk has to meet the root, or the parent lies in another tree.
                         // An approved item such as A-ENVELOPE is outside when the branch root is
                         // given. The root itself passes as a parent, because the walk includes
                         // its starting point.
                         const bool outside = !root.IsEmptyOrNull() && ctx.Scalar(above, {parent, root}).ToInt() == 0;
                         ctx.SetReturnValue(cyclic || outside ? 1 : 0);
                     });
    // What a stock count needs of every branch inventory item, in one statement: its branch
    // stock, smallest unit, stock relation with its unit and ratio, purchase cost and
    // inventory asset account; an item's first parts come first.
    catalog.Register(QStringLiteral("de_item_count_infos"), {}, [](ProcContext& ctx) {
        // Items without a measurable part are dropped by the inner join. The parts after it are
        // joined with LEFT JOIN, so an item lacking branch stock, a stock relation or purchase
        // data still gives a row, with nulls in those columns. An item with several parts gives
        // several rows, and the ordering lets a reader keep the first row for each ITEM_ID.
        ctx.Select(QStringLiteral(
            "SELECT I.ID AS ITEM_ID, B.ID AS BRANCH_ITEM_ID, B.QTY_ON_HAND, M.UOM_ID AS SMALLEST_UOM_ID, SU.CODE AS SMALLEST_CODE,"
            " V.STOCK_UOM_RELATION_ID AS RELATION_ID, R.UOM_ID AS STOCK_UOM_ID, RU.CODE AS STOCK_CODE, R.RATIO, P.PURCHASE_COST,"
            " V.INVENTORY_ASSETS_ACCOUNT_ID AS ACCOUNT_ID FROM DE_ITEMS I JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID"
            " LEFT JOIN DE_UOMS SU ON SU.ID = M.UOM_ID LEFT JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
            " LEFT JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID LEFT JOIN DE_UOM_RELATIONS R ON R.ID = V.STOCK_UOM_RELATION_ID"
            " LEFT JOIN DE_UOMS RU ON RU.ID = R.UOM_ID LEFT JOIN DE_PERFORMER_INFOS P ON P.ID = V.PERFORMER_INFO_ID"
            " WHERE I.CLASS_NAME = 'CDEBranchInventoryItem' ORDER BY I.ID, M.ID, V.ID, B.ID"));
    });
}

// The steps rely on rows stored earlier: both root items, the units, the accounts, the vendor and
// the items PAPER-A4, TONER-K, RIBBON-T and CONSULT. Within the function the order matters as
// well, since items are placed in the tree first and regrouped later.
void AddItemDemoData(db::Connection& connection)
{
    DemoItems demo(connection);
    const Variant branchRoot = demo.Root(true);
    const Variant approvedRoot = demo.Root(false);
    // The dozen is stocked now.
    Run(connection, QStringLiteral("UPDATE DE_UOMS SET STATUS = 1 WHERE CODE = 'DZ'"));
    // Puts the main company's existing items below the branch root, leaving out the CDEBranchItem
    // rows. It has to run before the items below are made, or it would pull the pens out of their
    // group and the approved items out of their own tree.
    Run(connection, QStringLiteral("UPDATE DE_ITEMS SET SUB_ITEM_OF_ID = :Root WHERE COMPANY_ID = 1 AND CLASS_NAME <> 'CDEBranchItem'"),
        {branchRoot});

    // The landed items' price and cost become their purchase and sales data.
    demo.Stock("PAPER-A4", {"3.00", "4.50", "5010", "4000"}, "BX", 5);
    demo.Stock("TONER-K", {"62.00", "89.99", "5010", "4000"}, "EA", 1);
    demo.Stock("RIBBON-T", {"4.00", "6.50", "5010", "4000"}, "EA", 1);
    // Bought from a consultant by the hour: a service performed by another has a cost.
    const DemoItems::Money consulting{"60.00", "120.00", "5000", "4100"};
    // The rate is null because it is not read when purchase and sales data are given.
    demo.Service("CONSULT", &consulting, nullptr);

    // A service a courier performs for the company.
    demo.NewItem("CDEBranchServiceItem", "DELIVERY", "Courier delivery", branchRoot, "EA");
    const DemoItems::Money courier{"15.00", "25.00", "5000", "4100"};
    // Service finds the item by its number, so the NewItem call above has to come first.
    demo.Service("DELIVERY", &courier, nullptr);

    // Pens stocked by the dozen (12 EA), 30 EA on hand, grouped with the paper.
    const Variant group = demo.NewItem("CDEProductGroup", "OFFICE", "Office supplies", branchRoot, nullptr);
    // The group has its own table keyed by the item, and no unit was passed for it because a group
    // is not measured.
    Run(connection, QStringLiteral("INSERT INTO DE_PRODUCT_GROUPS (ITEM_ID, GROUP_NAME) VALUES (:I, 'Office supplies')"), {group});
    demo.NewItem("CDEBranchInventoryItem", "PEN-BLK", "Ballpoint pens, black", group, "EA");
    // Stock runs first, as the argument, and returns the inventory key that the branch row needs.
    // The 30 on hand are single pens, so they amount to 2.5 of the dozens they are stocked in.
    demo.BranchStock(demo.Stock("PEN-BLK", {"0.80", "1.25", "5010", "4000"}, "DZ", 12), 30, "Shelf B2");
    // Moves the paper from the branch root, where the update above put it, into the group. This
    // gives the demo tree a third level: root, group, item.
    Run(connection, QStringLiteral("UPDATE DE_ITEMS SET SUB_ITEM_OF_ID = :G WHERE NUMBER = 'PAPER-A4'"), {group});

    // Items the company may stock, not stocked yet.
    demo.NewItem("CDEInventoryItem", "A-ENVELOPE", "Envelopes, C5", approvedRoot, "EA");
    // A box holds 50 envelopes. There is no BranchStock call for this item, so it has an inventory
    // part but no quantity on hand.
    demo.Stock("A-ENVELOPE", {"0.10", "0.25", "5010", "4000"}, "BX", 50);
    demo.NewItem("CDEServiceItem", "A-TRAINING", "Software training hour", approvedRoot, "HR");
    // With no purchase and sales data the service takes the other path in Service, with an account
    // and an hourly rate of its own.
    demo.Service("A-TRAINING", nullptr, "85.00");
}

}  // namespace lw::schema
