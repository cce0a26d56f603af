/*
 * Drops a frameless list of a collection's objects next to a button edit and gives the picked
 * object to that edit. The caller links the edit with SetEdit, builds the columns with Setup and
 * opens the window with Select; showing it fits the height to the rows and then places it. A click
 * or an activated row ends in Pick, while Escape, loss of activation or the edit's destruction
 * ends in Cancel. Both close the window, and closeEvent sets FClosing so that neither runs again
 * during the closing. The window deletes itself on close and can be resized by its corners.
 */
#include "controls/combos/frmEZCollectionLookup.h"

#include "controls/combos/CustomEZButtonEdit.h"
#include "controls/grids/ObjListViewAdapter.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace {

// Swallows the rest of a double click at a point for the double-click time: its first
// click picked and closed the lookup, and its second press would land on what lies
// under it (below a grid's last line, a press adds a line).
class TSecondClickSink : public QObject {
public:
    // Owned by the application until its time is up.
    explicit TSecondClickSink(const QPoint& at) : QObject(QCoreApplication::instance()), FAt(at)
    {
        // Installed on the application, the filter sees mouse events for whichever widget lies
        // under the pointer. Deleting the object removes the filter.
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this]() { deleteLater(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Distance is the sum of both offsets. With a drag distance of 10, a press 4 right and 3
        // down (7) is swallowed, one 8 right and 5 down (13) goes through.
        return (at - FAt).manhattanLength() <= QApplication::startDragDistance();
    }

private:
    QPoint FAt;
};

}  // namespace

TfrmEZCollectionLookup::TfrmEZCollectionLookup()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmEZCollectionLookup"));
    // The window is deleted by its own close, so it must be created with new and not be used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lookup for "));
    setMinimumSize(40, 30);
    resize(451, 348);
    FList = new lw::ui::OwnerDataView(this);
    FList->setObjectName(QStringLiteral("lvList"));
    FList->setGeometry(3, 3, width() - 6, height() - 6);
    FList->setAlternatingRowColors(false);
    setMouseTracking(true);   // the corner cursors
    FAdapter = std::make_unique<TObjListViewAdapter>(FList);
    FList->viewport()->installEventFilter(this);
    connect(FList, &QAbstractItemView::clicked, this, [this]() {
        // A window that is already closing picks nothing and must not leave another sink behind.
        if (FClosing)
            return;
        Pick();
        // Closing deletes the window only later, from the event loop, so FReleasedAt can still be
        // read after Pick.
        new TSecondClickSink(FReleasedAt);
    });
    connect(FList, &lw::ui::OwnerDataView::RowActivated, this, [this]() { Pick(); });
    connect(FList, &lw::ui::OwnerDataView::ColumnClicked, this, [this](int column) {
        if (FListProvider)
            FListProvider->ColumnClick(column);
    });
    // Typed text is looked up in the definition's first column only; without columns it is
    // ignored.
    FList->SetKeyboardSearchHandler([this](const QString& text) {
        if (!FListProvider || !FListDef || FListDef->ColumnCount() == 0)
            return;
        FListProvider->Locate(FListDef->GetColumn(0), text, true);
        FListProvider->ClearOldLocateParams();
    });
}

TfrmEZCollectionLookup::~TfrmEZCollectionLookup()
{
    // The view lets go of the model before the provider goes.
    FList->setModel(nullptr);
    // The provider was given a plain pointer to the definition, so it goes before the definition
    // does.
    FListProvider.reset();
    FListDef.reset();
}

void TfrmEZCollectionLookup::SetEdit(TCustomEZButtonEdit* edit)
{
    FEdit = edit;
    if (edit)
        connect(edit, &QObject::destroyed, this, [this]() {
            // When destroyed is emitted only the QObject part of the edit is left. Clearing the
            // pointer first keeps Cancel and closeEvent from calling into it.
            FEdit = nullptr;   // going: not to be touched any more
            Cancel();
        });
}

