#pragma once

#include "platform/report/Document.h"

#include <QFont>
#include <QPainter>
#include <vector>

namespace lw::report {

// Paints the pages of a document onto any painter (screen, printer, PDF). The
// painter's coordinates must be points from the page's top left; fonts are made
// once for the painter's device, so one painter serves every page.
class PagePainter {
public:
    PagePainter(QPainter& painter, const Document& document);

    void Paint(int pageIndex);

    // Sets the painter to points on a device of this resolution, scaled by zoom.
    static void SetPointTransform(QPainter& painter, double zoom = 1.0);

private:
    QPainter& FPainter;
    const Document& FDocument;
    std::vector<QFont> FFonts;
};

}  // namespace lw::report
