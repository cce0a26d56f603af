#pragma once

#include "reports/builders/ReportFactory.h"

// The factory's calls of the report runtime, made only through the runtime's
// abstract classes; every call is skipped while there is no report.
class TRDCReportFactory : public TReportFactory {
public:
    using TReportFactory::TReportFactory;

    // The runtime's application; nullptr after an error, which is shown.
    static lw::report::ApplicationPtr CreateApplication();

    // Opens ReportFolder + FileName + ".rpt" as Report; nullptr without an
    // application or after an error, which is shown.
    lw::report::ReportPtr OpenReport() override;
    // Numbered parameters to the layout's fields 1, 2, … in Params order.
    virtual void PushParameters();
    virtual void SetParameter(const TReportParam& param, int position);
    // Also adds the payload field's sort to its source, when it is one of SortFields.
    void ApplySort(const TReportPayload& payload) override;
    // Announces the build; when the director lets it go, previews, prints, and
    // announces rmBuildFinished and rmDetach. When the build must wait, runs the
    // filler now and prints on resume. Answers false after an error or a cancel
    // (then rmError and rmDetach follow).
    bool Print() override;

    virtual void BindSourceTable(const lw::db::RecordSetPtr& recordSet, int index);
    virtual void DiscardSavedData();
    virtual void ReadRecords();

protected:
    void ResumePrint() override;

private:
    // Builds (filled: without the filler) and prints; raises on failure or cancel.
    void PrintNow(bool filled);
    // Shows the error (not a cancel), announces rmError and rmDetach; false.
    bool PrintFailed(const std::exception& e);
};
