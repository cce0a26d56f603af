#pragma once

#include "engine/tests/TestMessage.h"
#include "engine/tests/TestResult.h"

#include <memory>

class TAEDataProvider;

// What the runner calls; it holds no reference count: a test lives as long as its runner keeps it.
class ITest {
public:
    virtual std::unique_ptr<TTestResult> Run() = 0;   // none when the test could not run

protected:
    ~ITest() = default;
};

// A check of the books with a message for a passed and one for a failed run, and a
// priority: of several failures the one of the highest priority is shown.
class TTest : public ITest {
public:
    explicit TTest(TAEDataProvider& gateway);
    virtual ~TTest();
    TTest(const TTest&) = delete;
    TTest& operator=(const TTest&) = delete;

    TAEDataProvider& Provider() const { return FProvider; }
    TTestMessage* PassedMessage() const { return FPassedMessage.get(); }
    TTestMessage* FailedMessage() const { return FFailedMessage.get(); }
    int Priority() const { return FPriority; }
    void SetPriority(int priority) { FPriority = priority; }

    virtual void LoadFromDataSet() = 0;
    // Sets the failure text, the causes and the priority.
    virtual void Initialize() = 0;

private:
    TAEDataProvider& FProvider;
    std::unique_ptr<TTestMessage> FPassedMessage;
    std::unique_ptr<TTestMessage> FFailedMessage;
    int FPriority = 0;
};
