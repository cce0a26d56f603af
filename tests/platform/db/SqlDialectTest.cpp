/*
 * Checks how SQL text in the SQLite or embedded-server style is turned into PostgreSQL text. The
 * tests are mostly tables of an input and its exact expected output, run through
 * TranslateForPostgreSql, so a change of spacing or letter case in the output fails them too. The
 * side results of a translation, such as the parameter mapping and the columns noted for a
 * trigger, are compared separately, and so are the refusals, which arrive as DatabaseError. The
 * last test goes through SqlDialect instead and compares its two targets on one text.
 */
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlRewriter.h"

#include <gtest/gtest.h>

namespace lw::db::testing {
namespace {

struct Case {
    const char* text;
    const char* sql;
};

// A refused text is caught here and counted as a failure of its own row. Without the catch the
// exception would leave the loop and the rows after it would not be tried. Only Sql is compared,
// so tests of the other members of a translation call the translator themselves.
void ExpectPg(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(TranslateForPostgreSql(QString::fromUtf8(c.text)).Sql, QString::fromUtf8(c.sql)) << c.text;
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << c.text << ": " << e.Message().toStdString();
        }
    }
}

TEST(SqlDialectPg, ParametersAreNumbered)
{
    // A bare ? takes the number after the highest one used so far, so "?2, ?1, ?" ends in $3.
    // Question marks in quotes and comments stay as they are. PostgreSQL takes no parameter after
    // IS, so IS ? becomes IS NOT DISTINCT FROM, while IS NULL and IS NOT NULL are kept.
    ExpectPg({
        {"SELECT * FROM T WHERE A = ? AND B = ?", "SELECT * FROM T WHERE A = $1 AND B = $2"},
        {"SELECT ?2, ?1, ?", "SELECT $2, $1, $3"},
        {"SELECT '?', \"?\", ? -- ?\n", "SELECT '?', \"?\", $1 -- ?\n"},
        {"UPDATE T SET A = ?1 WHERE B IS ?2", "UPDATE T SET A = $1 WHERE B IS NOT DISTINCT FROM $2"},
        {"SELECT 1 FROM T WHERE B IS NOT ?", "SELECT 1 FROM T WHERE B IS DISTINCT FROM $1"},
        {"SELECT 1 FROM T WHERE B IS NOT NULL AND C IS NULL", "SELECT 1 FROM T WHERE B IS NOT NULL AND C IS NULL"},
    });
}

// The server cannot type a Null sent for "$n IS NULL OR x = $n": each such test gets a
// parameter of its own carrying the same value.
TEST(SqlDialectPg, EachNullTestOfAParameterGetsItsOwn)
{
    struct NullCase {
        const char* text;
        const char* sql;
        // Entry n-1 gives the original parameter whose value $n carries. The list is empty when no
        // parameter was added, and the numbers then map one to one.
        QVector<int> params;
    };
    // Added parameters are numbered after all the ordinary ones. In the second case the bare marks
    // are $1 and $2, so the two null tests of ?1 become $3 and $4 and the list is 1, 2, 1, 1. The
    // first null test already gets $3 although the second bare mark comes later in the text.
    const NullCase cases[] = {
        {"SELECT * FROM T WHERE (?2 IS NULL OR x = ?2) AND y = ?1",
         "SELECT * FROM T WHERE ($3 IS NULL OR x = $2) AND y = $1", {1, 2, 2}},
        {"SELECT * FROM T WHERE (? IS NULL OR A = ?1) AND (?1 IS NOT NULL OR B = ?)",
         "SELECT * FROM T WHERE ($3 IS NULL OR A = $1) AND ($4 IS NOT NULL OR B = $2)", {1, 2, 1, 1}},
        {"SELECT * FROM T WHERE x = ?", "SELECT * FROM T WHERE x = $1", {}},
    };
    for (const NullCase& c : cases) {
        const SqlTranslation t = TranslateForPostgreSql(QString::fromUtf8(c.text));
        EXPECT_EQ(t.Sql, QString::fromUtf8(c.sql)) << c.text;
        EXPECT_EQ(t.Params, c.params) << c.text;
    }
}

