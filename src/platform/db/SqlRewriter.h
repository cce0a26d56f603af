#pragma once

#include "platform/db/SqlTokenizer.h"

#include <QString>
#include <QVector>
#include <functional>

namespace lw::db {

// A T-SQL text of the shapes the system sends, rewritten for SQLite:
// "INSERT <T> (…) VALUES (…) SELECT cast(@@identity as int) AS 'IDENTITY'" becomes
// "INSERT INTO <T> …" with the identity select answered by the session;
// "DELETE <T> WHERE …" becomes "DELETE FROM <T> WHERE …"; N'…' literals lose the N;
// a bare "$Name" identifier is quoted (SQLite would read it as a variable);
// CREATE TABLE gives text columns COLLATE NOCASE unless they name a collation, money
// columns a check that they hold integers (ten-thousandths) only and text columns of a
// declared length a check on it; the checks are named below so that the session can
// answer their failures with readable texts.
// Anything else passes through.
struct RewrittenSql {
    QString Sql;
    bool SelectIdentity = false;   // answer a one-row set with column "IDENTITY" after the statement
    bool ChangesSchema = false;    // CREATE, DROP or ALTER
};

RewrittenSql RewriteSql(const QString& text);

// Where the identity select of an INSERT text begins; -1 when it has none.
int IdentityTailStart(const QString& text);

// A column of a CREATE TABLE text, by token index.
struct SqlColumnDef {
    int Name = 0;        // the column's name
    int TypeBegin = 0;   // the type words and their "( … )": tokens [TypeBegin, TypeEnd), empty when untyped
    int TypeEnd = 0;
    int End = 0;         // the "," or ")" after the column
    QString Type;        // the type words in upper case, without blanks
};
// The columns of the CREATE TABLE statement in tokens [from, to); none for CREATE TABLE … AS.
QVector<SqlColumnDef> CreateTableColumns(const QVector<SqlToken>& tokens, int from, int to);
// Completes the T-SQL statement heads ("INSERT <T>" and "DELETE <T>" get INTO and FROM) and
// answers whether a statement creates, drops or alters; `onCreate` sees each CREATE statement:
// its head, the token after CREATE [TEMP] and the end of the statement.
bool CompleteStatementHeads(const QVector<SqlToken>& tokens, SqlEdits& edits,
                            const std::function<void(int head, int object, int stop)>& onCreate);
// A declared type (upper case) that holds text.
bool IsTextType(const QString& upper);

inline constexpr char MoneyCheckName[] = "lw_money_storage";
inline constexpr char LengthCheckName[] = "lw_text_length";

}  // namespace lw::db