// The collection must not be null. The provider needs its definition before the title and the data
// handler are set, and Select expects all of this to be done.
void TfrmEZCollectionLookup::Setup(TEzAggregableObjectCollection* collection, bool showAsTree)
{
    FCollection = collection;
    FClassName = collection->ClassName();
    FShowAsTree = showAsTree;
    FListProvider = std::make_unique<TObjectListProvider>(collection->Provider(), nullptr, nullptr, collection);
    FAdapter->Attach(FListProvider.get());
    FListDef = std::make_unique<TObjListDefRes>();
    setObjectName(objectName() + FClassName);

    FListDef->Load(FClassName);

    // Columns share the window's width as the definition's widths share 800.
    int sum = 0;
    for (int i = 0; i < FListDef->ColumnCount(); ++i) {
        TObjectListColumn* column = FListDef->GetColumn(i);
        // At a window width of 451, a defined width of 200 becomes 113 (112.75 rounded), while 100
        // would give 56 and is raised to 80.
        const int fitted = std::max(80, int(std::nearbyint(column->Width() / 800.0 * width())));
        column->SetWidth(fitted);
        sum += fitted;
    }
    // The minimum of 80 can push the sum past the old width, so the window follows the columns: a
    // sum of 400 gives 432, a sum of 300 gives 320.
    resize(sum >= 320 ? sum + 32 : 320, height());
    // There is no layout, so each resize must set the list by hand. The 3 pixels left free round
    // it are where the window itself receives the mouse.
    FList->setGeometry(3, 3, width() - 6, height() - 6);

    FListProvider->SetListDef(FListDef.get());
    setWindowTitle(QStringLiteral("Lookup for ") + FListDef->ClassDescription());
    FListProvider->SetDataHandler(showAsTree ? TObjectListProvider::TDataHandler::Tree
                                             : TObjectListProvider::TDataHandler::List);
    FListProvider->SetKeepCollection(true);
    FListProvider->SetShowAsTree(showAsTree);
}

void TfrmEZCollectionLookup::Select(TEzAggregableObject* object)
{
    // The object is located before the window is shown, so the list opens with its row already
    // sought.
    if (FListProvider)
        FListProvider->Locate_Obj(object);
    show();
    activateWindow();
}

void TfrmEZCollectionLookup::Pick()
{
    if (FClosing)
        return;
    // The edit may have been destroyed while the list was open; then there is nobody to take the
    // object.
    if (!FEdit) {
        Cancel();
        return;
    }
    FEdit->SetDroppedDown(false);
    const int row = FList->SelectedRow();
    // The object is fetched before close, because closeEvent sets the provider's data handler to
    // None. Without a valid row the window closes and the edit keeps its object.
    TEzAggregableObject* object = FListProvider && row >= 0 ? FListProvider->RowObject(row) : nullptr;
    if (object)
        FEdit->SelectObject(object);
    close();
}

bool TfrmEZCollectionLookup::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the release before the view turns it into a click, so the click handler
    // finds the position of its own click. The event is only noted, not consumed.
    if (watched == FList->viewport() && event->type() == QEvent::MouseButtonRelease)
        FReleasedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return QWidget::eventFilter(watched, event);
}

void TfrmEZCollectionLookup::Cancel()
{
    if (FClosing)
        return;
    if (FEdit)
        FEdit->SetDroppedDown(false);
    close();
}

void TfrmEZCollectionLookup::closeEvent(QCloseEvent* event)
{
    // Must be set first: activating the edit's window below deactivates this one while it is still
    // visible, which would call Cancel and close again.
    FClosing = true;
    if (FListProvider)
        FListProvider->SetDataHandler(TObjectListProvider::TDataHandler::None);
    QWidget::closeEvent(event);
    // The keys typed next go to the edit's window (to the control a choice moved on to),
    // also where no window manager hands the activation back.
    if (FEdit && FEdit->window()->isVisible())
        FEdit->window()->activateWindow();
}

// Only ever lowers the window; an empty list leaves the size as it is.
void TfrmEZCollectionLookup::FitToRows()
{
    const int rows = FListProvider ? FListProvider->rowCount() : 0;
    if (rows == 0)
        return;
    // If the view gives no usable row height, the font height plus 4 stands in.
    const int rowHeight = FList->sizeHintForRow(0) > 0 ? FList->sizeHintForRow(0) : FList->fontMetrics().height() + 4;
    const int headerHeight = FList->header()->sizeHint().height();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int extra = height() - FList->height();
    // Room for a horizontal scroll bar is included so that it cannot cover the last row. With 5
    // rows of 20, a header of 24 and a bar of 16 the list needs 140, and the window 146 with its
    // margins.
    const int needed = rows * rowHeight + headerHeight + scrollBar;
    if (needed < FList->height()) {
        resize(width(), needed + extra);
        FList->setGeometry(3, 3, width() - 6, height() - 6);
    }
}

