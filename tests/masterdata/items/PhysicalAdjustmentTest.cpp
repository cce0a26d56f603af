// The physical count: its quantity arithmetic as a table, and the page opened through its
// navigator address on the demo database, driven by its combo, editors and button.

#include "MasterDataFixture.h"

#include "masterdata/items/frmPhysicalAdjustment.h"
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/grids/LVEditingHelper.h"
#include "controls/manager/ManageUtils.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/ProcCatalog.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "support/core/ScriptedBoxes.h"
#include "support/core/TestDoubles.h"
#include "support/db/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Url = QStringLiteral("acc://ledgerwick/items/Physical_Adjustment/PhysicalAdjustment.frm");

TEST(PhysicalAdjustmentArithmetic, QuantitiesSplitAndEditsTruncateTowardZero)
{
    // The edited column and the typed value, then the quantity on hand, the count before the edit
    // and the ratio; after is the count expected. The four shown figures are new stock, new
    // smallest, difference stock and difference smallest.
    struct Case {
        const char* name;
        int column, value, current, before, ratio, after;
        TShownQuantities shown;
    } const cases[] = {
        {"new stock of a dozen keeps the rest", colNewStock, 3, 30, 30, 12, 42, {3, 6, 1, 0}},
        {"difference smallest", colDiffSmallest, -1, 30, 42, 12, 41, {3, 5, 0, 11}},
        {"new smallest keeps the stock units", colNewSmallest, 7, 30, 42, 12, 43, {3, 7, 1, 1}},
        {"difference stock keeps the smallest difference", colDiffStock, -2, 30, 41, 12, 17, {1, 5, -1, -1}},
        {"a negative count splits toward zero", colNewSmallest, -13, 30, 0, 12, -13, {-1, -1, -3, -7}},
        {"ratio 1", colNewStock, 10, 8, 8, 1, 10, {10, 0, 2, 0}},
        {"another column leaves N", 3, 99, 30, 42, 12, 42, {3, 6, 1, 0}},
    };
    for (const Case& c : cases) {
        const int after = EditedQuantity(c.column, c.value, c.current, c.before, c.ratio);
        EXPECT_EQ(after, c.after) << c.name;
        // Both differences are measured against the quantity on hand, not against the count before
        // the edit.
        const TShownQuantities shown = ShownQuantities(c.current, after, c.ratio);
        EXPECT_EQ(std::tie(shown.NewStock, shown.NewSmallest, shown.DiffStock, shown.DiffSmallest),
                  std::tie(c.shown.NewStock, c.shown.NewSmallest, c.shown.DiffStock, c.shown.DiffSmallest))
            << c.name;
    }
    struct Move {
        // A negative count doesn't subtract plainly: 30 counted as -1 moves -30 and not -31, since
        // no more than what is there can go out. Equal figures move nothing, even when both are
        // negative.
        int current, counted, moved;
    } const moves[] = {{30, 30, 0}, {30, 42, 12}, {30, 0, -30}, {30, -1, -30}, {-5, -1, -5}, {0, -1, 0}, {-5, -5, 0}};
    for (const Move& m : moves)
        EXPECT_EQ(AdjustmentDifference(m.current, m.counted), m.moved) << m.current << " counted " << m.counted;
}

// Drives the page through the widgets a user would touch and reads the outcome from the lines, the
// database and the ledger. A line has to be selected for Pick and the editors to act on it.
class PhysicalAdjustmentTest : public MasterDataTest {
protected:
    // The page does part of its work in queued events, and handling one may queue another, so
    // several rounds are run before anything is read.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The page, opened as the navigator opens it.
    TfrmPhysicalAdjustment* OpenPage()
    {
        Manage().OpenPage(Url, false);
        Settle();
        // The page is found as a child of the main window. More than one would mean that opening
        // it left an older page behind. Null comes back when there is none, which the tests assert
        // against.
        const auto pages = Main()->findChildren<TfrmPhysicalAdjustment*>();
        EXPECT_EQ(pages.size(), 1);
        return pages.isEmpty() ? nullptr : pages.first();
    }

    // Picks the item of that number in the combo, for the selected line.
    static void Pick(TfrmPhysicalAdjustment* page, const char* number)
    {
        for (int i = 0; i < page->cbSubItems->ItemRecordCount(); ++i) {
            // A record of the combo may have no item, hence the null check before its number is
            // read.
            TEzAggregableObject* item = page->cbSubItems->GetItemRecord(i).Item;
            if (item && item->GetPropertyByName(QStringLiteral("Number"))->GetAsString() == QLatin1String(number)) {
                page->cbSubItems->SelectObject(item);
                Settle();
                return;
            }
        }
        ADD_FAILURE() << "no item " << number;
    }