TEST(SqlDialectPg, ServerShapes)
{
    // The trailing identity query folds into a RETURNING clause, so one statement both inserts and
    // answers the key. The N prefix goes only when it touches the quote, since "N 'x'" is a column
    // with an alias. A PostgreSQL name may contain a dollar sign but not begin with one, so
    // $ClassName is quoted and X$Y is not.
    ExpectPg({
        {"INSERT T  ( A, B) VALUES ( ?, ?)  SELECT cast(@@identity as int) AS 'IDENTITY'",
         "INSERT INTO T  ( A, B) VALUES ( $1, $2) RETURNING ID AS \"IDENTITY\""},
        {"INSERT INTO T (A) VALUES (?)", "INSERT INTO T (A) VALUES ($1)"},
        {"DELETE T WHERE ID = ?", "DELETE FROM T WHERE ID = $1"},
        {"DELETE FROM T WHERE ID = ?", "DELETE FROM T WHERE ID = $1"},
        {"SELECT N'abc', N 'x' FROM T", "SELECT 'abc', N 'x' FROM T"},
        {"INSERT T ($ClassName, X$Y) VALUES (?, ?)", "INSERT INTO T (\"$ClassName\", X$Y) VALUES ($1, $2)"},
    });
}

TEST(SqlDialectPg, CastsTakeTheServersTypes)
{
    // Only the type inside the CAST is replaced: in the last row MONEY follows the closing bracket
    // and is an alias, so it stays. REAL becomes double precision because PostgreSQL's real has
    // four bytes where SQLite's has eight.
    ExpectPg({
        {"SELECT CAST(? AS MONEY), CAST(A AS SMALLMONEY) FROM T", "SELECT CAST($1 AS lw_money), CAST(A AS lw_money) FROM T"},
        {"SELECT CAST(A AS DATETIME), cast(B as real), CAST(C AS BIT)", "SELECT CAST(A AS lw_datetime), cast(B as double precision), CAST(C AS lw_bit)"},
        {"SELECT CAST((A + 1) AS INT) AS MONEY FROM T", "SELECT CAST((A + 1) AS INT) AS MONEY FROM T"},
    });
}

TEST(SqlDialectPg, ConstantConditions)
{
    // PostgreSQL wants a boolean after WHERE, so a lone 0 or 1 becomes FALSE or TRUE, but the 1 in
    // "1 = A" is an operand and stays. It also rejects an empty IN list. Comparing with ANY of an
    // empty array is false and with ALL of it is true, which matches SQLite's IN () and NOT IN ().
    ExpectPg({
        {"SELECT * FROM T WHERE 0", "SELECT * FROM T WHERE FALSE"},
        {"SELECT * FROM T WHERE 1 AND A = 2", "SELECT * FROM T WHERE TRUE AND A = 2"},
        {"SELECT * FROM (SELECT A FROM T WHERE 1) X", "SELECT * FROM (SELECT A FROM T WHERE TRUE) X"},
        {"SELECT * FROM T WHERE 1 = A", "SELECT * FROM T WHERE 1 = A"},
        {"SELECT * FROM T WHERE ID IN ()", "SELECT * FROM T WHERE ID = ANY ('{}')"},
        {"SELECT * FROM T WHERE ID NOT IN () AND A IN ()", "SELECT * FROM T WHERE ID <> ALL ('{}') AND A = ANY ('{}')"},
        {"SELECT * FROM T WHERE ID IN (1, 2)", "SELECT * FROM T WHERE ID IN (1, 2)"},
    });
}