void TfrmEZCollectionLookup::PlaceUnderEdit()
{
    if (!FEdit)
        return;
    const QPoint point = FEdit->mapToGlobal(QPoint(-2, -2));
    QScreen* screen = FEdit->screen() ? FEdit->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen->geometry();
    int top = std::max(0, point.y() + FEdit->height());
    // Goes above the edit if the window would reach into the last 80 pixels of the screen height
    // and fits above. On a height of 1080, with point.y at 798, an edit 24 high and a window of
    // 348, 822 + 348 exceeds 1000, so top becomes 450.
    if (top + height() > screenRect.height() - 80 && point.y() - height() > 0)
        top = point.y() - height();
    int left = std::max(0, point.x());
    if (left + width() > screenRect.width() && width() < screenRect.width()) {
        const int editRight = point.x() + FEdit->width();
        // A window too wide for the space on the right is aligned with the edit's right edge, or
        // with the screen's if the edit itself reaches past it.
        left = (editRight > screenRect.width() ? screenRect.width() : editRight) - width();
    }
    move(left, top);
}

void TfrmEZCollectionLookup::showEvent(QShowEvent* event)
{
    // The height must be final before placing, since it decides between below and above the edit.
    FitToRows();
    PlaceUnderEdit();
    QWidget::showEvent(event);
    FList->setFocus();
}

void TfrmEZCollectionLookup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmEZCollectionLookup::event(QEvent* event)
{
    // A click into another window closes the list like Escape. The visibility check ignores a
    // deactivation that arrives once the window is hidden.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        Cancel();
    return QWidget::event(event);
}

namespace {

Qt::CursorShape CornerCursor(int corner)
{
    switch (corner) {
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;   // north-east / south-west
    case 2:
    case 4:
        return Qt::SizeFDiagCursor;   // north-west / south-east
    default:
        return Qt::ArrowCursor;
    }
}

}  // namespace

// Returns 1 to 4 anticlockwise from the top right, and 0 away from the corners. At 451 by 348, the
// point (445, 5) gives 1. The minimum size of 40 by 30 keeps opposite zones from overlapping.
int TfrmEZCollectionLookup::CornerAt(const QPoint& point) const
{
    constexpr int Zone = 10;
    const bool left = point.x() < Zone;
    const bool right = point.x() >= width() - Zone;
    const bool top = point.y() < Zone;
    const bool bottom = point.y() >= height() - Zone;
    if (top && right)
        return 1;
    if (top && left)
        return 2;
    if (bottom && left)
        return 3;
    if (bottom && right)
        return 4;
    return 0;
}

void TfrmEZCollectionLookup::mousePressEvent(QMouseEvent* event)
{
    const int corner = event->button() == Qt::LeftButton ? CornerAt(event->position().toPoint()) : 0;
    if (corner == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    FCorner = corner;
    // The grab keeps moves and the release coming when the pointer leaves the window. It and the
    // override cursor are both undone in mouseReleaseEvent.
    grabMouse();
    QApplication::setOverrideCursor(CornerCursor(corner));
}

void TfrmEZCollectionLookup::mouseMoveEvent(QMouseEvent* event)
{
    if (FCorner == 0) {
        // With no drag under way, a move only updates the cursor; mouse tracking delivers such
        // moves without a pressed button.
        setCursor(CornerCursor(CornerAt(event->position().toPoint())));
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The opposite corner stays; a dragged edge never makes the window smaller than its minimum.
    const QPoint at = event->globalPosition().toPoint();
    QRect g = geometry();
    const bool dragsTop = FCorner == 1 || FCorner == 2;
    const bool dragsLeft = FCorner == 2 || FCorner == 3;
    if (dragsTop)
        g.setTop(std::min(at.y(), g.bottom() + 1 - minimumHeight()));
    else
        g.setBottom(std::max(at.y(), g.top() + minimumHeight() - 1));
    if (dragsLeft)
        g.setLeft(std::min(at.x(), g.right() + 1 - minimumWidth()));
    else
        g.setRight(std::max(at.x(), g.left() + minimumWidth() - 1));
    setGeometry(g);
    FList->setGeometry(3, 3, width() - 6, height() - 6);
}

void TfrmEZCollectionLookup::mouseReleaseEvent(QMouseEvent* event)
{
    if (FCorner == 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Zero marks the end of the drag, so later moves only change the cursor again.
    FCorner = 0;
    releaseMouse();
    QApplication::restoreOverrideCursor();
}
