/*
 * Copies a SQL text in one left-to-right pass, turning each ":name" into "?" and collecting the
 * names beside it. Quoted, bracketed and commented stretches are copied whole, so a colon inside
 * them never starts a placeholder.
 */
#include "platform/db/SqlText.h"

namespace lw::db {

namespace {
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
}  // namespace

SqlText SqlText::Scan(const QString& text)
{
    SqlText result;
    result.Text.reserve(text.size());
    const int n = int(text.size());
    int i = 0;
    // Expects i on the opening character and leaves it just past the closing one; an unclosed run
    // is copied to the end of the text.
    auto copyUntil = [&](QChar close) {
        // copies a quoted or bracketed run, the closing character included
        result.Text += text[i++];
        while (i < n) {
            const QChar c = text[i++];
            result.Text += c;
            if (c == close) {
                if (i < n && text[i] == close) {   // a doubled close stays inside
                    result.Text += text[i++];
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            copyUntil(c);
        } else if (c == QLatin1Char('[')) {
            copyUntil(QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            const int end = int(text.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n : end;
            result.Text += text.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            const int stop = end < 0 ? n : end + 2;
            result.Text += text.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && text[i + 1] == QLatin1Char(':')) {
            // Both colons are consumed together; otherwise the second one in "a::b" would be read
            // as the placeholder ":b".
            result.Text += QLatin1String("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && IsNameChar(text[i + 1])) {
            // In "a = :Id" i is 4 and j stops at 7, so the name is the 2 characters from position
            // 5.
            int j = i + 1;
            while (j < n && IsNameChar(text[j]))
                ++j;
            result.Names.append(text.mid(i + 1, j - i - 1));
            result.Text += QLatin1Char('?');
            i = j;
        } else {
            result.Text += c;
            ++i;
        }
    }
    return result;
}

}  // namespace lw::db