    // Types into an in-place editor of the selected line and presses Enter.
    static void Type(QLineEdit* edit, const char* text)
    {
        // Setting the text alone doesn't commit it; the Enter key does. sendEvent delivers the key
        // at once and doesn't take ownership, so the event can live on the stack.
        edit->setText(QString::fromLatin1(text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        Settle();
    }

    static void Add(TfrmPhysicalAdjustment* page)
    {
        // The new line is empty and becomes the selected one, so the next Pick fills it.
        page->miAdd->trigger();
        Settle();
    }

    // Picks the item and types its count into the field.
    static void Count(TfrmPhysicalAdjustment* page, const char* number, QLineEdit* field, const char* quantity)
    {
        // The item comes first, because its ratio decides how the typed figure turns into a
        // quantity.
        Pick(page, number);
        Type(field, quantity);
    }
    // Counts the item and adds its line.
    static void CountAndAdd(TfrmPhysicalAdjustment* page, const char* number, QLineEdit* field, const char* quantity)
    {
        Count(page, number, field, quantity);
        Add(page);
    }

    // The cells as displayed: the item, the quantity on hand, then four pairs of figure and unit
    // for new stock, new smallest, difference stock and difference smallest.
    static QStringList Row(TfrmPhysicalAdjustment* page, int row)
    {
        QStringList cells;
        const QAbstractItemModel* model = page->lvSubItems->model();
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(row, c).data().toString();
        return cells;
    }

    static QStringList Items(TfrmPhysicalAdjustment* page)
    {
        QStringList items;
        // A line without an item gives an empty string and not a gap, so the positions match the
        // rows of the page.
        for (const auto& line : page->Lines())
            items << (line->HasItem() ? line->ItemInfo->GetPropertyByName(QStringLiteral("Number"))->GetAsString() : QString());
        return items;
    }

    // Shares its name with the helper that enters a count; the argument list tells the two apart.
    int Count(const QString& sql, const QVector<Variant>& values = {}) { return Scalar(sql, values).ToInt(); }
    Currency Money(const QString& sql, const QVector<Variant>& values = {}) { return Scalar(sql, values).ToCurrency(); }
    Variant BranchItem(const char* number)
    {
        // The journal and the quantity on hand hang on the branch's inventory row, which is
        // reached from the item's number through the measurable and the inventory item.
        return Scalar(QStringLiteral("SELECT B.ID FROM DE_BRANCH_INVENTORY_ITEMS B JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID"
                                     " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                                     " WHERE I.NUMBER = :N"),
                      {QString::fromLatin1(number)});
    }
    int OnHand(const char* number)
    {
        return int(Scalar(QStringLiteral("SELECT QTY_ON_HAND FROM DE_BRANCH_INVENTORY_ITEMS WHERE ID = :Id"), {BranchItem(number)})
                       .ToDouble());
    }
    int BalanceCheck()
    {
        Variant check;
        Manage().DataProvider()->ExecProc(QStringLiteral("ae_balance_check"), QString(), {}, check);
        return check.ToInt();
    }
    // The journal rows written since this was called.
    void MarkJournal() { FJournalMark = Count(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM DE_INVENTORY_CONTROL_JOURNAL")); }
    // The item's one new journal row and its entry: the inventory asset moved against net
    // equity by the row's cost, in two lines.
    void ExpectPosted(const char* number, int in, int out, const char* uom, int ratio, const Currency& cost)
    {
        // Adds the item's number to a failure in here, since one test checks several items.
        SCOPED_TRACE(number);
        // The common tail of the queries below. The mark keeps rows that were there before the
        // posting out of the result.
        const QString row = QStringLiteral(" FROM DE_INVENTORY_CONTROL_JOURNAL WHERE BRANCH_INVENTORY_ITEM_ID = :B AND ID > :Mark");
        const QVector<Variant> key{BranchItem(number), FJournalMark};
        // Checked first, because the queries that follow read a single value and rely on there
        // being one row. It also catches a line posted twice.
        ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*)") + row, key), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT IN_QTY") + row, key), in);
        EXPECT_EQ(Count(QStringLiteral("SELECT OUT_QTY") + row, key), out);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT U.CODE FROM DE_UOMS U WHERE U.ID = (SELECT TRANS_UOM_ID") + row + QLatin1Char(')'), key)
                      .ToString(),
                  QLatin1String(uom));
        EXPECT_EQ(Count(QStringLiteral("SELECT TRANS_RATIO") + row, key), ratio);
        EXPECT_EQ(Money(QStringLiteral("SELECT TOTAL_COST") + row, key), cost);
        EXPECT_EQ(Count(QStringLiteral("SELECT COMPANY_ID") + row, key), 1);
        const Variant entry = Scalar(QStringLiteral("SELECT OPERATION_ID") + row, key);
        // Without the entry's ID the ledger checks below would have nothing to look up.
        ASSERT_FALSE(entry.IsEmptyOrNull());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SOURCE_NUMBER FROM AE_GJ_HEADERS WHERE ID = :Id"), {entry}).ToString(),
                  QLatin1String(number));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE OPERATION_ID = :Id"), {entry}), 2);
        // A side that is null, or has no line, reads as 0, so the side left empty can be compared
        // in the same way as the one that is filled.
        const auto side = [&](const char* column, const Variant& account) {
            const Variant value = Scalar(QStringLiteral("SELECT %1 FROM AE_GJ_LINES WHERE OPERATION_ID = :Id AND ACCOUNT_ID = :A")
                                             .arg(QLatin1String(column)),
                                         {entry, account});
            return value.IsEmptyOrNull() ? Currency() : value.ToCurrency();
        };
        const Variant asset = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1300'"));
        const Variant equity = CompanyDefaultAccount(QStringLiteral("Net Equity"));
        // Stock coming in debits the asset and credits equity; stock going out does the reverse.
        // 11 pens in at 8.80 give an asset debit and an equity credit of 8.80, with 0 on the two
        // other sides.
        EXPECT_EQ(side("DEBIT", asset), in > 0 ? cost : Currency());
        EXPECT_EQ(side("CREDIT", asset), out > 0 ? cost : Currency());
        EXPECT_EQ(side("CREDIT", equity), in > 0 ? cost : Currency());
        EXPECT_EQ(side("DEBIT", equity), out > 0 ? cost : Currency());
    }

