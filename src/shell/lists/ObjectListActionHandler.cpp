/*
 * Connects the main window's list commands to the object list window. Initialize registers the
 * command names with their methods, UpdateAction sets each action's state from the window, and the
 * command methods pass the call on to it. The window is held through a QPointer, which turns null
 * when the window is deleted, so a late command finds nothing to act on. The list name and the
 * inactive switch have to be set before Initialize, which reads both.
 */
#include "shell/lists/ObjectListActionHandler.h"

#include "shell/main/ClientActionManager.h"
#include "shell/lists/frmObjectListsContent.h"

#include "controls/manager/IManage.h"
#include "platform/ui/actions/Action.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcObjectListActions, "lw.objectlist")

}  // namespace

TObjectListActionHandler::TObjectListActionHandler(TClientActionManager* manager)
    : TClientActionHandler(manager, QStringLiteral("ObjectListActions"))
{
}

TfrmObjectListsContent* TObjectListActionHandler::Window() const
{
    return FWindow.data();
}

void TObjectListActionHandler::SetWindow(TfrmObjectListsContent* window)
{
    FWindow = window;
}

void TObjectListActionHandler::Initialize()
{
    // The records are added once. While the handler counts as initialized, changing the list name
    // or the inactive switch does not alter what was registered.
    if (!Initialized()) {
        using H = TObjectListActionHandler;
        AddRecord(TClentActionRecord(QStringLiteral("aSearchBar"), this, &H::SearchBar));
        if (FInactiveSwitch)
            AddRecord(TClentActionRecord(QStringLiteral("aShowInactive"), this, &H::ShowInactive));
        AddRecord(TClentActionRecord(QStringLiteral("aRefresh"), this, &H::Refresh));
        AddRecord(TClentActionRecord(QStringLiteral("aDelete"), this, &H::Delete));
        AddRecord(TClentActionRecord(QStringLiteral("aEdit"), this, &H::Edit));
        AddRecord(TClentActionRecord(QStringLiteral("aAdd"), this, &H::Add));
        AddRecord(TClentActionRecord(QStringLiteral("aPrint"), this, &H::Print));
        AddRecord(TClentActionRecord(QStringLiteral("aShowDependencies"), this, &H::ShowDependencies));
        // A list named "Vendor" binds the action "aNew_Vendor".
        if (ClientActionManager())
            ClientActionManager()->BindNewAction(QStringLiteral("aNew_") + FListName);
    }
    TClientActionHandler::Initialize();
}

void TObjectListActionHandler::UpdateAction(lw::ui::Action* action)
{
    TClientActionHandler::UpdateAction(action);
    const QString& name = action->Name();
    // Adding needs no selection, so it is decided before the window is looked at and stays enabled
    // without one.
    if (name == QLatin1String("aAdd")) {
        action->SetEnabled(true);
        return;
    }
    TfrmObjectListsContent* window = FWindow.data();
    // Without a window the remaining actions keep the state the base class gave them.
    if (!window)
        return;
    if (name == QLatin1String("aSearchBar"))
        action->SetChecked(window->miSearchBar->isChecked());
    else if (name == QLatin1String("aDelete"))
        action->SetEnabled(window->CanDeleteSelected());
    else if (name == QLatin1String("aShowDependencies"))
        action->SetEnabled(window->HasSelection());
    else if (name == QLatin1String("aEdit"))
        action->SetEnabled(window->CanEditSelected());
    else if (name == QLatin1String("aPrint"))
        action->SetEnabled(window->IsDocumentSelected());
}

void TObjectListActionHandler::SearchBar(QObject* sender)
{
    auto* action = qobject_cast<lw::ui::Action*>(sender);
    if (!FWindow || !action)
        return;
    // The menu item gets the opposite of the action's state: unchecked action, checked item.
    // UpdateAction later copies the item's state back to the action, so the two agree again.
    FWindow->miSearchBar->setChecked(!action->Checked());
    FWindow->miSearchBarClick();
}

void TObjectListActionHandler::ShowInactive(QObject* sender)
{
    auto* action = qobject_cast<lw::ui::Action*>(sender);
    if (!FWindow || !action)
        return;
    // Setting the same state toggles nothing, so the click runs once either way.
    const QSignalBlocker block(FWindow->cbxShowAll);
    // Takes the action's state as it stands, where SearchBar inverts it.
    FWindow->cbxShowAll->setChecked(action->Checked());
    FWindow->cbxShowAllClick();
}

void TObjectListActionHandler::Refresh(QObject*)
{
    if (FWindow)
        FWindow->miRefreshClick();
}

void TObjectListActionHandler::Delete(QObject* sender)
{
    // The cast gives null when the sender is not an Action, so RunMainCommand can be called
    // without one. Edit and Add work the same way.
    if (FWindow)
        FWindow->RunMainCommand(FWindow->miDelete, qobject_cast<lw::ui::Action*>(sender));
}

void TObjectListActionHandler::Edit(QObject* sender)
{
    if (FWindow)
        FWindow->RunMainCommand(FWindow->miEdit, qobject_cast<lw::ui::Action*>(sender));
}

void TObjectListActionHandler::Add(QObject* sender)
{
    if (FWindow)
        FWindow->RunMainCommand(FWindow->miAdd, qobject_cast<lw::ui::Action*>(sender));
}

void TObjectListActionHandler::Print(QObject*)
{
    if (!FWindow)
        return;
    // The list's report carries the list's own name: "Vendor" leads to "Vendor.rpt".
    const QString url = QStringLiteral("acc://ledgerwick/") + FListName + QStringLiteral(".rpt");
    try {
        Manage()->OpenPage(url, true);
    } catch (const std::exception& e) {
        // A failed print is logged and goes no further, so the list stays usable.
        qCWarning(lcObjectListActions).noquote() << "print" << url << "failed:" << e.what();
    }
    // Runs after success and failure alike. Pending events may close the list, so FWindow must not
    // be used after this without a new test.
    QCoreApplication::processEvents();
}

void TObjectListActionHandler::ShowDependencies(QObject*)
{
    if (FWindow)
        FWindow->miShowDependenciesClick();
}
