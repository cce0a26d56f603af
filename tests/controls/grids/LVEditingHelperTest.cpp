/*
 * Works the in-place editing helper of a list with clicks and keys in a real window, then checks
 * where the edits float, which one has the focus and which events were raised in what order. The
 * fixture writes each event to Log, and its insert and delete handlers change the model
 * themselves, since the helper only asks for such changes. Part of the helper's work is posted, so
 * the posted events have to run before a result is checked.
 */
#include "GridHarness.h"

#include "controls/grids/LVEditingHelper.h"
#include "controls/grids/LVEditor.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with an edit before the grid, the grid (three columns, an edit per
// column) and an edit after it; every event of the helper is logged.
class EditableList : public ::testing::Test {
protected:
    // Qt's tab order follows the order of creation, so Before, the grid and After have to be
    // created in this sequence for the Tab tests. The helper is connected once the view has its
    // model and column widths, and the window is shown last, with everything in place.
    void SetUp() override
    {
        Window = std::make_unique<QWidget>();
        Window->resize(500, 300);
        auto* layout = new QVBoxLayout(Window.get());
        Before = new QLineEdit(Window.get());
        View = new lw::ui::OwnerDataView(Window.get());
        After = new QLineEdit(Window.get());
        layout->addWidget(Before);
        layout->addWidget(View);
        layout->addWidget(After);
        Model = new QStandardItemModel(0, 3, Window.get());
        for (int r = 0; r < 2; ++r)
            AppendRow();
        View->setModel(Model);
        for (int c = 0; c < 3; ++c)
            View->setColumnWidth(c, 120);

        Helper = std::make_unique<TLVEditingHelper>();
        Helper->SetListView(View);
        for (int c = 0; c < 3; ++c) {
            // The edits begin as children of the window; the helper moves them into the list while
            // they are in use.
            Edits[c] = new QLineEdit(Window.get());
            Edits[c]->setObjectName(QStringLiteral("edit%1").arg(c));
            Helper->Editors().GetEditor(c)->SetEditControl(Edits[c]);
        }
        Helper->SetOnEndEdit([this](TLVEditingHelper*, int row, QWidget* control, int column) {
            Log << QStringLiteral("EndEdit(%1,%2,%3)").arg(row).arg(control->objectName()).arg(column);
        });
        Helper->SetOnLeaveRow([this](TLVEditingHelper*, int row, TLVEditor*, int column) {
            Log << QStringLiteral("LeaveRow(%1,%2)").arg(row).arg(column);
        });
        // The handler has to insert the row at the index it is given, because the helper selects
        // that row next.
        Helper->SetOnInsertRow([this](TLVEditingHelper*, int index) {
            Log << QStringLiteral("InsertRow(%1)").arg(index);
            AppendRow(index);
        });
        Helper->SetOnDeleteRow([this](TLVEditingHelper*, int index) {
            Log << QStringLiteral("DeleteRow(%1)").arg(index);
            Model->removeRow(index);
        });
        Helper->SetOnRowChanged([this](TLVEditingHelper*, int row) { Log << QStringLiteral("RowChanged(%1)").arg(row); });
        ShowActive(Window.get());
    }

    void TearDown() override
    {
        // The helper works on the view and the edits, which the window owns, so it is released
        // before them.
        Helper.reset();
        Window.reset();
    }

    void AppendRow(int at = -1)
    {
        // A negative position means the end. The cell texts use the row count before the
        // insertion, so the third row reads "r2c0" to "r2c2" wherever it is inserted.
        const int row = at < 0 ? Model->rowCount() : at;
        QList<QStandardItem*> items;
        for (int c = 0; c < 3; ++c)
            items << new QStandardItem(QStringLiteral("r%1c%2").arg(Model->rowCount()).arg(c));
        Model->insertRow(row, items);
    }

    // Selects a cell with the mouse and forgets the events so far.
    void ClickCell(int row, int column)
    {
        // A press and a release at the cell's centre, followed by the posted events. Tests that
        // want just the later events clear Log after this returns.
        const QRect cell = View->visualRect(Model->index(row, column));
        QMouseEvent press(QEvent::MouseButtonPress, cell.center(), View->viewport()->mapToGlobal(cell.center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, cell.center(), View->viewport()->mapToGlobal(cell.center()),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View->viewport(), &release);
        RunPosted();
    }

    QWidget* Focus() const { return QApplication::focusWidget(); }

    // Owns the widgets and the model below, which are therefore kept as plain pointers.
    std::unique_ptr<QWidget> Window;
    QLineEdit* Before = nullptr;
    QLineEdit* After = nullptr;
    lw::ui::OwnerDataView* View = nullptr;
    QStandardItemModel* Model = nullptr;
    QLineEdit* Edits[3] = {};
    std::unique_ptr<TLVEditingHelper> Helper;
    QStringList Log;
};

}  // namespace

