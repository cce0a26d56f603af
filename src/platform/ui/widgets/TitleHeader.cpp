/*
 * Draws header sections in two steps, button and label, with a custom painter called between them;
 * without a painter QHeaderView draws everything.
 */
#include "platform/ui/widgets/TitleHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace lw::ui {

TitleHeader::TitleHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void TitleHeader::SetPainter(Painter painter)
{
    FPainter = std::move(painter);
    viewport()->update();
}

void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!FPainter) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    // The style draws within the option's rectangle, which the init calls do not set to this
    // section.
    option.rect = rect;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->restore();
    bool defaultDrawing = true;
    painter->save();
    // Save and restore around the call keep a pen, font or clip the painter sets out of the label
    // drawn next.
    FPainter(*painter, defaultDrawing, rect, logicalIndex);
    painter->restore();
    if (defaultDrawing)
        style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
}

}  // namespace lw::ui
