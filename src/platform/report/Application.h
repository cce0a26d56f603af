#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace lw::report {

// The report runtime's entry point: opens layouts.
class Application {
public:
    virtual ~Application() = default;
    // Opens a layout by its full path (ReportFolder() + name + ".rpt"). Raises
    // EReportError for a missing file, a file that is not a layout and a faulty layout.
    // The report stays valid after the application is gone.
    virtual ReportPtr OpenReport(const QString& path) = 0;
};

using ApplicationPtr = std::shared_ptr<Application>;

// Our runtime.
ApplicationPtr CreateApplication();

// Where layouts live: the program folder's "Reports/", ending in "/".
QString ReportFolder();

}  // namespace lw::report
