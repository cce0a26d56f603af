#include "controls/bars/ImageLists.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStyle>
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

// The icon `load` makes, made when it is first drawn or measured. Whether it is null is
// answered by `isNull`, when given, until then: buttons ask it of every icon to size themselves.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> load, std::function<bool()> isNull)
        : FLoad(std::move(load)), FIsNull(std::move(isNull))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return Loaded().actualSize(size, mode, state); }
    // `size` is in device pixels here: the icon asking scales the answer itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return Loaded().pixmap(size, 1.0, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return Loaded().availableSizes(mode, state); }
    bool isNull() override { return FLoad && FIsNull ? FIsNull() : Loaded().isNull(); }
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
    std::function<bool()> FIsNull;
    QIcon FIcon;
};
}  // namespace

QIcon DeferredIcon(std::function<QIcon()> load)
{
    return QIcon(new DeferredIconEngine(std::move(load), {}));
}

namespace {
// A style's pictures as it made them, a child of the style so that they go with it.
class StandardIconCache final : public QObject {
public:
    explicit StandardIconCache(QObject* style) : QObject(style) { setObjectName(QStringLiteral("lwStandardIcons")); }
    QHash<int, QIcon> Icons;
};
}  // namespace

QIcon SharedStandardIcon(const QStyle* style, QStyle::StandardPixmap picture)
{
    if (!style)
        return QIcon();
    auto* owner = const_cast<QStyle*>(style);
    auto* cache = dynamic_cast<StandardIconCache*>(
        owner->findChild<QObject*>(QStringLiteral("lwStandardIcons"), Qt::FindDirectChildrenOnly));
    if (!cache)
        cache = new StandardIconCache(owner);
    auto found = cache->Icons.constFind(int(picture));
    if (found == cache->Icons.constEnd())
        found = cache->Icons.insert(int(picture), style->standardIcon(picture));
    return *found;
}

QIcon DeferredFileIcon(const QString& file)
{
    return QIcon(new DeferredIconEngine([file] { return QIcon(file); }, [file] { return !QFile::exists(file); }));
}

namespace {
// The navigator pictures of the application, a child of it so that they go with it.
class NavigatorImageCache final : public QObject {
public:
    explicit NavigatorImageCache(QObject* application) : QObject(application) { setObjectName(QStringLiteral("lwNavigatorImages")); }
    QList<QIcon> Icons;
};

QList<QIcon> MakeNavigatorImages()
{
    QList<QIcon> images;
    images.reserve(NavigatorCount);
    for (int index = 0; index < NavigatorCount; ++index)
        images.append(DeferredFileIcon(QStringLiteral(":/ledgerwick/navigator/%1.png").arg(index, 2, 10, QLatin1Char('0'))));
    return images;
}
}  // namespace

// The main window holds every navigator image at start, and a session shows only a few.
// They are one set for the application: a picture is read and scaled once, not again by
// each main window of a log-off and log-on.
QList<QIcon> imNavigator()
{
    QObject* application = QCoreApplication::instance();
    if (!application)
        return MakeNavigatorImages();
    auto* cache = dynamic_cast<NavigatorImageCache*>(
        application->findChild<QObject*>(QStringLiteral("lwNavigatorImages"), Qt::FindDirectChildrenOnly));
    if (!cache) {
        cache = new NavigatorImageCache(application);
        cache->Icons = MakeNavigatorImages();
    }
    return cache->Icons;
}

QList<QIcon> imlSort()
{
    return {SortArrow(true), SortArrow(false)};
}
