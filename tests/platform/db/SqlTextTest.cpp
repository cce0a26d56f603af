/*
 * Follows command text from named placeholders down to the embedded SQLite server. SqlText::Scan
 * turns :name marks into ? and lists the names, and RewriteSql turns the server's own statement
 * shapes into ones SQLite accepts; both are tested on plain strings, as is the parsing of
 * connection strings. The SqlTextTest cases then run whole statements on the connection of
 * EmbeddedFixture, with values given by position, and check rows, counts and returned keys.
 */
#include "EmbeddedFixture.h"

#include "platform/db/SqlText.h"
#include "platform/db/SqlRewriter.h"

namespace lw::db::testing {
namespace {

TEST(SqlTextScan, PlaceholdersOutsideQuotesAreNumberedInOrder)
{
    struct Case { const char* text; const char* scanned; QStringList names; };
    // Names holds one entry for each mark, so ObjectID used twice is listed twice and needs two
    // values. A colon inside quotes, brackets or a comment is plain text, a doubled quote does not
    // end a string, and a::b is no placeholder. A name may contain or begin with a dollar sign.
    const Case cases[] = {
        {"UPDATE T SET A=:A ,B=:B WHERE ID=:ObjectID", "UPDATE T SET A=? ,B=? WHERE ID=?", {"A", "B", "ObjectID"}},
        {"UPDATE T SET ID=:ObjectID WHERE ID=:ObjectID", "UPDATE T SET ID=? WHERE ID=?", {"ObjectID", "ObjectID"}},
        {"INSERT T ($ClassName) VALUES (:$ClassName)", "INSERT T ($ClassName) VALUES (?)", {"$ClassName"}},
        {"SELECT ':x', \":y\", [a:b] FROM T WHERE C=:c1", "SELECT ':x', \":y\", [a:b] FROM T WHERE C=?", {"c1"}},
        {"SELECT 'it''s :no' WHERE A = :Yes", "SELECT 'it''s :no' WHERE A = ?", {"Yes"}},
        {"SELECT 1 -- :comment\nWHERE X=:X /* :also */", "SELECT 1 -- :comment\nWHERE X=? /* :also */", {"X"}},
        {"SELECT a::b, ': '", "SELECT a::b, ': '", {}},
        {"SELECT 1", "SELECT 1", {}},
    };
    for (const Case& c : cases) {
        const SqlText scanned = SqlText::Scan(QString::fromUtf8(c.text));
        EXPECT_EQ(scanned.Text, QString::fromUtf8(c.scanned)) << c.text;
        EXPECT_EQ(scanned.Names, c.names) << c.text;
    }
}

TEST(SqlRewrite, ServerShapesBecomeSqlite)
{
    // The identity member is true when a trailing @@identity query was cut off the text, which
    // leaves only the insert in Sql.
    struct Case { const char* text; const char* sql; bool identity; };
    // Words already present keep their case, so "insert" is followed by an added upper-case INTO.
    // A text column gets COLLATE NOCASE unless it names a collation, as CODE does. The length
    // check is needed because SQLite does not enforce the 40 in VARCHAR(40). The money check
    // admits only integers and Null, so a stored real or text is rejected.
    const Case cases[] = {
        {"INSERT T  (  A,  B)  VALUES (  ?,  ?)  SELECT cast(@@identity as int) AS 'IDENTITY'",
         "INSERT INTO T  (  A,  B)  VALUES (  ?,  ?)", true},
        {"insert [My Table] (A) values (?) select CAST( @@IDENTITY AS INT ) as 'IDENTITY'",
         "insert INTO [My Table] (A) values (?)", true},
        {"INSERT INTO T (A) VALUES (?)", "INSERT INTO T (A) VALUES (?)", false},
        {"DELETE T WHERE ID=?", "DELETE FROM T WHERE ID=?", false},
        {"DELETE FROM T WHERE ID=?", "DELETE FROM T WHERE ID=?", false},
        {"UPDATE T SET A=? ,B=? WHERE ID=?", "UPDATE T SET A=? ,B=? WHERE ID=?", false},
        {"INSERT T ($ClassName, X$Y) VALUES (?, ?)", "INSERT INTO T (\"$ClassName\", X$Y) VALUES (?, ?)", false},
        {"SELECT N'abc', N 'x'", "SELECT 'abc', N 'x'", false},
        {"SELECT * FROM AE_BS_CLASSES", "SELECT * FROM AE_BS_CLASSES", false},
        // Text columns compare without case; sized ones and money columns get their storage checks.
        {"CREATE TABLE T (ID INT, NAME VARCHAR(40) NOT NULL, CODE CHAR(3) COLLATE BINARY, NOTE TEXT, PAID MONEY, PRIMARY KEY (ID))",
         "CREATE TABLE T (ID INT, NAME VARCHAR(40) COLLATE NOCASE CONSTRAINT lw_text_length CHECK (length(\"NAME\") <= 40) NOT NULL,"
         " CODE CHAR(3) CONSTRAINT lw_text_length CHECK (length(\"CODE\") <= 3) COLLATE BINARY, NOTE TEXT COLLATE NOCASE,"
         " PAID MONEY CONSTRAINT lw_money_storage CHECK (typeof(\"PAID\") IN ('integer', 'null')), PRIMARY KEY (ID))",
         false},
        {"CREATE TABLE C AS SELECT (NAME) AS N FROM T", "CREATE TABLE C AS SELECT (NAME) AS N FROM T", false},
    };
    for (const Case& c : cases) {
        const RewrittenSql rw = RewriteSql(QString::fromUtf8(c.text));
        EXPECT_EQ(rw.Sql, QString::fromUtf8(c.sql)) << c.text;
        EXPECT_EQ(rw.SelectIdentity, c.identity) << c.text;
    }
}

TEST(ConnectionString, OriginalFormParses)
{
    // A value in double or single quotes may contain a semicolon, and a doubled quote inside it
    // stands for one. Keys without a member checked here, such as Auto Translate, must not disturb
    // the others.
    const ConnectionParams p = ConnectionParams::Parse(QStringLiteral(
        "Provider=SQLOLEDB.1;Password=\"a;b\"\"c\";Persist Security Info=True;User ID=admin;Initial Catalog=Books;"
        "Data Source='MY\\SERVER';Auto Translate=False"));
    EXPECT_EQ(p.Provider, QStringLiteral("SQLOLEDB.1"));
    EXPECT_EQ(p.Password, QStringLiteral("a;b\"c"));
    EXPECT_EQ(p.UserName, QStringLiteral("admin"));
    EXPECT_EQ(p.Database, QStringLiteral("Books"));
    EXPECT_EQ(p.Server, QStringLiteral("MY\\SERVER"));
    // Writing and parsing again only gives the same password if ToString quotes it, since it
    // contains both a semicolon and a quote.
    const ConnectionParams again = ConnectionParams::Parse(p.ToString());
    EXPECT_EQ(again.Password, p.Password);
    EXPECT_EQ(again.Server, p.Server);
    // A quote that is never closed is an error and does not run on to the end of the string.
    EXPECT_THROW(ConnectionParams::Parse(QStringLiteral("Password=\"open")), DatabaseError);
}

class SqlTextTest : public EmbeddedFixture {};

TEST_F(SqlTextTest, UpdateWithObjectIdTwiceBindsTwoValues)
{
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))"));
    lw::test::Exec(*FConnection, QStringLiteral("INSERT T (ID, NAME) VALUES (:ID, :NAME)"), {7, "old"});
    // Three values serve two names: 9 is the new ID, 7 finds the old row. If one value were used
    // for both ObjectID marks, the WHERE would look for 9 and change nothing.
    const int64_t changed = lw::test::Exec(*FConnection, QStringLiteral("UPDATE T SET ID=:ObjectID ,NAME=:NAME WHERE ID=:ObjectID"), {9, "new", 7});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT NAME FROM T WHERE ID = 9")).ToString(), QStringLiteral("new"));
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = 7")).ToInt(), 0);
}

