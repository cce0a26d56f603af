/*
 * Reads the report packages with their linked reports from the data provider and reduces them to
 * plain names and captions, dropping what is unused or internal on both levels.
 */
#include "shell/main/ReportCatalogue.h"

#include "shell/manage/Manage.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"

std::vector<TCatalogueReportPackage> LoadCatalogueReportPackages(TEZDataProvider& provider)
{
    std::unique_ptr<TEzAggregableObjectCollection> packages =
        TEzAggregableObjectCollection::Create(&provider, QStringLiteral("CRPTPackage"));
    packages->Load();
    TEzObjectAggregator aggregator(packages.get(), &provider);
    // Must run before the loop, which reads each package's reports and the report behind each link
    // from the loaded objects.
    aggregator.Aggregate(QStringLiteral("Reports.Report"), false);
    std::vector<TCatalogueReportPackage> result;
    // The catalogue's flags are read the server's way (TManage::VariantIsTrue: true is -1), not as Flag reads them.
    for (int i = 0; i < packages->GetCount(); ++i) {
        TEzAggregableObject& package = *packages->GetItem(i);
        if (!TManage::VariantIsTrue(package.Value("IsUsed")) || TManage::VariantIsTrue(package.Value("IsInternalUpdated")))
            continue;
        // The package is added even when none of its reports passes the tests below, so a caller
        // can meet an empty Reports list.
        TCatalogueReportPackage entry{package.Value("Name").ToString(), {}};
        TEzAggregableObjectCollection* reports = package.GetPropertyByName(QStringLiteral("Reports"))->GetAsCollection();
        for (int j = 0; reports && j < reports->GetCount(); ++j) {
            TEzAggregableObject& item = *reports->GetItem(j);
            if (!TManage::VariantIsTrue(item.Value("IsUsed")))
                continue;
            // Two objects decide: the link item says whether the report is used in this package,
            // the report itself whether it is internal. A link that leads to no report is skipped.
            TEzAggregableObject* report = item.GetPropertyByName(QStringLiteral("Report"))->GetAsObject();
            if (!report || TManage::VariantIsTrue(report->Value("IsInternalUpdated")))
                continue;
            entry.Reports.push_back({report->Value("Name").ToString(), report->Value("Caption").ToString()});
        }
        result.push_back(std::move(entry));
    }
    return result;
}
