// The item editor and its frames on the demo database, opened through the manager.
#include "MasterDataFixture.h"

#include "masterdata/items/ItemFrames.h"
#include "masterdata/lists/ObjectEditFrame.h"
#include "masterdata/items/PerformerFrames.h"
#include "masterdata/items/UomRelationSync.h"
#include "masterdata/items/frmCDEMeasurableItem.h"
#include "masterdata/items/frmItem.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "shell/manage/Manage.h"
#include "support/core/Assertions.h"
#include "support/core/TempProgramDir.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The editor runs as a dialog inside EditObject, so a test hands Edit a script that works on the
// open window. What was stored is checked after Edit returns, when the window is done.
class ItemEditorTest : public MasterDataTest {
protected:
    // The tests name items by number and look the row ID up here, so they don't depend on the IDs
    // the demo data happens to use. The number goes in as a bound parameter.
    Variant ItemID(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ID FROM DE_ITEMS WHERE NUMBER = :N"), {QString::fromLatin1(number)});
    }
    // Runs the script in the item editor EditObject opens for the class and row.
    Variant Edit(const char* className, const Variant& id, const std::function<void(TfrmItem&)>& script)
    {
        // Stays empty for a null ID, and EditObject then gets a null object, which opens the
        // editor on a new item. Otherwise the object carries nothing but the ID of the stored row.
        std::unique_ptr<TEzAggregableObject> row;
        if (!id.IsNull()) {
            row = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEItem"));
            row->SetObjectID(id);
        }
        // The script has to be queued before EditObject is called, because that call doesn't
        // return until the dialog is closed. The cast is unchecked, so the class name given must
        // lead to a TfrmItem. A script must end by closing the window, with OK or reject.
        lw::test::Dialogs().Queue([&](QDialog& dialog) { script(static_cast<TfrmItem&>(dialog)); });
        Variant result;
        Manage().EditObject(QString::fromLatin1(className), row.get(), result);
        return result;
    }
    template <class T>
    static T* Frame(TfrmItem& window)
    {
        // Picks the first frame of the wanted type from those the window holds now. A pointer from
        // here is good until the item type changes, since that replaces the frames.
        for (TObjectEditFRame* frame : window.Frames())
            if (auto* typed = qobject_cast<T*>(frame))
                return typed;
        // This failure doesn't end the test; the caller gets null.
        ADD_FAILURE() << "no such frame";
        return nullptr;
    }
    static QStringList Types(TfrmItem& window)
    {
        // Keeps the order of the combo, so comparing the list also checks which type stands at
        // which index.
        QStringList names;
        for (int i = 0; i < window.cbType->count(); ++i)
            names << window.cbType->itemText(i);
        return names;
    }
};

