/*
 * Fills a content tree with report packages and their reports, read from the database. A root
 * without a package name gets a child node for each package shown, and a root with a name lists
 * the reports of that package directly. Both ways end in LoadReports, which creates the leaf
 * nodes. The nodes copy the texts they need, because the loaded collection is gone once
 * LoadFromEntity returns.
 */
#include "shell/ReportRootNode.h"

#include "shell/Manage.h"

#include "objmodel/DOMEntity.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "objmodel/EzObjectAggregator.h"
#include "platform/core/Url.h"

namespace {

constexpr int PackageImage = 62;
constexpr int ReportImage = 43;

// The name has to be a property the object really has, as the result is used at once.
Variant Field(TEzAggregableObject& object, const char* name)
{
    return object.GetPropertyByName(QLatin1String(name))->GetValue();
}

bool Flag(TEzAggregableObject& object, const char* name)
{
    return TManage::VariantIsTrue(Field(object, name));
}

// A package the tree shows: used and not internal.
bool Shown(TEzAggregableObject& package)
{
    return Flag(package, "IsUsed") && !Flag(package, "IsInternalUpdated");
}

}  // namespace

void TReportRootNode::LoadFromEntity(TDOMEntity& entity)
{
    const Variant packageName = entity.GetValue(QStringLiteral("PackageName"));
    FPackageName = packageName.IsEmptyOrNull() ? QString() : packageName.ToString();
    // The base class's settings are nested under "Node"; an entity without that part leaves them
    // as they are.
    if (std::unique_ptr<TDOMEntity> node = entity.GetObject(QStringLiteral("Node"), QStringLiteral("TReportRootNode"), false))
        TGroupNode::LoadFromEntity(*node);

    TManage* manage = TManage::Instance();
    if (!manage || !manage->DataProvider())
        return;   // no database: no catalogue
    std::unique_ptr<TEzAggregableObjectCollection> packages =
        TEzAggregableObjectCollection::Create(manage->DataProvider(), QStringLiteral("CRPTPackage"));
    packages->Load();
    TEzObjectAggregator aggregator(packages.get(), manage->DataProvider());
    // Has to run before the loop, which reads the "Reports" of the packages and the "Report" of
    // their items.
    aggregator.Aggregate(QStringLiteral("Reports.Report"), false);
    for (int i = 0; i < packages->GetCount(); ++i) {
        TEzAggregableObject& package = *packages->GetItem(i);
        // Comes before the name test, so a hidden package stays hidden even when the entity names
        // it.
        if (!Shown(package))
            continue;
        if (FPackageName.isEmpty()) {
            // The child is filled by LoadPackage and not by LoadFromEntity, so it does not load
            // the catalogue again.
            auto child = std::make_unique<TReportRootNode>(Tree(), this);
            static_cast<TReportRootNode*>(AddChild(std::move(child)))->LoadPackage(package);
        } else if (Field(package, "Name").ToString() == FPackageName) {
            LoadReports(package);
            break;
        }
    }
}

void TReportRootNode::LoadPackage(TEzAggregableObject& package)
{
    const QString name = Field(package, "Name").ToString();
    SetCaption(name);
    SetName(UrlEncode(name));
    // Must be set before LoadReports, which passes it on to the report nodes. The package also
    // enters the tree before its reports do.
    FPackageName = name;
    SetImageIndex(PackageImage);
    AddTreeNode();
    LoadReports(package);
}

void TReportRootNode::LoadReports(TEzAggregableObject& package)
{
    TEzAggregableObjectCollection* reports = package.GetPropertyByName(QStringLiteral("Reports"))->GetAsCollection();
    if (!reports)
        return;
    for (int i = 0; i < reports->GetCount(); ++i) {
        TEzAggregableObject& item = *reports->GetItem(i);
        // "IsUsed" is read from the item that links the report to the package, "IsInternalUpdated"
        // from the report itself. For packages both flags sit on the same object.
        if (!Flag(item, "IsUsed"))
            continue;
        TEzAggregableObject* report = item.GetPropertyByName(QStringLiteral("Report"))->GetAsObject();
        if (!report || Flag(*report, "IsInternalUpdated"))
            continue;
        auto child = std::make_unique<TReportNode>(Tree(), FPackageName, this);
        // The child joins its parent first and is loaded afterwards, because loading ends with
        // AddTreeNode. The cast is valid since the node was created as a TReportNode just above.
        static_cast<TReportNode*>(AddChild(std::move(child)))->LoadFromReport(*report);
    }
}

TReportNode::TReportNode(TContentTree* tree, const QString& packageName, TContentNode* parent)
    : TContentNode(tree, parent), FPackageName(packageName)
{
}

void TReportNode::LoadFromReport(TEzAggregableObject& report)
{
    const QString name = Field(report, "Name").ToString();
    SetName(name);
    // A report "Aging" in the package "Sales" gives "Aging.rpt?package=Sales". The package name is
    // encoded because it stands in the query part.
    SetResource(name + QStringLiteral(".rpt?package=") + UrlEncode(FPackageName));
    SetCaption(Field(report, "Caption").ToString());
    SetImageIndex(ReportImage);
    AddTreeNode();
}
