#pragma once

#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/db/ClassCollections.h"
#include "support/db/TestDatabase.h"

#include <QString>
#include <QVector>
#include <map>
#include <memory>

class TEzAggregableObjectCollection;

// Answers "Classes.<class>" with every object of the class, loaded once.
using TTestCollectionProvider = lw::test::ClassCollections;

// A private in-memory accounting database with its class metadata, and a
// provider with the metadata loaded.
class DocumentsTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEZDataProvider* Provider() { return FProvider.get(); }

    std::unique_ptr<TEZDataProvider> FProvider;
};