TEST(ItemQuantityText, WholeStockUnitsAndTheRestInSmallestUnits)
{
    // With 12 to the box, 30 pieces are 2 boxes and 6 left over. When stock and smallest unit are
    // the same, one figure is shown, but the comparison is case-sensitive, so "ea" and "EA" count
    // as two units. A negative quantity shows as 0 and 0, and a ratio of 0 gives the same text as
    // a ratio of 1: 30 BX, 0 EA.
    const struct {
        int Qty, Ratio;
        const char *Stock, *Smallest, *Text;
    } cases[] = {
        {30, 12, "BX", "EA", "2 BX, 6 EA"}, {30, 12, "EA", "EA", "30 EA"},  {30, 12, "ea", "EA", "2 ea, 6 EA"},
        {-5, 12, "BX", "EA", "0 BX, 0 EA"}, {30, 0, "BX", "EA", "30 BX, 0 EA"}, {7, 1, "??", "EA", "7 ??, 0 EA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtyOnHandText(c.Qty, c.Ratio, QString::fromLatin1(c.Stock), QString::fromLatin1(c.Smallest)), QString::fromLatin1(c.Text))
            << c.Qty << " " << c.Stock;
}

// Relations as references to rows of a list, for the synchronisation alone.
class FakeRelations : public TUomRelationSet {
public:
    // Ref is the key by which a row remembers its relation. The position in the list won't do for
    // that, since Delete moves the later entries up.
    struct Relation {
        QString Ref, Ratio;
        Variant Uom;
    };
    std::vector<Relation> Items;
    // Goes up with every Add and never back on Delete, so a reference once given out is not used
    // for another relation.
    int Next = 0;
    int Count() const override { return int(Items.size()); }
    QString Reference(int index) const override { return Items[size_t(index)].Ref; }
    void Delete(int index) override { Items.erase(Items.begin() + index); }
    QString Add(const QString& ratio, const Variant& uom) override
    {
        // Appending keeps the list in order of creation, which the expected lists in the test rely
        // on.
        Items.push_back({QStringLiteral("r%1").arg(++Next), ratio, uom});
        return Items.back().Ref;
    }
    // Unit ID and ratio as text, "2x12" for unit 2 at ratio 12. The reference is left out, so a
    // relation that was deleted and added again shows here by its place in the list alone.
    QStringList Shown() const
    {
        QStringList out;
        for (const Relation& r : Items)
            out << QStringLiteral("%1x%2").arg(r.Uom.ToInt()).arg(r.Ratio);
        return out;
    }
};

TEST(UomRelationSync, TheRelationsFollowTheRowsAndTheSmallestUnit)
{
    // The relations, the rows and the smallest unit's reference carry over from one call to the
    // next, so each step below starts from the state the step before it left.
    FakeRelations relations;
    std::vector<TUomRow> rows;
    QString smallest;
    // A new item: one relation, the smallest unit's, ratio 1.
    SynchroniseRelations(rows, relations, smallest, 1);
    EXPECT_EQ(relations.Shown(), QStringList{QStringLiteral("1x1")});
    // A box of 12 is added once, however often the rows are synchronised.
    rows.push_back({QStringLiteral("BX,Box"), QStringLiteral("12"), QString(), 2});
    SynchroniseRelations(rows, relations, smallest, 1);
    // The second call with the same rows must find the box's relation again and not add another
    // one.
    SynchroniseRelations(rows, relations, smallest, 1);
    EXPECT_EQ(relations.Shown(), (QStringList{QStringLiteral("1x1"), QStringLiteral("2x12")}));
    // The synchronisation writes the new relation's reference back into the row; that is how the
    // next call knows the row already has one.
    EXPECT_FALSE(rows[0].RelationId.isEmpty());
    // Deleting the row deletes its relation; the smallest unit's stays.
    rows.clear();
    // The dozen has the same ratio as the box but an empty reference, so it counts as a new row:
    // 2x12 goes and 6x12 comes. A match by ratio would have kept the box's relation.
    rows.push_back({QStringLiteral("DZ,Dozen"), QStringLiteral("12"), QString(), 6});
    SynchroniseRelations(rows, relations, smallest, 1);
    EXPECT_EQ(relations.Shown(), (QStringList{QStringLiteral("1x1"), QStringLiteral("6x12")}));
    // A new smallest unit: the old smallest relation goes, one of ratio 1 comes.
    smallest.clear();
    // With its reference cleared and unit 3 as the smallest, nothing claims 1x1 any longer. The
    // dozen's relation is kept, and 3x1 stands behind it because it was added last.
    SynchroniseRelations(rows, relations, smallest, 3);
    EXPECT_EQ(relations.Shown(), (QStringList{QStringLiteral("6x12"), QStringLiteral("3x1")}));
}

TEST_F(ItemEditorTest, EachModeListsItsTypesAndPreselectsTheDefault)
{
    // Index 2 is the last entry in all three lists, but it means Product Group for the approved
    // inventory and Branch Inventory Part for the two branch classes.
    const struct {
        const char* Class;
        QStringList Types;
    } cases[] = {
        {"ApprovedInventory", {"Service", "Inventory Part", "Product Group"}},
        {"CDEItem", {"Product Group", "Branch Service", "Branch Inventory Part"}},
        {"BranchInventory", {"Product Group", "Branch Service", "Branch Inventory Part"}},
    };
    for (const auto& c : cases) {
        const Variant result = Edit(c.Class, Variant::Null(), [&](TfrmItem& window) {
            EXPECT_EQ(Types(window), c.Types) << c.Class;
            EXPECT_EQ(window.cbType->currentIndex(), 2) << c.Class;
            EXPECT_EQ(window.windowTitle(), QStringLiteral("New Item"));
            EXPECT_TRUE(window.cbType->isEnabled());
            window.reject();
        });
        // A rejected window hands no ID back to the opener, so the result keeps its initial null.
        EXPECT_TRUE(result.IsNull());
    }
}

TEST_F(ItemEditorTest, AStoredPartOpensOnItsTypeWithItsQuantityAndParent)
{
    // The type can't be changed once an item is stored, hence the disabled combo. The four frames
    // are those of a branch inventory part; a product group has two.
    Edit("CDEItemInfo", ItemID("PEN-BLK"), [&](TfrmItem& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Edit Item "));
        EXPECT_FALSE(window.cbType->isEnabled());
        EXPECT_EQ(window.cbType->currentText(), QStringLiteral("Branch Inventory Part"));
        EXPECT_EQ(window.Frames().size(), 4u);
        EXPECT_FALSE(window.QntityLabel->isHidden());
        // 30 pieces on hand with 12 to the dozen: 2 DZ and 6 EA.
        EXPECT_EQ(window.edtCnty->text(), QStringLiteral("2 DZ, 6 EA"));
        auto* common = Frame<TFrameCDEItem>(window);
        EXPECT_EQ(common->NumberEdit->text(), QStringLiteral("PEN-BLK"));
        EXPECT_EQ(GetComboValue(common->cbSubitem), ItemID("OFFICE"));
        auto* inventory = Frame<TFrameCDEInventoryItem>(window);
        EXPECT_EQ(inventory->cbStockUOMRelation->currentText(), QStringLiteral("DZ, Dozen"));
        EXPECT_EQ(inventory->Perfomer->PurchsaCostEdit->Value(), lw::Currency::FromString(QStringLiteral("0.80")));
        EXPECT_EQ(inventory->Perfomer->lblAccount->text(), QStringLiteral("COGS Acc&ount:"));
        window.reject();
    });
}

TEST_F(ItemEditorTest, SavingABranchPartKeepsTheApprovedItemItWasTakenFrom)
{
    // Leads from an item's number through its measurable item to its inventory item, the ID by
    // which the branch table refers to both the part and its source.
    const QString inventoryPart = QStringLiteral("SELECT V.ID FROM DE_INVENTORY_ITEMS V JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID"
                                                 " JOIN DE_ITEMS I ON I.ID = M.ITEM_ID WHERE I.NUMBER = :N");
    const Variant approved = Scalar(inventoryPart, {QStringLiteral("A-ENVELOPE")});
    const Variant branchPart = Scalar(inventoryPart, {QStringLiteral("PEN-BLK")});
    // Without an approved part the link would be set to null, and the comparison at the end would
    // hold even if saving had dropped it.
    ASSERT_FALSE(approved.IsEmptyOrNull());
    // The link is written straight to the table before the editor opens, so it is part of what the
    // editor loads. No field is touched before OK; a save that wrote the row afresh without the
    // link would lose it.
    Exec(QStringLiteral("UPDATE DE_BRANCH_INVENTORY_ITEMS SET SOURCE_INVENTORY_ITEM_ID = :A WHERE INVENTORY_ITEM_ID = :B"), {approved, branchPart});
    Edit("CDEItemInfo", ItemID("PEN-BLK"), [&](TfrmItem& window) { window.btnOK->click(); });
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SOURCE_INVENTORY_ITEM_ID FROM DE_BRANCH_INVENTORY_ITEMS WHERE INVENTORY_ITEM_ID = :B"), {branchPart}),
              approved);
}

TEST_F(ItemEditorTest, ChangingTheTypeOfANewItemDiscardsItsFrames)
{
    Edit("CDEItem", Variant::Null(), [&](TfrmItem& window) {
        Frame<TFrameCDEItem>(window)->NumberEdit->setText(QStringLiteral("TYPED"));
        // Index 0 is Product Group in this mode. The change throws away the frames of the part,
        // along with the number just typed.
        window.cbType->setCurrentIndex(0);
        EXPECT_EQ(window.ItemClassName(), QStringLiteral("CDEProductGroup"));
        EXPECT_EQ(window.Frames().size(), 2u);
        // Must be fetched again: the frame found before the type change has been replaced.
        auto* common = Frame<TFrameCDEItem>(window);
        EXPECT_TRUE(common->NumberEdit->text().isEmpty());
        // The group's number is its code.
        EXPECT_EQ(common->NumberLabel->text(), QStringLiteral("&Code:"));
        // Description and group name are filled in so that the blank code is the one thing left to
        // complain about.
        common->DescriptionMemo->setPlainText(QStringLiteral("Cleaning"));
        Frame<TFrameCDEProductGroup>(window)->GroupNameEdit->setText(QStringLiteral("Cleaning"));
        window.btnOK->click();
        // The message names the field by the label shown for a group, "Code", and not as a number.
        // The window stays open after the refusal, so the script has to reject it.
        EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Cannot Save. The \"Code\" cannot be blank.\r\nPlease specify a \"Code\""));
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning"));
        window.reject();
    });
}

