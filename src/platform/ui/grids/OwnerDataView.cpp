/*
 * Implements a flat, single-selection row list on top of QTreeView. Each delegate the view uses
 * passes through FReadGuard, and paintEvent consults the same guard, so a model read that throws
 * leaves the rows unpainted instead of failing again. OwnerDataDelegate asks the view for roles,
 * images and grid settings while it paints. Mouse presses and moves run through Choosing, which
 * sets FChosenRow for the length of the base handler, so that SelectedRow already answers with the
 * new row inside current-row handlers.
 */
#include "platform/ui/grids/OwnerDataView.h"

#include "platform/ui/grids/ModelReadGuard.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace lw::ui {

OwnerDataDelegate::OwnerDataDelegate(OwnerDataView* view) : QStyledItemDelegate(view), FView(view)
{
}

void OwnerDataDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The copy's rectangle is narrowed for the indent and the image; the original option keeps the
    // full cell for the grid lines below.
    QStyleOptionViewItem opt(option);
    if (index.column() == 0) {
        // A role of -1 is not asked of the model. An indent of 2 with the default 16 pixels per
        // level moves the content 32 pixels right.
        const int indent = FView->IndentRole() >= 0 ? index.data(FView->IndentRole()).toInt() : -1;
        if (indent > 0)
            opt.rect.setLeft(opt.rect.left() + indent * FView->IndentWidth());
        const int image = FView->ImageIndexRole() >= 0 ? index.data(FView->ImageIndexRole()).toInt() : -1;
        const QIcon icon = FView->Image(image);
        if (!icon.isNull()) {
            // The icon is a square one pixel short of the row at top and bottom: a row 20 high
            // gives an 18 pixel icon, and the text area starts 20 pixels further right.
            const int side = opt.rect.height() - 2;
            icon.paint(painter, QRect(opt.rect.left(), opt.rect.top() + 1, side, side));
            opt.rect.setLeft(opt.rect.left() + side + 2);
        }
    }
    QStyledItemDelegate::paint(painter, opt, index);
    if (FView->GridLines()) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect& cell = option.rect;
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
}

OwnerDataView::OwnerDataView(QWidget* parent) : QTreeView(parent), FReadGuard(new ModelReadGuard(this))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setItemDelegate(new OwnerDataDelegate(this));
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &OwnerDataView::ColumnClicked);
}

void OwnerDataView::setModel(QAbstractItemModel* model)
{
    // The base class switches models first; Watch then drops any failure left from the previous
    // model and listens to the new one.
    QTreeView::setModel(model);
    FReadGuard->Watch(model);
}

QAbstractItemDelegate* OwnerDataView::itemDelegateForIndex(const QModelIndex& index) const
{
    return FReadGuard->Wrap(QTreeView::itemDelegateForIndex(index));
}

void OwnerDataView::paintEvent(QPaintEvent* event)
{
    // The base paint reads the model by itself as well, outside the delegates, so after a failure
    // it is skipped as a whole.
    if (!FReadGuard->Failed())
        QTreeView::paintEvent(event);
}

void OwnerDataView::SetGridLines(bool on)
{
    FGridLines = on;
    viewport()->update();
}

void OwnerDataView::SetRoles(int imageIndexRole, int indentRole)
{
    FImageIndexRole = imageIndexRole;
    FIndentRole = indentRole;
}

QIcon OwnerDataView::Image(int index) const
{
    return index >= 0 && index < FImages.size() ? FImages.at(index) : QIcon();
}

QSize OwnerDataView::sizeHint() const
{
    QSize size = QTreeView::sizeHint();
    if (FPreferredWidth > 0)
        size.setWidth(FPreferredWidth);
    return size;
}

int OwnerDataView::SelectedRow() const
{
    if (!selectionModel())
        return -1;
    // Set only while Choosing runs a mouse handler; at that moment the selection model may still
    // hold the previous row.
    if (FChosenRow >= 0)
        return FChosenRow;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void OwnerDataView::SelectRow(int row)
{
    if (!selectionModel() || !model())
        return;
    // An out-of-range row, -1 included, clears the selection but leaves the current index where it
    // was.
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void OwnerDataView::SetHeaderImage(int column, int imageIndex)
{
    // Columns not mentioned before are filled with -1, so setting column 3 on an empty list
    // creates four entries.
    while (FHeaderImages.size() <= column)
        FHeaderImages.append(-1);
    if (column >= 0)
        FHeaderImages[column] = imageIndex;
    if (imageIndex == 0)
        header()->setSortIndicator(column, Qt::AscendingOrder);
    else if (imageIndex == 1)
        header()->setSortIndicator(column, Qt::DescendingOrder);
    // The indicator stays visible as long as at least one column holds 0 or 1; setting a column to
    // -1 hides it only when no other column has a sort image.
    header()->setSortIndicatorShown(FHeaderImages.contains(0) || FHeaderImages.contains(1));
}

int OwnerDataView::HeaderImage(int column) const
{
    return column >= 0 && column < FHeaderImages.size() ? FHeaderImages.at(column) : -1;
}

void OwnerDataView::keyboardSearch(const QString& search)
{
    if (!FOnSearch) {
        QTreeView::keyboardSearch(search);
        return;
    }
    if (search.isEmpty())
        return;
    // The timer restarts with each key, so the interval counts from the last one, not the first.
    // Typing "a" then "b" in time calls the handler with "a" and then "ab"; after a longer pause
    // "b" arrives alone.
    if (!FSearchTimer.isValid() || FSearchTimer.elapsed() > QApplication::keyboardInputInterval())
        FSearchText.clear();
    FSearchText += search;
    FSearchTimer.start();
    FOnSearch(FSearchText);
}

void OwnerDataView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Sent even when nothing is selected, with -1 as the row, so receivers must accept that
        // value. A double click, in contrast, reports only valid rows.
        emit RowActivated(SelectedRow());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Qt moves the current row on a press (or a drag) before it selects the row, so a
// current-row handler would read the row chosen before.
template <typename Handler>
void OwnerDataView::Choosing(QMouseEvent* event, Handler handler)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool selecting = event->type() == QEvent::MouseButtonPress || state() == DragSelectingState;
    // ClearAndSelect is two flags combined, and both must be present: a command that merely
    // toggles or extends does not make this row the only one chosen.
    const bool alone = selecting && index.isValid() && event->buttons() != Qt::NoButton && selectionModel()
                       && (selectionCommand(index, event) & QItemSelectionModel::ClearAndSelect) == QItemSelectionModel::ClearAndSelect;
    FChosenRow = alone ? index.row() : -1;
    try {
        handler(event);
    } catch (...) {
        // Reset on the throwing path too, or SelectedRow would keep returning this row after the
        // event is over.
        FChosenRow = -1;
        throw;
    }
    FChosenRow = -1;
}

void OwnerDataView::mousePressEvent(QMouseEvent* event)
{
    Choosing(event, [this](QMouseEvent* e) { QTreeView::mousePressEvent(e); });
}

void OwnerDataView::mouseMoveEvent(QMouseEvent* event)
{
    Choosing(event, [this](QMouseEvent* e) { QTreeView::mouseMoveEvent(e); });
}

void OwnerDataView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit RowActivated(index.row());
}

}  // namespace lw::ui
