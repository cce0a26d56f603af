#pragma once

// The manager as far as the report windows ask it: the gateway, the administrator, the object
// model's collections, an open year.
#include "../BenchManage.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

class TReportBenchManage : public TBenchManage {
public:
    TReportBenchManage(TAEDataProvider& gateway, TEZDataProvider& provider) : TBenchManage(&gateway, &provider, true) {}
    lw::TDateTime FiscalYearStart() override { return 0; }
    lw::TDateTime FiscalYearEnd() override { return 2958465 - 3650; }
    TOwnedCollection GetCollection(const QString& name) override
    {
        auto collection = TEzAggregableObjectCollection::Create(
            DataProvider(), name == QLatin1String("collections.ChartOfAccounts") ? QStringLiteral("CAEAccount") : name);
        collection->Load();
        return TOwnedCollection(collection.release(), std::default_delete<TEzAggregableObjectCollection>());
    }
};
