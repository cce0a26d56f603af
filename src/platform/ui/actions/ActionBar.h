#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include <QWidget>

class QAction;
class QMenu;

namespace lw::ui {

class Action;
class ActionBar;
class ActionManager;

// An entry of an action bar: an action (or none), its own caption, Tag, visibility
// and sub-items (a menu). It is its own QAction in the control, kept in step with
// the action, so one action may show in one bar and be hidden in another.
class ActionBarItem {
public:
    ActionBarItem(ActionBar* bar, ActionBarItem* parent);
    ~ActionBarItem();
    ActionBarItem(const ActionBarItem&) = delete;
    ActionBarItem& operator=(const ActionBarItem&) = delete;

    ActionBar* Bar() const { return FBar; }
    ActionBarItem* Parent() const { return FParent; }

    Action* GetAction() const { return FAction.data(); }
    void SetAction(Action* action);
    // The item's own caption; empty: the action's.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QString DisplayCaption() const;
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // A tool-bar button without caption shows its picture only.
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool show);
    bool Separator() const { return FSeparator; }
    // Shown while the item and its action are visible.
    bool Shown() const;

    // Sub-items; they reach the control with the bar's next RebuildControls.
    ActionBarItem* AddItem(Action* action = nullptr);
    ActionBarItem* AddSeparator();
    const std::vector<std::unique_ptr<ActionBarItem>>& Items() const { return FItems; }
    void RemoveItem(ActionBarItem* item);
    void ClearItems();

    // The item's QAction in the control (a menu entry or a bar button).
    QAction* Control() const { return FControl.get(); }
    QMenu* Menu() const { return FMenu.get(); }

    // Copies the action's and the item's state into the QAction.
    void Sync();
    // Places the sub-items' QActions in the item's menu, in order, recursively.
    void Rebuild();

private:
    void Triggered();

    ActionBar* FBar;
    ActionBarItem* FParent;
    QPointer<Action> FAction;
    QString FCaption;
    int FTag = 0;
    bool FVisible = true;
    bool FShowCaption = true;
    bool FSeparator = false;
    std::vector<std::unique_ptr<ActionBarItem>> FItems;
    std::unique_ptr<QAction> FControl;
    std::unique_ptr<QMenu> FMenu;
};

// A bar of an action manager: a control (a tool bar or the main menu bar) and its
// top-level items. The bar entry and the control each have a visible flag; the control
// shows while both are set.
class ActionBar {
public:
    ActionBar(ActionManager* manager, QWidget* control);
    ~ActionBar();
    ActionBar(const ActionBar&) = delete;
    ActionBar& operator=(const ActionBar&) = delete;

    ActionManager* Manager() const { return FManager; }
    QWidget* Control() const { return FControl.data(); }

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool ControlVisible() const { return FControlVisible; }
    void SetControlVisible(bool visible);

    // Top-level items; they reach the control with the next RebuildControls.
    ActionBarItem* AddItem(Action* action = nullptr);
    ActionBarItem* AddSeparator();
    const std::vector<std::unique_ptr<ActionBarItem>>& Items() const { return FRoot.Items(); }
    void RemoveItem(ActionBarItem* item) { FRoot.RemoveItem(item); }
    void ClearItems() { FRoot.ClearItems(); }

    // Re-syncs the control from the items: their order, sub-menus, states and the
    // manager's style.
    void RebuildControls();
    // Copies the state of every item showing the action (all items when nullptr).
    void SyncItems(const Action* action);

private:
    void ApplyVisibility();
    void AdjustButtons(const std::vector<std::unique_ptr<ActionBarItem>>& items);

    ActionManager* FManager;
    QPointer<QWidget> FControl;
    bool FVisible = true;
    bool FControlVisible = true;
    ActionBarItem FRoot;
};

}  // namespace lw::ui
