// The owner-data list as its user drives it: the row a current-row handler reads.
#include "platform/ui/grids/OwnerDataView.h"

#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

TEST(OwnerDataView, ACurrentRowHandlerReadsTheRowJustChosenByMouseAndByKeyboard)
{
    QStandardItemModel model(5, 2);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    lw::ui::OwnerDataView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVector<int> read;
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &view,
                     [&] { read.append(view.SelectedRow()); });

    const auto click = [&](int row, int column) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(row, column)).center());
    };
    click(3, 1);
    click(1, 0);
    QTest::keyClick(&view, Qt::Key_Down);
    click(4, 0);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(read, (QVector<int>{3, 1, 2, 4, 0}));
    // Outside a handler it is the selection as ever.
    EXPECT_EQ(view.SelectedRow(), 0);
    view.SelectRow(-1);
    EXPECT_EQ(view.SelectedRow(), -1);
}
