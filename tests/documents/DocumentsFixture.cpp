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

TTestCollectionProvider::~TTestCollectionProvider() = default;

TEzAggregableObjectCollection* TTestCollectionProvider::GetCollection(const QString& name)
{
    auto& slot = FCollections[name];
    if (!slot) {
        if (!name.startsWith(QLatin1String("Classes.")))
            throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(name));
        slot = TEzAggregableObjectCollection::Create(Provider(), name.mid(8));
        slot->Load();
    }
    return slot.get();
}