TEST(SqlDialectPg, CollationsAndScalarMinMax)
{
    // NOCASE can be dropped because text columns are created as citext, which already ignores
    // case. MAX and MIN are SQLite's scalar forms only with two or more arguments of their own:
    // the comma in min(COALESCE(D, 1)) belongs to the inner call, so that one stays an aggregate.
    ExpectPg({
        {"SELECT * FROM T WHERE A = B COLLATE NOCASE", "SELECT * FROM T WHERE A = B"},
        {"SELECT * FROM T WHERE A = B COLLATE BINARY", "SELECT * FROM T WHERE A = B COLLATE \"C\""},
        {"SELECT MAX(A, ?), MIN(B, 0), MAX(C), min(COALESCE(D, 1)) FROM T",
         "SELECT GREATEST(A, $1), LEAST(B, 0), MAX(C), min(COALESCE(D, 1)) FROM T"},
        {"SELECT MAX(MIN(A, 1), (SELECT MAX(B) FROM U)) FROM T", "SELECT GREATEST(LEAST(A, 1), (SELECT MAX(B) FROM U)) FROM T"},
    });
}

TEST(SqlDialectPg, QuotedNamesMatchFoldedOnesAliasesKeepTheirSpelling)
{
    // PostgreSQL folds unquoted names to lower case, so a quoted name wholly in capitals must be
    // lowered to meet the same column. Names with mixed case are kept. An alias after AS keeps its
    // spelling in each quoting style, because it becomes the field name of the result.
    ExpectPg({
        {"SELECT \"NAME\", [ACCOUNT_ID], `CODE`, \"$ClassName\", \"Mixed\" FROM \"CHART_OF_ACCOUNTS\"",
         "SELECT \"name\", \"account_id\", \"code\", \"$ClassName\", \"Mixed\" FROM \"chart_of_accounts\""},
        {"SELECT A AS \"ACCOUNT_ID\", B AS 'IDENTITY', C AS [Total], D AS E FROM T",
         "SELECT A AS \"ACCOUNT_ID\", B AS \"IDENTITY\", C AS \"Total\", D AS E FROM T"},
    });
}

// Nulls sort as on SQLite: first going up, last going down.
TEST(SqlDialectPg, OrderByPlacesNullsAsSqlite)
{
    // PostgreSQL by itself puts nulls last going up and first going down, so each sort term needs
    // the clause spelled out. It goes after ASC or DESC and before LIMIT, also in subqueries and
    // OVER. A term that already has its own NULLS clause is left alone.
    ExpectPg({
        {"SELECT A FROM T ORDER BY A, B DESC, C ASC", "SELECT A FROM T ORDER BY A NULLS FIRST, B DESC NULLS LAST, C ASC NULLS FIRST"},
        {"SELECT A FROM T ORDER BY COALESCE(A, B) DESC LIMIT 1", "SELECT A FROM T ORDER BY COALESCE(A, B) DESC NULLS LAST LIMIT 1"},
        {"SELECT A FROM T ORDER BY NAME COLLATE NOCASE", "SELECT A FROM T ORDER BY NAME NULLS FIRST"},
        {"SELECT (SELECT B FROM U ORDER BY B DESC) FROM T ORDER BY A NULLS LAST",
         "SELECT (SELECT B FROM U ORDER BY B DESC NULLS LAST) FROM T ORDER BY A NULLS LAST"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY A) FROM T", "SELECT ROW_NUMBER() OVER (ORDER BY A NULLS FIRST) FROM T"},
    });
}

