#pragma once

#include "engine/tests/Test.h"

// Whether the ledger is consistent: "ae_balance_check" answers 0, or the code of
// what it found (causes 1 to 3).
class TBalanceTest : public TTest {
public:
    // Creates the test and initialises it.
    static std::unique_ptr<TBalanceTest> Create(TAEDataProvider& gateway);
    explicit TBalanceTest(TAEDataProvider& gateway);

    void LoadFromDataSet() override {}
    void Initialize() override;
    // A database error is shown in an error box and answers no result.
    std::unique_ptr<TTestResult> Run() override;
};
