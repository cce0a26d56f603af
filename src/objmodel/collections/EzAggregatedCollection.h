#pragma once

#include <vector>

// The detail rows that share one key, gathered by the aggregator: their record
// numbers in the step's read, so a row is copied only when it is attached.
class TEzAggregatedCollection {
public:
    std::vector<int> Rows;
};
