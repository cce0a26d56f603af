#pragma once

// The report windows' classes by name, as the report catalogue names them: the
// parameter panels, the report-parameter control builders and the container
// builders. The containers themselves are in the window-factory registry.

#include "reports/builders/IReportBuilders.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IReportParameters;
class QWidget;
class TReportFrame;

class TReportBuilderRegistry {
public:
    // A panel made with its container as owner.
    using PanelFactory = std::function<TReportFrame*(QWidget* owner)>;
    // A control builder over the panel with the caller's values (nullptr: none).
    using ControlBuilderFactory =
        std::function<std::unique_ptr<IReportControlBuilder>(TReportFrame* panel, std::shared_ptr<IReportParameters> parameters)>;
    // A container builder over the container (not owned).
    using ContainerBuilderFactory = std::function<std::unique_ptr<IReportContainerBuilder>(QWidget* container)>;

    static void RegisterPanel(const QString& className, PanelFactory factory);
    static void RegisterControlBuilder(const QString& className, ControlBuilderFactory factory);
    static void RegisterContainerBuilder(const QString& className, ContainerBuilderFactory factory);
    // Empty when none is registered under that exact name.
    static PanelFactory Panel(const QString& className);
    static ControlBuilderFactory ControlBuilder(const QString& className);
    static ContainerBuilderFactory ContainerBuilder(const QString& className);
    static QStringList ControlBuilderNames();
};

// Registers the report containers, panel and builders by their class names.
void RegisterReportWindows();
