/*
 * Scans a filter text on demand: each Next call overwrites the current token with the one that
 * follows. Next skips separators, chooses the token's form from its first character, then reads on
 * until a character no longer fits. FPos and FLine carry the position between calls. A character
 * that starts no other form becomes a Char token, so scanning itself fails only on a bad string
 * constant.
 */
#include "objmodel/collections/FilterTokenizer.h"

namespace {

// ASCII digits only, because the value of a # code is computed by subtracting '0'.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c) { return c.isLetter() || IsDigit(c) || c == QLatin1Char('_'); }
bool IsFloatChar(QChar c)
{
    return IsDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')
           || c == QLatin1Char('+') || c == QLatin1Char('-');
}

}  // namespace

TFilterTokenizer::TFilterTokenizer(const QString& text) : FText(text)
{
    Next();
}

bool TFilterTokenizer::IsWord(const char* word) const
{
    // The kind test keeps a quoted 'and' from passing for the word AND.
    return FKind == TTokenKind::Word && FTokenText.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void TFilterTokenizer::Error(const QString& description) const
{
    throw EFilterParseError(description, FLine);
}

void TFilterTokenizer::Next()
{
    const int end = FPos;
    while (FPos < FText.size() && FText[FPos].unicode() >= 1 && FText[FPos].unicode() <= 32) {
        if (FText[FPos] == QLatin1Char('\n'))
            ++FLine;
        ++FPos;
    }
    // No separator was skipped, so FPos has not moved since the previous token ended.
    FAdjacent = FPos == end;
    FFloatType = QChar();
    FTokenText.clear();
    if (FPos >= FText.size()) {
        FKind = TTokenKind::End;
        return;
    }
    const int start = FPos;
    const QChar c = FText[FPos];
    if (IsWordStart(c)) {
        while (FPos < FText.size() && IsWordChar(FText[FPos]))
            ++FPos;
        FKind = TTokenKind::Word;
        FTokenText = FText.mid(start, FPos - start);
        return;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
        // Quoted runs and # codes that touch join into one token: 'It''s'#33 gives It's!
        for (;;) {
            if (At(FPos) == QLatin1Char('\'')) {
                ++FPos;
                for (;;) {
                    const QChar ch = At(FPos);
                    // A line break is refused here, so FLine needs no counting inside a token.
                    if (FPos >= FText.size() || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                        Error(QStringLiteral("Invalid string constant"));
                    ++FPos;
                    if (ch == QLatin1Char('\'')) {
                        if (At(FPos) != QLatin1Char('\''))
                            break;
                        ++FPos;
                    }
                    FTokenText += ch;
                }
            } else if (At(FPos) == QLatin1Char('#')) {
                ++FPos;
                uint code = 0;
                while (IsDigit(At(FPos))) {
                    code = code * 10 + uint(At(FPos).unicode() - '0');
                    // Tested at each digit, so code cannot overflow however many digits follow.
                    if (code > 0x10FFFF)
                        Error(QStringLiteral("Invalid string constant"));
                    ++FPos;
                }
                const char32_t ucs4 = code;
                FTokenText += QString::fromUcs4(&ucs4, 1);
            } else {
                break;
            }
        }
        FKind = TTokenKind::String;
        return;
    }
    if (c == QLatin1Char('$')) {
        ++FPos;
        while (IsHexDigit(At(FPos)))
            ++FPos;
        FKind = TTokenKind::HexInteger;
        FTokenText = FText.mid(start, FPos - start);
        return;
    }
    if (c == QLatin1Char('-') || IsDigit(c)) {
        ++FPos;
        while (IsDigit(At(FPos)))
            ++FPos;
        FKind = TTokenKind::Integer;
        // Characters are taken by set, not by number syntax: 1.5e-3 and 1-2 each become one Float
        // token.
        while (IsFloatChar(At(FPos))) {
            ++FPos;
            FKind = TTokenKind::Float;
        }
        // A suffix makes even whole digits a Float: 12c has the text "12c" and the float type c.
        if (QStringLiteral("cCdDsSfF").contains(At(FPos)) && FPos < FText.size()) {
            FKind = TTokenKind::Float;
            FFloatType = At(FPos);
            ++FPos;
        }
        FTokenText = FText.mid(start, FPos - start);
        return;
    }
    ++FPos;
    FKind = TTokenKind::Char;
    FTokenText = QString(c);
}
