#pragma once

// The report manager as the windows that show a report call it.

#include "controls/ReportParameters.h"

#include <QString>

class QWidget;

class IReportManager {
public:
    virtual ~IReportManager() = default;
    // Builds the report of the package with the parameters and shows it in the viewer.
    virtual void ShowReport(const QString& packageName, const QString& reportName, const TReportParametersPtr& parameters,
                            bool keepFiller, QWidget* owner) = 0;
};
