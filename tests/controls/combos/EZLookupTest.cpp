/*
 * Tests the lookup dialog that a combo opens with F3 or ShowLookup: which row it starts on, what
 * OK and Cancel do, how typing filters a flat list or finds a row in a tree, and how the grid is
 * painted. A handler is queued before the dialog opens and runs while it is up; it acts as the
 * user and has to end the dialog, after which the test checks the combo. Dialog and combo work on
 * the same collection, so a sort or filter made in one is seen by the other.
 */
#include "ComboFixture.h"

#include "controls/combos/LookupSearchBar.h"
#include "controls/combos/fEZLookup.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "support/core/ManualClock.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

using lw::test::Beeps;
using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

TfrmEZLookup& Lookup(QDialog& dialog)
{
    // A cast to a reference throws when the dialog is of another type, so a wrong dialog fails
    // here and not later through a null pointer.
    return dynamic_cast<TfrmEZLookup&>(dialog);
}

TEzAggregableObject* SelectedRowObject(TfrmEZLookup& lookup)
{
    return lookup.RowObject(lookup.List()->SelectedRow());
}

// The filter in force, empty when none is.
QString ActiveFilter(const TEzAggregableObjectCollection& collection)
{
    return collection.FilterActive() ? collection.FilterText() : QString();
}

void ChooseColumn(TfrmEZLookup& lookup, const QString& caption)
{
    // A caption that is not in the list gives -1, which leaves no column chosen.
    lookup.SearchBar()->cbSearchFields->setCurrentIndex(lookup.SearchBar()->cbSearchFields->findText(caption));
}

}  // namespace

// Gives each test a combo that already lists the three vendors, with the linked person's number
// and name as columns and the vendor's own id as key.
class LookupTest : public ComboTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because Provider() and Combo() are used right after it.
        ComboTest::SetUp();
        FVendorList = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CTestVendor"));
        FVendorList->Load();
        TEZComboBoxEx& combo = Combo();
        combo.EZCollectionSettings().SetAggregationPaths({QStringLiteral("Person")});
        combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Person.Number"), QStringLiteral("Person.Name")});
        combo.EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
        combo.SetCollection(FVendorList.get());
    }
    void TearDown() override
    {
        // The order reverses SetUp: FHost goes before the collection that the combo still lists,
        // and the base fixture, which supplied the provider, goes last.
        FHost.reset();
        FVendorList.reset();
        ComboTest::TearDown();
    }

    std::unique_ptr<TEzAggregableObjectCollection> FVendorList;
};

TEST_F(LookupTest, OpensOnTheCombosObjectWhateverTheOrder)
{
    TEZComboBoxEx& combo = Combo();
    SetComboValue(&combo, 2);   // Crabtree Tools
    TEzAggregableObject* crabtree = combo.GetSelectedObject();
    ASSERT_TRUE(crabtree);
    // The second round is the point of the test. The first one sorts the shared collection, which
    // moves Crabtree from the second place to the third, so a dialog that remembered the row
    // number instead of the object would open on Babel.
    for (int round = 0; round < 2; ++round) {
        Dialogs().Queue([&](QDialog& dialog) {
            TfrmEZLookup& lookup = Lookup(dialog);
            EXPECT_EQ(lookup.windowTitle(), QStringLiteral("Lookup for Vendor"));
            EXPECT_EQ(lookup.List()->model()->rowCount(), 3);
            EXPECT_EQ(SelectedRowObject(lookup), crabtree) << "round " << round;
            lookup.lvListColumnClick(1);   // sorts the combo's collection by name
            dialog.reject();
        });
        PressF3(combo);
    }
    EXPECT_EQ(Dialogs().Shown().size(), 2u);
    EXPECT_EQ(FVendorList->GetItem(0)->GetPropertyByName("ObjectID")->GetValue(), Variant(1));   // by name: Abbot first
    EXPECT_EQ(FVendorList->GetItem(1)->GetPropertyByName("ObjectID")->GetValue(), Variant(3));   // Babel
    // The one change comes from SetComboValue; sorting and cancelling report nothing.
    EXPECT_EQ(Changes, 1);
}

