#pragma once

#include <QString>
#include <QVector>

namespace lw::db::embedded {

// A lexical token of a SQL text; comments and blanks are skipped.
struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Param, Punct };
    Kind Type = Punct;
    int Start = 0;
    int Length = 0;
    QString Text;   // Word/QuotedName: the name without quotes; Punct: the operator; others: the source text

    bool IsWord(const char* upper) const { return Type == Word && Text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0; }
    bool IsPunct(const char* text) const { return Type == Punct && Text == QLatin1String(text); }
    bool IsName() const { return Type == Word || Type == QuotedName; }
    int End() const { return Start + Length; }
};

QVector<SqlToken> TokenizeSql(const QString& text);

}  // namespace lw::db::embedded
