#include "notificator/SqlBatches.h"

namespace lw::notificator {

namespace {

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char(',');
}

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

}  // namespace

SqlBatches SplitSqlBatches(const QString& text)
{
    SqlBatches result;
    const qsizetype n = text.size();
    qsizetype start = 0;   // where the remaining text begins
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? text.at(k) : QChar(); };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // A string or a quoted name: a doubled closing quote stays inside.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (text.at(i) == close) {
                    if (at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            i = std::min(i + 1, n);
            continue;
        }
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if ((c == QLatin1Char('g') || c == QLatin1Char('G')) && (at(i + 1) == QLatin1Char('o') || at(i + 1) == QLatin1Char('O'))
            && i + 2 < n && IsSeparator(text.at(i + 2))) {
            if (i == start) {
                start = i + 3;
                i += 3;
                continue;
            }
            if (IsSeparator(text.at(i - 1))) {
                const QString batch = text.mid(start, i - start);
                if (!IsBlank(batch))
                    result.Batches.append(batch);
                start = i + 3;
                i += 3;
                continue;
            }
        }
        ++i;
    }
    result.Rest = text.mid(start);
    return result;
}

}  // namespace lw::notificator
