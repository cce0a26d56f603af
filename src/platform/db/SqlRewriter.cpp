/*
 * Rewrites a text for SQLite by gathering edits over its tokens and applying them together at the
 * end. RewriteSql cuts off a trailing identity select, tokenizes what is left and has
 * CompleteStatementHeads walk the statements. That walk calls back for a CREATE statement, and for
 * CREATE TABLE the path runs through CollateTextColumns to CreateTableColumns, which finds the
 * columns, and StorageCheck, which words their checks. The steps share one SqlEdits whose
 * positions refer to the text after the cut, so the cut has to come before tokenizing and the same
 * string has to reach Apply.
 */
#include "platform/db/SqlRewriter.h"

#include "platform/db/SqlTokenizer.h"

#include <QRegularExpression>

namespace lw::db {

namespace {

// These words end a column's type. In "Id INT IDENTITY(1, 1)" the type is INT alone, and the
// parentheses after IDENTITY are not taken for a length of the type.
bool IsConstraintWord(const SqlToken& t)
{
    static const char* words[] = {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT",
                                  "COLLATE", "REFERENCES", "GENERATED", "AS", "FOREIGN", "IDENTITY"};
    for (const char* w : words)
        if (t.IsWord(w))
            return true;
    return false;
}

// The column's storage rule: a money column holds exact ten-thousandths (integers)
// only, a text column of a declared length no longer text; empty for other types.
QString StorageCheck(const QString& name, const QString& type, const QVector<SqlToken>& tokens, int from, int end)
{
    // The column quoted ("$ClassName" would read as a parameter bare).
    const bool quoted = name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('`'));
    const QString column = quoted ? name : QLatin1Char('"') + name + QLatin1Char('"');
    if (type == QLatin1String("MONEY") || type == QLatin1String("SMALLMONEY"))
        return QStringLiteral(" CONSTRAINT %1 CHECK (typeof(%2) IN ('integer', 'null'))").arg(QLatin1String(MoneyCheckName), column);
    if (!IsTextType(type))
        return QString();
    // Takes the first "(" that is closed after a single token. VARCHAR(40) gives a check of length
    // <= 40; VARCHAR(MAX) holds no number there, so the column gets no check.
    for (int j = from; j + 2 < end; ++j)
        if (tokens[j].IsPunct("(") && tokens[j + 2].IsPunct(")")) {
            bool ok = false;
            const int length = tokens[j + 1].Text.toInt(&ok);
            if (!ok || length <= 0)
                return QString();
            return QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)").arg(QLatin1String(LengthCheckName), column).arg(length);
        }
    return QString();
}

// Positions where " COLLATE NOCASE" and the storage rules go in a CREATE TABLE statement.
void CollateTextColumns(const QVector<SqlToken>& tokens, int from, int to, SqlEdits& edits)
{
    for (const SqlColumnDef& c : CreateTableColumns(tokens, from, to)) {
        // An untyped column has no type token to insert after: TypeEnd - 1 would point at its
        // name.
        if (c.TypeBegin == c.TypeEnd)
            continue;
        bool hasCollate = false;
        for (int j = c.Name; j < c.End; ++j)
            hasCollate = hasCollate || tokens[j].IsWord("COLLATE");
        // Both insertions go directly behind the type and its parentheses, ahead of NOT NULL,
        // DEFAULT and whatever else the column declares.
        const int typeEnd = tokens[c.TypeEnd - 1].End();
        if (!hasCollate && IsTextType(c.Type))
            edits.Insert(typeEnd, QStringLiteral(" COLLATE NOCASE"));
        edits.Insert(typeEnd, StorageCheck(tokens[c.Name].Text, c.Type, tokens, c.Name + 1, c.End));
    }
}

}  // namespace

// The comparison is case-sensitive, hence the upper-case precondition. CHAR is matched anywhere,
// so VARCHAR, NCHAR and NVARCHAR count as text, while SYSNAME and MEMO must be the whole type.
bool IsTextType(const QString& upper)
{
    return upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT"))
        || upper.contains(QLatin1String("CLOB")) || upper == QLatin1String("SYSNAME") || upper == QLatin1String("MEMO");
}

