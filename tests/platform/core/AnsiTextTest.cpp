#include "platform/core/AnsiText.h"
#include "Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, EncodesWindows1252AndReplacesWhatItLacks)
{
    const struct {
        const char* text;   // UTF-8
        QByteArray ansi;
    } cases[] = {
        {"Report.xml", "Report.xml"},
        {"café €.jpg", "caf\xe9 \x80.jpg"},
        {"‘Œuvre’ – ™ ž Ÿ", "\x91\x8cuvre\x92 \x96 \x99 \x9e \x9f"},
        {"ÿ\xc2\xa0", "\xff\xa0"},
        {"frmΩ.jpg", "frm_.jpg"},              // not in the code page
        {"a\xc2\x80" "b", "a_b"},                   // a C1 control the code page maps elsewhere
        {"x😀y", "x_y"},                       // one character outside the BMP, one "_"
        {"Счёт", "____"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(lw::EncodeAnsi(text), c.ansi) << c.text;
        if (!c.ansi.contains('_')) {
            EXPECT_EQ(lw::DecodeAnsi(c.ansi), text) << c.text;
        }
    }
    // Every byte decodes and encodes back to itself.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(lw::EncodeAnsi(lw::DecodeAnsi(all)), all);
}

}  // namespace
