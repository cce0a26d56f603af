#pragma once

#include "platform/ui/app/IDBInfo.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class TDynaMethod;
class TEzAggregableObject;
class TListMenuActions;
class TObjListDefRes;
class TObjListViewAdapter;
class TObjectListProvider;
class TObjectListRowDelegate;
namespace lw::ui {
class Action;
class ActionManager;
class OwnerDataView;
}  // namespace lw::ui

// One list of business objects as a navigator page: the objects of the list
// definition named by the list name in an owner-data list view, a search bar that
// filters (flat lists) or locates rows (trees), and the commands New, Edit, Delete,
// Refresh, Show All, Hierarchical/Flat and Account Information.
class TfrmObjectListsContent : public QWidget, public IDBInfo {
    Q_OBJECT
public:
    // Embedded: a borderless child form (the content handler always passes true).
    // Loads the definition; a definition that cannot be loaded goes to the program's
    // exception handler and the window opens empty.
    TfrmObjectListsContent(QWidget* owner, bool embedded, bool tree, const QString& listName);
    ~TfrmObjectListsContent() override;

    const QString& ListName() const { return FListName; }
    bool TreeDisplay() const { return FTreeDisplay; }
    TObjectListProvider* Provider() const { return FProvider.get(); }
    TObjListDefRes* ListDef() const { return FListDef.get(); }
    const QString& AppliedFilter() const { return FAppliedFilter; }
    bool FilterMode() const { return FFilterMode; }
    bool InactiveAllowed() const { return FInactiveAllowed; }
    void SetInactiveAllowed(bool value) { FInactiveAllowed = value; }
    TObjectListRowDelegate* RowDelegate() const { return FRowDelegate; }

    // The selected row's object (nullptr when none).
    TEzAggregableObject* SelectedObject() const;
    bool HasSelection() const;
    bool CanDeleteSelected() const;
    bool CanEditSelected() const;
    bool IsDocumentSelected() const;
    bool Hierarchical() const;

    // Refresh, hide the inactive objects of a flat list, select row 0, count (once).
    void FormShow();
    QString BuildFilter() const;
    void UpdateTreeLook();
    void UpdateRecordCount();
    void SetDependenciesEnabled();

    // The commands (menu items and the main window's actions reach them).
    void miRefreshClick();
    void miAddClick();
    void miEditClick();
    void miDeleteClick();
    void miShowDependenciesClick();
    void miShowAllClick();
    void miSearchBarClick();
    void miHideSearchBarClick();
    void miAccountInformationClick();
    void cbxShowAllClick();
    void btnSearchClick();
    void btnClearClick();
    void btnUseFilterClick();
    void btnTreeFlatClick();
    void btnAdvancedClick();
    void edtSearchChange();
    void cbSerchRefreshTimer();
    void pmEditPopup();
    // A main-window command of the pop-up (Add, Edit, Delete): the items are prepared
    // for the current row first, then the item runs when it is enabled; the command
    // follows the item's state, so one that cannot run is left disabled.
    void RunMainCommand(QAction* item, lw::ui::Action* command);
    void lvListColumnClick(int column);
    // A definition's menu item: runs the permitted operation it names (none today).
    void MenuActionClick(TDynaMethod* method);

    QString GetDBInfo() override;

    // Components (named as the program names them).
    QFrame* pnlSearchBar = nullptr;
    QComboBox* cbSearchFields = nullptr;
    QLineEdit* edtSearch = nullptr;
    QToolBar* ActionToolBar1 = nullptr;
    QCheckBox* cbxShowAll = nullptr;
    lw::ui::OwnerDataView* lvList = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QMenu* pmEdit = nullptr;
    QAction* miRefresh = nullptr;
    QAction* miShowDependencies = nullptr;
    QAction* miAdd = nullptr;
    QAction* miEdit = nullptr;
    QAction* miDelete = nullptr;
    QAction* miShowAll = nullptr;
    QAction* miSearchBar = nullptr;
    QAction* N3 = nullptr;
    QAction* miAccountInformation = nullptr;
    QMenu* pmSearchBar = nullptr;
    QAction* miHideSearchBar = nullptr;
    QMenu* pmActions = nullptr;
    QMenu* pmReports = nullptr;
    QTimer* cbSerchRefresh = nullptr;
    lw::ui::ActionManager* ActionManager = nullptr;
    lw::ui::Action* aTreeLook = nullptr;
    lw::ui::Action* aClear = nullptr;
    lw::ui::Action* aSearch = nullptr;
    lw::ui::Action* aFilter = nullptr;
    lw::ui::Action* aAdvSearch = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildComponents();
    void FormCreate();
    void FormClose();
    void SelectRow(int row);
    void lvListSelectItem();
    void lvListDataFind(const QString& text);
    // The pop-up menu item of a list key (F5, Ctrl+N, Ctrl+E, Ctrl+D); nullptr for another key.
    QAction* ItemOfKey(const QKeyEvent& key) const;
    void RunItem(QAction* item);
    int RowCount() const;
    lw::ui::Action* MainAction(const QString& name) const;

    QString FListName;
    bool FTreeDisplay = false;
    QString FAppliedFilter;
    bool FFilterMode = false;
    bool FInactiveAllowed = false;
    qint64 FLastKeyTick = 0;
    bool FShown = false;
    bool FShowing = false;   // FormShow is running: it selects the first row itself
    bool FClosed = false;
    std::unique_ptr<TObjListViewAdapter> FAdapter;
    std::unique_ptr<TObjectListProvider> FProvider;
    std::unique_ptr<TListMenuActions> FActionsMenu;
    std::unique_ptr<TListMenuActions> FReportsMenu;
    std::unique_ptr<TObjListDefRes> FListDef;
    TObjectListRowDelegate* FRowDelegate = nullptr;
};
