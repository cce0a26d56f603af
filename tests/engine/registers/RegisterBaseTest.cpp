// The machinery every register shares: filter parameters, open and refresh, the
// client-side sort, positioning, and the per-row selection and amounts.
#include "RegisterFixture.h"

#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"
#include "platform/core/Exception.h"
#include "platform/db/ProcContext.h"

namespace {

using lw::db::FieldType;
using lw::db::InParam;
using lw::db::ProcContext;

// Runs the shared register code on a minimal filter, record, sorter and register, fed by a test
// procedure with four fixed rows. Opening sends the enabled filter's values to the procedure, and
// GoTo then makes one row of the result the current record. Sorting happens on the client and only
// changes the order, so selection flags and amounts must follow their rows. A refresh brings a new
// result and drops the flags. The procedure returns the parameters it received as extra columns,
// which lets the tests see what was really sent.
class TestFilter : public TAEDataFilter {
public:
    Variant a;   // unassigned: not sent
    Variant b = Variant::Null();
    const std::vector<TAEFilterRecord>& BuildParams() override
    {
        // The list is built anew on each call, so a refresh sends the present values and nothing
        // left from the previous call.
        ClearRecords();
        AddRecord(QStringLiteral("a"), a);
        AddRecord(QStringLiteral("b"), b);
        return Records();
    }
};

class TestRecord : public TAERegestryRecord {
public:
    explicit TestRecord(TAERegestry* registry) : TAERegestryRecord(registry, QStringLiteral("TST"), QStringLiteral("TestRecord")) {}
    QString NAME;
    QString A;
    void Clear() override { NAME.clear(); }
    void LoadFromDataSet(lw::db::RecordSet& set) override
    {
        Clear();
        SetObjectID(Text(set, "ID"));
        NAME = Text(set, "NAME");
        A = Text(set, "A");
    }
};

// Sort kinds count from 1: 1 is NAME, 2 is AMOUNT and 3 is ID. Kinds such as 0 or 4 fall outside
// the table and name no column.
const char* const TestColumns[] = {"NAME", "AMOUNT", "ID"};
class TestSorterRecord : public TAESorterRecord {
public:
    TestSorterRecord(int kind, bool descending) : TAESorterRecord(kind, descending, TestColumns) {}
};

class TestRegister : public TAERegestry {
public:
    explicit TestRegister(TAEDataProvider* provider) : TAERegestry(provider)
    {
        SetProcedureName(QStringLiteral("test_reg_rows"));
        // The filter and record members are already constructed when the constructor body runs, so
        // their addresses can be handed to the base here.
        SetFilter(&FTestFilter);
        SetRecord(&FTestRecord);
    }
    // Closes while the filter and record still exist. Members are destroyed before the base
    // destructor runs, and the base was given pointers to both.
    ~TestRegister() override { Close(); }
    TestFilter FTestFilter;
    TestRecord FTestRecord{this};
    // The cast holds as long as SetRecord is given a TestRecord. A null from a closed register
    // stays null.
    TestRecord* Current() { return static_cast<TestRecord*>(GetCurrentRecord()); }
};

class RegisterBaseTest : public RegisterFixture {
protected:
    void RegisterTestProcedures(lw::db::ProcCatalog& catalog) override
    {
        // Four rows in its own order (one without an id), and what it was sent.
        catalog.Register(QStringLiteral("test_reg_rows"),
                         {InParam("@a", FieldType::String, Variant("default")), InParam("@b", FieldType::Integer, Variant(-5)),
                          InParam("@branch_id", FieldType::String, Variant::Null())},
                         [](ProcContext& ctx) {
                             // The names are in neither rising nor falling order, so a sorted
                             // result can be told from the procedure's own order. Alpha has no id,
                             // which tests how rows without one are told apart.
                             ctx.Select(QStringLiteral("SELECT 1 AS ID, 'delta' AS NAME, 10 AS AMOUNT UNION ALL SELECT NULL, 'alpha', 20"
                                                       " UNION ALL SELECT 3, 'charlie', 30 UNION ALL SELECT 4, 'bravo', 40"));
                             lw::db::ResultTable& rows = ctx.ResultSets().back();
                             // Each field added here needs one more value in every row, appended
                             // in the same order by the loop below.
                             rows.Fields.append({QStringLiteral("A"), FieldType::String});
                             rows.Fields.append({QStringLiteral("B"), FieldType::String});
                             // NULL becomes the word "null", so a test can tell a NULL that was
                             // sent from the default of -5.
                             const Variant b = ctx.Param("b");
                             for (QVector<Variant>& row : rows.Rows)
                                 row << ctx.Param("a") << Variant(b.IsNull() ? QStringLiteral("null") : b.ToString());
                         });
        catalog.Register(QStringLiteral("test_reg_fail"), {}, [](ProcContext& ctx) { ctx.Raise(QStringLiteral("no rows today")); });
    }

