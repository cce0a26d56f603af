#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;
class QSplitter;
class QWidget;
class INavigatorHost;
class TClientActionHandler;
class TClientActionManager;
class TContentPane;
class TContentTree;
namespace lw::ui {
class ActionManager;
}

// Localize of every localizer the owner holds (the new page is translated).
void LocalizeOwnedComponents(QObject* owner);

// The switchboard of one navigator window: keeps the window's history, hands each URL to
// the content tree (which follows it) and to the content pane (whose handler shows it).
// Navigation asked for from inside the window is posted to this object as
// WM_NAVIGATE_PENDING and runs when the message is handled.
class TNavigator : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned WM_NAVIGATE_PENDING = 0x720;

    // Builds the pane, the tree and the splitter on the host panel. The URL edit, the
    // images and both action managers stay with the window; the host (the main window,
    // not owned; may be nullptr) is what the pages reach the main window's panels through.
    TNavigator(QWidget* hostPanel, QLineEdit* urlEdit, const QList<QIcon>* images,
               TClientActionManager* clientActionManager, lw::ui::ActionManager* sectionActionManager,
               INavigatorHost* host = nullptr);
    // Frees the pane (and its handler), then the tree.
    ~TNavigator() override;

    // Navigates at once. A navigation asked for while another runs is dropped. Raises
    // "Error navigating to url:%s exception %s"; the history keeps the entry.
    void Navigate(const QString& url);
    // Makes the URL the pending one and posts WM_NAVIGATE_PENDING to this navigator.
    void PostNavigate(const QString& url);
    // History steps: the index moves now, the page when the posted message runs.
    void GoBack();
    void GoForward();
    // Bind (release) the tree's commands and the current page's. Raise "Error
    // registering (releasing) Action Handler Class:%s exception: %s" with the page's class.
    void ActivateHandlers();
    void DeactivateHandlers();
    // Run the main window's "aNavigationStart" / "aNavigationEnd" commands.
    void FireNavigationStart();
    void FireNavigationEnd();

    QString PendingURL;

    const QStringList& History() const { return FHistory; }
    // 1-based position of the current page; 0 while the history is empty.
    int HistoryIndex() const { return FHistoryIndex; }
    bool Navigating() const { return FNavigating; }
    TContentPane* ContentPane() const { return FContentPane.get(); }
    TContentTree* ContentTree() const { return FContentTree.get(); }
    QSplitter* Splitter() const { return FSplitter; }
    QWidget* HostPanel() const { return FHostPanel; }
    QLineEdit* URLEdit() const { return FURLEdit; }
    const QList<QIcon>* ImageList() const { return FImageList; }
    TClientActionManager* ClientActionManager() const { return FClientActionManager; }
    lw::ui::ActionManager* SectionActionManager() const { return FSectionActionManager; }
    INavigatorHost* Host() const { return FHost; }
    // The caption of the window that holds the navigator.
    void SetWindowCaption(const QString& caption);

protected:
    bool event(QEvent* event) override;

private:
    void WMNavigatePending();
    // Runs the step on the tree's handler, then on the current page's; wraps an error
    // with the page's class name.
    void StepHandlers(void (TClientActionHandler::*step)(), const char* errorText);

    bool FNavigating = false;
    bool FFromHistory = false;
    QStringList FHistory;
    int FHistoryIndex = 0;
    TClientActionManager* FClientActionManager;
    lw::ui::ActionManager* FSectionActionManager;
    INavigatorHost* FHost;
    QLineEdit* FURLEdit;
    const QList<QIcon>* FImageList;
    QWidget* FHostPanel;
    QSplitter* FSplitter;
    std::unique_ptr<TContentPane> FContentPane;
    std::unique_ptr<TContentTree> FContentTree;
};
