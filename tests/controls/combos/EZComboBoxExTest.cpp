/*
 * Tests TEZComboBoxEx and its TEZCollectionSettings on sample customers, vendors and accounts:
 * which rows a fill makes, how a key picks a row, when a change is reported and how columns are
 * measured. A test loads a collection, describes it in the settings, hands it over with
 * SetCollection and reads the rows back. Display settings changed after that reach the rows
 * through ReloadItems. The fixture's Changes counter runs on through a test, so the expected
 * numbers are running totals. The test owns the collection unless DestroyCollection is set, which
 * passes it to the combo.
 */
#include "ComboFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/TemplateColor.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAbstractItemView>
#include <QStyle>

using lw::test::Boxes;

namespace {

// Hands back a collection that is already filled, so a test can take objects and ids from it
// before a combo lists it. The caller owns it: the combo gets a bare pointer from get(), so the
// variable has to stay in scope while the rows are in use.
std::unique_ptr<TEzAggregableObjectCollection> Loaded(TEZDataProvider* provider, const QString& className)
{
    auto collection = TEzAggregableObjectCollection::Create(provider, className);
    collection->Load();
    return collection;
}

// The user picks item index as from the list.
void Pick(TEZCustomComboBoxEx& combo, int index)
{
    // Qt does not emit activated for an index set in code, so the signal is sent by hand. The
    // index has to move first: the combo's handler then finds the new row current, as after a real
    // click, and can move on from it or put the old one back.
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

void ShowAccountTree(TEZCustomComboBoxEx& combo)
{
    // The settings are taken by reference, so the changes land in the combo itself. Both links
    // have to be filled before SetShowAsTree, which raises an error while either is empty. Call
    // this before SetCollection, so that the first fill already builds the tree.
    TEZCollectionSettings& s = combo.EZCollectionSettings();
    s.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
    s.SetTreeChildLink(QStringLiteral("SubAccounts"));
    s.SetShowAsTree(true);
    s.SetDisplayProperties({QStringLiteral("Description")});
    s.SetSearchProperty(QStringLiteral("ObjectID"));
}

}  // namespace

TEST_F(ComboTest, ComboValuesSelectByKeyAndFireOnlyOnChange)
{
    auto customers = Loaded(Provider(), QStringLiteral("CDECustomer"));
    TEZComboBoxEx& combo = Combo();
    combo.SetExtraItems({QStringLiteral("All Customers")});
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name")});
    combo.EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    combo.SetCollection(customers.get());
    // One extra item and five customers make 6 rows. The fill itself selects nothing and reports
    // nothing, so the totals below start from 0.
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(Changes, 0);

    TEzAggregableObject* zephyr = Named(*customers, QStringLiteral("Zephyr Cafe"));
    const Variant zephyrId = zephyr->GetObjectID();
    struct Case {
        const char* name;
        Variant value;
        TEzAggregableObject* selected;
        int changes;   // after the step, counted from the start
    };
    // The cases run in order, each from the selection the last one left. The id as text selects
    // Zephyr and brings the total to 1. 9999 matches no row, so Zephyr stays and so does the
    // total. Empty text clears the selection, which makes 2, and null on an empty selection adds
    // nothing.
    const Case cases[] = {
        {"null, nothing selected", Variant::Null(), nullptr, 0},
        {"the id as text", Variant(zephyrId.ToString()), zephyr, 1},
        {"an absent id", Variant(9999), zephyr, 1},
        {"the id itself, already selected", zephyrId, zephyr, 1},
        {"empty text", Variant(QString()), nullptr, 2},
        {"null, nothing selected again", Variant::Null(), nullptr, 2},
    };
    for (const Case& c : cases) {
        SetComboValue(&combo, c.value);
        EXPECT_EQ(combo.GetSelectedObject(), c.selected) << c.name;
        EXPECT_EQ(Changes, c.changes) << c.name;
        // The value is read from the selected object, not remembered from the last call: after
        // 9999 was set, the answer is still Zephyr's id.
        EXPECT_EQ(GetComboValue(&combo), c.selected ? zephyrId : Variant::Null()) << c.name;
    }

    // Setting the index directly fires nothing; an extra item and no key answer Null.
    combo.setCurrentIndex(0);
    EXPECT_EQ(Changes, 2);
    EXPECT_TRUE(GetComboValue(&combo).IsNull());
    // Row 0 is the extra item, so row 3 holds the third customer, which has a key to answer with.
    combo.setCurrentIndex(3);
    EXPECT_FALSE(GetComboValue(&combo).IsNull());
    // Without a search property there is no key to read or compare. GetComboValue answers Null
    // although row 3 is selected, and SetComboValue leaves row 3 current instead of clearing it.
    combo.EZCollectionSettings().SetSearchProperty(QString());
    EXPECT_TRUE(GetComboValue(&combo).IsNull());
    SetComboValue(&combo, zephyrId);
    EXPECT_EQ(combo.currentIndex(), 3);

    // A reload selects nothing and fires nothing.
    combo.ReloadItems(false);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(Changes, 2);
}

TEST_F(ComboTest, AKeyPathReadsTheLinkedObject)
{
    auto vendors = Loaded(Provider(), QStringLiteral("CTestVendor"));
    TEZComboBoxEx& combo = Combo();
    // The columns and the key below all reach through Person, so that link is named as an
    // aggregation path before the fill.
    combo.EZCollectionSettings().SetAggregationPaths({QStringLiteral("Person")});
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Person.Number"), QStringLiteral("Person.Name")});
    combo.EZCollectionSettings().SetSearchProperty(QStringLiteral("Person.ObjectID"));
    combo.SetCollection(vendors.get());
    // The key compared is the linked person's id, 1002, since the search property is a path. The
    // same path is followed when the value is read back.
    SetComboValue(&combo, 1002);
    ASSERT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("V002\tCrabtree Tools"));
    EXPECT_EQ(GetComboValue(&combo), Variant(1002));
}

