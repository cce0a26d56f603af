#pragma once

#include "shell/main/ClientActionHandler.h"

class TContentTree;

// The content tree's share of the main window's commands ("TreeActions"): Home, Up
// Level, Back, Forward and the Navigation Pane switch.
class TTreeActionHandler : public TClientActionHandler {
    Q_OBJECT
public:
    static inline const QString HomeURL = QStringLiteral("acc://ledgerwick/company/");

    TTreeActionHandler(TClientActionManager* manager, TContentTree* tree);

    void Initialize() override;
    // Up Level while a node with a parent is selected, Back and Forward by the history,
    // Navigation Pane checked while the tree shows.
    void UpdateAction(lw::ui::Action* action) override;

    void Home(QObject* sender);
    void LevelUp(QObject* sender);
    void Back(QObject* sender);
    void Forward(QObject* sender);
    void NavigationPane(QObject* sender);

private:
    TContentTree* FTree;
};
