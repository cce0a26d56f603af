/*
 * Turns a click on a column title into a sort of the data set and draws the matching arrow in that
 * title. The direction is not kept here but read back from the data set, so the next click and the
 * next repaint agree on it. SortByTitle writes the sort, TitleArrow derives the arrow from it, and
 * PaintGridTitle draws that arrow where LayoutSortedTitle puts it. RouteTitles connects a grid's
 * header to the handlers its caller supplies, and it is for those handlers to call the other
 * functions.
 */
#include "controls/grids/GridTitleSort.h"
#include "controls/bars/ImageLists.h"

#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/TitleHeader.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Lies just above the 16 bits that hold the field position: position 3 is stored as 3 when
// ascending and as 65539 when descending.
constexpr int DescendingBit = 65536;

// The first word of a sort text and what follows its first blank.
void SplitSort(const QString& sort, QString& first, QString& rest)
{
    // "Name DESC" gives "Name" and "DESC"; a text without a blank is all first word and leaves the
    // rest empty.
    const qsizetype blank = sort.indexOf(QLatin1Char(' '));
    first = blank < 0 ? sort : sort.left(blank);
    rest = blank < 0 ? QString() : sort.mid(blank + 1);
}

// 1-based position of the field definition of exactly that name; 0 when absent.
int FieldPosition(const lw::db::RecordSet& set, const QString& fieldName)
{
    const auto& defs = set.FieldDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].Name == fieldName)
            return i + 1;
    return 0;
}

}  // namespace

