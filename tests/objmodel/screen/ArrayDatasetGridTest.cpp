#include "objmodel/collections/EzArrayDataset.h"
#include "platform/ui/grids/DataGridModel.h"

#include <gtest/gtest.h>

// The data-aware grid binds the array data set as it binds any MemTable: it shows
// the owner's rows, and an edit made in a cell reaches the owner when the row is left.
TEST(ArrayDatasetGrid, ShowsAndEditsTheOwnersRows)
{
    QStringList words = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    TEzArrayDataset data({{QStringLiteral("WORD"), lw::db::FieldType::String, 40}});
    data.SetOnGetRecordCount([&](TCustomEzArrayDataset&, int& count) { count = int(words.size()); });
    data.SetOnGetFieldValue([&](TCustomEzArrayDataset&, lw::db::Field&, int index, Variant& value) { value = words[index]; });
    data.SetOnPostData([&](TCustomEzArrayDataset& sender, int index) {
        words[index] = sender.FieldByName(QStringLiteral("WORD")).AsString();
    });
    data.Open();

    lw::ui::DataGridModel model;
    model.SetTable(&data);
    model.SetColumns({{QStringLiteral("WORD"), QStringLiteral("Word"), 120}});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("beta"));

    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("BETA")));
    model.MoveTo(0);
    EXPECT_EQ(words[1], QStringLiteral("BETA"));

    // The owner's rows change; reading them again shows them in the grid.
    words.append(QStringLiteral("delta"));
    data.Resync();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), QStringLiteral("delta"));
}
