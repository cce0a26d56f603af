#include "controls/bars/ImageLists.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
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

// The icon `load` makes, made when it is first drawn or measured.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> load) : FLoad(std::move(load)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return Loaded().actualSize(size, mode, state); }
    // `size` is in device pixels here: the icon asking scales the answer itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return Loaded().pixmap(size, 1.0, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return Loaded().availableSizes(mode, state); }
    bool isNull() override { return Loaded().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Loaded()
    {
        if (FLoad) {
            FIcon = FLoad();
            FLoad = nullptr;
        }
        return FIcon;
    }

    std::function<QIcon()> FLoad;
    QIcon FIcon;
};
}  // namespace

QIcon DeferredIcon(std::function<QIcon()> load)
{
    return QIcon(new DeferredIconEngine(std::move(load)));
}

// The main window holds every navigator image at start, and a session shows only a few.
QList<QIcon> imNavigator()
{
    QList<QIcon> images;
    images.reserve(NavigatorCount);
    for (int index = 0; index < NavigatorCount; ++index)
        images.append(DeferredIcon([file = QStringLiteral(":/ledgerwick/navigator/%1.png").arg(index, 2, 10, QLatin1Char('0'))] {
            return QIcon(file);
        }));
    return images;
}

QList<QIcon> imlSort()
{
    return {SortArrow(true), SortArrow(false)};
}
