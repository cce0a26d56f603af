#pragma once

namespace lw {

// Fixes where the C library takes large blocks from and when it hands freed memory
// back to the system; called once, first thing, by a program that reads long lists.
void SetHeapThresholds();

}  // namespace lw
