#include "controls/bars/ImageLists.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <utility>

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

// An image read from its file when it is first drawn or measured: the main window holds
// every navigator image at start, and a session shows only a few of them.
class DeferredFileIconEngine final : public QIconEngine {
public:
    explicit DeferredFileIconEngine(QString file) : FFile(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return Loaded().actualSize(size, mode, state); }
    // `size` is in device pixels here: the icon asking scales the answer itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return Loaded().pixmap(size, 1.0, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return Loaded().availableSizes(mode, state); }
    bool isNull() override { return Loaded().isNull(); }
    QString key() const override { return QStringLiteral("DeferredFileIconEngine"); }
    QIconEngine* clone() const override { return new DeferredFileIconEngine(*this); }

private:
    const QIcon& Loaded()
    {
        if (!FRead) {
            FIcon = QIcon(FFile);
            FRead = true;
        }
        return FIcon;
    }

    QString FFile;
    QIcon FIcon;
    bool FRead = false;
};
}  // namespace

QList<QIcon> imNavigator()
{
    QList<QIcon> images;
    images.reserve(NavigatorCount);
    for (int index = 0; index < NavigatorCount; ++index)
        images.append(QIcon(new DeferredFileIconEngine(QStringLiteral(":/ledgerwick/navigator/%1.png").arg(index, 2, 10, QLatin1Char('0')))));
    return images;
}

QList<QIcon> imlSort()
{
    return {SortArrow(true), SortArrow(false)};
}
