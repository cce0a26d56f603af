/*
 * Keeps a row of editors over the selected row of a tree view and moves editors, focus and
 * selection together as the user types, tabs, clicks or scrolls. Much of the work runs through
 * LVM_ messages the helper sends or posts to itself: a selection change posts LVM_UPDATEEDITORS,
 * whose handler posts the hide, position, row check, show and focus steps in that order. The
 * current column and the last reported row are the state the paths share. Editors report their
 * keys and focus changes back, and from these the owner's end-of-edit handler is called. Tab
 * arrives separately, through a filter on the application.
 */
#include "controls/grids/LVEditingHelper.h"

#include "controls/grids/LVEditor.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <vector>

// The program-wide Tab handling: one application event filter, installed with
// the first live helper and removed with the last, offering Tab to the live
// helpers in creation order; the first that handles it consumes it.
class TLVTabFilter : public QObject {
public:
    // A function-local static is built at its first use, so a helper created during static
    // initialisation finds the list ready. The same holds for Instance.
    static std::vector<TLVEditingHelper*>& Live()
    {
        static std::vector<TLVEditingHelper*> live;
        return live;
    }
    static TLVTabFilter*& Instance()
    {
        static TLVTabFilter* instance = nullptr;
        return instance;
    }

    static void Join(TLVEditingHelper* helper)
    {
        Live().push_back(helper);
        // Without an application object the helper joins the list but no filter is installed; the
        // next helper to join tries again, and its filter then serves both.
        if (!Instance() && QCoreApplication::instance()) {
            Instance() = new TLVTabFilter;
            QCoreApplication::instance()->installEventFilter(Instance());
        }
    }
    static void Leave(TLVEditingHelper* helper)
    {
        auto& live = Live();
        live.erase(std::remove(live.begin(), live.end(), helper), live.end());
        if (live.empty() && Instance()) {
            // The application may already be gone when the last helper dies. Then there is nothing
            // to remove the filter from, and it is only deleted.
            if (QCoreApplication::instance())
                QCoreApplication::instance()->removeEventFilter(Instance());
            delete Instance();
            Instance() = nullptr;
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt delivers Shift+Tab as Key_Backtab, so both keys have to be let through.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // A copy: a helper may go away while handling the key.
        const std::vector<TLVEditingHelper*> live = Live();
        // A helper deleted earlier in the loop is still in the copy, so each pointer is looked up
        // in the live list before it is used.
        for (TLVEditingHelper* helper : live)
            if (std::find(Live().begin(), Live().end(), helper) != Live().end() && helper->HandleTab(key))
                return true;
        return false;
    }
};

TLVEditingHelper::TLVEditingHelper(QObject* parent) : QObject(parent), FEditors(this)
{
    TLVTabFilter::Join(this);
}

TLVEditingHelper::~TLVEditingHelper()
{
    Detach();
    FEditors.Clear();
    TLVTabFilter::Leave(this);
}

int TLVEditingHelper::LiveCount()
{
    return int(TLVTabFilter::Live().size());
}

bool TLVEditingHelper::TabFilterInstalled()
{
    return TLVTabFilter::Instance() != nullptr;
}

// Undoes what SetListView connected and drops the editors, but leaves FListView set; SetListView
// replaces it right afterwards.
void TLVEditingHelper::Detach()
{
    for (const QMetaObject::Connection& c : std::as_const(FConnections))
        disconnect(c);
    FConnections.clear();
    if (FListView) {
        FListView->removeEventFilter(this);
        FListView->viewport()->removeEventFilter(this);
    }
    FEditors.Clear();
}

// Clears the handlers before the list, so that an editor losing the focus during the detach can no
// longer call into the owner.
void TLVEditingHelper::Release()
{
    SetOnRowChanged(nullptr);
    SetOnEndEdit(nullptr);
    SetOnDeleteRow(nullptr);
    SetOnInsertRow(nullptr);
    SetOnLeaveRow(nullptr);
    SetListView(nullptr);
}

// The list needs its model beforehand: the number of editors comes from the model's columns, and
// the selection model connected here is replaced when the view gets another model. After a change
// of model, call this again.
void TLVEditingHelper::SetListView(QTreeView* listView)
{
    Detach();
    FListView = listView;
    if (!listView)
        return;
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // UpdateFooter and ScrollColumnIntoView calculate with the scroll bar's value as pixels, which
    // holds only in this mode.
    listView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FEditors.Resize(listView->model() ? listView->model()->columnCount() : 0);
    listView->installEventFilter(this);
    listView->viewport()->installEventFilter(this);
    if (QItemSelectionModel* selection = listView->selectionModel())
        FConnections << connect(selection, &QItemSelectionModel::selectionChanged, this, [this]() {
            Post(LVM_UPDATEEDITORS);
            Post(LVM_SELECTLASTROWIFNONE);
        });
    auto scrolled = [this]() {
        ResetPlacements();
        Post(LVM_UPDATEEDITORS);
        UpdateFooter();
    };
    FConnections << connect(listView->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    FConnections << connect(listView->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    FConnections << connect(listView->header(), &QHeaderView::sectionResized, this,
                            [this](int section, int, int newSize) {
                                // Sent at once, so that the editors follow the column edge while
                                // it is being dragged.
                                ResetPlacements();
                                Send(LVM_POSITIONEDITORS);
                                if (FFooterBar)
                                    FFooterBar->SetPanelWidth(section, newSize);
                                UpdateFooter();
                            });
}

// Set the list view first: without one the footer is only remembered and gets neither parent nor
// panels. A null footer is ignored and keeps the one already set.
void TLVEditingHelper::SetFooterBar(lw::ui::FooterBar* footer)
{
    if (!footer)
        return;
    FFooterBar = footer;
    if (!FListView)
        return;
    footer->setParent(FListView);
    footer->ClearPanels();
    const int columns = FListView->header()->count();
    for (int i = 0; i < columns; ++i)
        footer->AddPanel(FListView->columnWidth(i));
    // Changing the parent hides a widget, so the footer has to be shown again.
    footer->show();
    footer->raise();
    UpdateFooter();
}

void TLVEditingHelper::UpdateFooter()
{
    if (!FFooterBar || !FListView)
        return;
    const QRect client = FListView->viewport()->geometry();
    int total = 0;
    for (int i = 0; i < FListView->header()->count(); ++i) {
        total += FListView->columnWidth(i);
        FFooterBar->SetPanelWidth(i, FListView->columnWidth(i));
    }
    // The footer is a child of the list, not of the viewport, so it does not scroll by itself and
    // is shifted by the scroll value. With the viewport's left at 1 and a scroll of 50 it starts
    // at -49; with a bottom of 199 and a height of 20 its top is 180. The width is at least the
    // list's, so short columns leave no gap.
    FFooterBar->setGeometry(client.left() - FListView->horizontalScrollBar()->value(),
                            client.bottom() + 1 - FFooterBar->height(), std::max(total, FListView->width()),
                            FFooterBar->height());
    FFooterBar->raise();
}

void TLVEditingHelper::SetCurrentColumn(int column)
{
    if (column == FCurrentColumn)
        return;
    FCurrentColumn = column;
    if (column >= 0)
        Send(LVM_SCROLLCOLUMNINTOVIEW);
}

// FLastRow is the row last reported to the row-changed handler. Setting it to -1 makes
// RowChangedCheck report the selected row again, even when it is the same one.
void TLVEditingHelper::SetLastRow(int row)
{
    if (row == FLastRow)
        return;
    FLastRow = row;
    if (FCurrentColumn >= 0 && row >= 0)
        Send(LVM_SCROLLCOLUMNINTOVIEW);
}

void TLVEditingHelper::Post(unsigned message)
{
    lw::ui::PostMessage(this, message);
}

void TLVEditingHelper::Send(unsigned message)
{
    lw::ui::SendMessage(this, message);
}

bool TLVEditingHelper::event(QEvent* event)
{
    // Relies on the LVM_ numbers running without a gap from LVM_UPDATEEDITORS to
    // LVM_SCROLLCOLUMNINTOVIEW; a new message has to lie between these two to be handled.
    for (unsigned message = LVM_UPDATEEDITORS; message <= LVM_SCROLLCOLUMNINTOVIEW; ++message) {
        if (!lw::ui::WindowMessageEvent::As(event, message))
            continue;
        // A message posted earlier can arrive after the list was taken away and is then swallowed.
        // This check is also why UpdateEditors, ShowEditors and HideEditors use FListView without
        // testing it.
        if (!FListView)
            return true;
        switch (message) {
        case LVM_UPDATEEDITORS: UpdateEditors(); break;
        case LVM_FOCUSCURRENTEDITOR: FocusCurrentEditor(); break;
        case LVM_HIDEEDITORS: HideEditors(); break;
        case LVM_ROWCHANGED: RowChangedCheck(); break;
        case LVM_POSITIONEDITORS:
            PositionEditors();
            UpdateFooter();
            break;
        case LVM_SHOWEDITORS: ShowEditors(); break;
        case LVM_SELECTLASTROWIFNONE: SelectLastRowIfNone(); break;
        case LVM_SCROLLCOLUMNINTOVIEW: ScrollColumnIntoView(FCurrentColumn); break;
        default: break;
        }
        return true;
    }
    return QObject::event(event);
}

int TLVEditingHelper::RowCount() const
{
    return FListView && FListView->model() ? FListView->model()->rowCount() : 0;
}

int TLVEditingHelper::SelectedRow() const
{
    if (!FListView || !FListView->selectionModel())
        return -1;
    const QModelIndexList rows = FListView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TLVEditingHelper::SelectRow(int row)
{
    if (!FListView || !FListView->model() || !FListView->selectionModel())
        return;
    // A row outside the list clears the selection. DeleteRow uses this when the only row is gone
    // and it asks for row -1.
    if (row < 0 || row >= RowCount()) {
        FListView->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = FListView->model()->index(row, 0);
    FListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TLVEditingHelper::RowVisible(int row) const
{
    if (!FListView || row < 0 || row >= RowCount())
        return false;
    const QRect rect = FListView->visualRect(FListView->model()->index(row, 0));
    // A partly visible row counts as visible: in a viewport 200 high, a row starting at 199 does
    // and one starting at 200 does not.
    return rect.isValid() && rect.bottom() >= 0 && rect.top() < FListView->viewport()->height();
}

// Relative to the viewport, so negative for a column scrolled out to the left. An empty list or an
// unknown column gives 0.
int TLVEditingHelper::ColumnLeft(int column) const
{
    if (!FListView || RowCount() == 0 || column < 0 || column >= FListView->header()->count())
        return 0;
    return FListView->header()->sectionViewportPosition(column);
}

int TLVEditingHelper::ColumnRight(int column) const
{
    if (!FListView || RowCount() == 0 || column < 0 || column >= FListView->header()->count())
        return 0;
    return ColumnLeft(column) + FListView->columnWidth(column);
}

QRect TLVEditingHelper::GetCellRect(int row, int column) const
{
    if (!FListView || row < 0 || row >= RowCount())
        return {};
    // Column 0 takes its left edge from the item's own rectangle, which in a tree view starts
    // after the indentation; the other columns take theirs from the header. The vertical position
    // comes from column 0 for all.
    QRect label = FListView->visualRect(FListView->model()->index(row, 0));
    int left = label.left();
    int right = label.left() + label.width();
    if (column > 0) {
        left = ColumnLeft(column);
        right = ColumnRight(column);
    }
    // One pixel off the left edge and the bottom: the grid line stays visible.
    return QRect(left + 1, label.top(), right - left - 1, label.height() - 1);
}

// Called when cells move under the editors, by scrolling or a column resize, before these are
// positioned anew.
void TLVEditingHelper::ResetPlacements()
{
    for (int i = 0; i < FEditors.Count(); ++i)
        FEditors.GetEditor(i)->ResetLastPlacement();
}

void TLVEditingHelper::FocusListView()
{
    if (!FListView)
        return;
    QWidget* window = FListView->window();
    if (window->isVisible() && window->isEnabled() && FListView->isVisible() && FListView->isEnabled())
        FListView->setFocus(Qt::OtherFocusReason);
}

void TLVEditingHelper::UpdateEditors()
{
    const int row = SelectedRow();
    const bool one = FListView->selectionModel() && FListView->selectionModel()->selectedRows().size() == 1;
    if (one && RowVisible(row)) {
        // The order matters: the row is scrolled into view and the editors placed, then the owner
        // hears of the row and can fill them, and only then are they shown and focused. Being
        // posted, the steps run after the event in progress.
        Post(LVM_HIDEEDITORS);
        Post(LVM_POSITIONEDITORS);
        Post(LVM_ROWCHANGED);
        Post(LVM_SHOWEDITORS);
        Post(LVM_FOCUSCURRENTEDITOR);
        FListView->viewport()->update();
    } else {
        HideEditors();
        FocusListView();
    }
}

void TLVEditingHelper::RowChangedCheck()
{
    const int row = SelectedRow();
    // The same row is not reported twice, so repeated update messages do not make the owner load
    // it again.
    if (FOnRowChanged && row >= 0 && row != FLastRow) {
        FOnRowChanged(this, row);
        SetLastRow(row);
    }
}

// Vertically only: the horizontal position is the current column's business.
void TLVEditingHelper::ScrollRowIntoView(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // scrollTo aims at column 0 and may scroll sideways to reach it, so the horizontal value is
    // put back afterwards.
    QScrollBar* bar = FListView->horizontalScrollBar();
    const int x = bar->value();
    FListView->scrollTo(FListView->model()->index(row, 0), QAbstractItemView::EnsureVisible);
    bar->setValue(x);
}

void TLVEditingHelper::PositionEditors()
{
    const int row = SelectedRow();
    // With no row selected, row is -1: nothing scrolls, RowVisible is false and the loop hides
    // each editor.
    ScrollRowIntoView(row);
    const bool visible = RowVisible(row);
    for (int i = 0; i < FEditors.Count(); ++i) {
        TLVEditor* editor = FEditors.GetEditor(i);
        if (editor->IsActive() && visible)
            editor->PlaceInCell(GetCellRect(row, i));
        else
            editor->Hide();
    }
    FListView->viewport()->update();
}

void TLVEditingHelper::ShowEditors()
{
    if (SelectedRow() < 0)
        return;
    FListView->viewport()->update();
    for (int i = 0; i < FEditors.Count(); ++i) {
        TLVEditor* editor = FEditors.GetEditor(i);
        // In single-editor mode only the current column's editor appears; with no current column,
        // that is none.
        if (FSingleEditor && i != FCurrentColumn)
            editor->Hide();
        else
            editor->Show();
    }
    // While editors are shown, Tab goes from editor to editor, not to the list.
    FListView->setFocusPolicy(Qt::ClickFocus);
}

void TLVEditingHelper::HideEditors()
{
    FListView->viewport()->update();
    // The focus moves to the list first, so that hiding does not hand it to
    // some other window control; that move is no end of editing.
    if (FocusedEditor()) {
        FHiding = true;
        FListView->setFocus(Qt::OtherFocusReason);
        FHiding = false;
    }
    for (int i = 0; i < FEditors.Count(); ++i)
        FEditors.GetEditor(i)->Hide();
    // Reverses what ShowEditors set: with no editors shown, the list itself can be reached by Tab
    // again.
    FListView->setFocusPolicy(Qt::StrongFocus);
}

void TLVEditingHelper::FocusCurrentEditor()
{
    FListView->viewport()->update();
    TLVEditor* editor = FEditors.GetEditor(FCurrentColumn);
    // A column without an active editor, or a list without a selected row, hands the focus to the
    // list, so the arrow keys still reach the event filter.
    if (FCurrentColumn >= 0 && SelectedRow() >= 0 && editor && editor->IsActive()) {
        if (FSingleEditor)
            for (int i = 0; i < FEditors.Count(); ++i)
                if (i != FCurrentColumn)
                    FEditors.GetEditor(i)->Hide();
        editor->Show();
        editor->Focus();
    } else {
        FocusListView();
    }
    // The focus-out of the editor left behind came with the focus change, if at all.
    FEndedBeforeRowMove = nullptr;
}

void TLVEditingHelper::SelectLastRowIfNone()
{
    const int count = RowCount();
    if (SelectedRow() >= 0 || count == 0)
        return;
    // With 5 rows, a last row of 3 is selected again, while 7 or -1 leads to row 4, the last one.
    SelectRow(FLastRow <= 0 || FLastRow >= count ? count - 1 : FLastRow);
}

// In a viewport 300 wide, a column from 280 to 360 scrolls by 60 and one starting at -40 by -40. A
// column from 50 to 400 does not fit, so it scrolls by min(100, 50) = 50: its left edge stays in
// view rather than its right.
void TLVEditingHelper::ScrollColumnIntoView(int column)
{
    if (column < 0 || column >= FListView->header()->count() || SelectedRow() < 0)
        return;
    const int l = ColumnLeft(column);
    const int r = ColumnRight(column);
    const int w = FListView->viewport()->width();
    int d = 0;
    if (l < 0)
        d = l;
    else if (l > w)
        d = r - l < w ? r - w : l;
    else if (r > w && l > 0)
        d = std::min(r - w, l);
    if (d != 0) {
        QScrollBar* bar = FListView->horizontalScrollBar();
        bar->setValue(bar->value() + d);
        Post(LVM_POSITIONEDITORS);
    }
}

// Goes round at the ends: with 4 columns, 3 leads forwards to 0. A result not beyond the start, in
// the direction taken, therefore tells the callers that the row is used up. If only the starting
// column is active, a skipping search returns that column. The answer is -1 without editors, or
// when skipping finds none active.
int TLVEditingHelper::NextColumn(int from, bool skip, bool backwards) const
{
    const int count = FEditors.Count();
    if (count == 0)
        return -1;
    if (skip) {
        bool any = false;
        for (int i = 0; i < count; ++i)
            any = any || FEditors.GetEditor(i)->IsActive();
        if (!any)
            return -1;
    }
    int c = from;
    for (int step = 0; step <= count; ++step) {
        c += backwards ? -1 : 1;
        if (c >= count)
            c = 0;
        else if (c < 0)
            c = count - 1;
        if (!skip || FEditors.GetEditor(c)->IsActive())
            break;
    }
    return c;
}

void TLVEditingHelper::MoveToNextColumn(bool skip)
{
    if (SelectedRow() < 0)
        return;
    const int next = NextColumn(FCurrentColumn, skip, false);
    // The search wrapped, so the next cell is in the row below. The edit is ended before the move
    // because FireEndEdit reports whichever row is selected at that moment.
    if (next <= FCurrentColumn) {
        EndEditBeforeRowMove();
        MoveDown();
    }
    SetCurrentColumn(next);
    Post(LVM_FOCUSCURRENTEDITOR);
}

void TLVEditingHelper::MoveToNextColumnInRow(int from)
{
    if (SelectedRow() < 0)
        return;
    const int next = NextColumn(from, FSkipInactiveColumns, false);
    // Wrapping round would mean another row, so after the last usable column the focus stays where
    // it is.
    if (next <= from)
        return;
    SetCurrentColumn(next);
    // At once as well: a choice made in a lookup window gives the focus back to this
    // window's focused control when the lookup closes, which must be the next column's.
    Send(LVM_FOCUSCURRENTEDITOR);
    Post(LVM_FOCUSCURRENTEDITOR);
}

void TLVEditingHelper::MoveToPrevColumn(bool skip)
{
    const int prev = NextColumn(FCurrentColumn, skip, true);
    // The search wrapped, so the previous cell is in the row above. In row 0 MoveUp does nothing,
    // and the column goes round to the end of the same row.
    if (prev >= FCurrentColumn) {
        EndEditBeforeRowMove();
        MoveUp();
    }
    SetCurrentColumn(prev);
    Post(LVM_FOCUSCURRENTEDITOR);
}

void TLVEditingHelper::MoveDown()
{
    const int row = SelectedRow();
    // On the last row the owner is asked for a new one. RowCount is read again below: from row 4
    // of 5, InsertRow(5) leads to row 5 only if the handler added it, and otherwise the selection
    // stays. An empty list asks for row 0.
    if (row == RowCount() - 1 || (RowCount() == 0 && row < 0))
        InsertRow(row + 1);
    if (row < RowCount() - 1) {
        SelectRow(row + 1);
        ScrollRowIntoView(row + 1);
        Post(LVM_UPDATEEDITORS);
    }
}

void TLVEditingHelper::MoveUp()
{
    const int row = SelectedRow();
    if (row > 0) {
        SelectRow(row - 1);
        ScrollRowIntoView(row - 1);
        Post(LVM_UPDATEEDITORS);
    }
}

TLVEditor* TLVEditingHelper::FocusedEditor() const
{
    for (int i = 0; i < FEditors.Count(); ++i)
        if (FEditors.GetEditor(i)->IsFocused())
            return FEditors.GetEditor(i);
    return nullptr;
}

void TLVEditingHelper::InsertRow(int index)
{
    if (!FOnInsertRow || !FListView)
        return;
    // Row and editor are noted before FinishFocusedEdit takes the focus away, since FocusedEditor
    // would find nothing afterwards. The owner then hears of the row being left before the new one
    // shifts the numbering.
    const int selected = SelectedRow();
    TLVEditor* editor = FocusedEditor();
    FinishFocusedEdit();
    if (selected >= 0 && FOnLeaveRow)
        FOnLeaveRow(this, selected, editor, editor ? editor->Column() : -1);
    FOnInsertRow(this, index);
    // For an insertion at the end this tells whether a row was added: index 5 is below the count
    // only once there are 6 rows. FLastRow is reset so that the new row is reported even if its
    // number was the last one reported.
    if (index < RowCount()) {
        SetLastRow(-1);
        SelectRow(index);
        Post(LVM_ROWCHANGED);
    } else if (editor) {
        Post(LVM_FOCUSCURRENTEDITOR);   // nothing added: back to the editor
    }
}

void TLVEditingHelper::DeleteRow(int index)
{
    const int row = SelectedRow();
    if (!FOnDeleteRow || row < 0)
        return;
    FOnDeleteRow(this, index);
    // The selection stays at the same position, which now holds the following row. Deleting row 4
    // of 5 leaves 4 rows, so row 3 is selected.
    SelectRow(row < RowCount() ? row : row - 1);
    Post(LVM_UPDATEEDITORS);
}

// Ends the edit while the old row is still selected and remembers the editor. If its focus-out is
// reported only after the move, EditorExited skips it instead of ending the edit a second time for
// the new row.
void TLVEditingHelper::EndEditBeforeRowMove()
{
    TLVEditor* editor = FocusedEditor();
    if (!editor)
        return;
    FinishFocusedEdit();
    FireEndEdit(editor);
    FEndedBeforeRowMove = editor;
}

void TLVEditingHelper::FinishFocusedEdit()
{
    if (!FListView || !FocusedEditor())
        return;
    // Not an end of editing of its own: the callers end it.
    FHiding = true;
    FListView->setFocus(Qt::OtherFocusReason);
    FHiding = false;
}

// Reports the row selected now, not the one in which the edit began, so it has to run before the
// selection moves. Without exactly one selected row nothing is reported.
void TLVEditingHelper::FireEndEdit(TLVEditor* editor)
{
    if (!FListView || !FListView->selectionModel() || !FOnEndEdit)
        return;
    const QModelIndexList rows = FListView->selectionModel()->selectedRows();
    if (rows.size() == 1)
        FOnEndEdit(this, rows.first().row(), editor->EditControl(), editor->Column());
}

// Returns true when the key is used up. Return and Escape give false, so the editor still handles
// them itself. Keys with Shift, Ctrl or Alt are left to the editor, which keeps combinations such
// as Shift+Down available there.
bool TLVEditingHelper::EditorKeyPressed(TLVEditor* editor, QKeyEvent* event)
{
    if (!editor->HandleKeys() || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FireEndEdit(editor);
        Post(LVM_UPDATEEDITORS);
        return false;
    case Qt::Key_Escape:
        // The owner hears of the same row again and can reload it.
        SetLastRow(-1);
        Post(LVM_UPDATEEDITORS);
        return false;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        // The edit ends before MoveUp, so the owner gets the value for the row it was typed in.
        // The downward keys do the same.
        FireEndEdit(editor);
        MoveUp();
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        FireEndEdit(editor);
        MoveDown();
        return true;
    default:
        return false;
    }
}

// A click straight into an editor passes none of the Move methods, so the current column is taken
// over from the focus.
void TLVEditingHelper::EditorEntered(TLVEditor* editor)
{
    SetCurrentColumn(editor->Column());
}

// Losing the focus ends the edit, with two exceptions: an editor whose edit EndEditBeforeRowMove
// already ended, and a focus move the helper makes itself, marked by FHiding.
void TLVEditingHelper::EditorExited(TLVEditor* editor)
{
    if (editor == FEndedBeforeRowMove) {
        FEndedBeforeRowMove = nullptr;
        return;
    }
    if (!FHiding)
        FireEndEdit(editor);
}

bool TLVEditingHelper::AnyEditorShown() const
{
    for (int i = 0; i < FEditors.Count(); ++i)
        if (FEditors.GetEditor(i)->IsShown())
            return true;
    return false;
}

bool TLVEditingHelper::HasFocusInGrid() const
{
    QWidget* focus = QApplication::focusWidget();
    // Editors are children within the list, so the focus in one counts as in the grid.
    // isAncestorOf does not reach across windows, so a focused separate window does not count.
    return focus && FListView && (focus == FListView || FListView->isAncestorOf(focus));
}

void TLVEditingHelper::LeaveGrid(bool backwards)
{
    // The widget before or after the list in the focus chain; the editors'
    // own places in the chain do not count.
    QWidget* from = FListView;
    QWidget* w = from;
    // Ends after a full circle, or after 1000 steps if the chain never comes back to the list. If
    // no widget qualifies, the focus stays in the grid.
    for (int guard = 0; w && guard < 1000; ++guard) {
        w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == from)
            return;
        if (w != FListView && !FListView->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled() && w->window() == FListView->window()) {
            w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

bool TLVEditingHelper::HandleTab(QKeyEvent* event)
{
    // False leaves Tab to Qt's usual focus movement, both when the focus is elsewhere and when the
    // list shows no editors.
    if (!FListView || !HasFocusInGrid() || !AnyEditorShown())
        return false;
    const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    const int row = SelectedRow();
    if (backwards) {
        if (row == 0 && NextColumn(FCurrentColumn, FSkipInactiveColumns, true) >= FCurrentColumn)
            LeaveGrid(true);
        else
            MoveToPrevColumn(FSkipInactiveColumns);
    } else {
        // On the last row, a search that wraps leaves the grid instead of asking for a new row.
        // With 3 active columns, Tab in column 2 finds 0 <= 2 and moves on to the next control.
        // The first row does the same backwards.
        if (row == RowCount() - 1 && NextColumn(FCurrentColumn, FSkipInactiveColumns, false) <= FCurrentColumn)
            LeaveGrid(false);
        else
            MoveToNextColumn(FSkipInactiveColumns);
    }
    return true;
}

bool TLVEditingHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (!FListView)
        return false;
    if (watched == FListView) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Left:
                MoveToPrevColumn(FSkipInactiveColumns);
                return false;
            case Qt::Key_Right:
                MoveToNextColumn(FSkipInactiveColumns);
                return false;
            // Up and Down are used up here because the view would otherwise move the selection a
            // second time. Left and Right are passed on to it.
            case Qt::Key_Up:
                MoveUp();
                return true;
            case Qt::Key_Down:
                MoveDown();
                return true;
            default:
                return false;
            }
        }
        if (event->type() == QEvent::Resize) {
            Send(LVM_POSITIONEDITORS);
            UpdateFooter();
        }
        return false;
    }
    if (watched == FListView->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint pos = mouse->position().toPoint();
        // -1 when the click lies to the right of the last column; the current column then stays as
        // it is.
        const int column = FListView->header()->logicalIndexAt(pos.x());
        if (column >= 0)
            SetCurrentColumn(column);
        const QModelIndex index = FListView->indexAt(pos);
        // A click on a row, or beside the columns, focuses the current editor; one in the empty
        // space below the rows asks for a new last row. The view handles the press afterwards, and
        // if that changes the selection, the posted LVM_UPDATEEDITORS moves the editors there.
        if (index.isValid() || column < 0)
            FocusCurrentEditor();
        else
            InsertRow(RowCount());
    }
    return false;
}