TEST_F(EditableList, EditorsFloatOverTheSelectedRowAndTheClickedCellHasTheFocus)
{
    ClickCell(1, 1);
    EXPECT_EQ(Helper->SelectedRow(), 1);
    EXPECT_EQ(Helper->CurrentColumn(), 1);
    EXPECT_EQ(Focus(), Edits[1]);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(Edits[c]->isVisible()) << c;
        // The edits are now children of the viewport, so their geometry can be compared directly
        // with the cell rectangles.
        EXPECT_EQ(Edits[c]->parentWidget(), View->viewport());
        EXPECT_EQ(Edits[c]->geometry(), Helper->GetCellRect(1, c)) << c;
    }
    // An edit starts one pixel right of its cell's left edge.
    EXPECT_EQ(Helper->GetCellRect(1, 1).left(), View->visualRect(Model->index(1, 1)).left() + 1);
    EXPECT_EQ(Log, QStringList({"RowChanged(1)"}));
}

TEST_F(EditableList, DownInTheLastRowInsertsARowInThePostedOrder)
{
    ClickCell(1, 2);
    Log.clear();
    PressKey(Qt::Key_Down);
    // Row 1 is the last of two. The edit ends first, then the row is left, and only then is row 2
    // inserted and reported as current. A handler can thus store the old row before the new one
    // exists.
    EXPECT_EQ(Log, QStringList({"EndEdit(1,edit2,2)", "LeaveRow(1,2)", "InsertRow(2)", "RowChanged(2)"}));
    EXPECT_EQ(Model->rowCount(), 3);
    EXPECT_EQ(Helper->SelectedRow(), 2);
    // The move keeps the column, so the edit of column 2 has the focus again in the new row.
    EXPECT_EQ(Focus(), Edits[2]);

    // Up moves back without inserting.
    Log.clear();
    PressKey(Qt::Key_Up);
    // Moving to an existing row raises no LeaveRow.
    EXPECT_EQ(Log, QStringList({"EndEdit(2,edit2,2)", "RowChanged(1)"}));
    EXPECT_EQ(Model->rowCount(), 3);
}

TEST_F(EditableList, RightWrappingPastTheLastCellInsertsButTabLeavesTheGrid)
{
    // Starts in the last cell of the last row, where Tab must pass the focus on to the next
    // control and add no row.
    ClickCell(1, 2);
    Log.clear();
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(Model->rowCount(), 2);
    EXPECT_EQ(Focus(), After);
    EXPECT_TRUE(Log.filter("InsertRow").isEmpty());

    // Shift+Tab at the first cell leaves the grid backwards.
    ClickCell(0, 0);
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Before);
    EXPECT_EQ(Model->rowCount(), 2);

    // Tab inside the grid moves to the next cell, wrapping to the next row; the
    // edit ends on the row it was made in, once.
    ClickCell(0, 2);
    Log.clear();
    // From column 2 of row 0, Tab goes to column 0 of row 1. EndEdit must name the old row 0 and
    // appear once, although both the move and the loss of focus could end the edit.
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(Helper->SelectedRow(), 1);
    EXPECT_EQ(Helper->CurrentColumn(), 0);
    EXPECT_EQ(Focus(), Edits[0]);
    EXPECT_EQ(Log, QStringList({"EndEdit(0,edit2,2)", "RowChanged(1)"}));
    // Shift+Tab wraps back the same way.
    Log.clear();
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Helper->SelectedRow(), 0);
    EXPECT_EQ(Helper->CurrentColumn(), 2);
    EXPECT_EQ(Focus(), Edits[2]);
    EXPECT_EQ(Log, QStringList({"EndEdit(1,edit0,0)", "RowChanged(0)"}));
    // Within a row the focus-out ends the edit, as before.
    Log.clear();
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    // The focus goes from column 2 to column 1 of the same row, so no row change is reported.
    EXPECT_EQ(Log, QStringList({"EndEdit(0,edit2,2)"}));

    // Right on the list itself at the last column of the last row inserts.
    ClickCell(1, 2);
    // Puts the focus on the list itself, so that the Right key goes to it and not to an edit. Log
    // is cleared afterwards because leaving the edit may add an event.
    View->setFocus();
    Log.clear();
    PressKey(Qt::Key_Right, Qt::NoModifier, View);
    EXPECT_EQ(Model->rowCount(), 3);
    EXPECT_EQ(Helper->SelectedRow(), 2);
    EXPECT_EQ(Helper->CurrentColumn(), 0);
    EXPECT_EQ(Log.filter("InsertRow"), QStringList({"InsertRow(2)"}));
    EXPECT_EQ(Focus(), Edits[0]);
}

TEST_F(EditableList, EscapeReportsTheSameRowAgainAndEnterEndsTheEdit)
{
    ClickCell(0, 1);
    Log.clear();
    PressKey(Qt::Key_Escape);
    // Escape raises no EndEdit; the current row is reported as changed although it stayed the
    // same.
    EXPECT_EQ(Log, QStringList({"RowChanged(0)"}));
    Log.clear();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Log, QStringList({"EndEdit(0,edit1,1)"}));
}