bool SortByTitle(lw::db::RecordSet* dataSet, const QString& fieldName)
{
    if (!dataSet)
        return false;
    if (auto* memory = dynamic_cast<lw::db::MemTable*>(dataSet)) {
        const int position = FieldPosition(*memory, fieldName);
        const int tag = memory->Tag();
        // Descending needs the same field and no descending bit yet. With tag 3, a click on field
        // 3 stores 3 + 65536 = 65539; the next click finds the bit set and stores 3 again.
        const bool descending = (tag & 0xFFFF) == position && tag < DescendingBit;
        memory->SetTag(position + DescendingBit * int(descending));
        memory->SetSort(fieldName + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        return true;
    }
    QString first, rest;
    SplitSort(dataSet->Sort(), first, rest);
    // Only "Name ASC" turns into "Name DESC". Another field, a descending sort or an empty sort
    // text starts with ascending.
    const bool toggle = !dataSet->Sort().isEmpty() && first == fieldName && rest == QLatin1String("ASC");
    dataSet->SetSort(fieldName + (toggle ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    return true;
}

TTitleArrow TitleArrow(const lw::db::RecordSet* dataSet, const QString& lastSortField, const QString& fieldName)
{
    if (!dataSet)
        return TTitleArrow::None;
    if (const auto* memory = dynamic_cast<const lw::db::MemTable*>(dataSet)) {
        if (lastSortField != fieldName)
            return TTitleArrow::None;
        if (memory->Tag() == 0)
            return TTitleArrow::AsGridSet;
        // The shift drops the field position and leaves the direction: 65539 >> 16 is 1, 3 >> 16
        // is 0.
        return (memory->Tag() >> 16) != 0 ? TTitleArrow::Descending : TTitleArrow::Ascending;
    }
    QString first, rest;
    SplitSort(dataSet->Sort(), first, rest);
    if (dataSet->Sort().isEmpty() || first != fieldName)
        return TTitleArrow::None;
    return dataSet->Sort().contains(QLatin1String(" ASC")) ? TTitleArrow::Ascending : TTitleArrow::Descending;
}

TTitleLayout LayoutSortedTitle(const QRect& rect, Qt::Alignment alignment, int textWidth)
{
    // Right edges are exclusive here, as the title cell's rectangle has them.
    const int left = rect.left();
    const int right = rect.left() + rect.width();
    TTitleLayout layout;
    layout.Arrow.setY(rect.top() + (rect.height() - SortArrowHeight) / 2);
    if (alignment & Qt::AlignHCenter) {
        // In a cell from 0 to 100, a text 40 wide starts at 30 and its arrow at 6. A text 60 wide
        // would start at 20 with the arrow at -4, so the arrow is held at 4 and the text moves to
        // 24.
        int text = (right + left - textWidth) / 2;
        int arrow = text - 24;
        if (arrow < left + 4) {
            arrow = left + 4;
            text = left + 24;
        }
        layout.Arrow.setX(arrow);
        layout.TextLeft = text;
    } else if (alignment & Qt::AlignRight) {
        layout.Arrow.setX(std::max(right - textWidth - 24, left + 4));
        layout.TextLeft = left + 24;
    } else {
        layout.Arrow.setX(left + 4);
        layout.TextLeft = left + 24;
    }
    return layout;
}

void PaintGridTitle(QPainter& canvas, bool& defaultDrawing, const QRect& rect, const TGridTitle& title, TTitleArrow arrow)
{
    if (arrow == TTitleArrow::None) {
        defaultDrawing = true;
        return;
    }
    // Leaves defaultDrawing as the caller passed it, whereas None sets it to true.
    if (arrow == TTitleArrow::AsGridSet)
        return;
    defaultDrawing = false;
    QRect cell = rect;
    cell.setRight(cell.right() - 4);
    const QFontMetrics metrics(canvas.font());
    const TTitleLayout layout = LayoutSortedTitle(cell, title.Alignment, metrics.horizontalAdvance(title.DisplayName));
    // Loaded at the first sorted title painted and kept for later ones; index 0 is the ascending
    // picture, 1 the descending one.
    static const QList<QIcon> arrows = imlSort();
    const QIcon& image = arrows.at(arrow == TTitleArrow::Descending ? 1 : 0);
    image.paint(&canvas, QRect(layout.Arrow, QSize(SortArrowHeight, SortArrowHeight)));
    // QRect::right() is the last pixel inside, hence the + 1. A cell narrower than the arrow's
    // space gives width 0, not a negative one.
    const QRect text(layout.TextLeft, cell.top(), std::max(0, cell.right() - layout.TextLeft + 1), cell.height());
    canvas.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    metrics.elidedText(title.DisplayName, Qt::ElideRight, text.width()));
}

lw::db::RecordSet* TDataGridSorting::SortDataSet() const
{
    return FGrid.Table();
}

void TDataGridSorting::RouteTitles(TitleClick click, TitleDraw draw)
{
    lw::ui::DataGrid* grid = &FGrid;
    grid->horizontalHeader()->setSectionsClickable(true);
    // Drops the connection of an earlier call, so that routing twice does not report a click
    // twice.
    QObject::disconnect(FClicks);
    // Captures the grid and not this object, so the handlers do not depend on the object's
    // lifetime. The columns are read at each call, so a later change of columns is followed.
    auto fieldOf = [grid](int column) {
        const auto& columns = grid->GridModel()->Columns();
        return column >= 0 && column < columns.size() ? columns[column].FieldName : QString();
    };
    FClicks = QObject::connect(grid, &lw::ui::DataGrid::TitleClicked, grid, [fieldOf, click](int column) {
        // A column without a field name, or an index outside the columns, has nothing to sort by
        // and is ignored.
        const QString field = fieldOf(column);
        if (!field.isEmpty())
            click(field);
    });
    grid->Titles()->SetPainter([grid, fieldOf, draw](QPainter& canvas, bool& defaultDrawing, const QRect& rect, int column) {
        const auto& columns = grid->GridModel()->Columns();
        if (column < 0 || column >= columns.size())
            return;
        draw(canvas, defaultDrawing, rect, TGridTitle{fieldOf(column), columns[column].Title, Qt::AlignLeft});
    });
}
