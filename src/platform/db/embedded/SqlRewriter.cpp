/*
 * Turns SQL Server style SQL into text that SQLite accepts and adds storage rules to the columns
 * of CREATE TABLE. A trailing identity query is cut off first, and the rest is split into tokens.
 * The passes over the tokens only note insertions, removals and replacements by character
 * position; one last walk in rising position builds the output. Those positions refer to the text
 * after the cut, so the cut must come before the tokenizing.
 */
#include "platform/db/embedded/SqlRewriter.h"

#include "platform/db/embedded/SqlTokenizer.h"

#include <QRegularExpression>
#include <map>

namespace lw::db::embedded {

namespace {

// Expects the type in upper case with its words run together; the substring test accepts NVARCHAR,
// NTEXT and CHARACTERVARYING alike.
bool IsTextType(const QString& upper)
{
    return upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT"))
        || upper.contains(QLatin1String("CLOB")) || upper == QLatin1String("SYSNAME") || upper == QLatin1String("MEMO");
}

// These words end a column's type: in "Qty INT NOT NULL" the scan stops at NOT, leaving INT.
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
    // NULL must be let in by name, because typeof gives 'null' for it; the length rule needs no
    // such case, since a CHECK that yields NULL passes.
    if (type == QLatin1String("MONEY") || type == QLatin1String("SMALLMONEY"))
        return QStringLiteral(" CONSTRAINT %1 CHECK (typeof(%2) IN ('integer', 'null'))").arg(QLatin1String(MoneyCheckName), column);
    if (!IsTextType(type))
        return QString();
    for (int j = from; j + 2 < end; ++j)
        if (tokens[j].IsPunct("(") && tokens[j + 2].IsPunct(")")) {
            bool ok = false;
            const int length = tokens[j + 1].Text.toInt(&ok);
            // NVARCHAR(50) gives 50 here; NVARCHAR(MAX) gives no number, so the column gets no
            // limit.
            if (!ok || length <= 0)
                return QString();
            return QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)").arg(QLatin1String(LengthCheckName), column).arg(length);
        }
    return QString();
}

// Positions where " COLLATE NOCASE" and the storage rules go in a CREATE TABLE statement.
void CollateTextColumns(const QVector<SqlToken>& tokens, std::map<int, QString>& inserts)
{
    int k = 0;
    while (k < tokens.size() && !tokens[k].IsPunct("(")) {
        if (tokens[k].IsWord("AS"))
            return;   // CREATE TABLE … AS SELECT: the columns come from the query
        ++k;
    }
    if (k >= tokens.size())
        return;
    ++k;
    while (k < tokens.size()) {
        // one item at depth 1: from k to the next top-level "," or ")"
        int end = k;
        // The depth keeps the comma in DECIMAL(10, 2) from ending the item early.
        int depth = 0;
        while (end < tokens.size()) {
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
        // A column named [Check] still counts as a column, since a quoted name is not a Word
        // token.
        const bool tableConstraint = k < end
            && (tokens[k].IsWord("CONSTRAINT") || tokens[k].IsWord("PRIMARY") || tokens[k].IsWord("UNIQUE")
                || tokens[k].IsWord("CHECK") || tokens[k].IsWord("FOREIGN"));
        if (!tableConstraint && end - k >= 2) {
            bool hasCollate = false;
            for (int j = k; j < end; ++j)
                hasCollate = hasCollate || tokens[j].IsWord("COLLATE");
            // the type: words after the column name up to a constraint word, then an optional "( … )"
            int j = k + 1;
            QString type;
            int typeEnd = -1;
            // A column without a type leaves typeEnd at -1 and gets nothing inserted.
            while (j < end && tokens[j].Type == SqlToken::Word && !IsConstraintWord(tokens[j])) {
                type += tokens[j].Text.toUpper();
                typeEnd = tokens[j].End();
                ++j;
            }
            if (typeEnd >= 0 && j < end && tokens[j].IsPunct("(")) {
                while (j < end && !tokens[j].IsPunct(")"))
                    ++j;
                // The insertion point moves behind the bracket, or the added text would land
                // between NVARCHAR and (50).
                if (j < end)
                    typeEnd = tokens[j].End();
            }
            // A collation the statement names itself is kept. Both additions share one position,
            // collation first: Name NVARCHAR(50) NOT NULL gets COLLATE NOCASE, then the length
            // check, both before NOT NULL.
            if (!hasCollate && typeEnd >= 0 && IsTextType(type))
                inserts[typeEnd] += QStringLiteral(" COLLATE NOCASE");
            if (typeEnd >= 0)
                inserts[typeEnd] += StorageCheck(tokens[k].Text, type, tokens, k + 1, end);
        }
        if (end >= tokens.size() || tokens[end].IsPunct(")"))
            break;
        k = end + 1;
    }
}

}  // namespace

