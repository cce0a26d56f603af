/*
 * Floats an edit control over a list cell and passes its key presses and focus changes to the
 * editing helper. SetEditControl moves the control onto the view's viewport and filters its
 * events; PlaceInCell later turns a cell rectangle into the control's geometry. The last placement
 * and clip region are remembered, so an unchanged layout causes no geometry calls. Margin and
 * alignment setters only clear that memory, and their effect shows at the next PlaceInCell.
 */
#include "controls/grids/LVEditor.h"

#include "controls/grids/LVEditingHelper.h"
#include "controls/grids/LVEditors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QWidget>
#include <cmath>

TLVEditor::TLVEditor(TLVEditors* editors) : FEditors(editors) {}

TLVEditor::~TLVEditor()
{
    Unhook();
}

int TLVEditor::Column() const
{
    // Looked up on each call rather than stored; -1 if the list doesn't hold this editor.
    return FEditors->IndexOf(this);
}

void TLVEditor::Unhook()
{
    // The pointer is guarded, so a control already destroyed elsewhere reads as null and there is
    // nothing to give back.
    if (!FEditControl)
        return;
    FEditControl->removeEventFilter(this);
    FEditControl->hide();
    FEditControl->setParent(FSavedParent);
    FEditControl = nullptr;
    FSavedParent = nullptr;
}

void TLVEditor::SetEditControl(QWidget* control)
{
    Unhook();
    // Stays true if the control is later destroyed elsewhere, which is why IsActive tests the
    // pointer as well.
    FActive = control != nullptr;
    FLastPlacement = QRect();
    FClipRegion = QRegion();
    if (!control)
        return;
    FEditControl = control;
    FSavedParent = control->parentWidget();
    QTreeView* view = FEditors->Helper()->ListView();
    // Hidden before it changes parent, so it appears on the list only once Show is called. Without
    // a view it keeps its present parent.
    control->hide();
    if (view)
        control->setParent(view->viewport());
    control->installEventFilter(this);
}

void TLVEditor::SetClipToCell(bool value)
{
    FClipToCell = value;
    FEditors->Helper()->Post(TLVEditingHelper::LVM_UPDATEEDITORS);
}

void TLVEditor::SetMarginTop(int value)
{
    FMarginTop = value;
    FLastPlacement = QRect();
}

void TLVEditor::SetMarginLeft(int value)
{
    FMarginLeft = value;
    FLastPlacement = QRect();
}

void TLVEditor::SetMarginRight(int value)
{
    FMarginRight = value;
    FLastPlacement = QRect();
}

void TLVEditor::SetMarginBottom(int value)
{
    FMarginBottom = value;
    FLastPlacement = QRect();
}

void TLVEditor::SetVertAlignment(int value)
{
    FVertAlignment = value;
    FLastPlacement = QRect();
}

void TLVEditor::SetHorzAlignment(int value)
{
    FHorzAlignment = value;
    FLastPlacement = QRect();
}

bool TLVEditor::IsActive() const
{
    return FActive && FEditControl;
}

bool TLVEditor::IsShown() const
{
    return IsActive() && !FEditControl->isHidden();
}

bool TLVEditor::IsFocused() const
{
    if (!IsShown())
        return false;
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == FEditControl || FEditControl->isAncestorOf(focus));
}

void TLVEditor::Show()
{
    if (IsActive() && FEditControl->isHidden()) {
        FEditControl->show();
        FEditControl->update();
    }
}

void TLVEditor::Hide()
{
    if (IsActive() && !FEditControl->isHidden())
        FEditControl->hide();
}

void TLVEditor::Focus()
{
    // Leaving early when already focused keeps the caret and selection of someone who is typing.
    if (!IsShown() || !FEditControl->isEnabled() || IsFocused())
        return;
    // Entered as by Tab: its text selected, so what is typed replaces it. Selected here
    // too, as the focus reaches it later when its window is not the active one.
    FEditControl->setFocus(Qt::TabFocusReason);
    auto* edit = qobject_cast<QLineEdit*>(FEditControl);
    // A composite control has its text selected through a line edit found among its descendants.
    if (!edit)
        edit = FEditControl->findChild<QLineEdit*>();
    if (edit)
        edit->selectAll();
}

QColor TLVEditor::GetColor() const
{
    if (IsActive())
        return FEditControl->palette().color(FEditControl->backgroundRole());
    QTreeView* view = FEditors->Helper()->ListView();
    return view ? view->palette().color(QPalette::Base) : QColor(Qt::white);
}

namespace {

// Start and end of a control of size `size` in the span [from, to) by alignment.
void Align(int alignment, int from, int to, int size, int& start, int& end)
{
    switch (alignment) {
    case 0:
        // For a span of 20 to 45 and size 20, the spare 5 halves to 2.5, which rounds to 2: start
        // 22, end 42.
        start = from + int(std::nearbyint((to - from - size) / 2.0));   // halves to even
        end = start + size;
        break;
    case 1:
        start = from;
        end = start + size;
        break;
    case 2:
        end = to;
        start = end - size;
        break;
    default:
        start = from;
        end = to;
        break;
    }
}

}  // namespace

void TLVEditor::PlaceInCell(const QRect& cell)
{
    if (!IsActive())
        return;
    // Cell edges as the original's rectangles: right and bottom exclusive.
    const int cellRight = cell.left() + cell.width();
    const int cellBottom = cell.top() + cell.height();
    int top = 0, bottom = 0, left = 0, right = 0;
    Align(FVertAlignment, cell.top(), cellBottom, FEditControl->height(), top, bottom);
    Align(FHorzAlignment, cell.left(), cellRight, FEditControl->width(), left, right);
    // Margins are applied after alignment. With stretch, a cell at left 100 and 80 wide with
    // margins 2 and 3 gives left 102, right 177, width 75. With other alignments the control keeps
    // its own size, so the right and bottom margins don't move or shrink it.
    left += FMarginLeft;
    top += FMarginTop;
    right -= FMarginRight;
    bottom -= FMarginBottom;
    int width = FEditControl->width();
    int height = FEditControl->height();
    if (FVertAlignment == 3)
        height = bottom - top;
    if (FHorzAlignment == 3)
        width = right - left;
    const QRect placement(left, top, right - left, bottom - top);
    // Compared with the last computed placement, not the control's real geometry, so a control
    // moved by other code stays there until the placement changes or is reset.
    if (placement != FLastPlacement) {
        FEditControl->setGeometry(left, top, width, height);
        FEditControl->update();
        FLastPlacement = placement;
    }
    if (FClipToCell) {
        // A mask uses the control's own coordinates, so it starts at 0,0 wherever the cell lies.
        const QRegion region(0, 0, cell.width(), cell.height());
        if (region != FClipRegion) {
            FEditControl->setMask(region);
            FClipRegion = region;
        }
    }
}

bool TLVEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FEditControl)
        return false;
    TLVEditingHelper* helper = FEditors->Helper();
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Returning true stops the key here, before the control sees it.
        return helper->EditorKeyPressed(this, static_cast<QKeyEvent*>(event));
    }
    case QEvent::FocusIn:
        helper->EditorEntered(this);
        if (helper->ListView())
            helper->ListView()->viewport()->update();
        break;
    case QEvent::FocusOut:
        helper->EditorExited(this);
        break;
    case QEvent::Wheel:
        // A clone is posted because the event queue takes ownership and deletes what it is given,
        // while the original belongs to its sender.
        if (helper->ListView())
            QCoreApplication::postEvent(helper->ListView()->viewport(), event->clone());
        break;
    default:
        break;
    }
    return false;
}
