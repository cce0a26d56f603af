#pragma once

#include "platform/core/Exception.h"

#include <QString>

// A filter text that does not follow the grammar. The message is
// "<description> on line <n>".
class EFilterParseError : public lw::Exception {
public:
    EFilterParseError(const QString& description, int line)
        : Exception(QStringLiteral("%1 on line %2").arg(description).arg(line)),
          FDescription(description), FLine(line) {}
    QString ClassName() const override { return QStringLiteral("EParserError"); }

    const QString& Description() const { return FDescription; }
    int Line() const { return FLine; }

private:
    QString FDescription;
    int FLine;
};

// Splits a filter text into tokens one at a time: words, strings ('…' runs with
// '' for a quote, and #<code> characters), decimal, hexadecimal ($…) and
// floating-point numbers, and single characters. Characters 1 to 32 separate
// tokens; a line feed counts a line.
class TFilterTokenizer {
public:
    enum class TTokenKind { End, Word, String, Integer, HexInteger, Float, Char };

    explicit TFilterTokenizer(const QString& text);

    TTokenKind Kind() const { return FKind; }
    // The token as written; for a string its characters without quotes; empty at the end.
    const QString& Text() const { return FTokenText; }
    // The suffix letter of a floating-point token (c, d, s, f in either case), or 0.
    QChar FloatType() const { return FFloatType; }
    int Line() const { return FLine; }
    // The current token starts right where the previous one ended.
    bool Adjacent() const { return FAdjacent; }

    bool IsChar(char c) const { return FKind == TTokenKind::Char && FTokenText.size() == 1 && FTokenText[0] == QLatin1Char(c); }
    bool IsWord(const char* word) const;   // without regard to case

    void Next();
    [[noreturn]] void Error(const QString& description) const;

private:
    QChar At(int i) const { return i < FText.size() ? FText[i] : QChar(); }

    QString FText;
    int FPos = 0;
    int FLine = 1;
    TTokenKind FKind = TTokenKind::End;
    QString FTokenText;
    QChar FFloatType;
    bool FAdjacent = false;
};
