/*
 * Runs nested transactions, closing and a command time-out against a real connection and checks
 * which rows are left. The fixture's SetUp makes an empty ITEMS table before each test, and
 * Names() turns its content into one text to compare. The tests share FConnection, which must be
 * open and back at level 0 whenever a new round of steps begins.
 */
#include "EmbeddedFixture.h"

namespace lw::db::testing {
namespace {

class TransactionTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(40))"));
    }
    // Sorted by name, so the expected text does not depend on the order of the inserts; an empty
    // table gives an empty string.
    QString Names()
    {
        QStringList names;
        RecordSetPtr set = lw::test::Open(*FConnection, QStringLiteral("SELECT NAME FROM ITEMS ORDER BY NAME"));
        for (set->First(); !set->Eof(); set->Next())
            names << set->Fields(0).AsString();
        return names.join(QLatin1Char(','));
    }
};

// Steps: "B" begin (checks the level answered), "C" commit, "R" rollback, anything else inserts that name.
TEST_F(TransactionTest, NestedLevelsKeepOrUndoOnlyTheirOwnWork)
{
    struct Case { QStringList steps; QString kept; };
    const Case cases[] = {
        {{"B", "A", "B", "X", "R", "C"}, "A"},            // inner rollback undoes X only
        {{"B", "A", "B", "X", "C", "R"}, ""},             // outer rollback undoes the committed inner level too
        {{"B", "A", "B", "X", "C", "C"}, "A,X"},
        {{"B", "A", "B", "X", "B", "Y", "R", "C", "C"}, "A,X"},
        {{"A", "B", "X", "R"}, "A"},
    };
    for (const Case& c : cases) {
        // The cases share one table and one connection, so the rows kept by the case before must
        // go first.
        lw::test::Exec(*FConnection, QStringLiteral("DELETE ITEMS"));
        int expectedLevel = 0;
        for (const QString& step : c.steps) {
            if (step == QLatin1String("B")) {
                // BeginTrans answers the level it has just opened: 1 for the outermost, 2 for the
                // next.
                EXPECT_EQ(FConnection->BeginTrans(), ++expectedLevel);
            } else if (step == QLatin1String("C")) {
                FConnection->CommitTrans();
                --expectedLevel;
            } else if (step == QLatin1String("R")) {
                FConnection->RollbackTrans();
                --expectedLevel;
            } else {
                lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (:Name)"), {step});
            }
            EXPECT_EQ(FConnection->InTransaction(), expectedLevel > 0);
            EXPECT_EQ(FConnection->TransLevel(), expectedLevel);
        }
        EXPECT_EQ(Names(), c.kept) << c.steps.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(TransactionTest, CloseRollsBackAndCommitWithoutTransactionFails)
{
    FConnection->BeginTrans();
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('gone')"));
    FConnection->Close();
    // Names() reads through FConnection, so the field must hold an open connection again before
    // the check.
    FConnection = OpenConnection();
    EXPECT_EQ(Names(), QString());
    EXPECT_THROW(FConnection->CommitTrans(), DatabaseError);
    EXPECT_THROW(FConnection->RollbackTrans(), DatabaseError);
}

TEST_F(TransactionTest, CommandTimeoutStopsALongStatement)
{
    FConnection->SetCommandTimeout(1);
    Command command(*FConnection);
    // The recursion has no end condition, so only the time-out can stop it.
    command.SetCommandText(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n"));
    try {
        command.Open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Query timeout expired"));
        EXPECT_EQ(e.SqlState(), QStringLiteral("HYT00"));
    }
    EXPECT_EQ(Names(), QString());   // the connection still works
}

}  // namespace
}  // namespace lw::db::testing
