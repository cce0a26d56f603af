#pragma once

// Ratios between benchmarks of one program, printed in the run that measured both: each
// records its time per item, a later one divides its own by an earlier one's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace bench {

using SteadyTime = std::chrono::steady_clock::time_point;

inline std::map<std::string, double>& SecondsPerItem()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

// Records the loop begun at `start` (just ended) under `name`, as seconds per item, and sets
// each counter of `ratios` to this time over the time recorded under its other name, when
// that one ran before.
inline void RecordRun(benchmark::State& state, const std::string& name, SteadyTime start, int64_t itemsPerIteration = 1,
                      std::initializer_list<std::pair<const char*, const char*>> ratios = {})
{
    const int64_t items = int64_t(state.iterations()) * itemsPerIteration;
    if (items <= 0)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(items);
    SecondsPerItem()[name] = seconds;
    for (const auto& [counter, other] : ratios) {
        const auto found = SecondsPerItem().find(other);
        if (found != SecondsPerItem().end() && found->second > 0)
            state.counters[counter] = seconds / found->second;
    }
}

}  // namespace bench
