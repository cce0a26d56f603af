#include "platform/report/PagePainter.h"

#include <QMutex>
#include <QPaintDevice>
#include <string>
#include <unordered_map>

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
    FFacts.resize(FFonts.size());
}

namespace {

// The characters of amounts and numbers.
constexpr char16_t Figures[] = u"0123456789,.-() ";

bool IsFigure(char16_t c)
{
    return std::char_traits<char16_t>::find(Figures, std::size(Figures) - 1, c) != nullptr;
}

// No kerning or ligature between any two figures of the font, so a text of them is
// as wide as their advances added up.
bool FiguresAdd(const QFontMetricsF& metrics, const std::array<qreal, 128>& advance)
{
    for (const char16_t a : Figures)
        for (const char16_t b : Figures) {
            const QChar pair[] = {QChar(a), QChar(b)};
            if (a && b && metrics.horizontalAdvance(QString(pair, 2)) != advance[a] + advance[b])
                return false;
        }
    return true;
}

}  // namespace

PagePainter::FontFacts PagePainter::MakeFacts(const QFont& font, const QPaintDevice* device)
{
    FontFacts facts{QFontMetricsF(font, device), {}, {}, 0, 0, 0, false};
    facts.Ascent = facts.Metrics.ascent();
    facts.Height = facts.Metrics.ascent() + facts.Metrics.descent();
    for (char16_t c = u' '; c < 0x7f; ++c) {
        facts.Ascii[c] = c != u'&' && facts.Metrics.inFont(QChar(c));
        facts.Advance[c] = facts.Metrics.horizontalAdvance(QString(QChar(c)));
    }
    facts.Slack = facts.Metrics.height() / 4;
    facts.FiguresAdd = FiguresAdd(facts.Metrics, facts.Advance);
    return facts;
}

const PagePainter::FontFacts* PagePainter::Facts(int font)
{
    const QPaintDevice* device = FPainter.device();
    if (font < 0 || size_t(font) >= FFacts.size() || !device)
        return nullptr;
    std::optional<FontFacts>& facts = FFacts[size_t(font)];
    if (!facts) {
        // Measured once per font and resolution, not on every page painted.
        static QMutex guard;
        static std::unordered_map<QString, FontFacts> known;
        const QFont& f = FFonts[size_t(font)];
        const QString key = f.key() + u'@' + QString::number(device->logicalDpiX()) + u'x' + QString::number(device->logicalDpiY());
        const QMutexLocker lock(&guard);
        auto it = known.find(key);
        if (it == known.end())
            it = known.emplace(key, MakeFacts(f, device)).first;
        facts = it->second;
    }
    return &*facts;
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
    bool figures = font.FiguresAdd;
    qreal advances = 0;
    for (const QChar c : e.Text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (!font.Ascii[u])
                return false;
            advances += font.Advance[u];
            figures = figures && IsFigure(u);
        } else if (u < 0xa0 || u >= 0x590 || !font.Metrics.inFont(c)) {
            return false;
        } else {
            ascii = figures = false;
        }
    }
    // The same arithmetic as the box layout: centred lines, offsets in the box,
    // the line's top cut down to the text engine's 1/64 grid. Measuring a text costs
    // as much as painting it: a left-aligned one needs its width only to know it fits
    // (kerning moves a pair by far less than the slack), figures add up exactly.
    const QRectF& r = e.Rect;
    const qreal widest = advances + font.Slack * qreal(e.Text.size());
    const qreal width = figures                                                ? advances
                        : horizontal == Qt::AlignLeft && ascii && widest <= r.width() ? widest
                                                                               : font.Metrics.horizontalAdvance(e.Text);
    const qreal height = font.Height;
    const qreal xoff = horizontal == Qt::AlignRight ? r.width() - width : horizontal == Qt::AlignHCenter ? (r.width() - width) / 2 : 0;
    const qreal yoff = (r.height() - height) / 2;
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height)))
        return false;
    const qreal top = int((r.y() + yoff) * 64) / 64.0;
    FPainter.drawText(QPointF(r.x() + xoff, top + font.Ascent), e.Text);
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
            if (const FontFacts* facts = Facts(currentFont); !facts || !DrawOneLine(e, *facts))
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
