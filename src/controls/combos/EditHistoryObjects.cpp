/*
 * Keeps one process-wide cache in a function-local static that starts empty. Instance hands out a
 * raw pointer, which stays valid only until the next Install or Free.
 */
#include "controls/combos/EditHistoryObjects.h"

#include "objmodel/collections/EzAggregableObject.h"

namespace {

std::unique_ptr<TEditHistoryObjects>& Cache()
{
    static std::unique_ptr<TEditHistoryObjects> cache;
    return cache;
}

}  // namespace

TEditHistoryObjects::TEditHistoryObjects(TObjectPtr employee, TObjectPtr createdEvent, TObjectPtr modifiedEvent)
    : FEmployee(std::move(employee)), FCreatedEvent(std::move(createdEvent)), FModifiedEvent(std::move(modifiedEvent))
{
}

TEditHistoryObjects::~TEditHistoryObjects() = default;

TEditHistoryObjects* TEditHistoryObjects::Instance()
{
    return Cache().get();
}

void TEditHistoryObjects::Install(std::unique_ptr<TEditHistoryObjects> cache)
{
    // Replacing the pointer destroys a cache installed earlier, along with its three references.
    Cache() = std::move(cache);
}

void TEditHistoryObjects::Free()
{
    Cache().reset();
}
