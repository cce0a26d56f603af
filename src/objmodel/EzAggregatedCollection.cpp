/*
 * Creates and destroys row buckets where TEZObject is a complete type.
 */
#include "objmodel/EzAggregatedCollection.h"

#include "objmodel/EZObject.h"

TEzAggregatedCollection::TEzAggregatedCollection() = default;
TEzAggregatedCollection::~TEzAggregatedCollection() = default;
