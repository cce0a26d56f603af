#pragma once

// A register list whose first column shows the row's tick (image 1 ticked, 0 not).

#include "transactions/common/RegisterListModel.h"

#include <QIcon>
#include <QList>

class TTickListModel : public TRegisterListModel {
    Q_OBJECT
public:
    static constexpr int ImageRole = Qt::UserRole + 1;
    using TRegisterListModel::TRegisterListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Every row repainted (after ticks or the order changed).
    void RowsChanged();
    // The images of the tick column: 0 an empty box, 1 a ticked one.
    static QList<QIcon> TickImages();
};
