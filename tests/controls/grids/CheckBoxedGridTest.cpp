/*
 * Sends mouse events to a grid with a check-box column and compares the check states, the reported
 * selections and the painted pixels with what is expected. The parameterised tests run once on a
 * plain record set and once on an in-memory table, which must behave alike. Bills makes the data,
 * Show builds the grid over it, Click acts as the user, and States reads the result by moving the
 * data set through its records. Grid rows count from 0 and record numbers from 1, so row 1 is
 * record 2.
 */
#include "controls/grids/DBCheckBoxedGrid.h"

#include "GridHarness.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include "support/core/Assertions.h"

#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using lw::db::FieldDef;
using lw::db::FieldType;
using lw::db::MemTable;
using lw::db::RecordSet;

namespace {

// The check column comes first in the grid, so Number is grid column 1 and Amount is column 2.
const QVector<FieldDef> BillFields{{QStringLiteral("Number"), FieldType::String, 10},
                                   {QStringLiteral("Amount"), FieldType::Currency}};

// Counts the cells the grid paints itself.
class CountingGrid : public TDBCheckBoxedGrid {
public:
    using TDBCheckBoxedGrid::TDBCheckBoxedGrid;
    int Painted = 0;

protected:
    // Counts the call and hands it on unchanged, so the picture is the one the base grid paints.
    void DrawColumnCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column) override
    {
        ++Painted;
        TDBCheckBoxedGrid::DrawColumnCell(painter, option, row, column);
    }
};

// Post completes the record that Append began, so the values have to be set between the two.
void AppendBill(MemTable& table, const QString& number, int amount)
{
    table.Append();
    table.FieldByName(QStringLiteral("Number")).SetValue(number);
    table.FieldByName(QStringLiteral("Amount")).SetValue(Currency::FromInt(amount));
    table.Post();
}

// Both branches give the same rows: bill i is numbered "B-i" with an amount of 100 * i, such as
// B-3 with 300. A count of 0 gives an empty data set.
std::unique_ptr<RecordSet> Bills(bool inMemory, int count)
{
    if (inMemory) {
        auto table = std::make_unique<MemTable>(BillFields);
        for (int i = 1; i <= count; ++i)
            AppendBill(*table, QStringLiteral("B-%1").arg(i), 100 * i);
        return table;
    }
    auto set = std::make_unique<RecordSet>(BillFields);
    for (int i = 1; i <= count; ++i)
        set->AppendRow({QStringLiteral("B-%1").arg(i), Currency::FromInt(100 * i)});
    return set;
}

// Sends the press and the release to the viewport, at the centre of the cell. The release reports
// no button as still held, as Qt does for a real click. Posted events are run before returning, so
// callers see the finished result.
void Click(TDBCheckBoxedGrid& grid, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at = grid.visualRect(grid.model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
    RunPosted();
}

// The state of every record, moving the data set as a caller would.
std::vector<bool> States(TDBCheckBoxedGrid& grid)
{
    // Leaves the data set on its last record, so a test has to check RecNo before it calls this.
    // Moving through the records does not report selections.
    std::vector<bool> states;
    for (int recNo = 1; recNo <= grid.DataSet()->RecordCount(); ++recNo) {
        grid.DataSet()->SetRecNo(recNo);
        states.push_back(grid.GetCheckState());
    }
    return states;
}

class CheckBoxedGridTest : public ::testing::TestWithParam<bool> {
protected:
    // The grid is fully configured and rebuilt before it is shown. The parameter chooses the data
    // set: true for the in-memory table, false for the record set.
    void Show(int records)
    {
        FData = Bills(GetParam(), records);
        FGrid = std::make_unique<CountingGrid>();
        FGrid->SetCheckFieldname(QStringLiteral("Pay"));
        FGrid->SetOnSelect([this](int recNo) { FSelected.push_back(recNo); });
        FGrid->SetDataSet(FData.get());
        FGrid->Rebuild();
        FGrid->resize(420, 240);
        ShowActive(FGrid.get());
    }
    void TearDown() override
    {
        // The grid was given a plain pointer to the data set, so it goes first.
        FGrid.reset();
        FData.reset();
    }

    std::unique_ptr<RecordSet> FData;
    std::unique_ptr<CountingGrid> FGrid;
    // Record numbers passed to the select handler, in the order they were reported.
    std::vector<int> FSelected;
};

}  // namespace