// The type is the word after the column's name, never a name that merely contains CHAR or TEXT.
TEST(SqlDialectPg, CreateTableByPosition)
{
    // INTEGER PRIMARY KEY becomes an identity column unless it REFERENCES another table, whose key
    // it then shares. BY DEFAULT still lets an insert give its own ID. citext takes no length, so
    // VARCHAR(200) becomes a CHECK on length, and the column name in the constraint's name keeps
    // the names apart within a table. COLLATE BINARY selects text instead of citext, a column
    // without a type gets lw_untyped, and VIRTUAL becomes STORED. CREATE TABLE AS has no column
    // list and passes unchanged.
    ExpectPg({
        {"CREATE TABLE CHART_OF_ACCOUNTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, MEMO VARCHAR(200) NOT NULL, NAME VARCHAR(40),"
         " TEXT_ID INT, CHAR_COUNT INTEGER)",
         "CREATE TABLE CHART_OF_ACCOUNTS (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
         " MEMO citext CONSTRAINT lw_text_length_memo CHECK (length(MEMO) <= 200) NOT NULL,"
         " NAME citext CONSTRAINT lw_text_length_name CHECK (length(NAME) <= 40), TEXT_ID INT, CHAR_COUNT INTEGER)"},
        {"CREATE TABLE T (ID INTEGER PRIMARY KEY REFERENCES P(ID), CODE CHAR(3) COLLATE BINARY, NOTE TEXT COLLATE NOCASE,"
         " REMARK MEMO, PAID MONEY NOT NULL, PICTURE BLOB, EXTRA, MADE DATETIME, FLAG BIT, RATE REAL, QTY DECIMAL(18,4), N BIGINT)",
         "CREATE TABLE T (ID INTEGER PRIMARY KEY REFERENCES P(ID), CODE text CONSTRAINT lw_text_length_code CHECK (length(CODE) <= 3)"
         " COLLATE \"C\", NOTE citext, REMARK citext, PAID lw_money NOT NULL, PICTURE bytea, EXTRA lw_untyped, MADE lw_datetime,"
         " FLAG lw_bit, RATE double precision, QTY lw_decimal, N BIGINT)"},
        {"CREATE TABLE U (\"CLASS\" VARCHAR(9), [$ClassName] VARCHAR(40), PRIMARY KEY (\"CLASS\"))",
         "CREATE TABLE U (\"class\" citext CONSTRAINT lw_text_length_class CHECK (length(\"class\") <= 9),"
         " \"$ClassName\" citext CONSTRAINT lw_text_length_$classname CHECK (length(\"$ClassName\") <= 40), PRIMARY KEY (\"class\"))"},
        {"CREATE TABLE P (KIND CHAR(1), CLASS_NAME VARCHAR(40) GENERATED ALWAYS AS (CASE KIND WHEN 'C' THEN 'A' ELSE 'B' END) VIRTUAL)",
         "CREATE TABLE P (KIND citext CONSTRAINT lw_text_length_kind CHECK (length(KIND) <= 1), CLASS_NAME citext CONSTRAINT"
         " lw_text_length_class_name CHECK (length(CLASS_NAME) <= 40) GENERATED ALWAYS AS (CASE KIND WHEN 'C' THEN 'A' ELSE 'B' END) STORED)"},
        {"CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, N INT)", "CREATE TABLE K (ID INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY KEY, N INT)"},
        {"CREATE INDEX IX_T ON T (NAME COLLATE NOCASE, ID)", "CREATE INDEX IX_T ON T (NAME, ID)"},
        {"CREATE TABLE C AS SELECT A FROM T", "CREATE TABLE C AS SELECT A FROM T"},
    });
}

// SQLite puts the default in place of a Null; on the other server a trigger of the schema must.
TEST(SqlDialectPg, ReplaceOnConflictLeavesANote)
{
    const SqlTranslation t = TranslateForPostgreSql(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, ACTIVE INT NOT NULL ON CONFLICT REPLACE DEFAULT 1,"
        " SHOWN BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0, NAME VARCHAR(9) NOT NULL)"));
    EXPECT_EQ(t.Sql, QStringLiteral("CREATE TABLE T (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, ACTIVE INT NOT NULL DEFAULT 1,"
                                    " SHOWN lw_bit NOT NULL DEFAULT 0, NAME citext CONSTRAINT lw_text_length_name"
                                    " CHECK (length(NAME) <= 9) NOT NULL)"));
    // Only columns whose ON CONFLICT REPLACE was taken out are listed, in table order. NAME is
    // plainly NOT NULL, so it must still reject a Null and is left out.
    EXPECT_EQ(t.ReplaceNullColumns, QStringList({"ACTIVE", "SHOWN"}));
    EXPECT_TRUE(t.ChangesSchema);
}

