/*
 * Mirrors a tree of items into Qt: each item owns a QAction, plus a QMenu once it has children,
 * and the bar places the top items in its widget. Sync copies properties from the Action to the
 * QAction, while Rebuild also brings menus and their order up to date. Adding an item changes only
 * the tree, so RebuildControls must follow before it shows. A click travels the other way, from
 * the QAction to the Action's Execute, and is followed by a Sync.
 */
#include "platform/ui/actions/ActionBar.h"

#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace lw::ui {

namespace {

// After a removal the loop steps past the next character, which is how the second "&" of a pair
// survives: "&Save && Exit" gives "Save & Exit".
QString WithoutAccelerators(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);  // "&&" keeps one "&"
    }
    return text;
}

// Puts the actions in the widget in this order, touching it only when they differ,
// so a rebuild from inside one of its own commands changes nothing that runs.
void Place(QWidget* widget, const QList<QAction*>& actions)
{
    // Two empty lists are not compared: Qt would hand memcmp a null pointer.
    const QList<QAction*> current = widget->actions();
    if (current.size() == actions.size() && (actions.isEmpty() || current == actions))
        return;
    // Qt appends added actions at the end, so a new order needs all of them taken out first.
    for (QAction* action : widget->actions())
        widget->removeAction(action);
    widget->addActions(actions);
}

QList<QAction*> ControlsOf(const std::vector<std::unique_ptr<ActionBarItem>>& items)
{
    QList<QAction*> actions;
    for (const auto& item : items)
        actions.append(item->Control());
    return actions;
}

}  // namespace

ActionBarItem::ActionBarItem(ActionBar* bar, ActionBarItem* parent)
    : FBar(bar), FParent(parent), FControl(std::make_unique<QAction>())
{
    QObject::connect(FControl.get(), &QAction::triggered, [this] { Triggered(); });
}

// Children go first, while the menu that shows them still exists, then the item's own QAction
// before the remaining members.
ActionBarItem::~ActionBarItem()
{
    FItems.clear();
    FControl.reset();
}

// Makes no connection to the action; its later changes arrive through SyncItems.
void ActionBarItem::SetAction(Action* action)
{
    FAction = action;
    Sync();
}

void ActionBarItem::SetCaption(const QString& caption)
{
    FCaption = caption;
    Sync();
}

// A caption set on the item wins over that of its action; an empty one means the action's is used.
QString ActionBarItem::DisplayCaption() const
{
    if (!FCaption.isEmpty() || !FAction)
        return FCaption;
    return FAction->Caption();
}

void ActionBarItem::SetVisible(bool visible)
{
    FVisible = visible;
    Sync();
}

void ActionBarItem::SetShowCaption(bool show)
{
    FShowCaption = show;
    Sync();
}

bool ActionBarItem::Shown() const
{
    return FVisible && (!FAction || FAction->Visible());
}

// The item belongs to this one, and the pointer holds until RemoveItem, ClearItems or the parent's
// end. Adding more items does not move it.
ActionBarItem* ActionBarItem::AddItem(Action* action)
{
    FItems.push_back(std::make_unique<ActionBarItem>(FBar, this));
    ActionBarItem* item = FItems.back().get();
    item->SetAction(action);
    return item;
}

ActionBarItem* ActionBarItem::AddSeparator()
{
    ActionBarItem* item = AddItem();
    item->FSeparator = true;
    item->FControl->setSeparator(true);
    return item;
}

// Looks among direct children only and ignores any other item. A found item is destroyed together
// with its whole subtree.
void ActionBarItem::RemoveItem(ActionBarItem* item)
{
    const auto found = std::find_if(FItems.begin(), FItems.end(), [item](const auto& own) { return own.get() == item; });
    if (found != FItems.end())
        FItems.erase(found);
}

void ActionBarItem::ClearItems()
{
    FItems.clear();
}

// Safe to repeat, since it derives everything from the current state. Without an action the item
// is enabled, uncheckable and has no icon.
void ActionBarItem::Sync()
{
    QAction& control = *FControl;
    if (FSeparator) {
        control.setVisible(FVisible);
        return;
    }
    const QString caption = DisplayCaption();
    const bool inMenu = FParent && FParent->FParent;   // below the top level
    QString text = caption;
    // Qt menus draw the text after a tab in the short-cut column. The key is only displayed; the
    // QAction itself gets no short-cut here.
    if (inMenu && FAction && !FAction->ShortCut().isEmpty())
        text += QLatin1Char('\t') + FAction->ShortCut().toString(QKeySequence::NativeText);
    control.setText(text);
    control.setIconText(WithoutAccelerators(caption));
    control.setToolTip(FAction && !FAction->Hint().isEmpty() ? FAction->Hint() : WithoutAccelerators(caption));
    // QAction tells its menus and bars of every icon set, the same one too: a rebuild
    // of a whole menu bar would lay every menu out again.
    const QIcon icon = FAction && FBar ? FBar->Manager()->Image(FAction->ImageIndex()) : QIcon();
    if (icon.cacheKey() != control.icon().cacheKey())
        control.setIcon(icon);
    control.setEnabled(!FAction || FAction->Enabled());
    // Must come before setChecked, which a QAction ignores while it is not checkable. A checked
    // action counts as checkable even without AutoCheck, or its mark would not show.
    control.setCheckable(FAction && (FAction->AutoCheck() || FAction->Checked()));
    control.setChecked(FAction && FAction->Checked());
    control.setVisible(Shown());
    // A tool bar left with no visible button lays nothing out and would keep this one.
    auto* toolBar = FParent && !FParent->FParent && FBar ? qobject_cast<QToolBar*>(FBar->Control()) : nullptr;
    if (toolBar && !Shown()) {
        if (QWidget* button = toolBar->widgetForAction(&control))
            button->hide();
    }
}

