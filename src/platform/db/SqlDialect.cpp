/*
 * Turns the program's SQL texts into the form the target server takes and caches the results by
 * text. For PostgreSQL a text is cut into tokens, and successive passes record edits against them:
 * statement heads and column definitions, then parameters, then the remaining tokens, then ORDER
 * BY. A Done flag keeps the token pass away from what an earlier pass translated, so the order of
 * the passes matters. The edits are applied together at the end. A construct the passes recognise
 * as having no PostgreSQL form raises DatabaseError. The other target goes through RewriteSql.
 */
#include "platform/db/SqlDialect.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/SqlTokenizer.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace lw::db {

namespace {

constexpr int MaxCachedTexts = 8192;
// Shared by the whole process and atomic, since it may be set while another thread records.
std::atomic<SqlDialect::Recorder> TheRecorder{nullptr};

[[noreturn]] void Refuse(const QString& construct, const QString& text)
{
    throw DatabaseError(QStringLiteral("The SQL text has no PostgreSQL form (%1): %2").arg(construct, text.left(80)));
}

// A quote inside the name is doubled, so a"b becomes "a""b". The name is copied first because
// replace works in place.
QString Quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// PostgreSQL folds names without quotes to lower case, so the tables and columns created
// from these texts have lower-case names: a quoted upper-case name must match them.
QString PgName(const SqlToken& t)
{
    // Lowers names written wholly in capitals: "CLIENT_ID" becomes "client_id", while "ClientId"
    // keeps its spelling and its case then counts.
    static const QRegularExpression plainUpper(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
    // A name without quotes folds on the server by itself, but PostgreSQL lets none start with $,
    // so such a name is quoted.
    if (t.Type == SqlToken::Word)
        return t.Text.startsWith(QLatin1Char('$')) ? Quoted(t.Text) : t.Text;
    return plainUpper.match(t.Text).hasMatch() ? Quoted(t.Text.toLower()) : Quoted(t.Text);
}

bool IsOneOf(const SqlToken& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (t.IsWord(w))
            return true;
    return false;
}

// SQLite's own statements, catalogue and functions: another server has none of them.
bool IsSqliteOnlyWord(const SqlToken& t)
{
    return IsOneOf(t, {"PRAGMA", "sqlite_master", "sqlite_schema", "sqlite_sequence", "sqlite_temp_master", "ROWID",
                       "_ROWID_", "ATTACH", "DETACH", "VACUUM", "GLOB"});
}

// These count as functions only when the caller sees a parenthesis after them, so a column called
// total is still accepted.
bool IsSqliteOnlyFunction(const SqlToken& t)
{
    return IsOneOf(t, {"last_insert_rowid", "changes", "total_changes", "GROUP_CONCAT", "typeof", "strftime", "julianday",
                       "datetime", "ifnull", "IIF", "printf", "instr", "total", "randomblob", "zeroblob",
                       "pragma_table_info", "pragma_foreign_key_list", "pragma_index_list", "sqlite_version"});
}

// The declared types that share a PostgreSQL base type with another, as the domain each
// becomes: the catalogue then tells the session the declaration (see PgTypeDomains).
// Decimals hold ten-thousandths as integers, as money does and as the embedded server stores them.
constexpr std::pair<const char*, const char*> TypeDomains[] = {
    {"MONEY", "lw_money"},       {"SMALLMONEY", "lw_money"},  {"DATETIME", "lw_datetime"}, {"SMALLDATETIME", "lw_datetime"},
    {"DATE", "lw_datetime"},     {"BIT", "lw_bit"},           {"TINYINT", "lw_tinyint"},   {"DECIMAL", "lw_decimal"},
    {"NUMERIC", "lw_decimal"}};

// The PostgreSQL type of a declared type (upper case, blanks removed); empty when it has none.
QString PgType(const QString& type)
{
    for (const auto& [declared, domain] : TypeDomains)
        if (type == QLatin1String(declared))
            return QLatin1String(domain);
    // Blanks are already removed, so DOUBLE PRECISION arrives as one word.
    if (type == QLatin1String("REAL") || type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE")
        || type == QLatin1String("DOUBLEPRECISION"))
        return QStringLiteral("double precision");
    if (type == QLatin1String("BLOB"))
        return QStringLiteral("bytea");
    // CreateTable takes the empty answer as a reason to refuse the column.
    return QString();
}

// Declared types both servers read alike.
bool IsCommonType(const QString& type)
{
    for (const char* same : {"INT", "INTEGER", "SMALLINT", "BIGINT", "BOOLEAN"})
        if (type == QLatin1String(same))
            return true;
    return false;
}

// The state of one translation. Source is a reference, so the text must outlive the object, and
// Edits and Result accumulate, so Run is good for one call.
struct PgTranslator {
    const QString& Source;
    QString Sql;
    QVector<SqlToken> Tokens;
    QVector<int> Match;       // the index of the matching parenthesis, -1 for other tokens
    QVector<bool> Done;       // tokens a statement rule already translated
    // Edits are recorded at positions in the tokenized Sql, which must stay unchanged until Run
    // applies them.
    SqlEdits Edits;
    SqlTranslation Result;

    explicit PgTranslator(const QString& text) : Source(text) {}

    // Answers nullptr outside the tokens, which lets the rules look ahead and back without
    // checking bounds themselves.
    const SqlToken* At(int k) const { return k >= 0 && k < Tokens.size() ? &Tokens[k] : nullptr; }
    [[noreturn]] void Refuse(const QString& construct) const { lw::db::Refuse(construct, Source); }
    // Removes tokens [from, to] with the blank before them.
    void RemoveTokens(int from, int to)
    {
        // Starting at the end of the previous token takes the blank along: "KEY AUTOINCREMENT,"
        // becomes "KEY,". The first token has no predecessor and is cut from its own start.
        const int start = from > 0 ? Tokens[from - 1].End() : Tokens[from].Start;
        Edits.Remove(start, Tokens[to].End() - start);
        for (int j = from; j <= to; ++j)
            Done[j] = true;
    }

    SqlTranslation Run();
    void Heads();
    void CreateTable(int from, int to);
    void Parameters();
    void Tokenwise();
    void OrderBy();
};

SqlTranslation PgTranslator::Run()
{
    Sql = Source;
    // The identity tail is cut off before tokenizing, so no pass sees it; a RETURNING clause takes
    // its place at the end.
    const int tail = IdentityTailStart(Sql);
    if (tail >= 0)
        Sql.truncate(tail);
    Tokens = TokenizeSql(Sql);
    Done.fill(false, Tokens.size());
    Match.fill(-1, Tokens.size());
    // A stack of open parentheses pairs them from the inside out: in f(a(b)), tokens 0 to 6,
    // Match[3] is 5 and Match[1] is 6. One without a partner keeps -1.
    QVector<int> open;
    for (int k = 0; k < Tokens.size(); ++k)
        if (Tokens[k].IsPunct("("))
            open.append(k);
        else if (Tokens[k].IsPunct(")") && !open.isEmpty()) {
            Match[k] = open.last();
            Match[open.takeLast()] = k;
        }
    // Heads has to run before Tokenwise, which refuses any AUTOINCREMENT or VIRTUAL not yet marked
    // Done by CreateTable.
    Heads();
    Parameters();
    Tokenwise();
    OrderBy();
    // The new row's key comes back as the identity set (most tables key on ID; the session
    // names another key).
    if (tail >= 0)
        Edits.Insert(int(Sql.size()), PgIdentityReturning(QStringLiteral("ID")));
    Result.Sql = Edits.Apply(Sql);
    return Result;
}

// SQLite's statements are refused; the heads are completed as for SQLite.
void PgTranslator::Heads()
{
    for (int k = 0; k < Tokens.size(); ++k) {
        // Looks just at the first token of a statement, at the start or after ";". The function
        // REPLACE(a, b, c) within a SELECT is therefore not taken for a REPLACE statement.
        if (k > 0 && !Tokens[k - 1].IsPunct(";"))
            continue;
        const SqlToken& t = Tokens[k];
        const SqlToken* next = At(k + 1);
        if (t.IsWord("INSERT") && next && next->IsWord("OR"))
            Refuse(QStringLiteral("INSERT OR"));
        if (t.IsWord("REPLACE"))
            Refuse(QStringLiteral("REPLACE INTO"));
        if (t.IsWord("BEGIN") && next && IsOneOf(*next, {"IMMEDIATE", "EXCLUSIVE", "DEFERRED"}))
            Refuse(QStringLiteral("BEGIN ") + next->Text.toUpper());
    }
    Result.ChangesSchema = CompleteStatementHeads(Tokens, Edits, [&](int head, int object, int stop) {
        if (Tokens[object].IsWord("TRIGGER") || Tokens[object].IsWord("VIRTUAL"))
            Refuse(QStringLiteral("CREATE ") + Tokens[object].Text.toUpper());
        if (Tokens[object].IsWord("TABLE"))
            CreateTable(head, stop);
    });
}

// Each column by position: the type right after its name, never a word that merely looks like one.
void PgTranslator::CreateTable(int from, int to)
{
    for (const SqlColumnDef& c : CreateTableColumns(Tokens, from, to)) {
        const SqlToken& name = Tokens[c.Name];
        bool references = false;
        bool primary = false;
        bool binary = false;
        // The words after the type are read first, because PRIMARY, REFERENCES and COLLATE BINARY
        // decide which type is written below.
        for (int j = c.TypeEnd; j < c.End; ++j) {
            references = references || Tokens[j].IsWord("REFERENCES");
            primary = primary || Tokens[j].IsWord("PRIMARY");
            binary = binary || (Tokens[j].IsWord("COLLATE") && At(j + 1) && At(j + 1)->IsWord("BINARY"));
            // NOT NULL ON CONFLICT REPLACE is the one form accepted: ON CONFLICT REPLACE is
            // removed, NOT NULL stays, and the column is listed in ReplaceNullColumns for the
            // caller. Any other conflict rule of a column is refused.
            if (Tokens[j].IsWord("ON") && At(j + 1) && At(j + 1)->IsWord("CONFLICT")) {
                if (!(At(j + 2) && At(j + 2)->IsWord("REPLACE") && j >= 2 && Tokens[j - 1].IsWord("NULL")
                      && Tokens[j - 2].IsWord("NOT")))
                    Refuse(QStringLiteral("ON CONFLICT of a column"));
                RemoveTokens(j, j + 2);
                Result.ReplaceNullColumns.append(name.Text);
            } else if (Tokens[j].IsWord("VIRTUAL")) {
                // The generated column is then computed when a row is written instead of when it
                // is read. Done keeps Tokenwise from refusing the word.
                Edits.Replace(Tokens[j].Start, Tokens[j].Length, QStringLiteral("STORED"));
                Done[j] = true;
            } else if (Tokens[j].IsWord("AUTOINCREMENT")) {
                // Can go without a substitute, since the identity clause written for INTEGER
                // PRIMARY KEY below does the numbering.
                RemoveTokens(j, j);
            }
        }
        // A column without a type has no type tokens to replace, so the domain is inserted after
        // its name and the rest of the loop is skipped.
        if (c.TypeBegin == c.TypeEnd) {
            Edits.Insert(name.End(), QStringLiteral(" lw_untyped"));
            continue;
        }
        const int typeStart = Tokens[c.TypeBegin].Start;
        const int typeLength = Tokens[c.TypeEnd - 1].End() - typeStart;
        QString type;
        // SQLite's INTEGER PRIMARY KEY is the row's own key, numbered by the server.
        if (c.Type == QLatin1String("INTEGER") && primary && !references) {
            type = QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
        } else if (IsTextType(c.Type)) {
            // citext compares without case as the embedded server's NOCASE does; the check is
            // named per column since a table's check names must differ.
            type = binary ? QStringLiteral("text") : QStringLiteral("citext");
            // citext takes no length, so the limit becomes a check: NVARCHAR(50) for a column Name
            // gives citext with CHECK (length(Name) <= 50). A length that is no number, as in
            // NVARCHAR(MAX), reads as 0 and adds no check.
            int length = 0;
            for (int j = c.TypeBegin; j + 2 < c.TypeEnd; ++j)
                if (Tokens[j].IsPunct("(") && Tokens[j + 2].IsPunct(")"))
                    length = Tokens[j + 1].Text.toInt();
            if (length > 0)
                type += QStringLiteral(" CONSTRAINT %1_%2 CHECK (length(%3) <= %4)")
                            .arg(QLatin1String(LengthCheckName), name.Text.toLower(), PgName(name))
                            .arg(length);
        } else if (IsCommonType(c.Type)) {
            continue;
        } else {
            type = PgType(c.Type);
            if (type.isEmpty())
                Refuse(QStringLiteral("column type ") + c.Type);
        }
        Edits.Replace(typeStart, typeLength, type);
        // The type was replaced as a whole, so Tokenwise must not record further edits inside it.
        for (int j = c.TypeBegin; j < c.TypeEnd; ++j)
            Done[j] = true;
    }
}

// "?" takes the number after the largest so far, "?NNN" its own; each "?n IS [NOT] NULL" gets
// a number of its own past them all, so that the server may type that one apart.
void PgTranslator::Parameters()
{
    // Holds the caller's number of each parameter, at the index of its token. The first pass
    // settles these before the second writes any, because the extra numbers start after the
    // largest: "a = ? AND b = ?3 AND c = ?" gives 1, 3 and 4.
    QVector<int> source(Tokens.size(), 0);
    int largest = 0;
    for (int k = 0; k < Tokens.size(); ++k) {
        if (Tokens[k].Type != SqlToken::Param)
            continue;
        const SqlToken* number = At(k + 1);
        // The digits belong to the parameter only when they touch the question mark. They are
        // removed here, and the second pass puts the whole new number in place of the question
        // mark.
        if (number && number->Type == SqlToken::Number && number->Start == Tokens[k].End()) {
            source[k] = number->Text.toInt();
            if (source[k] <= 0)
                Refuse(QStringLiteral("parameter ?") + number->Text);
            Edits.Remove(number->Start, number->Length);
            Done[k + 1] = true;
        } else {
            source[k] = largest + 1;
        }
        largest = std::max(largest, source[k]);
    }
    int next = largest;
    for (int k = 0; k < Tokens.size(); ++k) {
        if (Tokens[k].Type != SqlToken::Param)
            continue;
        const SqlToken* number = At(k + 1);
        // Steps over the digits of "?NNN" to reach the word that follows the parameter.
        const int after = number && number->Type == SqlToken::Number && number->Start == Tokens[k].End() ? k + 2 : k + 1;
        int target = source[k];
        const SqlToken* is = At(after);
        const SqlToken* notOrNull = At(after + 1);
        if (is && is->IsWord("IS") && notOrNull
            && (notOrNull->IsWord("NULL") || (notOrNull->IsWord("NOT") && At(after + 2) && At(after + 2)->IsWord("NULL")))) {
            // Params maps each number sent to the caller's number and stays empty while the two
            // agree. "?1 IS NULL OR X = ?1" becomes "$2 IS NULL OR X = $1": the list starts as 1
            // for $1, then gets another 1 for $2.
            if (Result.Params.isEmpty())
                for (int p = 1; p <= largest; ++p)
                    Result.Params.append(p);
            target = ++next;
            Result.Params.append(source[k]);
        }
        Edits.Replace(Tokens[k].Start, Tokens[k].Length, QLatin1Char('$') + QString::number(target));
        Done[k] = true;
        // "a IS ?" compares Nulls as equal: IS NOT DISTINCT FROM.
        if (k >= 1 && Tokens[k - 1].IsWord("IS")) {
            Edits.Replace(Tokens[k - 1].Start, Tokens[k - 1].Length, QStringLiteral("IS NOT DISTINCT FROM"));
            Done[k - 1] = true;
        } else if (k >= 2 && Tokens[k - 1].IsWord("NOT") && Tokens[k - 2].IsWord("IS")) {
            // One edit covers both words, so "a IS NOT ?" becomes "a IS DISTINCT FROM $1".
            Edits.Replace(Tokens[k - 2].Start, Tokens[k - 1].End() - Tokens[k - 2].Start, QStringLiteral("IS DISTINCT FROM"));
            Done[k - 1] = true;
        }
    }
}

void PgTranslator::Tokenwise()
{
    // The last entry tells whether the innermost open parenthesis is a CAST's, where AS introduces
    // a type and not an alias. In CAST(f(x) AS REAL) the entry of f is gone again before AS is
    // reached.
    QVector<bool> castParens;   // for each open parenthesis: a CAST's
    for (int k = 0; k < Tokens.size(); ++k) {
        if (Done[k])
            continue;
        const SqlToken& t = Tokens[k];
        const SqlToken* prev = At(k - 1);
        const SqlToken* next = At(k + 1);
        const bool inCast = !castParens.isEmpty() && castParens.last();
        switch (t.Type) {
        case SqlToken::Punct:
            if (t.IsPunct("(")) {
                castParens.append(prev && prev->IsWord("CAST"));
                // scalar MAX(a, b) / MIN(a, b)
                if (prev && (prev->IsWord("MAX") || prev->IsWord("MIN")) && Match[k] > k) {
                    // A comma outside inner parentheses shows the scalar form: MAX(a, b) becomes
                    // GREATEST(a, b), while MAX(f(a, b)) remains the aggregate.
                    int depth = 0;
                    for (int j = k + 1; j < Match[k]; ++j) {
                        depth += Tokens[j].IsPunct("(") ? 1 : Tokens[j].IsPunct(")") ? -1 : 0;
                        if (depth == 0 && Tokens[j].IsPunct(",")) {
                            Edits.Replace(prev->Start, prev->Length,
                                          prev->IsWord("MAX") ? QStringLiteral("GREATEST") : QStringLiteral("LEAST"));
                            break;
                        }
                    }
                }
                // an empty IN (): an empty array literal takes the type of what it is compared
                // with, where a subquery's Null would be text and meet an integer unmatched
                if (prev && prev->IsWord("IN") && next && next->IsPunct(")")) {
                    // A NOT before IN is replaced together with it: "x NOT IN ()" becomes "x <>
                    // ALL ('{}')", true for every row, and "x IN ()" becomes "x = ANY ('{}')",
                    // true for none.
                    const SqlToken* negation = At(k - 2);
                    const bool negated = negation && negation->IsWord("NOT") && !Done[k - 2];
                    const int start = negated ? negation->Start : prev->Start;
                    Edits.Replace(start, next->End() - start, negated ? QStringLiteral("<> ALL ('{}')") : QStringLiteral("= ANY ('{}')"));
                    Done[k + 1] = true;
                    if (negated)
                        Done[k - 2] = true;
                    // The closing parenthesis is now Done and will be skipped, so the entry just
                    // added has to be taken off here.
                    castParens.removeLast();
                }
                // a subquery in FROM needs an alias
                if (prev && (prev->IsWord("FROM") || prev->IsWord("JOIN")) && next
                    && (next->IsWord("SELECT") || next->IsWord("WITH")) && Match[k] > k) {
                    // AS or an alias must follow the closing parenthesis. The keywords listed can
                    // stand there as well and mean that the subquery has no alias.
                    const SqlToken* after = At(Match[k] + 1);
                    if (!after || !after->IsName()
                        || IsOneOf(*after, {"WHERE", "GROUP", "ORDER", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "JOIN",
                                            "INNER", "LEFT", "RIGHT", "CROSS", "FULL", "ON", "HAVING", "OFFSET", "NATURAL"}))
                        Refuse(QStringLiteral("subquery in FROM without an alias"));
                }
            } else if (t.IsPunct(")")) {
                if (!castParens.isEmpty())
                    castParens.removeLast();
            } else if (t.IsPunct("==")) {
                Refuse(QStringLiteral("operator =="));
            }
            break;
        case SqlToken::QuotedName:
            // An alias in capitals is not lowered as a column is: AS "TOTAL" stays, while the
            // column "TOTAL" becomes "total". Inside a cast the name after AS is a type and goes
            // through PgName.
            if (prev && prev->IsWord("AS") && !inCast) {
                // an alias keeps its spelling: it names a result column
                if (Sql.at(t.Start) != QLatin1Char('"'))
                    Edits.Replace(t.Start, t.Length, Quoted(t.Text));
            } else if (const QString name = PgName(t); name != QStringView(Sql).mid(t.Start, t.Length)) {
                Edits.Replace(t.Start, t.Length, name);
            }
            break;
        case SqlToken::String:
            // SQLite accepts a string as an alias, PostgreSQL wants a quoted name: AS 'It''s'
            // becomes AS "It's". Other strings stay as they are.
            if (prev && prev->IsWord("AS") && !inCast)
                Edits.Replace(t.Start, t.Length, Quoted(t.Text.mid(1, t.Text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"))));
            break;
        // The first rule that fits a word wins. An N is dropped as a string prefix only when the
        // string touches it, so N'abc' becomes 'abc'. ON CONFLICT passes when DO or a parenthesis
        // follows, the forms PostgreSQL has too.
        case SqlToken::Word:
            if (t.Text.startsWith(QLatin1Char('@')) || t.Text.startsWith(QLatin1Char('#')))
                Refuse(QStringLiteral("variable ") + t.Text);
            if (t.Text.startsWith(QLatin1Char('$')))
                Edits.Replace(t.Start, t.Length, Quoted(t.Text));
            else if (IsSqliteOnlyWord(t))
                Refuse(t.Text);
            else if (IsSqliteOnlyFunction(t) && next && next->IsPunct("("))
                Refuse(t.Text + QStringLiteral("()"));
            else if (t.IsWord("AUTOINCREMENT") || t.IsWord("VIRTUAL"))
                Refuse(t.Text.toUpper());
            else if (t.IsWord("N") && next && next->Type == SqlToken::String && next->Start == t.End())
                Edits.Remove(t.Start, 1);
            else if (t.IsWord("ON") && next && next->IsWord("CONFLICT") && At(k + 2) && !At(k + 2)->IsWord("DO")
                     && !At(k + 2)->IsPunct("("))
                Refuse(QStringLiteral("ON CONFLICT ") + At(k + 2)->Text.toUpper());
            else if (t.IsWord("AS") && inCast && next && next->Type == SqlToken::Word) {
                // A cast to a declared type keeps it (a view's column reads as the cast says).
                static const std::pair<const char*, const char*> casts[] = {
                    {"REAL", "double precision"}, {"FLOAT", "double precision"}, {"NVARCHAR", "varchar"},
                    {"NCHAR", "char"}, {"NTEXT", "text"}};
                for (const auto& [from, to] : casts)
                    if (next->IsWord(from)) {
                        Edits.Replace(next->Start, next->Length, QLatin1String(to));
                        Done[k + 1] = true;
                    }
                // A cast to MONEY becomes one to lw_money, but DATE, NUMERIC and DECIMAL keep
                // their PostgreSQL meaning in a cast, unlike in a column definition.
                for (const auto& [from, to] : TypeDomains)
                    if (next->IsWord(from) && !next->IsWord("DATE") && !next->IsWord("NUMERIC") && !next->IsWord("DECIMAL")) {
                        Edits.Replace(next->Start, next->Length, QLatin1String(to));
                        Done[k + 1] = true;
                    }
            } else if (t.IsWord("WHERE") && next && next->Type == SqlToken::Number
                       && (next->Text == QLatin1String("0") || next->Text == QLatin1String("1"))) {
                // PostgreSQL wants a boolean after WHERE. The number is a whole condition when the
                // text, the statement or the parenthesis ends after it, or a word follows: "WHERE
                // 1 AND a = 2" gets TRUE, while "WHERE 1 = 1" is left alone.
                const SqlToken* after = At(k + 2);
                if (!after || after->IsPunct(";") || after->IsPunct(")") || after->Type == SqlToken::Word) {
                    Edits.Replace(next->Start, next->Length, next->Text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                    Done[k + 1] = true;
                }
            } else if (t.IsWord("COLLATE") && next) {
                // NOCASE can go because text columns are citext, which ignores case by itself;
                // BINARY becomes the "C" collation. A column's own COLLATE clause is translated
                // here too, since CreateTable only reads it.
                if (next->IsWord("NOCASE"))
                    RemoveTokens(k, k + 1);
                else if (next->IsWord("BINARY"))
                    Edits.Replace(next->Start, next->Length, QStringLiteral("\"C\""));
                else
                    Refuse(QStringLiteral("COLLATE ") + next->Text);
                Done[k + 1] = true;
            }
            break;
        default:
            break;
        }
    }
}

// SQLite sorts Nulls first going up and last going down; PostgreSQL the other way round.
void PgTranslator::OrderBy()
{
    for (int k = 0; k + 1 < Tokens.size(); ++k) {
        if (!Tokens[k].IsWord("ORDER") || !Tokens[k + 1].IsWord("BY"))
            continue;
        int depth = 0;
        int first = k + 2;
        bool hasNulls = false;
        // Closes the sort term that ends at token last, unless it names its NULLS order itself.
        // "ORDER BY A, B DESC LIMIT 5" becomes "ORDER BY A NULLS FIRST, B DESC NULLS LAST LIMIT
        // 5".
        auto finish = [&](int last) {
            if (last >= first && !hasNulls)
                Edits.Insert(Tokens[last].End(), Tokens[last].IsWord("DESC") ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));
            hasNulls = false;
        };
        int j = k + 2;
        for (; j < Tokens.size(); ++j) {
            const SqlToken& t = Tokens[j];
            if (t.IsPunct("(")) {
                ++depth;
            } else if (t.IsPunct(")")) {
                // A parenthesis opened before the ORDER BY ends here, such as that of a subquery
                // or of OVER, and the sort list ends with it.
                if (--depth < 0)
                    break;
            } else if (depth == 0 && t.IsPunct(",")) {
                finish(j - 1);
                first = j + 1;
            } else if (depth == 0
                       && (t.IsPunct(";") || IsOneOf(t, {"LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "FOR", "FETCH"}))) {
                break;
            } else {
                hasNulls = hasNulls || t.IsWord("NULLS");
            }
        }
        // The last term has no comma after it, so it is closed here, whether a keyword, a
        // parenthesis or the end of the text stopped the loop.
        finish(j - 1);
        k = j - 1;
    }
}

}  // namespace

SqlTranslation TranslateForPostgreSql(const QString& text)
{
    return PgTranslator(text).Run();
}

// Answers a reference into the cache, which a later call may clear, so callers must not keep it
// across calls. A text that raises is not cached and raises again the next time.
const SqlTranslation& SqlDialect::Translate(const QString& text)
{
    if (auto it = FCache.constFind(text); it != FCache.constEnd())
        return *it;
    SqlTranslation translation;
    if (FTarget == SqlTarget::PostgreSql) {
        translation = TranslateForPostgreSql(text);
    } else {
        // SelectIdentity is passed on only here; for PostgreSQL the translated text returns the
        // new key through RETURNING.
        RewrittenSql rw = RewriteSql(text);
        translation.Sql = std::move(rw.Sql);
        translation.SelectIdentity = rw.SelectIdentity;
        translation.ChangesSchema = rw.ChangesSchema;
    }
    // Drops the whole cache at the limit instead of choosing entries, so that texts with
    // ever-changing literals cannot make it grow without bound.
    if (FCache.size() >= MaxCachedTexts)
        FCache.clear();
    return *FCache.insert(text, std::move(translation));
}

void SqlDialect::SetRecorder(Recorder recorder)
{
    TheRecorder.store(recorder);
}

void SqlDialect::Record(const QString& text)
{
    // Loaded once into a local, so that a recorder reset between the test and the call cannot
    // leave a null pointer to call.
    if (const Recorder recorder = TheRecorder.load())
        recorder(text);
}

// The leading blank lets the clause follow the statement directly. The key goes in as given, so
// the caller quotes it where needed, and the quoted alias keeps its capitals.
QString PgIdentityReturning(const QString& key)
{
    return QStringLiteral(" RETURNING ") + key + QStringLiteral(" AS \"IDENTITY\"");
}

// These domains must exist before a translated CREATE TABLE that names them runs. CREATE DOMAIN
// raises when the name is taken, so the text suits a schema that has none of them yet.
QString PgTypeDomains()
{
    return QStringLiteral("CREATE DOMAIN lw_money AS bigint; CREATE DOMAIN lw_decimal AS bigint;"
                          " CREATE DOMAIN lw_datetime AS double precision; CREATE DOMAIN lw_bit AS smallint;"
                          " CREATE DOMAIN lw_tinyint AS smallint; CREATE DOMAIN lw_untyped AS text;");
}

}  // namespace lw::db