TEST_F(SqlTextTest, FieldNamedDollarClassNameInserts)
{
    // SQLite reads a leading dollar sign as a parameter, so $ClassName needs brackets here and is
    // quoted by the rewriting in the insert below. Cls$Name is a valid name without quotes.
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, [$ClassName] VARCHAR(40), Cls$Name VARCHAR(40))"));
    RecordSetPtr identity = lw::test::Open(*FConnection, QStringLiteral("INSERT T  (  $ClassName,  Cls$Name)  VALUES (  :$ClassName,  :Cls$Name)  "
                                                "SELECT cast(@@identity as int) AS 'IDENTITY'"), {"CDECustomer", "x"});
    identity->First();
    EXPECT_EQ(identity->FieldByName("IDENTITY").AsInteger(), 1);
    RecordSetPtr set = lw::test::Open(*FConnection, QStringLiteral("SELECT * FROM T"));
    set->First();
    EXPECT_EQ(set->FieldByName("$ClassName").AsString(), QStringLiteral("CDECustomer"));
    EXPECT_EQ(set->FieldByName("Cls$Name").AsString(), QStringLiteral("x"));
}

TEST_F(SqlTextTest, GeneratedInsertAnswersItsIdentityAlsoThroughAView)
{
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE PARENT (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(40))"));
    // CHILD has no key sequence of its own: its ID is the key of the PARENT row.
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE CHILD (ID INTEGER PRIMARY KEY REFERENCES PARENT(ID), EXTRA VARCHAR(40))"));
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE OTHER (ID INTEGER PRIMARY KEY AUTOINCREMENT, X INT)"));
    lw::test::Exec(*FConnection, QStringLiteral("CREATE VIEW BOTH_V AS SELECT P.ID, P.NAME, C.EXTRA FROM PARENT P JOIN CHILD C ON C.ID = P.ID"));
    // SQLite puts last_insert_rowid() back to its former value when a trigger ends. Within the
    // trigger it gives the new PARENT key, but after an insert through the view it would still
    // give the key of an earlier direct insert.
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TRIGGER BOTH_V_INSERT INSTEAD OF INSERT ON BOTH_V BEGIN"
                        " INSERT INTO PARENT (NAME) VALUES (new.NAME);"
                        " INSERT INTO CHILD (ID, EXTRA) VALUES (last_insert_rowid(), new.EXTRA); END"));
    // Rows that move the keys apart, so a stale identity would show.
    for (int i = 0; i < 5; ++i)
        lw::test::Exec(*FConnection, QStringLiteral("INSERT OTHER (X) VALUES (:X)"), {i});
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO PARENT (NAME) VALUES ('first')"));
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO CHILD (ID, EXTRA) VALUES (1, 'x')"));

    struct Case { const char* table; const char* columns; int expectedId; };
    // OTHER already holds five rows and PARENT one, so the next keys are 6 and 2, then 7 and 3.
    // The tables alternate so that each insert through the view follows one into OTHER: a stale
    // answer would be 6 where 2 is expected.
    const Case cases[] = {
        {"OTHER", "X", 6},
        {"BOTH_V", "NAME, EXTRA", 2},
        {"OTHER", "X", 7},
        {"BOTH_V", "NAME, EXTRA", 3},
    };
    for (const Case& c : cases) {
        const QStringList cols = QString::fromLatin1(c.columns).split(QStringLiteral(", "));
        QStringList params;
        for (const QString& col : cols)
            params << QLatin1Char(':') + col;
        // Builds, for example, "INSERT OTHER  (  X)  VALUES (  :X)" followed by the identity
        // query, with the same double spaces as the insert texts tested above.
        const QString text = QStringLiteral("INSERT %1  (  %2)  VALUES (  %3)  SELECT cast(@@identity as int) AS 'IDENTITY'")
                                 .arg(QString::fromLatin1(c.table), cols.join(QStringLiteral(",  ")), params.join(QStringLiteral(",  ")));
        QVector<Variant> values;
        // The view's two columns receive v0 and v1 in order.
        for (int i = 0; i < cols.size(); ++i)
            values << Variant(QStringLiteral("v%1").arg(i));
        // X is an INT column, so it gets a number in place of the text built above.
        if (QLatin1String(c.table) == QLatin1String("OTHER"))
            values = {42};
        RecordSetPtr set = lw::test::Open(*FConnection, text, values);
        set->First();
        EXPECT_EQ(set->FieldByName("IDENTITY").AsInteger(), c.expectedId) << text.toStdString();
    }
    // The last insert made row 3, and v1 in EXTRA shows that the trigger wrote the CHILD row under
    // the same key.
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT EXTRA FROM BOTH_V WHERE ID = 3")).ToString(), QStringLiteral("v1"));
}

