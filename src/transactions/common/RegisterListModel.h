#pragma once

// The rows of a register as an owner-data list's model: a row is read from the
// register only when the list paints it.

#include <QAbstractTableModel>
#include <QColor>
#include <QVector>
#include <functional>

class TAERegestry;
class TAERegestryRecord;

// One list column: its caption, the text of a row, its sort kind (0: the column
// does not sort) and whether it is right-aligned.
struct TRegisterColumn {
    QString Caption;
    std::function<QString(TAERegestryRecord& row)> Text;
    int SortKind = 0;
    bool RightAligned = false;
    int Width = 100;
};

class TRegisterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowColor = std::function<QColor(TAERegestryRecord& row)>;   // invalid: the default

    TRegisterListModel(TAERegestry* registry, QVector<TRegisterColumn> columns, QObject* parent = nullptr);

    TAERegestry* Registry() const { return FRegistry; }
    const QVector<TRegisterColumn>& Columns() const { return FColumns; }
    void SetRowColor(RowColor color) { FRowColor = std::move(color); }
    // The list's item count; the rows are asked again when painted.
    void SetRowCount(int count);
    // The register's record of the row (the register moves to it); nullptr out of range.
    TAERegestryRecord* Row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TAERegestry* FRegistry;
    QVector<TRegisterColumn> FColumns;
    RowColor FRowColor;
    int FRows = 0;
};
