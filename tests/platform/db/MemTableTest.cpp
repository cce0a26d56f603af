/*
 * Exercises the editing cycle of MemTable: Append, Insert or Edit opens a row, field values are
 * set, and Post keeps them or Cancel drops them. Most tests start from three posted rows a, b and
 * c and then check the state, the cursor, the row order and the recorded hooks. The others copy a
 * RecordSet into a table or push thousands of rows through it. Values can be set only while a row
 * is open, so every change sits between such a call and its Post.
 */
#include "RecordSetTestFixture.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace lw::db::testing {
namespace {

// A data-entry table: a read-only key, a short required name, an amount.
void DefineLines(MemTable& table)
{
    // The braces give name, type and size, then the read-only and the required flag. AddLine never
    // sets LineID, so it stays Null in the rows made here.
    table.AddField({"LineID", FieldType::Integer, 0, true});
    table.AddField({"Name", FieldType::String, 5, false, true});
    table.AddField({"Amount", FieldType::Currency});
}

void AddLine(MemTable& table, const char* name, const char* amount)
{
    table.Append();
    // The lower-case names work because fields are found without regard to case.
    table.FieldByName("name").SetValue(name);
    table.FieldByName("amount").SetValue(Currency::FromString(amount));
    table.Post();
}

// Walks the table to its end and so moves the cursor. Tests that check the current row or RecNo do
// so before calling this, or locate the row again afterwards.
QStringList Names(MemTable& table)
{
    QStringList names;
    for (table.First(); !table.Eof(); table.Next())
        names << table.FieldByName("Name").AsString();
    return names;
}

class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefineLines(FTable);
        AddLine(FTable, "a", "1");
        AddLine(FTable, "b", "2");
        AddLine(FTable, "c", "3");
    }

    // Attaches every hook, recording its name.
    void Record()
    {
        // Builds one callback per event name; each appends its name to FEvents, so the list shows
        // the exact firing order.
        auto hook = [this](const char* name) { return [this, name](MemTable&) { FEvents << QString::fromLatin1(name); }; };
        FTable.SetBeforeInsert(hook("BeforeInsert"));
        FTable.SetOnNewRecord(hook("OnNewRecord"));
        FTable.SetAfterInsert(hook("AfterInsert"));
        FTable.SetBeforeEdit(hook("BeforeEdit"));
        FTable.SetBeforePost(hook("BeforePost"));
        FTable.SetAfterPost(hook("AfterPost"));
        FTable.SetBeforeDelete(hook("BeforeDelete"));
        FTable.SetAfterDelete(hook("AfterDelete"));
        FTable.SetAfterScroll(hook("AfterScroll"));
    }

    MemTable FTable;
    QStringList FEvents;
};

