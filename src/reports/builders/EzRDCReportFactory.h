#pragma once

#include "reports/builders/RDCDataSetReportFactory.h"

class TEzAggregableObject;
class TEzAggregableObjectCollection;

// The factory the program uses: the definition comes from the "CRPTPackage"
// business objects.
class TEzRDCReportFactory : public TRDCDataSetReportFactory {
public:
    TEzRDCReportFactory(QObject* owner, TEZDataProvider* provider);
    ~TEzRDCReportFactory() override;

    // Loads the report of that name from the package of that name: caption, file
    // name, parameters, sources and sort fields. An unknown package or report
    // loads nothing.
    virtual void LoadDefinition(const QString& package, const QString& report);
    // The package: Name as asked, Definition the package object (nullptr when none).
    const TReportItem& PackageItem() const { return FPackageItem; }

    // Parameters once per name; the number of a "CRPTReportParam" item, else 0.
    void LoadParams(TEzAggregableObjectCollection* items);
    void LoadSources(TEzAggregableObjectCollection* items);
    // The fields of a source in "Number" order.
    void LoadFields(TReportSource* source, TEzAggregableObjectCollection* items);

    // In the order of the source definition's "Params".
    QString GetSourceParamNames(const TReportSource& source) const override;
    QVector<Variant> GetSourceParamValues(const TReportSource& source) const override;

protected:
    virtual std::unique_ptr<TEzAggregableObjectCollection> NewCollection(const QString& className) const;

private:
    TReportItem FPackageItem;
    std::unique_ptr<TEzAggregableObjectCollection> FPackages;
};
