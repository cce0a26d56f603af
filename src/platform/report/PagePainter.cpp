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
    }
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