TEST_F(SqlTextTest, UnassignedValueForAPlaceholderRaises)
{
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE T (ID INT)"));
    Command command(*FConnection);
    command.SetCommandText(QStringLiteral("INSERT T (ID) VALUES (:ID)"));
    // A value that was never set differs from one set to Null: the first raises, the second is
    // stored. The parameter exists as soon as the text is set, and the same command can run again
    // after the failure.
    EXPECT_THROW(command.Execute(), DatabaseError);
    command.Params(0).Value = Variant::Null();
    EXPECT_EQ(command.Execute(), 1);
}

TEST_F(SqlTextTest, DeleteWithoutFromAndRowsAffected)
{
    // AUTOINCREMENT matters for the last check. The rows get keys 1 to 3, and once 2 and 3 are
    // deleted a plain INTEGER PRIMARY KEY would hand out 2 again.
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(20))"));
    for (const char* name : {"a", "b", "c"})
        lw::test::Exec(*FConnection, QStringLiteral("INSERT T (NAME) VALUES (:N)"), {name});
    EXPECT_EQ(lw::test::Exec(*FConnection, QStringLiteral("DELETE T WHERE ID=:ObjectID"), {2}), 1);
    // Deleting a row that is already gone is no error and reports zero rows.
    EXPECT_EQ(lw::test::Exec(*FConnection, QStringLiteral("DELETE T WHERE ID=:ObjectID"), {2}), 0);
    // keys are never reused
    lw::test::Exec(*FConnection, QStringLiteral("DELETE T WHERE ID=:ObjectID"), {3});
    RecordSetPtr id = lw::test::Open(*FConnection, QStringLiteral("INSERT T (NAME) VALUES (:N) SELECT cast(@@identity as int) AS 'IDENTITY'"), {"d"});
    id->First();
    // Field 0 is the only column of the identity answer, and 4 follows the highest key ever given,
    // not the highest one left.
    EXPECT_EQ(id->Fields(0).AsInteger(), 4);
}

}  // namespace
}  // namespace lw::db::testing
