/*
 * Owns a window's actions and bars and pushes changes outward: Changed re-syncs the bar items and
 * the short-cut carrier of that action, while ShortCutChanged rebuilds all carriers. List order
 * settles ties, for a repeated name as for a repeated key. Whether an action is still in the list
 * tells the destroyed handler if there is clean-up left to do.
 */
#include "platform/ui/actions/ActionManager.h"

#include <QAction>
#include <QWidget>

namespace lw::ui {

ActionManager::ActionManager(QWidget* host) : QObject(host), FHost(host) {}

ActionManager::~ActionManager()
{
    // The bars' items point at the actions; drop them before the actions go.
    FShortCuts.clear();
    FBars.clear();
    // Emptying the list before deleting makes each destroyed handler return at its removeOne, so
    // nothing is rebuilt during teardown.
    const QList<Action*> actions = FActions;
    FActions.clear();
    qDeleteAll(actions);
}

Action* ActionManager::AddAction(const QString& name, const QString& caption)
{
    auto* action = new Action(this);
    action->SetName(name);
    action->SetCaption(caption);
    FActions.append(action);
    connect(action, &Action::Changed, this, [this, action] { ActionChanged(action); });
    connect(action, &Action::ShortCutChanged, this, [this] { RegisterShortCuts(); });
    connect(action, &QObject::destroyed, this, [this, action] {
        // Does its work only for an action deleted from outside; RemoveAction and the destructor
        // have already taken theirs off the list.
        if (!FActions.removeOne(action))
            return;
        RegisterShortCuts();
        for (const auto& bar : FBars)
            bar->SyncItems(nullptr);
    });
    return action;
}

void ActionManager::RemoveAction(Action* action)
{
    if (!FActions.removeOne(action))
        return;
    delete action;
    RegisterShortCuts();
    // The items' guarded pointers are null by now, so no item can be matched by action; nullptr
    // refreshes them all.
    for (const auto& bar : FBars)
        bar->SyncItems(nullptr);
}

Action* ActionManager::FindAction(const QString& name) const
{
    for (Action* action : FActions) {
        if (action->Name() == name)
            return action;
    }
    return nullptr;
}

ActionBar* ActionManager::AddBar(QWidget* control)
{
    FBars.push_back(std::make_unique<ActionBar>(this, control));
    return FBars.back().get();
}

void ActionManager::SetImages(const QList<QIcon>& images)
{
    FImages = images;
    for (const auto& bar : FBars)
        bar->SyncItems(nullptr);
}

QIcon ActionManager::Image(int index) const
{
    return index >= 0 && index < FImages.size() ? FImages.at(index) : QIcon();
}

void ActionManager::SetStyle(QStyle* style)
{
    FStyle = style;
    for (const auto& bar : FBars)
        bar->RebuildControls();
}

Action* ActionManager::ShortCutOwner(const QKeySequence& key) const
{
    if (key.isEmpty())
        return nullptr;
    for (Action* action : FActions) {
        if (action->ShortCut() == key)
            return action;
    }
    return nullptr;
}

void ActionManager::UncheckGroupOf(const Action* checked)
{
    for (Action* action : FActions) {
        if (action != checked && action->GroupIndex() == checked->GroupIndex())
            action->SetCheckedAlone(false);
    }
}

void ActionManager::ActionChanged(Action* action)
{
    for (const auto& bar : FBars)
        bar->SyncItems(action);
    // Only the action that owns its key has a carrier, so this loop may find none.
    for (const ShortCut& shortCut : FShortCuts) {
        if (shortCut.Owner == action)
            shortCut.Carrier->setEnabled(action->Enabled());
    }
}

void ActionManager::RegisterShortCuts()
{
    FShortCuts.clear();
    if (!FHost)
        return;
    for (Action* action : FActions) {
        // An action without a key gets nullptr here and is skipped. If two actions carry Ctrl+S,
        // the first in the list gets the carrier and the second none.
        if (ShortCutOwner(action->ShortCut()) != action)
            continue;
        // A hidden carrier on the window holds the key, so no menu entry or button
        // registers it a second time.
        auto carrier = std::make_unique<QAction>();
        carrier->setShortcut(action->ShortCut());
        carrier->setShortcutContext(Qt::WindowShortcut);
        carrier->setEnabled(action->Enabled());
        QPointer<Action> owner = action;
        connect(carrier.get(), &QAction::triggered, this, [owner] {
            if (owner)
                owner->Execute();
        });
        // The widget does not take ownership; destroying the carrier in FShortCuts also takes it
        // off the host.
        FHost->addAction(carrier.get());
        FShortCuts.push_back({owner, std::move(carrier)});
    }
}

}  // namespace lw::ui