TEST_F(EditableList, SkippingWithoutActiveEditorsMovesToTheNextRow)
{
    // With no controls assigned and inactive columns skipped, no column is left to move to, which
    // NextColumn reports as -1.
    for (int c = 0; c < 3; ++c)
        Helper->Editors().GetEditor(c)->SetEditControl(nullptr);
    Helper->SetSkipInactiveColumns(true);
    EXPECT_EQ(Helper->NextColumn(0, true, false), -1);
    ClickCell(1, 0);
    View->setFocus();
    Log.clear();
    PressKey(Qt::Key_Right, Qt::NoModifier, View);
    // Right finds no column in row 1 and goes on to the next row. Row 1 was the last, so a third
    // row is inserted, and the focus stays on the list with no current column.
    EXPECT_EQ(Model->rowCount(), 3);
    EXPECT_EQ(Helper->CurrentColumn(), -1);
    EXPECT_EQ(Focus(), View);
    // The controls went back to their parent.
    EXPECT_EQ(Edits[0]->parentWidget(), Window.get());
}

TEST_F(EditableList, DeletingTheLastRowSelectsTheOneBefore)
{
    ClickCell(1, 0);
    Helper->DeleteRow(1);
    // The new selection is checked after the posted events have run. With row 1 of two deleted,
    // row 0 is the nearest one left.
    RunPosted();
    EXPECT_EQ(Model->rowCount(), 1);
    EXPECT_EQ(Helper->SelectedRow(), 0);
}

TEST_F(EditableList, AClickBelowTheLastRowAsksForANewRow)
{
    const QRect last = View->visualRect(Model->index(1, 1));
    // A point three row heights below the last row, under column 1. No cell lies there, but the
    // horizontal position still decides the current column after the insertion.
    const QPoint below(last.center().x(), last.bottom() + 3 * last.height());
    QMouseEvent press(QEvent::MouseButtonPress, below, View->viewport()->mapToGlobal(below), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View->viewport(), &press);
    RunPosted();
    EXPECT_EQ(Log.filter("InsertRow"), QStringList({"InsertRow(2)"}));
    EXPECT_EQ(Helper->SelectedRow(), 2);
    EXPECT_EQ(Helper->CurrentColumn(), 1);
}

TEST_F(EditableList, SingleEditorShowsOnlyTheCurrentColumn)
{
    // Set before the click, so the edits of the other columns are not shown when the row is
    // selected.
    Helper->SetSingleEditor(true);
    ClickCell(0, 1);
    EXPECT_FALSE(Edits[0]->isVisible());
    EXPECT_TRUE(Edits[1]->isVisible());
    EXPECT_FALSE(Edits[2]->isVisible());
}

TEST_F(EditableList, ANarrowColumnRightOfTheViewIsScrolledToTheRightEdge)
{
    // Column 0 is wider than the whole window, which puts column 2 at 720 to 840, outside the view
    // on the right.
    View->setColumnWidth(0, 600);
    RunPosted();
    ClickCell(0, 0);
    Helper->SetCurrentColumn(2);
    RunPosted();
    const int width = View->viewport()->width();
    EXPECT_GT(View->horizontalScrollBar()->value(), 0) << View->horizontalScrollBar()->maximum();
    // The list scrolls just far enough for the column's right edge, at 840, to meet the right edge
    // of the viewport.
    EXPECT_EQ(View->header()->sectionViewportPosition(2) + View->columnWidth(2), width);
}

TEST_F(EditableList, FooterHasAPanelPerColumnAtTheBottom)
{
    // Created without a parent; the helper puts it into the list, which then owns it.
    auto* footer = new lw::ui::FooterBar;
    Helper->SetFooterBar(footer);
    EXPECT_EQ(footer->parentWidget(), View);
    ASSERT_EQ(footer->PanelCount(), 3);
    // The resize reaches the footer at once, without running posted events.
    View->setColumnWidth(1, 90);
    EXPECT_EQ(footer->PanelWidth(1), 90);
    EXPECT_EQ(footer->geometry().bottom(), View->viewport()->geometry().bottom());
}

TEST(LVTabHook, OneFilterSharedByTheLiveHelpers)
{
    // Holds when no helper is left over from another test, which is why the fixture releases its
    // own in TearDown.
    EXPECT_FALSE(TLVEditingHelper::TabFilterInstalled());
    auto first = std::make_unique<TLVEditingHelper>();
    auto second = std::make_unique<TLVEditingHelper>();
    EXPECT_TRUE(TLVEditingHelper::TabFilterInstalled());
    EXPECT_EQ(TLVEditingHelper::LiveCount(), 2);
    first.reset();
    // The filter does not depend on the helper that was created first. It stays while one helper
    // is alive and goes with the last.
    EXPECT_TRUE(TLVEditingHelper::TabFilterInstalled());
    second.reset();
    EXPECT_FALSE(TLVEditingHelper::TabFilterInstalled());
    EXPECT_EQ(TLVEditingHelper::LiveCount(), 0);
}
