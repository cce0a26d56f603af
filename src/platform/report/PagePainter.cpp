#include "platform/report/PagePainter.h"

#include <QPaintDevice>

namespace lw::report {

PagePainter::PagePainter(QPainter& painter, const Document& document) : FPainter(painter), FDocument(document)
{
    // A font of s points must come out s units high in the painter's point space,
    // whatever the device's resolution.
    const QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 72.0;
    const double scale = 72.0 / (dpi > 0 ? dpi : 72.0);
    for (const FontSpec& f : document.Fonts) {
        QFont font(f.Family);
        font.setPointSizeF(f.Size * scale);
        font.setBold(f.Bold);
        font.setItalic(f.Italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        FFonts.push_back(font);
        if (device) {
            FontFacts facts{QFontMetricsF(font, device), {}, {}, 0};
            for (char16_t c = u' '; c < 0x7f; ++c) {
                facts.Ascii[c] = c != u'&' && facts.Metrics.inFont(QChar(c));
                facts.Advance[c] = facts.Metrics.horizontalAdvance(QChar(c));
            }
            facts.Slack = facts.Metrics.height() / 4;
            FFacts.push_back(std::move(facts));
        }
    }
}

// Painting a text into its box lays it out every time. A single line that fits its
// box without clipping comes out the same drawn at its baseline, which is far cheaper.
// Anything else (wrapped, clipped, controls, characters the font lacks or of a script
// that may need other fonts or reordering) takes the full way.
bool PagePainter::DrawOneLine(const Element& e, const FontFacts& font)
{
    const int horizontal = e.Flags & Qt::AlignHorizontal_Mask;
    if ((e.Flags & ~Qt::AlignHorizontal_Mask) != Qt::AlignVCenter || FPainter.layoutDirection() == Qt::RightToLeft
        || (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter))
        return false;
    bool ascii = true;
    qreal widest = 0;   // over the shaped width: kerning moves a pair by far less than the slack
    for (const QChar c : e.Text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (!font.Ascii[u])
                return false;
            widest += font.Advance[u] + font.Slack;
        } else if (u < 0xa0 || u >= 0x590 || !font.Metrics.inFont(c)) {
            return false;
        } else {
            ascii = false;
        }
    }
    // The same arithmetic as the box layout: centred lines, offsets in the box,
    // the line's top cut down to the text engine's 1/64 grid. A left-aligned text
    // needs its width only to know it fits, and measuring it costs as much as painting.
    const QRectF& r = e.Rect;
    const qreal width = horizontal == Qt::AlignLeft && ascii && widest <= r.width() ? widest : font.Metrics.horizontalAdvance(e.Text);
    const qreal height = font.Metrics.ascent() + font.Metrics.descent();
    const qreal xoff = horizontal == Qt::AlignRight ? r.width() - width : horizontal == Qt::AlignHCenter ? (r.width() - width) / 2 : 0;
    const qreal yoff = (r.height() - height) / 2;
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height)))
        return false;
    const qreal top = int((r.y() + yoff) * 64) / 64.0;
    FPainter.drawText(QPointF(r.x() + xoff, top + font.Metrics.ascent()), e.Text);
    return true;
}

void PagePainter::SetPointTransform(QPainter& painter, double zoom)
{
    const QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiX() : 72.0;
    const double dpiY = device ? device->logicalDpiY() : 72.0;
    painter.scale(zoom * dpi / 72.0, zoom * dpiY / 72.0);
}

void PagePainter::Paint(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= FDocument.PageCount())
        return;
    int currentFont = -1;
    QColor currentPen;
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Element& e : FDocument.Pages[size_t(pageIndex)].Elements) {
        switch (e.Type) {
        case Element::Kind::None:
            break;
        case Element::Kind::Text:
            if (e.Font != currentFont && e.Font >= 0 && e.Font < int(FFonts.size())) {
                FPainter.setFont(FFonts[size_t(e.Font)]);
                currentFont = e.Font;
            }
            if (e.Color != currentPen) {
                FPainter.setPen(e.Color);
                currentPen = e.Color;
            }
            if (currentFont < 0 || size_t(currentFont) >= FFacts.size() || !DrawOneLine(e, FFacts[size_t(currentFont)]))
                FPainter.drawText(e.Rect, e.Flags, e.Text);
            break;
        case Element::Kind::Line:
            FPainter.setPen(QPen(e.Color, e.PenWidth));
            currentPen = QColor();
            FPainter.drawLine(e.Rect.topLeft(), e.Rect.bottomRight());
            break;
        case Element::Kind::Box:
            FPainter.setPen(e.PenWidth > 0 ? QPen(e.Color, e.PenWidth) : QPen(Qt::NoPen));
            currentPen = QColor();
            FPainter.setBrush(e.Fill.isValid() ? QBrush(e.Fill) : QBrush(Qt::NoBrush));
            FPainter.drawRect(e.Rect);
            FPainter.setBrush(Qt::NoBrush);
            break;
        case Element::Kind::Image: {
            // Fitted: as large as the box allows, keeping the picture's proportions, centred.
            QSizeF size = QSizeF(e.Image.size()).scaled(e.Rect.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), size);
            target.moveCenter(e.Rect.center());
            FPainter.drawImage(target, e.Image);
            break;
        }
        }
    }
}

}  // namespace lw::report