    // At 0, before MarkJournal has run, the whole journal would count as new.
    int FJournalMark = 0;
};

TEST_F(PhysicalAdjustmentTest, ACountEnteredAsNewStockOrDifferenceIsPostedBalancedAndThePageStartsOver)
{
    TfrmPhysicalAdjustment* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Physical Adjustment"));
    ASSERT_EQ(page->Lines().size(), 1u);
    Pick(page, "PEN-BLK");
    EXPECT_EQ(Row(page, 0).mid(0, 2), (QStringList{"PEN-BLK, Ballpoint pens, black", "2 DZ, 6 EA"}));
    // A freshly picked item starts with the count equal to the quantity on hand, so a line left
    // alone means no change.
    EXPECT_EQ(page->Lines()[0]->New, 30);

    // 3 dozen in place of 2, with the 6 loose pens kept: 3 x 12 + 6 = 42.
    Type(page->edtNewStockQuantity, "3");
    EXPECT_EQ(page->Lines()[0]->New, 42);
    EXPECT_EQ(Row(page, 0).mid(2), (QStringList{"3", "DZ", "6", "EA", "1", "DZ", "0", "EA"}));
    EXPECT_EQ(page->edtDiffStockQuantity->text(), QStringLiteral("1"));
    EXPECT_EQ(page->edtDiffSmallQuantity->text(), QStringLiteral("0"));
    // The difference stood at 1 dozen and 0, so this makes it 12 - 1 = 11 and the count 41.
    Type(page->edtDiffSmallQuantity, "-1");
    EXPECT_EQ(page->Lines()[0]->New, 41);
    Type(page->edtNewSmallQuantity, "x");   // not a number: N stays
    EXPECT_EQ(page->Lines()[0]->New, 41);

    const int entries = Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS"));
    MarkJournal();
    page->btnApply->click();
    Settle();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    // 41 counted against 30 brings 11 in, at 0.80 apiece: 8.80. The quantity is in pieces although
    // the row names the dozen and its ratio of 12.
    ExpectPosted("PEN-BLK", 11, 0, "DZ", 12, Currency::FromString(QStringLiteral("8.80")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")), entries + 1);
    EXPECT_EQ(OnHand("PEN-BLK"), 41);
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
    EXPECT_EQ(StockOffTheBooks(), QString());
    // Started over: one empty line.
    ASSERT_EQ(page->Lines().size(), 1u);
    EXPECT_FALSE(page->Lines()[0]->HasItem());
}

TEST_F(PhysicalAdjustmentTest, AGroupAddsItsUnlistedItemsAndInactiveOrDuplicateItemsAreRefused)
{
    TfrmPhysicalAdjustment* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Pick(page, "PEN-BLK");
    Add(page);
    // PEN-BLK has a line already and is passed over, so PAPER-A4 alone takes the place of the
    // group.
    Pick(page, "OFFICE");   // holds PAPER-A4 and PEN-BLK
    EXPECT_EQ(Items(page), (QStringList{"PEN-BLK", "PAPER-A4"}));
    EXPECT_EQ(page->EditingHelper()->SelectedRow(), 1);
    EXPECT_EQ(page->cbSubItems->GetSelectedObject(), page->Lines()[1]->ItemInfo);
    // 22 boxes and none loose are 110 sheets' packs at 5 to the box, and the count starts there.
    EXPECT_EQ(Row(page, 1).mid(1, 2), (QStringList{"22 BX, 0 EA", "22"}));
    EXPECT_EQ(page->Lines()[1]->New, 110);

    // Depth first, each find inserted at the group's place: the later finds stand first.
    Add(page);
    Pick(page, "BI:Harbor Lane Consulting");   // the branch root; RIBBON-T, inactive, comes with it
    EXPECT_EQ(Items(page), (QStringList{"PEN-BLK", "PAPER-A4", "RIBBON-T", "TONER-K"}));

    // The two refusals end differently. The inactive item's empty line is removed again, leaving
    // four lines with the last selected. For the duplicate the empty line stays, and the selection
    // jumps to row 3, where TONER-K already stands.
    const struct {
        const char* number;
        const char* text;
        QStringList items;
        int selected;
    } refusals[] = {
        {"RIBBON-T", "This item is not active to be selected! ", {"PEN-BLK", "PAPER-A4", "RIBBON-T", "TONER-K"}, 3},
        {"TONER-K", "Item already selected", {"PEN-BLK", "PAPER-A4", "RIBBON-T", "TONER-K", ""}, 3},
    };
    for (const auto& r : refusals) {
        Add(page);
        // Taken after Add and before Pick, so the one new box can be put down to the pick.
        const size_t boxes = lw::test::Boxes().Shown().size();
        Pick(page, r.number);
        ASSERT_EQ(lw::test::Boxes().Shown().size(), boxes + 1) << r.number;
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning"));
        EXPECT_EQ(lw::test::Boxes().Last().Text, QLatin1String(r.text));
        EXPECT_EQ(Items(page), r.items) << r.number;
        EXPECT_EQ(page->EditingHelper()->SelectedRow(), r.selected) << r.number;
    }
    EXPECT_TRUE(page->btnApply->isEnabled());
    // The limit of 10 keeps a delete that removes nothing from looping for ever.
    for (int i = 0; i < 10 && !page->Lines().empty(); ++i) {
        page->miDelete->trigger();
        Settle();
    }
    EXPECT_TRUE(page->Lines().empty());
    EXPECT_FALSE(page->btnApply->isEnabled());
    EXPECT_FALSE(page->miDelete->isEnabled());
}

TEST_F(PhysicalAdjustmentTest, ANegativeCountTakesEverythingOutAndUnchangedLinesWriteNothing)
{
    TfrmPhysicalAdjustment* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Pick(page, "PEN-BLK");
    // This leaves 0 dozen and the 6 loose pens. The next edit replaces those 6 by -1, and 0 x 12 -
    // 1 = -1.
    Type(page->edtNewStockQuantity, "0");
    Type(page->edtNewSmallQuantity, "-1");
    EXPECT_EQ(page->Lines()[0]->New, -1);
    Add(page);
    Pick(page, "PAPER-A4");   // left as counted
    Add(page);
    Count(page, "TONER-K", page->edtNewStockQuantity, "10");
    const int entries = Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS"));
    MarkJournal();

    page->btnApply->click();
    Settle();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    // A count of -1 takes out the 30 on hand and no more: 30 x 0.80 = 24.00, and the stock ends at
    // 0 instead of -1.
    ExpectPosted("PEN-BLK", 0, 30, "DZ", 12, Currency::FromString(QStringLiteral("24.00")));
    ExpectPosted("TONER-K", 3, 0, "EA", 1, Currency::FromString(QStringLiteral("186.00")));
    // Three lines but two journal rows and two entries: the paper's count equals its stock, so its
    // line is skipped.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DE_INVENTORY_CONTROL_JOURNAL WHERE ID > :Mark"), {FJournalMark}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")), entries + 2);
    EXPECT_EQ(OnHand("PEN-BLK"), 0);
    EXPECT_EQ(OnHand("TONER-K"), 10);
    EXPECT_EQ(OnHand("PAPER-A4"), 110);
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
    EXPECT_EQ(StockOffTheBooks(), QString());
}

// A line whose post answers -1 (an item costed at 0 moves no money) stops the run.
TEST_F(PhysicalAdjustmentTest, ALineThatPostsNothingRollsTheWholeCountBackAndKeepsTheLines)
{
    // Done before the page opens, so that the page loads the item with the changed cost.
    Exec(QStringLiteral("UPDATE DE_PERFORMER_INFOS SET PURCHASE_COST = 0 WHERE ID = (SELECT V.PERFORMER_INFO_ID FROM DE_INVENTORY_ITEMS V"
                        " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                        " WHERE I.NUMBER = 'PAPER-A4')"));
    TfrmPhysicalAdjustment* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // The pens stand first and can be posted, so there is something to roll back when the paper
    // line fails.
    CountAndAdd(page, "PEN-BLK", page->edtNewStockQuantity, "3");
    Count(page, "PAPER-A4", page->edtDiffStockQuantity, "1");
    // Taken once the lines are entered, so that what the digest compares is the effect of the
    // button alone.
    const QString before = Digest();

    page->btnApply->click();
    Settle();
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(Errors().last(), QStringLiteral("Cannot post physical adjustment for item PAPER-A4."));
    EXPECT_EQ(Digest(), before);
    EXPECT_EQ(Items(page), (QStringList{"PEN-BLK", "PAPER-A4"}));
    // The lines keep their counts, 42 pens and 110 + 5 = 115 for the paper, so the user can
    // correct one and apply again.
    EXPECT_EQ(page->Lines()[0]->New, 42);
    EXPECT_EQ(page->Lines()[1]->New, 115);
}

// The second line's post fails in the database.
class FailingPhysicalAdjustmentTest : public PhysicalAdjustmentTest {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp. The first call, for the first
    // line, goes through and the second fails; the calls made by the retry are the third and
    // fourth and pass.
    FailingPhysicalAdjustmentTest()
    {
        FExtraProcedures = [](lw::db::ProcCatalog& catalog) {
            lw::test::FailAtCall(catalog, QStringLiteral("ae_br_operation_post"), 2);
        };
    }
};

TEST_F(FailingPhysicalAdjustmentTest, AFailedPostRollsEveryLineBackNamesTheItemAndARetryPostsOnce)
{
    TfrmPhysicalAdjustment* page = OpenPage();
    ASSERT_NE(page, nullptr);
    CountAndAdd(page, "PEN-BLK", page->edtNewStockQuantity, "3");
    Count(page, "TONER-K", page->edtNewStockQuantity, "10");
    const QString before = Digest();
    // Marked before the first attempt, so the check for one new row per item after the retry
    // covers both attempts.
    MarkJournal();

    page->btnApply->click();
    Settle();
    ASSERT_EQ(Errors().size(), 1);
    // The page's own sentence names the item, and the text from the database follows on a new
    // line.
    EXPECT_EQ(Errors().last(),
              QStringLiteral("Cannot post physical adjustment for item TONER-K.\nae_br_operation_post: failed on purpose"));
    EXPECT_EQ(Digest(), before);
    EXPECT_EQ(Items(page), (QStringList{"PEN-BLK", "TONER-K"}));

    // The lines as they stood post once each on the retry.
    page->btnApply->click();
    Settle();
    // The list of errors still holds the one from the first attempt, so a size of 1 means that the
    // retry added none.
    EXPECT_EQ(Errors().size(), 1);
    // 42 counted against 30 brings in 12 at 0.80 apiece: 9.60. The first attempt had got as far as
    // this line, and its row must not be there a second time.
    ExpectPosted("PEN-BLK", 12, 0, "DZ", 12, Currency::FromString(QStringLiteral("9.60")));
    ExpectPosted("TONER-K", 3, 0, "EA", 1, Currency::FromString(QStringLiteral("186.00")));
    EXPECT_EQ(OnHand("PEN-BLK"), 42);
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

}  // namespace
