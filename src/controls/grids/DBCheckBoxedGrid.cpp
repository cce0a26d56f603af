/*
 * Shows a data set in a grid with a painted check box before the fields, and keeps the check
 * states in a vector beside the data. Rebuild lays out the columns and sizes that vector, so it
 * has to run before a state is read or set. A left click goes from the mouse release, which first
 * moves the data set to the clicked record, to CellClick, which inverts that record's state; the
 * menu's actions set all states at once. Both paths end in Changed, which repaints and calls the
 * OnSelect handler. Painting comes back through the item delegate and reads the same vector.
 */
#include "controls/grids/DBCheckBoxedGrid.h"

#include "platform/core/Exception.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/grids/DataGridModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

// The grid paints every cell itself; the style's own cell drawing is off.
class TCheckBoxedGridDelegate : public QStyledItemDelegate {
public:
    explicit TCheckBoxedGridDelegate(TDBCheckBoxedGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FGrid->PaintCell(*painter, option, index.row(), index.column());
    }

private:
    TDBCheckBoxedGrid* FGrid;
};

namespace {

// A width that shows a typical value of the field and its title.
int ColumnWidth(const lw::db::FieldDef& field, const QFontMetrics& metrics)
{
    using lw::db::FieldType;
    int characters = 12;
    switch (field.Type) {
    case FieldType::String:
    // A text field of size 50 counts as 30 characters and one of size 3 as 6; a size of 0 or less
    // says nothing about the length and gets the full 30.
    case FieldType::Memo: characters = field.Size > 0 ? std::clamp(field.Size, 6, 30) : 30; break;
    case FieldType::Boolean: characters = 6; break;
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Integer: characters = 8; break;
    default: break;
    }
    // The title can be wider than the sample value, so the larger wins. With 7-pixel characters an
    // Integer field needs 8 * 7 = 56, so its column is 68 wide unless its name takes more than 56.
    return std::max(metrics.averageCharWidth() * characters, metrics.horizontalAdvance(field.Name)) + 12;
}

}  // namespace

TDBCheckBoxedGrid::TDBCheckBoxedGrid(QWidget* owner)
    : lw::ui::DataGrid(owner),
      FCheckedPicture(QStringLiteral(":/ledgerwick/controls/CHECK")),
      FUncheckedPicture(QStringLiteral(":/ledgerwick/controls/UNCHECK")),
      FMenu(new QMenu(this))
{
    FMenu->setObjectName(QStringLiteral("CheckMenu"));
    FMenu->addAction(QStringLiteral("Check &All"), this, [this]() { CheckAll(); });
    FMenu->addAction(QStringLiteral("&Uncheck All"), this, [this]() { UncheckAll(); });
    // A view does not take ownership of its delegate; this one goes with the grid because its
    // constructor makes the grid its parent.
    setItemDelegate(new TCheckBoxedGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setShowGrid(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Compact rows, as a data grid has them: a line of text or a box, with a small margin.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), FUncheckedPicture.height()) + 6);
}

TDBCheckBoxedGrid::~TDBCheckBoxedGrid() = default;

// Only stores the caption. The column's title and width follow at the next Rebuild.
void TDBCheckBoxedGrid::SetCheckFieldname(const QString& caption)
{
    FCheckFieldname = caption;
}

bool TDBCheckBoxedGrid::HasRecords() const
{
    return DataSet() && !DataSet()->IsEmpty();
}

// Turns a 1-based record number into an index of FChecks: record 1 gives 0. Without a data set the
// callers pass 0, which becomes -1 and raises just as a number past the end does.
int TDBCheckBoxedGrid::CheckIndex(int recNo) const
{
    const int index = recNo - 1;
    if (index < 0 || index >= int(FChecks.size()))
        throw lw::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return index;
}

bool TDBCheckBoxedGrid::GetCheckState() const
{
    return FChecks[size_t(CheckIndex(DataSet() ? DataSet()->RecNo() : 0))];
}

// Stores the value and nothing more; a caller that wants the repaint and the OnSelect call has to
// add Changed, as CellClick does.
void TDBCheckBoxedGrid::SetCheckState(bool value)
{
    FChecks[size_t(CheckIndex(DataSet() ? DataSet()->RecNo() : 0))] = value;
}

// Without a data set it returns at once and leaves the old columns and states standing.
void TDBCheckBoxedGrid::Rebuild()
{
    lw::db::RecordSet* data = DataSet();
    if (!data)
        return;
    const QFontMetrics metrics(font());
    QVector<lw::ui::DataGridColumn> columns;
    lw::ui::DataGridColumn check;
    check.Title = FCheckFieldname;
    check.ReadOnly = true;
    check.Width = std::max(FUncheckedPicture.width() + 16, metrics.horizontalAdvance(FCheckFieldname) + 16);
    // Has to be appended first, because CheckColumn is 0. The field at position i of FieldDefs
    // therefore stands in column i + 1.
    columns.append(check);
    for (const lw::db::FieldDef& field : data->FieldDefs()) {
        lw::ui::DataGridColumn column;
        column.FieldName = field.Name;
        column.Title = field.Name;
        column.ReadOnly = true;
        column.Width = ColumnWidth(field, metrics);
        columns.append(column);
    }
    SetColumns(columns);
    FChecks.assign(size_t(data->RecordCount()), false);
    data->First();
    FocusCheckCell();
}

