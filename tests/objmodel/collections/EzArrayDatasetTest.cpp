/*
 * Exercises an array data set that owns no data: it asks an owner for the row count and field
 * values through events, and hands posts and deletes back to it by row index. Opening or resyncing
 * reads the rows into a held copy, which then serves navigation and field reads. Most tests share
 * a fixture with three rows, change something through the data set and compare the owner's lists
 * and call logs with what the data set shows. The rest cover refusals, failed reads, bookmarks,
 * blob streams and master-detail links.
 */
#include "objmodel/collections/EzArrayDataset.h"

#include "platform/core/ScreenServices.h"
#include "support/core/TestScreenServices.h"

#include <gtest/gtest.h>

namespace {

using lw::db::DataSetState;
using lw::db::FieldDef;
using lw::db::FieldType;

// The owner of the rows: two texts per row, kept in lists, answering the data set's events.
struct Owner {
    // The three lists run in parallel, one entry per row. The row count is taken from Names alone,
    // so each insert or removal must touch all three.
    QStringList Names;
    QStringList Notes;
    QVector<QByteArray> Pictures;
    int ValueCalls = 0;
    QVector<int> Posted;
    QVector<int> Deleted;
    // These switches let a test make the handlers give no answer or throw, and turn them off again
    // to check recovery.
    bool LeaveUnassigned = false;
    bool FailReads = false;
    bool FailPosts = false;

    // The handlers capture this, so the owner must stay in place and alive for as long as the data
    // set can raise events.
    void Attach(TCustomEzArrayDataset& ds)
    {
        ds.SetOnGetRecordCount([this](TCustomEzArrayDataset&, int& count) { count = int(Names.size()); });
        ds.SetOnGetFieldValue([this](TCustomEzArrayDataset&, lw::db::Field& field, int index, Variant& value) {
            // Counted before the switches are looked at, so requests that fail or go unanswered
            // are included.
            ++ValueCalls;
            if (FailReads)
                throw lw::Exception(QStringLiteral("owner lost its rows"));
            if (LeaveUnassigned)
                return;
            // An empty picture assigns nothing to value, so the data set sees it as null, not as
            // an empty text.
            if (field.Name() == QLatin1String("NAME"))
                value = Names[index];
            else if (field.Name() == QLatin1String("NOTE"))
                value = Notes[index];
            else if (!Pictures[index].isEmpty())
                value = QString::fromLatin1(Pictures[index]);
        });
        ds.SetOnPostData([this](TCustomEzArrayDataset& sender, int index) {
            // Logged before the possible throw, so a refused post followed by a successful retry
            // leaves two entries.
            Posted.append(index);
            if (FailPosts)
                throw lw::Exception(QStringLiteral("refused"));
            const QString name = sender.FieldByName(QStringLiteral("NAME")).AsString();
            const QString note = sender.FieldByName(QStringLiteral("NOTE")).AsString();
            const Variant picture = sender.FieldByName(QStringLiteral("PICTURE")).Value();
            QByteArray bytes;
            // Binary content arrives as an array of numbers, one per byte; when it is not an
            // array, bytes stays empty.
            if (picture.IsArray())
                for (int i = 0; i < picture.ArrayLength(); ++i)
                    bytes.append(char(picture.At(i).ToInt()));
            // A negative index means append and is no usable list position, so it is ruled out
            // first. For the other indexes the state decides: Insert makes room at that index,
            // otherwise the row there is overwritten.
            if (index < 0) {
                Names.append(name);
                Notes.append(note);
                Pictures.append(bytes);
            } else if (sender.State() == DataSetState::Insert) {
                Names.insert(index, name);
                Notes.insert(index, note);
                Pictures.insert(index, bytes);
            } else {
                Names[index] = name;
                Notes[index] = note;
                Pictures[index] = bytes;
            }
        });
        ds.SetOnDeleteRecord([this](TCustomEzArrayDataset&, int index) {
            Deleted.append(index);
            Names.removeAt(index);
            Notes.removeAt(index);
            Pictures.removeAt(index);
        });
    }
};

// Column order matters to callers that address fields by position: NAME is column 0.
QVector<FieldDef> Fields()
{
    return {{QStringLiteral("NAME"), FieldType::String, 40},
            {QStringLiteral("NOTE"), FieldType::Memo},
            {QStringLiteral("PICTURE"), FieldType::Binary}};
}

class EzArrayDatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOwner.Names = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
        FOwner.Notes = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        FOwner.Pictures = {{}, {}, {}};
        FData.SetName(QStringLiteral("Dataset"));
        // The handlers must be attached before Open, because opening already asks for the count
        // and the values.
        FOwner.Attach(FData);
        FData.Open();
        // The screen services are global, so the previous ones are kept and put back in TearDown;
        // otherwise the global pointer would outlive FScreen.
        FPrevious = lw::SetScreenServices(&FScreen);
    }
    void TearDown() override { lw::SetScreenServices(FPrevious); }

    QString Name() const { return FData.FieldByName(QStringLiteral("NAME")).AsString(); }
    lw::db::Field& Note() { return FData.FieldByName(QStringLiteral("NOTE")); }

    // Declared before FData so that it is destroyed after it, keeping the captured owner valid
    // while the data set goes away.
    Owner FOwner;
    TEzArrayDataset FData{Fields()};
    lw::test::ScriptedBoxes FBoxes;
    lw::test::TerminateRecorder FTerminations;
    lw::test::TestScreenServices FScreen{FBoxes, FTerminations};
    lw::ScreenServices* FPrevious = nullptr;
};

