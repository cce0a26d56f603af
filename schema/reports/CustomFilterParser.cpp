/*
 * Turns a filter typed as text into a SQL condition with bound values, in two passes. The text is
 * first cut into a token list closed by an End token, then a recursive-descent reader walks that
 * list once, building SQL from its own column expressions and fixed keywords while it appends each
 * literal to a value list. Placeholders and values are produced in the same left-to-right order,
 * and the binding depends on that. Every refusal in either pass goes through one exception with
 * one message, so a caller gets a whole condition or nothing.
 */
#include "schema/reports/CustomFilterParser.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <QRegularExpression>

namespace lw::schema {

const char* const CustomFilterParser::InvalidCondition = "Custom filter: invalid condition.";

namespace {

// Marked as not returning, so callers can use a value straight after the check that guards it,
// with no else branch.
[[noreturn]] void Invalid()
{
    throw Exception(QLatin1String(CustomFilterParser::InvalidCondition));
}

// The type comes from the column and not from how the literal was written: a quoted '12' compared
// with an integer column is bound as a number.
enum class LiteralType { Text, Integer, Money, Date };

// The allow-list: the dialog's column names, the ledger statement's expression for
// each, and how a literal compared with it is bound.
struct AllowedColumn {
    const char* Name;
    const char* Sql;
    LiteralType Type;
    bool Like;   // LIKE allowed (the literal then bound as text)
};

// Sql is pasted into the statement as it stands, so an entry here has to fit the aliases of the
// ledger statement. Names are matched whole and without regard to case.
const AllowedColumn Columns[] = {
    {"gjh.ENTRY_DATE", "H.ENTRY_DATE", LiteralType::Date, false},
    // The line's person, else its entry's, as the person balances count them.
    {"gjd.SUBACCOUNT_ID", "COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID)", LiteralType::Integer, false},
    {"gjd.ACCOUNT_ID", "L.ACCOUNT_ID", LiteralType::Integer, false},
    {"gjd.EFFECTING_ACCOUNT", "L.EFFECTING_ACCOUNT_ID", LiteralType::Integer, false},
    {"gjd.DEBIT_AMOUNT", "L.DEBIT", LiteralType::Money, false},
    {"gjd.CREDIT_AMOUNT", "L.CREDIT", LiteralType::Money, false},
    {"gjh.OPERATION_ID", "H.ID", LiteralType::Integer, true},
    {"gjh.SOURCE_NUMBER", "H.SOURCE_NUMBER", LiteralType::Text, true},
    {"gjh.SOURCE_TYPE", "H.SOURCE_TYPE", LiteralType::Text, true},
    {"cr.REFERENCE_NO", "K.REFERENCE_NO", LiteralType::Text, true},
    {"ot.TYPE", "H.OPERATION_TYPE", LiteralType::Text, true},
};

// The outer parentheses, a condition's and the inner ones of a reference: no deeper.
const int MaxDepth = 3;
// Far more comparisons than a dialog writes, and far below the depth at which the
// database refuses an expression tree (a chain of N ORs is N deep).
const int MaxComparisons = 200;

struct Token {
    enum Kind { Word, Text, Number, Operator, Open, Close, End } Type = End;
    QString Value;
};

bool Blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// ASCII only: an accented letter is accepted inside quotes but refused as part of a word.
bool WordChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

bool Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Any character outside the grammar (";", a comment's "--" or "/*", a quote left
// open) ends the reading.
QVector<Token> Tokens(const QString& text)
{
    QVector<Token> tokens;
    int i = 0;
    const int n = int(text.size());
    // Looking past the end gives a null character, which is no digit, word character or quote, so
    // the scanning loops stop there without bounds checks of their own.
    const auto at = [&](int k) { return k < n ? text.at(k) : QChar(); };
    while (i < n) {
        const QChar c = text.at(i);
        if (Blank(c)) {
            ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens.append({c == QLatin1Char('(') ? Token::Open : Token::Close, QString(c)});
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    Invalid();
                if (text.at(i) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'O''Brien' gives
                    // O'Brien. A single quote ends it.
                    if (at(i + 1) != QLatin1Char('\''))
                        break;
                    ++i;
                }
                value += text.at(i++);
            }
            ++i;
            tokens.append({Token::Text, value});
        } else if (Digit(c) || (c == QLatin1Char('-') && Digit(at(i + 1)))) {
            const int start = i++;
            while (Digit(at(i)))
                ++i;
            if (at(i) == QLatin1Char('.')) {
                // Digits are needed on both sides of the point: 5. is refused here, and .5 never
                // gets this far because no branch starts with a point.
                if (!Digit(at(i + 1)))
                    Invalid();
                ++i;
                while (Digit(at(i)))
                    ++i;
            }
            tokens.append({Token::Number, text.mid(start, i - start)});
        } else if (WordChar(c)) {
            const int start = i;
            while (WordChar(at(i)))
                ++i;
            // One dot joins two parts into a single word, as in gjh.ENTRY_DATE. In a.b.c the
            // second dot starts no token and is refused.
            if (at(i) == QLatin1Char('.') && WordChar(at(i + 1))) {
                ++i;
                while (WordChar(at(i)))
                    ++i;
            }
            tokens.append({Token::Word, text.mid(start, i - start)});
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            QString op(c);
            const QChar next = at(i + 1);
            // Only <=, >= and <> are joined. Something like =< becomes two operator tokens, which
            // the reader then refuses.
            if ((c == QLatin1Char('<') && (next == QLatin1Char('=') || next == QLatin1Char('>')))
                || (c == QLatin1Char('>') && next == QLatin1Char('=')))
                op += next;
            i += int(op.size());
            tokens.append({Token::Operator, op});
        } else {
            Invalid();
        }
    }
    tokens.append({Token::End, QString()});
    return tokens;
}

// Good for a single fragment, since position and comparison count are never reset. The token list
// must end with End, because Peek has no bounds check.
class Reader {
public:
    explicit Reader(QVector<Token> tokens) : FTokens(std::move(tokens)) {}

