/*
 * Finds text widths by adding up cached advances in 1/64 pixel, and asks QFontMetrics for the
 * whole text where a sum would not do. Width picks the way; PairAdvance gives a character's
 * advance in front of its successor, and Advance closes the sum with the last character. The
 * caches fill as texts come in and belong to one font.
 */
#include "controls/grids/TextWidthMeter.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace lw::controls {

namespace {

qint64 Fixed(qreal width)
{
    return std::llround(width * 64);
}

}  // namespace

TTextWidthMeter::TTextWidthMeter(const QFont& font, int measuredWhole)
    : FFont(font), FMetrics(font), FMetricsF(font), FRawFont(QRawFont::fromFont(font)), FMeasuredWhole(measuredWhole)
{
}

int TTextWidthMeter::Width(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Each text measured here uses up one of the first whole measurements, summable or not.
    if (FMeasuredWhole > 0 || !Summable(text)) {
        if (FMeasuredWhole > 0)
            --FMeasuredWhole;
        return FMetrics.horizontalAdvance(text.toString());
    }
    qint64 sum = 0;
    // For "abc" this adds a before b and b before c; c alone follows after the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const qint64 advance = PairAdvance(text[i], text[i + 1]);
        if (advance == Unsafe)
            return FMetrics.horizontalAdvance(text.toString());
        sum += advance;
    }
    sum += Advance(text.back());
    // Adding 32, half a pixel, rounds to the nearest: 7.5 pixels are 480, and 512 >> 6 gives 8.
    return int((sum + 32) >> 6);   // rounded as the font metrics round
}

// Printable Latin-1: no marks, no controls (horizontalAdvance stops at some).
bool TTextWidthMeter::Summable(QStringView text) const
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0xff)
            return false;
    }
    return true;
}

qint64 TTextWidthMeter::Advance(QChar c)
{
    auto found = FAdvances.constFind(c.unicode());
    if (found == FAdvances.constEnd())
        found = FAdvances.insert(c.unicode(), Fixed(FMetricsF.horizontalAdvance(QString(c))));
    return *found;
}

qint64 TTextWidthMeter::PairAdvance(QChar first, QChar second)
{
    // Summable lets only codes up to 0xff through, so the mask loses nothing.
    std::unique_ptr<qint32[]>& row = FPairRows[first.unicode() & 0xff];
    if (!row) {
        row = std::make_unique<qint32[]>(256);
        std::fill_n(row.get(), 256, Unknown);
    }
    qint32& advance = row[second.unicode() & 0xff];
    // A pair of 1280 whose second character has 576 alone leaves 704 for the first, kerning
    // included.
    if (advance == Unknown)
        advance = ShapedApart(first, second)
                      ? qint32(Fixed(FMetricsF.horizontalAdvance(QString(first) + second)) - Advance(second))
                      : qint32(Unsafe);
    return advance;
}

// The pair is shaped into the two glyphs the characters have alone.
bool TTextWidthMeter::ShapedApart(QChar first, QChar second) const
{
    const QString pair = QString(first) + second;
    QTextLayout layout(pair, FFont);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 && runs.front().glyphIndexes() == FRawFont.glyphIndexesForString(pair);
}

}  // namespace lw::controls