TEST_F(ComboTest, GroupsCannotBePickedWhenTheBoxSaysSo)
{
    auto accounts = Loaded(Provider(), QStringLiteral("CAEAccount"));
    TEZComboBoxEx& combo = Combo();
    ShowAccountTree(combo);
    combo.EZCollectionSettings().SetCanSelectGroup(false);
    combo.SetCollection(accounts.get());
    // Two spaces for each Level make the nesting visible in a flat list of texts: Petty cash has
    // Level 2 and so gets four.
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << QString(2 * combo.GetItemRecord(i).Level, QLatin1Char(' ')) + combo.itemText(i);
    EXPECT_EQ(texts, (QStringList{"Assets", "  Cash", "    Petty cash", "  Receivables", "Liabilities", "  Payables",
                                  "Closed"}));

    // With groups barred, a row that has others nested under it is drawn in the disabled text
    // colour. Closed is checked as well because no row follows it, the edge case for anything that
    // looks at the next row.
    const QColor grey = combo.palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(combo.ItemTextColor(0, false), grey);   // Assets: a group
    EXPECT_EQ(combo.ItemTextColor(1, false), grey);   // Cash: a group
    EXPECT_NE(combo.ItemTextColor(2, false), grey);   // Petty cash
    EXPECT_NE(combo.ItemTextColor(6, false), grey);   // Closed: the last item

    // Assets cannot be picked, so the selection moves down past Cash, which is a group too, and
    // stops at row 2, Petty cash. The whole move counts as one change.
    Pick(combo, 0);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(Changes, 1);

    // A value set in code does not slide down as a pick does: the key of a group clears the
    // selection, while the key of an account without sub-accounts selects its row.
    SetComboValue(&combo, 101);   // Assets
    EXPECT_EQ(combo.currentIndex(), -1);
    SetComboValue(&combo, 106);   // Payables
    EXPECT_EQ(combo.currentIndex(), 5);

    // The colour follows the setting at once, with no reload in between.
    combo.EZCollectionSettings().SetCanSelectGroup(true);
    EXPECT_NE(combo.ItemTextColor(0, false), grey);
}

TEST_F(ComboTest, AReadOnlyBoxRevertsThePickAndStillFires)
{
    auto customers = Loaded(Provider(), QStringLiteral("CDECustomer"));
    TEZComboBoxEx& combo = Combo();
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name")});
    combo.SetCollection(customers.get());
    // There are no extra items here, so object 1 of the collection is also row 1 of the combo.
    combo.SelectObject(customers->GetItem(1));
    ASSERT_EQ(Changes, 1);
    combo.SetReadOnly(true);
    // The pick moves to row 3 and is put back to row 1, yet the total goes from 1 to 2. Whoever
    // handles the change must therefore not take it as proof that the selection differs.
    Pick(combo, 3);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(Changes, 2);
}

