#pragma once

#include "shell/navigator/NavigatorHost.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QComboBox;
class TActionMainMenuBarEx;
class TActionToolBarEx;
class TClientActionManager;
class TEzLocalizer;
class TEzLocalizerManager;
class TEzLocalizerMenuActionSelector;
class TIPCConnector;
class TManage;
namespace lw::ui {
class Action;
class ActionBar;
class ActionBarItem;
class ActionManager;
}

// A bar of fixed-width text panels; the last takes the rest of the width. Warning
// panels draw their text in bold red.
class TStatusBar : public QFrame {
    Q_OBJECT
public:
    TStatusBar(const QList<int>& widths, bool warning, QWidget* parent = nullptr);
    QLabel* Panel(int index) const { return FPanels.at(index); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    int PanelCount() const { return int(FPanels.size()); }

private:
    QList<QLabel*> FPanels;
};

// The program's MDI frame: the menu bar and tool bars over the commands, the window
// list, the report menu, the status bars, log off and log on, the receiving end of the
// instance IPC (socket "Ledgerwick"), the host of the navigator windows and the
// language: the localizer manager, the "Lan&guage" menu and a localizer for every
// window activated. F1 opens the help file.
class TfrmMain : public QMainWindow, public INavigatorHost {
    Q_OBJECT
public:
    static constexpr unsigned WM_NEW_NAVIGATOR = 0x7FF;
    static constexpr unsigned WM_CHILD_FORM = 0x800;
    static constexpr unsigned WM_DB_BUSY_BEGIN = 0xC00;
    static constexpr unsigned WM_DB_BUSY_END = 0xC01;
    // Menu contexts: the last top-level menu opened.
    enum TMenuContext { mcNone = 0, mcVendors = 1, mcCustomers = 2 };

    // manage: the manager the window serves (not owned; nullptr: the process's one, if any).
    explicit TfrmMain(TManage* manage, QWidget* parent = nullptr);
    ~TfrmMain() override;

    QMdiArea* MdiArea() const override { return FMdiArea; }
    TIPCConnector* IPCConnector() const { return FIPCConnector; }
    lw::ui::ActionManager* ActionManager() const override { return FActionManager.get(); }
    lw::ui::ActionManager* ActionManagerSys() const { return FActionManagerSys.get(); }
    lw::ui::ActionManager* ActiveWindows() const { return FActiveWindows.get(); }
    TClientActionManager* ClientActionManager() const override { return FClientActionManager.get(); }
    const QList<QIcon>* NavigatorImages() const override { return &FNavigatorImages; }
    // The first document window, top-most first, of that object name (exact case),
    // brought to the front; nullptr when none.
    QWidget* FindMDIChild(const QString& name) const;

    // The action of that name (nullptr when none).
    lw::ui::Action* FindAction(const QString& name) const;
    lw::ui::ActionBar* MainMenuBar() const { return FMenuBar; }
    // The top-level menu item of that name in the main menu bar: "mnu" and the letters
    // of its English caption ("mnuFile", "mnuBankandChecks"), whatever the language shows.
    lw::ui::ActionBarItem* TopMenu(const QString& name) const;
    TActionMainMenuBarEx* ActionMainMenuBar() const { return FMainMenuBar; }
    TActionToolBarEx* ToolBar(const QString& name) const;
    TStatusBar* StatusBar() const { return FStatusBar; }
    TStatusBar* BarTestMessage() const { return FBarTestMessage; }
    QWidget* PnlReport() const { return FPnlReport; }
    QWidget* ReportPanel() const override { return FPnlReport; }
    QWidget* PnlToolBars() const { return FPnlToolBars; }
    QWidget* PnlMDIButtons() const { return FPnlMDIButtons; }
    TActionToolBarEx* WindowListBar() const { return FWindowListBar; }
    int MenuContext() const { return FMenuContext; }
    void SetMenuContext(int context) { FMenuContext = context; }
    // The report commands' URLs; a report command's Tag is its index.
    const QStringList& ReportURLs() const { return FReportURLs; }
    bool LoggedOff() const { return FLoggedOff; }

