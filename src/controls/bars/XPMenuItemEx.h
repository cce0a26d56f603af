#pragma once

#include <QColor>
#include <QProxyStyle>

class QPainter;
class QRect;

// A two-colour gradient over the rectangle, from its top-left corner (first colour) to
// its bottom-right corner (second colour), across or down.
void GradientFillRect(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to,
                      Qt::Orientation orientation);

// The program's action-bar style, registered as "Ledgerwick Style": menus and tool bars
// drawn with gradients of the palette's button face (Button) and button highlight
// (Light), read at each paint, and the colour map's constant colours. The roles below
// draw the parts; every other part is drawn as the base style does.
class TXPStyleActionBarsEx : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr const char* StyleName = "Ledgerwick Style";
    // The colour map.
    static const QColor SelectedColor;
    static const QColor BtnFrameColor;
    static const QColor BtnSelectedColor;

    TXPStyleActionBarsEx();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// An entry of a drop-down menu: the image column, from the item's left edge to x = 25,
// across from button highlight to button face; a selected item down from button
// highlight to the selected colour, framed in the button-frame colour.
struct TXPStyleMenuItemEx {
    static constexpr int ImageColumnWidth = 25;
    static void DrawBackground(QPainter& painter, const QStyleOption& option);
};

// A tool-bar button, down: normal, disabled or a separator from button highlight to
// button face; hot (enabled, under the mouse) to the selected colour; checked from the
// selected colour (button face when disabled) to button highlight.
struct TXPStyleButtonEx {
    static void DrawBackground(QPainter& painter, const QStyleOption& option);
};

// A tool-bar drop-down button, down from button highlight to the selected colour when
// enabled and hot or checked, else to button face.
struct TXPStyleDropDownBtnEx {
    static void DrawBackground(QPainter& painter, const QStyleOption& option);
};

// A top-level item of the main menu bar: transparent; the selected item down from
// button highlight to the selected colour, framed in the button-frame colour; while
// its menu is open, its edge facing the menu is a line in the button-selected colour.
struct TXPStyleMenuButtonEx {
    static void DrawBackground(QPainter& painter, const QStyleOption& option);
};

// Registers the program's style under its name (once).
void RegisterActionBarStyles();
