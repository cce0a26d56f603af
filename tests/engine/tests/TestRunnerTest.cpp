/*
 * Runs scripted tests and the real balance test through a TTestRunner on a demo database and
 * checks which failure the runner keeps, when it stops and what it shows. The fixtures build on
 * each other: TestRunnerTest holds the runner and a run counter, and BalanceTestTest adds one
 * balanced entry that its cases then break with SQL. Scripted tests get their outcome and priority
 * up front and count their runs through a pointer to the fixture's counter. The last test needs no
 * database and covers how a message stores and finds its causes.
 */
#include "DemoDatabaseFixture.h"
#include "engine/tests/BalanceTest.h"
#include "engine/tests/TestRunner.h"
#include "platform/core/Exception.h"

namespace {

// A test whose run answers what it is told: a pass, a failure with a cause, no result, or an exception.
class ScriptedTest : public TTest {
public:
    enum class Outcome { Pass, Fail, NoResult, Raise };
    // The counter behind runs is borrowed, not owned, so it must outlive every test that points to
    // it.
    ScriptedTest(TAEDataProvider& gateway, int priority, Outcome outcome, int* runs)
        : TTest(gateway), FOutcome(outcome), FRuns(runs)
    {
        // The priority must be set first, because Initialize() builds the cause from it: priority
        // 2 registers code 2 with the text "cause of priority 2". The other way round, the cause
        // would carry whatever priority the base class starts with.
        SetPriority(priority);
        Initialize();
    }
    void LoadFromDataSet() override {}
    void Initialize() override { FailedMessage()->AddCause(Priority(), QStringLiteral("cause of priority %1").arg(Priority())); }
    std::unique_ptr<TTestResult> Run() override
    {
        // Counted before the outcome is chosen, so a run that raises or gives no result counts as
        // well.
        ++*FRuns;
        switch (FOutcome) {
        case Outcome::Pass: return std::make_unique<TTestResult>(PassedMessage(), true);
        case Outcome::Fail:
            // Selects the cause that Initialize() registered under the same code; this is what
            // lets a case read the winner's priority back through CurrentCause().
            FailedMessage()->SetCurrentCauseCode(Priority());
            return std::make_unique<TTestResult>(FailedMessage(), false);
        case Outcome::NoResult: return nullptr;
        case Outcome::Raise: throw lw::Exception(QStringLiteral("the test broke"));
        }
        return nullptr;
    }

private:
    Outcome FOutcome;
    int* FRuns;
};

using Outcome = ScriptedTest::Outcome;

class TestRunnerTest : public DemoDatabaseTest {
protected:
    // Hands the test to the runner and returns a plain pointer to it, taken before the move
    // empties the unique_ptr. The runner holds the test from then on, so the pointer serves to
    // tell tests apart and must not be used after Clear().
    TTest* Add(int priority, Outcome outcome)
    {
        auto test = std::make_unique<ScriptedTest>(Gateway(), priority, outcome, &FRuns);
        TTest* raw = test.get();
        FRunner.AddTest(std::move(test));
        return raw;
    }

