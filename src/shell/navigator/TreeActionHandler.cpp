/*
 * Connects five named navigation commands to the content tree and its navigator. Initialize
 * registers a method for each name, and UpdateAction sets the enabled or checked state by
 * comparing the same names, so a renamed command must change in both places. Moves through the
 * history or up the tree finish with UpdateActions, since they change what those states depend on.
 */
#include "shell/navigator/TreeActionHandler.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"

#include "platform/ui/actions/Action.h"
#include "platform/ui/app/Application.h"

#include <QWidget>

TTreeActionHandler::TTreeActionHandler(TClientActionManager* manager, TContentTree* tree)
    : TClientActionHandler(manager, QStringLiteral("TreeActions")), FTree(tree)
{
}

void TTreeActionHandler::Initialize()
{
    // Keeps a repeated call from registering the five records again.
    if (!Initialized()) {
        AddRecord(TClentActionRecord(QStringLiteral("aHome"), this, &TTreeActionHandler::Home));
        AddRecord(TClentActionRecord(QStringLiteral("aLevelUp"), this, &TTreeActionHandler::LevelUp));
        AddRecord(TClentActionRecord(QStringLiteral("aBack"), this, &TTreeActionHandler::Back));
        AddRecord(TClentActionRecord(QStringLiteral("aForward"), this, &TTreeActionHandler::Forward));
        AddRecord(TClentActionRecord(QStringLiteral("aNavigationPane"), this, &TTreeActionHandler::NavigationPane));
    }
    TClientActionHandler::Initialize();
}

void TTreeActionHandler::UpdateAction(lw::ui::Action* action)
{
    TClientActionHandler::UpdateAction(action);
    const QString& name = action->Name();
    const TNavigator* navigator = FTree->Navigator();
    if (name == QLatin1String("aLevelUp")) {
        // With no node selected the action keeps the state it had.
        if (const TContentNode* node = FTree->SelectedNode())
            action->SetEnabled(node->Parent() != nullptr);
    } else if (name == QLatin1String("aBack")) {
        // The index counts from 1. With three entries, index 3 allows Back but not Forward, and
        // index 1 the reverse.
        action->SetEnabled(navigator->HistoryIndex() > 1);
    } else if (name == QLatin1String("aForward")) {
        action->SetEnabled(navigator->HistoryIndex() < navigator->History().size());
    } else if (name == QLatin1String("aNavigationPane")) {
        // isHidden reads the panel's own flag, so the box stays checked while the panel merely
        // waits for its window to show.
        action->SetChecked(!FTree->TreePanel()->isHidden());
    }
}

void TTreeActionHandler::Home(QObject*)
{
    try {
        FTree->Navigator()->Navigate(HomeURL);
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TTreeActionHandler::LevelUp(QObject*)
{
    // At a root node, or without a selection, the selection stays as it is.
    if (TContentNode* node = FTree->SelectedNode(); node && node->Parent())
        FTree->SelectNode(node->Parent());
    UpdateActions();
}

void TTreeActionHandler::Back(QObject*)
{
    FTree->Navigator()->GoBack();
    UpdateActions();
}

void TTreeActionHandler::Forward(QObject*)
{
    FTree->Navigator()->GoForward();
    UpdateActions();
}

void TTreeActionHandler::NavigationPane(QObject* sender)
{
    if (auto* action = qobject_cast<lw::ui::Action*>(sender))
        FTree->TreePanel()->setVisible(action->Checked());
}
