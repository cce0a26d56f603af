#pragma once

// The raw side of a window bench: rows read with SQLite shown in a plain table view of the
// window's size, and the window side timed the same way, until painted.
#include "platform/core/DateTime.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

// Shows a window or view at the size the window benches use.
inline void ShowAtBenchSize(QWidget& widget)
{
    widget.resize(1100, 700);
    widget.show();
}

// Times `refresh` followed by painting the window, once per iteration.
template <typename Refresh>
void TimePainted(benchmark::State& state, QWidget& window, Refresh refresh)
{
    for (auto _ : state) {
        refresh();
        benchmark::DoNotOptimize(window.grab());
    }
}

// Rows as a plain model: `cell` answers the text a column shows.
template <typename Row>
class RawRowsModel : public QAbstractTableModel {
public:
    using Cell = QVariant (*)(const Row& row, int column);
    RawRowsModel(int columns, Cell cell) : FColumns(columns), FCell(cell) {}

    void SetRows(std::vector<Row> rows)
    {
        beginResetModel();
        FRows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(FRows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return FColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return FCell(FRows[size_t(index.row())], index.column());
    }

private:
    int FColumns;
    Cell FCell;
    std::vector<Row> FRows;
};

// The model in a view shown at the bench size.
template <typename Row>
struct RawTableView {
    RawRowsModel<Row> Model;
    QTableView View;

    RawTableView(int columns, typename RawRowsModel<Row>::Cell cell) : Model(columns, cell)
    {
        View.setModel(&Model);
        ShowAtBenchSize(View);
    }
    // Shows the rows and paints the view.
    void Show(std::vector<Row> rows)
    {
        Model.SetRows(std::move(rows));
        benchmark::DoNotOptimize(View.grab());
    }
};

// A date column's text.
inline QString DateText(double serial)
{
    return lw::SerialToDate(serial).toString(QStringLiteral("MM/dd/yyyy"));
}

// A money column's text: the ten-thousandths shown with two decimals.
inline QString MoneyText(int64_t money)
{
    return QString::number(double(money) / 10000.0, 'f', 2);
}

}  // namespace bench
