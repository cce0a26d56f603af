/*
 * Checks that actions, the bar items showing them and the Qt controls behind those items keep in
 * step. A test adds actions to the manager, hangs items for them on the tool bars or the menu bar,
 * and calls Rebuild before it reads Control(). It then changes the action or triggers a control
 * and looks at the effect on the other side. Tests about checking and handlers need no controls
 * and run their actions directly through Execute.
 */
#include "platform/ui/actions/ActionManager.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using lw::ui::Action;
using lw::ui::ActionBar;
using lw::ui::ActionBarItem;
using lw::ui::ActionManager;
using lw::ui::NotifyEvent;

namespace {

// A window with an action manager, two tool bars and a main menu bar.
struct Host {
    Host()
    {
        Window.addToolBar(Standard);
        Window.addToolBar(View);
        Window.setMenuBar(Menu);
        StandardBar = Manager->AddBar(Standard);
        ViewBar = Manager->AddBar(View);
        MenuBar = Manager->AddBar(Menu);
    }
    // Belongs between adding the items and reading their Control(); later changes to an action
    // reach the controls without it.
    void Rebuild()
    {
        for (const auto& bar : Manager->ActionBars())
            bar->RebuildControls();
    }

    // Declared first because the members below take its address and are initialised in this order.
    // As their Qt parent it deletes the tool bars and the menu bar, so Host does not free them.
    QMainWindow Window;
    ActionManager* Manager = new ActionManager(&Window);
    QToolBar* Standard = new QToolBar(&Window);
    QToolBar* View = new QToolBar(&Window);
    QMenuBar* Menu = new QMenuBar(&Window);
    ActionBar* StandardBar = nullptr;
    ActionBar* ViewBar = nullptr;
    ActionBar* MenuBar = nullptr;
};

// Records each run with the action's checked state as the handler saw it.
struct Recorder : QObject {
    // The cast is unchecked, so this handler fits only events whose sender is an Action.
    void Run(QObject* sender) { Seen.push_back(static_cast<Action*>(sender)->Checked()); }
    std::vector<bool> Seen;
};

}  // namespace

TEST(ActionModel, AnAutoCheckActionFlipsBeforeItsHandlerRuns)
{
    Host host;
    Recorder recorder;
    Action* pane = host.Manager->AddAction(QStringLiteral("aNavigationPane"), QStringLiteral("Navigation Pane"));
    pane->SetAutoCheck(true);
    pane->SetOnExecute(NotifyEvent(&recorder, &Recorder::Run));
    EXPECT_TRUE(pane->Execute());
    EXPECT_TRUE(pane->Execute());
    // The action starts unchecked: the first run flips it to true, the second back to false, both
    // before the handler looks.
    EXPECT_EQ(recorder.Seen, (std::vector<bool>{true, false}));

    pane->SetEnabled(false);
    EXPECT_FALSE(pane->Execute());   // a disabled action does nothing
    EXPECT_EQ(recorder.Seen.size(), 2u);
    pane->SetEnabled(true);
    pane->SetOnExecute({});
    EXPECT_FALSE(pane->Execute());   // nor does one without a handler, past its check
    // The action was unchecked after its two runs, and the last Execute flipped it. Had the
    // disabled call flipped it too, it would be unchecked now.
    EXPECT_TRUE(pane->Checked());
}

TEST(ActionModel, CheckingAnActionOfAGroupUnchecksTheOthersAndKeepsItChecked)
{
    Host host;
    Action* large = host.Manager->AddAction(QStringLiteral("aLargeIcons"));
    Action* small = host.Manager->AddAction(QStringLiteral("aSmallIcons"));
    Action* list = host.Manager->AddAction(QStringLiteral("aList"));
    Action* other = host.Manager->AddAction(QStringLiteral("aSearchBar"));
    for (Action* action : {large, small, list}) {
        action->SetAutoCheck(true);
        action->SetGroupIndex(1);
    }
    // Has no group set, so its check must survive the changes within group 1.
    other->SetChecked(true);
    const auto checked = [&] {
        return std::vector<bool>{large->Checked(), small->Checked(), list->Checked(), other->Checked()};
    };

    large->Execute();
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false, true}));
    small->Execute();
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, true}));
    small->Execute();   // a checked action of a group stays checked
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, true}));
    // Setting the check directly obeys the group just as Execute does.
    list->SetChecked(true);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, true}));
}

TEST(ActionModel, AnItemHidesWhileItsActionStaysVisibleInAnotherBar)
{
    Host host;
    Action* remove = host.Manager->AddAction(QStringLiteral("aDelete"), QStringLiteral("&Delete"));
    ActionBarItem* shown = host.StandardBar->AddItem(remove);
    ActionBarItem* hidden = host.ViewBar->AddItem(remove);
    hidden->SetVisible(false);
    host.Rebuild();
    // isVisible is false for the widgets of a window not yet shown, so the checks below need this.
    host.Window.show();
    QWidget* shownButton = host.Standard->widgetForAction(shown->Control());
    QWidget* hiddenButton = host.View->widgetForAction(hidden->Control());
    ASSERT_TRUE(shownButton && hiddenButton);
    EXPECT_TRUE(shownButton->isVisible());
    EXPECT_FALSE(hiddenButton->isVisible());

    remove->SetEnabled(false);   // the hidden item still follows the action
    EXPECT_FALSE(hidden->Control()->isEnabled());
    remove->SetVisible(false);
    EXPECT_FALSE(shownButton->isVisible());
    remove->SetVisible(true);
    QCoreApplication::processEvents();   // the tool bar lays its buttons out again
    EXPECT_TRUE(shownButton->isVisible());
    // A button shows when both its action and its item are visible; bringing the action back must
    // not undo the item's own setting.
    EXPECT_FALSE(hiddenButton->isVisible());
}

