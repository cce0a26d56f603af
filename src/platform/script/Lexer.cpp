/*
 * Cuts an expression text into tokens, one for each call of Next. A call sets up a Scanner at FAt,
 * skips blanks and comments, reads one token and stores the new index in FAt. At the end of the
 * text Next answers a token of the default kind, however often it is called. Errors leave as
 * ParseError and do not move FAt.
 */
#include "platform/script/Lexer.h"

#include "platform/script/ScriptError.h"

#include <limits>

namespace lw::script {

namespace {

// ASCII only: an accented letter is an invalid character outside strings and comments.
bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

struct Scanner {
    const QString& S;
    int I = 0;

    // Past the end this gives the null character, which matches nothing it is compared with, so
    // looking ahead needs no bounds check.
    QChar At(int k) const { return k < S.size() ? S[k] : QChar(); }
    bool AtEnd() const { return I >= S.size(); }

    [[noreturn]] void Fail(const QString& what, int index) const { throw ParseError(what, index + 1); }

    void SkipBlanks()
    {
        // Blanks and comments may alternate, so the loop runs until neither is found.
        for (;;) {
            while (!AtEnd() && S[I].isSpace())
                ++I;
            if (At(I) == u'{') {
                // Comments do not nest: the first closing brace ends the comment.
                const int end = S.indexOf(u'}', I + 1);
                if (end < 0)
                    Fail(QStringLiteral("Unterminated comment"), I);
                I = end + 1;
            } else if (At(I) == u'(' && At(I + 1) == u'*') {
                // The search starts behind the opening pair, so "(*)" does not close itself.
                const int end = S.indexOf(QStringLiteral("*)"), I + 2);
                if (end < 0)
                    Fail(QStringLiteral("Unterminated comment"), I);
                I = end + 2;
            } else if (At(I) == u'/' && At(I + 1) == u'/') {
                while (!AtEnd() && S[I] != u'\n' && S[I] != u'\r')
                    ++I;
            } else {
                return;
            }
        }
    }

    // A run of quoted parts and #nn codes makes one string.
    QString ReadString()
    {
        QString value;
        // 'a'#13'b' gives one string of three characters; a blank between the parts would end it.
        while (At(I) == u'\'' || At(I) == u'#') {
            if (S[I] == u'\'') {
                const int start = I++;
                for (;;) {
                    if (AtEnd())
                        Fail(QStringLiteral("Unterminated string"), start);
                    if (S[I] == u'\'') {
                        // A doubled quote stands for one: the first is skipped and the second
                        // appended, so 'it''s' gives it's.
                        if (At(I + 1) != u'\'')
                            break;
                        ++I;
                    }
                    value += S[I++];
                }
                ++I;
            } else {
                const int start = I++;
                if (!IsDigit(At(I)))
                    Fail(QStringLiteral("Character code expected after '#'"), start);
                uint32_t code = 0;
                while (IsDigit(At(I))) {
                    code = code * 10 + uint32_t(S[I++].unicode() - u'0');
                    // Tested after each digit, so the number cannot overflow however many digits
                    // follow.
                    if (code > 0x10FFFF)
                        Fail(QStringLiteral("Invalid character code"), start);
                }
                // Surrogate halves are not characters by themselves.
                if (code >= 0xD800 && code <= 0xDFFF)
                    Fail(QStringLiteral("Invalid character code"), start);
                const char32_t ucs4 = code;
                // A code above 65535 adds two UTF-16 units to the string.
                value += QString::fromUcs4(&ucs4, 1);
            }
        }
        return value;
    }

