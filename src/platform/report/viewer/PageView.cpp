/*
 * Draws one document page in a widget whose fixed size is the page extent times the scale. Show
 * stores what to draw, resizes the widget and schedules a repaint; paintEvent works from those
 * stored values.
 */
#include "platform/report/viewer/PageView.h"

#include "platform/report/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace lw::report {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PageView::Show(std::shared_ptr<const Document> document, int pageIndex, double pixelsPerPoint, QRectF highlight)
{
    FDocument = std::move(document);
    FPageIndex = pageIndex;
    FScale = pixelsPerPoint;
    FHighlight = highlight;
    const QSizeF extent = FDocument ? FDocument->PageExtent() : QSizeF();
    // A page of 600 by 800 points at scale 1.5 takes 900 by 1200 pixels; without a document the
    // size falls to 1 by 1.
    setFixedSize(std::max(1, qRound(extent.width() * FScale)), std::max(1, qRound(extent.height() * FScale)));
    update();
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!FDocument || FPageIndex < 0)
        return;
    painter.setClipRect(event->rect());
    painter.scale(FScale, FScale);
    PagePainter(painter, *FDocument).Paint(FPageIndex);
    // The painter is already scaled, so the highlight stays in points; painted last and
    // translucent, it lets the text show through.
    if (!FHighlight.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(FHighlight, QColor(255, 220, 0, 110));
    }
}

}  // namespace lw::report