    // Names in the current order, walked by position.
    QStringList Names(TestRegister& reg)
    {
        QStringList names;
        for (int i = 0; i < reg.GetRecordCount(); ++i) {
            reg.GoTo(i);
            names << reg.Current()->NAME;
        }
        return names;
    }

    void SortBy(TestRegister& reg, int kind, bool descending)
    {
        reg.Sorter()->SetEnabled(true);
        // Without the clear, the new key would only rank behind the keys of an earlier sort.
        reg.Sorter()->Clear();
        reg.Sorter()->Add(std::make_unique<TestSorterRecord>(kind, descending));
        // The sorter was enabled before the key was added, so the explicit Sort is what applies it
        // to the rows.
        reg.Sorter()->Sort();
    }
};

TEST_F(RegisterBaseTest, ADisabledFilterSendsNothingAnEnabledOneSendsItsValues)
{
    TestRegister reg(FGateway.get());
    reg.FTestFilter.a = "sent";
    reg.FTestFilter.b = 7;
    reg.Open();
    // No names are sent, so the procedure falls back on its defaults, "default" and -5, although
    // the filter holds "sent" and 7.
    EXPECT_EQ(reg.ParamNames(), QString());
    reg.GoTo(0);
    EXPECT_EQ(reg.Current()->A, QStringLiteral("default"));
    EXPECT_EQ(reg.DataSet()->FieldByName("B").AsString(), QStringLiteral("-5"));

    reg.FTestFilter.SetEnabled(true);
    reg.Refresh();
    // A separator follows the last name as well, so two names come with three values, the last one
    // unassigned.
    EXPECT_EQ(reg.ParamNames(), QStringLiteral("a; b; "));
    ASSERT_EQ(reg.ParamValues().size(), 3);
    EXPECT_TRUE(reg.ParamValues()[2].IsUnassigned());
    // A and B are the same in all four rows, so it does not matter which row is current after the
    // refresh.
    EXPECT_EQ(reg.Current()->A, QStringLiteral("sent"));
    EXPECT_EQ(reg.DataSet()->FieldByName("B").AsString(), QStringLiteral("7"));

    // Unassigned is not sent (the default applies); Null is sent as NULL.
    reg.FTestFilter.a = Variant();
    reg.FTestFilter.b = Variant::Null();
    reg.Refresh();
    EXPECT_EQ(reg.Current()->A, QStringLiteral("default"));
    EXPECT_EQ(reg.DataSet()->FieldByName("B").AsString(), QStringLiteral("null"));
}

TEST_F(RegisterBaseTest, OpeningAnOpenRegisterKeepsTheRowsAndClearsSelectionAndAmounts)
{
    TestRegister reg(FGateway.get());
    EXPECT_EQ(reg.SelectionCount(), 0);
    reg.Open();
    ASSERT_EQ(reg.GetRecordCount(), 4);
    // This counts the flags kept, one for each row, not the rows selected: it is 4 before anything
    // has been selected.
    EXPECT_EQ(reg.SelectionCount(), 4);
    reg.SelectAll();
    reg.SetAmount(2, Currency::FromInt(5));
    const lw::db::RecordSet* set = reg.DataSet();
    reg.Open();
    // The same data set object shows that the second Open ran no new query, though it did reset
    // flags and amounts.
    EXPECT_EQ(reg.DataSet(), set);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(reg.Selection(i));
        EXPECT_EQ(reg.Amount(i), Currency());
    }
    reg.SetSelection(1, true);
    reg.Refresh();
    EXPECT_FALSE(reg.Selection(1));
    reg.Close();
    EXPECT_EQ(reg.SelectionCount(), 0);
    EXPECT_EQ(reg.GetCurrentRecord(), nullptr);
    // A closed register raises here instead of answering 0, so callers cannot mistake it for an
    // empty one.
    EXPECT_THROW(reg.GetRecordCount(), lw::Exception);
}