TEST_F(LookupTest, OkPicksTheRowAndRefusesNoRow)
{
    TEZComboBoxEx& combo = Combo();
    Dialogs().Queue([&](QDialog& dialog) {
        TfrmEZLookup& lookup = Lookup(dialog);
        // Nothing is selected in the combo, so no row is selected here either. OK then warns,
        // beeps once and leaves the dialog open, which lets the same handler choose a row and try
        // again.
        EXPECT_EQ(lookup.List()->SelectedRow(), -1);
        lookup.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You should select something or press Cancel"));
        EXPECT_EQ(Beeps(), 1);
        lookup.List()->SelectRow(2);
        lookup.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    EXPECT_TRUE(combo.ShowLookup());
    EXPECT_EQ(combo.GetSelectedObject(), FVendorList->GetItem(2));
    EXPECT_EQ(Changes, 1);

    // Read-only: OK closes and changes nothing.
    combo.SetReadOnly(true);
    Dialogs().Queue([&](QDialog& dialog) {
        Lookup(dialog).List()->SelectRow(0);
        Lookup(dialog).btnOkClick();
    });
    // ShowLookup still answers true, since it tells that OK was pressed and not that the selection
    // changed. Unlike a pick from a read-only combo's own list, this reports no change.
    EXPECT_TRUE(combo.ShowLookup());
    EXPECT_EQ(combo.GetSelectedObject(), FVendorList->GetItem(2));
    EXPECT_EQ(Changes, 1);
}

TEST_F(LookupTest, TypingFiltersTheCollectionAfterAPause)
{
    auto customers = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECustomer"));
    customers->Load();
    TEZComboBoxEx& combo = Combo();
    combo.EZCollectionSettings().SetAggregationPaths({});
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name")});
    combo.SetCollection(customers.get());
    lw::test::ManualClock clock;

    // The second base filter is set without raising Filtered, so no filter is in force until the
    // search runs. The search then joins both: (Phone <> '555-0104') AND Name LIKE '%ab%'.
    for (const QString& base : {QString(), QStringLiteral("Phone <> '555-0104'")}) {
        combo.EZCollectionSettings().SetFilterStr(base);
        const QString baseFilter = base.isEmpty() ? QString() : QLatin1Char('(') + base + QLatin1Char(')');
        Dialogs().Queue([&](QDialog& dialog) {
            TfrmEZLookup& lookup = Lookup(dialog);
            ChooseColumn(lookup, QStringLiteral("Name"));
            lookup.SearchBar()->edtSearch->setText(QStringLiteral("ab"));
            // The search waits for a pause in the typing. A tick at 150 is too early, and one at
            // 150 + 60 = 210 sets the filter. The clock is moved by hand, so the test does not
            // wait.
            clock.Advance(150);
            lookup.SearchBar()->Tick();
            EXPECT_EQ(ActiveFilter(*customers), QString());
            clock.Advance(60);
            lookup.SearchBar()->Tick();
            const QString like = QStringLiteral("Name LIKE '%ab%'");
            EXPECT_EQ(ActiveFilter(*customers), base.isEmpty() ? like : baseFilter + QStringLiteral(" AND ") + like);
            // Abbey Foods, Abcott Farms, Cabot Mills; the base filter leaves out Abcott.
            EXPECT_EQ(lookup.List()->model()->rowCount(), base.isEmpty() ? 3 : 2);
            dialog.reject();
        });
        PressF3(combo);
        // Closing takes the typed part away again and leaves the base filter, in brackets, or none
        // if there is no base.
        EXPECT_EQ(ActiveFilter(*customers), baseFilter);
    }
    // A quote in the typed text is doubled, otherwise it would end the string inside the filter.
    EXPECT_EQ(LookupFilter(QString(), QStringLiteral("Name"), QStringLiteral("O'Hara")), QStringLiteral("Name LIKE '%O''Hara%'"));
}

TEST_F(LookupTest, NothingToLookUpWithoutACollection)
{
    TEZComboBoxEx& combo = NewCombo();
    PressF3(combo);
    EXPECT_FALSE(combo.ShowLookup());
    EXPECT_TRUE(Dialogs().Shown().empty());
}

TEST_F(LookupTest, ATreeLookupListsEveryNodeAndLocatesMatches)
{
    auto accounts = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CAEAccount"));
    accounts->Load();
    TEZComboBoxEx& combo = NewCombo();
    TEZCollectionSettings& s = combo.EZCollectionSettings();
    s.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
    s.SetTreeChildLink(QStringLiteral("SubAccounts"));
    s.SetShowAsTree(true);
    s.SetDisplayProperties({QStringLiteral("Description")});
    combo.SetExtraItems({QStringLiteral("All accounts")});
    combo.SetCollection(accounts.get());
    // The extra item is row 0 of the combo but is not listed in the dialog, so combo row 4 is
    // dialog row 3. That is also why the dialog has 7 rows and the combo 8.
    combo.setCurrentIndex(4);   // Receivables
    Dialogs().Queue([&](QDialog& dialog) {
        TfrmEZLookup& lookup = Lookup(dialog);
        ASSERT_TRUE(lookup.ShowsTree());
        EXPECT_EQ(lookup.List()->model()->rowCount(), 7);
        EXPECT_EQ(SelectedRowObject(lookup), combo.GetSelectedObject());
        EXPECT_EQ(lookup.List()->model()->index(2, 0).data().toString(), QStringLiteral("Petty cash"));
        EXPECT_EQ(lookup.List()->model()->index(2, 0).data(TObjectListProvider::IndentRole).toInt(), 2);
        ChooseColumn(lookup, QStringLiteral("Account"));
        lookup.SearchBar()->edtSearch->setText(QStringLiteral("cash"));
        // A tree is not filtered; the search moves the selection instead. From Receivables it gets
        // to Cash in row 1, and as that row still matches, a second FindNow stays there. The
        // button looks beyond the current row and reaches Petty cash in row 2.
        lookup.SearchBar()->FindNow();
        EXPECT_EQ(lookup.List()->SelectedRow(), 1);
        lookup.SearchBar()->FindNow();   // the timer again: stays
        EXPECT_EQ(lookup.List()->SelectedRow(), 1);
        lookup.btnSearchClick();         // the button: the next match
        EXPECT_EQ(lookup.List()->SelectedRow(), 2);
        lookup.btnOkClick();
    });
    EXPECT_TRUE(combo.ShowLookup());
    // Dialog row 2 is combo row 3, because of the extra item. The collection's filter is still the
    // one for the roots, untouched by the search.
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(ActiveFilter(*accounts), QStringLiteral("ParentAccount IS Nothing"));
}

TEST_F(LookupTest, TheListDrawsGridLines)
{
    Dialogs().Queue([&](QDialog& dialog) {
        lw::ui::OwnerDataView* list = Lookup(dialog).List();
        dialog.resize(560, 400);
        // Fixed sizes and drawing into an image make the pixels independent of the screen.
        list->viewport()->resize(500, 300);
        QImage image(list->viewport()->size(), QImage::Format_RGB32);
        list->viewport()->render(&image);
        const QColor line = list->palette().color(QPalette::Midlight);
        const auto isLine = [&](int x, int y) {   // within the rounding of the colour to 8 bits
            const QColor c = image.pixelColor(x, y);
            return qAbs(c.red() - line.red()) <= 1 && qAbs(c.green() - line.green()) <= 1 &&
                   qAbs(c.blue() - line.blue()) <= 1;
        };
        const QRect cell = list->visualRect(list->model()->index(1, 0));   // row 0 is current: framed
        // right() and bottom() are the last pixels inside the cell, and that is where the lines
        // are drawn. The third check, near the middle, makes sure that the cell is not simply
        // filled with the line colour.
        EXPECT_TRUE(isLine(cell.right(), cell.center().y()));    // between the columns
        EXPECT_TRUE(isLine(cell.center().x(), cell.bottom()));   // under the row
        EXPECT_FALSE(isLine(cell.center().x(), cell.center().y() - 2));
        dialog.reject();
    });
    Combo().ShowLookup();
}
