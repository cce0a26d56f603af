#pragma once

#include <QMetaObject>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
namespace lw::db {
class RecordSet;
}
namespace lw::ui {
class DataGrid;
}

// A column title as the manager draws it.
struct TGridTitle {
    QString FieldName;
    QString DisplayName;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// A grid whose rows the manager sorts by a click on a column title (IManage::SetupGrid).
class ISortGrid {
public:
    using TitleClick = std::function<void(const QString& fieldName)>;
    using TitleDraw = std::function<void(QPainter& canvas, bool& defaultDrawing, const QRect& rect, const TGridTitle& title)>;

    virtual ~ISortGrid() = default;
    // The data set shown; nullptr while none is open. An lw::db::MemTable keeps its
    // sort in its Tag, any other set in its sort text.
    virtual lw::db::RecordSet* SortDataSet() const = 0;
    // From now on title clicks and the painting of each title go to these.
    virtual void RouteTitles(TitleClick click, TitleDraw draw) = 0;
};

// How a title shows the sort of its column.
enum class TTitleArrow { None, Ascending, Descending, AsGridSet };

// A click on a field's title: sorts by it ascending, or descending when it is already
// sorted ascending by it. False (nothing changes) without a data set.
bool SortByTitle(lw::db::RecordSet* dataSet, const QString& fieldName);
// The arrow a field's title shows; lastSortField is the field the manager sorted last.
TTitleArrow TitleArrow(const lw::db::RecordSet* dataSet, const QString& lastSortField, const QString& fieldName);

// Where the arrow (12 pixels high) and the text of a sorted title go; rect is the
// title's cell with its right edge already moved 4 pixels left.
struct TTitleLayout {
    QPoint Arrow;
    int TextLeft = 0;
};
constexpr int SortArrowHeight = 12;
TTitleLayout LayoutSortedTitle(const QRect& rect, Qt::Alignment alignment, int textWidth);
// Draws a sorted title (clearing defaultDrawing); None and AsGridSet leave it to the grid.
void PaintGridTitle(QPainter& canvas, bool& defaultDrawing, const QRect& rect, const TGridTitle& title, TTitleArrow arrow);

// A data grid over an in-memory table as a sortable grid: its title row takes the
// clicks and has its titles painted through the handlers. Lives no longer than the grid.
class TDataGridSorting : public ISortGrid {
public:
    explicit TDataGridSorting(lw::ui::DataGrid& grid) : FGrid(grid) {}
    lw::db::RecordSet* SortDataSet() const override;
    void RouteTitles(TitleClick click, TitleDraw draw) override;

private:
    lw::ui::DataGrid& FGrid;
    QMetaObject::Connection FClicks;
};
