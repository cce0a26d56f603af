/*
 * Creates the class meta-object collection from the data provider and loads it in the constructor,
 * before a subclass's constructor body runs.
 */
#include "objmodel/collections/CollectionProvider.h"

#include "objmodel/collections/EzAggregableObjectCollection.h"

TCollectionProvider::TCollectionProvider(TEZDataProvider* provider)
    : FProvider(provider),
      FClassDispatch(TEzAggregableObjectCollection::Create(provider, QStringLiteral("CAEClassDispatch")))
{
    FClassDispatch->Load();
}

TCollectionProvider::~TCollectionProvider() = default;
