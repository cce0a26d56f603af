/*
 * Holds the state of one command and announces changes by signals, sent only when a value really
 * differs. Checking an action in a group goes on to the manager, which unchecks the others.
 */
#include "platform/ui/actions/Action.h"

#include "platform/ui/actions/ActionManager.h"

namespace lw::ui {

// The manager is also the QObject parent, so it deletes its actions.
Action::Action(ActionManager* manager) : QObject(manager), FManager(manager) {}

namespace {
// Returns true only when the value changed; the setters rely on this to avoid needless updates.
template <class T>
bool Assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
}  // namespace

void Action::SetName(const QString& name)
{
    FName = name;
    setObjectName(name);
}

void Action::SetCaption(const QString& caption)
{
    if (Assign(FCaption, caption))
        emit Changed();
}

void Action::SetHint(const QString& hint)
{
    if (Assign(FHint, hint))
        emit Changed();
}

void Action::SetImageIndex(int index)
{
    if (Assign(FImageIndex, index))
        emit Changed();
}

void Action::SetShortCut(const QKeySequence& shortCut)
{
    if (Assign(FShortCut, shortCut)) {
        emit ShortCutChanged();
        emit Changed();
    }
}

void Action::SetAutoCheck(bool autoCheck)
{
    if (Assign(FAutoCheck, autoCheck))
        emit Changed();
}

void Action::SetEnabled(bool enabled)
{
    if (Assign(FEnabled, enabled))
        emit Changed();
}

void Action::SetVisible(bool visible)
{
    if (Assign(FVisible, visible))
        emit Changed();
}

void Action::SetCheckedAlone(bool checked)
{
    if (Assign(FChecked, checked))
        emit Changed();
}

void Action::SetChecked(bool checked)
{
    SetCheckedAlone(checked);
    // Runs even if this action was already checked, but never on unchecking, so a group may have
    // no checked action.
    if (checked && FGroupIndex > 0 && FManager)
        FManager->UncheckGroupOf(this);
}

bool Action::Execute()
{
    if (!FEnabled)
        return false;
    if (FAutoCheck && !(FChecked && FGroupIndex > 0))
        SetChecked(!FChecked);
    // A copy: the command may free this action (a rebuilt window list).
    const NotifyEvent handler = FOnExecute;
    return handler(this);
}

}  // namespace lw::ui
