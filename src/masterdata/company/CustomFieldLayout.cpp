/*
 * Computes rectangles and tab positions for field controls from plain numbers, keeping no state
 * between calls. The codes ResizeMode answers are the modes DragStep takes, and DragStep applies a
 * movement in whole grid steps while Nudge takes it pixel by pixel. PlaceNewField fits a control
 * into the area first and leaves the final position to Snap. AutoAlign and TabOrderByColumn both
 * walk the fields in the order of ByEditorLeft; aligning first gives the tab order columns whose
 * editors start at exactly the same pixel.
 */
#include "masterdata/company/CustomFieldLayout.h"

#include <algorithm>
#include <numeric>

namespace CustomFieldLayout {

namespace {

// The nearest grid line from origin; exactly half way goes to the lower one.
int Nearest(int value, int origin)
{
    const int offset = value - origin;
    // Rounds down for negative offsets too, where plain division would round towards zero, so rest
    // stays within 0 to 7. Value 2 from origin 5 has offset -3, below -1 and rest 5, and so lands
    // on 5.
    const int below = offset >= 0 ? offset / Grid : -((-offset + Grid - 1) / Grid);
    const int rest = offset - below * Grid;
    // Rest 4 stays below and rest 5 goes up: from origin 5, 17 becomes 13 and 18 becomes 21. A
    // value therefore rises by at most 3 pixels.
    return origin + (rest > Grid / 2 ? below + 1 : below) * Grid;
}

// Whole grid steps of a movement, towards zero.
int Steps(int pixels)
{
    return pixels / Grid;
}

// Answers indexes into fields rather than boxes, so results can be written back in the caller's
// order. The stable sort keeps fields with equal editor positions in their given order.
QVector<int> ByEditorLeft(const QVector<TFieldBox>& fields)
{
    QVector<int> order(fields.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return fields[a].EditorLeft() < fields[b].EditorLeft(); });
    return order;
}

}  // namespace

QPoint Snap(QPoint topLeft, const TArea& area)
{
    int left = Nearest(topLeft.x(), OriginX);
    int top = Nearest(topLeft.y(), OriginY);
    if (left < OriginX)
        left = OriginX;
    if (left > area.Box.width() - 5)
        left -= Grid;
    if (top < OriginY)
        top = OriginY;
    if (top > area.UsableBottom())
        top -= 1;
    return {left, top};
}

int ResizedHeight(int oldHeight, int newHeight)
{
    if (newHeight <= ControlHeight)
        return ControlHeight;
    // 22 and 23 are never answered: a control of height 21 dragged to 22 jumps to 24, one of
    // height 30 dragged to 23 drops to 21.
    if (newHeight < 24)
        return oldHeight <= ControlHeight ? 24 : ControlHeight;
    return newHeight;
}

QRect DragStep(const QRect& control, QPoint movement, int mode, const TArea& area)
{
    // Movement short of a full step is dropped: 15 pixels count as 8, and -7 as 0.
    const int dx = Steps(movement.x()) * Grid, dy = Steps(movement.y()) * Grid;
    if (dx == 0 && dy == 0)
        return control;
    const int right = area.Box.width() - 5, bottom = area.UsableBottom();
    int left = control.left(), top = control.top(), width = control.width(), height = control.height();
    switch (mode) {
    case 0:
        // Each axis is tested on its own, so a control stopped at the right edge can still slide
        // up or down.
        if (left + dx > 4 && left + dx + width <= right)
            left += dx;
        if (top + dy > 14 && top + dy + height <= bottom)
            top += dy;
        break;
    case 1:
        // Left and width change by opposite amounts, which holds the right edge still; the width
        // may not fall below 16.
        if (left + dx > 4 && width - dx >= 2 * Grid) {
            left += dx;
            width -= dx;
        }
        break;
    case 2:
        if (left + width + dx <= right && width + dx >= 2 * Grid)
            width += dx;
        break;
    case 3: {
        const int newHeight = ResizedHeight(height, height - dy);
        // The top is derived from the height actually granted, so the bottom edge stays put even
        // when ResizedHeight adjusts the request. Top 39, height 21 and dy -8 give height 29 and
        // top 31.
        const int newTop = top + height - newHeight;
        if (newTop > 14) {
            top = newTop;
            height = newHeight;
        }
        break;
    }
    case 4: {
        const int newHeight = ResizedHeight(height, height + dy);
        if (top + newHeight <= bottom)
            height = newHeight;
        break;
    }
    default: break;
    }
    return {left, top, width, height};
}

// The left and right edges are tested before top and bottom, so a corner resizes the width. In a
// control 100 wide, x from 95 on answers 2.
int ResizeMode(QPoint p, QSize control)
{
    if (p.x() <= 4)
        return 1;
    if (p.x() >= control.width() - 1 - 4)
        return 2;
    if (p.y() <= 4)
        return 3;
    if (p.y() >= control.height() - 1 - 4)
        return 4;
    return 0;
}

