#pragma once

#include "platform/core/MonotonicClock.h"

namespace lw::test {

// The monotonic clock of a test: stands still until Advance; the previous clock
// comes back when it goes.
class ManualClock {
public:
    ManualClock() { FPrevious = SetMonotonicSource([this] { return FNow; }); }
    ~ManualClock() { SetMonotonicSource(std::move(FPrevious)); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(qint64 ms) { FNow += ms; }
    qint64 Now() const { return FNow; }

private:
    qint64 FNow = 1000;
    MonotonicSource FPrevious;
};

}  // namespace lw::test
