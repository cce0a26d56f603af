/*
 * Adds a tick to the first column of the register model by answering one more role and leaving the
 * others to the base class. The tick is read from the register's selection by position, so a
 * change made there needs RowsChanged to tell the views.
 */
#include "transactions/common/TickListModel.h"

#include "engine/registers/AERegestry.h"

#include <QPainter>
#include <QPixmap>

QVariant TTickListModel::data(const QModelIndex& index, int role) const
{
    if (role == ImageRole)
        return index.isValid() && index.column() == 0 ? QVariant(Registry()->Selection(index.row()) ? 1 : 0) : QVariant();
    return TRegisterListModel::data(index, role);
}

void TTickListModel::RowsChanged()
{
    // An empty list has no valid corner indexes to signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QList<QIcon> TTickListModel::TickImages()
{
    QList<QIcon> images;
    for (const bool ticked : {false, true}) {
        QPixmap box(13, 13);
        box.fill(Qt::white);
        QPainter painter(&box);
        painter.setPen(Qt::darkGray);
        painter.drawRect(0, 0, 12, 12);
        if (ticked) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(3, 6, 5, 9);
            painter.drawLine(5, 9, 10, 3);
        }
        painter.end();
        images << QIcon(box);
    }
    return images;
}
