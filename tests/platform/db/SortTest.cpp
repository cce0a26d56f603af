#include "RecordSetTestFixture.h"

#include <gtest/gtest.h>

namespace lw::db::testing {
namespace {

struct SortCase {
    const char* Sort;
    std::vector<int> Ids;
};

// Test names show the case text (CTest takes them as list items: no ';').
void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf8(c.Sort).replace(';', ',').toStdString() << '"';
}

class SortCases : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortCases, OrdersTheRowsStably)
{
    RecordSet set;
    FillCustomers(set);
    set.SetSort(QString::fromUtf8(GetParam().Sort));
    EXPECT_EQ(VisibleIds(set), GetParam().Ids);
}

INSTANTIATE_TEST_SUITE_P(Text, SortCases, ::testing::Values(
    SortCase{"", {1, 2, 3, 4, 5, 6, 7, 8}},
    // text without regard to case; equal keys keep their original order
    SortCase{"NAME", {1, 6, 2, 3, 4, 5, 7, 8}},
    SortCase{"name asc", {1, 6, 2, 3, 4, 5, 7, 8}},
    SortCase{"NAME DESC", {8, 7, 5, 4, 3, 2, 1, 6}},
    SortCase{"NAME DESC,ID DESC", {8, 7, 5, 4, 3, 2, 6, 1}},
    // Null first ascending, last descending
    SortCase{"CITY ASC, ID DESC", {4, 6, 7, 2, 1, 8, 3, 5}},
    SortCase{"CITY ASC , BALANCE DESC ", {4, 6, 1, 7, 2, 8, 3, 5}},
    SortCase{" [CITY]  ,  [BALANCE]  DESC", {4, 6, 1, 7, 2, 8, 3, 5}},
    SortCase{"OPENED DESC", {7, 5, 2, 1, 6, 8, 3, 4}},
    SortCase{"[RATE] ASC", {7, 8, 3, 1, 5, 2, 6, 4}},
    // numbers numerically (currency, double)
    SortCase{"BALANCE", {3, 8, 2, 6, 7, 1, 5, 4}},
    SortCase{"ACTIVE DESC, ID", {1, 3, 4, 6, 2, 5, 8, 7}}));

TEST(Sort, EmptyTextRestoresTheOriginalOrder)
{
    RecordSet set;
    FillCustomers(set);
    set.SetSort("NAME DESC");
    set.SetSort("");
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(set.Sort(), "");
}

TEST(Sort, BadTextRaisesAndKeepsThePreviousSort)
{
    for (const char* bad : {"NOPE", "NAME UP", ",NAME", "NAME,", "[] DESC"}) {
        RecordSet set;
        FillCustomers(set);
        set.SetSort("BALANCE");
        EXPECT_THROW(set.SetSort(QString::fromLatin1(bad)), DataSetError) << bad;
        EXPECT_EQ(set.Sort(), "BALANCE");
        EXPECT_EQ(VisibleIds(set), (std::vector<int>{3, 8, 2, 6, 7, 1, 5, 4})) << bad;
    }
}

TEST(Sort, KeepsTheCurrentRowAndWorksUnderAFilter)
{
    RecordSet set;
    FillCustomers(set);
    set.SetFilter("BALANCE >= 50");
    ASSERT_TRUE(set.Locate("ID", 5));
    set.SetSort("BALANCE DESC, ID");
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(set.RecNo(), 3);
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{4, 1, 5, 7}));
}

}  // namespace
}  // namespace lw::db::testing
