#pragma once

#include <QString>
#include <vector>

class TEZDataProvider;

struct TCatalogueReport {
    QString Name;
    QString Caption;
};

// A package of the report catalogue with the reports it offers.
struct TCatalogueReportPackage {
    QString Name;
    std::vector<TCatalogueReport> Reports;
};

// The used packages that are not internal, in stored order, each with its used reports
// that are not internal: one read of the packages and one of each linked class.
std::vector<TCatalogueReportPackage> LoadCatalogueReportPackages(TEZDataProvider& provider);
