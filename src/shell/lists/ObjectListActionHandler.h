#pragma once

#include "shell/main/ClientActionHandler.h"

#include <QPointer>

class TfrmObjectListsContent;

// The object list's share of the main window's commands ("ObjectListActions"):
// Search Bar, Show Inactive, Refresh, Delete, Edit, Add, Print, Show Dependencies
// and the "New" item of the list's class. Each does nothing without the window.
class TObjectListActionHandler : public TClientActionHandler {
    Q_OBJECT
public:
    explicit TObjectListActionHandler(TClientActionManager* manager);

    const QString& ListName() const { return FListName; }
    void SetListName(const QString& name) { FListName = name; }
    bool InactiveSwitch() const { return FInactiveSwitch; }
    void SetInactiveSwitch(bool value) { FInactiveSwitch = value; }
    TfrmObjectListsContent* Window() const;
    void SetWindow(TfrmObjectListsContent* window);

    void Initialize() override;
    void UpdateAction(lw::ui::Action* action) override;

    void SearchBar(QObject* sender);
    void ShowInactive(QObject* sender);
    void Refresh(QObject* sender);
    void Delete(QObject* sender);
    void Edit(QObject* sender);
    void Add(QObject* sender);
    void Print(QObject* sender);
    void ShowDependencies(QObject* sender);

private:
    QString FListName;
    bool FInactiveSwitch = false;
    QPointer<TfrmObjectListsContent> FWindow;
};
