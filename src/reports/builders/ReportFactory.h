#pragma once

// The report factory's protocol and lists: it answers the messages of the panel,
// the viewer containers, the building director and the navigator, and keeps the
// parameters, sources and sort fields of one report definition.

#include "controls/manager/IReportControl.h"
#include "controls/manager/IReportFactory.h"
#include "controls/manager/ObserverList.h"
#include "platform/report/Application.h"
#include "reports/builders/ReportField.h"
#include "reports/builders/ReportSource.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TReportFactory : public TObserverBase, public IReportFactory, public std::enable_shared_from_this<TReportFactory> {
public:
    // Codes of PendingAction besides rmRunReport and rmPreviewReport; never sent.
    static constexpr int32_t paNone = 9;
    static constexpr int32_t paPrint = 10;

    // owner: the viewer container, or the main window when printing.
    explicit TReportFactory(QObject* owner = nullptr);
    ~TReportFactory() override;

    // A factory is counted: it lives while some list, relay or caller holds it.
    TObserverPtr Self() override;
    // Handles one message; an error is shown and followed by rmError.
    void Update(const TReportMessage& message) override;

    QObject* Owner() const { return FOwner; }
    const QString& Caption() const { return FCaption; }
    const QString& ReportName() const override { return FReportName; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QString& ReportFolder() const { return FReportFolder; }
    void SetReportFolder(const QString& value) { FReportFolder = value; }
    lw::report::ReportPtr GetReport() const { return FReport; }
    void SetReport(lw::report::ReportPtr report) { FReport = std::move(report); }
    lw::report::ApplicationPtr GetApplication() const { return FApplication; }
    void SetApplication(lw::report::ApplicationPtr application) { FApplication = std::move(application); }
    const TParameterFiller& ParameterFiller() const { return FParameterFiller; }
    void SetParameterFiller(TParameterFiller filler) { FParameterFiller = std::move(filler); }
    bool KeepParameterFiller() const { return FKeepParameterFiller; }
    void SetKeepParameterFiller(bool value) { FKeepParameterFiller = value; }
    // The panel, or nullptr when there is none or it is gone.
    IReportControl* ReportControl() const;
    // Keeps the panel, then publishes the sort fields to it.
    void SetReportControl(IReportControl* control);
    bool Busy() const { return FBusy; }
    bool Deferred() const { return FDeferred; }
    const TReportMessage& PendingAction() const { return FPendingAction; }
    const TSortFieldList& SortFields() const { return FSortFields; }

    TReportParam* FindParamByName(const QString& name) const override;
    TReportParam* GetParam(int index) const { return FParams.at(size_t(index)).get(); }
    int GetParamCount() const { return int(FParams.size()); }
    TReportSource* GetSource(int index) const { return FSources.at(size_t(index)).get(); }
    int GetSourceCount() const { return int(FSources.size()); }

    // ReportFolder + FileName + ".rpt".
    virtual QString GetReportFileName() const;
    virtual void PublishSortFields();
    // "NAME ASC" or "NAME DESC".
    virtual QString GetSortText(const TReportField& field) const;
    // Clears every source's sort.
    virtual void RefreshSources();
    // Runs the filler and the sources, applies the sort of a non-empty payload, rebuilds, announces rmReportShown.
    virtual void Preview(const TReportPayload& payload);
    // Re-sorts the rows already fetched and reads them again, then announces rmReportShown.
    virtual void ShowWithParameters(const TReportPayload& payload);
    virtual void RunPendingAction(const TReportMessage& pending);
    void ResetPending();
    virtual lw::report::ReportPtr OpenReport() { return nullptr; }
    // Builds and prints; true when printed or deferred.
    virtual bool Print() { return false; }
    virtual void ApplySort(const TReportPayload& payload);
    virtual void Rebuild(bool reuse, bool sort) {}
    virtual void FireParameterFiller();

    void ClearParams() { FParams.clear(); }
    void ClearSources() { FSources.clear(); }
    void ClearSortFields() { FSortFields.clear(); }
    TReportParam* AddParam(const QString& name, TReportSource* source, int number);
    // Numbered parameters go before the first one with a greater number, the others to the end.
    void InsertParam(std::unique_ptr<TReportParam> param);
    // The same order rule for sources.
    void InsertSource(std::unique_ptr<TReportSource> source);
    TReportField* AddSortField(const QString& name, const QString& caption, bool isOrderUsed, TReportSource* source);
    void AppendSortField(TReportFieldPtr field);

protected:
    // A print the director resumes: no new announcement.
    virtual void ResumePrint() {}
    void NotifyAll(int32_t code) { Notify(MakeReportMessage(code), nullptr); }

    lw::report::ReportPtr FReport;
    lw::report::ApplicationPtr FApplication;
    QString FCaption;
    QString FReportName;
    std::vector<std::unique_ptr<TReportParam>> FParams;
    std::vector<std::unique_ptr<TReportSource>> FSources;
    TSortFieldList FSortFields;
    QPointer<QObject> FOwner;
    TParameterFiller FParameterFiller;
    QString FFileName;
    IReportControl* FReportControl = nullptr;
    std::weak_ptr<const void> FReportControlAlive;
    TReportMessage FPendingAction;
    bool FDeferred = false;
    bool FKeepParameterFiller = true;
    QString FReportFolder;
    bool FBusy = false;
};

using TReportFactoryPtr = std::shared_ptr<TReportFactory>;