TEST_F(ItemEditorTest, ANewPartIsSavedWithItsWholeChainInOneTransaction)
{
    // Makes the save fail at the unit relations, part of the way down the chain of tables.
    // Anything written before that point must then be undone, which the digest shows.
    FailWrites("DE_UOM_RELATIONS");
    const QString before = Digest();
    const Variant result = Edit("CDEItem", Variant::Null(), [&](TfrmItem& window) {
        ASSERT_EQ(window.ItemClassName(), QStringLiteral("CDEBranchInventoryItem"));
        auto* common = Frame<TFrameCDEItem>(window);
        common->NumberEdit->setText(QStringLiteral("CLIP-S"));
        common->DescriptionMemo->setPlainText(QStringLiteral("Paper clips, small"));
        auto* units = Frame<TFrameCDEMeasurebleItem>(window);
        EXPECT_EQ(units->cbUOM->currentText().left(2), QStringLiteral("EA"));
        // Adds a box of 100 beside the smallest unit. From then on the box is no longer offered
        // for another row, so a unit can't be entered twice.
        units->AddRow(Scalar(QStringLiteral("SELECT ID FROM DE_UOMS WHERE CODE = 'BX'")), QStringLiteral("100"));
        EXPECT_FALSE(units->OfferedUnits().contains(Scalar(QStringLiteral("SELECT ID FROM DE_UOMS WHERE CODE = 'BX'")).ToInt()));
        auto* inventory = Frame<TFrameCDEInventoryItem>(window);
        // The stock unit combo follows the unit rows although nothing is saved yet: index 0 is the
        // smallest unit and index 1 the new box.
        ASSERT_EQ(inventory->cbStockUOMRelation->count(), 2);
        inventory->cbStockUOMRelation->setCurrentIndex(1);
        TFramePerfomerInfo* money = inventory->Perfomer;
        money->PurchsaCostEdit->SetValue(lw::Currency::FromString(QStringLiteral("0.02")));
        money->SellPriceEdit->SetValue(lw::Currency::FromString(QStringLiteral("0.05")));
        SetComboValue(money->cbPreferredVendor, Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'V-OFFICE'")));
        // The company's default accounts are chosen for a new part.
        EXPECT_FALSE(GetComboValue(money->cbPurchAccount).IsEmptyOrNull());
        EXPECT_FALSE(GetComboValue(inventory->cbInventory).IsEmptyOrNull());

        window.btnOK->click();
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning"));
        // The failed save leaves the database as it was and the window open with its input.
        EXPECT_EQ(Digest(), before);
        EXPECT_EQ(common->NumberEdit->text(), QStringLiteral("CLIP-S"));
        // Both kinds of write are allowed again so that the second click can go through on the
        // same window and the same frames. This shows that the failed attempt left no half-saved
        // state in the objects.
        AllowWrites("DE_UOM_RELATIONS", "INSERT");
        AllowWrites("DE_UOM_RELATIONS", "UPDATE");
        window.btnOK->click();
    });
    const Variant id = ItemID("CLIP-S");
    ASSERT_FALSE(id.IsNull());
    // After a save the opener gets the ID of the new item.
    EXPECT_EQ(result, id);
    // No parent was chosen, so the item hangs below the branch's root item.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CLASS_NAME || ' ' || STATUS || ' ' || (SELECT NUMBER FROM DE_ITEMS P WHERE P.ID = I.SUB_ITEM_OF_ID)"
                                    " FROM DE_ITEMS I WHERE ID = :I"),
                     {id})
                  .ToString(),
              QStringLiteral("CDEBranchInventoryItem 1 BI:Harbor Lane Consulting"));
    // Ordered by ID, the smallest unit at ratio 1 comes first and the box follows.
    EXPECT_EQ(Joined(QStringLiteral("SELECT U.CODE || 'x' || R.RATIO FROM DE_UOM_RELATIONS R JOIN DE_UOMS U ON U.ID = R.UOM_ID"
                                    " JOIN DE_MEASURABLE_ITEMS M ON M.ID = R.MEASURABLE_ITEM_ID WHERE M.ITEM_ID = :I ORDER BY R.ID"),
                     {id}, QStringLiteral(" ")),
              QStringLiteral("EAx1 BXx100"));
    // The inner joins run through every table of the chain, so a missing link anywhere would give
    // no row at all. The BX shows that the stock unit points at the relation created in the same
    // save. The cost of 0.02 and the price of 0.05 read as 200 and 500 in the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT U.CODE || ' ' || P.PURCHASE_COST || ' ' || P.SELL_PRICE FROM DE_MEASURABLE_ITEMS M"
                                    " JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID JOIN DE_UOM_RELATIONS R ON R.ID = V.STOCK_UOM_RELATION_ID"
                                    " JOIN DE_UOMS U ON U.ID = R.UOM_ID JOIN DE_PERFORMER_INFOS P ON P.ID = V.PERFORMER_INFO_ID"
                                    " JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID WHERE M.ITEM_ID = :I"),
                     {id})
                  .ToString(),
              QStringLiteral("BX 200 500"));
}