TEST_F(EzArrayDatasetTest, WalksTheOwnersRowsAndAsksEachFieldOnce)
{
    // All nine requests have been made by the time Open returns, before the test moves at all.
    EXPECT_EQ(FOwner.ValueCalls, 9);   // three rows, three fields
    QStringList seen;
    FData.First();
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(FData.Eof());
        seen << Name();
        if (i == 1) {
            EXPECT_EQ(FData.RecNo(), 2);
        }
        FData.Next();
    }
    EXPECT_TRUE(FData.Eof());
    EXPECT_EQ(seen, QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(FOwner.ValueCalls, 9);   // served from the rows held, not asked again
    EXPECT_EQ(FData.RecordCount(), 3);
}

TEST_F(EzArrayDatasetTest, RecordNumberIsClamped)
{
    // Record numbers count from 1 to 3 here: 0 and -5 land on the first row, 99 on the last.
    const struct { int set; int recNo; const char* name; } cases[] = {
        {0, 1, "alpha"}, {-5, 1, "alpha"}, {2, 2, "beta"}, {99, 3, "gamma"}};
    for (const auto& c : cases) {
        FData.SetRecNo(c.set);
        EXPECT_EQ(FData.RecNo(), c.recNo) << c.set;
        EXPECT_EQ(Name(), QLatin1String(c.name)) << c.set;
    }
}

TEST_F(EzArrayDatasetTest, ViewsHearWhenTheOwnersRowsAreReadAgain)
{
    int heard = 0;
    FData.AddChangeListener([&] { ++heard; });
    FOwner.Names[1] = QStringLiteral("BETA");
    // Changing the owner's list does not reach the data set by itself; Resync makes it read the
    // rows again.
    FData.Resync();
    EXPECT_GE(heard, 1);
    // Row 1, column 0, both counted from zero: the NAME of the second row.
    EXPECT_EQ(FData.VisibleValue(1, 0).ToString(), QStringLiteral("BETA"));
    heard = 0;
    FData.Close();
    EXPECT_GE(heard, 1);
    EXPECT_EQ(FData.RecordCount(), 0);
}

TEST_F(EzArrayDatasetTest, AnUnassignedAnswerReadsAsNull)
{
    FOwner.LeaveUnassigned = true;
    FData.Resync();
    EXPECT_TRUE(FData.FieldByName(QStringLiteral("NAME")).IsNull());
    EXPECT_EQ(FData.FieldByName(QStringLiteral("NAME")).Value().Type(), VarType::Null);
}

TEST_F(EzArrayDatasetTest, PostTellsTheOwnerWhichRow)
{
    // Append: -1, the owner adds at the end.
    FData.Append();
    FData.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("delta"));
    FData.Post();
    // Edit the second row: index 1.
    FData.SetRecNo(2);
    FData.Edit();
    FData.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("BETA"));
    FData.Post();
    // Insert before the first row: index 0.
    FData.First();
    FData.Insert();
    FData.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("zero"));
    FData.Post();

    // The owner gets zero-based indexes although SetRecNo counts from one: record 2 posts as 1.
    // The names go from alpha, beta, gamma to having delta at the end, then BETA in place, then
    // zero in front.
    EXPECT_EQ(FOwner.Posted, QVector<int>({-1, 1, 0}));
    EXPECT_EQ(FOwner.Names, QStringList({"zero", "alpha", "BETA", "gamma", "delta"}));
    // The rows shown are the owner's.
    QStringList shown;
    for (FData.First(); !FData.Eof(); FData.Next())
        shown << Name();
    EXPECT_EQ(shown, FOwner.Names);
}

