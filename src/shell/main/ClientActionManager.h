#pragma once

#include <QList>
#include <QObject>
#include <QString>

class TClientActionHandler;
namespace lw::ui {
class Action;
class ActionManager;
}

// Lets the active views take over the main window's commands: activating a handler
// binds its records' methods to the actions of the same names that are top-level
// items of a bar; releasing it hands them back to the handlers still active.
class TClientActionManager : public QObject {
    Q_OBJECT
public:
    // The action manager is not owned; neither are the handlers.
    explicit TClientActionManager(lw::ui::ActionManager* actionManager, QObject* parent = nullptr);
    ~TClientActionManager() override;

    // Binds each command of the bars to the page commands of the active handlers.
    void ApplyBindingRule() const;

    lw::ui::ActionManager* ActionManager() const { return FActionManager; }
    const QList<TClientActionHandler*>& ActiveHandlers() const { return FActive; }

    // Executes every action of the list with that name (exact case), in list order.
    void ExecuteAction(const QString& name);
    // The actions of that name among the top-level items of all bars, bar by bar (one
    // that is an item of two bars is listed twice); when none, those of the action list.
    QList<lw::ui::Action*> FindActions(const QString& name) const;
    // Raises "Error registering Action Handler Class:%s exception: %s".
    void RegisterHandler(TClientActionHandler* handler);
    // Raises "Error releasing Action Handler Class:%s exception: %s".
    void UnregisterHandler(TClientActionHandler* handler);
    // Hides each bar but the main menu bar whose top-level items have no enabled
    // action; shows every other.
    void HideEmptyBars();
    // Points the Tag-4096 items ("New") at the action "aNew_<class>[_...]" of that
    // name ("aNew_<class>") and enables it; the last match wins.
    void BindNewAction(const QString& name);

    static constexpr int NewItemTag = 4096;

private:
    void Bind(lw::ui::Action* action) const;

    lw::ui::ActionManager* FActionManager;
    QList<TClientActionHandler*> FActive;
};