TEST_F(ItemEditorTest, APurchaseAndSalesCheckRefusesInOrder)
{
    Edit("ApprovedInventory", Variant::Null(), [&](TfrmItem& window) {
        window.cbType->setCurrentIndex(1);
        TFramePerfomerInfo* money = Frame<TFrameCDEInventoryItem>(window)->Perfomer;
        // Calls the check directly, without the OK button, and returns the text of what it raises,
        // or "(nothing raised)". Each step below mends the last refusal and moves on to the next
        // field, so the sequence pins the order of the checks.
        const auto refusal = [&] { return lw::test::RaisedText([&] { money->Validate(); }); };
        money->PurchsaCostEdit->clear();
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Cost\" cannot be blank.\r\n Please specify a \"Cost\""));
        // An empty field and a zero are told apart: clear() gives "blank", a currency of 0 gives
        // "zero".
        money->PurchsaCostEdit->SetValue(lw::Currency());
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Cost\" cannot be zero.\r\n Please specify a \"Cost\""));
        money->PurchsaCostEdit->SetValue(lw::Currency::FromInt(-1));
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Cost\" cannot be less than zero.\r\n Please specify a \"Cost\""));
        money->PurchsaCostEdit->SetValue(lw::Currency::FromInt(1));
        money->cbPurchAccount->setCurrentIndex(-1);
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Account\" cannot be blank.\r\nPlease choose a \"Account\""));
        money->cbPurchAccount->setCurrentIndex(0);
        // The vendor needs no clearing first, as a new part starts without one.
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Prefered Vendor\" cannot be blank.\r\nPlease choose a \"Prefered Vendor\""));
        money->cbPreferredVendor->setCurrentIndex(0);
        money->cbPurchaseUomRelation->setCurrentIndex(-1);
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Purchase Uom\" cannot be blank.\r\nPlease choose a \"Purchase Uom\""));
        money->cbPurchaseUomRelation->setCurrentIndex(0);
        money->SellPriceEdit->clear();
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Sales Price\" cannot be blank.\r\n Please specify a \"Sales Price\""));
        // A price of 0 is accepted.
        money->SellPriceEdit->SetValue(lw::Currency());
        money->cbSellAccount->setCurrentIndex(-1);
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Income Account\" cannot be blank.\r\nPlease choose a \"Income Account\""));
        money->cbSellAccount->setCurrentIndex(0);
        money->cbSellUomRelation->setCurrentIndex(-1);
        EXPECT_EQ(refusal(), QStringLiteral("Cannot Save. The \"Sell Uom\" cannot be blank.\r\nPlease choose a \"Sell Uom\""));
        money->cbSellUomRelation->setCurrentIndex(0);
        EXPECT_EQ(refusal(), QStringLiteral("(nothing raised)"));
        window.reject();
    });
}

