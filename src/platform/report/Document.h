#pragma once

#include "platform/report/Layout.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

namespace lw::report {

// One thing drawn on a page, in points from the page's top left corner.
struct Element {
    enum class Kind { None, Text, Line, Box, Image };
    Kind Type = Kind::None;
    QRectF Rect;
    // Text
    QString Text;
    int Font = 0;             // index into Document::Fonts
    int Flags = 0;            // Qt::AlignmentFlag | Qt::TextWordWrap
    // Line (Rect's top left to bottom right) and Box
    double PenWidth = 0;
    QColor Color;
    QColor Fill;
    // Image: drawn fitted into Rect
    QImage Image;
};

struct Page {
    std::vector<Element> Elements;
};

// The laid-out pages of a report: what the viewer shows, the printer prints and
// the exporter writes. Immutable once made.
struct Document {
    QString Title;
    PageSetup Setup;
    QVector<FontSpec> Fonts;
    std::vector<Page> Pages;

    int PageCount() const { return int(Pages.size()); }
    QSizeF PageExtent() const { return Setup.Extent; }
};

}  // namespace lw::report
