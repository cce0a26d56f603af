#pragma once

#include <QIcon>
#include <QList>

class QMdiArea;
class TClientActionManager;
namespace lw::ui {
class ActionManager;
}

// What a navigator window takes from the main window: the program's commands (among
// them aHome, aBack, aForward, aLevelUp, aNavigationPane, aNavigationStart and
// aNavigationEnd on a bar), their client action manager, the navigator pictures and
// the MDI area the window lives in.
class INavigatorHost {
public:
    virtual ~INavigatorHost() = default;
    virtual lw::ui::ActionManager* ActionManager() const = 0;
    virtual TClientActionManager* ClientActionManager() const = 0;
    virtual const QList<QIcon>* NavigatorImages() const = 0;
    virtual QMdiArea* MdiArea() const = 0;
};
