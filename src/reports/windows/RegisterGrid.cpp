/*
 * Supplies the pieces register windows assemble: a grid with a bold footer, text laid over that
 * footer, a context menu, filter signs and a row delegate. The grid comes first, since footer
 * labels take their parent and font from its footer. Row actions call PositionOnCurrentRow to
 * carry the grid's selection over to the record set and then read fields with CurrentValue. The
 * delegate paints ticks itself and offers TypeColor and Colour to derived classes.
 */
#include "reports/windows/RegisterGrid.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/FooterBar.h"
#include "reports/filters/FilterCombos.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace lw::reports {

lw::ui::DataGrid* NewRegisterGrid(QWidget* parent, const char* name)
{
    auto* grid = new lw::ui::DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->SetFooterVisible(true);
    QFont bold = grid->Footer()->font();
    bold.setBold(true);
    grid->Footer()->setFont(bold);
    return grid;
}

// The label is a child of the footer, so it lies over the cells and moves with them. The font is
// copied now; a later change of the footer's font does not reach it.
QLabel* NewFooterLabel(lw::ui::DataGrid* grid, const char* name, QObject* watcher)
{
    auto* label = new QLabel(grid->Footer());
    label->setObjectName(QLatin1String(name));
    label->setFont(grid->Footer()->font());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->hide();
    grid->Footer()->installEventFilter(watcher);
    return label;
}

void ClearFooter(lw::ui::DataGrid* grid)
{
    for (int column = 0; column < grid->Footer()->PanelCount(); ++column)
        grid->SetFooterText(column, QString());
}

// Callers must keep the full text for a resize, because the label holds only the shortened one. A
// footer 800 pixels wide gives a label of 798, one of 2000 gives 1024, and one narrower than 2
// gives 0 instead of a negative width.
void PlaceFooterText(QLabel* label, const QString& text)
{
    const QWidget* footer = label->parentWidget();
    const int left = 2;
    const int width = std::max(0, std::min(1024, footer->width() - left));
    label->setGeometry(left, 0, width, footer->height());
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
}

void ShowFooterText(QLabel* label, const QString& text)
{
    PlaceFooterText(label, text);
    label->show();
    // Puts the label above its siblings in the footer, which could otherwise cover it.
    label->raise();
}

void HideFooterText(QLabel* label)
{
    label->clear();
    label->hide();
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

void PopUpOnRightClick(lw::ui::DataGrid* grid, QMenu* menu, const std::function<void()>& prepare)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so the connection ends with the menu or the
    // grid and the captured pointers are not used after either is gone.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu, prepare](const QPoint& at) {
        if (prepare)
            prepare();
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
}

QWidget* NewFilteredPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlFiltered"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    auto* picture = new QLabel(panel);
    picture->setPixmap(FunnelImage());
    auto* text = new QLabel(QStringLiteral("Filtered"), panel);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    row->addWidget(picture);
    row->addWidget(text);
    return panel;
}

QToolButton* NewFunnelButton(QWidget* parent, const char* name, const QString& hint, FunnelMark mark)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(FunnelImage(mark));
    button->setAutoRaise(true);
    return button;
}

bool PositionOnCurrentRow(const lw::ui::DataGrid* grid, lw::db::RecordSet* rows)
{
    if (!rows || rows->IsEmpty())
        return false;
    const int row = grid->currentIndex().row();
    // Grid rows count from 0 and records from 1, so row 4 becomes record 5. With no current row,
    // or one past the last record, the present record is kept, but at least 1.
    rows->SetRecNo(row >= 0 && row < rows->RecordCount() ? row + 1 : std::max(rows->RecNo(), 1));
    return true;
}

Variant CurrentValue(const lw::db::RecordSet* rows, const char* field)
{
    const lw::db::Field* found = rows ? rows->FindField(QLatin1String(field)) : nullptr;
    return found ? found->Value() : Variant::Null();
}

// The grid is also the delegate's QObject parent, so it outlives the delegate and the plain
// pointer stays valid.
TRegisterDelegate::TRegisterDelegate(lw::ui::DataGrid* grid, const QString& typeField, QList<int> tickColumns)
    : QStyledItemDelegate(grid), FGrid(grid), FTypeField(typeField), FTickColumns(std::move(tickColumns))
{
}

void TRegisterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!FTickColumns.contains(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cleared = option;
    // Being virtual, this also applies the colours of a derived delegate. The text is cleared only
    // afterwards, as this call fills it in; background and selection are still drawn.
    initStyleOption(&cleared, index);
    cleared.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cleared, painter, option.widget);
    const QString text = index.data().toString().trimmed();
    bool number = false;
    // The flag separates a real 0 from text that is no integer, for which toInt also returns 0:
    // "0" gets a tick, while "1" and an empty cell do not.
    if (text.toInt(&number) == 0 && number) {
        const QPixmap& tick = TickImage();
        // The added 1 makes up for QRect::center rounding down: in a cell 40 wide starting at 0
        // the centre is 19, and 19 - 8 + 1 = 12 leaves 12 pixels on both sides of the tick.
        painter->drawPixmap(option.rect.center().x() - tick.width() / 2 + 1, option.rect.center().y() - tick.height() / 2 + 1, tick);
    }
}

std::optional<QColor> TRegisterDelegate::TypeColor(int row) const
{
    const lw::db::RecordSet* rows = FGrid->DataSet();
    const lw::db::Field* type = rows ? rows->FindField(FTypeField) : nullptr;
    if (!type || row >= rows->RecordCount())
        return std::nullopt;
    return AccountTypeColor(rows->VisibleValue(row, type->Index()).ToString());
}

// Call it after initStyleOption, which would otherwise overwrite the background brush.
void TRegisterDelegate::Colour(QStyleOptionViewItem* option, const QColor& color)
{
    option->palette.setColor(QPalette::Text, color);
    option->backgroundBrush = option->palette.brush(QPalette::Base);
}

}  // namespace lw::reports