RewrittenSql RewriteSql(const QString& text)
{
    RewrittenSql result;
    QString sql = text;

    static const QRegularExpression identityTail(
        QStringLiteral("\\s*;?\\s*SELECT\\s+(?:CAST\\s*\\(\\s*@@IDENTITY\\s+AS\\s+INT(?:EGER)?\\s*\\)|@@IDENTITY|SCOPE_IDENTITY\\s*\\(\\s*\\))"
                       "\\s*(?:AS\\s*)?(?:'IDENTITY'|\\[IDENTITY\\]|\"IDENTITY\"|IDENTITY)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = identityTail.match(sql);
    // A match at 0 means the identity query is the whole text, and cutting it would leave nothing
    // to run. After an INSERT it goes, together with the ";" before it, and the flag records that
    // an identity was asked for.
    if (m.hasMatch() && m.capturedStart() > 0) {
        sql.truncate(m.capturedStart());
        result.SelectIdentity = true;
    }

    const QVector<SqlToken> tokens = TokenizeSql(sql);
    std::map<int, QString> inserts;   // position -> text inserted there
    std::map<int, int> removals;      // position -> characters removed there
    std::map<int, std::pair<int, QString>> replacements;

    // Statement heads: the first token and every token after ";".
    for (int k = 0; k < tokens.size(); ++k) {
        const bool head = k == 0 || tokens[k - 1].IsPunct(";");
        if (!head)
            continue;
        const SqlToken& t = tokens[k];
        const SqlToken* next = k + 1 < tokens.size() ? &tokens[k + 1] : nullptr;
        // INSERT Items becomes INSERT INTO Items; INSERT OR REPLACE stays as it is.
        if (t.IsWord("INSERT") && next && next->IsName() && !next->IsWord("INTO") && !next->IsWord("OR"))
            inserts[t.End()] += QStringLiteral(" INTO");
        else if (t.IsWord("DELETE") && next && next->IsName() && !next->IsWord("FROM"))
            inserts[t.End()] += QStringLiteral(" FROM");
        else if (t.IsWord("CREATE") || t.IsWord("DROP") || t.IsWord("ALTER")) {
            result.ChangesSchema = true;
            int j = k + 1;
            while (j < tokens.size() && (tokens[j].IsWord("TEMP") || tokens[j].IsWord("TEMPORARY")))
                ++j;
            if (t.IsWord("CREATE") && j < tokens.size() && tokens[j].IsWord("TABLE")) {
                int stop = j;
                while (stop < tokens.size() && !tokens[stop].IsPunct(";"))
                    ++stop;
                // The slice's tokens keep their positions in the whole text, so the insertions
                // noted from it need no shifting.
                CollateTextColumns(tokens.mid(k, stop - k), inserts);
            }
        }
    }
    for (int k = 0; k < tokens.size(); ++k) {
        const SqlToken& t = tokens[k];
        // The N of N'text' is dropped only when it touches the string, so a name N standing apart
        // from a string is kept.
        if (t.Type == SqlToken::Word && t.Text.startsWith(QLatin1Char('$')))
            replacements[t.Start] = {t.Length, QLatin1Char('"') + t.Text + QLatin1Char('"')};
        else if (t.Type == SqlToken::Word && t.Text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0
                 && k + 1 < tokens.size() && tokens[k + 1].Type == SqlToken::String && tokens[k + 1].Start == t.End())
            removals[t.Start] = 1;
    }

    // The result is sql, not text, since the identity query may already be gone.
    if (inserts.empty() && removals.empty() && replacements.empty()) {
        result.Sql = sql;
        return result;
    }
    QString out;
    out.reserve(sql.size() + 32);
    int pos = 0;
    auto copyTo = [&](int target) {
        if (target > pos) {
            out += QStringView(sql).mid(pos, target - pos);
            pos = target;
        }
    };
    std::map<int, int> points;
    for (const auto& [p, _] : inserts) points[p] = 0;
    for (const auto& [p, _] : removals) points[p] = 0;
    for (const auto& [p, _] : replacements) points[p] = 0;
    // At a shared position the insertion comes out before the removal or replacement. DELETE
    // $Items WHERE Name = N'x' has points 6 (insert FROM), 7 (replace 6 characters, so copying
    // resumes at 13) and 27 (skip 1), giving DELETE FROM "$Items" WHERE Name = 'x'.
    for (const auto& [p, _] : points) {
        copyTo(p);
        if (auto it = inserts.find(p); it != inserts.end())
            out += it->second;
        if (auto it = removals.find(p); it != removals.end())
            pos += it->second;
        if (auto it = replacements.find(p); it != replacements.end()) {
            out += it->second.second;
            pos += it->second.first;
        }
    }
    copyTo(int(sql.size()));
    result.Sql = out;
    return result;
}

}  // namespace lw::db::embedded
