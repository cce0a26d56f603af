#pragma once

#include "shell/main/ClentActionRecord.h"

#include <QObject>
#include <QPointer>
#include <vector>

class TClientActionManager;
namespace lw::ui {
class Action;
}

// What a view serves of the main window's commands while it is active. A descendant
// adds its records in Initialize, once, and then calls the base Initialize.
class TClientActionHandler : public QObject {
    Q_OBJECT
public:
    TClientActionHandler(TClientActionManager* manager, const QString& handlerName);
    // Deactivates first.
    ~TClientActionHandler() override;

    TClientActionManager* ClientActionManager() const { return FManager.data(); }
    const QString& HandlerName() const { return FHandlerName; }
    bool Initialized() const { return FInitialized; }
    const std::vector<TClentActionRecord>& Records() const { return FRecords; }
    void AddRecord(TClentActionRecord record);

    virtual void Initialize();
    // Initializes when not yet done, then registers with the manager.
    virtual void Activate();
    virtual void Deactivate();
    // Enables the action; descendants call this first, then set Enabled or Checked by
    // their own state.
    virtual void UpdateAction(lw::ui::Action* action);
    // UpdateAction for each action the manager finds for each record, in order.
    void UpdateActions();

private:
    QPointer<TClientActionManager> FManager;
    QString FHandlerName;
    bool FInitialized = false;
    std::vector<TClentActionRecord> FRecords;
};
