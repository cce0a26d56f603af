// Title-click sorting of grids (both kinds of data set), the sorted title's layout,
// and the currency text.
#include "controls/combos/CurrencyText.h"
#include "controls/grids/GridTitleSort.h"

#include "platform/db/MemTable.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using lw::db::FieldType;

// Lists the names in the data set's present order and leaves it at the end.
QStringList Names(lw::db::RecordSet& set)
{
    QStringList names;
    for (set.First(); !set.Eof(); set.Next())
        names << set.FieldByName(QStringLiteral("NAME")).Value().ToString();
    return names;
}

template <class Set>
void Fill(Set& set)
{
    // The order of the fields matters: ID is field 1 and NAME field 2, the numbers the memory
    // table's Tag is checked against. The rows are in ID order but not in name order, so sorting
    // by either field gives a different list.
    set.AddField({"ID", FieldType::Integer});
    set.AddField({"NAME", FieldType::String, 20});
    set.AppendRow({1, "birch"});
    set.AppendRow({2, "Alder"});
    set.AppendRow({3, "cedar"});
}

TEST(GridTitleSort, ClicksSortAscendingThenDescendingForBothKindsOfDataSet)
{
    lw::db::RecordSet result;   // sorted through its sort text
    lw::db::MemTable memory;    // sorted through its Tag
    Fill(result);
    Fill(memory);
    const QStringList up{"Alder", "birch", "cedar"};
    const QStringList down{"cedar", "birch", "Alder"};
    // The clicks build on each other. A second click on NAME turns the sort round, which adds
    // 65536 to the field number in the Tag, and a third turns it back. After a click on ID, NAME
    // starts ascending again.
    const struct {
        const char* field;
        QStringList names;
        const char* sort;   // the result set's sort text after the click
        int tag;            // the memory table's Tag after the click
    } clicks[] = {
        {"NAME", up, "NAME ASC", 2},
        {"NAME", down, "NAME DESC", 2 + 65536},
        {"NAME", up, "NAME ASC", 2},
        {"ID", {"birch", "Alder", "cedar"}, "ID ASC", 1},
        {"NAME", up, "NAME ASC", 2},
    };
    // Both data sets get the same clicks and must end in the same order, although each stores its
    // sort in its own way.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(SortByTitle(&result, QString::fromLatin1(c.field)));
        ASSERT_TRUE(SortByTitle(&memory, QString::fromLatin1(c.field)));
        EXPECT_EQ(result.Sort(), QString::fromLatin1(c.sort));
        EXPECT_EQ(Names(result), c.names);
        EXPECT_EQ(memory.Tag(), c.tag);
        EXPECT_EQ(Names(memory), c.names);
    }
    // Without a data set there is nothing to sort, and the click is refused.
    EXPECT_FALSE(SortByTitle(nullptr, QStringLiteral("NAME")));
}

TEST(GridTitleSort, ArrowsFollowTheSortOfEachKind)
{
    lw::db::RecordSet result;
    lw::db::MemTable memory;
    Fill(result);
    Fill(memory);
    // For a record set the arrow is read from the sort text, so the field passed as last sorted
    // can stay the same in every case.
    const struct {
        const char* sort;
        const char* field;
        TTitleArrow arrow;
    } texts[] = {
        {"", "NAME", TTitleArrow::None},
        {"NAME ASC", "NAME", TTitleArrow::Ascending},
        {"NAME DESC", "NAME", TTitleArrow::Descending},
        {"NAME", "NAME", TTitleArrow::Descending},   // no " ASC" in the text
        {"NAME ASC", "ID", TTitleArrow::None},
        {"ID DESC , NAME ASC", "ID", TTitleArrow::Ascending},
    };
    for (const auto& t : texts) {
        result.SetSort(QString::fromLatin1(t.sort));
        EXPECT_EQ(TitleArrow(&result, QStringLiteral("NAME"), QString::fromLatin1(t.field)), t.arrow) << t.sort << " " << t.field;
    }
    // A memory table's Tag gives the direction, and the last sorted field decides which title gets
    // the arrow: Tag 2 with ID sorted last leaves NAME without one. A Tag of 0 leaves the arrow to
    // what the grid has set.
    const struct {
        int tag;
        const char* last;
        TTitleArrow arrow;
    } tags[] = {
        {2, "NAME", TTitleArrow::Ascending},
        {2 + 65536, "NAME", TTitleArrow::Descending},
        {0, "NAME", TTitleArrow::AsGridSet},
        {2, "ID", TTitleArrow::None},
    };
    for (const auto& t : tags) {
        memory.SetTag(t.tag);
        EXPECT_EQ(TitleArrow(&memory, QString::fromLatin1(t.last), QStringLiteral("NAME")), t.arrow) << t.tag << " " << t.last;
    }
    EXPECT_EQ(TitleArrow(nullptr, QStringLiteral("NAME"), QStringLiteral("NAME")), TTitleArrow::None);
}

