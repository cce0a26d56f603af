/*
 * Paints menus and tool bars in gradients by drawing the backgrounds itself and leaving most of
 * the rest to the Fusion style underneath. The draw overrides pick out the parts they handle, have
 * a role struct fill the background from the option as it came, and then give the base style a
 * changed copy so that it adds only the content. Menu bar items are the exception: their text is
 * drawn here as well. What no branch takes goes to the base style unchanged. Nothing is kept
 * between paints, as the colours come from the option's palette and three constants.
 */
#include "controls/bars/XPMenuItemEx.h"

#include "platform/ui/actions/ActionBarStyles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

// These three stay fixed while Face and Highlight follow the option's palette, so a hot or
// selected gradient changes with the palette at its first colour only.
const QColor TXPStyleActionBarsEx::SelectedColor(0xC1, 0xD2, 0xEE);
const QColor TXPStyleActionBarsEx::BtnFrameColor(0x31, 0x6A, 0xC5);
const QColor TXPStyleActionBarsEx::BtnSelectedColor(0xF9, 0xF8, 0xF7);

namespace {

QColor Face(const QStyleOption& option)
{
    return option.palette.color(QPalette::Button);
}

QColor Highlight(const QStyleOption& option)
{
    return option.palette.color(QPalette::Light);
}

void Frame(QPainter& painter, const QRect& rect, const QColor& color)
{
    // The pen and brush are put back because drawing goes on with the same painter after the
    // background.
    painter.save();
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the size given to drawRect, so the size is
    // cut by one to stay inside the item: 100 by 20 is passed as 99 by 19 and covers 100 by 20
    // pixels.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace

void GradientFillRect(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to,
                      Qt::Orientation orientation)
{
    if (rect.isEmpty())
        return;
    // QRect::right() is the last column inside, left + width - 1, so one is added to reach the
    // outer edge: for a 25 wide column at left 0, right() is 24 and the gradient ends at 25. The
    // other coordinate equals the start's, which keeps the blend straight across or down.
    const QPointF end = orientation == Qt::Horizontal ? QPointF(rect.right() + 1, rect.top())
                                                      : QPointF(rect.left(), rect.bottom() + 1);
    QLinearGradient gradient(rect.topLeft(), end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(rect, gradient);
}

void TXPStyleMenuItemEx::DrawBackground(QPainter& painter, const QStyleOption& option)
{
    const QRect& rect = option.rect;
    // A selected item's gradient spans the whole width and so covers this column; the frame comes
    // last so that no fill hides it.
    const QRect column(rect.left(), rect.top(), ImageColumnWidth, rect.height());
    GradientFillRect(painter, column, Highlight(option), Face(option), Qt::Horizontal);
    // Qt selects a disabled entry only when the keyboard walks onto it.
    if (option.state & QStyle::State_Selected) {
        GradientFillRect(painter, rect, Highlight(option), TXPStyleActionBarsEx::SelectedColor, Qt::Vertical);
        Frame(painter, rect, TXPStyleActionBarsEx::BtnFrameColor);
    }
}

void TXPStyleButtonEx::DrawBackground(QPainter& painter, const QStyleOption& option)
{
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool hot = enabled && (option.state & QStyle::State_MouseOver);
    // Checked is tested before hot, so a checked button keeps its reversed gradient under the
    // mouse.
    if (option.state & QStyle::State_On)
        GradientFillRect(painter, option.rect, enabled ? TXPStyleActionBarsEx::SelectedColor : Face(option),
                         Highlight(option), Qt::Vertical);
    else if (hot)
        GradientFillRect(painter, option.rect, Highlight(option), TXPStyleActionBarsEx::SelectedColor, Qt::Vertical);
    else
        GradientFillRect(painter, option.rect, Highlight(option), Face(option), Qt::Vertical);
}

void TXPStyleDropDownBtnEx::DrawBackground(QPainter& painter, const QStyleOption& option)
{
    const bool enabled = option.state & QStyle::State_Enabled;
    // Unlike in TXPStyleButtonEx, hot and checked look the same here, and a disabled button shows
    // neither.
    const bool lit = enabled && (option.state & (QStyle::State_MouseOver | QStyle::State_On));
    GradientFillRect(painter, option.rect, Highlight(option), lit ? TXPStyleActionBarsEx::SelectedColor : Face(option),
                     Qt::Vertical);
}

void TXPStyleMenuButtonEx::DrawBackground(QPainter& painter, const QStyleOption& option)
{
    const bool selected = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_Enabled);
    if (!selected)
        return;   // transparent: the bar's gradient shows
    const QRect& rect = option.rect;
    GradientFillRect(painter, rect, Highlight(option), TXPStyleActionBarsEx::SelectedColor, Qt::Vertical);
    Frame(painter, rect, TXPStyleActionBarsEx::BtnFrameColor);
    if (option.state & QStyle::State_Sunken) {
        // Its menu is open below it: join the item to the menu.
        painter.save();
        painter.setPen(TXPStyleActionBarsEx::BtnSelectedColor);
        // The line replaces the frame's bottom edge but stops one pixel short at either side, so
        // the side edges still reach the menu: with left 0 and width 60 it runs from x 1 to x 58.
        painter.drawLine(rect.left() + 1, rect.bottom(), rect.right() - 1, rect.bottom());
        painter.restore();
    }
}

// The proxy takes ownership of the Fusion style it wraps, so nothing here has to delete it.
TXPStyleActionBarsEx::TXPStyleActionBarsEx() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QString::fromLatin1(StyleName));
}

