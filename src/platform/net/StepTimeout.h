#pragma once

namespace lw::net {

// How long any one network step may wait for the other side, in milliseconds: the
// connect, and every stretch of an exchange in which no byte moves. A server that
// accepts the connection and then stays silent fails the request after this, however
// long the request's own time-out is.
constexpr int DefaultStepTimeout = 30000;
int StepTimeout();

// Shortens the step time-out while it lives (tests); process-wide.
class ScopedStepTimeout {
public:
    explicit ScopedStepTimeout(int ms);
    ~ScopedStepTimeout();
    ScopedStepTimeout(const ScopedStepTimeout&) = delete;
    ScopedStepTimeout& operator=(const ScopedStepTimeout&) = delete;

private:
    int FPrevious;
};

}  // namespace lw::net
