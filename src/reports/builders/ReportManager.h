#pragma once

// The report manager: the catalogue of (package, report) entries with the classes
// and parameter filler each report needs, and the building of shown and printed
// reports over the report factory, its panel and its viewer container.

#include "controls/manager/IReportManager.h"
#include "platform/report/Application.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TEZDataProvider;
class TPackagePersistentInfo;
class TReportBuildingDirector;

class TReportPersistentInfo {
public:
    QString Name;                    // the report, also its layout's file name
    QString FormClass;               // the viewer container, by its window-registry name
    QString PanelClass;              // empty: no parameter panel
    QString ControlBuilderClass;     // ignored without a panel
    QString ContainerBuilderClass;
    TParameterFiller ParameterFiller;
    TPackagePersistentInfo* Package = nullptr;
};

class TPackagePersistentInfo {
public:
    explicit TPackagePersistentInfo(QString name) : Name(std::move(name)) {}
    virtual ~TPackagePersistentInfo();

    virtual TReportPersistentInfo* AddReport(const QString& name, const QString& formClass, TParameterFiller filler,
                                             const QString& controlBuilderClass, const QString& containerBuilderClass,
                                             const QString& panelClass);
    // Appends; nullptr is ignored.
    virtual void AddReportInfo(std::unique_ptr<TReportPersistentInfo> report);
    // The first report of exactly that name; nullptr when none.
    TReportPersistentInfo* FindReport(const QString& name) const;

    std::vector<std::unique_ptr<TReportPersistentInfo>> Reports;
    QString Name;
};

class TReportManager : public IReportManager {
public:
    // Registers the catalogue. mainWindow: where reports without an owner go;
    // provider: the object model the factories read definitions and sources through.
    TReportManager(QWidget* mainWindow, TEZDataProvider* provider);
    ~TReportManager() override;
    TReportManager(const TReportManager&) = delete;
    TReportManager& operator=(const TReportManager&) = delete;

    void ShowReport(const QString& package, const QString& report, TObserverPtr& observer,
                    std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget* owner) override;
    // Builds nothing while the director is busy (observer empty); the builders are
    // freed in every case.
    virtual void BuildReport(const QString& package, const QString& report, TObserverPtr& observer,
                             std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget* owner,
                             TParameterFiller filler, const QString& controlBuilderClass,
                             const QString& containerBuilderClass, const QString& panelClass, const QString& formClass);
    virtual TPackagePersistentInfo* AddPackage(const QString& name);
    // Appends; nullptr is ignored.
    virtual void AddPackageInfo(std::unique_ptr<TPackagePersistentInfo> package);
    bool PrintReport(const QString& package, const QString& report) override;
    bool PrintWithFiller(const QString& package, const QString& report, TParameterFiller filler) override;

    // The entry of exactly that package and report; nullptr when the catalogue has none.
    TReportPersistentInfo* FindReport(const QString& package, const QString& report) const;
    const std::vector<std::unique_ptr<TPackagePersistentInfo>>& Packages() const { return FPackages; }
    TReportBuildingDirector& Director() const { return *FDirector; }

    // The parameter fillers of the catalogue: each sets the parameters the report's
    // definition has, in its order. Without a panel only the company, branch, group
    // and logo values are set; the others keep the procedures' defaults.
    void FillCompany(IReportFactory& factory, IReportControl* control);
    void FillDatesPosted(IReportFactory& factory, IReportControl* control);
    void FillBranchDatesPosted(IReportFactory& factory, IReportControl* control);
    void FillBranchDates(IReportFactory& factory, IReportControl* control);
    void FillDates(IReportFactory& factory, IReportControl* control);
    void FillAsOf(IReportFactory& factory, IReportControl* control);
    void FillVendorAging(IReportFactory& factory, IReportControl* control);
    void FillPayeeAging(IReportFactory& factory, IReportControl* control);
    void FillAsOfAllVendors(IReportFactory& factory, IReportControl* control);
    void FillPersonBalance(IReportFactory& factory, IReportControl* control);
    void FillOpenInvoices(IReportFactory& factory, IReportControl* control);
    void FillArAgingAll(IReportFactory& factory, IReportControl* control);
    void FillArAgingByCustomer(IReportFactory& factory, IReportControl* control);
    void FillCreditLimit(IReportFactory& factory, IReportControl* control);
    void FillArAgingBySalesPerson(IReportFactory& factory, IReportControl* control);
    void FillCustomerStatement(IReportFactory& factory, IReportControl* control);
    void FillVendorStatement(IReportFactory& factory, IReportControl* control);
    void FillAccountReport(IReportFactory& factory, IReportControl* control);
    void FillCheckRegister(IReportFactory& factory, IReportControl* control);
    void FillDepositDetail(IReportFactory& factory, IReportControl* control);
    void FillDepositStatement(IReportFactory& factory, IReportControl* control);
    void FillCheckDetail(IReportFactory& factory, IReportControl* control);
    void FillReceiptPayment(IReportFactory& factory, IReportControl* control);
    void FillDocument(IReportFactory& factory, IReportControl* control);

private:
    void RegisterCatalogue();

    std::vector<std::unique_ptr<TPackagePersistentInfo>> FPackages;
    QString FReportFolder;
    lw::report::ApplicationPtr FApplication;
    std::unique_ptr<TReportBuildingDirector> FDirector;
    QPointer<QWidget> FMainWindow;
    TEZDataProvider* FProvider;
};
