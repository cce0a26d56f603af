/*
 * Compares a meter that adds up text widths from character pairs with QFontMetrics, which measures
 * the whole text. One test uses chosen texts with kerning, ligatures, combining marks and control
 * characters, the other many random ones. The widths must agree exactly.
 */
#include "controls/grids/TextWidthMeter.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <random>

using lw::controls::TTextWidthMeter;

namespace {

// If a family is not installed, Qt substitutes another font. The comparison still holds, because
// meter and metrics are built from the same QFont.
const QFont Fonts[] = {QFont(QStringLiteral("DejaVu Sans"), 9), QFont(QStringLiteral("DejaVu Serif"), 13, QFont::Bold),
                       QFont(QStringLiteral("Nimbus Sans"), 11)};

}  // namespace

// Summed from pairs or measured whole, a width is always the one the font
// metrics give the whole text: kerning, ligatures, other scripts, controls.
TEST(TextWidthMeter, GivesTheWidthsOfTheFontMetrics)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("A"),
        QStringLiteral("AVATAR To Ty Wa LT'A"),
        QStringLiteral("office affine fluffy ffi ffl"),
        QStringLiteral("Caf\u00e9 M\u00fcller GmbH & Co. KG, Stra\u00dfe 5"),
        QStringLiteral("P.O. Box 17 \"quoted\" (x) [y] {z}"),
        QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1 \u0416\u0443\u043a"),
        QStringLiteral("\u0645\u0631\u062d\u0628\u0627 abc"),
        QStringLiteral("e\u0301te\u0301"),
        QStringLiteral("\u6f22\u5b57 \U0001F600"),
        QStringLiteral("cut\u009chere"),
        QStringLiteral("tab\there"),
        QStringLiteral("Vendor 7919"),
    };
    for (const QFont& font : Fonts) {
        TTextWidthMeter meter(font, 0);
        const QFontMetrics metrics(font);
        for (int round = 0; round < 2; ++round)   // measuring the pairs, then reusing them
            for (const QString& text : texts)
                EXPECT_EQ(meter.Width(text), metrics.horizontalAdvance(text)) << font.family().toStdString() << ": "
                                                                              << text.toStdString();
    }
}

TEST(TextWidthMeter, GivesTheWidthsOfManyMixedTexts)
{
    const QString alphabet = QStringLiteral("abcdefilrstwyAFLPTVWY0123456789 .,-'&/\u00e4\u00f6\u00fc\u00df\u00e9");
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const QFont& font : Fonts) {
        // One meter serves all 2000 texts of a font, so later texts reuse pairs measured for
        // earlier ones.
        TTextWidthMeter meter(font, 16);
        const QFontMetrics metrics(font);
        for (int i = 0; i < 2000; ++i) {
            QString text;
            // The remainder is 0 to 19, so a text has 1 to 20 characters and is never empty.
            for (int n = 1 + int(random() % 20); n > 0; --n)
                text += alphabet.at(qsizetype(random() % alphabet.size()));
            ASSERT_EQ(meter.Width(text), metrics.horizontalAdvance(text)) << font.family().toStdString() << ": "
                                                                          << text.toStdString();
        }
    }
}
