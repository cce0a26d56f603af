/*
 * Checks how handlers lend their methods to a main window's commands and how the commands are
 * released again. Host builds a small window with bars and a TClientActionManager, and the
 * handlers created on it add records that name the actions they serve. Activate binds those
 * records and Deactivate releases them, while the recording handlers write to the log in Host,
 * which shows who served a command. The table of cases runs with a new Host for each one, and a
 * separate test covers errors raised during binding and release. Handlers must be freed before the
 * Host they were made on.
 */
#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"
#include "ShellFixture.h"

#include "controls/bars/ActionBarEx.h"
#include "platform/core/Exception.h"
#include "platform/ui/actions/ActionManager.h"

#include <QMainWindow>
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using lw::ui::Action;
using lw::ui::ActionBar;
using lw::ui::ActionBarItem;
using lw::ui::NotifyEvent;

// A view's handler that logs "<id>:<action>" for each command it serves and keeps the
// actions named in Disabled disabled.
class TRecordingHandler : public TClientActionHandler {
public:
    // The log is kept by reference, so several handlers share one list in the order they run, and
    // that list must outlive them. The id tells apart handlers that share a handler name or an
    // action.
    TRecordingHandler(TClientActionManager* manager, const QString& handlerName, const QString& id,
                      QStringList actions, QStringList& log)
        : TClientActionHandler(manager, handlerName), FId(id), FActions(std::move(actions)), FLog(log)
    {
    }
    void Initialize() override
    {
        // The guard keeps a repeated call from adding the same records twice. The records are
        // added before the base class does its own part.
        if (!Initialized()) {
            for (const QString& name : FActions)
                AddRecord(TClentActionRecord(name, NotifyEvent(this, [this](QObject* sender) {
                    // The name comes from the sender and not from the record, so the log shows
                    // which action really reached the handler.
                    FLog << FId + QLatin1Char(':') + sender->objectName();
                })));
        }
        TClientActionHandler::Initialize();
    }
    void UpdateAction(Action* action) override
    {
        // The base class goes first because it may enable the action; in the other order it could
        // undo the disabling below.
        TClientActionHandler::UpdateAction(action);
        if (Disabled.contains(action->Name()))
            action->SetEnabled(false);
    }
    // Read whenever an action is updated, so a test fills it before Activate for it to count
    // during binding.
    QStringList Disabled;

private:
    QString FId;
    QStringList FActions;
    QStringList& FLog;
};

// A handler whose state cannot be read.
class TFailingHandler : public TClientActionHandler {
public:
    using TClientActionHandler::TClientActionHandler;
    void Initialize() override
    {
        // One record with an empty event is enough: activation then has an action to update, and
        // the update is where the exception comes from.
        if (!Initialized())
            AddRecord(TClentActionRecord(QStringLiteral("aRefresh"), NotifyEvent()));
        TClientActionHandler::Initialize();
    }
    void UpdateAction(Action*) override { throw lw::Exception(QStringLiteral("state lost")); }
};

