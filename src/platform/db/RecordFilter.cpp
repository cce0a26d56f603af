#include "platform/db/RecordFilter.h"

#include "platform/db/DataSetError.h"
#include "platform/db/RecordCompare.h"

#include <algorithm>
#include <vector>

namespace lw::db {

using detail::CompareValues;

enum class FilterOp { Eq, Ne, Lt, Gt, Le, Ge, Like, And, Or };

// Deeper parentheses are refused: the text may come from users and files.
constexpr int MaxDepth = 256;

struct RecordFilter::Node {
    FilterOp Op = FilterOp::Eq;
    // And / Or: every operand of one flat chain, so a long chain is a loop, not a deep tree.
    std::vector<std::unique_ptr<Node>> Operands;
    int Column = -1;                     // comparisons
    Variant Value;
    // LIKE: the pattern split at its wildcards, case-folded.
    QStringList Pieces;
    bool AnchorStart = true;
    bool AnchorEnd = true;

    bool Matches(const Variant* row) const;
    bool Like(const QString& text) const;
};

bool RecordFilter::Node::Like(const QString& value) const
{
    const QString text = value.toCaseFolded();
    qsizetype from = 0;
    for (qsizetype i = 0; i < Pieces.size(); ++i) {
        const QString& piece = Pieces[i];
        const bool first = i == 0;
        const bool last = i == Pieces.size() - 1;
        if (first && AnchorStart) {
            if (!text.startsWith(piece))
                return false;
            from = piece.size();
            if (last && AnchorEnd)
                return text.size() == piece.size();
            continue;
        }
        if (last && AnchorEnd)
            return text.size() - piece.size() >= from && text.endsWith(piece);
        const qsizetype at = text.indexOf(piece, from);
        if (at < 0)
            return false;
        from = at + piece.size();
    }
    return true;
}

bool RecordFilter::Node::Matches(const Variant* row) const
{
    switch (Op) {
    case FilterOp::And:
        return std::all_of(Operands.begin(), Operands.end(), [row](const auto& n) { return n->Matches(row); });
    case FilterOp::Or:
        return std::any_of(Operands.begin(), Operands.end(), [row](const auto& n) { return n->Matches(row); });
    default: break;
    }
    const Variant& field = row[Column];
    if (Value.IsNull()) {
        // "= NULL" and "<> NULL" are the only comparisons with Null.
        return (Op == FilterOp::Eq) == field.IsEmptyOrNull();
    }
    if (field.IsEmptyOrNull())
        return false;
    if (Op == FilterOp::Like)
        return Like(field.ToString());
    const std::optional<int> c = CompareValues(field, Value);
    if (!c)
        return false;
    switch (Op) {
    case FilterOp::Eq: return *c == 0;
    case FilterOp::Ne: return *c != 0;
    case FilterOp::Lt: return *c < 0;
    case FilterOp::Gt: return *c > 0;
    case FilterOp::Le: return *c <= 0;
    case FilterOp::Ge: return *c >= 0;
    default: return false;
    }
}

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('.');
}

class Parser {
public:
    Parser(const QString& text, const std::function<int(const QString&)>& resolve) : FText(text), FResolve(resolve) {}

    std::unique_ptr<RecordFilter::Node> Parse()
    {
        auto node = Expression();
        SkipSpace();
        if (FPos < FText.size())
            Fail(QStringLiteral("AND, OR or the end is expected"));
        return node;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        throw DataSetError(QStringLiteral("Invalid filter \"%1\": %2 at position %3").arg(FText, what).arg(FPos + 1));
    }

    void SkipSpace()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    // A keyword as a whole word (AND, OR, LIKE, NULL, ...), consumed when present.
    bool Keyword(QLatin1String word)
    {
        SkipSpace();
        const qsizetype n = word.size();
        if (FText.mid(FPos, n).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (FPos + n < FText.size() && IsNameChar(FText[FPos + n]))
            return false;
        FPos += n;
        return true;
    }

    std::unique_ptr<RecordFilter::Node> Expression()
    {
        return Chain(FilterOp::Or, QLatin1String("OR"), [this] { return Term(); });
    }

    std::unique_ptr<RecordFilter::Node> Term()
    {
        return Chain(FilterOp::And, QLatin1String("AND"), [this] { return Clause(); });
    }

    // operand { keyword operand }: one node holding every operand, or the operand alone.
    template <typename Operand>
    std::unique_ptr<RecordFilter::Node> Chain(FilterOp op, QLatin1String keyword, Operand operand)
    {
        auto first = operand();
        if (!Keyword(keyword))
            return first;
        auto node = std::make_unique<RecordFilter::Node>();
        node->Op = op;
        node->Operands.push_back(std::move(first));
        do
            node->Operands.push_back(operand());
        while (Keyword(keyword));
        return node;
    }

    std::unique_ptr<RecordFilter::Node> Clause()
    {
        SkipSpace();
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('(')) {
            if (++FDepth > MaxDepth)
                Fail(QStringLiteral("parentheses nested too deeply"));
            ++FPos;
            auto node = Expression();
            --FDepth;
            SkipSpace();
            if (FPos >= FText.size() || FText[FPos] != QLatin1Char(')'))
                Fail(QStringLiteral("\")\" is expected"));
            ++FPos;
            return node;
        }
        auto node = std::make_unique<RecordFilter::Node>();
        node->Column = FResolve(FieldName());
        node->Op = Operator();
        node->Value = Value();
        if (node->Value.IsNull() && node->Op != FilterOp::Eq && node->Op != FilterOp::Ne)
            Fail(QStringLiteral("NULL takes only = or <>"));
        if (node->Op == FilterOp::Like) {
            if (node->Value.Type() != VarType::String)
                Fail(QStringLiteral("LIKE takes a quoted text"));
            CompileLike(node.get());
        }
        return node;
    }

