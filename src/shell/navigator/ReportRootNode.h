#pragma once

#include "shell/navigator/ContentNode.h"

struct TCatalogueReport;
struct TCatalogueReportPackage;

// The reports of the database's report catalogue as a branch of the tree. Without a
// package name it lists every used package that is not internal, each as a package
// node with its reports; with one it lists that package's reports.
class TReportRootNode : public TGroupNode {
public:
    using TGroupNode::TGroupNode;

    // Reads "PackageName", the tree part, then the catalogue in one read of the packages
    // and one of each linked class.
    void LoadFromEntity(TDOMEntity& entity) override;
    // Fills a package node: its caption and encoded name, then its reports.
    void LoadPackage(const TCatalogueReportPackage& package);

    const QString& PackageName() const { return FPackageName; }

private:
    void LoadReports(const TCatalogueReportPackage& package);

    QString FPackageName;
};

// A report of a package; its URL is the one of the main window's report menu.
class TReportNode : public TContentNode {
public:
    TReportNode(TContentTree* tree, const QString& packageName, TContentNode* parent);

    // Name the report's name, Resource "<report>.rpt?package=<encoded package>".
    void LoadFromReport(const TCatalogueReport& report);

private:
    QString FPackageName;
};