namespace {

// A style that fails to dress a control once armed.
struct FailingStyle : QProxyStyle {
    using QProxyStyle::polish;
    // Overriding one polish would hide the overloads for palettes and applications; the using
    // declaration above keeps them visible.
    void polish(QWidget* widget) override
    {
        if (Fail)
            throw lw::Exception(QStringLiteral("no style"));
        QProxyStyle::polish(widget);
    }
    // Off at first, so the style can be installed and used normally until a test wants the
    // failure.
    bool Fail = false;
};

using lw::test::RaisedText;

// The main window's commands as far as the binding goes: tbStandart ("New" with Tag
// 4096, Print, Refresh, Back), tbView (Refresh again, hidden items for Export and
// Zoom), tbSort (two page commands, disabled) and a main menu bar whose File menu
// holds the menu-only command.
struct Host {
    // Actions come first, then their tags and states, then the bars that refer to them. The
    // controls are built last, when the bars have their items.
    Host()
    {
        // aNavigationStart is listed twice on purpose: two actions of one name are what the
        // ExecuteAction case needs.
        for (const char* name : {"aNewNavigatorWindow", "aNavigationStart", "aNew", "aPrint", "aRefresh", "aBack",
                                 "aExport", "aZoom", "aMenuOnly", "aFirstPage", "aLastPage", "aNew_CDECustomer",
                                 "aNew_CDEVendor", "aNew_CDECustomer_doc", "aNavigationStart"})
            Actions.AddAction(QString::fromLatin1(name), QString::fromLatin1(name));
        // Tag 128 marks the commands that keep their handler after a release; aRefresh is left
        // without it and is cleared instead.
        for (const char* name : {"aNew", "aExport", "aZoom", "aNewNavigatorWindow", "aNew_CDECustomer",
                                 "aNew_CDEVendor", "aNew_CDECustomer_doc"})
            Find(name)->SetTag(128);
        // Disabled from the start, so that a test can see the binding enable them. With both of
        // its commands disabled, tbSort is also the bar that has to hide.
        for (const char* name : {"aFirstPage", "aLastPage", "aNew_CDECustomer", "aNew_CDEVendor", "aNew_CDECustomer_doc"})
            Find(name)->SetEnabled(false);

        ActionBar* standard = Actions.AddBar(Standard);
        New = standard->AddItem(Find("aNew"));
        // This tag marks the item as one that BindNewAction may point at another command.
        New->SetTag(TClientActionManager::NewItemTag);
        for (const char* name : {"aPrint", "aRefresh", "aBack"})
            standard->AddItem(Find(name));
        ActionBar* view = Actions.AddBar(View);
        view->AddItem(Find("aRefresh"));
        // The items are hidden but still top-level, so their actions can be bound: aExport is
        // served in the Tag-128 case.
        for (const char* name : {"aExport", "aZoom"})
            view->AddItem(Find(name))->SetVisible(false);
        Sort = Actions.AddBar(SortBar);
        for (const char* name : {"aFirstPage", "aLastPage"})
            Sort->AddItem(Find(name));
        Menu = Actions.AddBar(MenuBar);
        // An item without an action of its own. The two commands below it are on the second level,
        // which binding does not reach; aPrint is also a top-level item of tbStandart.
        ActionBarItem* file = Menu->AddItem();
        file->SetCaption(QStringLiteral("&File"));
        file->AddItem(Find("aMenuOnly"));
        file->AddItem(Find("aPrint"));
        for (const auto& bar : Actions.ActionBars())
            bar->RebuildControls();
    }
    Action* Find(const char* name) const { return Actions.FindAction(QString::fromLatin1(name)); }
    std::unique_ptr<TRecordingHandler> Handler(const QString& handlerName, const QString& id, const QStringList& actions)
    {
        // Owned by the caller, so a case can free a handler at a chosen moment with reset and
        // check what the manager does then.
        return std::make_unique<TRecordingHandler>(&Client, handlerName, id, actions, Log);
    }
    // Runs the action and answers what it logged.
    QStringList Run(const char* name)
    {
        // Cleared first, so the answer holds this run alone. An empty list means that no recording
        // handler served the action.
        Log.clear();
        Find(name)->Execute();
        return Log;
    }

    // Members are built in this order and destroyed in reverse. Actions and the bars take the
    // address of Window, and Client takes that of Actions, so the order must stay.
    QMainWindow Window;
    lw::ui::ActionManager Actions{&Window};
    TActionToolBarEx* Standard = new TActionToolBarEx(&Window);
    TActionToolBarEx* View = new TActionToolBarEx(&Window);
    TActionToolBarEx* SortBar = new TActionToolBarEx(&Window);
    TActionMainMenuBarEx* MenuBar = new TActionMainMenuBarEx(&Window);
    TClientActionManager Client{&Actions};
    ActionBarItem* New = nullptr;
    ActionBar* Sort = nullptr;
    ActionBar* Menu = nullptr;
    QStringList Log;
};

const QStringList Refresh{QStringLiteral("aRefresh")};

}  // namespace

