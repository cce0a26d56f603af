/*
 * Draws the tick and the filter funnel in code with QPainter, so no image files are needed. The
 * tick is built once and shared, while a funnel is drawn anew for each call with the mark asked
 * for. Both need a running QGuiApplication, as QPixmap does.
 */
#include "reports/windows/RegisterPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace lw::reports {

const QPixmap& TickImage()
{
    static const QPixmap tick = [] {
        QPixmap image(16, 16);
        // A new pixmap has undefined content, so it is cleared before drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        return image;
    }();
    return tick;
}

QPixmap FunnelImage(FunnelMark mark)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath funnel;
    funnel.moveTo(2, 2);
    funnel.lineTo(14, 2);
    funnel.lineTo(9.5, 8);
    funnel.lineTo(9.5, 14);
    funnel.lineTo(6.5, 12);
    funnel.lineTo(6.5, 8);
    funnel.closeSubpath();
    painter.setPen(QPen(QColor(40, 40, 90), 1));
    painter.setBrush(QColor(120, 150, 220));
    painter.drawPath(funnel);
    // The marks come last so that they lie over the funnel, in the lower right corner from 9 to
    // 15. None matches neither branch and leaves it plain.
    if (mark == FunnelMark::Crossed) {
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(QPointF(9, 9), QPointF(15, 15));
        painter.drawLine(QPointF(15, 9), QPointF(9, 15));
    } else if (mark == FunnelMark::Plus) {
        painter.setPen(QPen(QColor(0, 120, 0), 2));
        painter.drawLine(QPointF(12, 9), QPointF(12, 15));
        painter.drawLine(QPointF(9, 12), QPointF(15, 12));
    }
    return image;
}

}  // namespace lw::reports
