#pragma once

#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentHandler.h"

#include <QListWidget>
#include <QPointer>

class TFolderContentHandler;

// The folder page's share of the main window's commands ("FolderActions"): the view
// styles Large Icons, Small Icons and List.
class TFolderContentActionHandler : public TClientActionHandler {
    Q_OBJECT
public:
    TFolderContentActionHandler(TClientActionManager* manager, TFolderContentHandler* handler);

    void Initialize() override;
    // Checks the action of the list's current style (never unchecks: the three form a
    // group); none in the initial report style.
    void UpdateAction(lw::ui::Action* action) override;
    // A checked action sets its style.
    void ChangeViewStyle(QObject* sender);

private:
    TFolderContentHandler* FHandler;
};

// A folder page (an "acc" URL without extension): the children of its content-tree node
// as a clickable list; a click navigates to the child's page.
class TFolderContentHandler : public TContentHandler {
public:
    // How the list shows its items.
    enum class TViewStyle { Report, LargeIcons, SmallIcons, List };

    explicit TFolderContentHandler(TContentPane* pane);
    ~TFolderContentHandler() override;

    // Closes, then builds the list in the client panel and activates the commands.
    void Open() override;
    // Fills the list with the children of the URL's node; empty when no node has the URL.
    void Show() override;
    // Releases the commands and frees the list.
    void Close() override;

    QListWidget* ListView() const { return FListView.data(); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);
    // A click on an item: a deferred navigation to the item's URL.
    void OpenItem(QListWidgetItem* item);

    // The role under which an item keeps its child's URL.
    static constexpr int URLRole = Qt::UserRole + 1;

private:
    QPointer<QListWidget> FListView;
    TViewStyle FViewStyle = TViewStyle::Report;
};