    Token ReadNumber()
    {
        Token t;
        t.Position = I + 1;
        const int start = I;
        while (IsDigit(At(I)))
            ++I;
        // "1." followed by no digit stays an integer and a dot.
        if (At(I) == u'.' && IsDigit(At(I + 1))) {
            ++I;
            while (IsDigit(At(I)))
                ++I;
            t.Kind = TokenKind::Decimal;
            t.Decimal = QStringView(S).mid(start, I - start).toDouble();
        } else {
            bool ok = false;
            t.Kind = TokenKind::Integer;
            // The minus sign is a token of its own, so 9223372036854775808 is out of range even
            // behind a minus.
            t.Integer = QStringView(S).mid(start, I - start).toLongLong(&ok);
            if (!ok)
                Fail(QStringLiteral("Number out of range"), start);
        }
        // "12ab" is refused instead of being split into a number and a name; so is "1e5", as there
        // is no exponent form.
        if (IsLetter(At(I)))
            Fail(QStringLiteral("Invalid number"), start);
        return t;
    }
};

TokenKind WordKind(const QString& word)
{
    static const struct { const char16_t* Text; TokenKind Kind; } words[] = {
        {u"not", TokenKind::Not}, {u"div", TokenKind::Div}, {u"mod", TokenKind::Mod},
        {u"and", TokenKind::And}, {u"or", TokenKind::Or},
    };
    // The longest word in the table has three letters, so longer names skip the comparison.
    if (word.size() <= 3) {
        for (const auto& w : words)
            if (word.compare(QStringView(w.Text), Qt::CaseInsensitive) == 0)
                return w.Kind;
    }
    return TokenKind::Identifier;
}

}  // namespace

Token Lexer::Next()
{
    const QString& text = FText;
    Scanner s{text, FAt};
    {
        s.SkipBlanks();
        Token t;
        // Taken after the blanks, so the position is that of the token itself.
        t.Position = s.I + 1;
        if (s.AtEnd()) {
            FAt = s.I;
            return t;
        }
        const QChar c = text[s.I];
        if (IsLetter(c)) {
            const int start = s.I;
            while (IsLetter(s.At(s.I)) || IsDigit(s.At(s.I)))
                ++s.I;
            t.Text = text.mid(start, s.I - start);
            t.Kind = WordKind(t.Text);
        } else if (IsDigit(c)) {
            // Replaces the whole token, so ReadNumber sets the position itself.
            t = s.ReadNumber();
        } else if (c == u'\'' || c == u'#') {
            t.Kind = TokenKind::String;
            t.Text = s.ReadString();
        } else {
            const QChar n = s.At(s.I + 1);
            int length = 1;
            // "//" and "(*" never get here, as SkipBlanks has taken them for comments.
            switch (c.unicode()) {
            case u'+': t.Kind = TokenKind::Plus; break;
            case u'-': t.Kind = TokenKind::Minus; break;
            case u'*': t.Kind = TokenKind::Star; break;
            case u'/': t.Kind = TokenKind::Slash; break;
            case u'=': t.Kind = TokenKind::Equal; break;
            case u'(': t.Kind = TokenKind::LParen; break;
            case u')': t.Kind = TokenKind::RParen; break;
            case u',': t.Kind = TokenKind::Comma; break;
            case u'.': t.Kind = TokenKind::Dot; break;
            case u';': t.Kind = TokenKind::Semicolon; break;
            case u'<':
                // The two-character forms are tried first; otherwise "<=" would come out as "<"
                // and "=".
                if (n == u'>') { t.Kind = TokenKind::NotEqual; length = 2; }
                else if (n == u'=') { t.Kind = TokenKind::LessEqual; length = 2; }
                else t.Kind = TokenKind::Less;
                break;
            case u'>':
                if (n == u'=') { t.Kind = TokenKind::GreaterEqual; length = 2; }
                else t.Kind = TokenKind::Greater;
                break;
            case u':':
                // A colon without "=" is no token and falls through to the error.
                if (n == u'=') { t.Kind = TokenKind::Assign; length = 2; break; }
                [[fallthrough]];
            default:
                s.Fail(QStringLiteral("Invalid character '%1'").arg(c), s.I);
            }
            s.I += length;
        }
        FAt = s.I;
        return t;
    }
}

}  // namespace lw::script