TEST_F(EzArrayDatasetTest, BoundAsAPlainMemTableItStillPostsAndDeletesThroughTheOwner)
{
    // Grid-like code may know only the base type, so the calls go through a MemTable reference and
    // must still reach the owner's handlers.
    lw::db::MemTable& table = FData;
    table.Append();
    table.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("delta"));
    table.Post();
    table.First();
    table.Delete();
    EXPECT_EQ(FOwner.Posted, QVector<int>({-1}));
    EXPECT_EQ(FOwner.Deleted, QVector<int>({0}));
    EXPECT_EQ(FOwner.Names, QStringList({"beta", "gamma", "delta"}));
    // Three rows plus the appended one, less the deleted first one. The cursor stays at the front,
    // which is now beta.
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("beta"));
}

TEST_F(EzArrayDatasetTest, ARefusedPostKeepsTheEditAndRaises)
{
    FOwner.FailPosts = true;
    FData.SetRecNo(3);
    FData.Edit();
    FData.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("changed"));
    EXPECT_THROW(FData.Post(), lw::Exception);
    // A throwing handler leaves the data set in Edit with the typed value intact, so the user can
    // post again without retyping.
    EXPECT_EQ(FData.State(), DataSetState::Edit);
    EXPECT_EQ(Name(), QStringLiteral("changed"));
    FOwner.FailPosts = false;
    FData.Post();
    EXPECT_EQ(FOwner.Names[2], QStringLiteral("changed"));
    // Both attempts name index 2, the third row: the refused one and the retry.
    EXPECT_EQ(FOwner.Posted, QVector<int>({2, 2}));
}

TEST_F(EzArrayDatasetTest, OldValuesComeFromTheEditBuffer)
{
    FData.SetRecNo(2);
    FData.Edit();
    auto& name = FData.FieldByName(QStringLiteral("NAME"));
    name.SetValue(QStringLiteral("first change"));
    name.SetValue(QStringLiteral("second change"));
    EXPECT_EQ(FData.OldValue(name).ToString(), QStringLiteral("beta"));   // from before the edit, not the first change
    EXPECT_EQ(FData.OldValue(Note()).ToString(), QStringLiteral("b"));    // not modified: its current value
    EXPECT_TRUE(FData.FieldModified(name));
    EXPECT_FALSE(FData.FieldModified(Note()));
    FData.Cancel();
    EXPECT_EQ(Name(), QStringLiteral("beta"));

    FData.Insert();
    name.SetValue(QStringLiteral("new"));
    // An inserted row has no state from before the edit, so its old value is null even after a
    // value has been set.
    EXPECT_TRUE(FData.OldValue(name).IsNull());
    FData.Cancel();
    EXPECT_EQ(FOwner.Posted.size(), 0);
}

TEST_F(EzArrayDatasetTest, DeleteTellsTheOwnerTheCurrentIndex)
{
    FData.SetRecNo(2);
    FData.Delete();
    EXPECT_EQ(FOwner.Deleted, QVector<int>({1}));
    EXPECT_EQ(FData.RecordCount(), 2);
    // After the middle row goes, the row that followed it moves up to index 1 and becomes current.
    EXPECT_EQ(Name(), QStringLiteral("gamma"));
}