    TTestRunner FRunner;
    // One total for all scripted tests of a case; a balance test does not add to it.
    int FRuns = 0;
};

TEST_F(TestRunnerTest, KeepsTheFirstFailureOfTheHighestPriority)
{
    TTest* first = Add(1, Outcome::Fail);
    Add(0, Outcome::Pass);
    Add(1, Outcome::Fail);   // equal priority: the first stays
    // The highest priority of the four, but without a result it can't displace the failure of
    // priority 1.
    Add(5, Outcome::NoResult);
    FRunner.Run();
    EXPECT_TRUE(FRunner.Done());
    EXPECT_EQ(FRunner.FailedTest(), first);

    // A test added after a run takes part in the next one, where its priority 2 beats the 1 kept
    // so far.
    TTest* higher = Add(2, Outcome::Fail);
    FRunner.Run();
    EXPECT_EQ(FRunner.FailedTest(), higher);
    EXPECT_EQ(FRunner.CurrentCause().Code, 2);
    EXPECT_EQ(FRunner.CurrentCause().Text, QStringLiteral("cause of priority 2"));
    EXPECT_EQ(FRunner.Count(), 5);   // the replaced failure stays registered
}

TEST_F(TestRunnerTest, AnExceptionIsShownAndEndsTheRun)
{
    Add(1, Outcome::Raise);
    // Would fail if it were reached; FRuns staying at 1 proves that the exception ended the run
    // before it.
    Add(1, Outcome::Fail);
    FRunner.Run();
    EXPECT_FALSE(FRunner.Done());
    EXPECT_EQ(FRuns, 1);
    ASSERT_EQ(FBoxes.Shown().size(), 1u);
    EXPECT_EQ(FBoxes.Last().Text, QStringLiteral("the test broke"));
    EXPECT_EQ(FBoxes.Last().Icon, mtError);
    EXPECT_EQ(FBoxes.Last().Buttons, MsgDlgButtons(mbOK));
    // Code -1 stands for "no cause": a raised exception is shown in a box but leaves no failed
    // test cause behind.
    EXPECT_EQ(FRunner.CurrentCause().Code, -1);
}

TEST_F(TestRunnerTest, NilIsIgnoredAndClearEmptiesTheList)
{
    FRunner.AddTest(nullptr);
    EXPECT_EQ(FRunner.Count(), 0);
    Add(1, Outcome::Fail);
    FRunner.Run();
    FRunner.Clear();
    EXPECT_EQ(FRunner.Count(), 0);
    EXPECT_EQ(FRunner.FailedTest(), nullptr);
}

// The demo books with one entry: 100.00 from service income into the checking account.
class BalanceTestTest : public TestRunnerTest {
protected:
    // The parent's set-up goes first because the inserts need the database to be there.
    void SetUp() override
    {
        TestRunnerTest::SetUp();
        Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION) VALUES (1, 46000, 'fee')"));
        // The line finds its entry as the newest header and its account by number. An account
        // number missing from the chart would insert no line at all instead of raising an error.
        const QString line = QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT)"
                                            " SELECT (SELECT MAX(ID) FROM AE_GJ_HEADERS), ACCOUNT_ID, :Debit, :Credit FROM CHART_OF_ACCOUNTS"
                                            " WHERE ACCOUNT = :Account");
        // 100 on the debit side of 1010 and 100 on the credit side of 4100 balance each other; the
        // unused side stays null.
        Exec(line, {Currency::FromInt(100), Variant::Null(), QStringLiteral("1010")});
        Exec(line, {Variant::Null(), Currency::FromInt(100), QStringLiteral("4100")});
    }

    TBalanceTest* AddBalanceTest()
    {
        auto test = TBalanceTest::Create(Gateway());
        TBalanceTest* raw = test.get();
        FRunner.AddTest(std::move(test));
        return raw;
    }
};

