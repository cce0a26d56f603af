/*
 * Tests the filter language of RecordSet and the behaviour around it: the rows a text selects,
 * refused texts, indexed equality, sorting, size limits, the on/off switch and scroll listeners.
 * Almost all tests fill a set with the same eight customers, apply filters and compare the visible
 * IDs in order. The expected IDs therefore depend on the rows that FillCustomers adds, and
 * changing those rows means changing the tables here.
 */
#include "RecordSetTestFixture.h"

#include <gtest/gtest.h>

namespace lw::db::testing {
namespace {

struct FilterCase {
    const char* Filter;
    std::vector<int> Ids;
};

// Test names show the case text (CTest takes them as list items: no ';').
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf8(c.Filter).replace(';', ',').toStdString() << '"';
}

class FilterCases : public ::testing::TestWithParam<FilterCase> {};

// The ID lists are compared in sequence, so a right selection in the wrong order fails too.
// RecordCount must count the visible rows and not the stored ones.
TEST_P(FilterCases, ShowsExactlyTheMatchingRowsInOrder)
{
    RecordSet set;
    FillCustomers(set);
    set.SetFilter(QString::fromUtf8(GetParam().Filter));
    EXPECT_EQ(VisibleIds(set), GetParam().Ids);
    EXPECT_EQ(set.RecordCount(), int(GetParam().Ids.size()));
}

// AND binds tighter than OR. Without parentheses, Boston OR Chicago AND ACTIVE keeps each Boston
// row and gives 1, 2, 3 and 7; with them it gives 1 and 3. Row 4 has a Null city, so both CITY =
// 'Boston' and CITY <> 'Boston' leave it out, and only a comparison with NULL finds it. An empty
// text is not Null: NOTE = '' finds row 4, and LIKE '*' drops only rows 2 and 6, whose note is
// Null.
INSTANTIATE_TEST_SUITE_P(Grammar, FilterCases, ::testing::Values(
    FilterCase{"", AllIdsExcept({})},
    FilterCase{"   ", AllIdsExcept({})},
    FilterCase{"[ID]=5", {5}},
    FilterCase{"ID = 5", {5}},
    FilterCase{"id=5.0", {5}},
    FilterCase{"ID = 99", {}},
    FilterCase{"ID <> 3", AllIdsExcept({3})},
    // numbers compare numerically across integer, double and currency
    FilterCase{"BALANCE = 100.5", {1, 5}},
    FilterCase{"BALANCE = 0.1", {2}},
    FilterCase{"BALANCE = $50.00", {7}},
    FilterCase{"BALANCE = '100.50'", {1, 5}},
    FilterCase{"BALANCE > 50", {1, 4, 5}},
    FilterCase{"BALANCE >= 50", {1, 4, 5, 7}},
    FilterCase{"BALANCE < 0", {3}},
    FilterCase{"BALANCE <= 0", {3, 8}},
    FilterCase{"BALANCE > -30 AND BALANCE < 1", {2, 3, 8}},
    FilterCase{"RATE = 2", {2, 6}},
    FilterCase{"RATE >= 1.5E0", {1, 2, 4, 5, 6}},
    // text compares without regard to case; Null is never equal or unequal
    FilterCase{"CITY='boston'", {1, 2, 7}},
    FilterCase{"[NAME] = 'elm street'", {5}},
    FilterCase{"CITY <> 'Boston'", {3, 5, 6, 8}},
    FilterCase{"NOTE = 'O''Neil'", {3}},
    FilterCase{"NOTE = ''", {4}},
    FilterCase{"CITY = 'BOSTON' AND NAME <> 'Fir 50% Off'", {1, 2}},
    FilterCase{"CITY='Denver' OR CITY='Austin'", {5, 6}},
    FilterCase{"(CITY='Boston' OR CITY='Chicago') AND ACTIVE = TRUE", {1, 3}},
    FilterCase{"CITY='Boston' OR CITY='Chicago' AND ACTIVE = TRUE", {1, 2, 3, 7}},
    FilterCase{"((ID=1) OR (ID=2 AND (CITY='x' OR CITY='boston')))", {1, 2}},
    // Null
    FilterCase{"CITY = NULL", {4}},
    FilterCase{"CITY <> NULL", AllIdsExcept({4})},
    FilterCase{"NOTE = null", {2, 6}},
    FilterCase{"ACTIVE = FALSE", {2, 5, 8}},
    FilterCase{"ACTIVE = 0", {2, 5, 8}},
    // LIKE with * and %
    FilterCase{"NAME LIKE 'alder*'", {1, 6}},
    FilterCase{"NAME LIKE 'ALDER%'", {1, 6}},
    FilterCase{"NAME LIKE '*ltd'", {3}},
    FilterCase{"NAME LIKE '%o%'", {2, 4, 7, 8}},
    FilterCase{"NAME LIKE 'd*d'", {4}},
    FilterCase{"NAME LIKE 'Dogwood'", {4}},
    FilterCase{"NAME LIKE '*'", AllIdsExcept({})},
    FilterCase{"NOTE LIKE '*'", {1, 3, 4, 5, 7, 8}},
    // dates
    FilterCase{"OPENED = #01/15/2020#", {1, 6, 8}},
    FilterCase{"OPENED > #2020-01-15#", {2, 5, 7}},
    FilterCase{"OPENED < #1/1/2020#", {3}},
    FilterCase{"OPENED >= #1/15/2020# AND OPENED <= #3/1/2020 00:00:00#", {1, 2, 6, 8}}));

struct BadFilter {
    const char* Filter;
    // A fragment that must occur in the error message, not the full wording.
    const char* Message;
};

// Test names show the case text (CTest takes them as list items: no ';').
void PrintTo(const BadFilter& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf8(c.Filter).replace(';', ',').toStdString() << '"';
}

class BadFilters : public ::testing::TestWithParam<BadFilter> {};

TEST_P(BadFilters, RaiseAClearErrorAndKeepThePreviousFilter)
{
    RecordSet set;
    FillCustomers(set);
    // A valid filter is set first, so the test can show that the refused one replaces neither the
    // text nor the visible rows.
    set.SetFilter("CITY='Boston'");
    try {
        set.SetFilter(QString::fromUtf8(GetParam().Filter));
        FAIL() << "no error for " << GetParam().Filter;
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().Message))) << e.Message().toStdString();
    }
    EXPECT_EQ(set.Filter(), "CITY='Boston'");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2, 7}));
}

