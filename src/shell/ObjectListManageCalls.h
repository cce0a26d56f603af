#pragma once

#include <QString>
#include <functional>

class TEzAggregableObject;

// The application manager's deletion, dependency and advanced-search operations as
// the object list calls them, in one place. Until the manager serves them they log
// the call; DeleteObject then answers false (nothing deleted). Tests replace them.
struct TObjectListManageCalls {
    std::function<bool(TEzAggregableObject* object, const QString& classDescription, int releaseBeforeDelete)>
        DeleteObject;
    std::function<void(TEzAggregableObject* object, const QString& classDescription)> ShowDependencies;
    std::function<void()> ShowAdvancedSearch;
};
// The calls in use (the logging ones until replaced).
TObjectListManageCalls& ObjectListManageCalls();
