#pragma once

#include <memory>

class TEzAggregableObject;

// The objects every edit-history button of one editor stack uses: the logged-in
// employee and the "Object created" and "Object modified" events. One cache per
// process, made by the first button that records an edit and freed by the
// button that found none when it was made, so nested editors look them up once.
class TEditHistoryObjects {
public:
    using TObjectPtr = std::shared_ptr<TEzAggregableObject>;

    TEditHistoryObjects(TObjectPtr employee, TObjectPtr createdEvent, TObjectPtr modifiedEvent);
    ~TEditHistoryObjects();

    const TObjectPtr& Employee() const { return FEmployee; }
    const TObjectPtr& CreatedEvent() const { return FCreatedEvent; }
    const TObjectPtr& ModifiedEvent() const { return FModifiedEvent; }

    // The process's cache; nullptr when none exists.
    static TEditHistoryObjects* Instance();
    static void Install(std::unique_ptr<TEditHistoryObjects> cache);
    static void Free();

private:
    TObjectPtr FEmployee;
    TObjectPtr FCreatedEvent;
    TObjectPtr FModifiedEvent;
};