// NULL goes only with = and <>, so ID > NULL is refused. LIKE needs a text pattern, and a bare
// word such as Boston is not taken as a value.
INSTANTIATE_TEST_SUITE_P(Grammar, BadFilters, ::testing::Values(
    BadFilter{"ID =", "a value"},
    BadFilter{"ID 5", "operator"},
    BadFilter{"NOPE = 1", "Field 'NOPE' not found"},
    BadFilter{"CITY = 'Boston", "closing quote"},
    BadFilter{"(ID = 1", "\")\" is expected"},
    BadFilter{"ID = 1 AND", "field name"},
    BadFilter{"ID = 1 XOR ID = 2", "AND, OR or the end"},
    BadFilter{"OPENED = #13/45/2020#", "date"},
    BadFilter{"ID > NULL", "NULL"},
    BadFilter{"NAME LIKE 5", "LIKE"},
    BadFilter{"CITY = Boston", "a value"},
    BadFilter{"[CITY = 'x'", "\"]\" is expected"}));

// The per-column index behind "[COL]=value" must answer exactly what a scan
// would, also after rows change and on columns that mix kinds of values.
TEST(FilterIndex, AnswersLikeAScanAcrossRepeatedFiltersAndRowChanges)
{
    RecordSet set;
    FillCustomers(set);
    // The second round repeats the same texts once the columns have been searched, so an answer
    // that relies on what the first round left behind must still be right.
    for (int round = 0; round < 2; ++round) {
        set.SetFilter("CITY='Boston'");
        EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2, 7}));
        set.SetFilter("[CITY]='chicago'");
        EXPECT_EQ(VisibleIds(set), (std::vector<int>{3, 8}));
        set.SetFilter("CITY = NULL");
        EXPECT_EQ(VisibleIds(set), (std::vector<int>{4}));
        set.SetFilter("[ID]=7");
        EXPECT_EQ(VisibleIds(set), (std::vector<int>{7}));
    }

    set.SetFilter("CITY='Boston'");
    // Appended while the filter is on: the new row must show up without a new SetFilter, and it
    // matches although its city is written in capitals.
    set.AppendRow({9, "Hazel", "BOSTON", Money("1"), 1.0, Day(2023, 1, 1), true, Variant::Null()});
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2, 7, 9}));
    // ID was already searched before the append, so an index kept from then would miss row 9.
    set.SetFilter("[ID]=9");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{9}));
}

