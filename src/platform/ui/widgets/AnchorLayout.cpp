/*
 * Positions the children of one container from the geometry recorded when they were registered.
 * Set stores a child's geometry together with the container's size, and Apply computes all
 * placements from those stored values, so repeated resizes do not accumulate rounding errors.
 * Apply runs when an aligned child is set, on the container's resize through the event filter, and
 * from the layout of an enclosing container.
 */
#include "platform/ui/widgets/AnchorLayout.h"

#include <QEvent>

namespace lw::ui {

AnchorLayout::AnchorLayout(QWidget* container) : QObject(container), FContainer(container)
{
    container->installEventFilter(this);
}

AnchorLayout::Align AnchorLayout::AlignFromText(const QString& text)
{
    if (text == QLatin1String("Top"))
        return Align::Top;
    if (text == QLatin1String("Bottom"))
        return Align::Bottom;
    if (text == QLatin1String("Left"))
        return Align::Left;
    if (text == QLatin1String("Right"))
        return Align::Right;
    if (text == QLatin1String("Client"))
        return Align::Client;
    return Align::None;
}

AnchorLayout* AnchorLayout::Of(QWidget* container)
{
    // Only direct children are searched, so a layout belonging to a nested container is not
    // mistaken for this one.
    if (auto* layout = container->findChild<AnchorLayout*>(QString(), Qt::FindDirectChildrenOnly))
        return layout;
    return new AnchorLayout(container);
}

void AnchorLayout::Set(QWidget* child, Align align, int anchors)
{
    // Removing first keeps one entry per child and moves it to the end, which matters because
    // children of the same alignment are stacked in list order. The child must already have its
    // intended geometry and the container its matching size, as both become the baseline.
    Remove(child);
    FItems.push_back({child, align, anchors, child->geometry(), FContainer->size()});
    if (align != Align::None)
        Apply();
}

void AnchorLayout::Remove(QWidget* child)
{
    // Entries whose widget has been deleted are dropped on the same pass.
    std::erase_if(FItems, [child](const Item& item) { return !item.Widget || item.Widget == child; });
}

namespace {

// One axis of an unaligned child: position and size from its anchors.
std::pair<int, int> Follow(int pos, int size, int designExtent, int extent, bool nearAnchor, bool farAnchor)
{
    // For an extent going from 200 to 300, grown is 100. With both anchors a size of 50 becomes
    // 150; with the far anchor alone a position of 140 becomes 240; with the near anchor alone
    // nothing changes.
    const int grown = extent - designExtent;
    if (nearAnchor && farAnchor)
        return {pos, std::max(0, size + grown)};
    if (farAnchor)
        return {pos + grown, size};
    if (nearAnchor || designExtent <= 0)
        return {pos, size};
    // With neither anchor the centre keeps its proportion: position 80 and size 40 in 200 have
    // their centre at 100, which moves to 150 in 300, giving position 130. The test above has
    // ruled out division by zero.
    const double centre = (pos + size / 2.0) * extent / designExtent;
    return {int(centre - size / 2.0 + 0.5), size};
}

}  // namespace

void AnchorLayout::Apply()
{
    // What is still free; each aligned child cuts its strip off it. Tops and bottoms go first and
    // so span the full width, while lefts and rights get only the height between them.
    QRect rest(QPoint(0, 0), FContainer->size());
    const Align order[] = {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client};
    for (Align kind : order)
        for (Item& item : FItems) {
            // A child taken elsewhere (an in-place editor) is no longer placed here.
            if (!item.Widget || item.Kind != kind || item.Widget->parentWidget() != FContainer)
                continue;
            QWidget* w = item.Widget;
            switch (kind) {
            case Align::Top:
                w->setGeometry(rest.left(), rest.top(), rest.width(), item.Design.height());
                rest.setTop(rest.top() + item.Design.height());
                break;
            case Align::Bottom:
                // QRect::bottom() is the last row inside, hence the + 1: in a container 100 high,
                // a child of 10 is placed at 99 + 1 - 10 = 90, and the free area then ends at row
                // 89.
                w->setGeometry(rest.left(), rest.bottom() + 1 - item.Design.height(), rest.width(), item.Design.height());
                rest.setBottom(rest.bottom() - item.Design.height());
                break;
            case Align::Left:
                w->setGeometry(rest.left(), rest.top(), item.Design.width(), rest.height());
                rest.setLeft(rest.left() + item.Design.width());
                break;
            case Align::Right:
                w->setGeometry(rest.right() + 1 - item.Design.width(), rest.top(), item.Design.width(), rest.height());
                rest.setRight(rest.right() - item.Design.width());
                break;
            default:
                // Client does not reduce the free area, so several such children would cover the
                // same rectangle. The size stops at zero when the strips use up the container.
                w->setGeometry(rest.left(), rest.top(), std::max(0, rest.width()), std::max(0, rest.height()));
                break;
            }
        }
    // Unaligned children are measured against the whole container, not against what the aligned
    // ones left free.
    for (Item& item : FItems) {
        if (!item.Widget || item.Kind != Align::None || item.Widget->parentWidget() != FContainer)
            continue;
        const auto [x, width] = Follow(item.Design.x(), item.Design.width(), item.Container.width(), FContainer->width(),
                                       item.Anchors & akLeft, item.Anchors & akRight);
        const auto [y, height] = Follow(item.Design.y(), item.Design.height(), item.Container.height(),
                                        FContainer->height(), item.Anchors & akTop, item.Anchors & akBottom);
        item.Widget->setGeometry(x, y, width, height);
    }
    // A hidden container gets its resize event only when shown: nested layouts follow now.
    for (Item& item : FItems)
        if (item.Widget && item.Widget->parentWidget() == FContainer)
            if (auto* inner = item.Widget->findChild<AnchorLayout*>(QString(), Qt::FindDirectChildrenOnly))
                inner->Apply();
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Falling through to the base filter leaves the event unconsumed, so the container still
    // handles its own resize.
    if (watched == FContainer && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

}  // namespace lw::ui