    // Example: (gjd.DEBIT_AMOUNT >= 12.50 AND cr.REFERENCE_NO LIKE 'A%') gives L.DEBIT >= (?) AND
    // K.REFERENCE_NO LIKE (?), with the values 125000 and A%. The outer parentheses are required
    // but not returned, so a caller joining the result to other conditions must add its own, or an
    // OR inside would regroup.
    CustomFilterParser::Condition Fragment()
    {
        Expect(Token::Open);
        CustomFilterParser::Condition condition;
        condition.Sql = Any(1, condition.Values);
        Expect(Token::Close);
        Expect(Token::End);
        return condition;
    }

private:
    const Token& Peek() const { return FTokens.at(FPos); }
    // End is never stepped over, so reading on past a truncated fragment keeps yielding End and
    // fails the next type check.
    Token Take() { return FTokens.at(Peek().Type == Token::End ? FPos : FPos++); }
    bool IsWord(const char* word) const
    {
        return Peek().Type == Token::Word && Peek().Value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void Expect(Token::Kind kind)
    {
        if (Take().Type != kind)
            Invalid();
    }
    void ExpectWord(const char* word)
    {
        if (!IsWord(word))
            Invalid();
        Take();
    }

    // OR of ANDs: AND binds first, as in SQL.
    QString Any(int depth, QVector<Variant>& values)
    {
        QString sql = All(depth, values);
        while (IsWord("OR")) {
            Take();
            sql += QStringLiteral(" OR ") + All(depth, values);
        }
        return sql;
    }

    QString All(int depth, QVector<Variant>& values)
    {
        QString sql = Factor(depth, values);
        while (IsWord("AND")) {
            Take();
            sql += QStringLiteral(" AND ") + Factor(depth, values);
        }
        return sql;
    }

    QString Factor(int depth, QVector<Variant>& values)
    {
        if (Peek().Type != Token::Open)
            return Comparison(values);
        if (depth >= MaxDepth)
            Invalid();
        Take();
        const QString inner = Any(depth + 1, values);
        Expect(Token::Close);
        // The parentheses are written back so that the database groups the condition as it was
        // read here.
        return QLatin1Char('(') + inner + QLatin1Char(')');
    }

    static const AllowedColumn* ColumnOf(const Token& token)
    {
        if (token.Type != Token::Word)
            return nullptr;
        for (const AllowedColumn& column : Columns)
            if (token.Value.compare(QLatin1String(column.Name), Qt::CaseInsensitive) == 0)
                return &column;
        return nullptr;
    }

    static bool Literal(const Token& token) { return token.Type == Token::Text || token.Type == Token::Number; }

    // Each value is written "(?)", so the statement binds it as the Variant it is
    // (money as stored ten-thousandths) rather than as a type guessed from the SQL.
    QString Comparison(QVector<Variant>& values)
    {
        // Counted across all nesting levels: the 200th comparison passes and the 201st is refused.
        if (++FComparisons > MaxComparisons)
            Invalid();
        const Token first = Take();
        if (Literal(first)) {
            const Token op = Take();
            const AllowedColumn* column = ColumnOf(Take());
            if (op.Type != Token::Operator || !column)
                Invalid();
            values.append(Value(first, *column));
            // The literal stays on the left, so the operator needs no mirroring: 5 <
            // gjd.ACCOUNT_ID becomes (?) < L.ACCOUNT_ID.
            return QStringLiteral("(?) ") + op.Value + QLatin1Char(' ') + QLatin1String(column->Sql);
        }
        const AllowedColumn* column = ColumnOf(first);
        if (!column)
            Invalid();
        const QString sql = QLatin1String(column->Sql);
        if (IsWord("IS")) {
            Take();
            const bool negated = IsWord("NOT");
            if (negated)
                Take();
            ExpectWord("NULL");
            return sql + (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        if (IsWord("LIKE")) {
            Take();
            const Token pattern = Take();
            // The pattern skips Value and is bound as text even when written as a bare number, so
            // its wildcards survive.
            if (!column->Like || !Literal(pattern))
                Invalid();
            values.append(pattern.Value);
            // A number is matched by its text, as a server that does not convert it itself needs.
            const QString text = column->Type == LiteralType::Text ? sql : QStringLiteral("CAST(%1 AS TEXT)").arg(sql);
            return text + QStringLiteral(" LIKE (?)");
        }
        const Token op = Take();
        const Token literal = Take();
        // The right side must be a literal, so comparing two columns is refused, and so is NOT
        // LIKE, whose NOT is a word and no operator.
        if (op.Type != Token::Operator || !Literal(literal))
            Invalid();
        values.append(Value(literal, *column));
        return sql + QLatin1Char(' ') + op.Value + QStringLiteral(" (?)");
    }

    static Variant Value(const Token& literal, const AllowedColumn& column)
    {
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        switch (column.Type) {
        case LiteralType::Text: return literal.Value;
        case LiteralType::Integer: {
            if (!number.match(literal.Value).hasMatch())
                Invalid();
            bool ok = false;
            // A fraction such as 5.5, or a whole number too large for 64 bits, fails here and is
            // bound as a double instead.
            const qlonglong whole = literal.Value.toLongLong(&ok);
            if (ok)
                return Variant(int64_t(whole));
            const double value = literal.Value.toDouble(&ok);
            if (!ok)
                Invalid();
            return Variant(value);
        }
        case LiteralType::Money:
            if (!number.match(literal.Value).hasMatch())
                Invalid();
            // Conversion errors are replaced by the common refusal, so callers have a single
            // message to handle.
            try {
                return Variant(int64_t(Currency::FromString(literal.Value).Raw()));
            } catch (const Exception&) {
                Invalid();
            }
        case LiteralType::Date:
            // Dates must be quoted; a bare number is refused before any parsing.
            if (literal.Type != Token::Text)
                Invalid();
            try {
                return Variant::FromDate(ParseMDY(literal.Value));
            } catch (const Exception&) {
                Invalid();
            }
        }
        Invalid();
    }

    QVector<Token> FTokens;
    int FPos = 0;
    int FComparisons = 0;
};

}  // namespace

std::optional<CustomFilterParser::Condition> CustomFilterParser::Parse(const QString& fragment)
{
    // Blank text means no filter, while an empty pair of parentheses is refused, because a
    // comparison is expected inside.
    if (fragment.trimmed().isEmpty())
        return std::nullopt;
    return Reader(Tokens(fragment)).Fragment();
}

}  // namespace lw::schema
