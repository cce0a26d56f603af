/*
 * Feeds a test runner with tests whose outcome is scripted, then checks which failure it keeps,
 * when it stops and what it shows the user. Each scripted test registers one cause whose code is
 * its own priority, so the runner's current cause tells which test won. A counter shared by the
 * scripted tests shows how many really ran. The last test needs no database and checks how a
 * message stores its causes.
 */
#include "DemoDatabaseFixture.h"
#include "engine/BalanceTest.h"
#include "engine/TestRunner.h"
#include "platform/core/Exception.h"

namespace {

// A test whose run answers what it is told: a pass, a failure with a cause, no result, or an exception.
class ScriptedTest : public TTest {
public:
    enum class Outcome { Pass, Fail, NoResult, Raise };
    ScriptedTest(TAEDataProvider& gateway, int priority, Outcome outcome, int* runs)
        : TTest(gateway), FOutcome(outcome), FRuns(runs)
    {
        // The priority has to be set before Initialize, which builds the cause's code and text
        // from it.
        SetPriority(priority);
        Initialize();
    }
    void LoadFromDataSet() override {}
    void Initialize() override { FailedMessage()->AddCause(Priority(), QStringLiteral("cause of priority %1").arg(Priority())); }
    std::unique_ptr<TTestResult> Run() override
    {
        // Counted before the outcome is chosen, so a run that raises counts too.
        ++*FRuns;
        switch (FOutcome) {
        case Outcome::Pass: return std::make_unique<TTestResult>(PassedMessage(), true);
        case Outcome::Fail:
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
    // The runner takes ownership; the raw pointer is kept to compare with FailedTest().
    TTest* Add(int priority, Outcome outcome)
    {
        auto test = std::make_unique<ScriptedTest>(Gateway(), priority, outcome, &FRuns);
        TTest* raw = test.get();
        FRunner.AddTest(std::move(test));
        return raw;
    }

    TTestRunner FRunner;
    int FRuns = 0;
};

TEST_F(TestRunnerTest, KeepsTheFirstFailureOfTheHighestPriority)
{
    TTest* first = Add(1, Outcome::Fail);
    Add(0, Outcome::Pass);
    Add(1, Outcome::Fail);   // equal priority: the first stays
    // Although this has the highest priority, a null result is no failure and doesn't displace the
    // one at priority 1.
    Add(5, Outcome::NoResult);
    FRunner.Run();
    EXPECT_TRUE(FRunner.Done());
    EXPECT_EQ(FRunner.FailedTest(), first);

    // Added last, yet 2 beats the two failures at 1 on the next run.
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
    Add(1, Outcome::Fail);
    FRunner.Run();
    EXPECT_FALSE(FRunner.Done());
    // The second test never ran: the exception ended the loop after one run.
    EXPECT_EQ(FRuns, 1);
    ASSERT_EQ(FBoxes.Shown().size(), 1u);
    EXPECT_EQ(FBoxes.Last().Text, QStringLiteral("the test broke"));
    EXPECT_EQ(FBoxes.Last().Icon, mtError);
    EXPECT_EQ(FBoxes.Last().Buttons, MsgDlgButtons(mbOK));
    // Code -1 stands for "no cause", here because no failure was recorded.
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

TEST(TestMessage, GrowsAndFindsEveryCause)
{
    TTestMessage message(nullptr);
    EXPECT_EQ(message.Capacity(), 10);
    // Eleven causes are one more than the first capacity of 10, so the last one forces the growth
    // to 20. The loop below then proves that the earlier ten survived it.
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

    // A code the message knows is shown as it is (4); an unknown one (99) reads as -1, like none
    // at all.
    const struct { int current; int shown; } cases[] = {{-1, -1}, {4, 4}, {99, -1}};
    for (const auto& c : cases) {
        message.SetCurrentCauseCode(c.current);
        TCause cause;
        message.GetCurrentCause(cause);
        EXPECT_EQ(cause.Code, c.shown) << c.current;
    }
}

}  // namespace
