#pragma once

#include <QtGlobal>
#include <functional>

namespace lw {

// Milliseconds of a steady clock; only differences mean something. Timers that
// wait for a pause in typing read it, so tests can move time by hand.
qint64 MonotonicMs();

using MonotonicSource = std::function<qint64()>;
// Replaces the clock (empty: the system's steady clock); answers the previous one.
MonotonicSource SetMonotonicSource(MonotonicSource source);

}  // namespace lw