TEST(ClientActions, HandlersBindTheirMethodsToTheWindowsCommands)
{
    struct Case {
        const char* Name;
        std::function<void(Host&)> Run;
    };
    const Case cases[] = {
        {"a second handler of one name deactivates the first",
         [](Host& host) {
             // The first two share a handler name, so activating the second pushes out the first.
             // The tree handler has another name and stays active beside them.
             auto first = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("first"), Refresh);
             auto second = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("second"), Refresh);
             auto tree = host.Handler(QStringLiteral("TreeActions"), QStringLiteral("tree"), {QStringLiteral("aBack")});
             tree->Activate();
             first->Activate();
             second->Activate();
             // The list is in order of activation, and the first handler has left it although
             // nobody deactivated it.
             EXPECT_EQ(host.Client.ActiveHandlers(), (QList<TClientActionHandler*>{tree.get(), second.get()}));
             EXPECT_EQ(host.Run("aRefresh"), QStringList{QStringLiteral("second:aRefresh")});
             second.reset();   // a freed handler is released first
             EXPECT_EQ(host.Client.ActiveHandlers(), QList<TClientActionHandler*>{tree.get()});
             EXPECT_FALSE(host.Find("aRefresh")->OnExecute());
         }},
        {"only top-level items bind, and the handler activated last wins",
         [](Host& host) {
             auto tree = host.Handler(QStringLiteral("TreeActions"), QStringLiteral("tree"),
                                      {QStringLiteral("aBack"), QStringLiteral("aMenuOnly")});
             auto list = host.Handler(QStringLiteral("ListActions"), QStringLiteral("list"), {QStringLiteral("aBack")});
             tree->Activate();
             // aMenuOnly sits below the File item and nowhere on the top level, so the record for
             // it binds nothing.
             EXPECT_FALSE(host.Find("aMenuOnly")->OnExecute());
             EXPECT_EQ(host.Run("aBack"), QStringList{QStringLiteral("tree:aBack")});
             // The names differ, so both handlers stay active and compete for aBack.
             list->Activate();
             EXPECT_EQ(host.Run("aBack"), QStringList{QStringLiteral("list:aBack")});
             list->Deactivate();   // handed back to the handler still active
             EXPECT_EQ(host.Run("aBack"), QStringList{QStringLiteral("tree:aBack")});
         }},
        {"releasing the last handler of a Tag-0 action clears it",
         [](Host& host) {
             auto report = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("report"), Refresh);
             report->Activate();
             EXPECT_TRUE(host.Find("aRefresh")->OnExecute());
             report->Deactivate();
             EXPECT_FALSE(host.Find("aRefresh")->OnExecute());
             EXPECT_EQ(host.Run("aRefresh"), QStringList());
         }},
        {"a Tag-128 action keeps its released handler until that one is freed",
         [](Host& host) {
             auto report = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("report"), {QStringLiteral("aExport")});
             report->Activate();
             report->Deactivate();
             // Deactivated, yet still serving the command, unlike aRefresh in the case above.
             EXPECT_EQ(host.Run("aExport"), QStringList{QStringLiteral("report:aExport")});
             report.reset();
             // The event is still set after its handler is gone, but running it logs nothing and
             // Execute answers false.
             EXPECT_TRUE(host.Find("aExport")->OnExecute());
             EXPECT_EQ(host.Run("aExport"), QStringList());
             EXPECT_FALSE(host.Find("aExport")->Execute());
         }},
        {"a bar of disabled commands hides, never the main menu bar",
         [](Host& host) {
             auto report = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("report"), Refresh);
             // The handler serves aRefresh alone, yet tbSort is hidden: a registration looks at
             // other bars too, not just those with its own commands.
             report->Activate();
             EXPECT_FALSE(host.Sort->Visible());
             EXPECT_FALSE(host.Sort->ControlVisible());
             // The window is not shown in this test, so isVisible would be false either way.
             // isHidden tells whether the bar itself was hidden.
             EXPECT_TRUE(host.SortBar->isHidden());
             EXPECT_TRUE(host.Menu->Visible());   // its items have no action
             EXPECT_FALSE(host.MenuBar->isHidden());
             // One enabled command out of two is enough to bring the bar back at the next
             // registration.
             host.Find("aFirstPage")->SetEnabled(true);
             report->Deactivate();
             EXPECT_FALSE(host.Sort->Visible());   // only a registration looks again
             report->Activate();
             EXPECT_TRUE(host.Sort->Visible());
             EXPECT_FALSE(host.SortBar->isHidden());
         }},
        {"a handler's own state decides what it enables",
         [](Host& host) {
             auto report = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("report"),
                                        {QStringLiteral("aRefresh"), QStringLiteral("aLastPage"), QStringLiteral("aFirstPage")});
             report->Disabled = QStringList{QStringLiteral("aRefresh")};
             report->Activate();
             EXPECT_FALSE(host.Find("aRefresh")->Enabled());
             // aFirstPage and aLastPage start disabled in Host, so activation has to switch them
             // on, while aRefresh is held back by the handler.
             EXPECT_TRUE(host.Find("aFirstPage")->Enabled());
             EXPECT_TRUE(host.Find("aLastPage")->Enabled());
         }},
        {"FindActions lists a command of two bars twice and falls back to the action list",
         [](Host& host) {
             Action* refresh = host.Find("aRefresh");
             // One entry for each top-level item, so the same pointer comes back for tbStandart
             // and for tbView.
             EXPECT_EQ(host.Client.FindActions(QStringLiteral("aRefresh")), (QList<Action*>{refresh, refresh}));
             EXPECT_EQ(host.Client.FindActions(QStringLiteral("aMenuOnly")), QList<Action*>{host.Find("aMenuOnly")});
             // Names are compared with case, and a name that matches nothing gives an empty list.
             EXPECT_TRUE(host.Client.FindActions(QStringLiteral("arefresh")).isEmpty());
         }},
        {"BindNewAction points the New items at the class's command, the last match winning",
         [](Host& host) {
             host.Find("aNew_CDECustomer_doc")->SetOnExecute(NotifyEvent(nullptr, [&host](QObject* sender) {
                 host.Log << sender->objectName();
             }));
             // The name matches as a beginning: it fits aNew_CDECustomer and aNew_CDECustomer_doc
             // but not aNew_CDEVendor. Both matches are enabled, and the New item ends up on the
             // later one.
             host.Client.BindNewAction(QStringLiteral("aNew_CDECustomer"));
             EXPECT_TRUE(host.Find("aNew_CDECustomer")->Enabled());
             EXPECT_TRUE(host.Find("aNew_CDECustomer_doc")->Enabled());
             EXPECT_FALSE(host.Find("aNew_CDEVendor")->Enabled());
             EXPECT_EQ(host.New->GetAction(), host.Find("aNew_CDECustomer_doc"));
             EXPECT_EQ(host.New->Control()->iconText(), QStringLiteral("New"));
             // Triggers the button's own control and not the action, which proves that the control
             // follows the item to its new command.
             host.New->Control()->trigger();
             EXPECT_EQ(host.Log, QStringList{QStringLiteral("aNew_CDECustomer_doc")});
         }},
        {"ExecuteAction runs every action of the name in list order",
         [](Host& host) {
             int order = 0;
             // Walks the list because a lookup by name gives a single action. The number is
             // captured by value, so the first action logs 1 and the second 2, and the log shows
             // the order they ran in.
             for (Action* action : host.Actions.Actions()) {
                 if (action->Name() == QLatin1String("aNavigationStart"))
                     action->SetOnExecute(NotifyEvent(nullptr, [&host, n = ++order](QObject*) { host.Log << QString::number(n); }));
             }
             host.Client.ExecuteAction(QStringLiteral("aNavigationStart"));
             EXPECT_EQ(host.Log, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new Host for each case, so tags, states and bindings do not carry over. The handlers
        // are locals of the case and are gone before the Host is.
        Host host;
        c.Run(host);
    }
}

TEST(ClientActions, ErrorsNameTheHandlersClass)
{
    // Declared before host so that it is destroyed after it, as host's action manager is given a
    // pointer to it.
    FailingStyle style;
    Host host;
    host.Window.show();
    TFailingHandler failing(&host.Client, QStringLiteral("ListActions"));
    // The message names the class of the handler, not the handler name ListActions it was created
    // with.
    EXPECT_EQ(RaisedText([&] { failing.Activate(); }),
              QStringLiteral("Error registering Action Handler Class:TFailingHandler exception: state lost"));

    auto report = host.Handler(QStringLiteral("ReportActions"), QStringLiteral("report"), Refresh);
    report->Activate();
    host.Actions.SetStyle(&style);
    host.Standard->findChild<QToolButton*>()->setStyle(nullptr);   // dressed again at the release
    // Armed after the activation has succeeded, so the exception falls into the release and gets
    // the releasing text.
    style.Fail = true;
    EXPECT_EQ(RaisedText([&] { report->Deactivate(); }),
              QStringLiteral("Error releasing Action Handler Class:TRecordingHandler exception: no style"));
    // Disarmed before the style is taken off, so that polishing caused by the change cannot throw
    // outside RaisedText.
    style.Fail = false;
    host.Actions.SetStyle(nullptr);
}