TEST_F(RegisterBaseTest, AFailingProcedureLeavesTheRegisterClosedWithTheDatabaseError)
{
    TestRegister reg(FGateway.get());
    reg.SetProcedureName(QStringLiteral("test_reg_fail"));
    try {
        reg.Open();
        // Reached only if Open returns normally. Without it, a missing exception would skip the
        // message check unnoticed.
        ADD_FAILURE() << "opened";
    } catch (const lw::Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("no rows today"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_EQ(reg.SelectionCount(), 0);
}

TEST_F(RegisterBaseTest, SelectionAndAmountsStayWithTheirRowsAcrossResorts)
{
    TestRegister reg(FGateway.get());
    reg.Open();
    ASSERT_EQ(Names(reg), QStringList({"delta", "alpha", "charlie", "bravo"}));
    // "alpha" has no id: it is still told apart.
    reg.GoTo(1);
    reg.Current()->SetSelected(true);
    reg.SetAmount(1, Currency::FromInt(20));
    // Row 1 was flagged through its record and row 3 is flagged by index. Both ways must reach the
    // same flags.
    reg.SetSelection(3, true);
    reg.SetAmount(3, Currency::FromInt(40));

    auto selectedNames = [&]() {
        QStringList names;
        for (int i = 0; i < reg.GetRecordCount(); ++i) {
            reg.GoTo(i);
            TestRecord* record = reg.Current();
            if (record->IsSelected())
                names << record->NAME + QLatin1Char('=') + reg.Amount(i).ToString();
            EXPECT_EQ(record->IsSelected(), reg.Selection(i));
        }
        return names;
    };
    SortBy(reg, 1, false);
    EXPECT_EQ(Names(reg), QStringList({"alpha", "bravo", "charlie", "delta"}));
    EXPECT_EQ(selectedNames(), QStringList({"alpha=20", "bravo=40"}));
    // A flag set in the sorted order lands on that row, too.
    reg.SetSelection(3, true);   // delta
    // Turns NAME from ascending to descending.
    reg.Sorter()->Items(0)->ToggleDirection();
    reg.Sorter()->Sort();
    EXPECT_EQ(Names(reg), QStringList({"delta", "charlie", "bravo", "alpha"}));
    // Delta was selected without an amount, so it reads 0, while the other two keep the amounts
    // set before the first sort.
    EXPECT_EQ(selectedNames(), QStringList({"delta=0", "bravo=40", "alpha=20"}));
    // A record keeps its row's flag even when the order changes under it.
    reg.GoTo(0);
    TestRecord* delta = reg.Current();
    // By AMOUNT descending, delta with its 10 moves from first place to last behind 40, 30 and 20.
    // The record must still find its own flag there.
    SortBy(reg, 2, true);
    EXPECT_TRUE(delta->IsSelected());
    delta->ToggleSelected();
    // Disabling is enough to bring back the procedure's order, with no call to Sort. Delta is gone
    // from the list below because its flag was just toggled off.
    reg.Sorter()->SetEnabled(false);
    EXPECT_EQ(Names(reg), QStringList({"delta", "alpha", "charlie", "bravo"}));
    EXPECT_EQ(selectedNames(), QStringList({"alpha=20", "bravo=40"}));
}

TEST_F(RegisterBaseTest, ARecordReadBeforeARefreshMarksNoRowOfTheNewResult)
{
    TestRegister reg(FGateway.get());
    reg.Open();
    reg.GoTo(2);
    TestRecord* record = reg.Current();
    reg.Refresh();
    // The record belongs to the old result, so the call is ignored rather than marking whichever
    // row now stands at index 2.
    record->SetSelected(true);
    EXPECT_FALSE(record->IsSelected());
    for (int i = 0; i < reg.GetRecordCount(); ++i)
        EXPECT_FALSE(reg.Selection(i)) << i;
    reg.GoTo(2);
    reg.Current()->SetSelected(true);
    EXPECT_TRUE(reg.Selection(2));
}

TEST_F(RegisterBaseTest, TheSortTextFollowsTheSorterRecords)
{
    TestRegister reg(FGateway.get());
    reg.Open();
    TAEDataSorter& sorter = *reg.Sorter();
    sorter.Add(std::make_unique<TestSorterRecord>(1, false));
    sorter.Add(std::make_unique<TestSorterRecord>(2, true));
    EXPECT_EQ(sorter.SortText(), QString());   // not enabled yet
    sorter.SetEnabled(true);
    EXPECT_EQ(sorter.SortText(), QStringLiteral("NAME ASC , AMOUNT DESC "));
    // Enabling has already applied the sort to the data set, although Sort was not called.
    EXPECT_EQ(reg.DataSet()->Sort(), sorter.SortText());
    // A kind outside the table names no column and is left out.
    EXPECT_EQ(TestSorterRecord(0, false).FieldName(), QString());
    EXPECT_EQ(TestSorterRecord(4, false).FieldName(), QString());
    sorter.Add(std::make_unique<TestSorterRecord>(9, false));
    sorter.Sort();
    EXPECT_EQ(reg.DataSet()->Sort(), QStringLiteral("NAME ASC , AMOUNT DESC "));
    // Enabled without records, or disabled: the procedure's order.
    sorter.Clear();
    sorter.Sort();
    EXPECT_EQ(Names(reg), QStringList({"delta", "alpha", "charlie", "bravo"}));
    // This record stays in the sorter while it is disabled, which is why enabling it again further
    // down sorts by NAME descending.
    sorter.Add(std::make_unique<TestSorterRecord>(1, true));
    sorter.Sort();
    sorter.SetEnabled(false);
    EXPECT_EQ(reg.DataSet()->Sort(), QString());
    EXPECT_EQ(Names(reg), QStringList({"delta", "alpha", "charlie", "bravo"}));
    // The sort is applied again when the register opens.
    sorter.SetEnabled(true);
    reg.Refresh();
    EXPECT_EQ(Names(reg), QStringList({"delta", "charlie", "bravo", "alpha"}));
}

TEST_F(RegisterBaseTest, GoToIsAbsoluteFromAnyRowAndLocateFindsTheId)
{
    TestRegister reg(FGateway.get());
    reg.Open();
    lw::db::RecordSet& set = *reg.DataSet();
    const std::function<void()> starts[] = {
        [&] { set.First(); }, [&] { set.Last(); }, [&] { set.SetRecNo(2); },
        [&] { set.Last(); set.Next(); },     // Eof
        [&] { set.First(); set.Prior(); },   // Bof
    };
    for (const auto& start : starts)
        for (int index = 0; index < 4; ++index) {
            // The start is restored before each GoTo, giving 20 pairs of start and target. A move
            // counted from the current row would go wrong from the middle or from beyond either
            // end.
            start();
            reg.GoTo(index);
            EXPECT_EQ(reg.Current()->RecordIndex(), index);
            EXPECT_EQ(reg.Current()->NAME, (QStringList{"delta", "alpha", "charlie", "bravo"}[index]));
        }
    // Four rows give the positions 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(reg.GoTo(4), lw::Exception);

    reg.Locate(QStringLiteral("3"));
    EXPECT_EQ(reg.Current()->NAME, QStringLiteral("charlie"));
    reg.Locate(QStringLiteral("99"));   // not found: stays
    EXPECT_EQ(reg.Current()->NAME, QStringLiteral("charlie"));
}

TEST_F(RegisterBaseTest, AnUnboundRecordIsNeverSelectedAndCannotBeCloned)
{
    TestRegister reg(FGateway.get());
    reg.Open();
    // Built directly and never loaded from a row, so it has no index and its selection calls have
    // no flag to act on.
    TestRecord record(&reg);
    EXPECT_EQ(record.RecordIndex(), -1);
    EXPECT_FALSE(record.IsSelected());
    record.SetSelected(true);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(reg.Selection(i));
    EXPECT_EQ(record.TypeCode(), QStringLiteral("TST"));
    // TestRecord does not override Clone, so the inherited one answers, and it refuses.
    EXPECT_THROW(record.Clone(), lw::Exception);
}

}  // namespace
