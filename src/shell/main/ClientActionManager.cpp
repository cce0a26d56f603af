/*
 * Keeps the list of active handlers in activation order and binds the actions on the bars from it.
 * Registering a handler first deactivates those of the same name, then binds the actions, lets the
 * handler set their state and hides the bars left without an enabled action. Unregistering takes
 * the handler out, clears the untagged actions and binds them again from the handlers that remain.
 * The order of the list decides which handler serves a command that several of them offer.
 */
#include "shell/main/ClientActionManager.h"

#include "shell/main/ClientActionHandler.h"

#include "controls/bars/ActionBarEx.h"
#include "platform/core/Exception.h"
#include "platform/ui/actions/ActionManager.h"

#include <QPointer>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

using lw::ui::Action;
using lw::ui::ActionBar;
using lw::ui::ActionBarItem;

namespace {

QString ClassNameOf(const TClientActionHandler& handler)
{
    int status = 0;
    // The demangler allocates the name with malloc, so it is released with free and not delete. On
    // failure the pointer is null, the raw type name is used instead, and freeing null does
    // nothing.
    char* name = abi::__cxa_demangle(typeid(handler).name(), nullptr, nullptr, &status);
    const QString text = QString::fromLatin1(status == 0 && name ? name : typeid(handler).name());
    std::free(name);
    return text;
}

// Runs the step and re-raises any error as the text with the handler's class name.
template <class Step>
void Reraising(const char* text, const TClientActionHandler& handler, Step step)
{
    try {
        step();
    } catch (const std::exception& e) {
        const QString message = dynamic_cast<const lw::Exception*>(&e)
                                    ? static_cast<const lw::Exception&>(e).Message()
                                    : QString::fromLocal8Bit(e.what());
        // Passing both values to one arg call fills %1 and %2 in a single pass, so a "%1" or "%2"
        // inside the error message stays as it is.
        throw lw::Exception(QString::fromLatin1(text).arg(ClassNameOf(handler), message));
    }
}

template <class Visit>
void ForEachTopLevelAction(const lw::ui::ActionManager& manager, Visit visit)
{
    for (const auto& bar : manager.ActionBars()) {
        for (const auto& item : bar->Items()) {
            if (Action* action = item->GetAction())
                visit(*bar, action);
        }
    }
}

}  // namespace

TClientActionManager::TClientActionManager(lw::ui::ActionManager* actionManager, QObject* parent)
    : QObject(parent), FActionManager(actionManager)
{
}

TClientActionManager::~TClientActionManager() = default;

void TClientActionManager::ExecuteAction(const QString& name)
{
    // A command may change the list or free actions of it.
    QList<QPointer<Action>> actions;
    for (Action* action : FActionManager->Actions()) {
        if (action->Name() == name)
            actions.append(action);
    }
    for (const QPointer<Action>& action : actions) {
        if (action)
            action->Execute();
    }
}

QList<Action*> TClientActionManager::FindActions(const QString& name) const
{
    QList<Action*> found;
    ForEachTopLevelAction(*FActionManager, [&](const ActionBar&, Action* action) {
        if (action->Name() == name)
            found.append(action);
    });
    // The full action list is a fallback only: one hit on a bar is enough to leave out actions of
    // the same name that are on no bar.
    if (!found.isEmpty())
        return found;
    for (Action* action : FActionManager->Actions()) {
        if (action->Name() == name)
            found.append(action);
    }
    return found;
}

// Sets the method only where a record matches. An action no handler serves keeps the method it
// had, so a caller that wants it released must clear it first, as UnregisterHandler does.
void TClientActionManager::Bind(Action* action) const
{
    bool bound = false;
    for (const TClientActionHandler* handler : FActive) {
        for (const TClentActionRecord& record : handler->Records()) {
            if (record.ActionName() == action->Name()) {
                action->SetOnExecute(record.Method());   // the handler activated last wins
                bound = true;
            }
        }
    }
    // Only a page runs these (a report page's find, a folder page's view styles):
    // where no page serves them they are grey, not a click that does nothing.
    static const QStringList PageCommands = {QStringLiteral("aSearch"), QStringLiteral("aLargeIcons"),
                                             QStringLiteral("aSmallIcons"), QStringLiteral("aList")};
    if (PageCommands.contains(action->Name()))
        action->SetEnabled(bound);
}

void TClientActionManager::ApplyBindingRule() const
{
    ForEachTopLevelAction(*FActionManager, [this](const ActionBar&, Action* action) { Bind(action); });
}

void TClientActionManager::RegisterHandler(TClientActionHandler* handler)
{
    // A second registration changes nothing, so the handler keeps its place in the order and is
    // not moved to the end.
    if (FActive.contains(handler))
        return;
    Reraising("Error registering Action Handler Class:%1 exception: %2", *handler, [&] {
        // Deactivating changes the active list: walk a copy, last activated first.
        const QList<TClientActionHandler*> active = FActive;
        for (auto it = active.rbegin(); it != active.rend(); ++it) {
            if ((*it)->HandlerName() == handler->HandlerName())
                (*it)->Deactivate();
        }
        // The order matters: Bind reads the active list, so the handler must be in it first.
        // UpdateActions then overrides the enabled state that binding gave the page commands, and
        // HideEmptyBars comes last because it judges the bars by that final state.
        FActive.append(handler);
        ApplyBindingRule();
        handler->UpdateActions();
        HideEmptyBars();
    });
}

void TClientActionManager::UnregisterHandler(TClientActionHandler* handler)
{
    if (!FActive.contains(handler))
        return;
    Reraising("Error releasing Action Handler Class:%1 exception: %2", *handler, [&] {
        // Removed before the loop, so that Bind finds only the handlers that stay active and
        // cannot bind the leaving one again.
        FActive.removeOne(handler);
        for (const auto& bar : FActionManager->ActionBars()) {
            for (const auto& item : bar->Items()) {
                Action* action = item->GetAction();
                if (!action || action->Tag() != 0)
                    continue;   // a non-zero Tag keeps whatever it runs
                // Cleared first because Bind leaves an unserved action alone; otherwise it would
                // still call the method of the handler that has left.
                action->SetOnExecute({});
                Bind(action);
            }
            bar->RebuildControls();
        }
    });
}

void TClientActionManager::HideEmptyBars()
{
    for (const auto& bar : FActionManager->ActionBars()) {
        bool empty = true;
        for (const auto& item : bar->Items()) {
            if (item->GetAction() && item->GetAction()->Enabled()) {
                empty = false;
                break;
            }
        }
        // The main menu bar is recognised by the class of its control and stays visible even when
        // each of its actions is disabled.
        const bool show = !empty || qobject_cast<TActionMainMenuBarEx*>(bar->Control());
        bar->SetVisible(show);
        bar->SetControlVisible(show);
    }
}

void TClientActionManager::BindNewAction(const QString& name)
{
    for (Action* action : FActionManager->Actions()) {
        // The part after the first underscore is what counts: "aNew_Invoice_2" splits into "aNew",
        // "Invoice" and "2", which gives "aNew_Invoice" to compare with the name. An action name
        // without an underscore has fewer than two parts and is skipped.
        const QStringList parts = action->Name().split(QLatin1Char('_'));
        if (parts.size() < 2 || QStringLiteral("aNew_") + parts.at(1) != name)
            continue;
        action->SetEnabled(true);
        for (const auto& bar : FActionManager->ActionBars()) {
            for (const auto& item : bar->Items()) {
                if (item->Tag() != NewItemTag)
                    continue;
                item->SetAction(action);
                item->SetCaption(QStringLiteral("New"));
            }
        }
    }
}
