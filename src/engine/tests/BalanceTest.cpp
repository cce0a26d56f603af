/*
 * Asks the database whether the ledger balances and turns the answer into a test result. A test
 * built without Create needs Initialize called on it, because the constructor sets no texts,
 * causes or priority. Run stores a failing code in the failed message, where the runner later
 * looks up the matching cause.
 */
#include "engine/tests/BalanceTest.h"

#include "engine/operations/AEDataProvider.h"
#include "platform/core/ScreenServices.h"

std::unique_ptr<TBalanceTest> TBalanceTest::Create(TAEDataProvider& gateway)
{
    auto test = std::make_unique<TBalanceTest>(gateway);
    test->Initialize();
    return test;
}

TBalanceTest::TBalanceTest(TAEDataProvider& gateway) : TTest(gateway) {}

void TBalanceTest::Initialize()
{
    FailedMessage()->SetText(QStringLiteral("Balances do not match"));
    FailedMessage()->AddCause(1, QStringLiteral("Transaction of active operation is inactive"));
    FailedMessage()->AddCause(2, QStringLiteral("There is an account which is inactive, but transaction(s) with it are active"));
    FailedMessage()->AddCause(3, QStringLiteral("There is a missed transaction in entry"));
    SetPriority(1);
}

std::unique_ptr<TTestResult> TBalanceTest::Run()
{
    int code = 0;
    try {
        Variant result;
        Provider().ExecProc(QStringLiteral("ae_balance_check"), QString(), {}, result);
        code = result.IsEmptyOrNull() ? 0 : result.ToInt();
    } catch (const std::exception& e) {
        lw::Screen().MessageBox(QStringLiteral("Error"), lw::ExceptionMessage(e), mtError, mbOK);
        // The runner skips a missing result, so this counts neither as passed nor as failed.
        return nullptr;
    }
    if (code == 0)
        return std::make_unique<TTestResult>(PassedMessage(), true);
    // Code 2 selects the cause about an inactive account; a code without a cause, such as 7, still
    // fails but yields cause code -1.
    FailedMessage()->SetCurrentCauseCode(code);
    return std::make_unique<TTestResult>(FailedMessage(), false);
}