TEST(GridTitleSort, SortedTitlesMakeRoomForTheArrow)
{
    const QRect cell(100, 10, 96, 20);   // right edge 196 (exclusive), already moved left
    // The arrow is 12 high, so it sits at 10 + (20 - 12) / 2 = 14. It starts at least 4 inside the
    // cell and stands 24 before centred text. Text 60 wide would start at 118 with the arrow at
    // 94, outside the cell, so they move to 124 and 104. For right alignment the arrow goes to 196
    // - 40 - 24 = 132; with 90 that would be 82, so it stays at 104.
    const struct {
        Qt::Alignment alignment;
        int textWidth;
        int arrowX;
        int textLeft;
    } cases[] = {
        {Qt::AlignLeft, 40, 104, 124},
        {Qt::AlignHCenter, 40, 104, 128},   // (196 + 100 - 40) / 2 = 128, arrow 104
        {Qt::AlignHCenter, 20, 114, 138},
        {Qt::AlignHCenter, 60, 104, 124},   // the arrow would leave the cell: both move right
        {Qt::AlignRight, 40, 132, 124},
        {Qt::AlignRight, 90, 104, 124},
    };
    for (const auto& c : cases) {
        const TTitleLayout layout = LayoutSortedTitle(cell, c.alignment, c.textWidth);
        EXPECT_EQ(layout.Arrow, QPoint(c.arrowX, 14)) << int(c.alignment) << " " << c.textWidth;
        EXPECT_EQ(layout.TextLeft, c.textLeft) << int(c.alignment) << " " << c.textWidth;
    }
    EXPECT_EQ(LayoutSortedTitle(QRect(0, 0, 50, 15), Qt::AlignLeft, 10).Arrow.y(), 1);   // (15 - 12) / 2

    // Drawing: a sorted title is drawn here, any other left to the grid.
    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The flag tells the grid whether it still has to draw the title. It starts as true so that
    // the first call has to clear it.
    bool defaultDrawing = true;
    PaintGridTitle(painter, defaultDrawing, image.rect(), TGridTitle{"NAME", "Name", Qt::AlignLeft}, TTitleArrow::Descending);
    EXPECT_FALSE(defaultDrawing);
    PaintGridTitle(painter, defaultDrawing, image.rect(), TGridTitle{"ID", "Id", Qt::AlignLeft}, TTitleArrow::None);
    EXPECT_TRUE(defaultDrawing);
    // Cleared beforehand because the next case must end with false, where an unsorted title set it
    // to true.
    defaultDrawing = false;
    PaintGridTitle(painter, defaultDrawing, image.rect(), TGridTitle{"ID", "Id", Qt::AlignLeft}, TTitleArrow::AsGridSet);
    EXPECT_FALSE(defaultDrawing);
    painter.end();

    // The sort arrow goes where the layout puts it, pointing the sort's way.
    const auto arrowArea = [](TTitleArrow arrow) {
        // The title has an empty text, so any mark on the white image comes from the arrow.
        QImage cell(120, 20, QImage::Format_ARGB32);
        cell.fill(Qt::white);
        QPainter p(&cell);
        bool drawDefault = true;
        PaintGridTitle(p, drawDefault, cell.rect(), TGridTitle{"NAME", "", Qt::AlignLeft}, arrow);
        p.end();
        // The layout is asked for a cell 4 pixels narrower than the image, matching the room a
        // sorted title gives up on its right.
        const QPoint at = LayoutSortedTitle(QRect(0, 0, 116, 20), Qt::AlignLeft, 0).Arrow;
        return cell.copy(QRect(at, QSize(SortArrowHeight, SortArrowHeight)));
    };
    // Differing from a white square proves that an arrow was drawn at the expected place; the last
    // check proves that the two directions look different.
    QImage blank(SortArrowHeight, SortArrowHeight, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_NE(arrowArea(TTitleArrow::Ascending), blank);
    EXPECT_NE(arrowArea(TTitleArrow::Descending), blank);
    EXPECT_NE(arrowArea(TTitleArrow::Ascending), arrowArea(TTitleArrow::Descending));
}

TEST(CurrencyText, SystemFormatWithEveryDigit)
{
    // Amounts are cut to two decimals, grouped by thousands and put in brackets when negative. The
    // fifth value is the largest a 64-bit currency with four decimals can hold; its 19 digits
    // exceed the precision of a double, so the conversion has to be exact. -0.004 rounds to zero
    // and loses its sign.
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"0", "$0.00"},
        {"1234.5", "$1,234.50"},
        {"-7.25", "($7.25)"},
        {"1234567890.1234", "$1,234,567,890.12"},
        {"922337203685477.5807", "$922,337,203,685,477.58"},
        {"-0.004", "$0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCurrencyText(Currency::FromString(QString::fromLatin1(c.value))).toStdString(), c.text) << c.value;
}

}  // namespace
