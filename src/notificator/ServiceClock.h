#pragma once

#include <functional>
#include <memory>

namespace lw::notificator {

// A repeating timer of the service. Like a window timer: Start restarts the
// countdown, so callers start it only when it is off or its interval changed.
class ServiceTimer {
public:
    virtual ~ServiceTimer() = default;
    virtual void SetInterval(int ms) = 0;     // restarts a running timer
    virtual int Interval() const = 0;
    virtual void Start() = 0;                 // (re)starts the countdown
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    std::function<void()> OnTimer;
};

// Makes the service's timers: QTimers in the program, a hand-driven clock in tests.
class ServiceClock {
public:
    virtual ~ServiceClock() = default;
    virtual std::unique_ptr<ServiceTimer> CreateTimer() = 0;
};

// QTimers on the calling thread's event loop.
class QtServiceClock : public ServiceClock {
public:
    std::unique_ptr<ServiceTimer> CreateTimer() override;
};

}  // namespace lw::notificator
