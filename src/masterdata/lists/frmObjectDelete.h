#pragma once

// "Dependencies of ...": what still depends on an object the user deletes, grouped by
// link. The user edits or deletes the dependents, then deletes the object or sets it
// inactive; in view-only mode the window only shows.

#include "platform/core/Variant.h"
#include "platform/ui/app/IDBInfo.h"

#include <QDialog>

class IObjectDestroyer;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TDependenceInfo;
class TEzAggregableObject;
class TObjectDestroyer;
namespace lw::ui {
class OwnerDataView;
}

class TfrmObjectDelete : public QDialog, public IDBInfo {
    Q_OBJECT
public:
    // The window over the destroyer, which it borrows (the manager keeps it until the
    // window is gone); raises when the destroyer is not a TObjectDestroyer.
    static TfrmObjectDelete* CreateForDestroyer(QWidget* owner, bool viewOnly, IObjectDestroyer* destroyer);
    ~TfrmObjectDelete() override;

    QString GetDBInfo() override;

    TObjectDestroyer* Destroyer() const { return FDestroyer; }
    bool ViewOnly() const { return FViewOnly; }
    // The selected link and object; nullptr when none.
    TDependenceInfo* SelectedLink() const;
    TEzAggregableObject* SelectedObject() const;
    // Prepares the popup menu's items for the current selection (as its opening does).
    void PopupMenu1Popup();

    void btnDeleteClick();
    void btnActiveClick();
    void miEditClick();
    void miDeleteClick();
    void miRefreshClick();
    void miShowDependenciesClick();

    QLabel* lblMessage = nullptr;
    lw::ui::OwnerDataView* lvCollections = nullptr;
    lw::ui::OwnerDataView* lvObjects = nullptr;
    QPushButton* btnActive = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCancel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* miEdit = nullptr;
    QAction* miDelete = nullptr;
    QAction* miRefresh = nullptr;
    QAction* miShowDependencies = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TLinkModel;
    class TObjectModel;

    TfrmObjectDelete(QWidget* owner, bool viewOnly, TObjectDestroyer* destroyer);
    void BuildControls();
    void LinkSelected();
    // Reloads the selected link's objects and selects the object with that id again.
    void ReloadLink(const Variant& selectID);
    void RefreshLinks();
    int RowOfID(const Variant& id) const;
    // The selected object may be deleted from here by the delete rule.
    bool RuleAllowsDelete(TEzAggregableObject* object) const;

    TObjectDestroyer* FDestroyer;
    bool FViewOnly;
    bool FShown = false;
    TLinkModel* FLinks = nullptr;
    TObjectModel* FObjects = nullptr;
};
