#pragma once

// The replaceable functions through which tests script boxes, modal windows, the desktop,
// the beep, the exception handler and the end: one slot per owner and type, process-wide,
// empty (the real behaviour) until something is put in.

#include <utility>

namespace lw::ui {

template <typename Owner, typename Fn>
Fn& SeamSlot()
{
    static Fn slot;
    return slot;
}

// Puts fn in its slot and answers what was there.
template <typename Owner, typename Fn>
Fn ReplaceSeam(Fn fn)
{
    return std::exchange(SeamSlot<Owner, Fn>(), std::move(fn));
}

}  // namespace lw::ui