int IdentityTailStart(const QString& text)
{
    static const QRegularExpression identityTail(
        QStringLiteral("\\s*;?\\s*SELECT\\s+(?:CAST\\s*\\(\\s*@@IDENTITY\\s+AS\\s+INT(?:EGER)?\\s*\\)|@@IDENTITY|SCOPE_IDENTITY\\s*\\(\\s*\\))"
                       "\\s*(?:AS\\s*)?(?:'IDENTITY'|\\[IDENTITY\\]|\"IDENTITY\"|IDENTITY)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at the end and takes in blanks and a ";" before the SELECT, so
    // "INSERT T (a) VALUES (1); SELECT @@IDENTITY" answers 23, the place of the ";". A match at 0
    // means the select stands alone with no statement to keep, and counts as no tail.
    const QRegularExpressionMatch m = identityTail.match(text);
    return m.hasMatch() && m.capturedStart() > 0 ? int(m.capturedStart()) : -1;
}

QVector<SqlColumnDef> CreateTableColumns(const QVector<SqlToken>& tokens, int from, int to)
{
    QVector<SqlColumnDef> columns;
    int k = from;
    while (k < to && !tokens[k].IsPunct("(")) {
        if (tokens[k].IsWord("AS"))
            return columns;   // CREATE TABLE … AS SELECT: the columns come from the query
        ++k;
    }
    if (k >= to)
        return columns;
    ++k;
    while (k < to) {
        // one item at depth 1: from k to the next top-level "," or ")"
        int end = k;
        // Depth keeps the comma inside DECIMAL(19, 4) from ending the item, and the ")" of a
        // nested pair from ending the whole list.
        int depth = 0;
        while (end < to) {
            if (tokens[end].IsPunct("("))
                ++depth;
            else if (tokens[end].IsPunct(")")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (tokens[end].IsPunct(",") && depth == 0)
                break;
            ++end;
        }
        // Items opening with one of these words are rules of the table, not columns, and are left
        // out of the result.
        const bool tableConstraint = k < end
            && (tokens[k].IsWord("CONSTRAINT") || tokens[k].IsWord("PRIMARY") || tokens[k].IsWord("UNIQUE")
                || tokens[k].IsWord("CHECK") || tokens[k].IsWord("FOREIGN"));
        if (!tableConstraint && end > k) {
            // the type: words after the column name up to a constraint word, then an optional "( … )"
            SqlColumnDef c;
            c.Name = k;
            c.End = end;
            int j = k + 1;
            // The words are joined without blanks, so "double precision" becomes DOUBLEPRECISION;
            // callers compare against that form.
            while (j < end && tokens[j].Type == SqlToken::Word && !IsConstraintWord(tokens[j]))
                c.Type += tokens[j++].Text.toUpper();
            // Parentheses belong to the type only if a type word came before them. For "Price
            // DECIMAL(19, 4) NOT NULL" with Price at token k, TypeBegin is k + 1 and TypeEnd is k
            // + 7, just past the ")".
            if (j > k + 1 && j < end && tokens[j].IsPunct("(")) {
                while (j < end && !tokens[j].IsPunct(")"))
                    ++j;
                if (j < end)
                    ++j;
            }
            c.TypeBegin = k + 1;
            c.TypeEnd = j;
            columns.append(c);
        }
        if (end >= to || tokens[end].IsPunct(")"))
            break;
        k = end + 1;
    }
    return columns;
}

bool CompleteStatementHeads(const QVector<SqlToken>& tokens, SqlEdits& edits,
                            const std::function<void(int head, int object, int stop)>& onCreate)
{
    bool changesSchema = false;
    // Statement heads: the first token and every token after ";".
    for (int k = 0; k < tokens.size(); ++k) {
        const bool head = k == 0 || tokens[k - 1].IsPunct(";");
        if (!head)
            continue;
        const SqlToken& t = tokens[k];
        const SqlToken* next = k + 1 < tokens.size() ? &tokens[k + 1] : nullptr;
        // INTO and OR are excluded so that a complete "INSERT INTO" or "INSERT OR REPLACE" stays
        // as written. The inserted word brings its own leading blank, because it lands directly
        // after the keyword.
        if (t.IsWord("INSERT") && next && next->IsName() && !next->IsWord("INTO") && !next->IsWord("OR"))
            edits.Insert(t.End(), QStringLiteral(" INTO"));
        else if (t.IsWord("DELETE") && next && next->IsName() && !next->IsWord("FROM"))
            edits.Insert(t.End(), QStringLiteral(" FROM"));
        else if (t.IsWord("CREATE") || t.IsWord("DROP") || t.IsWord("ALTER")) {
            changesSchema = true;
            int j = k + 1;
            while (j < tokens.size() && (tokens[j].IsWord("TEMP") || tokens[j].IsWord("TEMPORARY")))
                ++j;
            // DROP and ALTER only set the flag; the callback needs a token after CREATE to look
            // at. The stop it receives is the index of the ";" or, for the last statement, the
            // token count.
            if (t.IsWord("CREATE") && j < tokens.size()) {
                int stop = j;
                while (stop < tokens.size() && !tokens[stop].IsPunct(";"))
                    ++stop;
                onCreate(k, j, stop);
            }
        }
    }
    return changesSchema;
}

RewrittenSql RewriteSql(const QString& text)
{
    RewrittenSql result;
    QString sql = text;
    if (const int tail = IdentityTailStart(sql); tail >= 0) {
        sql.truncate(tail);
        result.SelectIdentity = true;
    }

    const QVector<SqlToken> tokens = TokenizeSql(sql);
    SqlEdits edits;

    // The callback adds to the same edits while the heads are being walked. CREATE INDEX or CREATE
    // VIEW fails the TABLE test and gets no column rules.
    result.ChangesSchema = CompleteStatementHeads(tokens, edits, [&](int head, int object, int stop) {
        if (tokens[object].IsWord("TABLE"))
            CollateTextColumns(tokens, head, stop, edits);
    });
    // The N is dropped only when the literal starts right where it ends. With a blank between
    // them, as in "SELECT N 'x'", N is a name of its own and stays.
    for (int k = 0; k < tokens.size(); ++k) {
        const SqlToken& t = tokens[k];
        if (t.Type == SqlToken::Word && t.Text.startsWith(QLatin1Char('$')))
            edits.Replace(t.Start, t.Length, QLatin1Char('"') + t.Text + QLatin1Char('"'));
        else if (t.Type == SqlToken::Word && t.Text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0
                 && k + 1 < tokens.size() && tokens[k + 1].Type == SqlToken::String && tokens[k + 1].Start == t.End())
            edits.Remove(t.Start, 1);
    }
    result.Sql = edits.Apply(sql);
    return result;
}

}  // namespace lw::db
