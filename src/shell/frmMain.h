#pragma once

#include <QMainWindow>

class QMdiArea;
class TEzLocalizer;
class TEzLocalizerManager;
class TEzLocalizerMenuActionSelector;
class TIPCConnector;

namespace lw::ui {
class ActionManager;
}

// The main window as far as the start needs it: an MDI frame whose document windows
// the manager opens, the receiving end of the instance IPC (socket "Ledgerwick",
// made with the window), its state kept through the manager, and the language: the
// localizer manager, the "Lan&guage" menu and a localizer for every window activated.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QMdiArea* MdiArea() const { return FMdiArea; }
    TIPCConnector* IPCConnector() const { return FIPCConnector; }
    // The document window of that object name, brought to the front; nullptr when none.
    QWidget* FindMDIChild(const QString& name) const;

    lw::ui::ActionManager* ActionManager() const { return FActionManager; }
    TEzLocalizerManager* EzLocalizerManager() const { return FEzLocalizerManager; }
    TEzLocalizer* EzLocalizer() const { return FEzLocalizer; }
    TEzLocalizerMenuActionSelector* EzLocalizerMenuActionSelector() const { return FEzLocalizerMenuActionSelector; }
    // The active window (an activated document window included) gets its own
    // localizer, unless it has one or is the about box.
    void ActiveFormChange();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateLanguage();

    QMdiArea* FMdiArea;
    TIPCConnector* FIPCConnector;
    lw::ui::ActionManager* FActionManager;
    TEzLocalizerManager* FEzLocalizerManager;
    TEzLocalizer* FEzLocalizer;
    TEzLocalizerMenuActionSelector* FEzLocalizerMenuActionSelector;
};
