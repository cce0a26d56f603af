#pragma once

#include "shell/NavigatorHost.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <memory>

class QMdiArea;
class TClientActionManager;
class TEzLocalizer;
class TEzLocalizerManager;
class TEzLocalizerMenuActionSelector;
class TIPCConnector;
class TManage;
namespace lw::ui {
class ActionManager;
}

// The main window as far as the start needs it: an MDI frame whose document windows
// the manager opens, the receiving end of the instance IPC (socket "Ledgerwick",
// made with the window), its state kept through the manager, the host of the
// navigator windows: the navigation commands on one tool bar, their client action
// manager and the navigator pictures, and the language: the localizer manager, the
// "Lan&guage" menu and a localizer for every window activated. Its first show opens
// the start page.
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

    // The commands that create a new document of a class, by action name.
    struct TCreateCommand {
        const char* Name;
        const char* Caption;
        const char* ClassName;
        bool Vendors;   // in the vendors' menu, else the customers'
    };
    static const TCreateCommand CreateCommands[];
    TEzLocalizerManager* EzLocalizerManager() const { return FEzLocalizerManager; }
    TEzLocalizer* EzLocalizer() const { return FEzLocalizer; }
    TEzLocalizerMenuActionSelector* EzLocalizerMenuActionSelector() const { return FEzLocalizerMenuActionSelector; }
    // The active window (an activated document window included) gets its own
    // localizer, unless it has one or is the about box.
    void ActiveFormChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateDocumentCommands();
    void CreateLanguage();

    TManage* FManage;
    QMdiArea* FMdiArea;
    TIPCConnector* FIPCConnector;
    QList<QIcon> FNavigatorImages;
    std::unique_ptr<lw::ui::ActionManager> FActionManager;
    std::unique_ptr<TClientActionManager> FClientActionManager;
    bool FShown = false;
    TEzLocalizerManager* FEzLocalizerManager;
    TEzLocalizer* FEzLocalizer;
    TEzLocalizerMenuActionSelector* FEzLocalizerMenuActionSelector;
};