// Works depth first, so submenus are complete before this menu is filled. The menu is kept between
// rebuilds as long as there are children.
void ActionBarItem::Rebuild()
{
    Sync();
    if (FItems.empty()) {
        // Detached before it is destroyed, and only if there is one, which spares the QAction a
        // needless change.
        if (FControl->menu<QMenu*>())
            FControl->setMenu(static_cast<QMenu*>(nullptr));
        FMenu.reset();
        return;
    }
    if (!FMenu) {
        FMenu = std::make_unique<QMenu>();
        FControl->setMenu(FMenu.get());
    }
    for (const auto& item : FItems)
        item->Rebuild();
    Place(FMenu.get(), ControlsOf(FItems));
    QStyle* style = FBar->Manager()->Style();
    if (style && FMenu->style() != style)
        FMenu->setStyle(style);
}

void ActionBarItem::Triggered()
{
    // The command may free this item (a rebuilt window list): touch it only while
    // its QAction lives.
    QPointer<QAction> alive = FControl.get();
    if (QPointer<Action> action = FAction.data())
        action->Execute();
    // A checkable QAction flips itself on a click, whatever the command decides. If a checked
    // action of a group is clicked, Qt clears the mark while Execute keeps the action checked, and
    // Sync restores it.
    if (alive)
        Sync();
}

// The root is never shown: it only holds the top items, which are recognised by having a parent
// but no grandparent.
ActionBar::ActionBar(ActionManager* manager, QWidget* control)
    : FManager(manager), FControl(control), FRoot(this, nullptr)
{
}

ActionBar::~ActionBar() = default;

void ActionBar::SetVisible(bool visible)
{
    FVisible = visible;
    ApplyVisibility();
}

void ActionBar::SetControlVisible(bool visible)
{
    FControlVisible = visible;
    ApplyVisibility();
}

// Two independent switches must both be on, so turning one back on does not reveal a bar the other
// hides.
void ActionBar::ApplyVisibility()
{
    if (FControl)
        FControl->setVisible(FVisible && FControlVisible);
}

ActionBarItem* ActionBar::AddItem(Action* action)
{
    return FRoot.AddItem(action);
}

ActionBarItem* ActionBar::AddSeparator()
{
    return FRoot.AddSeparator();
}

// The order matters: Place creates the tool buttons, so styling and AdjustButtons can only reach
// them afterwards.
void ActionBar::RebuildControls()
{
    if (!FControl)
        return;
    for (const auto& item : Items())
        item->Rebuild();
    Place(FControl, ControlsOf(Items()));
    if (QStyle* style = FManager->Style()) {
        // Qt does not pass a widget's style on to its children.
        QList<QWidget*> widgets = FControl->findChildren<QWidget*>();
        widgets.append(FControl.data());
        for (QWidget* widget : widgets) {
            if (widget->style() != style)
                widget->setStyle(style);
        }
    }
    AdjustButtons(Items());
}

void ActionBar::AdjustButtons(const std::vector<std::unique_ptr<ActionBarItem>>& items)
{
    auto* toolBar = qobject_cast<QToolBar*>(FControl.data());
    if (!toolBar)
        return;
    for (const auto& item : items) {
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(item->Control()));
        // Separators and items without a tool button are passed over.
        if (!button)
            continue;
        button->setToolButtonStyle(item->ShowCaption() ? toolBar->toolButtonStyle() : Qt::ToolButtonIconOnly);
        // With an action, the button runs it and a separate arrow opens the menu; without one, the
        // whole button opens the menu.
        if (item->Menu())
            button->setPopupMode(item->GetAction() ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
}

// Updates properties without touching menus or order. A null action refreshes every item;
// otherwise all items showing the action are updated, at any depth, as one action may appear
// several times.
void ActionBar::SyncItems(const Action* action)
{
    const std::function<void(const std::vector<std::unique_ptr<ActionBarItem>>&)> sync = [&](const auto& items) {
        for (const auto& item : items) {
            if (!action || item->GetAction() == action)
                item->Sync();
            // Goes down even when the item itself does not match, because its children may.
            sync(item->Items());
        }
    };
    sync(Items());
}

}  // namespace lw::ui