TEST_F(MemTableTest, HooksFireInOrderAndDetachedHooksDoNot)
{
    Record();
    AddLine(FTable, "d", "4");
    // AfterScroll belongs to the move onto the new row, which is why it comes before the post
    // hooks. Post itself adds no scroll here.
    EXPECT_EQ(FEvents, QStringList({"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}));

    FEvents.clear();
    FTable.Edit();
    FTable.FieldByName("Amount").SetValue(5);
    // Row d is the last one, so after the post there is no further row to move to and no
    // AfterScroll is expected.
    FTable.Next();   // moving posts the pending edit first
    EXPECT_EQ(FEvents, QStringList({"BeforeEdit", "BeforePost", "AfterPost"}));

    FEvents.clear();
    FTable.First();
    FTable.Delete();
    // The first AfterScroll comes from First, the second from Delete, which leaves the cursor on
    // the row after the deleted one.
    EXPECT_EQ(FEvents, QStringList({"AfterScroll", "BeforeDelete", "AfterDelete", "AfterScroll"}));

    FEvents.clear();
    // Takes a copy of the hook before it is detached, so that the same callback can be attached
    // again below. Assigning an empty hook detaches; the edit and delete hooks stay on, but
    // AddLine does not trigger them.
    const MemTable::Hook beforePost = FTable.BeforePost();
    FTable.SetBeforeInsert({});
    FTable.SetOnNewRecord({});
    FTable.SetAfterInsert({});
    FTable.SetBeforePost({});
    FTable.SetAfterPost({});
    FTable.SetAfterScroll({});
    AddLine(FTable, "e", "5");
    EXPECT_TRUE(FEvents.isEmpty()) << FEvents.join(',').toStdString();

    FTable.SetBeforePost(beforePost);
    AddLine(FTable, "f", "6");
    EXPECT_EQ(FEvents, QStringList({"BeforePost"}));
}

TEST_F(MemTableTest, OnNewRecordSetsDefaultsAndAHookCanAbortThePost)
{
    // The hook runs inside Append, so the default can be read at once, before any Post.
    FTable.SetOnNewRecord([](MemTable& t) { t.FieldByName("Amount").SetValue(Currency::FromString("9.99")); });
    FTable.Append();
    EXPECT_EQ(FTable.FieldByName("Amount").AsCurrency(), Currency::FromString("9.99"));
    FTable.FieldByName("Name").SetValue("x");
    // An exception from BeforePost leaves Post through the caller and keeps the row open with its
    // values. Once the hook is gone, a second Post stores the same row x.
    FTable.SetBeforePost([](MemTable&) { throw EAbort(); });
    EXPECT_THROW(FTable.Post(), EAbort);
    EXPECT_EQ(FTable.State(), DataSetState::Insert);
    FTable.SetBeforePost({});
    FTable.Post();
    EXPECT_EQ(Names(FTable), QStringList({"a", "b", "c", "x"}));
}

TEST_F(MemTableTest, StringsAreCutToTheFieldSizeAndValuesTakeTheFieldType)
{
    FTable.Append();
    // Name holds five characters, so "Ledgerwick" becomes "Ledge" as soon as it is assigned, not
    // at Post. In the same way the text "12.5" is already a Currency before the row is posted.
    FTable.FieldByName("Name").SetAsString("Ledgerwick");
    FTable.FieldByName("Amount").SetValue("12.5");
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "Ledge");
    EXPECT_EQ(FTable.FieldByName("Amount").Value().Type(), VarType::Currency);
    FTable.Post();
    EXPECT_EQ(FTable.FieldByName("Name").Value(), Variant("Ledge"));
    EXPECT_EQ(FTable.FieldByName("Amount").AsCurrency(), Currency::FromString("12.5"));
}

TEST_F(MemTableTest, ReadOnlyFieldsAndBrowseStateRefuseValues)
{
    FTable.First();
    // The try block is used instead of EXPECT_THROW because the message matters: it tells the
    // wrong state apart from a read-only field.
    try {
        FTable.FieldByName("Name").SetValue("z");
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.Message(), "Dataset not in edit or insert mode");
    }
    // With the row open the state check passes, so the next refusal can come only from the field's
    // own flag.
    FTable.Edit();
    try {
        FTable.FieldByName("LineID").SetValue(7);
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.Message(), "Field 'LineID' cannot be modified");
    }
    EXPECT_TRUE(FTable.FieldByName("LineID").IsNull());
}

TEST_F(MemTableTest, InsertGuardRefusesInsertsUntilLifted)
{
    bool allow = false;
    // The guard captures allow by reference, so changing the variable later changes its answer
    // without setting a new guard.
    FTable.SetInsertGuard([&allow](MemTable&) { return allow; });
    Record();
    EXPECT_THROW(FTable.Append(), EAbort);
    EXPECT_THROW(FTable.Insert(), EAbort);
    EXPECT_EQ(FTable.State(), DataSetState::Browse);
    EXPECT_EQ(FTable.RecordCount(), 3);
    // The guard is asked before BeforeInsert fires, so a refused insert leaves no event behind.
    EXPECT_TRUE(FEvents.isEmpty());
    allow = true;
    AddLine(FTable, "d", "4");
    EXPECT_EQ(FTable.RecordCount(), 4);
}

