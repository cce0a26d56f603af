#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <limits>
#include <memory>

namespace lw::controls {

// The width QFontMetrics::horizontalAdvance gives a text, for the thousands of short
// texts of a list. Shaping a text costs far more than a few look-ups, so a text of
// Latin-1 characters is summed from its character pairs, each pair measured once
// (its kerning included); a pair the font shapes into other glyphs (a ligature) and
// any other text are measured whole. The first texts are all measured whole: for a
// short list that is cheaper than measuring its pairs.
class TTextWidthMeter {
public:
    explicit TTextWidthMeter(const QFont& font, int measuredWhole = 256);

    const QFont& Font() const { return FFont; }
    int Width(QStringView text);

private:
    static constexpr qint64 Unsafe = -1;
    bool Summable(QStringView text) const;
    // In 1/64 pixel, as the font engine keeps advances.
    qint64 Advance(QChar c);
    qint64 PairAdvance(QChar first, QChar second);
    bool ShapedApart(QChar first, QChar second) const;

    QFont FFont;
    QFontMetrics FMetrics;
    QFontMetricsF FMetricsF;
    QRawFont FRawFont;
    int FMeasuredWhole;
    QHash<char16_t, qint64> FAdvances;
    // The first character's advance when the second follows it; Unsafe: measure whole;
    // Unknown: not measured yet. Summed texts are Latin-1, so a pair is found by its two
    // codes: a row of the 256 second characters is made when its first is first met (a
    // hashed look-up per pair cost more than the rest of measuring).
    static constexpr qint32 Unknown = std::numeric_limits<qint32>::min();
    std::array<std::unique_ptr<qint32[]>, 256> FPairRows;
};

}  // namespace lw::controls
