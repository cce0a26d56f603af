#include "shell/main/ReportCatalogue.h"

#include "shell/manage/Manage.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"

namespace {

Variant Field(TEzAggregableObject& object, const char* name)
{
    return object.GetPropertyByName(QLatin1String(name))->GetValue();
}

bool Flag(TEzAggregableObject& object, const char* name)
{
    return TManage::VariantIsTrue(Field(object, name));
}

}  // namespace

std::vector<TCatalogueReportPackage> LoadCatalogueReportPackages(TEZDataProvider& provider)
{
    std::unique_ptr<TEzAggregableObjectCollection> packages =
        TEzAggregableObjectCollection::Create(&provider, QStringLiteral("CRPTPackage"));
    packages->Load();
    TEzObjectAggregator aggregator(packages.get(), &provider);
    aggregator.Aggregate(QStringLiteral("Reports.Report"), false);
    std::vector<TCatalogueReportPackage> result;
    for (int i = 0; i < packages->GetCount(); ++i) {
        TEzAggregableObject& package = *packages->GetItem(i);
        if (!Flag(package, "IsUsed") || Flag(package, "IsInternalUpdated"))
            continue;
        TCatalogueReportPackage entry{Field(package, "Name").ToString(), {}};
        TEzAggregableObjectCollection* reports = package.GetPropertyByName(QStringLiteral("Reports"))->GetAsCollection();
        for (int j = 0; reports && j < reports->GetCount(); ++j) {
            TEzAggregableObject& item = *reports->GetItem(j);
            if (!Flag(item, "IsUsed"))
                continue;
            TEzAggregableObject* report = item.GetPropertyByName(QStringLiteral("Report"))->GetAsObject();
            if (!report || Flag(*report, "IsInternalUpdated"))
                continue;
            entry.Reports.push_back({Field(*report, "Name").ToString(), Field(*report, "Caption").ToString()});
        }
        result.push_back(std::move(entry));
    }
    return result;
}
