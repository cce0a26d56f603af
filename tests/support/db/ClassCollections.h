#pragma once

// A collection provider for tests over the object model: "Classes.<class>" answers every
// object of the class, loaded once; so do the documents' lists of active persons and items.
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
            // The program's active lists of a kind: here every object of its class (a
            // fixture's rows are one company's and active).
            static const std::map<QString, QString> Active = {
                {QStringLiteral("Collections.ActivCustomers"), QStringLiteral("CDECustomer")},
                {QStringLiteral("Collections.ActivVendors"), QStringLiteral("CDEVendor")},
                {QStringLiteral("Collections.ActivPersons"), QStringLiteral("CDEPerson")},
                {QStringLiteral("Collections.ActivItems"), QStringLiteral("CDEItem")}};
            const auto active = Active.find(name);
            if (active == Active.end() && !name.startsWith(QLatin1String("Classes.")))
                throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(name));
            slot = TEzAggregableObjectCollection::Create(Provider(), active != Active.end() ? active->second : name.mid(8));
            slot->Load();
        }
        return slot.get();
    }

private:
    std::map<QString, std::unique_ptr<TEzAggregableObjectCollection>> FCollections;
};

}  // namespace lw::test
