#pragma once

#include <QString>
#include <cstdint>

namespace lw::script {

enum class TokenKind {
    End, Integer, Decimal, String, Identifier,
    Not, Div, Mod, And, Or,
    Plus, Minus, Star, Slash,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    LParen, RParen, Comma, Dot, Semicolon, Assign,
};

struct Token {
    TokenKind Kind = TokenKind::End;
    int Position = 1;       // 1-based
    QString Text;           // identifier as written, or the value of a string
    int64_t Integer = 0;
    double Decimal = 0;
};

// Splits an expression into tokens with Pascal's lexis: 'text' with '' inside,
// #nn character codes joined to strings ('a'#13#10'b'), integers, decimals with
// ".", identifiers, case-insensitive operator words, and the comments { },
// (* *) and //. Tokens are read one at a time, so that a fault is reported
// where the parser meets it. Throws ParseError for anything else.
class Lexer {
public:
    explicit Lexer(const QString& text) : FText(text) {}
    Token Next();   // End at the end of the text, again and again

private:
    const QString& FText;
    int FAt = 0;
};

}  // namespace lw::script
