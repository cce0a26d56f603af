#include "controls/bars/ActionBarEx.h"

#include "controls/bars/XPMenuItemEx.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {
void PaintBarGradient(QWidget& bar, QPainter& painter)
{
    GradientFillRect(painter, bar.rect(), bar.palette().color(QPalette::Button), bar.palette().color(QPalette::Light),
                     Qt::Horizontal);
}
}  // namespace

TActionToolBarEx::TActionToolBarEx(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
}

void TActionToolBarEx::paintEvent(QPaintEvent* event)
{
    // The gradient covers the whole bar, so the style's own bar background under it
    // (a costly gradient of its own) is drawn only where it adds a handle.
    if (isMovable() || isFloating())
        QToolBar::paintEvent(event);
    QPainter painter(this);
    PaintBarGradient(*this, painter);
}

TActionMainMenuBarEx::TActionMainMenuBarEx(QWidget* parent) : QMenuBar(parent)
{
    setNativeMenuBar(false);
}

void TActionMainMenuBarEx::paintEvent(QPaintEvent* event)
{
    // The gradient first, then the items over it (the style draws them transparent).
    QPainter painter(this);
    PaintBarGradient(*this, painter);
    for (QAction* action : actions()) {
        const QRect rect = actionGeometry(action);
        if (!action->isVisible() || rect.isEmpty() || !event->rect().intersects(rect))
            continue;
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = rect;
        painter.setClipRect(rect);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }
}
