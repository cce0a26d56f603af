/*
 * Checks how a RecordSet held in memory finds fields, moves its cursor, keeps bookmarks and takes
 * in rows. Each test builds its own set, so no state passes from one to the next. FillCustomers
 * appends IDs 1 to 8 in that order: an ID read after a move tells which row the cursor is on,
 * while RecNo tells where that row stands in the current view. Filters and sorts change the view,
 * so the same row can have another RecNo afterwards.
 */
#include "RecordSetTestFixture.h"

#include <gtest/gtest.h>

namespace lw::db::testing {
namespace {

TEST(RecordSetFields, ByNameWithoutRegardToCaseAndByPosition)
{
    RecordSet set;
    FillCustomers(set);
    EXPECT_EQ(set.FieldCount(), 8);
    // Compares addresses, not values: lookup by name and by position must hand out the same Field
    // object. BALANCE is the fourth field added, hence position 3.
    EXPECT_EQ(&set.FieldByName("balance"), &set.Fields(3));
    EXPECT_EQ(set.FieldByName("Balance").Name(), "BALANCE");
    EXPECT_EQ(set.FieldByName("BALANCE").Type(), FieldType::Currency);
    EXPECT_EQ(set.FieldByName("BALANCE").Value().Type(), VarType::Currency);
    EXPECT_EQ(set.FieldByName("BALANCE").AsCurrency(), Currency::FromString("100.5"));
    EXPECT_EQ(set.FieldByName("ACTIVE").AsString(), "True");
    EXPECT_EQ(set.FieldByName("OPENED").AsDateTime(), Day(2020, 1, 15).ToDate());
    EXPECT_EQ(set.FindField("nope"), nullptr);
    try {
        set.FieldByName("Nope");
        FAIL();
    } catch (const lw::Exception& e) {
        // The message repeats the name as the caller wrote it, not in upper case.
        EXPECT_EQ(e.Message(), "Field 'Nope' not found");
    }
    // Eight fields give positions 0 to 7; 8 and -1 are the nearest ones outside.
    EXPECT_THROW(set.Fields(8), DataSetError);
    EXPECT_THROW(set.Fields(-1), DataSetError);
}

TEST(RecordSetFields, NullReadsAsZeroValuesAndAssignmentIsRefused)
{
    RecordSet set;
    FillCustomers(set);
    // Row 7 holds Null in both RATE and ACTIVE. ASSERT ends the test here if the row is missing,
    // since the checks below would read some other row.
    ASSERT_TRUE(set.Locate("ID", 7));
    const Field& rate = set.FieldByName("RATE");
    EXPECT_TRUE(rate.IsNull());
    EXPECT_EQ(rate.AsFloat(), 0.0);
    EXPECT_EQ(rate.AsInteger(), 0);
    EXPECT_EQ(rate.AsString(), "");
    EXPECT_FALSE(set.FieldByName("ACTIVE").AsBoolean());
    EXPECT_THROW(set.FieldByName("NAME").SetValue("x"), DataSetError);
    EXPECT_EQ(set.FieldByName("NAME").AsString(), "Fir 50% Off");
}

TEST(RecordSetNavigation, WalksForwardAndBackWithEofBofAndRecNo)
{
    RecordSet set;
    FillCustomers(set);
    EXPECT_TRUE(set.Bof());
    EXPECT_FALSE(set.Eof());
    EXPECT_EQ(set.RecNo(), 1);
    EXPECT_EQ(set.RecordCount(), 8);

    std::vector<int> backwards;
    // Prior on the first row stays there and sets Bof, so row 1 is still collected before the loop
    // ends and RecNo is 1 afterwards.
    for (set.Last(); !set.Bof(); set.Prior())
        backwards.push_back(set.FieldByName("ID").AsInteger());
    EXPECT_EQ(backwards, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(set.RecNo(), 1);

    // MoveBy returns the rows really moved, with their sign. From row 1, three steps lead to row
    // 4; of the ten asked for next only four exist, so it returns 4, sets Eof and stays on row 8.
    EXPECT_EQ(set.MoveBy(3), 3);
    EXPECT_EQ(set.RecNo(), 4);
    EXPECT_EQ(set.MoveBy(10), 4);
    EXPECT_TRUE(set.Eof());
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 8);
    // Two back from row 8 is row 6, which clears Eof. From there only five rows lie before the
    // cursor, so -100 gives -5 and sets Bof.
    EXPECT_EQ(set.MoveBy(-2), -2);
    EXPECT_FALSE(set.Eof());
    EXPECT_EQ(set.MoveBy(-100), -5);
    EXPECT_TRUE(set.Bof());
    set.SetRecNo(6);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 6);
    EXPECT_THROW(set.SetRecNo(9), DataSetError);
}

TEST(RecordSetNavigation, EmptyAndFilteredSets)
{
    RecordSet empty(QVector<FieldDef>{{"ID", FieldType::Integer}});
    // The second pass repeats the checks after Next, Last and Prior, which must leave an empty set
    // as it was.
    for (int step = 0; step < 2; ++step) {
        EXPECT_TRUE(empty.Eof());
        EXPECT_TRUE(empty.Bof());
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(empty.RecordCount(), 0);
        EXPECT_EQ(empty.RecNo(), 0);
        EXPECT_TRUE(empty.FieldByName("ID").IsNull());
        EXPECT_TRUE(empty.GetBookmark().IsNull());
        EXPECT_FALSE(empty.Locate("ID", 1));
        EXPECT_EQ(empty.MoveBy(1), 0);
        empty.Next();
        empty.Last();
        empty.Prior();
    }

    RecordSet set;
    FillCustomers(set);
    // No row has ID 99: the set holds eight rows, yet its view must behave like an empty set.
    set.SetFilter("ID = 99");
    EXPECT_TRUE(set.Eof() && set.Bof());
    EXPECT_EQ(set.RecordCount(), 0);
    EXPECT_TRUE(set.FieldByName("NAME").IsNull());

    // Rows 3, 5 and 8 match. Coming from an empty view, the cursor lands on the first of them, and
    // RecNo counts within the filtered view, so ID 5 has RecNo 2.
    set.SetFilter("CITY = 'Chicago' OR CITY = 'Denver'");
    EXPECT_EQ(set.RecordCount(), 3);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 3);
    set.Next();
    EXPECT_EQ(set.RecNo(), 2);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 5);
    set.Last();
    EXPECT_EQ(set.RecNo(), 3);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 8);
    set.Next();
    EXPECT_TRUE(set.Eof());
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 8);
}