TEST_F(ComboTest, SettingsKeepTheirFlagsConsistent)
{
    struct Case {
        const char* text;
        std::function<void(TEZCollectionSettings&)> set;
    };
    // A flag may be raised only when the text it relies on is there. For the tree, the self link
    // is checked before the child link: the first case has neither and names the self link, the
    // second has filled that one and so is told about the child link.
    const Case cases[] = {
        {"At first fill the \"EZ_TreeSelfRef\" property.", [](auto& s) { s.SetShowAsTree(true); }},
        {"At first fill the \"EZ_TreeChildLinkName\" property.",
         [](auto& s) {
             s.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
             s.SetShowAsTree(true);
         }},
        {"At first fill the \"FilterStr\" property.", [](auto& s) { s.SetFiltered(true); }},
        {"At first define the \"EZProp_Sort\" property.", [](auto& s) { s.SetSorted(true); }},
        {"At first define the \"ExtraRoot\" property.", [](auto& s) { s.SetOverrideRoot(true); }},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so that a text filled by one cannot satisfy the check of
        // the next.
        TEZCollectionSettings settings;
        EXPECT_EQ(lw::test::RaisedText([&] { c.set(settings); }), QString::fromUtf8(c.text));
    }

    TEZCollectionSettings s;
    s.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
    s.SetTreeChildLink(QStringLiteral("SubAccounts"));
    s.SetShowAsTree(true);
    s.SetFilterStr(QStringLiteral("Status=1"));
    s.SetFiltered(true);
    s.SetSortProperty(QStringLiteral("Name"));
    s.SetSorted(true);
    s.SetExtraRoot(QStringLiteral("All"));
    s.SetOverrideRoot(true);
    // The rule holds in the other direction too: emptying a text lowers the flag that relies on
    // it. For the tree one missing link is enough, as the self link is still filled here.
    s.SetTreeChildLink(QString());
    s.SetFilterStr(QString());
    s.SetSortProperty(QString());
    s.SetExtraRoot(QString());
    EXPECT_FALSE(s.ShowAsTree() || s.Filtered() || s.Sorted() || s.OverrideRoot());
}

TEST_F(ComboTest, AssignCopiesItsListOnly)
{
    // The texts are filled before their flags, since a flag raised too early is an error.
    TEZCollectionSettings source;
    source.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
    source.SetTreeChildLink(QStringLiteral("SubAccounts"));
    source.SetShowAsTree(true);
    source.SetAggregationPaths({QStringLiteral("Type")});
    source.SetDisplayProperties({QStringLiteral("AccountNumber"), QStringLiteral("Description")});
    source.SetSearchProperty(QStringLiteral("ObjectID"));
    source.SetSortProperty(QStringLiteral("AccountNumber"));
    source.SetSorted(true);
    source.SetSortDirection(TEZCollectionSettings::sd_DESCENDING);
    source.SetFilterStr(QStringLiteral("Status=1"));
    source.SetFiltered(true);
    source.SetDestroyCollection(true);
    source.SetExtraRoot(QStringLiteral("Everything"));
    source.SetOverrideRoot(true);
    source.SetColorProperty(QStringLiteral("AccountType"));
    source.SetFullDataRefresh(false);
    source.SetFilterRoot(false);
    source.SetTreeLevelShift(3);
    source.SetCanSelectGroup(false);

    TEZCollectionSettings target;
    target.Assign(source);
    EXPECT_TRUE(target.ShowAsTree() && target.Sorted() && target.Filtered() && target.DestroyCollection() &&
                target.OverrideRoot());
    EXPECT_EQ(target.SortDirection(), TEZCollectionSettings::sd_DESCENDING);
    EXPECT_EQ(target.TreeSelfRefLink(), source.TreeSelfRefLink());
    EXPECT_EQ(target.TreeChildLink(), source.TreeChildLink());
    EXPECT_EQ(target.AggregationPaths(), source.AggregationPaths());
    EXPECT_EQ(target.DisplayProperties(), source.DisplayProperties());
    EXPECT_EQ(target.SearchProperty(), source.SearchProperty());
    EXPECT_EQ(target.SortProperty(), source.SortProperty());
    EXPECT_EQ(target.FilterStr(), source.FilterStr());
    EXPECT_EQ(target.ExtraRoot(), source.ExtraRoot());
    // Not copied: colour, refresh, root filter, indent, groups.
    const TEZCollectionSettings defaults;
    // The expected values come from fresh settings rather than from literals, so the check stays
    // right if a default changes.
    EXPECT_EQ(target.ColorProperty(), defaults.ColorProperty());
    EXPECT_EQ(target.FullDataRefresh(), defaults.FullDataRefresh());
    EXPECT_EQ(target.FilterRoot(), defaults.FilterRoot());
    EXPECT_EQ(target.TreeLevelShift(), defaults.TreeLevelShift());
    EXPECT_EQ(target.CanSelectGroup(), defaults.CanSelectGroup());
}

