/*
 * Checks that a provider subclass caching collections by class name has the class metaobjects read
 * once, during construction, and that fetching a collection afterwards adds no second read.
 */
#include "ServicesFixture.h"

#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

namespace {

// The program's subclass in small: a class name gives every object of the class.
class ClassesProvider : public TCollectionProvider {
public:
    using TCollectionProvider::TCollectionProvider;
    TEzAggregableObjectCollection* GetCollection(const QString& name) override
    {
        // operator[] inserts an empty pointer for a new name, so the null test below means "first
        // request". The map keeps ownership; callers borrow the pointer.
        auto& collection = FCollections[name];
        if (!collection) {
            collection = TEzAggregableObjectCollection::Create(Provider(), name);
            collection->Load();
        }
        return collection.get();
    }

private:
    std::map<QString, std::unique_ptr<TEzAggregableObjectCollection>> FCollections;
};

}  // namespace

using CollectionProvider = ServicesTest;

TEST_F(CollectionProvider, LoadsTheClassMetaObjectsOnceWhenMade)
{
    // Tracing has to start before the provider is built, or the read made by its constructor would
    // go uncounted.
    StartTrace();
    ClassesProvider provider(Provider());
    EXPECT_EQ(ClassReads(QStringLiteral("CAEClassDispatch")), 1);
    EXPECT_EQ(provider.Provider(), Provider());
    EXPECT_EQ(provider.ClassDispatch()->GetCount(), Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BS_CLASSES")).ToInt());
    EXPECT_EQ(Texts(*provider.GetCollection(QStringLiteral("CTestGroup"))), QStringList({"G1", "G2", "G3"}));
    EXPECT_EQ(ClassReads(QStringLiteral("CAEClassDispatch")), 1);
}
