#pragma once

// The step sequences the building director runs: placing a viewer container and
// building a parameter panel. The report windows implement them.

class IReportControl;
class IReportViewer;

class IReportContainerBuilder {
public:
    virtual ~IReportContainerBuilder() = default;
    virtual void Prepare() = 0;
    virtual void PlaceContainer() = 0;
    virtual void ShowContainer() = 0;
    virtual IReportViewer* GetViewer() = 0;
    // No option is offered: every builder answers false.
    virtual bool CheckOption(int option) = 0;
};

class IReportControlBuilder {
public:
    virtual ~IReportControlBuilder() = default;
    virtual void SetDefaultDates() = 0;
    virtual void BuildSortControls() = 0;
    virtual void PrepareControls() = 0;
    virtual void BuildKindControls() = 0;
    virtual void LoadParameters() = 0;
    virtual void ArrangeControls() = 0;
    virtual void ShowControl() = 0;
    virtual IReportControl* GetReportControl() = 0;
};
