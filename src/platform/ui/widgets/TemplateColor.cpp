/*
 * Turns a stored colour number into a Qt colour, either from a palette role or from the number's
 * own bytes.
 */
#include "platform/ui/widgets/TemplateColor.h"

#include <QApplication>

namespace lw::ui {

QColor TemplateColor(quint32 value, const QPalette& palette)
{
    if ((value & 0xFF000000u) == 0x80000000u) {
        switch (value) {
        case clWindow: return palette.color(QPalette::Base);
        case clWindowText: return palette.color(QPalette::Text);
        case clBtnFace: return palette.color(QPalette::Button);
        case clBtnShadow: return palette.color(QPalette::Dark);
        case clBtnHighlight: return palette.color(QPalette::Light);
        case clHighlight: return palette.color(QPalette::Highlight);
        default: return palette.color(QPalette::Window);
        }
    }
    // Red is the lowest byte, the reverse of Qt's usual order: clRed, 0x0000FF, gives QColor(255,
    // 0, 0). The top byte is ignored, so the result is opaque.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor TemplateColor(quint32 value)
{
    return TemplateColor(value, QApplication::palette());
}

}  // namespace lw::ui
