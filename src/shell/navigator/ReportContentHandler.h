#pragma once

#include "shell/navigator/ContentHandler.h"

#include "controls/Observer.h"

#include <memory>

#include "controls/Pseudobserver.h"

// A "rpt" page: the report of the URL ("<report>.rpt?package=<package>") shown in the
// pane's client panel, through the print-context manager when the report name is a
// list's print context, else through the report manager. The relay is linked to the
// report both ways so that closing the page closes the report.
class TReportContentHandler : public TContentHandler {
public:
    using TContentHandler::TContentHandler;
    ~TReportContentHandler() override;

    // Closes an earlier report, then makes the relay.
    void Open() override;
    // Starts the report; the pane stays empty when nothing was built.
    void Show() override;
    // Asks the report to close, then detaches it and frees the relay.
    void Close() override;

    TPseudobserver* Relay() const { return FRelay.get(); }
    // The report's factory; empty when nothing is shown.
    const TObserverPtr& Report() const { return FReport; }
    const QString& PackageName() const { return FPackageName; }
    const QString& ReportName() const { return FReportName; }

private:
    std::unique_ptr<TPseudobserver> FRelay;
    TObserverPtr FReport;
    QString FPackageName;
    QString FReportName;
};
