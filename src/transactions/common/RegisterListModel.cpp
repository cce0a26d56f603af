/*
 * Feeds a Qt view from a register without copying its rows. data() asks Row() for the record and
 * hands it to the column's text function or to the row colour function. The row count is a number
 * set through SetRowCount, so it can differ from the register's own count, and Row() checks
 * against both.
 */
#include "transactions/common/RegisterListModel.h"

#include "engine/registers/AERegestry.h"

TRegisterListModel::TRegisterListModel(TAERegestry* registry, QVector<TRegisterColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), FRegistry(registry), FColumns(std::move(columns))
{
}

void TRegisterListModel::SetRowCount(int count)
{
    // The reset makes attached views drop their indexes and read the count anew, even when the
    // number is unchanged.
    beginResetModel();
    FRows = count;
    endResetModel();
}

// Const for the model but not for the register: each successful call changes its current record,
// so code relying on an earlier position has to go back to it.
TAERegestryRecord* TRegisterListModel::Row(int row) const
{
    // With FRows at 10 over a register now holding 8, rows 8 and 9 give nullptr and their cells
    // stay blank.
    if (row < 0 || row >= FRows || !FRegistry->IsOpen() || row >= FRegistry->GetRecordCount())
        return nullptr;
    FRegistry->GoTo(row);
    return FRegistry->GetCurrentRecord();
}

int TRegisterListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRows;
}

int TRegisterListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TRegisterListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= FColumns.size())
        return {};
    const TRegisterColumn& column = FColumns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        if (TAERegestryRecord* row = Row(index.row()))
            return column.Text(*row);
        return {};
    case Qt::ForegroundRole:
        if (FRowColor)
            if (TAERegestryRecord* row = Row(index.row()))
                if (const QColor color = FRowColor(*row); color.isValid())
                    return color;
        return {};
    case Qt::TextAlignmentRole:
        return column.RightAligned ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TRegisterListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FColumns.size())
        return {};
    if (role == Qt::DisplayRole)
        return FColumns[section].Caption;
    if (role == Qt::TextAlignmentRole)
        return FColumns[section].RightAligned ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