QRect PlaceNewField(QPoint click, int labelWidth, int editorWidth, int height, const TArea& area)
{
    int editorLeft = click.x();
    int top = click.y();
    // The click marks where the editor starts, with the label to its left. The pull-back leaves 9
    // pixels instead of 5 because Snap may push the control up to 3 to the right: in a box 300
    // wide a 96-pixel editor moves to 195 and ends at 291, at most 294 once snapped.
    if (editorLeft + editorWidth > area.Box.width() - 5)
        editorLeft = area.Box.width() - editorWidth - 9;
    // Tested after the right edge, so in a box too narrow for both, the label's left side wins.
    if (editorLeft - labelWidth < 5)
        editorLeft = 5 + labelWidth;
    if (top + height > area.UsableBottom())
        top = area.UsableBottom() - height - 4;
    const QPoint snapped = Snap({editorLeft - labelWidth, top}, area);
    return {snapped.x(), snapped.y(), labelWidth + editorWidth, height};
}

QRect Nudge(const QRect& control, int dx, int dy, const TArea& area)
{
    QRect moved = control.translated(dx, dy);
    // std::clamp needs a lower bound no greater than the upper one; the std::max guarantees that
    // when the control is larger than the area, which then sits at the left or top limit.
    moved.moveLeft(std::clamp(moved.left(), 5, std::max(5, area.Box.width() - 5 - moved.width())));
    moved.moveTop(std::clamp(moved.top(), OriginY, std::max(OriginY, area.UsableBottom() - moved.height())));
    return moved;
}

QVector<QRect> AutoAlign(const QVector<TFieldBox>& fields)
{
    QVector<QRect> rects(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        rects[i] = fields[i].Rect;
    const auto editorLeft = [&](int i) { return rects[i].left() + fields[i].LabelWidth; };
    QVector<int> rest = ByEditorLeft(fields);
    QVector<int> previous;
    while (!rest.isEmpty()) {
        QVector<int> column;
        const int first = editorLeft(rest.front());
        // The 50 pixels count from the column's first editor, not from the neighbour: editors at
        // 100, 140 and 155 give one column of two and a new one starting at 155.
        while (!rest.isEmpty() && editorLeft(rest.front()) - first < 50)
            column.append(rest.takeFirst());
        // previous holds the column to the left, already spread and sorted by top, so the
        // uppermost row within 20 pixels is the one taken over.
        for (int i : column)
            for (int p : previous)
                if (std::abs(rects[i].top() - rects[p].top()) < 20) {
                    rects[i].moveTop(rects[p].top());
                    break;
                }
        const int widest = *std::max_element(column.begin(), column.end(), [&](int a, int b) { return rects[a].width() < rects[b].width(); });
        const int left = editorLeft(widest);
        for (int i : column)
            rects[i].moveLeft(left - fields[i].LabelWidth);
        std::stable_sort(column.begin(), column.end(), [&](int a, int b) { return rects[a].top() < rects[b].top(); });
        if (column.size() >= 2) {
            int gaps = 0;
            for (int k = 1; k < column.size(); ++k)
                gaps += rects[column[k]].top() - (rects[column[k - 1]].top() + rects[column[k - 1]].height());
            // The first row stays and the others follow at the average gap, rounded to whole
            // pixels. Tops 15, 50 and 80 with height 21 have gaps 14 and 9, so the gap is 11 and
            // the tops become 15, 47 and 79. Overlapping rows count as negative gaps.
            const int gap = gaps / int(column.size() - 1);
            for (int k = 1; k < column.size(); ++k)
                rects[column[k]].moveTop(rects[column[k - 1]].top() + rects[column[k - 1]].height() + gap);
        }
        previous = column;
    }
    return rects;
}

QVector<int> TabOrderByColumn(const QVector<TFieldBox>& fields)
{
    QVector<int> order(fields.size(), -1);
    QVector<int> rest = ByEditorLeft(fields);
    int next = 0;
    while (!rest.isEmpty()) {
        // A column here needs exactly equal editor positions; one pixel of difference starts
        // another column.
        const int left = fields[rest.front()].EditorLeft();
        QVector<int> column;
        for (int i : rest)
            if (fields[i].EditorLeft() == left)
                column.append(i);
        std::stable_sort(column.begin(), column.end(), [&](int a, int b) { return fields[a].Rect.top() < fields[b].Rect.top(); });
        for (int i : column) {
            // The result is indexed by field and holds its position. Editors at 101, 101 and 205
            // with tops 39, 15 and 15 answer 1, 0, 2.
            order[i] = next++;
            rest.removeOne(i);
        }
    }
    return order;
}

}  // namespace CustomFieldLayout
