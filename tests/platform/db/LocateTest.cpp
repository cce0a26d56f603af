/*
 * Runs RecordSet::Locate over the customer rows that FillCustomers loads. A table of cases feeds
 * one parameterized test covering single and several fields, the string options, and comparisons
 * across types. Two plain tests add filtered and sorted views and the calls that must throw. Every
 * test fills its own set, so no cursor position carries over from one to the next.
 */
#include "RecordSetTestFixture.h"

#include <gtest/gtest.h>

namespace lw::db::testing {
namespace {

struct LocateCase {
    const char* Fields;
    Variant Values;
    LocateOptions Options;
    int Id;   // 0: not found
};

// Test names show the case text (CTest takes them as list items: no ';').
void PrintTo(const LocateCase& c, std::ostream* os)
{
    QStringList values;
    // A single value is wrapped in a one-element vector so that the same loop prints both forms.
    for (const Variant& v : c.Values.IsArray() ? c.Values.Items() : QVector<Variant>{c.Values})
        values << v.DebugText();
    QString text = QString::fromLatin1(c.Fields) + QLatin1Char('=') + values.join(QLatin1Char(' '));
    if (c.Options.testFlag(LocateOption::CaseInsensitive))
        text += QLatin1String(" insensitive");
    if (c.Options.testFlag(LocateOption::PartialKey))
        text += QLatin1String(" partial");
    *os << '"' << text.replace(';', ',').toStdString() << '"';
}

class LocateCases : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateCases, FindsTheFirstMatchingRowOrStays)
{
    RecordSet set;
    FillCustomers(set);
    // Starting on the last row makes both outcomes visible: a hit on ID 5 shows the search also
    // reaches rows above the cursor, and a miss must leave it on ID 8.
    set.Last();
    const bool found = set.Locate(QString::fromLatin1(GetParam().Fields), GetParam().Values, GetParam().Options);
    EXPECT_EQ(found, GetParam().Id != 0);
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), found ? GetParam().Id : 8);
    if (found) {
        EXPECT_FALSE(set.Eof());
    }
}

const LocateOptions None;
const LocateOptions CaseInsensitive = LocateOption::CaseInsensitive;
const LocateOptions Partial = LocateOption::PartialKey;
const LocateOptions Both = LocateOption::CaseInsensitive | LocateOption::PartialKey;

// Rows 1 and 6 hold names that differ only in case: exact "alder supply" finds 6, while the
// case-insensitive search stops at 1. With several fields the options apply to each, so "Alder"
// and "Aus" both match as prefixes in row 6.
INSTANTIATE_TEST_SUITE_P(Options, LocateCases, ::testing::Values(
    LocateCase{"ID", 5, None, 5},
    LocateCase{"id", Variant("5"), None, 5},
    LocateCase{"ID", 99, None, 0},
    // exact is case-sensitive unless asked otherwise
    LocateCase{"NAME", Variant("alder supply"), None, 6},
    LocateCase{"NAME", Variant("ALDER SUPPLY"), None, 0},
    LocateCase{"NAME", Variant("ALDER SUPPLY"), CaseInsensitive, 1},
    LocateCase{"NAME", Variant("Ced"), None, 0},
    LocateCase{"NAME", Variant("Ced"), Partial, 3},
    LocateCase{"NAME", Variant("ced"), Partial, 0},
    LocateCase{"NAME", Variant("ced"), Both, 3},
    // several fields with an array of values
    LocateCase{"CITY;ACTIVE", Variant(QVector<Variant>{"Boston", false}), None, 0},
    LocateCase{"CITY;ACTIVE", Variant(QVector<Variant>{"boston", false}), None, 2},
    LocateCase{"CITY;ACTIVE", Variant(QVector<Variant>{"Boston", false}), CaseInsensitive, 2},
    LocateCase{"city; balance", Variant(QVector<Variant>{"Chicago", 0}), None, 8},
    LocateCase{"NAME;CITY", Variant(QVector<Variant>{"Alder", "Aus"}), Partial | CaseInsensitive, 6},
    // numbers across types, dates, Null
    LocateCase{"BALANCE", 100.5, None, 1},
    LocateCase{"BALANCE", Money("0.10"), None, 2},
    LocateCase{"RATE", 2, None, 2},
    LocateCase{"OPENED", Day(2020, 1, 15), None, 1},
    LocateCase{"CITY", Variant::Null(), None, 4},
    LocateCase{"NOTE;ID", Variant(QVector<Variant>{Variant::Null(), 6}), None, 6}));

TEST(Locate, SearchesOnlyTheVisibleRowsInViewOrder)
{
    RecordSet set;
    FillCustomers(set);
    set.SetFilter("CITY='Chicago'");
    EXPECT_TRUE(set.Locate("NAME", "Cedar Ltd"));
    // This miss must leave the cursor on row 3, where the previous hit put it.
    EXPECT_FALSE(set.Locate("NAME", "Dogwood"));
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 3);

    set.SetFilter("");
    // In descending order row 6 comes before row 1, so a prefix that fits both now stops at 6.
    set.SetSort("ID DESC");
    ASSERT_TRUE(set.Locate("NAME", "alder", LocateOption::PartialKey | LocateOption::CaseInsensitive));
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 6);
}

TEST(Locate, RaisesForAnUnknownFieldOrAMismatchedValueCount)
{
    RecordSet set;
    FillCustomers(set);
    EXPECT_THROW(set.Locate("NOPE", 1), DataSetError);
    // Two fields need an array of two values; a lone 5 is refused, not matched against the first
    // field.
    EXPECT_THROW(set.Locate("ID;NAME", 5), DataSetError);
    EXPECT_THROW(set.Locate("", 5), DataSetError);
}

}  // namespace
}  // namespace lw::db::testing