void TDBCheckBoxedGrid::FocusCheckCell()
{
    if (!HasRecords())
        return;
    // Rows count from 0 and record numbers from 1, so record 5 is row 4.
    setCurrentIndex(model()->index(DataSet()->RecNo() - 1, CheckColumn));
}

void TDBCheckBoxedGrid::Changed()
{
    viewport()->update();
    if (FOnSelect)
        FOnSelect(DataSet() ? DataSet()->RecNo() : 0);
}

// Calls Changed once for the whole set, so the handler hears a single record number, the current
// one, and not one call per record.
void TDBCheckBoxedGrid::SetAll(bool value)
{
    std::fill(FChecks.begin(), FChecks.end(), value);
    Changed();
}

void TDBCheckBoxedGrid::CheckAll()
{
    SetAll(true);
}

void TDBCheckBoxedGrid::UncheckAll()
{
    SetAll(false);
}

// Inverts the state of the data set's current record, not of a row passed in. It relies on
// mouseReleaseEvent having moved the data set to the clicked row first.
void TDBCheckBoxedGrid::CellClick(int column)
{
    if (!HasRecords() || column != CheckColumn)
        return;
    FocusCheckCell();
    SetCheckState(!GetCheckState());
    Changed();
}

void TDBCheckBoxedGrid::mousePressEvent(QMouseEvent* event)
{
    // A right click only offers the menu: the current record and column stay.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    lw::ui::DataGrid::mousePressEvent(event);
}

void TDBCheckBoxedGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        // Tests the current cell, not the one under the pointer: mousePressEvent kept the right
        // press from moving it.
        if (currentIndex().column() == CheckColumn)
            FMenu->popup(viewport()->mapToGlobal(event->position().toPoint()));
        return;
    }
    // Looked up before the base class handles the release, so that nothing it does to the view can
    // change which cell was hit.
    const QModelIndex cell = indexAt(event->position().toPoint());
    lw::ui::DataGrid::mouseReleaseEvent(event);
    // The clicked record becomes the data set's current one, also when the
    // data set moved since the grid last did.
    if (cell.isValid() && HasRecords())
        GridModel()->MoveTo(cell.row());
    if (event->button() == Qt::LeftButton && cell.isValid())
        CellClick(cell.column());
}

void TDBCheckBoxedGrid::PaintCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column)
{
    if (HasRecords())
        DrawColumnCell(painter, option, row, column);
}

void TDBCheckBoxedGrid::DrawColumnCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column)
{
    const QRect rect = option.rect;
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool selected = option.state & QStyle::State_Selected;
    const QModelIndex index = model()->index(row, column);
    const QVariant background = index.data(Qt::BackgroundRole);
    const QBrush columnColour = background.isValid() ? background.value<QBrush>() : option.palette.base();
    // The painter is shared by the cells of one paint pass; without the save and restore the pen
    // set here would carry over into the next cell.
    painter.save();
    if (column != CheckColumn) {
        // In a field column only the focused cell is highlighted. The check column below also
        // highlights when it is merely selected.
        painter.fillRect(rect, focused ? option.palette.highlight() : columnColour);
        painter.setPen(focused ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
        painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         index.data(Qt::DisplayRole).toString());
    } else {
        painter.fillRect(rect, focused || selected ? option.palette.highlight() : columnColour);
        // A row the states do not cover (records changed without Rebuild) shows
        // unchecked: raising here would repeat at every repaint.
        const bool checked = row >= 0 && row < int(FChecks.size()) && FChecks[size_t(row)];
        const QPixmap& picture = checked ? FCheckedPicture : FUncheckedPicture;
        // Both pictures are centred by the size of the unchecked one, so the box does not jump
        // when it is toggled. In a cell 60 wide, a 16-pixel picture starts (60 - 16) / 2 = 22 from
        // the left.
        const QPoint topLeft(rect.left() + (rect.width() - FUncheckedPicture.width()) / 2,
                             rect.top() + (rect.height() - FUncheckedPicture.height()) / 2);
        painter.drawPixmap(topLeft, picture);
    }
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.rect = rect.adjusted(1, 1, -1, -1);
        focus.palette = option.palette;
        focus.state = option.state;
        focus.backgroundColor = option.palette.color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.restore();
}

void TDBCheckBoxedGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    lw::ui::DataGrid::closeEditor(editor, hint);
    // The item delegate ends an edit with Return (or Enter) so, and only so.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        PostEdits();
}
