#pragma once

#include "shell/NavigatorHost.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <memory>

class QMdiArea;
class TClientActionManager;
class TIPCConnector;
class TManage;
namespace lw::ui {
class ActionManager;
}

// The main window as far as the start needs it: an MDI frame whose document windows
// the manager opens, the receiving end of the instance IPC (socket "Ledgerwick",
// made with the window), its state kept through the manager, and the host of the
// navigator windows: the navigation commands on one tool bar, their client action
// manager and the navigator pictures. Its first show opens the start page.
class TfrmMain : public QMainWindow, public INavigatorHost {
    Q_OBJECT
public:
    // manage: the manager the window serves (not owned; nullptr: none).
    explicit TfrmMain(TManage* manage, QWidget* parent = nullptr);
    ~TfrmMain() override;

    QMdiArea* MdiArea() const override { return FMdiArea; }
    TIPCConnector* IPCConnector() const { return FIPCConnector; }
    lw::ui::ActionManager* ActionManager() const override { return FActionManager.get(); }
    TClientActionManager* ClientActionManager() const override { return FClientActionManager.get(); }
    const QList<QIcon>* NavigatorImages() const override { return &FNavigatorImages; }
    // The first document window, top-most first, of that object name (exact case),
    // brought to the front; nullptr when none.
    QWidget* FindMDIChild(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();

    TManage* FManage;
    QMdiArea* FMdiArea;
    TIPCConnector* FIPCConnector;
    QList<QIcon> FNavigatorImages;
    std::unique_ptr<lw::ui::ActionManager> FActionManager;
    std::unique_ptr<TClientActionManager> FClientActionManager;
    bool FShown = false;
};
