#pragma once

#include <memory>
#include <vector>

class TEZObject;

// The detail rows that share one key, gathered by the aggregator.
class TEzAggregatedCollection {
public:
    TEzAggregatedCollection();
    ~TEzAggregatedCollection();

    std::vector<std::unique_ptr<TEZObject>> Rows;
};