TEST_F(ItemEditorTest, AParentIsRefusedWhenItIsTheItemOrBelowItAndNoParentMeansTheRoot)
{
    Edit("CDEItemInfo", ItemID("OFFICE"), [&](TfrmItem& window) {
        auto* common = Frame<TFrameCDEItem>(window);
        // Entry 0 stands for "no parent". The entries hold several columns divided by tabs, so the
        // text is cut at the first tab.
        EXPECT_EQ(common->cbSubitem->currentIndex(), 0);
        EXPECT_EQ(common->cbSubitem->currentText().section(QLatin1Char('\t'), 0, 0), QStringLiteral("<<No parent item>>"));
        // PEN-BLK lies below OFFICE, so taking either as the parent would close a loop in the
        // tree. The refusal puts the combo back on entry 0.
        for (const char* parent : {"OFFICE", "PEN-BLK"}) {
            SetComboValue(common->cbSubitem, ItemID(parent));
            EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("You cannot choose this Item")) << parent;
            EXPECT_EQ(common->cbSubitem->currentIndex(), 0) << parent;
        }
        window.btnOK->click();
    });
    // "No parent" is not stored as null: the item is put below the branch's root item.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT P.NUMBER FROM DE_ITEMS I JOIN DE_ITEMS P ON P.ID = I.SUB_ITEM_OF_ID WHERE I.NUMBER = 'OFFICE'")).ToString(),
              QStringLiteral("BI:Harbor Lane Consulting"));
}

