#pragma once

#include "platform/ui/grids/DataGridColumn.h"

#include <QStringList>
#include <QTableView>

namespace lw::db {
class MemTable;
class RecordSet;
}

namespace lw::ui {

class DataGridModel;
class FooterBar;
class ModelReadGuard;
class TitleHeader;

// The data-aware grid of the transaction windows over an in-memory table (or,
// read-only, over any record set): editable cells (a row's changes are posted when the grid leaves the row, so
// the table's BeforePost hook sees them first), Boolean check-box columns that
// toggle with the mouse and the space key, lookup columns whose drop-down
// writes the key field, column colours, title clicks and a footer with one
// panel per column. The data set must outlive the grid (or be set to nil first).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void SetTable(lw::db::MemTable* table);
    lw::db::MemTable* Table() const;
    void SetDataSet(lw::db::RecordSet* dataSet);
    lw::db::RecordSet* DataSet() const;
    void SetColumns(const QVector<DataGridColumn>& columns);
    // Read-only columns from lines "<field> TAB <width in characters> TAB <title>", a
    // further part being a flag ("F": a fixed column, which scrolls like the others here).
    void SetColumnLines(const QStringList& lines);
    DataGridModel* GridModel() const { return FModel; }
    // The title row (a TitleHeader, so titles can be drawn by their owner).
    TitleHeader* Titles() const;

    void SetFooterVisible(bool visible);
    FooterBar* Footer() const { return FFooter; }
    void SetFooterText(int column, const QString& text);

    // Stores the pending changes of the current row (raises what Post raises).
    void PostEdits();
    // Drops them.
    void CancelEdits();
    // Says why an amount typed in a cell was refused, when that is still unsaid (it is
    // said once the edit has ended); true when it said it. An action reading the grid
    // asks first, so that it stops on what the user could not see taken.
    bool SayRefusal();
    // A data set that failed to read shows no rows until it is reset; the error is reported once.
    ModelReadGuard* ReadGuard() const { return FReadGuard; }

    void setModel(QAbstractItemModel* model) override;
    QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override;

signals:
    void TitleClicked(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void PlaceFooter();

    DataGridModel* FModel;
    ModelReadGuard* FReadGuard;
    FooterBar* FFooter;
    bool FFooterVisible = false;
    QString FRefused;   // an amount refused and not said yet
};

}  // namespace lw::ui
