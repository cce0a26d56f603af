#pragma once

#include <QColor>
#include <QPalette>

namespace lw::ui {

// The colour values stored in templates and settings: 0x00BBGGRR, or
// 0x80000000 + a system colour index.
constexpr quint32 clBlack = 0x000000;
constexpr quint32 clWhite = 0xFFFFFF;
constexpr quint32 clGray = 0x808080;
constexpr quint32 clRed = 0x0000FF;
constexpr quint32 clHighlight = 0x8000000D;
constexpr quint32 clWindow = 0x80000005;
constexpr quint32 clWindowText = 0x80000008;
constexpr quint32 clBtnFace = 0x8000000F;
constexpr quint32 clBtnShadow = 0x80000010;
constexpr quint32 clBtnHighlight = 0x80000014;

// The Qt colour of a stored value; system colours come from the palette's
// matching role (an unknown index answers the window colour).
QColor TemplateColor(quint32 value, const QPalette& palette);
QColor TemplateColor(quint32 value);

}  // namespace lw::ui
