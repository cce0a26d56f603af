#pragma once

// What the register windows (the check register, the master ledger, the aging summary)
// build their grids from: the grid, its row delegate, the text over its footer, the
// pop-up menu, the "Filtered" panel, the funnel buttons and the current row's values.

#include "platform/core/Variant.h"
#include "reports/windows/RegisterPictures.h"

#include <QList>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
namespace lw::db {
class RecordSet;
}
namespace lw::ui {
class DataGrid;
}

namespace lw::reports {

// A read-only grid of whole rows, one selected at a time, its footer shown in bold.
lw::ui::DataGrid* NewRegisterGrid(QWidget* parent, const char* name);

// A hidden label over the footer's first cells, in the footer's font; watcher gets the
// footer's events (to place the label again on a resize).
QLabel* NewFooterLabel(lw::ui::DataGrid* grid, const char* name, QObject* watcher);
// Empties every footer cell.
void ClearFooter(lw::ui::DataGrid* grid);
// Puts the label from the first cell's left edge to 1024 pixels on, within the footer,
// its text one line ended with an ellipsis when it does not fit.
void PlaceFooterText(QLabel* label, const QString& text);
// Places the label with text and shows it over the cells; Hide empties and hides it.
void ShowFooterText(QLabel* label, const QString& text);
void HideFooterText(QLabel* label);

// A named item of a pop-up menu.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption);
// The menu pops up where the grid is right-clicked, after prepare (when given) has
// enabled its items.
void PopUpOnRightClick(lw::ui::DataGrid* grid, QMenu* menu, const std::function<void()>& prepare = {});

// The bold "Filtered" sign with its funnel, shown while a filter narrows the rows.
QWidget* NewFilteredPanel(QWidget* parent);
// An auto-raised tool button with a funnel picture and a hint.
QToolButton* NewFunnelButton(QWidget* parent, const char* name, const QString& hint, FunnelMark mark = FunnelMark::None);

// Positions rows on the grid's current row (the row kept, or the first, when none is
// current); false without rows.
bool PositionOnCurrentRow(const lw::ui::DataGrid* grid, lw::db::RecordSet* rows);
// The field's value in the current row; Null without rows or such a field.
Variant CurrentValue(const lw::db::RecordSet* rows, const char* field);

// Paints a tick for a 0 in the tick columns; the colouring of rows by their money
// account's type is left to each window.
class TRegisterDelegate : public QStyledItemDelegate {
public:
    TRegisterDelegate(lw::ui::DataGrid* grid, const QString& typeField, QList<int> tickColumns);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    lw::ui::DataGrid* Grid() const { return FGrid; }
    // The colour of the row's account type (the type field's first letter); nothing
    // for a row past the end, without the field or with an unknown type.
    std::optional<QColor> TypeColor(int row) const;
    // The text in color over the base background.
    static void Colour(QStyleOptionViewItem* option, const QColor& color);

private:
    lw::ui::DataGrid* FGrid;
    QString FTypeField;
    QList<int> FTickColumns;
};

}  // namespace lw::reports
