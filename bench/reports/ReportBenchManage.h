#pragma once

// The manager as far as the report windows ask it: the gateway, the object model's
// collections, an open year.
#include "../../tests/support/ui/StubManage.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

class TBenchManage : public lw::test::StubManage {
public:
    TBenchManage(TAEDataProvider& gateway, TEZDataProvider& provider) : FGateway(gateway), FProvider(provider), FSecurity(gateway)
    {
        FSecurity.Refresh();
    }
    TAEDataProvider* Gateway() const override { return &FGateway; }
    TAEApplicationSecurity* Security() const override { return &FSecurity; }
    TEZDataProvider* DataProvider() const override { return &FProvider; }
    lw::TDateTime FiscalYearStart() override { return 0; }
    lw::TDateTime FiscalYearEnd() override { return 2958465 - 3650; }
    TOwnedCollection GetCollection(const QString& name) override
    {
        auto collection = TEzAggregableObjectCollection::Create(
            &FProvider, name == QLatin1String("collections.ChartOfAccounts") ? QStringLiteral("CAEAccount") : name);
        collection->Load();
        return TOwnedCollection(collection.release(), std::default_delete<TEzAggregableObjectCollection>());
    }

private:
    TAEDataProvider& FGateway;
    TEZDataProvider& FProvider;
    mutable TAEApplicationSecurity FSecurity;
};
