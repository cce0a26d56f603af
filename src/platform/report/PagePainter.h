#pragma once

#include "platform/report/Document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <bitset>
#include <optional>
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
    // Metrics of a font on the painter's device, the plain characters it has and
    // their advances, a bound on how much shaping may widen one character, and
    // whether a text of figures is as wide as its characters' advances added up.
    struct FontFacts {
        QFontMetricsF Metrics;
        std::bitset<128> Ascii;
        std::array<qreal, 128> Advance;
        qreal Slack;
        qreal Ascent, Height;   // asked of the metrics once: each asking looks the font up again
        bool FiguresAdd;
    };

    static FontFacts MakeFacts(const QFont& font, const QPaintDevice* device);
    const FontFacts* Facts(int font);
    bool DrawOneLine(const Element& e, const FontFacts& font);

    QPainter& FPainter;
    const Document& FDocument;
    std::vector<QFont> FFonts;
    std::vector<std::optional<FontFacts>> FFacts;   // made when the font is first painted with
};

}  // namespace lw::report
