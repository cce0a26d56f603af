/*
 * Splits delimited text into items and looks up values among "name=value" items. Splitting is a
 * single pass that reads an item, skips blanks and then takes at most one delimiter. Malformed
 * text raises no error: an unclosed quote simply runs to the end.
 */
#include "platform/core/DelimitedText.h"

namespace lw {

namespace {

bool IsBlank(QChar c)
{
    return c.unicode() <= ' ';
}

}  // namespace

QStringList SplitDelimited(const QString& text, QChar delimiter)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item.append(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item.append(text[i++]);
            }
        } else {
            const qsizetype start = i;
            // A blank ends an unquoted item even without a delimiter, so "a b,c" split at a comma
            // gives three items.
            while (i < n && !IsBlank(text[i]) && text[i] != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i < n && text[i] == delimiter) {
            // The loop stops once the delimiter is consumed, so the empty item after it is added
            // here.
            if (i + 1 == n)
                items.append(QString());
            ++i;
            while (i < n && IsBlank(text[i]))
                ++i;
        }
    }
    return items;
}

QString DelimitedName(const QString& item)
{
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? item : item.left(eq);
}

QString DelimitedValue(const QStringList& items, const QString& name)
{
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // Items without "=" are passed over, and a value may itself contain "=".
        if (eq >= 0 && item.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1);
    }
    return {};
}

}  // namespace lw