TEST_F(ComboTest, ExtraItemsFillTheirColumnsAndTakeTheirColours)
{
    auto customers = Loaded(Provider(), QStringLiteral("CDECustomer"));
    TEZComboBoxEx& combo = Combo();
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name"), QStringLiteral("Phone")});
    combo.EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    combo.EZCollectionSettings().SetColorProperty(QStringLiteral("Name"));
    // Two display properties mean two columns, and an extra item is padded to that number. A
    // missing or empty column after the first becomes a single space: "a\t\tc" turns into "a\t
    // \tc" and keeps its surplus third column, while the empty text turns into "\t ", its first
    // column still empty.
    combo.SetExtraItems({QStringLiteral("All Bills"), QStringLiteral("a\t\tc"), QString()});
    // One colour for three extra items: row 0 takes it, and row 1, which has no entry of its own,
    // falls back to the colour from SetExtraColor.
    combo.ExtraColors() = {lw::ui::clRed};
    combo.SetExtraColor(lw::ui::clGray);
    // The key is in capitals while the customer's name is not, so the lookup must ignore case.
    // 0x00FF00 is green whether red or blue comes first, so this entry says nothing about the byte
    // order.
    combo.ColorMap() = {{QStringLiteral("ZEPHYR CAFE"), 0x00FF00}};
    combo.SetUseCustomColors(true);
    combo.SetCollection(customers.get());
    EXPECT_EQ(combo.itemText(0), QStringLiteral("All Bills\t "));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("a\t \tc"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("\t "));
    combo.setCurrentIndex(0);
    EXPECT_TRUE(GetComboValue(&combo).IsNull());

    EXPECT_EQ(combo.ItemTextColor(0, false), QColor(Qt::red));
    EXPECT_EQ(combo.ItemTextColor(1, false), QColor(0x80, 0x80, 0x80));
    const int zephyr = combo.findText(QStringLiteral("Zephyr Cafe\t555-0103"));
    // findText answers -1 when the text is missing, and the checks below would then look at other
    // rows.
    ASSERT_GE(zephyr, 0);
    EXPECT_EQ(combo.ItemTextColor(zephyr, false), QColor(Qt::green));
    // A customer whose name has no entry in the map gets the plain text colour. On a selected row,
    // the highlight colour wins over the map.
    EXPECT_EQ(combo.ItemTextColor(zephyr + 1, false), combo.palette().color(QPalette::Text));
    EXPECT_EQ(combo.ItemTextColor(zephyr, true), combo.palette().color(QPalette::HighlightedText));
}

TEST_F(ComboTest, ATreeFilterKeepsToTheRootsThatPassIt)
{
    auto accounts = Loaded(Provider(), QStringLiteral("CAEAccount"));
    TEZComboBoxEx& combo = Combo();
    ShowAccountTree(combo);
    combo.EZCollectionSettings().SetFilterStr(QStringLiteral("Status=1"));
    combo.EZCollectionSettings().SetFiltered(true);
    combo.SetCollection(accounts.get());
    // In a tree the filter is joined to the condition for a root, so the collection itself holds
    // just the top accounts that pass. The rows below them come through the child link, which is
    // why 6 rows are still listed.
    EXPECT_EQ(accounts->FilterText(), QStringLiteral("ParentAccount IS Nothing AND ( Status=1)"));
    EXPECT_EQ(combo.count(), 6);   // "Closed" is not active

    // An overridden root text stands for the first item.
    combo.EZCollectionSettings().SetExtraRoot(QStringLiteral("Whole chart"));
    combo.EZCollectionSettings().SetOverrideRoot(true);
    combo.ReloadItems(false);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Whole chart"));
    EXPECT_EQ(combo.DelimitedText(1), QStringLiteral("Cash"));
}

