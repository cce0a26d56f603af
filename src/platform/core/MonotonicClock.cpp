/*
 * Reads time from the source function when one is installed, and otherwise from a steady timer
 * that starts on the first such read, so its values count from there.
 */
#include "platform/core/MonotonicClock.h"

#include <QElapsedTimer>

namespace lw {

namespace {

MonotonicSource& Source()
{
    static MonotonicSource source;
    return source;
}

}  // namespace

qint64 MonotonicMs()
{
    if (const MonotonicSource& source = Source())
        return source();
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

MonotonicSource SetMonotonicSource(MonotonicSource source)
{
    MonotonicSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

}  // namespace lw
