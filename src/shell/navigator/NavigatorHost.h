#pragma once

#include <QIcon>
#include <QList>

class QMdiArea;
class QWidget;
class TClientActionManager;
namespace lw::ui {
class ActionManager;
}

// What a navigator window takes from the main window: the program's commands (among
// them aHome, aBack, aForward, aLevelUp, aNavigationPane, aNavigationStart and
// aNavigationEnd on a bar), their client action manager, the navigator pictures, the
// MDI area the window lives in and the report panel a report page drives.
class INavigatorHost {
public:
    virtual ~INavigatorHost() = default;
    virtual lw::ui::ActionManager* ActionManager() const = 0;
    virtual TClientActionManager* ClientActionManager() const = 0;
    virtual const QList<QIcon>* NavigatorImages() const = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // The panel with the zoom, page and sort boxes and the page label (hidden until a
    // report page binds it); nullptr when the host has none.
    virtual QWidget* ReportPanel() const = 0;
};
