#pragma once

// Builders that place and show a new viewer container for the building director.

#include "reports/builders/IReportBuilders.h"

#include <QPointer>
#include <QWidget>

class TReportContainerBuilder : public IReportContainerBuilder {
public:
    // container: not owned.
    explicit TReportContainerBuilder(QWidget* container) : FContainer(container) {}

    IReportViewer* GetViewer() override = 0;
    void Prepare() override {}
    void ShowContainer() override {}
    void PlaceContainer() override {}
    bool CheckOption(int) override { return false; }

protected:
    QPointer<QWidget> FContainer;
};

// Places a report form: a maximised MDI child when its owner is the main window
// with an MDI area, filling its owner when that is any other widget, left alone
// (hidden until shown) without an owner.
class TReportFormContainerBuilder : public TReportContainerBuilder {
public:
    using TReportContainerBuilder::TReportContainerBuilder;

    IReportViewer* GetViewer() override;
    void PlaceContainer() override;
    void ShowContainer() override;
};
