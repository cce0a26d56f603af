#pragma once

// A collection provider for tests over the object model: "Classes.<class>" answers every
// object of the class, loaded once.
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"

#include <map>
#include <memory>

namespace lw::test {

class ClassCollections : public TCollectionProvider {
public:
    using TCollectionProvider::TCollectionProvider;
    TEzAggregableObjectCollection* GetCollection(const QString& name) override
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

private:
    std::map<QString, std::unique_ptr<TEzAggregableObjectCollection>> FCollections;
};

}  // namespace lw::test
