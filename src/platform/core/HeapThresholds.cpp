#include "platform/core/HeapThresholds.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lw {

void SetHeapThresholds()
{
#if defined(__GLIBC__)
    // glibc starts by mapping every block of 128 KiB or more and unmapping it when freed,
    // and raises that limit only once the process happens to free a large mapped block.
    // Until then each load of a long list maps, faults in and unmaps its memory again: a
    // list of 100,000 rows took half again as long in one process as in the next. The
    // values are where glibc's own adjustment ends (its largest limit, trimming at twice
    // it), set from the start so that every process runs the same way.
    constexpr int largestMappedLimit = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largestMappedLimit);
    mallopt(M_TRIM_THRESHOLD, 2 * largestMappedLimit);
#endif
}

}  // namespace lw
