// The manager's title-click sorting through a real grid, and the text at the end of a
// property path.
#include "ShellFixture.h"

#include "controls/grids/GridTitleSort.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/TitleHeader.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>

namespace {

// Reads the field in the set's current order, which is how the tests see a sort. It leaves the
// cursor at the end.
QStringList Column(lw::db::RecordSet& set, const QString& field)
{
    QStringList values;
    for (set.First(); !set.Eof(); set.Next())
        values << set.FieldByName(field).Value().ToString();
    return values;
}

// Needs no database: the manager is only constructed and not logged in.
TEST(ManageGrid, TitleClicksSortTheGridAndTheSortedTitleIsDrawnByTheManager)
{
    lw::db::MemTable table;
    table.AddField({"CODE", lw::db::FieldType::String, 10});
    table.AddField({"NAME", lw::db::FieldType::String, 20});
    // The rows start in an order that is neither ascending nor descending in either column, so the
    // first click must really move them.
    table.AppendRow({"B2", "birch"});
    table.AppendRow({"A1", "Alder"});
    table.AppendRow({"C3", "cedar"});
    lw::ui::DataGrid grid;
    grid.SetTable(&table);
    auto column = [](const char* field, const char* title) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        return c;
    };
    grid.SetColumns({column("CODE", "Code"), column("NAME", "Name")});
    TDataGridSorting sorting(grid);
    TManage manage;
    // A missing grid must be accepted without harm.
    manage.SetupGrid(nullptr);
    manage.SetupGrid(&sorting);
    manage.SetupGrid(&sorting);   // set up twice: a click still sorts once

    const struct {
        int column;
        QStringList names;
        const char* last;
    } clicks[] = {
        {1, {"Alder", "birch", "cedar"}, "NAME"},
        {1, {"cedar", "birch", "Alder"}, "NAME"},
        {0, {"Alder", "birch", "cedar"}, "CODE"},
        {0, {"cedar", "birch", "Alder"}, "CODE"},
        {1, {"Alder", "birch", "cedar"}, "NAME"},
    };
    for (const auto& c : clicks) {
        emit grid.horizontalHeader()->sectionClicked(c.column);
        EXPECT_EQ(Column(table, QStringLiteral("NAME")), c.names) << c.column;
        EXPECT_EQ(manage.LastSortField(), QString::fromLatin1(c.last));
    }

    // The sorted title is drawn by the manager, the others by the grid.
    QImage image(200, 24, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The flag goes in as true and comes back false when the manager has painted the title itself.
    // After the last click NAME is the sorted column, so only its title is taken over.
    bool defaultDrawing = true;
    manage.DrawGridTitle(sorting, painter, defaultDrawing, QRect(0, 0, 100, 24), TGridTitle{"NAME", "Name", Qt::AlignLeft});
    EXPECT_FALSE(defaultDrawing);
    defaultDrawing = true;
    manage.DrawGridTitle(sorting, painter, defaultDrawing, QRect(100, 0, 100, 24), TGridTitle{"CODE", "Code", Qt::AlignLeft});
    EXPECT_TRUE(defaultDrawing);
    grid.resize(300, 120);
    EXPECT_FALSE(grid.grab().isNull());   // the title row paints through the manager
}

TEST_F(ShellTest, PathValuesFollowTheObjectsAlongThePath)
{
    LogInWithArguments();
    TEzAggregableObject* clerk = Manage().CurrentEmployee();
    // Created without an id or any data, so its path breaks off at Company.
    auto stranger = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEEmployee"));
    const struct {
        TEzAggregableObject* object;
        const char* path;
        const char* text;
    } cases[] = {
        {clerk, "Name", "Clerk"},
        {clerk, "Company.Name", "Harbor Lane Consulting"},
        {stranger.get(), "Company.Name", ""},   // no company on the way
        {nullptr, "Name", ""},
    };
    for (const auto& c : cases) {
        // The text starts with a value that no case expects, so an empty result proves that it was
        // overwritten and not just left alone.
        QString text = QStringLiteral("old");
        Manage().GetPathValue(c.object, QString::fromLatin1(c.path), text);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.path;
    }
}

}  // namespace