TEST_F(MemTableTest, CancelRestoresTheRowAndThePosition)
{
    ASSERT_TRUE(FTable.Locate("Name", "b"));
    FTable.Edit();
    FTable.FieldByName("Name").SetValue("zzz");
    // Setting Null as well shows that Cancel restores every changed field: Amount must read 2
    // again, not Null.
    FTable.FieldByName("Amount").SetValue(Variant::Null());
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "zzz");
    FTable.Cancel();
    EXPECT_EQ(FTable.State(), DataSetState::Browse);
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "b");
    EXPECT_EQ(FTable.FieldByName("Amount").AsCurrency(), Currency::FromInt(2));

    FTable.Insert();
    FTable.FieldByName("Name").SetValue("new");
    FTable.Cancel();
    // Cancelling an insert returns to the row that was current before it, here b.
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "b");
    EXPECT_EQ(Names(FTable), QStringList({"a", "b", "c"}));
}

TEST_F(MemTableTest, PostRefusesAnEmptyRequiredField)
{
    // Null and an empty text both count as no value for a required field.
    for (const Variant& empty : {Variant::Null(), Variant("")}) {
        FTable.Append();
        FTable.FieldByName("Name").SetValue(empty);
        try {
            FTable.Post();
            FAIL();
        } catch (const DataSetError& e) {
            EXPECT_EQ(e.Message(), "Field 'Name' must have a value");
        }
        EXPECT_EQ(FTable.State(), DataSetState::Insert);
        // The refused Post leaves the row open. Cancel drops it, so the next round starts in
        // Browse state and the count stays at 3.
        FTable.Cancel();
    }
    EXPECT_EQ(FTable.RecordCount(), 3);
}

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRowAndDeleteMovesToTheNext)
{
    ASSERT_TRUE(FTable.Locate("Name", "b"));
    FTable.Insert();
    FTable.FieldByName("Name").SetValue("ab");
    FTable.Post();
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "ab");
    // The new row takes position 2, which b held, and b moves to 3.
    EXPECT_EQ(FTable.RecNo(), 2);
    EXPECT_EQ(Names(FTable), QStringList({"a", "ab", "b", "c"}));

    ASSERT_TRUE(FTable.Locate("Name", "ab"));
    FTable.Delete();
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "b");
    // Deleting the last row has no next one to go to, so the cursor falls back from c to b. The
    // two deletes that follow remove b and then a.
    FTable.Last();
    FTable.Delete();
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "b");
    FTable.Delete();
    FTable.Delete();
    EXPECT_TRUE(FTable.IsEmpty());
    EXPECT_THROW(FTable.Delete(), DataSetError);

    FTable.Edit();   // on an empty table Edit inserts
    EXPECT_EQ(FTable.State(), DataSetState::Insert);
    FTable.FieldByName("Name").SetValue("only");
    FTable.Post();
    EXPECT_EQ(Names(FTable), QStringList({"only"}));
}

TEST_F(MemTableTest, SortFilterAndBookmarksFollowEdits)
{
    FTable.SetSort("Amount DESC");
    EXPECT_EQ(Names(FTable), QStringList({"c", "b", "a"}));
    ASSERT_TRUE(FTable.Locate("Name", "a"));
    const Bookmark a = FTable.GetBookmark();

    AddLine(FTable, "m", "2.5");
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "m");
    // Under the descending sort 2.5 belongs between 3 and 2, so Post places m second and the
    // cursor stays on it.
    EXPECT_EQ(FTable.RecNo(), 2);
    EXPECT_EQ(Names(FTable), QStringList({"c", "m", "b", "a"}));

    FTable.GotoBookmark(a);
    FTable.Edit();
    // Amount is the sort key: raising a from 1 to 10 moves it from the last position to the first,
    // and the cursor goes along.
    FTable.FieldByName("Amount").SetValue(10);
    FTable.Post();
    EXPECT_EQ(FTable.RecNo(), 1);
    EXPECT_EQ(Names(FTable), QStringList({"a", "c", "m", "b"}));

    FTable.SetFilter("[Amount] = 2.5");
    EXPECT_EQ(Names(FTable), QStringList({"m"}));
    FTable.Edit();
    // After the change m no longer passes the filter for 2.5, so Post takes it out of view and the
    // visible count drops to 0. The row still exists, as the filter for 3 shows.
    FTable.FieldByName("Amount").SetValue(3);
    FTable.Post();
    EXPECT_EQ(FTable.RecordCount(), 0);
    FTable.SetFilter("[Amount] = 3");
    EXPECT_EQ(Names(FTable), QStringList({"c", "m"}));
    FTable.SetFilter("");
    // The bookmark was taken before the edits and filters; it names the row and not its position,
    // so it still leads to a.
    FTable.GotoBookmark(a);
    EXPECT_EQ(FTable.FieldByName("Name").AsString(), "a");
}

