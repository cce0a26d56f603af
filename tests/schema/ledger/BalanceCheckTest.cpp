// The ledger's consistency check ("ae_balance_check") over the totals the database keeps
// for it: plain SQL on the journal, its entries and accounts keeps them right, and a
// database without them gets them from its rows at its first check.
#include "support/core/Assertions.h"
#include "support/db/SchemaCatalog.h"
#include "support/db/TestDatabase.h"

#include <QStringList>

namespace lw::test {
namespace {

// Each test works on a demo database with one balanced entry added, changes rows by plain SQL and
// asks the check for its code: 0 when all is well, 3 when an entry's debits and credits differ, 2
// when a live entry has a line on an account that is not active. Beside the code, the kept totals
// are compared with sums taken afresh from the journal, so a wrong total shows even where the code
// happens to be right. The first test's steps build on one another, while the second rolls each
// case back.
class BalanceCheckTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        OpenDatabase({.Demo = true});
        // An entry of our own: 100.00 from service income into the checking account.
        Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, DESCRIPTION) VALUES (9001, 1, 46000, 'fee')"));
        // The account is found by its number, so the entry does not depend on the ids the demo
        // data gave its accounts.
        const QString line = QStringLiteral("INSERT INTO AE_GJ_LINES (ID, OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT)"
                                            " SELECT :Id, 9001, ACCOUNT_ID, :Debit, :Credit FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Account");
        Exec(line, {900101, Currency::FromInt(100), Variant::Null(), QStringLiteral("1010")});
        Exec(line, {900102, Variant::Null(), Currency::FromInt(100), QStringLiteral("4100")});
    }

    int Check() { return Db().Call(QStringLiteral("ae_balance_check")).ToInt(); }

    // One string per row, key and raw amount: an entry 9001 that is 100.00 over on the debit side
    // reads "9001|1000000". Both sources end in the same form and can be compared as lists.
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        for (db::RecordSetPtr set = Db().Open(sql); !set->Eof(); set->Next())
        {
            // The kept column reads as money, the journal's sum as its ten-thousandths.
            const Variant total = set->Fields(1).Value();
            const int64_t raw = total.Type() == VarType::Currency ? total.ToCurrency().Raw() : total.ToInt64();
            rows << set->Fields(0).Value().ToString() + QLatin1Char('|') + QString::number(raw);
        }
        return rows;
    }

    // Empty when the kept totals are what the journal says, else both.
    QString KeptAgainstJournal()
    {
        // The table is expected to hold only entries that do not balance, so on consistent books
        // both lists are empty. Voided entries are not left out on either side, as the journal's
        // query has no status condition.
        const QStringList kept = Rows(QStringLiteral("SELECT OPERATION_ID, BALANCE FROM AE_GJ_UNBALANCED ORDER BY OPERATION_ID"));
        const QStringList journal =
            Rows(QStringLiteral("SELECT OPERATION_ID, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) FROM AE_GJ_LINES"
                                " GROUP BY OPERATION_ID HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) <> 0 ORDER BY OPERATION_ID"));
        // Kept as a single number: the lines of live entries on accounts whose status is not 1.
        // Voiding an entry or activating an account must therefore lower it just as deleting a
        // line does.
        const int keptCount = Scalar(QStringLiteral("SELECT LINE_COUNT FROM AE_GJ_INACTIVE_LINES")).ToInt();
        const int journalCount = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                                       " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                                                       " WHERE H.STATUS = 1 AND A.STATUS <> 1"))
                                     .ToInt();
        if (kept == journal && keptCount == journalCount)
            return {};
        return QStringLiteral("kept %1 / %2, journal %3 / %4")
            .arg(kept.join(QLatin1Char(' ')))
            .arg(keptCount)
            .arg(journal.join(QLatin1Char(' ')))
            .arg(journalCount);
    }
};

