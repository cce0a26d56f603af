/*
 * Splits a SQL text into tokens that remember where they stood, and applies edits addressed by
 * position. The tokenizer tries its branches in a fixed order at each position, so comments and
 * quoted runs are recognised before operators. Edits gather in a map sorted by position and are
 * merged in a single pass, so every position refers to the unedited text, whatever order the edits
 * were added in.
 */
#include "platform/db/SqlTokenizer.h"

namespace lw::db {

namespace {
bool IsIdStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#'); }
bool IsIdChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@') || c == QLatin1Char('#'); }
}  // namespace

QVector<SqlToken> TokenizeSql(const QString& s)
{
    QVector<SqlToken> tokens;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        SqlToken t;
        t.Start = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString inner;
            ++i;
            // A doubled closing character stands for one: [a]]b] gives the name a]b. Without a
            // closing character the token runs to the end of the text.
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        inner += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                inner += s[i++];
            }
            t.Type = c == QLatin1Char('\'') ? SqlToken::String : SqlToken::QuotedName;
            // A string keeps its quotes and doubled characters as written, while a name is stored
            // unwrapped.
            t.Text = c == QLatin1Char('\'') ? s.mid(t.Start, i - t.Start) : inner;
        } else if (IsIdStart(c) || (c == QLatin1Char('$') && i + 1 < n && IsIdStart(s[i + 1]))) {
            // A "$" gets here only when a letter, "_", "@" or "#" follows; otherwise it becomes
            // punctuation.
            ++i;
            while (i < n && IsIdChar(s[i]))
                ++i;
            t.Type = SqlToken::Word;
            t.Text = s.mid(t.Start, i - t.Start);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            // Letters are taken along, so 0x1F and 1e5 each stay one token.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
                ++i;
            t.Type = SqlToken::Number;
            t.Text = s.mid(t.Start, i - t.Start);
        } else if (c == QLatin1Char('?')) {
            ++i;
            t.Type = SqlToken::Param;
            t.Text = QStringLiteral("?");
        } else {
            static const char* twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
            t.Type = SqlToken::Punct;
            t.Text = QString(c);
            ++i;
            if (i < n) {
                // i is already past the first character, so the pair starts at i - 1; a known pair
                // such as "<=" consumes the second character too.
                const QString pair = s.mid(i - 1, 2);
                for (const char* op : twoChar)
                    if (pair == QLatin1String(op)) {
                        t.Text = pair;
                        ++i;
                        break;
                    }
            }
        }
        // Measured in the source, so it can exceed the size of Text: [a b] has Length 5 but a Text
        // of 3 characters.
        t.Length = i - t.Start;
        tokens.append(std::move(t));
    }
    return tokens;
}

}  // namespace lw::db

namespace lw::db {

void SqlEdits::Replace(int pos, int length, const QString& text)
{
    // Edits at the same position merge: the longest skip wins and the texts follow one another in
    // the order of the calls.
    auto& edit = FEdits[pos];
    edit.first = std::max(edit.first, length);
    edit.second += text;
}

QString SqlEdits::Apply(const QString& text) const
{
    if (FEdits.empty())
        return text;
    QString out;
    out.reserve(text.size() + 32);
    int pos = 0;
    // pos is the first source character not yet copied or skipped. With "abcdef", Replace(1, 3,
    // "X") and Insert(2, "Y"), the first edit gives "aX" and moves pos to 4; the second lies
    // inside the skipped part, so it adds "Y" and pos stays 4. The tail makes "aXYef".
    for (const auto& [at, edit] : FEdits) {
        if (at > pos) {
            out += QStringView(text).mid(pos, at - pos);
            pos = at;
        }
        out += edit.second;
        pos = std::max(pos, at + edit.first);
    }
    if (pos < text.size())
        out += QStringView(text).mid(pos);
    return out;
}

}  // namespace lw::db