TEST(MemTableCopy, TakesTheStructureAndVisibleRowsOfARecordSet)
{
    RecordSet source;
    FillCustomers(source);
    source.SetFilter("CITY = 'Boston' OR CITY = 'Chicago'");
    source.SetSort("BALANCE");
    // Puts the source on ID 1, the last row by BALANCE, so that the check after the copy can tell
    // whether CopyFrom moved it.
    source.Last();

    MemTable table;
    DefineLines(table);
    AddLine(table, "old", "1");
    // The copy replaces both the columns from DefineLines and the row "old". It takes the rows in
    // the filtered and sorted order of the source but leaves the filter itself behind.
    table.CopyFrom(source);
    EXPECT_EQ(table.FieldDefs().size(), source.FieldDefs().size());
    EXPECT_EQ(table.FieldByName("NAME").Size(), 20);
    EXPECT_EQ(table.FieldByName("BALANCE").Type(), FieldType::Currency);
    EXPECT_EQ(VisibleIds(table), (std::vector<int>{3, 8, 2, 7, 1}));
    EXPECT_EQ(table.Filter(), "");
    EXPECT_EQ(source.FieldByName("ID").AsInteger(), 1);   // the source keeps its position

    table.SetSort("ID");
    EXPECT_TRUE(table.Locate("NAME", "cedar ltd", LocateOption::CaseInsensitive));
    table.Edit();
    table.FieldByName("NAME").SetValue("Cedar Limited Liability Co");
    table.Post();
    // The copied field keeps its size of 20, so the 26 characters are cut after "Liabil".
    EXPECT_EQ(table.FieldByName("NAME").AsString(), "Cedar Limited Liabil");
    // The rows are copies: the new name in the table must not show in the source.
    source.SetFilter("ID = 3");
    EXPECT_EQ(source.FieldByName("NAME").AsString(), "Cedar Ltd");
}

// Thousands of rows span several storage blocks; inserts and deletes shift rows across them.
TEST(MemTableLarge, InsertsAndDeletesKeepEveryRowInPlace)
{
    constexpr int Rows = 5000;
    MemTable table(QVector<FieldDef>{{"N", FieldType::Integer}});
    for (int i = 0; i < Rows; ++i) {
        table.Append();
        table.FieldByName("N").SetValue(i);
        table.Post();
    }
    table.First();
    table.Insert();
    table.FieldByName("N").SetValue(-1);
    table.Post();
    // Positions count from 1, and the inserted -1 holds the first. A row at position p therefore
    // holds p - 2, which is 2047 at 2049.
    table.SetRecNo(2049);
    EXPECT_EQ(table.FieldByName("N").AsInteger(), 2047);
    table.Delete();
    table.Last();
    table.Delete();

    // What remains is -1 and then 0 to 4998 without 2047, since 4999 was deleted as the last row.
    std::vector<int> expected{-1};
    for (int i = 0; i < Rows - 1; ++i)
        if (i != 2047)
            expected.push_back(i);
    std::vector<int> seen;
    for (table.First(); !table.Eof(); table.Next())
        seen.push_back(table.FieldByName("N").AsInteger());
    EXPECT_EQ(seen, expected);

    // A field added to filled rows reads as Null on each of them.
    table.AddField({"Extra", FieldType::String});
    // Past the deleted 2047 a row at position p holds p - 1, so position 4000 holds 3999.
    table.SetRecNo(4000);
    EXPECT_TRUE(table.FieldByName("Extra").IsNull());
    EXPECT_EQ(table.FieldByName("N").AsInteger(), 3999);
}

}  // namespace
}  // namespace lw::db::testing