// These constants are subqueries spliced into the steps' SQL, so they are evaluated afresh when a
// step runs and see what the earlier steps left behind.
const QString Income = QStringLiteral("(SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '4100')");
const QString Checking = QStringLiteral("(SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010')");
// Built from Income while the file's constants are initialized, so it has to stay below it.
const QString OnIncome = QStringLiteral("(SELECT OPERATION_ID FROM AE_GJ_LINES WHERE ACCOUNT_ID = ") + Income + QLatin1Char(')');
// Used after our own entry is deleted and the income entries are voided, so it finds a demo line
// that is still live.
const QString LastLiveLine = QStringLiteral(
    "(SELECT MAX(L.ID) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1)");
// A demo entry other than ours.
const QString Other = QStringLiteral("(SELECT MIN(OPERATION_ID) FROM AE_GJ_LINES)");

// Bare amounts in the steps are ten-thousandths: a credit of 999900 is 99.99 against a debit of
// 100.00, which gives 3 until the debit follows. The line of 50000, or 5.00, added on the inactive
// account both unbalances entry 9001 and counts as an inactive line, and the expected 2 shows that
// this finding goes before 3. Steps cannot be reordered or removed alone, since each code depends
// on the rows left by those before it.
TEST_F(BalanceCheckTest, TheKeptTotalsFollowEveryChangeOfPlainSql)
{
    // One after the other on the same books, each with the check's answer after it.
    const struct { const char* what; QString sql; int code; } steps[] = {
        {"a line moved to another entry", QStringLiteral("UPDATE AE_GJ_LINES SET OPERATION_ID = ") + Other + " WHERE ID = 900102", 3},
        {"and back", QStringLiteral("UPDATE AE_GJ_LINES SET OPERATION_ID = 9001 WHERE ID = 900102"), 0},
        {"a credit changed", QStringLiteral("UPDATE AE_GJ_LINES SET CREDIT = 999900 WHERE ID = 900102"), 3},
        {"the debit follows", QStringLiteral("UPDATE AE_GJ_LINES SET DEBIT = 999900 WHERE ID = 900101"), 0},
        {"an account made inactive", QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT_ID = ") + Income, 2},
        {"every entry on it voided", QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID IN ") + OnIncome, 0},
        {"one restored", QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 1 WHERE ID = 9001"), 2},
        {"its line moved to an active account",
         QStringLiteral("UPDATE AE_GJ_LINES SET ACCOUNT_ID = ") + Checking + " WHERE ID = 900102", 0},
        {"a line added on the inactive account",
         QStringLiteral("INSERT INTO AE_GJ_LINES (ID, OPERATION_ID, ACCOUNT_ID, CREDIT) SELECT 900103, 9001, ") + Income + ", 50000", 2},
        {"the entry deleted with its lines", QStringLiteral("DELETE FROM AE_GJ_HEADERS WHERE ID = 9001"), 0},
        {"the voided entries' lines deleted", QStringLiteral("DELETE FROM AE_GJ_LINES WHERE OPERATION_ID IN ") + OnIncome, 0},
        {"the account active again", QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 1 WHERE ACCOUNT_ID = ") + Income, 0},
        {"a new inactive account", QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, STATUS)"
                                                  " VALUES ('9999', 'Closed', 'E', 'D', 0)"), 0},
        {"a live demo line moved onto it",
         QStringLiteral("UPDATE AE_GJ_LINES SET ACCOUNT_ID = (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '9999')"
                        " WHERE ID = ") + LastLiveLine, 2},
        {"and deleted", QStringLiteral("DELETE FROM AE_GJ_LINES WHERE ACCOUNT_ID = (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '9999')"), 3},
    };
    // The codes below hold only if the books start out consistent, so anything else ends the test
    // here.
    ASSERT_EQ(Check(), 0);
    EXPECT_EQ(KeptAgainstJournal(), QString());
    for (const auto& step : steps) {
        Exec(step.sql);
        // Compared before the check is called: a check can rebuild totals, and calling it first
        // could hide a trigger that missed the change.
        EXPECT_EQ(KeptAgainstJournal(), QString()) << step.what;
        EXPECT_EQ(Check(), step.code) << step.what;
    }
}

TEST_F(BalanceCheckTest, BooksWithoutTheKeptTotalsGetThemFromTheirRowsAtTheFirstCheck)
{
    // What a database made before them lacks: the tables and their triggers.
    QStringList dropTotals = {QStringLiteral("DROP TABLE AE_GJ_UNBALANCED"), QStringLiteral("DROP TABLE AE_GJ_INACTIVE_LINES")};
    // The table's name is what stands before "_KEPT_": in AE_GJ_LINES_KEPT_DELETE the mark is at
    // 11, which leaves AE_GJ_LINES.
    for (const QString& trigger : TriggerNames(Db()))
        if (const int kept = trigger.indexOf(QLatin1String("_KEPT_")); kept > 0)
            dropTotals << DropTriggerText(Connection(), trigger.left(kept), trigger);
    // Two tables and nine triggers. A trigger added, removed or named differently fails here,
    // before a case runs with only part of the totals taken away.
    ASSERT_EQ(dropTotals.size(), 2 + 9);
    const QString dropJournalsTrigger = DropTriggerText(Connection(), QStringLiteral("AE_GJ_LINES"), QStringLiteral("AE_GJ_LINES_KEPT_DELETE"));
    // The drops come first in each list, so the change after them goes unrecorded and only the
    // journal can reveal it. The last two cases leave the tables standing but take away one
    // trigger or the count's row, so the check must not trust totals merely because their tables
    // exist.
    const struct { const char* what; QStringList sql; int code; } cases[] = {
        {"made before the totals, consistent", dropTotals, 0},
        {"made before the totals, an entry short of a line", dropTotals + QStringList{QStringLiteral("DELETE FROM AE_GJ_LINES WHERE ID = 900102")}, 3},
        {"made before the totals, an inactive account with lines",
         dropTotals + QStringList{QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '4100'")}, 2},
        {"its journal's trigger gone, then a line deleted", {dropJournalsTrigger, QStringLiteral("DELETE FROM AE_GJ_LINES WHERE ID = 900102")}, 3},
        {"the count's row deleted, then an account made inactive",
         {QStringLiteral("DELETE FROM AE_GJ_INACTIVE_LINES"), QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '4100'")},
         2},
    };
    for (const auto& c : cases) {
        // The transaction takes back the dropped tables and triggers along with the rows, so every
        // case starts from the same books.
        Connection().BeginTrans();
        for (const QString& sql : c.sql)
            Exec(sql);
        // Here the check has to come before the comparison, because in the first three cases the
        // tables that the comparison reads do not exist until it has run.
        EXPECT_EQ(Check(), c.code) << c.what;
        EXPECT_EQ(KeptAgainstJournal(), QString()) << c.what;
        // The wider comparison is asked only of the consistent case; the others are broken on
        // purpose.
        EXPECT_TRUE(c.code != 0 || BooksAgree(Connection())) << c.what;
        // Kept from then on.
        Exec(QStringLiteral("UPDATE AE_GJ_LINES SET DEBIT = DEBIT + 1 WHERE ID = 900101"));
        // No check has run since the update, so this passes only if the triggers are back at work
        // and not just the totals.
        EXPECT_EQ(KeptAgainstJournal(), QString()) << c.what;
        // One ten-thousandth more on the debit unbalances entry 9001, so the consistent case turns
        // to 3. A case at 3 stays there, and the one at 2 stays at 2 because the inactive account
        // is reported first.
        EXPECT_EQ(Check(), c.code == 0 ? 3 : c.code) << c.what;
        Connection().RollbackTrans();
    }
}

}  // namespace
}  // namespace lw::test
