#pragma once

// The one entry point through which windows show and print reports; the reports
// library implements it and the application manager keeps the instance.

#include "controls/manager/IReportFactory.h"
#include "controls/manager/Observer.h"
#include "controls/manager/ReportParameters.h"

#include <QString>
#include <memory>

class QWidget;

class IReportManager {
public:
    virtual ~IReportManager() = default;

    // Builds the catalogue's report (package, report) into owner (nullptr: the main
    // window). observer: the report's factory, empty when nothing was built (busy);
    // left as it was when the catalogue has no such entry. parameters: the values the
    // panel starts with (nullptr: its defaults). keepFiller false: the filler runs at
    // the first preview only.
    virtual void ShowReport(const QString& package, const QString& report, TObserverPtr& observer,
                            std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget* owner) = 0;
    // The same for a window that does not keep the report.
    void ShowReport(const QString& package, const QString& report, std::shared_ptr<IReportParameters> parameters,
                    bool keepFiller, QWidget* owner)
    {
        TObserverPtr observer;
        ShowReport(package, report, observer, std::move(parameters), keepFiller, owner);
    }
    // Prints the catalogue's report at once with its filler; false when the catalogue
    // has no such entry or printing failed.
    virtual bool PrintReport(const QString& package, const QString& report) = 0;
    // Prints any report of the definitions with that filler; false after an error (shown).
    virtual bool PrintWithFiller(const QString& package, const QString& report, TParameterFiller filler) = 0;
};
