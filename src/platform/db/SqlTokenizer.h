#pragma once

#include <QString>
#include <QVector>
#include <map>
#include <utility>

namespace lw::db {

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

// Changes to a text by position, applied at once: at each position the inserted
// text goes first, then the replaced characters are skipped.
class SqlEdits {
public:
    void Insert(int pos, const QString& text) { FEdits[pos].second += text; }
    void Replace(int pos, int length, const QString& text);
    void Remove(int pos, int length) { Replace(pos, length, QString()); }
    bool IsEmpty() const { return FEdits.empty(); }
    QString Apply(const QString& text) const;

private:
    std::map<int, std::pair<int, QString>> FEdits;   // position -> (characters skipped, text inserted)
};

}  // namespace lw::db
