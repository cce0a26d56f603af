/*
 * Runs the added tests in order and remembers the failed one with the highest priority, whose
 * current cause it reports.
 */
#include "engine/tests/TestRunner.h"

#include "platform/core/ScreenServices.h"

TTestRunner::TTestRunner() = default;

TTestRunner::~TTestRunner()
{
    Clear();
}

void TTestRunner::AddTest(std::unique_ptr<TTest> test)
{
    if (test)
        FTests.push_back(std::move(test));
}

void TTestRunner::Clear()
{
    // FFailedTest points at a test owned by FTests, so it must not outlive the list's contents.
    FFailedTest = nullptr;
    FTests.clear();
}

void TTestRunner::Retain(TTest* test)
{
    // On equal priority the earlier failure stays.
    if (!FFailedTest || test->Priority() > FFailedTest->Priority())
        FFailedTest = test;
}

void TTestRunner::Run()
{
    try {
        for (const std::unique_ptr<TTest>& test : FTests) {
            ITest& runnable = *test;
            std::unique_ptr<TTestResult> result = runnable.Run();
            if (result && !result->Passed())
                Retain(test.get());
        }
    } catch (const std::exception& e) {
        // An exception ends the whole run: later tests are skipped and FDone is not set.
        lw::Screen().MessageBox(QStringLiteral("Error"), lw::ExceptionMessage(e), mtError, mbOK);
        return;
    }
    FDone = true;
}

TCause TTestRunner::CurrentCause() const
{
    TCause cause;
    if (FFailedTest)
        FFailedTest->FailedMessage()->GetCurrentCause(cause);
    return cause;
}