void TXPStyleActionBarsEx::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (element == PE_IndicatorToolBarSeparator) {
        // The separator first gets a button's background, to match the buttons beside it. The base
        // style's line on top is 2 pixels shorter at each end: 20 high in a cell of 24.
        TXPStyleButtonEx::DrawBackground(*painter, *option);
        QStyleOption line = *option;
        line.rect = option->rect.adjusted(0, 2, 0, -2);
        QProxyStyle::drawPrimitive(element, &line, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TXPStyleActionBarsEx::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The cast gives null for other kinds of option, so item is tested before it is used. Menu
    // separators fall through to the base call at the end.
    if (element == CE_MenuItem && item && item->menuItemType != QStyleOptionMenuItem::Separator) {
        TXPStyleMenuItemEx::DrawBackground(*painter, *option);
        QStyleOptionMenuItem content = *item;
        content.state &= ~State_Selected;   // the base style would fill its own highlight
        QProxyStyle::drawControl(element, &content, painter, widget);
        return;
    }
    if (element == CE_MenuBarItem && item) {
        TXPStyleMenuButtonEx::DrawBackground(*painter, *option);
        // The text is drawn here because the base style would fill its own item background over
        // the gradient. TextHideMnemonic still takes the ampersand out but leaves off the
        // underline, so "&File" shows as "File".
        const int alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine
                              | (styleHint(SH_UnderlineShortcut, item, widget) ? 0 : Qt::TextHideMnemonic);
        drawItemText(painter, item->rect, alignment, item->palette, item->state & State_Enabled, item->text,
                     QPalette::ButtonText);
        return;
    }
    // The gradient spans the whole widget rather than the rectangle passed in, so its colours
    // depend on the place in the bar and not on how much of it is empty.
    if (element == CE_MenuBarEmptyArea) {
        // The tool bars' gradient, for a menu bar that does not paint its own.
        GradientFillRect(*painter, widget ? widget->rect() : option->rect, Face(*option), Highlight(*option),
                         Qt::Horizontal);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TXPStyleActionBarsEx::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control == CC_ToolButton && button) {
        if (button->features & (QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu))
            TXPStyleDropDownBtnEx::DrawBackground(*painter, *option);
        else
            TXPStyleButtonEx::DrawBackground(*painter, *option);
        // The base style draws only the picture, text and arrow on top.
        QStyleOptionToolButton label = *button;
        // With none of these states left the base style has no reason to draw a button panel over
        // the gradient. State_Enabled stays, so the picture and text of a disabled button still
        // look disabled.
        label.state &= ~(State_MouseOver | State_Raised | State_Sunken | State_On);
        label.activeSubControls = SC_None;
        QProxyStyle::drawComplexControl(control, &label, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void RegisterActionBarStyles()
{
    const QString name = QString::fromLatin1(TXPStyleActionBarsEx::StyleName);
    // A second call finds the name and makes no other style.
    if (!lw::ui::ActionBarStyles::Find(name))
        lw::ui::ActionBarStyles::Register(name, std::make_unique<TXPStyleActionBarsEx>());
}
