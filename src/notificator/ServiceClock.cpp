/*
 * Implements the service's timers on QTimer: each timeout runs whatever OnTimer holds at that
 * moment, so the callback may be set or replaced after the timer was created.
 */
#include "notificator/ServiceClock.h"

#include <QTimer>

namespace lw::notificator {

namespace {

class QtServiceTimer : public ServiceTimer {
public:
    QtServiceTimer()
    {
        FTimer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            // Calling an empty std::function throws, so a timer without a callback just ticks.
            if (OnTimer)
                OnTimer();
        });
    }
    void SetInterval(int ms) override { FTimer.setInterval(ms); }
    int Interval() const override { return FTimer.interval(); }
    void Start() override { FTimer.start(); }
    void Stop() override { FTimer.stop(); }
    bool IsActive() const override { return FTimer.isActive(); }

private:
    QTimer FTimer;
};

}  // namespace

std::unique_ptr<ServiceTimer> QtServiceClock::CreateTimer()
{
    return std::make_unique<QtServiceTimer>();
}

}  // namespace lw::notificator