TEST_F(ItemEditorTest, AThirdPartyServiceKeepsPurchaseAndSalesDataAndNoAccountAndBack)
{
    // COUNT of a column skips nulls, so the text tells which of the two references the service row
    // has set.
    const auto state = [&](const Variant& id) {
        return Scalar(QStringLiteral("SELECT 'account ' || COUNT(S.ACCOUNT_ID) || ' performer ' || COUNT(S.PERFORMER_INFO_ID)"
                                     " FROM DE_SERVICE_ITEMS S JOIN DE_MEASURABLE_ITEMS M ON M.ID = S.MEASURABLE_ITEM_ID WHERE M.ITEM_ID = :I"),
                      {id})
            .ToString();
    };
    Edit("CDEItem", Variant::Null(), [&](TfrmItem& window) {
        window.cbType->setCurrentIndex(1);
        ASSERT_EQ(window.ItemClassName(), QStringLiteral("CDEBranchServiceItem"));
        auto* common = Frame<TFrameCDEItem>(window);
        common->NumberEdit->setText(QStringLiteral("MOVING"));
        common->DescriptionMemo->setPlainText(QStringLiteral("Office moving"));
        auto* frame = Frame<TFrameCDEServiceItem>(window);
        EXPECT_TRUE(frame->Perfomer->isHidden());
        // Ticking the box swaps the panels: purchase and sales data appear and the service's own
        // account goes. A click is used because it also sends the signals a user's click would.
        frame->cbPerfomer->click();
        EXPECT_FALSE(frame->Perfomer->isHidden());
        EXPECT_TRUE(frame->AccountPanel->isHidden());
        frame->Perfomer->PurchsaCostEdit->SetValue(lw::Currency::FromInt(300));
        frame->Perfomer->SellPriceEdit->SetValue(lw::Currency::FromInt(450));
        frame->Perfomer->cbPreferredVendor->setCurrentIndex(0);
        window.btnOK->click();
    });
    const Variant id = ItemID("MOVING");
    ASSERT_FALSE(id.IsNull());
    EXPECT_EQ(state(id), QStringLiteral("account 0 performer 1"));
    Edit("CDEItemInfo", id, [&](TfrmItem& window) {
        auto* frame = Frame<TFrameCDEServiceItem>(window);
        EXPECT_TRUE(frame->cbPerfomer->isChecked());
        // Unticking takes the service back to a rate and an account of its own. The rate starts at
        // 0, and after saving the reference to the purchase and sales data is gone.
        frame->cbPerfomer->click();
        EXPECT_EQ(frame->RateEdit->Value(), lw::Currency());
        frame->cbAccount->setCurrentIndex(1);
        window.btnOK->click();
    });
    EXPECT_EQ(state(id), QStringLiteral("account 1 performer 0"));
}

