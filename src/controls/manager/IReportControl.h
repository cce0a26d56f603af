#pragma once

// What a report's parameter panel and its viewer containers answer.

#include "controls/manager/Observer.h"

#include <memory>

class QWidget;
class IReportParameters;

// The bounds of a panel or container.
class IReportWindow {
public:
    virtual ~IReportWindow() = default;
    virtual QWidget* GetHandle() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetTop(int value) = 0;
    virtual int GetTop() const = 0;
    virtual void SetHeight(int value) = 0;
    virtual int GetHeight() const = 0;
    virtual void SetLeft(int value) = 0;
    virtual int GetLeft() const = 0;
};

// The parameter panel as its factory sees it. The factory keeps it by its
// liveness token, so a freed panel reads as none.
class IReportControl {
public:
    virtual ~IReportControl() = default;
    virtual void SetSortFields(const TSortFieldList& fields) = 0;
    virtual IReportWindow* GetWindow() = 0;
    // Frees the panel.
    virtual void Dispose() = 0;
    // Checks the dates and asks for a preview.
    virtual void Refresh() = 0;
    virtual IReportParameters* GetParameters() = 0;
    virtual std::weak_ptr<const void> LivenessToken() const = 0;
};
