/*
 * Reads a statement's tokens to learn which tables it names, which column each parameter belongs
 * to and what each SELECT item is drawn from. SqlShape::Analyze tokenizes the text once and runs
 * separate passes over the same tokens: tables, the INSERT column list, parameters, then SELECT
 * items, which go to AnalyzeItem. The INSERT pass must precede the parameter pass, which uses its
 * column names and the position of the VALUES parenthesis. Columns are recognized from
 * neighbouring tokens alone, and where no pattern fits the column stays empty.
 */
#include "platform/db/SqlShape.h"

#include "platform/db/SqlTokenizer.h"

namespace lw::db {

namespace {

// Operators are compared as punctuation, LIKE, IS and GLOB as words; the parameter pass looks for
// a column on the other side of either kind.
bool IsComparison(const SqlToken& t)
{
    static const char* ops[] = {"=", "==", "<>", "!=", "<", ">", "<=", ">="};
    if (t.Type != SqlToken::Punct)
        return t.IsWord("LIKE") || t.IsWord("IS") || t.IsWord("GLOB");
    for (const char* op : ops)
        if (t.Text == QLatin1String(op))
            return true;
    return false;
}

// The column named by the name token at k (the last part of a dotted name).
QString ColumnAt(const QVector<SqlToken>& t, int k)
{
    // Bounds are checked here so that callers can pass an offset without testing it. In
    // "UPPER(Name) = ?" the token before the operator is ")", which gives an empty column.
    return k >= 0 && k < t.size() && t[k].IsName() ? t[k].Text : QString();
}

// Index of the "(" matching the ")" at k, or -1.
int OpeningParen(const QVector<SqlToken>& t, int k)
{
    // The ")" at k itself raises the depth to 1, so the scan stops at the "(" that brings it back
    // to 0.
    int depth = 0;
    for (int j = k; j >= 0; --j) {
        if (t[j].IsPunct(")"))
            ++depth;
        else if (t[j].IsPunct("(")) {
            if (--depth == 0)
                return j;
        }
    }
    return -1;
}

SqlShape::Item AnalyzeItem(const QVector<SqlToken>& t, int from, int to)
{
    // An alias is cut first so that the remaining token count tells the form: "T.Price AS P" loses
    // two tokens, "T.Price P" one, and both leave the three of a qualified column. In plain
    // "T.Price" the token before the last is ".", so nothing is cut.
    SqlShape::Item item;
    // drop "[AS] alias"
    if (to - from >= 2 && t[to - 1].IsName() && (t[to - 2].IsWord("AS") || t[to - 2].IsPunct(")") || t[to - 2].IsName()))
        to -= t[to - 2].IsWord("AS") ? 2 : 1;
    const int len = to - from;
    if (len == 1 && t[from].IsName()) {
        item.Column = t[from].Text;
    } else if (len == 3 && t[from].IsName() && t[from + 1].IsPunct(".") && t[from + 2].IsName()) {
        item.Column = t[from + 2].Text;
    } else if (len >= 4 && t[from].Type == SqlToken::Word && t[from + 1].IsPunct("(") && t[to - 1].IsPunct(")")) {
        const QString fn = t[from].Text.toUpper();
        // A CAST reports its target type as written and no column. In CAST(x AS DECIMAL(19, 4))
        // the token before the last is the ")" of the type, so the type word is found by going
        // back to its "(".
        if (fn == QLatin1String("CAST")) {
            if (t[to - 2].Type == SqlToken::Word && t[to - 3].IsWord("AS"))
                item.CastType = t[to - 2].Text;
            else if (t[to - 2].IsPunct(")")) {   // CAST(x AS DECIMAL(19, 4))
                const int open = OpeningParen(t, to - 2);
                if (open > 1 && t[open - 1].Type == SqlToken::Word && t[open - 2].IsWord("AS"))
                    item.CastType = t[open - 1].Text;
            }
            return item;
        }
        const bool moneyOnly = fn == QLatin1String("SUM") || fn == QLatin1String("TOTAL") || fn == QLatin1String("AVG");
        const bool keeps = fn == QLatin1String("MIN") || fn == QLatin1String("MAX") || fn == QLatin1String("ABS")
            || fn == QLatin1String("COALESCE") || fn == QLatin1String("IFNULL") || fn == QLatin1String("ISNULL");
        // Other functions, COUNT for one, leave the item empty, with neither column nor type.
        if (!moneyOnly && !keeps)
            return item;
        int a = from + 2;
        if (a < to && t[a].IsWord("DISTINCT"))
            ++a;
        // the first argument must be a (possibly qualified) column followed by "," or ")"
        int b = a;
        if (b < to && t[b].IsName()) {
            QString column = t[b].Text;
            ++b;
            if (b + 1 < to && t[b].IsPunct(".") && t[b + 1].IsName()) {
                column = t[b + 1].Text;
                b += 2;
            }
            // A closing ")" must also be the item's last token. "SUM(Price) / COUNT(Id)" begins
            // and ends like a single call, but its first ")" comes earlier, so no column is
            // reported; nor is one for SUM(Price * Qty), where "*" follows the name.
            if (b < to && (t[b].IsPunct(",") || (b == to - 1 && t[b].IsPunct(")")))) {
                item.Column = column;
                item.MoneyOnly = moneyOnly;
            }
        }
    }
    return item;
}

}  // namespace

SqlShape SqlShape::Analyze(const QString& sql)
{
    SqlShape shape;
    const QVector<SqlToken> t = TokenizeSql(sql);
    const int n = int(t.size());

    for (int k = 0; k + 1 < n; ++k) {
        // T-SQL's INSERT may leave out INTO (the objects' generated INSERT does).
        const bool insertWithoutInto = t[k].IsWord("INSERT") && !t[k + 1].IsWord("INTO") && !t[k + 1].IsWord("OR");
        // A "(" after FROM is not a name, so a subquery adds nothing here; its own FROM is met
        // later in the same loop.
        if ((t[k].IsWord("FROM") || t[k].IsWord("JOIN") || t[k].IsWord("INTO") || t[k].IsWord("UPDATE") || insertWithoutInto)
            && t[k + 1].IsName()) {
            int j = k + 1;
            if (j + 2 < n && t[j + 1].IsPunct(".") && t[j + 2].IsName())
                j += 2;   // schema.table
            // Names differing only in case count as one table, and the first spelling is kept.
            if (!shape.Tables.contains(t[j].Text, Qt::CaseInsensitive))
                shape.Tables.append(t[j].Text);
        }
    }

    // INSERT INTO T (c1, …) VALUES (v1, …): values map to columns by position.
    QStringList insertColumns;
    int valuesOpen = -1;
    if (n > 3 && t[0].IsWord("INSERT")) {
        int k = 1;
        while (k < n && !t[k].IsPunct("(") && !t[k].IsWord("VALUES") && !t[k].IsWord("SELECT"))
            ++k;
        if (k < n && t[k].IsPunct("(")) {
            ++k;
            while (k < n && !t[k].IsPunct(")")) {
                if (t[k].IsName())
                    insertColumns.append(t[k].Text);
                ++k;
            }
            while (k < n && !t[k].IsWord("VALUES") && !t[k].IsWord("SELECT"))
                ++k;
            // valuesOpen stays -1 for INSERT … SELECT and for an INSERT without a column list,
            // which leaves the parameters to the neighbour rules below.
            if (k + 1 < n && t[k].IsWord("VALUES") && t[k + 1].IsPunct("("))
                valuesOpen = k + 1;
        }
    }

    int valueIndex = 0;
    int depth = 0;
    // Only commas directly inside the VALUES parentheses advance valueIndex. For (A, B, C) VALUES
    // (?, f(1, 2), ?) the comma within f is at depth 2, so the second parameter has index 2 and
    // maps to C.
    for (int k = 0; k < n; ++k) {
        if (t[k].IsPunct("("))
            ++depth;
        else if (t[k].IsPunct(")"))
            --depth;
        else if (t[k].IsPunct(",") && valuesOpen >= 0 && k > valuesOpen && depth == 1)
            ++valueIndex;
        if (t[k].Type != SqlToken::Param)
            continue;
        QString column;
        // The parameter must fill its slot alone; in "? + 1" it is only part of the value and gets
        // no column from this rule.
        if (valuesOpen >= 0 && k > valuesOpen && depth == 1 && t[k - 1].Type == SqlToken::Punct
            && (t[k - 1].IsPunct("(") || t[k - 1].IsPunct(",")) && k + 1 < n
            && (t[k + 1].IsPunct(",") || t[k + 1].IsPunct(")"))) {
            column = valueIndex < insertColumns.size() ? insertColumns[valueIndex] : QString();
        } else if (k >= 2 && IsComparison(t[k - 1])) {
            column = ColumnAt(t, k - 2);
        } else if (k + 2 < n && IsComparison(t[k + 1])) {
            column = ColumnAt(t, k + 2);
        } else if (k >= 2 && t[k - 1].IsWord("BETWEEN")) {
            // In "D BETWEEN ? AND ?" the lower bound finds D two tokens back and the upper bound
            // four back, provided the lower bound is a parameter too.
            column = ColumnAt(t, k - 2);
        } else if (k >= 4 && t[k - 1].IsWord("AND") && t[k - 2].Type == SqlToken::Param && t[k - 3].IsWord("BETWEEN")) {
            column = ColumnAt(t, k - 4);
        } else if (k >= 1 && (t[k - 1].IsPunct("(") || t[k - 1].IsPunct(","))) {
            // an IN ( …, ?, … ) list
            int j = k - 1;
            // Nested pairs are skipped on the way back to the "(" enclosing the parameter. That
            // "(" may also open a function call, so IN must stand before it.
            int d = 0;
            while (j >= 0) {
                if (t[j].IsPunct(")"))
                    ++d;
                else if (t[j].IsPunct("(")) {
                    if (d == 0)
                        break;
                    --d;
                }
                --j;
            }
            if (j >= 2 && t[j - 1].IsWord("IN"))
                column = ColumnAt(t, j - 2);
        }
        // Appended even when empty, so that an entry's place in the list matches the parameter's
        // place in the text.
        shape.ParamColumns.append(column);
    }

    // SELECT items at the top level.
    if (n > 1 && t[0].IsWord("SELECT")) {
        int k = 1;
        if (t[k].IsWord("DISTINCT") || t[k].IsWord("ALL"))
            ++k;
        int itemStart = k;
        int d = 0;
        // Runs one step past the last token so that a SELECT without FROM still closes its final
        // item; atEnd guards the token reads there. A FROM or comma inside parentheses, as in a
        // subquery item, does not end the item.
        for (; k <= n; ++k) {
            const bool atEnd = k == n;
            if (!atEnd && t[k].IsPunct("("))
                ++d;
            else if (!atEnd && t[k].IsPunct(")"))
                --d;
            if (atEnd || (d == 0 && (t[k].IsPunct(",") || t[k].IsWord("FROM") || t[k].IsPunct(";")))) {
                if (k > itemStart)
                    shape.SelectItems.append(AnalyzeItem(t, itemStart, k));
                if (atEnd || !t[k].IsPunct(","))
                    break;
                itemStart = k + 1;
            }
        }
    }
    return shape;
}

}  // namespace lw::db