    QString FieldName()
    {
        SkipSpace();
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('[')) {
            const qsizetype close = FText.indexOf(QLatin1Char(']'), FPos + 1);
            if (close < 0)
                Fail(QStringLiteral("\"]\" is expected"));
            const QString name = FText.mid(FPos + 1, close - FPos - 1).trimmed();
            if (name.isEmpty())
                Fail(QStringLiteral("a field name is expected"));
            FPos = close + 1;
            return name;
        }
        const qsizetype start = FPos;
        while (FPos < FText.size() && IsNameChar(FText[FPos]))
            ++FPos;
        if (FPos == start)
            Fail(QStringLiteral("a field name is expected"));
        return FText.mid(start, FPos - start);
    }

    FilterOp Operator()
    {
        SkipSpace();
        auto at = [&](const char* op) {
            const QLatin1String s(op);
            if (FText.mid(FPos, s.size()) != s)
                return false;
            FPos += s.size();
            return true;
        };
        if (at("<>")) return FilterOp::Ne;
        if (at("<=")) return FilterOp::Le;
        if (at(">=")) return FilterOp::Ge;
        if (at("=")) return FilterOp::Eq;
        if (at("<")) return FilterOp::Lt;
        if (at(">")) return FilterOp::Gt;
        if (Keyword(QLatin1String("LIKE"))) return FilterOp::Like;
        Fail(QStringLiteral("an operator (= <> < > <= >= LIKE) is expected"));
    }

    Variant Value()
    {
        SkipSpace();
        if (FPos >= FText.size())
            Fail(QStringLiteral("a value is expected"));
        const QChar c = FText[FPos];
        if (c == QLatin1Char('\'')) {
            QString text;
            for (qsizetype i = FPos + 1; i < FText.size(); ++i) {
                if (FText[i] != QLatin1Char('\'')) {
                    text += FText[i];
                } else if (i + 1 < FText.size() && FText[i + 1] == QLatin1Char('\'')) {
                    text += QLatin1Char('\'');
                    ++i;
                } else {
                    FPos = i + 1;
                    return Variant(text);
                }
            }
            Fail(QStringLiteral("the closing quote is missing"));
        }
        if (c == QLatin1Char('#')) {
            const qsizetype close = FText.indexOf(QLatin1Char('#'), FPos + 1);
            if (close < 0)
                Fail(QStringLiteral("the closing # is missing"));
            TDateTime serial = 0;
            if (!detail::ParseDate(FText.mid(FPos + 1, close - FPos - 1), &serial))
                Fail(QStringLiteral("the date is not valid"));
            FPos = close + 1;
            return Variant::FromDate(serial);
        }
        if (Keyword(QLatin1String("NULL"))) return Variant::Null();
        if (Keyword(QLatin1String("TRUE"))) return Variant(true);
        if (Keyword(QLatin1String("FALSE"))) return Variant(false);
        qsizetype end = FPos;
        while (end < FText.size() && (IsNameChar(FText[end]) || FText[end] == QLatin1Char('-') || FText[end] == QLatin1Char('+'))) {
            // A sign belongs to the number only at its start or after an exponent.
            if ((FText[end] == QLatin1Char('-') || FText[end] == QLatin1Char('+')) && end > FPos
                && FText[end - 1].toLower() != QLatin1Char('e'))
                break;
            ++end;
        }
        Variant number;
        if (end == FPos || !detail::ParseNumber(FText.mid(FPos, end - FPos), &number))
            Fail(QStringLiteral("a value (number, 'text', #date# or NULL) is expected"));
        FPos = end;
        return number;
    }

    static void CompileLike(RecordFilter::Node* node)
    {
        QString pattern = node->Value.ToString().toCaseFolded();
        pattern.replace(QLatin1Char('%'), QLatin1Char('*'));
        node->AnchorStart = !pattern.startsWith(QLatin1Char('*'));
        node->AnchorEnd = !pattern.endsWith(QLatin1Char('*'));
        node->Pieces = pattern.split(QLatin1Char('*'), Qt::SkipEmptyParts);
        if (node->Pieces.isEmpty()) {
            // "*" alone: any text; "" alone: only the empty text.
            node->Pieces << QString();
            node->AnchorStart = node->AnchorEnd = pattern.isEmpty();
        }
    }

    const QString& FText;
    const std::function<int(const QString&)>& FResolve;
    qsizetype FPos = 0;
    int FDepth = 0;
};

}  // namespace

RecordFilter::RecordFilter(const QString& text, const std::function<int(const QString&)>& resolveField)
{
    FRoot = Parser(text, resolveField).Parse();
}

RecordFilter::~RecordFilter() = default;

bool RecordFilter::Matches(const Variant* row) const
{
    return FRoot->Matches(row);
}

bool RecordFilter::SingleEquality(int* column, Variant* value) const
{
    if (FRoot->Op != FilterOp::Eq)
        return false;
    *column = FRoot->Column;
    *value = FRoot->Value;
    return true;
}

}  // namespace lw::db