TEST(FilterIndex, ColumnMixingTextAndNumbersComparesByValue)
{
    RecordSet set;
    set.AddField({"ID", FieldType::Integer});
    // The Unknown type lets one column hold integers, texts, currency and doubles together.
    set.AddField({"CODE", FieldType::Unknown});
    set.AppendRow({1, 5});
    set.AppendRow({2, "5"});
    set.AppendRow({3, Money("5")});
    set.AppendRow({4, "05x"});
    set.AppendRow({5, 5.0});
    set.AppendRow({6, Variant::Null()});
    // The integer, the text "5", the currency and the double all equal 5. Null does not match, nor
    // does "05x", which is not a number.
    set.SetFilter("[CODE]=5");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2, 3, 5}));
    set.SetFilter("[CODE]='5'");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2, 3, 5}));
    // This value is not numeric, so it compares as text without regard to case and finds only
    // "05x".
    set.SetFilter("[CODE]='05X'");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{4}));
}

TEST(FilterIndex, FilteredRowsFollowTheSort)
{
    RecordSet set;
    FillCustomers(set);
    set.SetSort("BALANCE DESC");
    set.SetFilter("CITY='Boston'");
    // The balances of rows 1, 7 and 2 are 100.5, 50 and 0.1, so the descending sort puts 7 before
    // 2.
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 7, 2}));
    // Row 7 drops out because its ACTIVE is Null.
    set.SetFilter("CITY='Boston' AND ACTIVE <> NULL");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2}));
}

// Filter texts may come from users and files: a long flat chain evaluates without
// deep recursion, and nesting is bounded with a clear error instead of a stack overflow.
TEST(FilterLimits, LongChainsEvaluateAndDeepNestingIsRefused)
{
    RecordSet set;
    FillCustomers(set);
    // No row has the ID 99, so only the two replaced clauses can match. One is in the middle and
    // one at the very end, which shows that the chain is evaluated to its last clause.
    QStringList clauses(50000, QStringLiteral("ID=99"));
    clauses[20000] = QStringLiteral("ID=3");
    clauses.last() = QStringLiteral("ID=6");
    set.SetFilter(clauses.join(QStringLiteral(" OR ")));
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{3, 6}));
    set.SetFilter(QStringList(50000, QStringLiteral("ID<>4")).join(QStringLiteral(" AND ")));
    EXPECT_EQ(VisibleIds(set), AllIdsExcept({4}));

    // Wraps one condition in the given number of parentheses; nested(2) gives ((ID=2)).
    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("ID=2") + QString(depth, QLatin1Char(')'));
    };
    set.SetFilter(nested(256));
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{2}));
    // 256 levels are accepted, so 257 is the first depth refused. 20000 checks that the limit acts
    // before the recursion gets that deep.
    for (int depth : {257, 20000}) {
        try {
            set.SetFilter(nested(depth));
            ADD_FAILURE() << "no error at depth " << depth;
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("nested too deeply"))) << e.Message().toStdString();
        }
    }
    // The refused texts left the filter from nested(256) in force.
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{2}));
}

TEST(FilterSwitch, FilteringOffKeepsTheTextAndANewTextSwitchesItOn)
{
    RecordSet set;
    FillCustomers(set);
    set.SetFilter(QStringLiteral("CITY = 'Chicago'"));
    EXPECT_TRUE(set.Filtered());
    set.SetFiltered(false);
    EXPECT_EQ(set.Filter(), QStringLiteral("CITY = 'Chicago'"));
    // With filtering off, all eight rows count again while the text is kept for switching back on.
    EXPECT_EQ(set.RecordCount(), 8);
    set.SetFiltered(true);
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{3, 8}));
    set.SetFiltered(false);
    set.SetFilter(QStringLiteral("ID = 4"));
    EXPECT_TRUE(set.Filtered());
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{4}));
}

TEST(ScrollListeners, HearEveryCursorMoveUntilRemoved)
{
    RecordSet set;
    FillCustomers(set);
    QVector<int> heard;
    // The listener reads the ID at the moment of the call, so it must run after the cursor has
    // moved. It captures the set and the list by reference, so both must outlive it.
    const int handle = set.AddScrollListener([&] { heard << set.FieldByName(QStringLiteral("ID")).AsInteger(); });
    set.First();
    set.Next();
    set.Locate(QStringLiteral("NAME"), QStringLiteral("ginkgo"), LocateOption::CaseInsensitive);
    set.SetFilter(QStringLiteral("CITY = 'Boston'"));
    // Record numbers start at 1 and count visible rows: the third of 1, 2 and 7 is row 7. The
    // filter just before had moved the cursor to row 1, which was heard as well.
    set.SetRecNo(3);
    set.MoveBy(0);   // no move, nothing heard
    EXPECT_EQ(heard, (QVector<int>{1, 2, 8, 1, 7}));
    set.RemoveScrollListener(handle);
    set.Last();
    // Last comes after the removal, so the count stays at five.
    EXPECT_EQ(heard.size(), 5);
}

}  // namespace
}  // namespace lw::db::testing