TEST_F(ComboTest, ColumnsAreLaidOutByTheirMeasuredWidths)
{
    auto customers = Loaded(Provider(), QStringLiteral("CDECustomer"));
    TEZComboBoxEx& combo = Combo();
    const QFontMetrics metrics(combo.font());
    const int extent = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name"), QStringLiteral("Phone")});
    combo.SetExtraItems({QStringLiteral("Any\t-\textra")});
    combo.SetCollection(customers.get());

    // The expected width is the widest text plus 12 pixels for the first column and plus 14 for
    // the second. They are measured with the combo's own font, otherwise the numbers would not
    // match.
    int name = 0, phone = 0;
    for (int i = 0; i < customers->GetCount(); ++i) {
        name = std::max(name, metrics.horizontalAdvance(customers->GetItem(i)->GetPropertyByName("Name")->GetAsString()) + 2 + 10);
        phone = std::max(phone, metrics.horizontalAdvance(customers->GetItem(i)->GetPropertyByName("Phone")->GetAsString()) + 2 + 12);
    }
    ASSERT_EQ(combo.ColumnWidths(), (QVector<int>{name, phone}));
    // Text starts 2 pixels into the first column and 4 pixels into a later one, counted from the
    // left edge passed in. With widths 80 and 60 and an edge at 10, the three columns of the extra
    // item start at 12, 94 and 154.
    EXPECT_EQ(combo.ColumnTextLefts(1, 0), (QVector<int>{2, name + 4}));
    // The extra item's third column has no width of its own: 130 pixels.
    EXPECT_EQ(combo.ColumnTextLefts(0, 10), (QVector<int>{12, 10 + name + 4, 10 + name + phone + 4}));
    // The total covers the two measured columns; the third one of the extra item adds nothing. The
    // drop-down needs room for the scroll bar besides, and the list view is held to at least that
    // width.
    EXPECT_EQ(combo.ColumnsWidth(), name + phone);
    EXPECT_EQ(combo.DropDownWidth(), name + phone + extent);
    EXPECT_EQ(combo.view()->minimumWidth(), name + phone + extent);

    // A zero-width column: more tabs than display properties.
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name")});
    // The widths are measured during a fill, so the new display properties show up after a reload.
    // One width is left, and the second column counts as 130: with a first width of 80 the columns
    // start at 2, 84 and 214.
    combo.ReloadItems(false);
    const int nameOnly = combo.ColumnWidths().at(0);
    EXPECT_EQ(combo.ColumnTextLefts(0, 0), (QVector<int>{2, nameOnly + 4, nameOnly + 130 + 4}));

    // Delimited: the delimiter between the columns, the widest text.
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name"), QStringLiteral("Phone")});
    combo.SetExtraItems({});
    combo.SetDelimiter(QStringLiteral(" | "));
    combo.SetDisplayMethod(TEZCustomComboBoxEx::dmDelimiter);
    combo.ReloadItems(false);
    // The item text keeps its tab in this mode too. The tab is taken out before measuring, and the
    // delimiter's width is added once, later: a delimiter of 12, a widest text of 150 and a scroll
    // bar of 16 give 12 + 150 + 16 + 6 = 184.
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i).remove(QLatin1Char('\t'))));
    EXPECT_EQ(combo.MaxTextWidth(), widest);
    EXPECT_EQ(combo.DropDownWidth(), metrics.horizontalAdvance(QStringLiteral(" | ")) + widest + extent + 6);
    EXPECT_EQ(combo.DelimitedText(0), QStringLiteral("Cabot Mills | 555-0101"));
}