TEST(RecordSetBookmarks, StayValidAcrossSortAndFilter)
{
    RecordSet set;
    FillCustomers(set);
    ASSERT_TRUE(set.Locate("ID", 5));
    const Bookmark five = set.GetBookmark();
    set.First();
    const Bookmark one = set.GetBookmark();

    // The descending order is 8, 7, 5, 4, 3, 2, 1, 6, so the bookmarked row 5 is now third.
    set.SetSort("NAME DESC");
    set.GotoBookmark(five);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(set.RecNo(), 3);

    set.SetFilter("CITY <> 'Boston'");
    EXPECT_TRUE(set.BookmarkValid(five));
    set.GotoBookmark(five);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 5);

    // A row the filter hides cannot be reached until the filter lets it back.
    EXPECT_FALSE(set.BookmarkValid(one));
    EXPECT_THROW(set.GotoBookmark(one), DataSetError);
    // The refused jump must leave the cursor where it was.
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 5);
    set.SetFilter("");
    set.SetSort("");
    set.GotoBookmark(one);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 1);
    EXPECT_THROW(set.GotoBookmark(Bookmark()), DataSetError);
}

TEST(RecordSetFilling, ReorderedRowsReadAsIfAppendedSoAndABadOrderChangesNothing)
{
    RecordSet set;
    FillCustomers(set);
    // An order must name each of the positions 0 to 7 exactly once. The first list is too short,
    // the second repeats 1 and lacks 0, the third has 8, which is out of range.
    EXPECT_THROW(set.ReorderRows({0, 1, 2}), DataSetError);
    EXPECT_THROW(set.ReorderRows({7, 6, 5, 4, 3, 2, 1, 1}), DataSetError);
    EXPECT_THROW(set.ReorderRows({7, 6, 5, 4, 3, 2, 1, 8}), DataSetError);
    set.First();
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 1);

    set.ReorderRows({7, 6, 5, 4, 3, 2, 1, 0});
    QList<int> ids;
    for (set.First(); !set.Eof(); set.Next())
        ids << set.FieldByName("ID").AsInteger();
    EXPECT_EQ(ids, (QList<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(set.FieldByName("NAME").AsString(), QStringLiteral("Alder Supply"));   // the last row's values moved whole
    // This bookmark is taken after the reordering, and must still lead to the same row once the
    // sort by ID moves it from fourth to fifth place.
    ASSERT_TRUE(set.Locate("ID", 5));
    const Bookmark five = set.GetBookmark();
    set.SetSort("ID");
    set.GotoBookmark(five);
    EXPECT_EQ(set.RecNo(), 5);
    EXPECT_EQ(set.FieldByName("CITY").AsString(), QStringLiteral("Denver"));
}

TEST(RecordSetFilling, RowsMustMatchTheFieldsAndNamesMustBeUnique)
{
    RecordSet set(QVector<FieldDef>{{"ID", FieldType::Integer}, {"NAME", FieldType::String}});
    // One value for two fields is refused, and so is a field name that differs from an existing
    // one only in case. The count of 1 at the end shows that the refused row was not kept.
    EXPECT_THROW(set.AppendRow({1}), DataSetError);
    EXPECT_THROW(set.AddField({"name", FieldType::String}), DataSetError);
    set.AppendRow({1, "a"});
    EXPECT_EQ(set.RecordCount(), 1);
}

}  // namespace
}  // namespace lw::db::testing