TEST_P(CheckBoxedGridTest, ClicksOnTheCheckColumnToggleTheRecordAndReportIt)
{
    Show(3);
    EXPECT_EQ(States(*FGrid), (std::vector<bool>{false, false, false}));

    Click(*FGrid, 1, TDBCheckBoxedGrid::CheckColumn);
    // Checked before States moves the data set away from the clicked record.
    EXPECT_EQ(FData->RecNo(), 2);
    EXPECT_EQ(States(*FGrid), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(FSelected, std::vector<int>{2});

    Click(*FGrid, 1, TDBCheckBoxedGrid::CheckColumn);
    EXPECT_EQ(States(*FGrid), (std::vector<bool>{false, false, false}));
    // Unchecking is reported just like checking, so record 2 appears twice.
    EXPECT_EQ(FSelected, (std::vector<int>{2, 2}));

    // A data column moves to its record and changes no state.
    Click(*FGrid, 2, 1);
    EXPECT_EQ(FData->RecNo(), 3);
    EXPECT_EQ(States(*FGrid), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(FSelected.size(), 2u);
}

TEST_P(CheckBoxedGridTest, TheMenuOpensOnTheCheckColumnOnlyAndChecksEveryRecord)
{
    Show(3);
    // A right click only offers the menu: the current record and column stay, and
    // the menu follows the current column, not the clicked one.
    Click(*FGrid, 1, 2);
    // The current column is 2, so no menu opens even though the right click lands on the check
    // column.
    Click(*FGrid, 2, TDBCheckBoxedGrid::CheckColumn, Qt::RightButton);
    EXPECT_FALSE(FGrid->PopupMenu()->isVisible());
    EXPECT_EQ(FGrid->currentIndex(), FGrid->model()->index(1, 2));
    EXPECT_EQ(FData->RecNo(), 2);

    // Now the current cell is in the check column, and a right click on a data cell of another row
    // opens the menu.
    FGrid->setCurrentIndex(FGrid->model()->index(1, TDBCheckBoxedGrid::CheckColumn));
    Click(*FGrid, 2, 2, Qt::RightButton);
    ASSERT_TRUE(FGrid->PopupMenu()->isVisible());
    EXPECT_EQ(FGrid->currentIndex(), FGrid->model()->index(1, TDBCheckBoxedGrid::CheckColumn));
    const QList<QAction*> items = FGrid->PopupMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Check &All"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&Uncheck All"));
    // Triggering the action in code does not close the menu, so it is closed by hand afterwards.
    items[0]->trigger();
    FGrid->PopupMenu()->close();
    // One selection was reported in the whole sequence, for the current record 2, although three
    // records were checked.
    EXPECT_EQ(FSelected, std::vector<int>{2});
    EXPECT_EQ(States(*FGrid), (std::vector<bool>{true, true, true}));

    FGrid->UncheckAll();
    EXPECT_EQ(States(*FGrid), (std::vector<bool>{false, false, false}));
}

TEST_P(CheckBoxedGridTest, ColumnsAreTheCheckColumnThenTheFieldsAndCellsShowTheirText)
{
    Show(3);
    QStringList titles;
    for (int i = 0; i < FGrid->model()->columnCount(); ++i)
        titles << FGrid->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Pay", "Number", "Amount"}));

    // Dark text pixels in a data cell; none in the plain background of the next row's check cell.
    const QImage image = FGrid->viewport()->grab().toImage();
    // Counts pixels with a grey value below 100. The margin inside the cell keeps grid lines and
    // borders out of the count.
    auto darkPixels = [&](const QRect& cell) {
        int dark = 0;
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
            for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    const QRect amount = FGrid->visualRect(FGrid->model()->index(1, 2));
    EXPECT_GT(darkPixels(amount), 10);
    // A rectangle of the same size in the same row, starting just past the last column, where no
    // text belongs.
    const QRect emptyRight = amount.translated(amount.width() + 4, 0);
    // Reading pixels beyond the image would be invalid, so the check is made only when the
    // rectangle fits.
    if (emptyRight.right() < image.width()) {
        EXPECT_EQ(darkPixels(emptyRight), 0);
    }
}

TEST_P(CheckBoxedGridTest, AnEmptyDataSetPaintsNothingAndIgnoresClicks)
{
    Show(0);
    // Grabbing the viewport forces a paint, without which a count of 0 would prove nothing.
    FGrid->viewport()->grab();
    EXPECT_EQ(FGrid->Painted, 0);
    Click(*FGrid, 0, TDBCheckBoxedGrid::CheckColumn);
    // A grid without rows gives Click no cell to aim at, so a lone release is also sent to a fixed
    // point inside the viewport.
    const QPointF corner(5, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, corner, FGrid->viewport()->mapToGlobal(corner), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(FGrid->viewport(), &release);
    EXPECT_TRUE(FSelected.empty());
}

// Names the two runs in the test output; googletest accepts only letters, digits and underscores
// in such names.
INSTANTIATE_TEST_SUITE_P(DataSets, CheckBoxedGridTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InMemoryTable" : "RecordSet"; });

// The check states are sized by Rebuild. Records appended later have no state: asking for one
// raises an error, while painting shows an empty box.
TEST(CheckBoxedGridRecords, RecordsAddedWithoutRebuildRaiseAndPaintUnchecked)
{
    auto table = std::make_unique<MemTable>(BillFields);
    for (int i = 1; i <= 3; ++i)
        AppendBill(*table, QStringLiteral("B-%1").arg(i), i);
    CountingGrid grid;
    grid.SetCheckFieldname(QStringLiteral("Select"));
    grid.SetDataSet(table.get());
    grid.Rebuild();
    grid.resize(420, 240);
    ShowActive(&grid);
    grid.CheckAll();
    AppendBill(*table, QStringLiteral("B-4"), 4);
    AppendBill(*table, QStringLiteral("B-5"), 5);

    table->SetRecNo(5);
    // Record 5 has the zero-based index 4, and the list still holds the three states from the
    // rebuild.
    EXPECT_EQ(lw::test::RaisedText([&] { grid.GetCheckState(); }), QStringLiteral("List index out of bounds (4)"));
    EXPECT_EQ(lw::test::RaisedText([&] { grid.SetCheckState(true); }), QStringLiteral("List index out of bounds (4)"));

    // The new rows are painted with the empty box; the old ones stay checked.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    const QImage image = grid.viewport()->grab().toImage();
    // Cuts out 14 by 14 pixels around the middle of the check cell, so that boxes of different
    // rows can be compared as images.
    auto box = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, TDBCheckBoxedGrid::CheckColumn));
        return image.copy(QRect(cell.center() - QPoint(7, 7), QSize(14, 14)));
    };
    // The row count follows the data set even without a rebuild.
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(box(3), box(4));
    EXPECT_NE(box(3), box(1));
    // Rows 1 and 2 are compared because row 0 is the current one and may be painted differently.
    EXPECT_EQ(box(1), box(2));
}
