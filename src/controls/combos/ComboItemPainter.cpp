/*
 * Draws the tab-column items and the closed face for combo boxes that keep their own texts and
 * widths. DrawItemColumns and ColumnLefts step from column to column by the same rule, so a box
 * can compute the text positions first and still get separator lines that fall between the texts.
 * The delegate hands each row of the list back to the box's own draw function.
 */
#include "controls/combos/ComboItemPainter.h"

#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>

namespace lw::controls {

void DrawItemColumns(QPainter& painter, const QWidget& combo, const QRect& rect, const QStringList& texts,
                     const QVector<int>& lefts, const QVector<int>& widths, TColumnLines lines, const QColor& textColor,
                     const std::function<void(int column)>& afterColumn)
{
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    int x = rect.left();
    for (int i = 0; i < texts.size(); ++i) {
        painter.setPen(textColor);
        // A column without a given left starts 4 pixels after the column's edge, as ColumnLefts
        // would place it.
        const int textLeft = lefts.value(i, x + 4);
        painter.drawText(QRect(textLeft, rect.top(), std::max(0, rect.right() - textLeft), rect.height()), flags, texts.at(i));
        if (afterColumn)
            afterColumn(i);
        if (!widths.isEmpty()) {
            const int width = widths.value(i);
            x += width > 0 ? width : ZeroColumnAdvance;
        }
        if (lines != TColumnLines::None) {
            painter.setPen(combo.palette().color(QPalette::Mid));
            // The last column gets no separator on its right.
            if (i + 1 < texts.size())
                painter.drawLine(x, rect.top(), x, rect.bottom());
            if (lines == TColumnLines::Cells)
                painter.drawLine(rect.left(), rect.bottom(), rect.right() - 1, rect.bottom());
        }
    }
}

QVector<int> ColumnLefts(int columns, int left, int firstOffset, const QVector<int>& widths)
{
    QVector<int> lefts;
    int x = left;
    int offset = firstOffset;
    for (int i = 0; i < columns; ++i) {
        // With left 0, first offset 2 and widths 60, 0 and 40 the texts start at 2, 64 and 194:
        // the zero width advances 130.
        lefts << x + offset;
        offset = 4;
        if (!widths.isEmpty()) {
            const int width = widths.value(i);
            x += width > 0 ? width : ZeroColumnAdvance;
        }
    }
    return lefts;
}

void PaintComboFace(QComboBox& combo, QStyleOptionComboBox& option, const QString& text)
{
    QStylePainter painter(&combo);
    // Replaces the text the option came with, which for these boxes may hold raw tabs.
    option.currentText = text;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    FDraw(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
}

}  // namespace lw::controls