TEST_F(ComboTest, AFillReadsTheLinkedObjectsOnce)
{
    // Builds a new combo over all vendors and returns how many calls its fill made. The collection
    // is loaded before the trace starts, so the trace covers SetCollection and nothing else.
    const auto statementsOfAFill = [&] {
        auto vendors = Loaded(Provider(), QStringLiteral("CTestVendor"));
        TEZComboBoxEx& combo = NewCombo();
        combo.EZCollectionSettings().SetAggregationPaths({QStringLiteral("Person")});
        combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Person.Number"), QStringLiteral("Person.Name")});
        Connection().ClearTrace();
        Connection().SetTraceEnabled(true);
        combo.SetCollection(vendors.get());
        Connection().SetTraceEnabled(false);
        EXPECT_EQ(combo.count(), FVendors);
        // The last row must show the last vendor's number, padded to three digits: V010 for 10
        // vendors, V1000 for 1000. This makes sure that the linked persons really were read.
        EXPECT_EQ(combo.itemText(FVendors - 1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("V%1").arg(FVendors, 3, 10, QLatin1Char('0')));
        // The combo goes while vendors, the collection it lists, is still there.
        delete &combo;
        return TracedCalls();
    };
    // Ten vendors first, then 1000, with the three from the sample data. Equal counts mean that
    // the linked objects are read together; a read for each row would add 990 calls.
    AddVendors(7);
    const int few = statementsOfAFill();
    AddVendors(990);
    EXPECT_EQ(statementsOfAFill(), few);
}

TEST_F(ComboTest, ASortedFillListsEachObjectWithItsOwnText)
{
    AddVendors(40);
    auto vendors = Loaded(Provider(), QStringLiteral("CTestVendor"));
    TEZComboBoxEx& combo = Combo();
    combo.SetExtraItems({QStringLiteral("All")});
    combo.EZCollectionSettings().SetAggregationPaths({QStringLiteral("Person")});
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Person.Number"), QStringLiteral("Person.Name")});
    combo.EZCollectionSettings().SetSortProperty(QStringLiteral("Person.Name"));
    combo.EZCollectionSettings().SetSorted(true);
    combo.SetCollection(vendors.get());
    ASSERT_EQ(combo.count(), 1 + vendors->GetCount());
    // An empty text sorts before any name, so the first comparison passes without a special case.
    // The loop starts at 1 because the extra item stays on top, outside the sort.
    QString previous;
    for (int i = 1; i < combo.count(); ++i) {
        TEzAggregableObject* person = combo.GetItemRecord(i).Item->GetPropertyByName("Person")->GetAsObject();
        const QString name = person->GetPropertyByName("Name")->GetAsString();
        // The text is checked against the object in the same row. A sort that moved the objects
        // but not the texts read for them would still look ordered, but fail here.
        EXPECT_EQ(combo.itemText(i), person->GetPropertyByName("Number")->GetAsString() + QLatin1Char('\t') + name);
        EXPECT_LE(previous.compare(name, Qt::CaseInsensitive), 0) << name.toStdString();
        previous = name;
    }
}

TEST_F(ComboTest, AFailingColumnIsShownAndTheItemsBuiltStay)
{
    for (const bool sorted : {false, true}) {   // sorted: texts are read before the listing
        auto customers = Loaded(Provider(), QStringLiteral("CDECustomer"));
        TEZComboBoxEx& combo = NewCombo();
        combo.SetExtraItems({QStringLiteral("All")});
        combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name"), QStringLiteral("NoSuchProperty")});
        combo.EZCollectionSettings().SetSortProperty(QStringLiteral("Name"));
        combo.EZCollectionSettings().SetSorted(sorted);
        // The boxes shown add up over both rounds, so the check counts from here.
        const size_t before = Boxes().Shown().size();
        combo.SetCollection(customers.get());
        ASSERT_EQ(Boxes().Shown().size(), before + 1) << sorted;
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Error"));
        EXPECT_EQ(Boxes().Last().Icon, lw::mtError);
        EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("Error occured:\r\n"))) << Boxes().Last().Text.toStdString();
        // Something must follow the fixed opening, so that the user learns the cause and not just
        // that there was one.
        EXPECT_GT(Boxes().Last().Text.size(), QStringLiteral("Error occured:\r\n").size());
        // The extra item is built before the customers, so it stays. The first customer fails on
        // its second column and gets no row at all, not even a half-filled one.
        EXPECT_EQ(combo.count(), 1);
        EXPECT_EQ(combo.itemText(0), QStringLiteral("All\t "));
        delete &combo;
    }
}

