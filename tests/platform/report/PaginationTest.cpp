/*
 * Checks where the report engine breaks pages and what it puts on them. Most tests build a layout
 * from the shared table and page bands plus a body of their own, render it over generated rows,
 * and compare the texts and their top positions per page. The page is small so that the sums can
 * be done by hand: the body runs from 20 to 180 points and holds 16 rows of 10. Texts are expected
 * in the order the bands are placed, with the page footer last.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace lw::report;
using namespace lw::report::test;

namespace {

// 200 x 200 points, no margins: page header 20 and footer 20 leave 160 for the body.
const QString Tables = QStringLiteral(R"(<tables><table number="1"><column name="ID"/><column name="CITY"/><column name="AMOUNT"/></table></tables>)");
const QString PageBands = QStringLiteral(R"(
  <pageHeader height="20"><text x="0" y="0" width="200" height="20">Header</text></pageHeader>
  <pageFooter height="20"><text x="0" y="0" width="200" height="20">Page {PageNumber} of {PageCount}</text></pageFooter>)");

// Numbers the rows from 1. With perCity the city changes after that many rows: for 3, row 3 gives
// (3 - 1) / 3 + 1 = C1 and row 4 gives C2. With 0 all rows share C1. AMOUNT is 1 for odd rows and
// 0 for even ones, which the visibility tests use.
lw::db::RecordSetPtr Rows(int count, int perCity = 0)
{
    auto set = MakeSet({"ID", "CITY", "AMOUNT"}, {});
    for (int i = 1; i <= count; ++i)
        set->AppendRow({Variant(i), Variant(QStringLiteral("C%1").arg(perCity ? (i - 1) / perCity + 1 : 1)), Variant(i % 2)});
    return set;
}

// The bands come before the body given by the test, and the set is attached before the records are
// read. The returned document outlives the report that made it.
std::shared_ptr<const Document> Render(const QString& body, const lw::db::RecordSetPtr& set)
{
    auto report = MakeReport(LayoutXml(Tables + PageBands + body));
    report->Table(1).SetPrivateData(ReportTable::RecordSetData, set);
    report->ReadRecords();
    return report->Pages();
}

// Counts texts by prefix; a match adds 1 and a miss 0.
int Count(const QStringList& texts, const QString& prefix)
{
    int n = 0;
    for (const QString& t : texts)
        n += t.startsWith(prefix);
    return n;
}

}  // namespace

TEST(Pagination, RowsPerPageFollowBandHeights)
{
    // Without rows there is still one page, with its header and footer. The 17th row of 10 points
    // would reach 170 of 160 and opens the second page.
    const struct {
        int Rows;
        int DetailHeight;
        QVector<int> RowsPerPage;
    } cases[] = {
        {0, 10, {0}},
        {16, 10, {16}},
        {17, 10, {16, 1}},
        {40, 10, {16, 16, 8}},
        {10, 30, {5, 5}},    // 160 / 30 = 5, the rest stays free
        {3, 160, {1, 1, 1}}, // a band as high as the body
    };
    for (const auto& c : cases) {
        const auto doc = Render(QStringLiteral("<detail height=\"%1\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>").arg(c.DetailHeight),
                                Rows(c.Rows));
        // Stops here on a wrong page count, because the loop below uses the page number as an
        // index into the expected counts.
        ASSERT_EQ(doc->PageCount(), c.RowsPerPage.size()) << c.Rows << " rows of " << c.DetailHeight;
        // The first row expected on the page. For 40 rows of 10 points it is 1, then 17, then 33,
        // so a row lost or repeated at a break shows up.
        int id = 1;
        for (int p = 0; p < doc->PageCount(); ++p) {
            const QStringList texts = Texts(*doc, p);
            EXPECT_EQ(Count(texts, "Row "), c.RowsPerPage[p]);
            if (c.RowsPerPage[p] > 0) {
                EXPECT_EQ(TopOf(*doc, p, QStringLiteral("Row %1").arg(id)), 20.0);   // right below the page header
                id += c.RowsPerPage[p];
            }
            EXPECT_EQ(TopOf(*doc, p, "Header"), 0.0);
            // The footer stands at 200 - 20 = 180 even if the rows end higher up.
            EXPECT_EQ(TopOf(*doc, p, QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc->PageCount())), 180.0);
        }
    }
}

TEST(Pagination, PageTwoOfFive)
{
    // 70 rows fill four pages of 16 and leave 6 for the fifth. The total in the footer of page 2
    // depends on the pages after it.
    const auto doc = Render(QStringLiteral("<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"), Rows(70));
    ASSERT_EQ(doc->PageCount(), 5);
    EXPECT_TRUE(Texts(*doc, 1).contains(QStringLiteral("Page 2 of 5")));
}

TEST(Pagination, ReportHeaderOnPageOneAbovePageHeader)
{
    const auto doc = Render(QStringLiteral(
        "<reportHeader height=\"30\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Title</text></reportHeader>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"), Rows(20));
    // The report header takes 30 points from page 1 alone: 200 - 30 - 20 - 20 = 130, room for 13
    // rows, and the other 7 go to page 2.
    ASSERT_EQ(doc->PageCount(), 2);
    EXPECT_EQ(TopOf(*doc, 0, "Title"), 0.0);
    EXPECT_EQ(TopOf(*doc, 0, "Header"), 30.0);
    EXPECT_EQ(TopOf(*doc, 0, "Row 1"), 50.0);
    EXPECT_EQ(Count(Texts(*doc, 0), "Row "), 13);
    EXPECT_EQ(Count(Texts(*doc, 1), "Title"), 0);
}

TEST(Pagination, GroupNewPageStartsEachGroupOnItsOwnPage)
{
    const auto doc = Render(QStringLiteral(
        "<groups><group name=\"City\" key=\"CITY\" newPage=\"true\">"
        "<groupHeader height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">City {CITY}</text></groupHeader>"
        "<groupFooter height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">End {CITY}</text></groupFooter></group></groups>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"), Rows(9, 3));
    // Three groups give three pages, so the first group must not leave an empty page before it.
    ASSERT_EQ(doc->PageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        // On the second page p is 1, which gives city C2 and rows 4, 5 and 6.
        EXPECT_EQ(Texts(*doc, p), (QStringList{"Header", QStringLiteral("City C%1").arg(p + 1), QStringLiteral("Row %1").arg(p * 3 + 1),
                                               QStringLiteral("Row %1").arg(p * 3 + 2), QStringLiteral("Row %1").arg(p * 3 + 3),
                                               QStringLiteral("End C%1").arg(p + 1), QStringLiteral("Page %1 of 3").arg(p + 1)}));
    }
}

TEST(Pagination, GroupHeaderIsNeverOrphaned)
{
    // A's header and 14 rows fill 150 of 160 points; B's header (10) would fit, its first row not.
    auto set = Rows(0);
    // Rows makes cities of equal size, so the uneven groups, 14 rows and 3, are added by hand.
    for (int i = 1; i <= 17; ++i)
        set->AppendRow({Variant(i), Variant(i <= 14 ? "A" : "B"), Variant(0)});
    const auto doc = Render(QStringLiteral(
        "<groups><group name=\"City\" key=\"CITY\"><groupHeader height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">City {CITY}</text></groupHeader></group></groups>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"), set);
    ASSERT_EQ(doc->PageCount(), 2);
    EXPECT_FALSE(Texts(*doc, 0).contains("City B"));
    // The header moves to page 2 with row 15: it stands below the page header at 20, and the row
    // follows at 30.
    EXPECT_EQ(TopOf(*doc, 1, "City B"), 20.0);
    EXPECT_EQ(TopOf(*doc, 1, "Row 15"), 30.0);
    EXPECT_EQ(Texts(*doc, 0).last(), "Page 1 of 2");
    EXPECT_TRUE(Texts(*doc, 0).contains("Row 14"));
}

TEST(Pagination, GroupsFollowTheRowsAsGiven)
{
    // A re-sorted set may bring a key back: the group starts again, rows are never regrouped.
    auto set = MakeSet({"ID", "CITY", "AMOUNT"}, {{1, "A", 0}, {2, "B", 0}, {3, "A", 0}});
    const auto doc = Render(QStringLiteral(
        "<groups><group name=\"City\" key=\"CITY\"><groupHeader height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">City {CITY}</text></groupHeader></group></groups>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"), set);
    // City A appears twice because a group ends when the key differs from the row before, whether
    // or not the key was seen earlier.
    EXPECT_EQ(Texts(*doc, 0), (QStringList{"Header", "City A", "Row 1", "City B", "Row 2", "City A", "Row 3", "Page 1 of 1"}));
}

// A footer that does not fit takes the last row with it: a total never stands alone.
TEST(Pagination, ReportFooterOverflowsToANewPageWithTheLastRow)
{
    const auto doc = Render(QStringLiteral(
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"
        "<reportFooter height=\"50\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Summary</text></reportFooter>"), Rows(12));
    // 12 rows take 120 points and the footer 50, together 170 of 160. Row 12 moves along, which
    // leaves 11 rows on page 1 and puts the footer at 20 + 10 = 30 on page 2.
    ASSERT_EQ(doc->PageCount(), 2);
    EXPECT_EQ(Count(Texts(*doc, 0), "Row "), 11);
    EXPECT_EQ(Texts(*doc, 1), (QStringList{"Header", "Row 12", "Summary", "Page 2 of 2"}));
    EXPECT_EQ(TopOf(*doc, 1, "Summary"), 30.0);
}

TEST(Pagination, GroupFootersStayWithTheirLastRow)
{
    // 16 rows of A fill the body; its footer (and the report's) would fall alone onto page 2.
    auto set = Rows(0);
    for (int i = 1; i <= 17; ++i)
        set->AppendRow({Variant(i), Variant(i <= 16 ? "A" : "B"), Variant(0)});
    const QString groups = QStringLiteral(
        "<groups><group name=\"City\" key=\"CITY\"><groupFooter height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">"
        "End {CITY}</text></groupFooter></group></groups>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>");
    const auto doc = Render(groups, set);
    ASSERT_EQ(doc->PageCount(), 2);
    // Row 16 leaves a full page to stay with its footer, and the next group goes on below it on
    // the same page.
    EXPECT_EQ(Texts(*doc, 1), (QStringList{"Header", "Row 16", "End A", "Row 17", "End B", "Page 2 of 2"}));
    // Footers higher than a page cannot go with a row: the rows fill the page as before.
    const auto tall = Render(groups + QStringLiteral("<reportFooter height=\"160\"/>"), Rows(16));
    // Row 16, its group footer and the report footer would need 10 + 10 + 160 = 180 points, more
    // than an empty body offers, so moving the row would gain nothing.
    EXPECT_EQ(Count(Texts(*tall, 0), "Row "), 16);
}

TEST(Pagination, InvisibleBandsTakeNoSpace)
{
    const auto doc = Render(QStringLiteral(
        "<detail height=\"10\" visible=\"AMOUNT = 1\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text></detail>"
        "<reportFooter height=\"10\" visible=\"PageNumber = 5\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Never</text></reportFooter>"), Rows(6));
    // Rows 2, 4 and 6 have AMOUNT 0 and drop out. The report footer's condition is false as well,
    // since the report has a single page.
    EXPECT_EQ(Texts(*doc, 0), (QStringList{"Header", "Row 1", "Row 3", "Row 5", "Page 1 of 1"}));
    // Row 3 stands directly below row 1, at 20 + 10, with no gap where row 2 would have been.
    EXPECT_EQ(TopOf(*doc, 0, "Row 3"), 30.0);
}

TEST(Pagination, InvisibleItemsAreNotDrawn)
{
    const auto doc = Render(QStringLiteral(
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"50\" height=\"10\">Row {ID}</text>"
        "<text x=\"50\" y=\"0\" width=\"50\" height=\"10\" visible=\"AMOUNT = 0\">even</text></detail>"), Rows(3));
    // The condition is worked out anew for each row and hides the one item; the band and its other
    // text stay.
    EXPECT_EQ(Texts(*doc, 0), (QStringList{"Header", "Row 1", "Row 2", "even", "Row 3", "Page 1 of 1"}));
}

TEST(Pagination, PageHeadersAndFootersSeeTheirFirstAndLastRows)
{
    // Builds its own layout because its page bands print row values. The detail band has no texts,
    // so the list below holds headers and footers alone.
    auto report = MakeReport(LayoutXml(Tables + QStringLiteral(
        "<pageHeader height=\"20\"><text x=\"0\" y=\"0\" width=\"200\" height=\"20\">first {ID}</text></pageHeader>"
        "<detail height=\"40\"/>"
        "<pageFooter height=\"20\"><text x=\"0\" y=\"0\" width=\"200\" height=\"20\">last {ID}</text></pageFooter>")));
    report->Table(1).SetPrivateData(ReportTable::RecordSetData, Rows(10));
    report->ReadRecords();
    const auto doc = report->Pages();
    ASSERT_EQ(doc->PageCount(), 3);
    // The body holds 160 / 40 = 4 rows, so ten rows split into 4, 4 and 2. The header of page 2
    // must already see row 5, while the footer of page 1 must still see row 4.
    EXPECT_EQ(AllTexts(*doc), (QStringList{"first 1", "last 4", "first 5", "last 8", "first 9", "last 10"}));
}
