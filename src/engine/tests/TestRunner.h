#pragma once

#include "engine/tests/Test.h"

#include <memory>
#include <vector>

// Runs the registered tests once and keeps the failure of the highest priority
// (the first of equal ones) for the status bar.
class TTestRunner {
public:
    TTestRunner();
    ~TTestRunner();
    TTestRunner(const TTestRunner&) = delete;
    TTestRunner& operator=(const TTestRunner&) = delete;

    // The runner owns the test from now on; nullptr is ignored.
    void AddTest(std::unique_ptr<TTest> test);
    // An exception is shown in an error box and ends the run, leaving it not done.
    void Run();
    void Clear();
    int Count() const { return int(FTests.size()); }

    bool Done() const { return FDone; }
    TTest* FailedTest() const { return FFailedTest; }
    // The retained failure's cause; code -1 when there is nothing to show.
    TCause CurrentCause() const;

private:
    void Retain(TTest* test);

    std::vector<std::unique_ptr<TTest>> FTests;
    bool FDone = false;
    TTest* FFailedTest = nullptr;
};
