/*
 * Checks the order SetSort gives to the rows, in two ways. Written-out cases run sort texts over
 * the customer list and compare with known IDs; random cases fill a column with 700 drawn values
 * and compare with a std::stable_sort done beside it. Both read the result through VisibleIds. The
 * rules they hold to are text without regard to case, Null first ascending and last descending,
 * and rows with equal keys in their original order in either direction.
 */
#include "RecordSetTestFixture.h"

#include "platform/db/RecordCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace lw::db::testing {
namespace {

// A sort text and the IDs expected from top to bottom for the rows of FillCustomers.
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

// Descending is not the ascending list read backwards: the names of rows 1 and 6 are equal without
// case, so 1 comes before 6 both ways. With CITY and then BALANCE DESC, the Null city of row 4
// leads, Austin gives 6, and Boston gives 1, 7, 2 for 100.50, 50 and 0.10. Spaces around commas
// and brackets around names change nothing.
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
    // An unknown field, an unknown direction, an empty item at either end and an empty name in
    // brackets.
    for (const char* bad : {"NOPE", "NAME UP", ",NAME", "NAME,", "[] DESC"}) {
        RecordSet set;
        FillCustomers(set);
        // The order by BALANCE differs from the original one, so a sort lost through the failed
        // call would show.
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
    // Leaves rows 1, 4, 5 and 7. By falling balance 4 leads with 1000; 1 and 5 tie at 100.50 and
    // go by ID, so row 5 is third.
    set.SetFilter("BALANCE >= 50");
    ASSERT_TRUE(set.Locate("ID", 5));
    set.SetSort("BALANCE DESC, ID");
    EXPECT_EQ(set.FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(set.RecNo(), 3);
    // Comes last because VisibleIds moves the cursor, which the two checks before it rely on.
    EXPECT_EQ(VisibleIds(set), (std::vector<int>{4, 1, 5, 7}));
}

// Columns of many rows drawn from awkward values: the sorted order must be the
// stable order of the layer's own comparison (texts by QString::compare without
// regard to case, Null first), ascending and descending.
struct ColumnCase {
    const char* Name;
    // Makes one value; the generator is passed by reference, so successive calls go on along the
    // same random sequence.
    std::function<Variant(std::mt19937&)> Draw;
};

// GoogleTest finds this by the argument type; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.Name;
}

// About one value in ten is Null or Empty. The others join 0 to 5 pieces, so an empty text also
// occurs, which is not the same as Null.
Variant DrawText(std::mt19937& random, const QStringList& pieces)
{
    if (random() % 10 == 0)
        return random() % 2 ? Variant::Null() : Variant();
    QString text;
    // The count is drawn once, in the loop's first part; in the condition it would be drawn anew
    // on each pass.
    for (int i = 0, n = int(random() % 6); i < n; ++i)
        text += pieces[int(random() % pieces.size())];
    return Variant(text);
}

const QStringList& PlainPieces()
{
    // Letters whose case forms are awkward: the sharp s beside "ss", three forms of sigma, dotted
    // and dotless i, the Kelvin sign that folds to k, ligatures and full-width letters. Each
    // character fits in one 16-bit unit.
    static const QStringList pieces = {
        "a", "A", "b", "B", "z", "Z", "0", "9", " ", "_", "~", "ss", "SS",
        QString::fromUtf8("ß"), QString::fromUtf8("ẞ"), QString::fromUtf8("σ"), QString::fromUtf8("Σ"),
        QString::fromUtf8("ς"), QString::fromUtf8("İ"), QString::fromUtf8("ı"), "i", "I", "k",
        QString::fromUtf8("\u212A"), QString::fromUtf8("é"), QString::fromUtf8("É"), QString::fromUtf8("ǅ"),
        QString::fromUtf8("ǆ"), QString::fromUtf8("ﬀ"), QString::fromUtf8("ÿ"), QString::fromUtf8("Ÿ"),
        QString::fromUtf8("Ａ"), QString::fromUtf8("ａ")};
    return pieces;
}

const QStringList& SupplementaryPieces()
{
    // Adds characters that take two 16-bit units, and single halves of such pairs. U+FFFD sorts
    // above the halves by unit but below the full characters by code point, so it shows which way
    // is used. Joined at random, the halves 0xD801 and 0xDC00 form U+10400, the same letter as the
    // first piece here.
    static const QStringList pieces = PlainPieces() + QStringList{
        QString::fromUtf8("\U00010400"), QString::fromUtf8("\U00010428"),   // a letter pair beyond 16 bits
        QString::fromUtf8("\U0001D400"), QString::fromUtf8("\U0001F600"),
        QString(QChar(0xD801)), QString(QChar(0xDC00)), QString(QChar(0xFFFD))};   // unpaired halves
    return pieces;
}

Variant DrawNumber(std::mt19937& random)
{
    switch (random() % 6) {
    case 0: return Variant::Null();
    case 1: return Variant(int(random() % 200) - 100);
    // One to five times 2^60; the largest still fits in a signed 64-bit integer.
    case 2: return Variant(int64_t(random() % 5 + 1) << 60);
    case 3: return Variant(Currency::FromString(QString::number(int(random() % 20000) - 10000) + ".25"));
    case 4: return Variant::FromByte(uint8_t(random() % 256));
    // Only 0, 1 or 2, so many rows share a key and the order among equals is put to the test.
    default: return Variant(int(random() % 3));
    }
}

Variant DrawReal(std::mt19937& random)
{
    switch (random() % 4) {
    case 0: return Variant::Null();
    // Eighths are exact in binary, so equal values are truly equal.
    case 1: return Variant(double(int(random() % 2000) - 1000) / 8);
    // Negative and positive zero compare equal, so they must count as a tie and keep their
    // original order.
    case 2: return random() % 2 ? Variant(-0.0) : Variant(0.0);
    default: return Variant::FromDate(double(random() % 50000) / 4);
    }
}

// The kind changes from row to row, so the sort has to compare numbers held as text, real numbers,
// dates and booleans with one another.
Variant DrawMixed(std::mt19937& random)
{
    switch (random() % 6) {
    case 0: return DrawText(random, PlainPieces());
    case 1: return Variant(QString::number(int(random() % 50)));
    case 2: return DrawNumber(random);
    case 3: return DrawReal(random);
    case 4: return Variant(random() % 2 == 0);
    default: return Variant(QStringLiteral("1/%1/2020").arg(random() % 28 + 1));
    }
}

class SortColumnCases : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(SortColumnCases, OrderIsTheStableOrderOfTheValueComparison)
{
    // A fixed seed draws the same values on each run, so a failure can be repeated.
    std::mt19937 random(20261214);
    RecordSet set;
    set.AddField({"ID", FieldType::Integer});
    set.AddField({"V", FieldType::Unknown});
    std::vector<Variant> values;
    // The ID equals the index in values, which lets the visible IDs be compared directly with the
    // sorted indexes below.
    for (int id = 0; id < 700; ++id) {
        values.push_back(GetParam().Draw(random));
        set.AppendRow({id, values.back()});
    }
    auto compare = [&values](int a, int b) {
        const Variant& x = values[size_t(a)];
        const Variant& y = values[size_t(b)];
        // Null and Empty count as equal to each other and less than any value: Null against a
        // value gives 0 - 1 = -1, two Nulls give 0.
        if (x.IsEmptyOrNull() || y.IsEmptyOrNull())
            return int(!x.IsEmptyOrNull()) - int(!y.IsEmptyOrNull());
        if (x.Type() == VarType::String && y.Type() == VarType::String) {
            const int c = QString::compare(x.ToString(), y.ToString(), Qt::CaseInsensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        // Pairs that are not both text use the layer's own function, so for them the test shows
        // that SetSort agrees with it and is stable, not that the function itself is right.
        return detail::SortCompare(x, y);
    };
    for (const bool descending : {false, true}) {
        std::vector<int> expected(values.size());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = int(i);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int c = compare(a, b);
            // Turns the comparison round instead of reversing the result, which would also reverse
            // rows with equal keys.
            return descending ? c > 0 : c < 0;
        });
        // The second pass sorts a set already sorted ascending; ties must still follow the
        // original order, not that of the view before.
        set.SetSort(descending ? "V DESC" : "V");
        EXPECT_EQ(VisibleIds(set), expected) << (descending ? "descending" : "ascending");
    }
}

// The last argument builds the test names from Name, so these must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Forms, SortColumnCases, ::testing::Values(
    ColumnCase{"Texts", [](std::mt19937& r) { return DrawText(r, PlainPieces()); }},
    ColumnCase{"TextsBeyond16Bits", [](std::mt19937& r) { return DrawText(r, SupplementaryPieces()); }},
    ColumnCase{"IntegersAndCurrency", DrawNumber},
    ColumnCase{"DoublesAndDates", DrawReal},
    ColumnCase{"Booleans", [](std::mt19937& r) { return r() % 3 == 0 ? Variant::Null() : Variant(r() % 2 == 0); }},
    ColumnCase{"MixedKinds", DrawMixed}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace lw::db::testing
