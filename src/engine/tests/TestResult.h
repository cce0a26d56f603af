#pragma once

class TTestMessage;

// The outcome of one run of a test; the message belongs to the test.
class TTestResult {
public:
    TTestResult(TTestMessage* message, bool passed) : FMessage(message), FPassed(passed) {}

    TTestMessage* Message() const { return FMessage; }
    bool Passed() const { return FPassed; }

private:
    TTestMessage* FMessage;
    bool FPassed;
};
