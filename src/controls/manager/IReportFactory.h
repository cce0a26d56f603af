#pragma once

// What a parameter filler sees of a report factory, so fillers can be written
// outside the reports library.

#include <QString>
#include <functional>

class IReportControl;
class TReportParam;

class IReportFactory {
public:
    virtual ~IReportFactory() = default;
    // The first parameter of exactly that name; nullptr when none.
    virtual TReportParam* FindParamByName(const QString& name) const = 0;
    // The definition's report name.
    virtual const QString& ReportName() const = 0;
};

// Sets parameter values before a preview: (factory, the panel or nullptr).
using TParameterFiller = std::function<void(IReportFactory& factory, IReportControl* control)>;
