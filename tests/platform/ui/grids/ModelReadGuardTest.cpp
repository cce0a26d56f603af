/*
 * Paints an OwnerDataView and a DataGrid over a model whose reads can be made to throw in the
 * middle of painting, and checks what reaches the user. Both views go through the same steps in
 * order: a clean paint, a failure that shows one box and stops the reading, a reset that starts it
 * again, and a reset that fails once more. The model's flag steers the steps, its read counter and
 * the recorded boxes are the evidence.
 */
#include "platform/core/Exception.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/ModelReadGuard.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Three rows whose reads raise while Failing is set, as a list does when its
// definition names a property the class lacks.
class FailingModel : public QAbstractTableModel {
public:
    bool Failing = false;
    mutable int Reads = 0;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles leave before the counter and the throw, so Reads counts display reads only.
        if (role != Qt::DisplayRole)
            return {};
        ++Reads;
        if (Failing)
            throw lw::Exception(QStringLiteral("Invalid Object Property \"Status\", Class \"CDEVendor\""));
        return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    }
    // The reset changes no rows; its signals alone tell a view to read anew.
    void Refresh() { beginResetModel(); endResetModel(); }
};

void Repaint(QAbstractItemView& view, int times)
{
    // repaint() paints at once and processEvents() then delivers what was queued meanwhile, so
    // five rounds give a repeated box five chances to appear.
    for (int i = 0; i < times; ++i) {
        view.viewport()->repaint();
        QCoreApplication::processEvents();
    }
}

}  // namespace

TEST(ModelReadGuard, AListOrGridThatCannotReadShowsOneBoxStaysEmptyAndReadsAgainAfterARefresh)
{
    const QString error = QStringLiteral("Invalid Object Property \"Status\", Class \"CDEVendor\"");
    const std::function<std::unique_ptr<QAbstractItemView>()> views[] = {
        [] { return std::make_unique<lw::ui::OwnerDataView>(); },
        [] { return std::make_unique<lw::ui::DataGrid>(); },
    };
    for (const auto& make : views) {
        // The recorded boxes outlive a pass of the loop, so each view counts from the number found
        // at its start.
        const auto boxes = [before = lw::test::Boxes().Shown().size()] { return lw::test::Boxes().Shown().size() - before; };
        FailingModel model;
        std::unique_ptr<QAbstractItemView> view = make();
        view->setModel(&model);
        view->resize(300, 200);
        view->show();
        Repaint(*view, 1);
        ASSERT_GT(model.Reads, 0);
        EXPECT_EQ(boxes(), 0u);

        model.Failing = true;
        view->viewport()->update();
        Repaint(*view, 5);
        ASSERT_EQ(boxes(), 1u);
        EXPECT_EQ(lw::test::Boxes().Last().Text, error);
        // Painting reads nothing more until the model is refreshed.
        const int reads = model.Reads;
        Repaint(*view, 3);
        EXPECT_EQ(model.Reads, reads);

        model.Failing = false;
        model.Refresh();
        Repaint(*view, 2);
        EXPECT_GT(model.Reads, reads);
        EXPECT_EQ(boxes(), 1u);

        // A refresh that fails again reports again, once.
        model.Failing = true;
        model.Refresh();
        Repaint(*view, 4);
        EXPECT_EQ(boxes(), 2u);
        view.reset();
    }
}
