/*
 * Keeps the causes of a message and finds one by code; the first match wins.
 */
#include "engine/tests/TestMessage.h"

TTestMessage::TTestMessage(TTest* test) : FTest(test), FCauses(10) {}

void TTestMessage::AddCause(int code, const QString& text)
{
    // The list starts with 10 slots; the eleventh cause grows it to 20.
    if (FCount == int(FCauses.size()))
        FCauses.resize(FCauses.size() + size_t(FCount));   // grown by the count in use: doubled
    FCauses[size_t(FCount++)] = {code, text};
}

void TTestMessage::FindCause(int code, TCause& cause) const
{
    // Unused slots hold code -1, so the search stops at FCount.
    for (int i = 0; i < FCount; ++i)
        if (FCauses[size_t(i)].Code == code) {
            cause = FCauses[size_t(i)];
            return;
        }
    cause = TCause();
}

void TTestMessage::GetCurrentCause(TCause& cause) const
{
    if (FCurrentCauseCode == -1) {
        cause = TCause();
        return;
    }
    FindCause(FCurrentCauseCode, cause);
}
