#pragma once

#include "shell/navigator/ContentHandler.h"

#include "controls/manager/Observer.h"

#include <memory>

#include "controls/manager/Pseudobserver.h"

class TReportContentActionHandler;

// A "rpt" page: the report of the URL ("<report>.rpt?package=<package>") shown in the
// pane's client panel, through the print-context manager when the report name is a
// list's print context, else through the report manager. The relay is linked to the
// report both ways so that closing the page closes the report; the page's action
// handler drives the report from the main window's report panel.
class TReportContentHandler : public TContentHandler {
public:
    explicit TReportContentHandler(TContentPane* pane);
    ~TReportContentHandler() override;

    // Closes an earlier report, then makes the relay.
    void Open() override;
    // Starts the report; the pane stays empty when nothing was built.
    void Show() override;
    // Releases the commands, asks the report to close, then detaches it and frees the relay.
    void Close() override;
    // Links the relay and the report both ways, then binds the report commands.
    void Link(const TObserverPtr& report);

    TPseudobserver* Relay() const { return FRelay.get(); }
    // The report's factory; empty when nothing is shown.
    const TObserverPtr& Report() const { return FReport; }
    const QString& PackageName() const { return FPackageName; }
    const QString& ReportName() const { return FReportName; }
    TReportContentActionHandler* ActionHandler() const;

private:
    std::unique_ptr<TPseudobserver> FRelay;
    TObserverPtr FReport;
    QString FPackageName;
    QString FReportName;
};
