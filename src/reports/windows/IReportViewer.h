#pragma once

// A viewer container as the report manager and its factory see it.

#include <QString>
#include <memory>

class IReportControl;
class IReportWindow;
class TReportFactory;

class IReportViewer {
public:
    virtual ~IReportViewer() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual IReportWindow* GetWindow() = 0;
    // The panel shown above the viewer (nullptr: none).
    virtual void SetReportControl(IReportControl* control) = 0;
    virtual IReportControl* GetReportControl() const = 0;
    // Kept uncounted: the observer lists keep the factory alive.
    virtual void SetFactory(const std::shared_ptr<TReportFactory>& factory) = 0;
    virtual std::shared_ptr<TReportFactory> GetFactory() const = 0;
    // Hands the factory's report to the viewer and starts showing it.
    virtual bool ShowReport(TReportFactory& factory) = 0;
};