TEST_F(ComboTest, AFullReloadReadsOnlyWhatItMay)
{
    // A collection the window made of a class is read again.
    auto customers = Loaded(Provider(), QStringLiteral("CDECustomer"));
    TEZComboBoxEx& combo = Combo();
    combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name")});
    combo.SetCollection(customers.get());
    // The row goes straight into the table, past the loaded collection. ReloadItems(false)
    // therefore still lists 5, and ReloadItems(true), which reads the collection again, lists 6.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, PHONE, COMPANY_ID, PERSON_TYPE, ACTIVE) VALUES ('Eden Hall', '555-0106', 1, 'C', 1)"));
    combo.ReloadItems(false);
    EXPECT_EQ(combo.count(), 5);
    combo.ReloadItems(true);
    EXPECT_EQ(combo.count(), 6);
    combo.EZCollectionSettings().SetFullDataRefresh(false);
    // The table is back to 5 rows, but with FullDataRefresh off even ReloadItems(true) just
    // rebuilds the list from the 6 objects in memory.
    Exec(QStringLiteral("DELETE FROM V_CUSTOMERS WHERE NAME = 'Eden Hall'"));
    combo.ReloadItems(true);
    EXPECT_EQ(combo.count(), 6);

    // One its maker put together stays as it is.
    customers->SetReloadable(false);
    // The changed name lives in memory only, so it tells the two outcomes apart: a new read would
    // bring back the stored name and 5 rows.
    customers->GetItem(0)->GetPropertyByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Copied"));
    combo.EZCollectionSettings().SetFullDataRefresh(true);
    combo.ReloadItems(true);
    EXPECT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Copied"));
}

TEST_F(ComboTest, AFullReloadKeepsADetailCollectionAndWhatOthersHold)
{
    auto accounts = Loaded(Provider(), QStringLiteral("CAEAccount"));
    TEzAggregableObject* assets = Named(*accounts, QStringLiteral("Assets"), QStringLiteral("Description"));
    TEzAggregableObjectCollection* subAccounts = assets->GetPropertyByName(QStringLiteral("SubAccounts"))->GetAsCollection();
    ASSERT_TRUE(subAccounts);
    subAccounts->Load();
    // The new object exists in this collection and not in the database, so a new read would lose
    // it.
    TEzAggregableObject* added = subAccounts->AddNew();
    added->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("Unsaved"));

    TEZComboBoxEx& first = NewCombo();
    TEZComboBoxEx& second = NewCombo();
    // Both combos list the same collection, so whatever a reload of one does to the objects also
    // reaches the other.
    for (TEZComboBoxEx* combo : {&first, &second}) {
        combo->EZCollectionSettings().SetDisplayProperties({QStringLiteral("Description")});
        combo->SetCollection(subAccounts);
    }
    second.SelectObject(added);
    first.ReloadItems(true);
    // Cash, Receivables and the unsaved account. The second combo still points at the same object,
    // and reading its description shows that the object is alive.
    EXPECT_EQ(first.count(), 3);
    EXPECT_EQ(first.itemText(2), QStringLiteral("Unsaved"));
    EXPECT_EQ(second.GetSelectedObject(), added);
    EXPECT_EQ(second.GetSelectedObject()->GetPropertyByName(QStringLiteral("Description"))->GetAsString(),
              QStringLiteral("Unsaved"));
}

TEST_F(ComboTest, ASecondOwnedCollectionFreesTheFirst)
{
    TEZComboBoxEx& combo = Combo();
    // Set before the first SetCollection, as the combo takes over what release() lets go of. From
    // then on nobody else frees the collections.
    combo.EZCollectionSettings().SetDestroyCollection(true);
    combo.SetCollection(Loaded(Provider(), QStringLiteral("CDECustomer")).release());
    combo.SetCollection(Loaded(Provider(), QStringLiteral("CTestVendor")).release());
    EXPECT_EQ(combo.count(), 3);
    // Replacing an owned collection frees it, so passing in the current one must not count as a
    // replacement, or the combo would list freed objects.
    combo.SetCollection(combo.Collection());   // the same one again stays
    EXPECT_EQ(combo.count(), 3);
}
