/*
 * Checks that PagePainter draws texts exactly as Qt does when it lays out each text in its box.
 * One document with all the cases is painted twice, by the painter under test and by a plain
 * drawText loop, and the two results must be equal: byte for byte as PDF, pixel for pixel as
 * image. Fonts, hints and transform of the loop therefore have to stay in step with the page
 * painter.
 */
#include "platform/report/PagePainter.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace lw::report;

namespace {

// Rect is in points, before the shift that CaseDocument adds. Flags are Qt's alignment and
// wrapping flags, and Font is an index into the document's fonts.
struct TextCase {
    const char* Text;
    QRectF Rect;
    int Flags;
    int Font;
};

constexpr int Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Centre = Qt::AlignHCenter | Qt::AlignVCenter;

// Texts that fit their box and texts that do not, kerned pairs, characters outside
// ASCII, other scripts, controls and wrapped text, in two fonts.
const TextCase Cases[] = {
    {"Customer number 1234", {0, 0, 300, 12}, Left, 0},
    {"1,234,567.89", {300, 0, 100, 12}, Right, 0},
    {"Total", {400, 0, 100, 12}, Centre, 0},
    {"AVAVAV To. WAY", {0, 12, 300, 12}, Left, 0},
    {"AVAVAV To. WAY", {300, 12, 200, 12}, Right, 0},
    {"A name far too long for its narrow box", {0, 24, 60, 12}, Left, 0},
    {"99,999,999.99", {100, 24, 30, 12}, Right, 0},
    {"Overflowing centre", {200, 24, 20, 12}, Centre, 0},
    {"Café Müller Ærø", {300, 24, 200, 12}, Right, 0},
    {"Ελληνικά Кириллица", {0, 36, 300, 12}, Left, 0},
    {"שלום עולם", {300, 36, 200, 12}, Right, 0},
    {"Smith & Sons", {0, 48, 200, 12}, Left, 0},
    {"tab\there", {200, 48, 100, 12}, Left, 0},
    {"two\nlines", {300, 48, 100, 12}, Left, 0},
    {"Too tall for a short box", {0, 60, 200, 6}, Left, 0},
    {"  padded  ", {200, 60, 100, 12}, Right, 0},
    {"wrapped words that need more than one line here", {0, 72, 120, 40}, Qt::AlignTop | Qt::TextWordWrap, 0},
    {"Bold Heading", {0, 120, 300, 20}, Centre, 1},
    {"-12,345.00", {300, 120, 200, 20}, Right, 1},
    {"Bold text wider than the box it is in", {0, 140, 50, 20}, Left, 1},
};

Document CaseDocument()
{
    Document doc;
    // The cases refer to these by position: 0 is the 9 point regular font, 1 the 14 point bold
    // italic one.
    doc.Fonts = {{QStringLiteral("DejaVu Sans"), 9, false, false}, {QStringLiteral("DejaVu Sans"), 14, true, true}};
    doc.Pages.emplace_back();
    for (const TextCase& c : Cases) {
        Element e;
        e.Type = Element::Kind::Text;
        // Moves the cases half an inch in from the page's corner.
        e.Rect = c.Rect.translated(36, 36);
        e.Text = QString::fromUtf8(c.Text);
        e.Font = c.Font;
        e.Flags = c.Flags;
        e.Color = Qt::black;
        doc.Pages.back().Elements.push_back(e);
    }
    return doc;
}

// Each text laid out in its box by Qt, with the fonts and state the page painter uses.
void PaintLaidOut(QPainter& painter, const Document& doc, double zoom = 1.0)
{
    PagePainter::SetPointTransform(painter, zoom);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::black);
    int currentFont = -1;
    for (const Element& e : doc.Pages.front().Elements) {
        if (e.Font != currentFont) {
            const FontSpec& f = doc.Fonts[e.Font];
            QFont font(f.Family);
            // Qt scales a font by the device's resolution, but here one unit is already a point,
            // so that scaling is taken out. At 96 dpi a size of 9 becomes 6.75, which Qt draws
            // 6.75 x 96 / 72 = 9 units high.
            font.setPointSizeF(f.Size * 72.0 / painter.device()->logicalDpiY());
            font.setBold(f.Bold);
            font.setItalic(f.Italic);
            font.setHintingPreference(QFont::PreferNoHinting);
            painter.setFont(font);
            currentFont = e.Font;
        }
        painter.drawText(e.Rect, e.Flags, e.Text);
    }
}

// Runs the given painting on one Letter page without margins and returns the file's bytes. The
// inner block ends the painter and then the writer, so the PDF is complete before the buffer is
// read.
template <typename Paint>
QByteArray Pdf(Paint paint)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        paint(painter);
    }
    return out.data();
}

// Cuts the creation date up to its closing bracket, since equal pages written at different times
// would differ there.
QByteArray WithoutDate(QByteArray pdf)
{
    const qsizetype at = pdf.indexOf("/CreationDate (");
    if (at >= 0)
        pdf.remove(at, pdf.indexOf(')', at) + 1 - at);
    return pdf;
}

}  // namespace

TEST(PagePainter, PaintsEveryTextAsLayingItOutInItsBoxWould)
{
    const Document doc = CaseDocument();
    const QByteArray painted = WithoutDate(Pdf([&](QPainter& painter) {
        PagePainter::SetPointTransform(painter);
        PagePainter(painter, doc).Paint(0);
    }));
    const QByteArray laidOut = WithoutDate(Pdf([&](QPainter& painter) { PaintLaidOut(painter, doc); }));
    // Rules out that two empty or broken files count as equal.
    ASSERT_GT(painted.size(), 1000);
    qsizetype at = 0;
    // Finds the first difference for the message; if one file is the beginning of the other, this
    // is the shorter one's length.
    while (at < painted.size() && at < laidOut.size() && painted[at] == laidOut[at])
        ++at;
    EXPECT_TRUE(painted == laidOut) << "the PDFs differ from byte " << at;
}

TEST(PagePainter, ShowsEveryTextOnScreenAsLayingItOutInItsBoxWould)
{
    const Document doc = CaseDocument();
    for (const double zoom : {1.0, 1.5}) {
        QImage painted(900, 400, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        // Copied after the fill, so both images start from the same white; Qt separates the copies
        // when one is painted on.
        QImage laidOut = painted;
        {
            // The block ends the painter before the images are compared.
            QPainter painter(&painted);
            PagePainter::SetPointTransform(painter, zoom);
            PagePainter(painter, doc).Paint(0);
        }
        {
            QPainter painter(&laidOut);
            PaintLaidOut(painter, doc, zoom);
        }
        EXPECT_TRUE(painted == laidOut) << "zoom " << zoom;
    }
}