TEST_F(BalanceTestTest, FindsHowTheBooksWereBroken)
{
    // The line inserted last, which is the credit on 4100.
    const QString lastLine = QStringLiteral("(SELECT MAX(ID) FROM AE_GJ_LINES)");
    // Code 0 in this table means that no failure is expected. The voided entry belongs to that
    // group: its account is inactive, but the entry itself is no longer active either, so the two
    // agree.
    const struct { const char* what; QStringList sql; int code; const char* text; } cases[] = {
        {"consistent books", {}, 0, ""},
        {"an inactive line of an active entry",
         {QStringLiteral("ALTER TABLE AE_GJ_LINES ADD COLUMN STATUS INT NOT NULL DEFAULT 1"),
          QStringLiteral("UPDATE AE_GJ_LINES SET STATUS = 0 WHERE ID = ") + lastLine},
         1, "Transaction of active operation is inactive"},
        {"an inactive account with active lines",
         {QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '4100'")},
         2, "There is an account which is inactive, but transaction(s) with it are active"},
        {"a voided entry on an inactive account",
         {QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0"),
          QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '4100'")},
         0, ""},
        {"a missing line", {QStringLiteral("DELETE FROM AE_GJ_LINES WHERE ID = ") + lastLine}, 3,
         "There is a missed transaction in entry"},
        {"an unbalanced line", {QStringLiteral("UPDATE AE_GJ_LINES SET CREDIT = 999900 WHERE ID = ") + lastLine}, 3,
         "There is a missed transaction in entry"},
    };
    for (const auto& c : cases) {
        // Each case breaks the books inside its own transaction, so the next one starts from the
        // consistent entry again. The rollback has to undo the added STATUS column as well as the
        // changed rows.
        Gateway().BeginTrans();
        for (const QString& sql : c.sql)
            Exec(sql);
        // A fresh runner for each case, so that no failure kept from an earlier one can win.
        TTestRunner runner;
        auto test = TBalanceTest::Create(Gateway());
        TBalanceTest* balance = test.get();
        runner.AddTest(std::move(test));
        runner.Run();
        Gateway().RollbackTrans();

        EXPECT_TRUE(runner.Done()) << c.what;
        // The table's 0 becomes the runner's -1 for "no cause"; the other codes are compared as
        // they stand.
        EXPECT_EQ(runner.CurrentCause().Code, c.code == 0 ? -1 : c.code) << c.what;
        EXPECT_EQ(runner.CurrentCause().Text, QLatin1String(c.text)) << c.what;
        EXPECT_EQ(runner.FailedTest(), c.code == 0 ? nullptr : balance) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(runner.FailedTest()->FailedMessage()->Text(), QStringLiteral("Balances do not match"));
        }
    }
    // No box at all shows that none of the checks raised an exception, which the codes alone would
    // not tell.
    EXPECT_TRUE(FBoxes.Shown().empty());
}

TEST_F(BalanceTestTest, ARaisingCheckIsShownOnceAndTheRunGoesOn)
{
    // Renamed, not dropped: the shared server refuses to drop a table that views read.
    Exec(QStringLiteral("ALTER TABLE AE_GJ_HEADERS RENAME TO AE_GJ_HEADERS_GONE"));
    AddBalanceTest();
    TTest* next = Add(1, Outcome::Fail);
    FRunner.Run();
    // Unlike the scripted exception, which ends the run, an error inside a balance check is shown
    // and the run carries on to the next test.
    EXPECT_TRUE(FRunner.Done());
    EXPECT_EQ(FRuns, 1);
    EXPECT_EQ(FRunner.FailedTest(), next);   // the balance test gave no result
    ASSERT_EQ(FBoxes.Shown().size(), 1u);
    // Compared without regard to case, since a server may fold unquoted table names.
    EXPECT_TRUE(FBoxes.Last().Text.contains(QLatin1String("AE_GJ_HEADERS"), Qt::CaseInsensitive)) << FBoxes.Last().Text.toStdString();
    EXPECT_EQ(FBoxes.Last().Icon, mtError);
    EXPECT_EQ(FBoxes.Last().Buttons, MsgDlgButtons(mbOK));
}

TEST_F(BalanceTestTest, ABalanceFailureOfPriorityOneKeepsAnEarlierOneAndYieldsToAHigherOne)
{
    // Leaves an active line on an inactive account, so the balance test is sure to fail with code
    // 2.
    Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '4100'"));
    TTest* first = Add(1, Outcome::Fail);
    AddBalanceTest();
    FRunner.Run();
    EXPECT_EQ(FRunner.FailedTest(), first);

    // The second runner turns the order round: the balance test fails first and then has to give
    // way to priority 2.
    TTestRunner runner;
    auto balance = TBalanceTest::Create(Gateway());
    TTest* balanceTest = balance.get();
    runner.AddTest(std::move(balance));
    runner.AddTest(std::make_unique<ScriptedTest>(Gateway(), 2, Outcome::Fail, &FRuns));
    runner.Run();
    EXPECT_NE(runner.FailedTest(), balanceTest);
    EXPECT_EQ(runner.FailedTest()->Priority(), 2);
}

TEST(TestMessage, GrowsAndFindsEveryCause)
{
    TTestMessage message(nullptr);
    EXPECT_EQ(message.Capacity(), 10);
    // Eleven causes are one more than the first capacity of 10, so the last one makes the store
    // grow to 20; the lookups below show that the earlier ones survive the growth.
    for (int code = 1; code <= 11; ++code)
        message.AddCause(code, QStringLiteral("cause %1").arg(code));
    EXPECT_EQ(message.Capacity(), 20);
    EXPECT_EQ(message.CauseCount(), 11);
    for (int code = 1; code <= 11; ++code) {
        TCause cause;
        message.FindCause(code, cause);
        EXPECT_EQ(cause.Code, code);
        EXPECT_EQ(cause.Text, QStringLiteral("cause %1").arg(code));
    }
    TCause missing;
    message.FindCause(12, missing);
    EXPECT_EQ(missing.Code, -1);

    // With -1 nothing is selected, 4 is a registered code, and 99 was never added and so reads
    // back as -1, not as a wrong cause.
    const struct { int current; int shown; } cases[] = {{-1, -1}, {4, 4}, {99, -1}};
    for (const auto& c : cases) {
        message.SetCurrentCauseCode(c.current);
        TCause cause;
        message.GetCurrentCause(cause);
        EXPECT_EQ(cause.Code, c.shown) << c.current;
    }
}

}  // namespace
