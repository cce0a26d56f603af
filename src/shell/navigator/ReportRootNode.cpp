/*
 * Builds the report branch of the content tree from the report catalogue. LoadFromEntity either
 * makes one child node for each package or, when the entity names a package, puts that package's
 * reports directly under itself. Both ways end in LoadReports, which passes the node's package
 * name to each report node for its URL.
 */
#include "shell/navigator/ReportRootNode.h"

#include "shell/manage/Manage.h"

#include "shell/main/ReportCatalogue.h"

#include "objmodel/dom/DOMEntity.h"
#include "platform/core/Url.h"

namespace {

constexpr int PackageImage = 62;
constexpr int ReportImage = 43;

}  // namespace

void TReportRootNode::LoadFromEntity(TDOMEntity& entity)
{
    // A missing, empty or Null name selects the listing of all packages.
    const Variant packageName = entity.GetValue(QStringLiteral("PackageName"));
    FPackageName = packageName.IsEmptyOrNull() ? QString() : packageName.ToString();
    if (std::unique_ptr<TDOMEntity> node = entity.GetObject(QStringLiteral("Node"), QStringLiteral("TReportRootNode"), false))
        TGroupNode::LoadFromEntity(*node);

    TManage* manage = TManage::Instance();
    if (!manage || !manage->DataProvider())
        return;   // no database: no catalogue
    for (const TCatalogueReportPackage& package : LoadCatalogueReportPackages(*manage->DataProvider())) {
        if (FPackageName.isEmpty()) {
            auto child = std::make_unique<TReportRootNode>(Tree(), this);
            static_cast<TReportRootNode*>(AddChild(std::move(child)))->LoadPackage(package);
        } else if (package.Name == FPackageName) {
            LoadReports(package);
            // Only the first package of that name is loaded; an unknown name leaves the branch
            // without reports.
            break;
        }
    }
}

void TReportRootNode::LoadPackage(const TCatalogueReportPackage& package)
{
    SetCaption(package.Name);
    SetName(UrlEncode(package.Name));
    // Must be set before LoadReports, which reads this field rather than the package it is given.
    FPackageName = package.Name;
    SetImageIndex(PackageImage);
    AddTreeNode();
    LoadReports(package);
}

void TReportRootNode::LoadReports(const TCatalogueReportPackage& package)
{
    for (const TCatalogueReport& report : package.Reports) {
        auto child = std::make_unique<TReportNode>(Tree(), FPackageName, this);
        static_cast<TReportNode*>(AddChild(std::move(child)))->LoadFromReport(report);
    }
}

TReportNode::TReportNode(TContentTree* tree, const QString& packageName, TContentNode* parent)
    : TContentNode(tree, parent), FPackageName(packageName)
{
}

void TReportNode::LoadFromReport(const TCatalogueReport& report)
{
    SetName(report.Name);
    // The package name is encoded because the report page splits this query at ampersands and
    // decodes the value.
    SetResource(report.Name + QStringLiteral(".rpt?package=") + UrlEncode(FPackageName));
    SetCaption(report.Caption);
    SetImageIndex(ReportImage);
    AddTreeNode();
}
