#pragma once

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>
#include <functional>

class QComboBox;
class QStyleOptionComboBox;
class QPainter;

// The drawing the combo box of business objects and the data-set combo box share:
// items of tab-separated columns, and the edit part showing one text.
namespace lw::controls {

// A column of zero width advances this far.
inline constexpr int ZeroColumnAdvance = 130;

enum class TColumnLines { None, Separators, Cells };

// Draws the columns of an item (its background drawn already): each text from its
// left, the next column starting a column width on (none given: columns do not
// advance), with separator lines, or separators and a line under the row.
// afterColumn runs after each column's text (to draw a picture beside it).
void DrawItemColumns(QPainter& painter, const QWidget& combo, const QRect& rect, const QStringList& texts,
                     const QVector<int>& lefts, const QVector<int>& widths, TColumnLines lines, const QColor& textColor,
                     const std::function<void(int column)>& afterColumn = {});

// Where each column's text starts: first offset for the first column, 4 for the others.
QVector<int> ColumnLefts(int columns, int left, int firstOffset, const QVector<int>& widths);

// Paints the box's closed face (option: as the box initialised it) with text in its edit part.
void PaintComboFace(QComboBox& combo, QStyleOptionComboBox& option, const QString& text);

// Draws a box's items with its own function and sizes them by it.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    using DrawItem = std::function<void(QPainter& painter, int index, const QRect& rect, bool selected)>;
    using ItemSize = std::function<QSize()>;

    TComboItemDelegate(QObject* parent, DrawItem draw, ItemSize size)
        : QStyledItemDelegate(parent), FDraw(std::move(draw)), FSize(std::move(size))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return FSize(); }

private:
    DrawItem FDraw;
    ItemSize FSize;
};

}  // namespace lw::controls