// A text without a PostgreSQL form is refused, naming the construct and the text's start.
TEST(SqlDialectPg, RefusesWhatItCannotTranslate)
{
    struct Refusal {
        const char* text;
        const char* construct;
    };
    // In the two subquery rows the word after the bracket is WHERE or ON, which must not be taken
    // for the alias. ON CONFLICT is refused here with IGNORE, while the REPLACE form on a column
    // is translated.
    const Refusal refusals[] = {
        {"PRAGMA foreign_keys = ON", "PRAGMA"},
        {"SELECT name FROM sqlite_master WHERE type = 'table'", "sqlite_master"},
        {"INSERT OR IGNORE INTO T (A) VALUES (1)", "INSERT OR"},
        {"SELECT last_insert_rowid()", "last_insert_rowid()"},
        {"SELECT GROUP_CONCAT(NAME) FROM T", "GROUP_CONCAT()"},
        {"CREATE TRIGGER X AFTER INSERT ON T BEGIN SELECT 1; END", "CREATE TRIGGER"},
        {"SELECT * FROM (SELECT 1 AS A) WHERE A = 1", "subquery in FROM without an alias"},
        {"SELECT * FROM T JOIN (SELECT 1 AS A) ON T.A = A", "subquery in FROM without an alias"},
        {"SELECT * FROM T WHERE A == 1", "operator =="},
        {"CREATE TABLE T (A GEOMETRY)", "column type GEOMETRY"},
        {"SELECT A FROM T ORDER BY A COLLATE RTRIM", "COLLATE RTRIM"},
        {"SELECT @x", "variable @x"},
        {"CREATE TABLE T (A INT UNIQUE ON CONFLICT IGNORE)", "ON CONFLICT of a column"},
        {"REPLACE INTO T (A) VALUES (1)", "REPLACE INTO"},
        {"SELECT ROWID FROM T", "ROWID"},
        {"BEGIN IMMEDIATE", "BEGIN IMMEDIATE"},
    };
    for (const Refusal& r : refusals) {
        const QString text = QString::fromUtf8(r.text);
        try {
            TranslateForPostgreSql(text);
            ADD_FAILURE() << "passed: " << r.text;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(r.construct))) << e.Message().toStdString();
            // Each text in the table is shorter than 80 characters, so the message has to hold it
            // whole.
            EXPECT_TRUE(e.Message().contains(text)) << e.Message().toStdString();
        }
    }
    // The start of this text has 39 characters, so its first 80 end with 41 of the hundred x's. A
    // message that quoted more or less than 80 characters would not end that way.
    const QString longText = QStringLiteral("SELECT GROUP_CONCAT(NAME) FROM T WHERE ") + QString(100, QLatin1Char('x'));
    SqlDialect dialect(SqlTarget::PostgreSql);
    try {
        dialect.Translate(longText);
        ADD_FAILURE() << "passed";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.Message().endsWith(longText.left(80))) << e.Message().toStdString();
    }
}

// The SQLite dialect is the embedded server's rewriting, and both dialects answer a text once.
TEST(SqlDialect, SqliteIsTheRewriterCachedPerText)
{
    const QString text = QStringLiteral("INSERT T (A) VALUES (?) SELECT cast(@@identity as int) AS 'IDENTITY'");
    SqlDialect sqlite(SqlTarget::Sqlite);
    // The reference is kept across the next call for the same text, so the dialect must own the
    // translation and leave it in place.
    const SqlTranslation& first = sqlite.Translate(text);
    EXPECT_EQ(first.Sql, RewriteSql(text).Sql);
    EXPECT_TRUE(first.SelectIdentity);
    // Equal addresses, not just equal texts, show that the second call returned the stored
    // translation.
    EXPECT_EQ(&sqlite.Translate(text), &first);
    SqlDialect pg(SqlTarget::PostgreSql);
    EXPECT_EQ(pg.Translate(text).Sql, QStringLiteral("INSERT INTO T (A) VALUES ($1) RETURNING ID AS \"IDENTITY\""));
    // RETURNING already yields the key, so no separate identity query is asked for. On SQLite the
    // query is cut off the text and the flag takes its place.
    EXPECT_FALSE(pg.Translate(text).SelectIdentity);
}

}  // namespace
}  // namespace lw::db::testing
