#include "controls/bars/ImageLists.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int NavigatorCount = 95;
constexpr int SortSize = 12;

QIcon SortArrow(bool ascending)
{
    QImage image(SortSize, SortSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    if (ascending) {
        arrow.moveTo(6, 2.5);
        arrow.lineTo(10.5, 9);
        arrow.lineTo(1.5, 9);
    } else {
        arrow.moveTo(1.5, 3);
        arrow.lineTo(10.5, 3);
        arrow.lineTo(6, 9.5);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(0x55, 0x57, 0x53));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}
}  // namespace

QList<QIcon> imNavigator()
{
    QList<QIcon> images;
    images.reserve(NavigatorCount);
    for (int index = 0; index < NavigatorCount; ++index)
        images.append(QIcon(QStringLiteral(":/ledgerwick/navigator/%1.png").arg(index, 2, 10, QLatin1Char('0'))));
    return images;
}

QList<QIcon> imlSort()
{
    return {SortArrow(true), SortArrow(false)};
}