TEST_F(ItemEditorTest, DefinitionsThatMakeNoWindowAreReportedToTheOpener)
{
    QFile file(QStringLiteral(LW_DATA_DIR "/ListDefinition.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each case starts from the real definitions and renames one thing, so the message can be put
    // down to that change. Were the searched text no longer in the file, nothing would be raised
    // and the case would fail.
    const QByteArray definitions = file.readAll();
    const struct {
        const char* name;
        QByteArray xml;
        const char* text;
    } cases[] = {
        {"no frames", QByteArray(definitions).replace("Name=\"Frames\"", "Name=\"NoFrames\""), "Root Object Definition Element not found."},
        {"no set", QByteArray(definitions).replace("Name=\"CDEBranchInventoryItem\" ClassName=\"FrameSet\"", "Name=\"X\" ClassName=\"FrameSet\""),
         "Cannot find Set."},
        {"no frame", QByteArray(definitions).replace("Value=\"TFrameCDEBranchInventoryItem\"", "Value=\"TFrameNowhere\""),
         "Cannot create frame: TFrameNowhere"},
    };
    for (const auto& c : cases) {
        // A folder per case, so no definitions from the case before are left over. The file must
        // be in place before the window is asked for.
        lw::test::TempProgramDir folder;
        folder.WriteFile(QStringLiteral("ListDefinition.xml"), c.xml);
        EXPECT_EQ(lw::test::RaisedText([] { TfrmItem::CreateForObject(nullptr, 1, nullptr); }), QString::fromLatin1(c.text)) << c.name;
    }
}

}  // namespace
