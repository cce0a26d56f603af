/*
 * Checks that a PgSession takes SQL in the embedded server's style, with "?" placeholders,
 * AUTOINCREMENT keys and T-SQL inserts, and gives back the expected types, keys and errors from
 * PostgreSQL. The session tests each start with a fresh ITEMS table, made by Prepare, and send
 * their statements through the fixture's Run and Select. The transaction tests call the session
 * directly and then read the table to see which rows were kept. The parsing of server names is
 * tested without the fixture, so it runs without a cluster too.
 */
#include "PgFixture.h"

#include "platform/db/pg/PgAddress.h"

namespace lw::db::pg::testing {
namespace {

class PgSessionTest : public PgFixture {
protected:
    void Prepare() override
    {
        // The table is new for each test, so its keys start at 1; the tests that look for ID 2 or
        // expect key 1 depend on that.
        Run(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, AMOUNT MONEY, DAY DATETIME, FLAG BIT,"
                           " NAME VARCHAR(40), NOTE TEXT, QTY INT)"));
    }
    QString Names()
    {
        QStringList names;
        // Binding the Rows member to the loop's reference keeps the whole temporary table alive
        // until the loop ends. No rows give an empty string.
        for (const auto& row : Select(QStringLiteral("SELECT NAME FROM ITEMS ORDER BY NAME")).Rows)
            names << row.value(0).ToString();
        return names.join(QLatin1Char(','));
    }
};

// Each value comes back with the type and value the embedded server gives it, named as the
// select list spells it; a Null in "? IS NULL" selects all rows.
TEST_F(PgSessionTest, ValuesComeBackTypedAsWritten)
{
    struct Case { Variant amount, day, flag, name, note, qty; };
    // Raw money counts ten-thousandths: 125000 is 12.5 and -1 is -0.0001, the smallest step. The
    // texts hold quotes and semicolons that would break a statement built by pasting values in,
    // and the last case sends a Null to each column type.
    const Case cases[] = {
        {Variant(Currency::FromRaw(125000)), Variant::FromDate(45000.25), Variant(true), Variant(QStringLiteral("O'Brien; \"Ltd\"")),
         Variant(QStringLiteral("x;y")), Variant(7)},
        {Variant(Currency::FromRaw(-1)), Variant::FromDate(1.0), Variant(false), Variant(QStringLiteral("'; DROP TABLE ITEMS; --")),
         Variant(QString(5000, QLatin1Char('n'))), Variant(int(-2147483647))},
        {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()},
    };
    for (const Case& c : cases)
        Run(QStringLiteral("INSERT INTO ITEMS (AMOUNT, DAY, FLAG, NAME, NOTE, QTY) VALUES (?, ?, ?, ?, ?, ?)"),
            {c.amount, c.day, c.flag, c.name, c.note, c.qty});

    // The table's alias and the last column's alias differ only in case. The result must still
    // name the first column ID, without its qualifier, and the last one Quantity as written.
    const QString select = QStringLiteral("SELECT quantity.ID, AMOUNT, DAY, FLAG, NAME, NOTE, QTY AS Quantity FROM ITEMS quantity"
                                          " WHERE (? IS NULL OR ID = ?) ORDER BY ID");
    // Both placeholders get the same value: the first is tested for Null, the second compared with
    // ID. Null makes the first half true for each row, so all three return; 2 leaves only the
    // second row.
    const ResultTable all = Select(select, {Variant::Null(), Variant::Null()});
    ASSERT_EQ(all.Rows.size(), 3);
    const QStringList names = {"ID", "AMOUNT", "DAY", "FLAG", "NAME", "NOTE", "Quantity"};
    const FieldType types[] = {FieldType::Integer, FieldType::Currency, FieldType::DateTime, FieldType::Boolean,
                               FieldType::String,  FieldType::Memo,     FieldType::Integer};
    for (int f = 0; f < names.size(); ++f) {
        EXPECT_EQ(all.Fields[f].Name, names[f]);
        EXPECT_EQ(all.Fields[f].Type, types[f]) << names[f].toStdString();
    }
    // The size is the declared length of VARCHAR(40), not that of the longest value.
    EXPECT_EQ(all.Fields[4].Size, 40);
    for (int r = 0; r < 3; ++r) {
        const Case& c = cases[r];
        const QVector<Variant>& row = all.Rows[r];
        const Variant expected[] = {c.amount, c.day, c.flag, c.name, c.note, c.qty};
        // Column 0 is the generated ID, so expected[f] belongs to row[f + 1]: the name is
        // expected[3] and row[4]. The type is compared apart from the value, so an equal value of
        // another type is still reported.
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(row[f + 1].Type(), expected[f].Type()) << r << " " << f;
            EXPECT_TRUE(row[f + 1] == expected[f]) << r << " " << f << " " << row[f + 1].ToString().toStdString();
        }
    }
    const ResultTable one = Select(select, {Variant(2), Variant(2)});
    ASSERT_EQ(one.Rows.size(), 1);
    EXPECT_EQ(one.Rows[0][4].ToString(), cases[1].name.ToString());

