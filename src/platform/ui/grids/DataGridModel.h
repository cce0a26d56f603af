#pragma once

#include "platform/ui/grids/DataGridColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>

namespace lw::db {
class MemTable;
class RecordSet;
}

namespace lw::ui {

// The rows of a data set as a table model, one model column per grid column.
// Reads never move the cursor. Only an in-memory table is edited: writing a
// cell moves to its row, puts the table in Edit and sets the field; a row
// being inserted shows as the last row. Any other record set is read-only.
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { LookupIndexRole = Qt::UserRole + 1 };

    explicit DataGridModel(QObject* parent = nullptr);
    ~DataGridModel() override;

    void SetTable(lw::db::MemTable* table);
    lw::db::MemTable* Table() const { return FTable; }
    void SetDataSet(lw::db::RecordSet* dataSet);
    lw::db::RecordSet* DataSet() const { return FDataSet; }
    void SetColumns(const QVector<DataGridColumn>& columns);
    const QVector<DataGridColumn>& Columns() const { return FColumns; }
    // The table's field index of a grid column (-1 when the field is missing).
    int FieldIndex(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Each row's text in the colour its field's value maps to (no match: the grid's).
    void SetFontColors(const QString& field, const QHash<QString, QColor>& colors);

    // Moves the data set to the row (posting a pending edit of another row).
    void MoveTo(int row);

signals:
    // A money cell was given a text that reads as no amount; the cell keeps its value.
    void AmountRefused(const QString& text);

private:
    void Attach(lw::db::RecordSet* dataSet, lw::db::MemTable* table);
    void TableChanged();
    const Variant& Value(int row, int field) const;
    QString DisplayText(int column, const Variant& value) const;

    lw::db::RecordSet* FDataSet = nullptr;
    lw::db::MemTable* FTable = nullptr;   // FDataSet when it is an in-memory table
    int FListener = 0;
    int FRows = 0;
    QVector<DataGridColumn> FColumns;
    QString FColorField;
    QHash<QString, QColor> FFontColors;
};

}  // namespace lw::ui
