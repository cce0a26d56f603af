/*
 * Converts between Windows-1252 bytes and Unicode text, using one table for 0x80 to 0x9F and equal
 * codes elsewhere. Bytes decoded and encoded again come back unchanged.
 */
#include "platform/core/AnsiText.h"

namespace lw {

namespace {

// 0x80..0x9F; the five unassigned bytes keep their Latin-1 code points.
const char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString DecodeAnsi(const char* data, qsizetype length)
{
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i) {
        // Where char is signed, bytes from 0x80 up are negative, so the cast is needed for the
        // range test and the table index.
        const uint8_t b = uint8_t(data[i]);
        text += (b >= 0x80 && b < 0xA0) ? QChar(High[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray EncodeAnsi(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes += char(c);
            continue;
        }
        char byte = '_';
        // The position in the table gives the byte: 0x20AC is entry 0 and becomes 0x80. Without a
        // match the "_" stays.
        for (int k = 0; k < 32; ++k)
            if (High[k] == c)
                byte = char(0x80 + k);
        bytes += byte;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;   // one character, one "_"
    }
    return bytes;
}

}  // namespace lw