    // Expressions take the type of what they cast to or add up.
    const ResultTable sums = Select(QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL, CAST(MAX(DAY) AS DATETIME) AS LAST, COUNT(*) AS N FROM ITEMS"));
    ASSERT_EQ(sums.Rows.size(), 1);
    EXPECT_EQ(sums.Fields[0].Type, FieldType::Currency);
    // 125000 - 1 = 124999, that is 12.4999. SUM passes over the Null row, while COUNT(*) below
    // counts it and gives 3.
    EXPECT_TRUE(sums.Rows[0][0] == Variant(Currency::FromRaw(124999)));
    EXPECT_EQ(sums.Fields[1].Type, FieldType::DateTime);
    EXPECT_EQ(sums.Fields[2].Name, QStringLiteral("N"));
    EXPECT_EQ(sums.Rows[0][2].ToInt(), 3);
    // A sum of integers is an integer, an average a number with a fraction.
    const ResultTable counts = Select(QStringLiteral("SELECT SUM(QTY) AS S, AVG(QTY) AS A FROM ITEMS WHERE QTY > 0"));
    // PostgreSQL itself answers bigint for a sum of INT and numeric for its average, yet callers
    // expect Integer and Double. QTY > 0 leaves only the row with 7, as a comparison with Null is
    // not true.
    EXPECT_EQ(counts.Fields[0].Type, FieldType::Integer);
    EXPECT_TRUE(counts.Rows[0][0] == Variant(7));
    EXPECT_EQ(counts.Fields[1].Type, FieldType::Double);
}

// A value of another type is stored as its column stores it: a plain number written to a money
// column is an amount, not ten-thousandths.
TEST_F(PgSessionTest, ValuesAreSentAsTheirColumnStoresThem)
{
    // Each value differs in type from its column: a double for money, whole numbers for a date and
    // a bit, text for an integer.
    Run(QStringLiteral("INSERT INTO ITEMS (AMOUNT, DAY, FLAG, QTY) VALUES (?, ?, ?, ?)"),
        {Variant(12.5), Variant(45000), Variant(1), Variant(QStringLiteral("42"))});
    // Placeholders in a condition must be converted as well: 12.5 finds the row only if it is
    // compared as an amount.
    const ResultTable t = Select(QStringLiteral("SELECT AMOUNT, DAY, FLAG, QTY FROM ITEMS WHERE AMOUNT = ? AND FLAG = ?"),
                                 {Variant(12.5), Variant(true)});
    ASSERT_EQ(t.Rows.size(), 1);
    EXPECT_TRUE(t.Rows[0][0] == Variant(Currency::FromRaw(125000))) << t.Rows[0][0].ToString().toStdString();
    EXPECT_TRUE(t.Rows[0][1] == Variant::FromDate(45000));
    EXPECT_TRUE(t.Rows[0][2] == Variant(true));
    EXPECT_EQ(t.Rows[0][3].ToInt(), 42);
}

// The objects' generated INSERT (T-SQL's, without INTO, then the identity select) writes its
// values as their columns store them and answers the new row's key, whatever the key is named.
TEST_F(PgSessionTest, TheObjectsInsertTypesItsValuesAndAnswersTheTablesOwnKey)
{
    Run(QStringLiteral("CREATE TABLE ACCOUNTS (ACCOUNT_ID INTEGER PRIMARY KEY AUTOINCREMENT, QTY DECIMAL(18,4), AMOUNT MONEY)"));
    const QString items = QStringLiteral("INSERT ITEMS  ( AMOUNT, QTY) VALUES ( ?, ?) SELECT cast(@@identity as int) AS 'IDENTITY'");
    const QString accounts = QStringLiteral("INSERT ACCOUNTS  ( QTY, AMOUNT) VALUES ( ?, ?) SELECT cast(@@identity as int) AS 'IDENTITY'");
    // This row takes key 1 in ACCOUNTS, so the two cases expect different keys, 1 and 2, and an
    // answer taken from the wrong table shows.
    Run(QStringLiteral("INSERT INTO ACCOUNTS (QTY) VALUES (1)"));
    struct Case { QString text; const char* table; int key; };
    const Case cases[] = {{items, "ITEMS", 1}, {accounts, "ACCOUNTS", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Both texts get 11 and 3, but their columns are in opposite order: ITEMS has AMOUNT 11
        // and QTY 3, ACCOUNTS has QTY 11 and AMOUNT 3.
        const StatementResult r = Run(c.text, {Variant(11), Variant(3)});
        ASSERT_FALSE(r.Sets.empty());
        // The text holds two statements; the key is in the last set, that of the identity select.
        ASSERT_EQ(r.Sets.back().Rows.size(), 1);
        EXPECT_EQ(r.Sets.back().Rows[0].value(0).ToInt(), c.key);
    }
    // A whole number written to a decimal or money column is that many units, not ten-thousandths.
    EXPECT_EQ(Select(QStringLiteral("SELECT AMOUNT, QTY FROM ITEMS")).Rows[0][0].ToCurrency(), Currency::FromInt(11));
    const ResultTable account = Select(QStringLiteral("SELECT QTY, AMOUNT FROM ACCOUNTS WHERE ACCOUNT_ID = 2"));
    ASSERT_EQ(account.Rows.size(), 1);
    EXPECT_EQ(account.Rows[0][0].ToDouble(), 11.0);
    EXPECT_EQ(account.Rows[0][1].ToCurrency(), Currency::FromInt(3));
}

// Steps: "B" begin, "C" commit, "R" rollback, anything else inserts that name.
TEST_F(PgSessionTest, NestedTransactionsKeepOrUndoOnlyTheirOwnWork)
{
    struct Case { QStringList steps; QString kept; };
    // In the second case the inner commit keeps X only as part of the outer transaction, whose
    // rollback then removes both names. In the fourth, rolling back the third level removes Y and
    // leaves X.
    const Case cases[] = {
        {{"B", "A", "B", "X", "R", "C"}, "A"},
        {{"B", "A", "B", "X", "C", "R"}, ""},
        {{"B", "A", "B", "X", "C", "C"}, "A,X"},
        {{"B", "A", "B", "X", "B", "Y", "R", "C", "C"}, "A,X"},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the rows of the case before must go first.
        Run(QStringLiteral("DELETE FROM ITEMS"));
        int level = 0;
        for (const QString& step : c.steps) {
            // Begin passes the level it opens, commit and rollback the level they close. "B A B X
            // R C" becomes Begin 1, Begin 2, Rollback 2, Commit 1.
            if (step == QLatin1String("B"))
                FSession->Transaction(TransAction::Begin, ++level);
            else if (step == QLatin1String("C"))
                FSession->Transaction(TransAction::Commit, level--);
            else if (step == QLatin1String("R"))
                FSession->Transaction(TransAction::Rollback, level--);
            else
                Run(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {step});
        }
        EXPECT_EQ(Names(), c.kept) << c.steps.join(QLatin1Char(' ')).toStdString();
    }
}

// A statement that failed ends the server's transaction: committing it then is no success.
TEST_F(PgSessionTest, CommitAfterAFailedStatementReportsTheRollback)
{
    FSession->Transaction(TransAction::Begin, 1);
    Run(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('kept?')"));
    // 41 characters do not fit VARCHAR(40). The insert before it succeeded but shares the
    // transaction, so it is lost as well.
    EXPECT_EQ(ErrorOf([&] { Run(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {QString(41, QLatin1Char('x'))}); }).NativeError(),
              NativeErrors::Truncation);
    // To COMMIT in a failed transaction PostgreSQL answers with a rollback and no error, so the
    // session itself has to raise one. 25P02 is the standard state for a failed transaction.
    const DatabaseError e = ErrorOf([&] { FSession->Transaction(TransAction::Commit, 1); });
    EXPECT_EQ(e.SqlState(), QStringLiteral("25P02"));
    EXPECT_EQ(Names(), QString());
}

TEST(PgAddressTest, ParsesServerNames)
{
    struct Case { const char* text; bool ok; const char* host; int port; };
    // The prefix matches in any case while the host keeps its own. Port 0 means that none was
    // given. The brackets keep the colons of an IPv6 address apart from the one before the port.
    const Case cases[] = {
        {"pg:db.example", true, "db.example", 0},
        {"PG:db.example:5433", true, "db.example", 5433},
        {"pg:/var/run/PostgreSQL", true, "/var/run/PostgreSQL", 0},
        {"pg:/tmp/sock:6000", true, "/tmp/sock", 6000},
        {"pg:[::1]:5432", true, "::1", 5432},
        {"local", false, "", 0},
        {"pg:", false, "", 0},
        {"pg:host:notaport", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto a = PgAddress::Parse(QString::fromUtf8(c.text));
        EXPECT_EQ(a.has_value(), c.ok) << c.text;
        if (a && c.ok) {
            EXPECT_EQ(a->Host, QString::fromUtf8(c.host)) << c.text;
            EXPECT_EQ(a->Port, c.port) << c.text;
            // ToString must give text that Parse accepts again and that leads to the same host.
            EXPECT_EQ(PgAddress::Parse(a->ToString())->Host, a->Host) << c.text;
        }
    }
}

}  // namespace
}  // namespace lw::db::pg::testing