    // The creation number standing for a child's window handle (0 for none).
    static quint32 WindowHandle(const QWidget* child);

    void UpdateStatusBar();
    void RebuildWindowList();
    void BuildReportMenu();
    // Close-active mode: the active MDI child gets one close; close-all mode: every child.
    void CloseMDIWindows(bool all);
    // Closes the document windows, then every MDI child; stops, answering false, at a
    // document window that stays open (its user cancelled).
    bool CloseAll();
    // Stops when a document window stays open.
    void LogOff();
    void LogOn();
    TEzLocalizerManager* EzLocalizerManager() const { return FEzLocalizerManager; }
    // The text in the current language (the text itself when the dictionary lacks it).
    QString Localized(const QString& text) const;
    TEzLocalizer* EzLocalizer() const { return FEzLocalizer; }
    TEzLocalizerMenuActionSelector* EzLocalizerMenuActionSelector() const { return FEzLocalizerMenuActionSelector; }
    // The active window (an activated document window included) gets its own
    // localizer, unless it has one or is the about box; the window commands follow
    // whether there are children.
    void ActiveFormChange();

signals:
    // After the language changed: texts the localizers cannot find whole are built again.
    void LanguageChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void TopMenuAboutToShow();

private:
    TManage* Manager() const;
    void ConnectMenus();
    void CreateFrame();
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateReportPanel();
    void BindCommands();
    void ApplyRights();
    void HideDoubleSeparators();
    void FormShow();
    void ReduceMenus();
    void RestoreMenus();
    void QueueWindowListRebuild();
    void UpdateMDIButtons();
    void OpenNewPage(const QString& url);
    void NewObjectExecute(lw::ui::Action* action);
    void OpenWebPage(const QString& path);
    void BackupRestoreExecute();
    void FiscalPeriodExecute();
    void OptionsExecute();
    void ChildFormMessage(quintptr handle);
    void ShowWindowListMenu(const QPoint& position);
    void CreateLanguage();

    TManage* FManage;
    QMdiArea* FMdiArea = nullptr;
    TIPCConnector* FIPCConnector = nullptr;
    QList<QIcon> FNavigatorImages;
    std::unique_ptr<lw::ui::ActionManager> FActionManager;
    std::unique_ptr<lw::ui::ActionManager> FActionManagerSys;
    std::unique_ptr<lw::ui::ActionManager> FActiveWindows;
    std::unique_ptr<TClientActionManager> FClientActionManager;
    TActionMainMenuBarEx* FMainMenuBar = nullptr;
    lw::ui::ActionBar* FMenuBar = nullptr;
    QList<TActionToolBarEx*> FToolBars;
    TActionToolBarEx* FWindowListBar = nullptr;
    lw::ui::ActionBar* FWindowListActionBar = nullptr;
    QWidget* FPnlMDIButtons = nullptr;
    QWidget* FPnlToolBars = nullptr;
    QWidget* FPnlReport = nullptr;
    TStatusBar* FStatusBar = nullptr;
    TStatusBar* FBarTestMessage = nullptr;
    QStringList FReportURLs;
    QHash<QString, lw::ui::ActionBarItem*> FTopMenus;
    int FMenuContext = mcNone;
    bool FShown = false;
    bool FLoggedOff = false;
    bool FRebuildQueued = false;
    // Items log off hid (to show again at log on) and showed (to hide again).
    QList<lw::ui::ActionBarItem*> FHiddenAtLogOff;
    QList<lw::ui::ActionBarItem*> FShownAtLogOff;
    QList<QPointer<lw::ui::Action>> FDisabledAtLogOff;
    TEzLocalizerManager* FEzLocalizerManager = nullptr;
    TEzLocalizer* FEzLocalizer = nullptr;
    TEzLocalizerMenuActionSelector* FEzLocalizerMenuActionSelector = nullptr;
};