TEST_F(EzArrayDatasetTest, RefusesWhatItDoesNotAllow)
{
    auto& name = FData.FieldByName(QStringLiteral("NAME"));
    // Returns the message of the exception thrown, or "no error", so an action that wrongly
    // succeeds fails the comparison with readable text.
    auto message = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const lw::Exception& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(message([&] { name.SetValue(QStringLiteral("x")); }), QStringLiteral("Dataset not in edit or insert mode"));

    FData.SetReadOnly(true);
    EXPECT_FALSE(FData.CanModify());
    EXPECT_EQ(message([&] { FData.Edit(); }), QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(message([&] { FData.Append(); }), QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(message([&] { FData.Delete(); }), QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(FOwner.Deleted.size(), 0);
    // The refused calls must not leave the data set halfway into an edit.
    EXPECT_EQ(FData.State(), DataSetState::Browse);

    // The last value of the field definition locks this one field. The data set itself still
    // enters edit mode; only setting the field is refused.
    TEzArrayDataset lockedField({{QStringLiteral("NAME"), FieldType::String, 40, true}});
    Owner other;
    other.Names = {QStringLiteral("only")};
    other.Notes = {QString()};
    other.Pictures = {{}};
    other.Attach(lockedField);
    lockedField.Open();
    lockedField.Edit();
    EXPECT_EQ(message([&] { lockedField.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("x")); }),
              QStringLiteral("Field 'NAME' cannot be modified"));
}

TEST(EzArrayDatasetOpen, NeedsPersistentFieldsOfSupportedKinds)
{
    TEzArrayDataset none;
    none.SetName(QStringLiteral("Dataset"));
    try {
        none.Open();
        FAIL() << "opened without fields";
    } catch (const EEzArrayDatasetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dataset: Virtual dataset can only be used with persistent fields."));
    }
    // A failed Open leaves the data set inactive, both when fields are missing and when a type is
    // unsupported.
    EXPECT_FALSE(none.Active());

    TEzArrayDataset odd({{QStringLiteral("WHAT"), FieldType::Unknown}});
    try {
        odd.Open();
        FAIL() << "opened with an unknown field type";
    } catch (const EEzArrayDatasetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported field type (ftUnknown) in field WHAT."));
    }
    EXPECT_FALSE(odd.Active());
}

TEST_F(EzArrayDatasetTest, AFailedReadClosesTheDataSet)
{
    FOwner.FailReads = true;
    EXPECT_THROW(FData.Resync(), lw::Exception);
    // When the owner throws during a read, no half-filled rows are kept: the data set closes with
    // a count of zero, and a later Open starts afresh.
    EXPECT_FALSE(FData.Active());
    EXPECT_EQ(FData.RecordCount(), 0);
    FOwner.FailReads = false;
    FData.Open();
    EXPECT_EQ(FData.RecordCount(), 3);
}

TEST_F(EzArrayDatasetTest, WithoutACountHandlerThereAreNoRows)
{
    TEzArrayDataset bare(Fields());
    bare.Open();
    // The two counts differ: GetRecordCount reports -1 when nobody answers, while RecordCount
    // gives the rows actually held, which is 0.
    EXPECT_EQ(bare.GetRecordCount(), -1);
    EXPECT_EQ(bare.RecordCount(), 0);
    EXPECT_TRUE(bare.Eof());
}

TEST_F(EzArrayDatasetTest, BookmarksAreRowIndexes)
{
    FData.SetRecNo(3);
    const std::optional<int> third = FData.GetRowBookmark();
    // Bookmarks count from zero and record numbers from one, so record 3 has bookmark 2.
    ASSERT_EQ(third, 2);
    FData.First();
    EXPECT_TRUE(FData.BookmarkValid(third));
    // With three rows the valid bookmarks are 0 to 2, so 3 is just past the end.
    EXPECT_FALSE(FData.BookmarkValid(std::optional<int>(3)));
    EXPECT_FALSE(FData.BookmarkValid(std::optional<int>()));
    FData.GotoBookmark(*third);
    EXPECT_EQ(Name(), QStringLiteral("gamma"));

    // Indexes compare numerically, and a missing bookmark sorts after a present one: 1 against
    // none gives -1, none against 1 gives 1, and two missing ones are equal.
    const struct { std::optional<int> a, b; int result; } cases[] = {
        {1, 2, -1}, {2, 1, 1}, {2, 2, 0}, {1, std::nullopt, -1}, {std::nullopt, 1, 1}, {std::nullopt, std::nullopt, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TCustomEzArrayDataset::CompareBookmarks(c.a, c.b), c.result);
}

TEST_F(EzArrayDatasetTest, AMemoWrittenThroughAStreamIsStoredWhenTheStreamIsFreed)
{
    QStringList changes;
    FData.SetOnFieldChange([&](TCustomEzArrayDataset&, lw::db::Field& field) { changes << field.Name(); });
    EXPECT_THROW(FData.CreateBlobStream(Note(), TBlobStreamMode::bmWrite), lw::Exception);   // not editing

    FData.SetRecNo(2);
    EXPECT_EQ(FData.CreateBlobStream(Note(), TBlobStreamMode::bmRead)->ReadAll(), QByteArray("b"));
    FData.Edit();
    {
        auto stream = FData.CreateBlobStream(Note(), TBlobStreamMode::bmWrite);
        EXPECT_EQ(stream->Size(), 0);   // write mode starts empty
        stream->Write("line one\n");
        stream->Write("line two");
        EXPECT_TRUE(Note().AsString() == QLatin1String("b"));   // stored only when freed
    }
    EXPECT_EQ(Note().AsString(), QStringLiteral("line one\nline two"));
    EXPECT_TRUE(FData.FieldModified(Note()));
    EXPECT_EQ(FData.OldValue(Note()).ToString(), QStringLiteral("b"));
    // Two writes but one change event, because the field is set once, when the stream is freed.
    EXPECT_EQ(changes, QStringList({"NOTE"}));

    {
        auto& picture = FData.FieldByName(QStringLiteral("PICTURE"));
        auto stream = FData.CreateBlobStream(picture, TBlobStreamMode::bmReadWrite);
        // The length is given explicitly because the data contains a zero byte, where the plain
        // constructor would stop.
        stream->Write(QByteArray("\x01\x00\xff", 3));
    }
    FData.Post();
    EXPECT_EQ(FOwner.Notes[1], QStringLiteral("line one\nline two"));
    EXPECT_EQ(FOwner.Pictures[1], QByteArray("\x01\x00\xff", 3));
    // Errors while a stream is being freed would be reported here instead of thrown, so an empty
    // list shows that both stores worked.
    EXPECT_TRUE(FScreen.Exceptions().empty());
}

TEST_F(EzArrayDatasetTest, AStreamThatCannotStoreGoesToTheExceptionHandler)
{
    FData.Edit();
    {
        auto stream = FData.CreateBlobStream(Note(), TBlobStreamMode::bmWrite);
        stream->Write("text");
        FData.Cancel();   // no longer editing when the stream is freed
    }
    // Storing happens in the stream's destructor, which cannot let an exception escape without
    // ending the program, so the failure is handed to the screen services.
    ASSERT_EQ(FScreen.Exceptions().size(), 1u);
    EXPECT_EQ(FScreen.Exceptions()[0], QStringLiteral("Dataset not in edit or insert mode"));
}

// A detail whose rows are the master's current row's letters.
TEST_F(EzArrayDatasetTest, ADetailFollowsItsMastersRow)
{
    TEzArrayDataset letters({{QStringLiteral("LETTER"), FieldType::String, 1}});
    letters.SetName(QStringLiteral("Letters"));
    // The detail's rows come from the master's current name, one letter each: alpha gives 5 rows,
    // beta 4.
    letters.SetOnGetRecordCount([&](TCustomEzArrayDataset&, int& count) { count = int(Name().size()); });
    letters.SetOnGetFieldValue(
        [&](TCustomEzArrayDataset&, lw::db::Field&, int index, Variant& value) { value = QString(Name()[index]); });
    letters.SetMasterSource(&FData);
    letters.Open();
    EXPECT_EQ(letters.RecordCount(), 5);   // alpha

    FData.Next();
    // No Resync is called on the detail; moving the master is enough to make it read its rows
    // again.
    EXPECT_EQ(letters.RecordCount(), 4);   // beta
    EXPECT_EQ(letters.FieldByName(QStringLiteral("LETTER")).AsString(), QStringLiteral("b"));

    try {
        // letters already follows FData, so linking back would make each refresh trigger the other
        // without end.
        FData.SetMasterSource(&letters);
        FAIL() << "a circular link was accepted";
    } catch (const EEzArrayDatasetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dataset: Circular datalinks are not allowed"));
    }
    // A rejected link leaves the earlier setting as it was, here no master.
    EXPECT_EQ(FData.MasterSource(), nullptr);
    EXPECT_THROW(letters.SetMasterSource(&letters), EEzArrayDatasetError);

    // Closing the master refreshes the detail (no rows to follow); destroying a master unlinks it.
    FData.Close();
    EXPECT_EQ(letters.RecordCount(), 0);
    {
        TEzArrayDataset shortLived(Fields());
        letters.SetMasterSource(&shortLived);
    }
    // The detail outlives this master, so the link has to be cleared when the master is destroyed,
    // or it would point at a dead object.
    EXPECT_EQ(letters.MasterSource(), nullptr);
}

}  // namespace
