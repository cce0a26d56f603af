/*
 * Gives a test an open database and a provider with loaded metadata, released in TearDown.
 */
#include "DocumentsFixture.h"

#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"

void DocumentsTest::SetUp()
{
    OpenDatabase();
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
}

void DocumentsTest::TearDown()
{
    FProvider.reset();
}
