/*
 * Replaces the bracket escapes of a news text in a single pass from left to right, so replaced
 * text is not examined again.
 */
#include "news/NewsText.h"

QString UnescapeNewsText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        // 1-based position i + 1 not beyond length - 4
        if (c == QLatin1Char('[') && i + 1 <= length - 4) {
            // In "a[b]cdef" the "[" at index 1 yields a line break, and reading goes on at index 4
            // with "c".
            const QChar code = text.at(i + 1).toLower();
            if (code == QLatin1Char('['))
                result += QLatin1Char('[');
            else if (code == QLatin1Char(']'))
                result += QLatin1Char(']');
            else if (code == QLatin1Char('b'))
                result += QLatin1String("\r\n");
            i += 3;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}
