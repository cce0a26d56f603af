#pragma once

#include <QString>
#include <vector>

class TTest;

// One possible cause of a failed test: a code and its text.
struct TCause {
    int Code = -1;
    QString Text;
};

// The message a test shows for one outcome, with the causes it can name and the
// cause of the last run (-1: none).
class TTestMessage {
public:
    explicit TTestMessage(TTest* test);

    TTest* Test() const { return FTest; }
    const QString& Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }

    void AddCause(int code, const QString& text);
    // The cause with that code; code -1 when there is none.
    void FindCause(int code, TCause& cause) const;
    int CauseCount() const { return FCount; }
    int Capacity() const { return int(FCauses.size()); }

    int CurrentCauseCode() const { return FCurrentCauseCode; }
    void SetCurrentCauseCode(int code) { FCurrentCauseCode = code; }
    // The cause of the current code; code -1 when the code is -1 or not among the causes.
    void GetCurrentCause(TCause& cause) const;

private:
    TTest* FTest;
    QString FText;
    std::vector<TCause> FCauses;   // the first FCount are in use
    int FCount = 0;
    int FCurrentCauseCode = -1;
};
