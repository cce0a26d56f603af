#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Where the custom fields go on their panel: an 8 x 8 grid from (5, 15), kept inside
// the group box and above its bottom panel (widget-free).
namespace CustomFieldLayout {

inline constexpr int Grid = 8;
inline constexpr int OriginX = 5;
inline constexpr int OriginY = 15;
inline constexpr int ControlHeight = 21;
inline constexpr int EditorWidth = 96;

// The box a field control lies in: the group box's size and its bottom panel's height.
struct TArea {
    QSize Box;
    int Panel = 25;
    int UsableBottom() const { return Box.height() - Panel - 5; }
};

// A field control: its rectangle and the width of its label (the editor is the rest).
struct TFieldBox {
    QRect Rect;
    int LabelWidth = 0;
    int EditorLeft() const { return Rect.left() + LabelWidth; }
};

// The top-left snapped to the nearest grid column and row (half way: the lower one), then
// kept inside the area.
QPoint Snap(QPoint topLeft, const TArea& area);
// A height after a resize: never below 21 and never between 21 and 24 (from 21 it grows
// to 24, from above it shrinks to 21).
int ResizedHeight(int oldHeight, int newHeight);
// A drag step: the movement in whole grid steps (none: the control stays); a coordinate
// that would leave the area stays as it was. mode 0 moves, 1 to 4 resize by the left,
// right, top or bottom edge, the opposite edge kept.
QRect DragStep(const QRect& control, QPoint movement, int mode, const TArea& area);
// The resize mode at a point inside a control of that size (0 move, 1 left, 2 right,
// 3 top, 4 bottom edge).
int ResizeMode(QPoint point, QSize control);
// A new field's control at the right-click position: its editor pulled inside the right
// edge, its label inside the left edge, above the bottom panel, then snapped.
QRect PlaceNewField(QPoint click, int labelWidth, int editorWidth, int height, const TArea& area);
// The keyboard's move by (dx, dy) pixels, kept 5 pixels inside the left, right and bottom
// edges and 15 below the top.
QRect Nudge(const QRect& control, int dx, int dy, const TArea& area);
// Auto Align: columns of controls whose editors start within 50 pixels of the column's
// first, tops within 20 pixels of the previous column's taken over, editors aligned on the
// widest control's, rows spread evenly. Answers the new rectangles in the given order.
QVector<QRect> AutoAlign(const QVector<TFieldBox>& fields);
// The tab order of each field: column by column (by editor left), top to bottom, from 0.
QVector<int> TabOrderByColumn(const QVector<TFieldBox>& fields);

}  // namespace CustomFieldLayout