TEST(ActionModel, AnItemMayShowItsOwnCaption)
{
    Host host;
    Action* payment = host.Manager->AddAction(QStringLiteral("aNew_frmReceivePaymentsFromCustomer"),
                                              QStringLiteral("Customer Payment"));
    // An item without an action serves here as the head of a menu.
    ActionBarItem* file = host.MenuBar->AddItem();
    file->SetCaption(QStringLiteral("&File"));
    ActionBarItem* inMenu = file->AddItem(payment);
    ActionBarItem* button = host.StandardBar->AddItem(payment);
    button->SetCaption(QStringLiteral("New"));
    host.Rebuild();

    EXPECT_EQ(button->Control()->iconText(), QStringLiteral("New"));
    EXPECT_EQ(inMenu->Control()->text(), QStringLiteral("Customer Payment"));
    ASSERT_TRUE(file->Menu());
    EXPECT_EQ(file->Menu()->actions(), QList<QAction*>{inMenu->Control()});
    payment->SetCaption(QStringLiteral("Payment"));
    // A caption set on the item wins over later changes of the action; the menu item has none of
    // its own and follows.
    EXPECT_EQ(button->Control()->iconText(), QStringLiteral("New"));
    EXPECT_EQ(inMenu->Control()->text(), QStringLiteral("Payment"));

    int runs = 0;
    payment->SetOnExecute(NotifyEvent(nullptr, [&](QObject*) { ++runs; }));
    inMenu->Control()->trigger();
    button->Control()->trigger();
    EXPECT_EQ(runs, 2);
}

TEST(ActionModel, AKeyCarriedByTwoActionsRunsOnlyTheFirst)
{
    Host host;
    Action* window = host.Manager->AddAction(QStringLiteral("aNewNavigatorWindow"), QStringLiteral("New &Navigator Window"));
    Action* add = host.Manager->AddAction(QStringLiteral("aAdd"), QStringLiteral("&Add"));
    QStringList runs;
    for (Action* action : {window, add}) {
        action->SetShortCut(QKeySequence(QStringLiteral("Ctrl+N")));
        action->SetOnExecute(NotifyEvent(nullptr, [&runs](QObject* sender) { runs << sender->objectName(); }));
    }
    ActionBarItem* edit = host.MenuBar->AddItem();
    edit->SetCaption(QStringLiteral("&Edit"));
    // The add action gets its menu item before window gets any, yet window runs first, so the
    // order of the items does not decide. Two enabled QActions holding one key would be ambiguous
    // to Qt, and neither would run.
    ActionBarItem* addItem = edit->AddItem(add);
    host.StandardBar->AddItem(window);
    host.StandardBar->AddItem(add);
    host.Rebuild();
    host.Window.show();
    host.Window.activateWindow();
    // The shortcut is matched against the active window, so the key presses below mean nothing
    // until this holds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window));

    EXPECT_EQ(addItem->Control()->text(), QStringLiteral("&Add\t") + QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText));
    QTest::keyClick(&host.Window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, QStringList{QStringLiteral("aNewNavigatorWindow")});

    host.Manager->RemoveAction(window);   // the key passes to the next carrier
    QTest::keyClick(&host.Window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, (QStringList{QStringLiteral("aNewNavigatorWindow"), QStringLiteral("aAdd")}));
}

TEST(ActionModel, AHandlerWhoseObjectIsGoneRunsNothing)
{
    Host host;
    Action* refresh = host.Manager->AddAction(QStringLiteral("aRefresh"));
    auto recorder = std::make_unique<Recorder>();
    refresh->SetOnExecute(NotifyEvent(recorder.get(), &Recorder::Run));
    EXPECT_TRUE(refresh->Execute());
    recorder.reset();
    // The handler still counts as set after its object is gone; the result of Execute is what
    // tells that nothing ran.
    EXPECT_TRUE(static_cast<bool>(refresh->OnExecute()));
    EXPECT_FALSE(refresh->Execute());
}

TEST(ActionModel, ACommandMayFreeItsOwnActionAndItem)
{
    Host host;
    Action* window = host.Manager->AddAction(QStringLiteral("aWindow1"), QStringLiteral("&1 Customers"));
    ActionBarItem* menu = host.MenuBar->AddItem();
    menu->SetCaption(QStringLiteral("&Window"));
    ActionBarItem* entry = menu->AddItem(window);
    host.Rebuild();
    // Like the window list, which frees its commands and entries while one of them runs.
    window->SetOnExecute(NotifyEvent(nullptr, [&](QObject*) {
        // Both calls happen while the control's trigger is still on the stack, and the item goes
        // before the action it shows.
        menu->ClearItems();
        host.Manager->RemoveAction(window);
    }));
    entry->Control()->trigger();
    // Neither window nor entry may be used past the trigger, so the checks ask the menu and the
    // manager.
    EXPECT_TRUE(menu->Items().empty());
    EXPECT_EQ(host.Manager->FindAction(QStringLiteral("aWindow1")), nullptr);
}
