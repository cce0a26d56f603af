/*
 * Ties a view's commands to the main window: activation builds the records once and registers with
 * the manager, which calls back UpdateActions, while deactivation only unregisters and keeps the
 * records for the next activation.
 */
#include "shell/main/ClientActionHandler.h"

#include "shell/main/ClientActionManager.h"

#include "platform/core/ScreenServices.h"
#include "platform/ui/actions/Action.h"

TClientActionHandler::TClientActionHandler(TClientActionManager* manager, const QString& handlerName)
    : FManager(manager), FHandlerName(handlerName)
{
}

TClientActionHandler::~TClientActionHandler()
{
    try {
        // The qualified name states what happens in a destructor anyway: the descendant part is
        // already gone, so only the base Deactivate can run.
        TClientActionHandler::Deactivate();
    } catch (const std::exception& e) {
        lw::Screen().HandleException(e);   // nothing may leave a destructor
    }
}

void TClientActionHandler::AddRecord(TClentActionRecord record)
{
    FRecords.push_back(std::move(record));
}

void TClientActionHandler::Initialize()
{
    FInitialized = true;
}

void TClientActionHandler::Activate()
{
    if (!FInitialized)
        Initialize();
    // The QPointer turns null when the manager is destroyed first, so a handler may outlive it.
    if (FManager)
        FManager->RegisterHandler(this);
}

void TClientActionHandler::Deactivate()
{
    if (FManager)
        FManager->UnregisterHandler(this);
}

void TClientActionHandler::UpdateAction(lw::ui::Action* action)
{
    action->SetEnabled(true);
}

void TClientActionHandler::UpdateActions()
{
    if (!FManager)
        return;
    for (const TClentActionRecord& record : FRecords) {
        for (lw::ui::Action* action : FManager->FindActions(record.ActionName()))
            UpdateAction(action);
    }
}
