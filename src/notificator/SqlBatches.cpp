/*
 * Cuts an SQL script into the batches between its "go" separators, and searches a batch for
 * statements that would interfere with a surrounding transaction. Both scans walk the text once
 * from left to right and share SkipQuotedOrComment, which carries them past strings, quoted names
 * and comments, so that words in there are not taken for a separator or a keyword. Neither keeps
 * state between calls.
 */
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

// Past the string, quoted name or comment that starts at i; i itself when none does.
qsizetype SkipQuotedOrComment(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    // Reading past the end gives a null character, which equals none of the characters looked for,
    // so the look-ahead needs no range checks of its own.
    auto at = [&](qsizetype k) { return k < n ? text.at(k) : QChar(); };
    const QChar c = at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
        // A string or a quoted name: a doubled closing quote stays inside.
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        ++i;
        while (i < n) {
            if (text.at(i) == close) {
                // In 'a''b' the two inner quotes are passed as a pair and the scan stops at the
                // last one.
                if (at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        // An unclosed string or name runs to the end of the text; the minimum keeps the index from
        // going past it.
        return std::min(i + 1, n);
    }
    if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
        while (i < n && text.at(i) != QLatin1Char('\n'))
            ++i;
        return i;
    }
    if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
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
        const qsizetype skipped = SkipQuotedOrComment(text, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = text.at(i);
        // A separator must really follow, so a "go" that is the very last text ends nothing and
        // stays in Rest.
        if ((c == QLatin1Char('g') || c == QLatin1Char('G')) && (at(i + 1) == QLatin1Char('o') || at(i + 1) == QLatin1Char('O'))
            && i + 2 < n && IsSeparator(text.at(i + 2))) {
            // Nothing stands between the last cut and this "go", so it is dropped without a batch.
            // This branch also keeps the look at i - 1 below from running at index 0.
            if (i == start) {
                start = i + 3;
                i += 3;
                continue;
            }
            // The character before must be a separator too, or the end of "cargo " would cut the
            // script. In "a\ngo\nb" the "go" is at 2: the batch is "a\n", start becomes 5 and Rest
            // is "b".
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

QString TransactionStatement(const QString& batch)
{
    static const QStringList refused = {QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),  QStringLiteral("END"),
                                        QStringLiteral("ROLLBACK"), QStringLiteral("SAVE"),    QStringLiteral("SAVEPOINT"),
                                        QStringLiteral("RELEASE"),  QStringLiteral("VACUUM")};
    const qsizetype n = batch.size();
    int words = 0;            // tokens of the current statement so far
    bool create = false;      // the statement is a CREATE …
    bool trigger = false;     // … TRIGGER, whose body holds statements of its own
    bool body = false;        // inside BEGIN … END of a trigger
    int cases = 0;            // open CASE … END inside the body
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = SkipQuotedOrComment(batch, i);
        if (skipped != i) {
            // A quoted token counts as a word, so a keyword after it is not taken for the
            // statement's first word. A comment does not count, so a keyword after it still can
            // be.
            const QChar c = batch.at(i);
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
                ++words;
            i = skipped;
            continue;
        }
        const QChar c = batch.at(i);
        // Semicolons inside a trigger's body do not end the CREATE TRIGGER statement.
        if (c == QLatin1Char(';') && !body) {
            words = 0;
            create = trigger = false;
            ++i;
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            qsizetype end = i;
            while (end < n && (batch.at(end).isLetterOrNumber() || batch.at(end) == QLatin1Char('_') || batch.at(end) == QLatin1Char('$')))
                ++end;
            const QString word = batch.mid(i, end - i).toUpper();
            i = end;
            // Only a statement's first word is checked against the list. In a trigger's body the
            // count is already above zero and no semicolon resets it, so the BEGIN, the END and
            // the statements there are not refused.
            if (words++ == 0) {
                if (refused.contains(word))
                    return word;
                create = word == QLatin1String("CREATE");
            } else if (body) {
                // CASE has an END of its own. In "BEGIN SELECT CASE WHEN a THEN 1 END; END" the
                // first END brings cases back to 0 and the second closes the body.
                if (word == QLatin1String("CASE"))
                    ++cases;
                else if (word == QLatin1String("END") && cases > 0)
                    --cases;
                else if (word == QLatin1String("END"))
                    body = false;
            } else if (create && word == QLatin1String("TRIGGER")) {
                trigger = true;
            } else if (trigger && word == QLatin1String("BEGIN")) {
                body = true;
            }
            continue;
        }
        // Any other sign counts as a token as well, so a word after it no longer opens the
        // statement.
        if (!c.isSpace())
            ++words;
        ++i;
    }
    return QString();
}

}  // namespace lw::notificator
