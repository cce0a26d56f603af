// The navigator's own pages over a logged-in test database: registered page windows
// (".frm"), commands (".acn") and folders (no extension).
#include "NavigatorFixture.h"

#include "shell/navigator/ActionContentHandler.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/FolderContentHandler.h"
#include "shell/navigator/FormContentHandler.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/ReportContentHandler.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "platform/core/Exception.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/windows/ReportForm.h"
#include "schema/reports/ReportDefinitions.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/ui/ScopedWindowFactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>

using lw::controls::WindowFactoryRegistry;
using lw::test::Boxes;

namespace {

// What the test windows did.
QStringList& WindowLog()
{
    // A function-local static, so the windows, the editor factories and both fixtures append to
    // one list. SetUp and TearDown clear it, which lets a test compare the whole log rather than
    // just its tail.
    static QStringList log;
    return log;
}

// The stand-ins keep to this file: the real windows of these names link in beside them.
// Opening balances: a text parameter, a number that URLs cannot set, and ApplyParameters.
class TfrmOpeningBalance : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PersonType MEMBER FPersonType)
    Q_PROPERTY(int Rows MEMBER FRows)
public:
    TfrmOpeningBalance() { setObjectName(QStringLiteral("frmOpeningBalance")); }
    // Logs before it throws, so a failed call still leaves "apply Fail" in the log. The logged
    // value is the one at the time of the call, which is how the tests see that the query was
    // applied first.
    Q_INVOKABLE void ApplyParameters()
    {
        WindowLog() << QStringLiteral("apply ") + FPersonType;
        if (FPersonType == QLatin1String("Fail"))
            throw lw::Exception(QStringLiteral("No such person type"));
    }
    QString FPersonType = QStringLiteral("Customer");
    // An int property, so "?Rows=9" must leave it at 7.
    int FRows = 7;
};

// A page window with one text property and no ApplyParameters: opening it must work without that
// method and adds nothing to the log.
class TfrmAccountInformation : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AccountNo MEMBER FAccountNo)
public:
    TfrmAccountInformation() { setObjectName(QStringLiteral("frmAccountInformation")); }
    QString FAccountNo;
};

// Keeps its placement through the manager, as the register windows do, and can close
// and free itself.
class TTestCheckRegisterPage : public QWidget {
    Q_OBJECT
public:
    // The object name has to be set before RestoreFormState, because the stored state is found
    // under it: the state test below reads the key WindowsKey + "frmCheckRegister".
    TTestCheckRegisterPage()
    {
        setObjectName(QStringLiteral("frmCheckRegister"));
        Manage()->RestoreFormState(this);
    }
    // Saving belongs in this destructor, while the widget still has its size and name. The "saved"
    // line is written once per destruction, so its count tells how often a window was freed. The
    // manager must still exist at this point.
    ~TTestCheckRegisterPage() override
    {
        Manage()->SaveFormState(this);
        WindowLog() << QStringLiteral("saved");
    }
    // With WA_DeleteOnClose, close() only schedules the deletion. The object lives on until the
    // DeferredDelete events are delivered, so a caller has to flush them before checking that it
    // is gone.
    void CloseAndFree()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        close();
    }
};

// Ends in a slash and has no extension, so the folder handler serves it. SetUp opens it, which
// makes it the current page at the start of each test of this fixture.
const QString Company = QStringLiteral("acc://ledgerwick/company/");

// A logged-in manager, the demo's navigator files, the three page handlers at their
// places with recording ones for start pages and lists, the test page windows and a
// shown main window.
class NavigatorPagesTest : public ShellTest {
protected:
    // The order matters: handlers, node classes, page windows and navigator files are in place
    // before the log-in and before OpenPage loads the first page. A piece registered later would
    // be missing when the Company folder opens.
    void SetUp() override
    {
        ShellTest::SetUp();
        WindowLog().clear();
        // The registry is global and the first matching entry serves, so an entry left from
        // elsewhere would win over those added here.
        ClearContentHandlers();
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QStringLiteral("fp"));
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QStringLiteral("lst"));
        RegisterContentHandler<TActionContentHandler>(QStringLiteral("TActionContentHandler"), QStringLiteral("acc"),
                                                      QStringLiteral("acn"));
        RegisterContentHandler<TFolderContentHandler>(QStringLiteral("TFolderContentHandler"), QStringLiteral("acc"),
                                                      QString());
        RegisterContentHandler<TFormContentHandler>(QStringLiteral("TFormContentHandler"), QStringLiteral("acc"),
                                                    QStringLiteral("frm"));
        RegisterContentNodeClasses();
        // The factory ignores the parent it is offered and returns an unparented window. Putting
        // it into the pane is left to the page handler, and the embedding test checks the result.
        WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmOpeningBalance"), [](QWidget*) { return new TfrmOpeningBalance; });
        WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmAccountInformation"),
                                            [](QWidget*) { return new TfrmAccountInformation; });
        // Both marks go on one entry: AsPage makes the class reachable from a ".frm" address,
        // AsWindow lets the manager open it on its own.
        WindowFactoryRegistry::RegisterWindow(
            QStringLiteral("TfrmCheckRegister"), [](QWidget*) { return new TTestCheckRegisterPage; },
            WindowFactoryRegistry::AsWindow | WindowFactoryRegistry::AsPage);
        // Replaces the modal editors with ones that return at once, so no test blocks in a dialog.
        // Each logs its class name and "stored" or "new", depending on whether it was given an
        // object. The lambda keeps only the pointer to the name, which is fine because string
        // literals live as long as the program.
        for (const char* editor : {"TfrmCustomer", "TfrmEmployee"})
            FEditors.push_back(std::make_unique<lw::test::ScopedModalFactory>(
                QLatin1String(editor), [editor](QWidget*, TEzAggregableObject* object, int) {
                    WindowLog() << QStringLiteral("%1 %2").arg(QLatin1String(editor), QLatin1String(object ? "stored" : "new"));
                    return Variant::Null();
                }));
        CopyNavigatorFiles(*FProgramDir);
        LogInWithArguments();
        // Takes the manager's address, so the window has to be destroyed before the manager;
        // TearDown resets it ahead of the base class.
        FMain = std::make_unique<TfrmMain>(&Manage());
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FMain->resize(1000, 700);
        FMain->show();
        // This call creates the navigator as an MDI child of the main window; the next line finds
        // it by its object name.
        Manage().OpenPage(Company, false);
        FNavigator = qobject_cast<TfrmNavigator*>(FMain->FindMDIChild(QStringLiteral("frmNavigator")));
        ASSERT_NE(FNavigator, nullptr);
    }
    // Undoes SetUp from the outside in. The global main window pointer is cleared before the
    // window dies, then pending deletions are flushed while the manager is still there, since a
    // register page saves its state through it when destroyed. The base TearDown therefore comes
    // last.
    void TearDown() override
    {
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearContentHandlers();
        // Page windows are registered by hand and have to be removed by name. The two editors need
        // no such line, as their scoped factories are released with FEditors.
        for (const char* name : {"TfrmOpeningBalance", "TfrmAccountInformation", "TfrmCheckRegister"})
            WindowFactoryRegistry::Unregister(QLatin1String(name));
        FEditors.clear();
        WindowLog().clear();
        ShellTest::TearDown();
    }

    TNavigator* Navigator() const { return FNavigator->Navigator(); }
    TContentPane* Pane() const { return Navigator()->ContentPane(); }
    // Navigates, answering the error raised ("" when none).
    QString Go(const QString& url)
    {
        // RaisedText answers "(nothing raised)" when the call succeeds. That is turned into an
        // empty string here, so a successful navigation compares equal to QString().
        const QString raised = RaisedText([&] { Navigator()->Navigate(url); });
        return raised == QLatin1String("(nothing raised)") ? QString() : raised;
    }
    static void Process()
    {
        // Delivers posted navigations and whatever they post in turn. Deferred deletions are not
        // covered by it at this loop level, so tests that check freeing also send DeferredDelete
        // explicitly.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Null when the current page belongs to another handler class, which tests use to tell the
    // kind of page shown. Folder() works the same way.
    TFormContentHandler* Form() const { return dynamic_cast<TFormContentHandler*>(Pane()->CurrentHandler()); }
    TFolderContentHandler* Folder() const { return dynamic_cast<TFolderContentHandler*>(Pane()->CurrentHandler()); }
    template <class T>
    T* FormWindow() const
    {
        // Null both when the page is not a form page and when its window is missing or of another
        // class, so an ASSERT_NE on the result covers all of these.
        return Form() ? dynamic_cast<T*>(Form()->Window()) : nullptr;
    }
    lw::ui::Action* MainAction(const char* name) const
    {
        return FMain->ActionManager()->FindAction(QLatin1String(name));
    }

    std::vector<std::unique_ptr<lw::test::ScopedModalFactory>> FEditors;
    std::unique_ptr<TfrmMain> FMain;
    // Not owned: the navigator goes when FMain is reset, so this pointer must not be used after
    // that.
    TfrmNavigator* FNavigator = nullptr;
};

}  // namespace

TEST_F(NavigatorPagesTest, TheQuerySetsDeclaredTextPropertiesBeforeApplyParameters)
{
    const QString balance = QStringLiteral("acc://ledgerwick/company/OpeningBalance.frm");
    ASSERT_EQ(Go(balance + QStringLiteral("?PersonType=Vendor")), QString());
    ASSERT_NE(FormWindow<TfrmOpeningBalance>(), nullptr);
    EXPECT_EQ(FormWindow<TfrmOpeningBalance>()->FPersonType, QStringLiteral("Vendor"));
    // Comparing the whole list shows that ApplyParameters ran exactly once, and with the value
    // from the query already set.
    EXPECT_EQ(WindowLog(), QStringList{QStringLiteral("apply Vendor")});

    // Each query differs from the one before it, so each case opens a new window and starts from
    // the default again: the empty query gives "Customer" although the page before it held
    // "Vendor". Property names match without regard to case, so in the second case both parameters
    // name PersonType and the first, "Vendor", stays.
    struct Case {
        const char* query;
        const char* personType;
    } const cases[] = {
        {"", "Customer"},                                             // the window's own default
        {"?personType=Vendor&PERSONTYPE=Customer", "Vendor"},         // the first value of a name
        {"?Unknown=1&Rows=9&PersonType=Employee", "Employee"},        // unknown and non-text names ignored
        {"?PersonType=Vendor?&x", "Vendor"},                          // every "?" goes
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Go(balance + QLatin1String(c.query)), QString()) << c.query;
        ASSERT_NE(FormWindow<TfrmOpeningBalance>(), nullptr) << c.query;
        EXPECT_EQ(FormWindow<TfrmOpeningBalance>()->FPersonType, QLatin1String(c.personType)) << c.query;
        EXPECT_EQ(FormWindow<TfrmOpeningBalance>()->FRows, 7) << c.query;
        // Only the last entry is compared, because the log grows by one line per case.
        EXPECT_EQ(WindowLog().last(), QStringLiteral("apply ") + QLatin1String(c.personType)) << c.query;
    }

    // The window class comes from the last path segment alone: "AccountInformation" gives
    // TfrmAccountInformation, whatever folders precede it. "%41" would decode to "A", so an
    // unchanged "10%41" shows that the value is taken literally.
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/company/chart_of_accounts/AccountInformation.frm?AccountNo=10%41")),
              QString());
    ASSERT_NE(FormWindow<TfrmAccountInformation>(), nullptr);
    EXPECT_EQ(FormWindow<TfrmAccountInformation>()->FAccountNo, QStringLiteral("10%41"));   // not decoded

    // The component name keys the window's stored state: only declared texts, the
    // caption and the hint are parameters.
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/AccountInformation.frm?objectName=x&styleSheet=y&Caption=Books&Hint=h")),
              QString());
    // Held as a plain QWidget because the checks concern base class properties: Caption ends up as
    // the window title and Hint as the tool tip, while objectName and styleSheet stay untouched.
    QWidget* window = Form()->Window();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmAccountInformation"));
    EXPECT_TRUE(window->styleSheet().isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Books"));
    EXPECT_EQ(window->toolTip(), QStringLiteral("h"));
}

TEST_F(NavigatorPagesTest, APageWindowIsEmbeddedFramelessAndClassNamesIgnoreCaseButExtensionsDoNot)
{
    // "checkregister" in lower case still finds the class registered as TfrmCheckRegister.
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/banking/checkregister.frm")), QString());
    auto* window = FormWindow<TTestCheckRegisterPage>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), Pane()->ClientPanel());
    EXPECT_FALSE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    // Forces the pending layout pass now. Without it the geometry could still be the one from
    // before the window was added to the panel.
    Pane()->ClientPanel()->layout()->activate();
    EXPECT_EQ(window->geometry(), Pane()->ClientPanel()->rect());
    // One entry, both marks: the manager can open it as a window too.
    EXPECT_TRUE(WindowFactoryRegistry::Window(QStringLiteral("TfrmCheckRegister")));

    // "FRM" matches no handler, so the navigation ends without an error and the pane keeps its
    // page: the same address and the very same window object as before.
    EXPECT_EQ(Go(QStringLiteral("acc://ledgerwick/banking/CheckRegister.FRM")), QString());
    EXPECT_EQ(Pane()->CurrentURL(), QStringLiteral("acc://ledgerwick/banking/checkregister.frm"));
    EXPECT_EQ(FormWindow<TTestCheckRegisterPage>(), window);
}

TEST_F(NavigatorPagesTest, OnlyRegisteredPagesOpenAndTheHandlerStaysWithoutAWindow)
{
    // An editor and a window that is not a page are out of reach of a page address.
    WindowFactoryRegistry::RegisterWindow(QStringLiteral("TfrmWindowOnly"), [](QWidget*) { return new QWidget; });
    for (const char* name : {"Nothing", "Customer", "WindowOnly"}) {
        const QString url = QStringLiteral("acc://ledgerwick/%1.frm").arg(QLatin1String(name));
        // The two-argument arg() fills both places in one pass, so a percent sign inside the
        // address could not be taken for a placeholder.
        EXPECT_EQ(Go(url), QStringLiteral("Error navigating to url:%1 exception Cannot Create Form Unregistered Class: Tfrm%2")
                               .arg(url, QLatin1String(name)));
        // The handler became the pane's current one before the window was looked up, so it stays,
        // with its address, although it has no window to show.
        ASSERT_NE(Form(), nullptr) << name;
        EXPECT_EQ(Form()->Window(), nullptr) << name;
        EXPECT_EQ(Pane()->CurrentURL(), url);
    }
    // TearDown removes only the fixture's own three names, so this one has to go here or it would
    // remain for later tests.
    WindowFactoryRegistry::Unregister(QStringLiteral("TfrmWindowOnly"));
    EXPECT_TRUE(WindowLog().isEmpty());   // no editor ran
}

TEST_F(NavigatorPagesTest, AWindowThatFailsOrFreesItselfIsFreedOnce)
{
    const QString failing = QStringLiteral("acc://ledgerwick/OpeningBalance.frm?PersonType=Fail");
    // The exception comes from ApplyParameters, after the window was made. The window therefore
    // exists and stays with the handler until the next navigation.
    EXPECT_EQ(Go(failing), QStringLiteral("Error navigating to url:%1 exception No such person type").arg(failing));
    // A QPointer turns null when its widget is destroyed, so the check after the next navigation
    // is valid even though the window is gone by then.
    QPointer<QWidget> kept = Form()->Window();
    ASSERT_FALSE(kept.isNull());
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/CheckRegister.frm")), QString());
    EXPECT_TRUE(kept.isNull());

    // The window now frees itself while its handler is still current. After the flush the handler
    // must answer null instead of a dangling pointer.
    FormWindow<TTestCheckRegisterPage>()->CloseAndFree();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form()->Window(), nullptr);
    EXPECT_EQ(WindowLog(), (QStringList{QStringLiteral("apply Fail"), QStringLiteral("saved")}));
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/AccountInformation.frm")), QString());
    // Leaving the page must not free the window again: one "saved" line means one destruction.
    EXPECT_EQ(WindowLog().count(QStringLiteral("saved")), 1);
}

TEST_F(NavigatorPagesTest, LeavingThePageFreesTheWindowWhichStoresItsState)
{
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/CheckRegister.frm")), QString());
    QPointer<QWidget> window = Form()->Window();
    Pane()->ClientPanel()->layout()->activate();
    // The width is read before leaving, since the window no longer exists when the stored value is
    // compared with it. The layout was activated first so that this is the final embedded width.
    const int width = window->width();
    ASSERT_EQ(Go(Company), QString());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(WindowLog(), QStringList{QStringLiteral("saved")});
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), TManage::WindowsKey + QStringLiteral("frmCheckRegister"),
                            QStringLiteral("Width"))
                  .ToInt(),
              width);
}

TEST_F(NavigatorPagesTest, AnActionRunsEachTimeAndLeavesThePageAsItWas)
{
    // Only a name of exactly two parts opens an editor: "aNew_CDECustomer" splits into "aNew" and
    // "CDECustomer" and opens TfrmCustomer without an object, hence "new". One part, as in "aNew",
    // or three, as in "aNew_CDEInvoice_x", does nothing and raises nothing.
    const struct {
        const char* action;
        QStringList opened;
    } cases[] = {
        {"aNew_CDECustomer", {QStringLiteral("TfrmCustomer new")}},
        {"aNew_CDECustomer", {QStringLiteral("TfrmCustomer new")}},   // again: an action has no current URL
        {"aNew_CDEInvoice_x", {}},
        {"aNew", {}},
        {"aNew_CDE Customer", {}},   // a blank splits too: three parts
        {"Other", {}},
    };
    // Guards against the folder being rebuilt: if an action closed the page, this pointer would
    // turn null and no longer equal the list of the new folder.
    QPointer<QListWidget> list = Folder()->ListView();
    for (const auto& c : cases) {
        WindowLog().clear();
        EXPECT_EQ(Go(QStringLiteral("acc://ledgerwick/%1.acn").arg(QLatin1String(c.action))), QString()) << c.action;
        EXPECT_EQ(WindowLog(), c.opened) << c.action;
        EXPECT_EQ(Pane()->CurrentURL(), Company) << c.action;
        EXPECT_EQ(Folder() ? Folder()->ListView() : nullptr, list.data()) << c.action;
    }
}

TEST_F(NavigatorPagesTest, AFolderListsItsNodesChildrenAndAClickNavigatesOnce)
{
    TFolderContentHandler* folder = Folder();
    ASSERT_NE(folder, nullptr);
    const TContentNode* node = Navigator()->ContentTree()->FindNodeByURL(Company);
    ASSERT_NE(node, nullptr);
    // The click below uses the item at index 1, so at least two children are needed.
    ASSERT_GT(node->GetChildCount(), 1);
    QListWidget* list = folder->ListView();
    ASSERT_EQ(list->count(), node->GetChildCount());
    for (int i = 0; i < node->GetChildCount(); ++i) {
        EXPECT_EQ(list->item(i)->text(), node->GetChild(i)->Caption());
        // QIcon has no equality operator, so both icons are rendered at 16 by 16 and their pixels
        // compared.
        const QIcon& image = Navigator()->ImageList()->at(node->GetChild(i)->ImageIndex());
        EXPECT_EQ(list->item(i)->icon().pixmap(16, 16).toImage(), image.pixmap(16, 16).toImage());
    }
    EXPECT_EQ(list->parentWidget(), Pane()->ClientPanel());
    EXPECT_TRUE(list->isVisible());

    // Copied before the click, because the navigation may load another section and free the nodes.
    const QString target = node->GetChild(1)->GetURL();
    const int history = Navigator()->History().size();
    // Emitting the signal stands in for a mouse click. The handler only posts the navigation, so
    // the pane still shows Company until Process() runs.
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(Pane()->CurrentURL(), Company);   // deferred
    Process();
    EXPECT_EQ(Pane()->CurrentURL(), target);
    // Exactly one more entry: a click that navigated twice would add two, since even a repeated
    // address is recorded.
    EXPECT_EQ(Navigator()->History().size(), history + 1);
}

TEST_F(NavigatorPagesTest, TheViewCommandsSwitchTheStyleAndCheckOnlyTheirOwn)
{
    QListWidget* list = Folder()->ListView();
    const char* const names[] = {"aLargeIcons", "aSmallIcons", "aList"};
    // Collects the names of the checked commands, so comparing with a one-element list shows both
    // that the right one is on and that the other two are off.
    const auto checked = [&] {
        QStringList on;
        for (const char* name : names)
            if (MainAction(name)->Checked())
                on << QLatin1String(name);
        return on;
    };
    // A new folder starts in a style that matches none of the three commands: list mode as after
    // aList, but without wrapping.
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    EXPECT_FALSE(list->isWrapping());

    // aSmallIcons and aList share list mode and 16 pixel icons and differ only in flow: left to
    // right against top to bottom. The last case repeats aLargeIcons to check the way back from a
    // list style.
    const struct {
        const char* action;
        QListView::ViewMode mode;
        int iconSize;
    } cases[] = {
        {"aLargeIcons", QListView::IconMode, 32},
        {"aSmallIcons", QListView::ListMode, 16},
        {"aList", QListView::ListMode, 16},
        {"aLargeIcons", QListView::IconMode, 32},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(MainAction(c.action)->Enabled()) << c.action;
        MainAction(c.action)->Execute();
        EXPECT_EQ(list->viewMode(), c.mode) << c.action;
        EXPECT_EQ(list->flow(), std::string(c.action) == "aList" ? QListView::TopToBottom : QListView::LeftToRight) << c.action;
        EXPECT_EQ(list->iconSize(), QSize(c.iconSize, c.iconSize)) << c.action;
        EXPECT_EQ(checked(), QStringList{QLatin1String(c.action)}) << c.action;
    }
    EXPECT_TRUE(list->isWrapping());
}

TEST_F(NavigatorPagesTest, AFolderWithoutNodeIsEmptyAndItemsOutliveTheirSection)
{
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/")), QString());   // no section, no node
    ASSERT_NE(Folder(), nullptr);
    EXPECT_EQ(Folder()->ListView()->count(), 0);

    ASSERT_EQ(Go(Company), QString());
    QListWidget* list = Folder()->ListView();
    // The address is copied as text, since the node it comes from is freed by the next navigation.
    const QString target = Navigator()->ContentTree()->FindNodeByURL(Company)->GetChild(0)->GetURL();
    // Another section loads (freeing this one's nodes) while no handler serves the page.
    ASSERT_EQ(Go(QStringLiteral("acc://ledgerwick/vendors/page.none")), QString());
    EXPECT_EQ(Navigator()->ContentTree()->CurrentSection(), QStringLiteral("vendors"));
    ASSERT_EQ(Folder()->ListView(), list);
    // The node behind this item is gone, so the item has to carry its own address for the click to
    // reach the target.
    emit list->itemClicked(list->item(0));
    Process();
    EXPECT_EQ(Pane()->CurrentURL(), target);
}

namespace {

// The demo database as scripts/run makes it, logged in through the real log-in.
class ActionRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives each test of this fixture in the process its own database name, "Rights1", then
        // "Rights2", so that none meets one already created.
        static int counter = 0;
        FDatabase = QStringLiteral("Rights%1").arg(++counter);
        lw::schema::CreateDatabase(lw::db::embedded::EmbeddedServer::FolderOf(QStringLiteral("demo")), FDatabase,
                                   {true, Password});
        // The manager finds its data directory, server and database through these machine-wide
        // values, so they have to be written before RequestNewEmployee logs in.
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(TManage::InstallKey, true);
        machine.WriteString(QStringLiteral("LW Directory"), QStringLiteral(LW_DATA_DIR));
        machine.WriteString(QStringLiteral("SQL Server Machine Name"), QStringLiteral("demo"));
        machine.WriteString(QStringLiteral("Database Name"), FDatabase);
        // Keeps the earlier program directory, which is process-wide, for TearDown to restore.
        FPreviousProgramDir = lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        ClearContentHandlers();
        RegisterContentHandler<TActionContentHandler>(QStringLiteral("TActionContentHandler"), QStringLiteral("acc"),
                                                      QStringLiteral("acn"));
        RegisterContentNodeClasses();
        FEmployeeEditor = std::make_unique<lw::test::ScopedModalFactory>(
            QStringLiteral("TfrmEmployee"), [](QWidget*, TEzAggregableObject*, int) {
                WindowLog() << QStringLiteral("TfrmEmployee");
                return Variant::Null();
            });
        WindowLog().clear();
    }
    void TearDown() override
    {
        FEmployeeEditor.reset();
        ClearContentHandlers();
        lw::SetProgramDir(FPreviousProgramDir);
        WindowLog().clear();
    }

    // Logs in, then asks for the new-employee page from the main window.
    void RequestNewEmployee(const char* login)
    {
        // A new manager for each call lets one test log in as two users in turn. The inner block
        // destroys the main window before the manager it points to, and the flush afterwards still
        // runs while the manager exists.
        TManage manage;
        manage.SetDriverFactory([] { return lw::schema::MakeDriver(); });
        manage.SetArguments({QLatin1String(login), Password});
        ASSERT_TRUE(manage.LogIn());
        {
            TfrmMain main(&manage);
            lw::ui::MainWindowRegistry::SetMainWindow(&main);
            main.show();
            // Holds for both users: a refusal is shown in a message box and not raised as an
            // exception.
            EXPECT_EQ(RaisedText([&] { manage.OpenPage(QStringLiteral("acc://ledgerwick/aNew_CDEEmployee.acn"), false); }),
                      QStringLiteral("(nothing raised)"));
            lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Used both to create the database and to log in, so the two cannot drift apart.
    static inline const QString Password = QStringLiteral("rights-demo-pw");
    QString FDatabase;
    QString FPreviousProgramDir;
    std::unique_ptr<lw::test::ScopedModalFactory> FEmployeeEditor;
};

}  // namespace

TEST_F(ActionRightsTest, TheBookkeeperIsRefusedTheEmployeeEditorWhichTheAdminGets)
{
    RequestNewEmployee(lw::schema::DemoBookkeeperLogin);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You have not rights to manage employees."));
    EXPECT_EQ(Boxes().Last().Icon, mtWarning);
    EXPECT_EQ(int(Boxes().Last().Buttons), int(mbOK));
    EXPECT_TRUE(WindowLog().isEmpty());

    RequestNewEmployee(lw::schema::DemoLogin);
    // Still one box in total, the bookkeeper's: the second request added none and reached the
    // editor instead.
    EXPECT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(WindowLog(), QStringList{QStringLiteral("TfrmEmployee")});
}

TEST_F(NavigatorPagesTest, AReportPageShowsItsCatalogueReportInThePaneUntilThePageIsLeft)
{
    RegisterReportWindows();
    RegisterContentHandler<TReportContentHandler>(QStringLiteral("TReportContentHandler"), QStringLiteral("acc"),
                                                  QStringLiteral("rpt"));
    // The customer list also prints the customers' object list here.
    QVector<lw::schema::ReportDefinitionSpec> definitions = lw::schema::ReportDefinitions();
    // Iterates by reference, so the changed constraint lands in the local copy that is inserted
    // below.
    for (auto& definition : definitions)
        if (definition.Name == QLatin1String("de_customers_list"))
            definition.Constraint = QStringLiteral("CDECustomer.lst");
    lw::schema::InsertReportDefinitions(Connection(), definitions);
    // The test's program directory is separate from the data directory, so the report layout has
    // to be copied there under the same relative path. The report managers are created only once
    // the definitions and this file are in place.
    QFile layout(QStringLiteral(LW_DATA_DIR "/Reports/de_customers_list.rpt"));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    FProgramDir->WriteFile(QStringLiteral("Reports/de_customers_list.rpt"), layout.readAll());
    Manage().CreateReportManagers();

    const QString reports = QStringLiteral("acc://ledgerwick/reports/");
    // Here the package is decoded, "%20" becoming a blank, unlike the parameters of a form page.
    // The report name is the last path segment without its extension.
    EXPECT_EQ(Go(reports + QStringLiteral("Customers%20and%20Receivables/de_customers_list/de_customers_list.rpt"
                                          "?package=Customers%20and%20Receivables")),
              QString());
    auto* handler = dynamic_cast<TReportContentHandler*>(Pane()->CurrentHandler());
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->PackageName(), QStringLiteral("Customers and Receivables"));
    EXPECT_EQ(handler->ReportName(), QStringLiteral("de_customers_list"));
    EXPECT_TRUE(handler->Report());
    QPointer<TReportForm> form = Pane()->ClientPanel()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    Process();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer List"));
    // The single sub-window is the navigator itself.
    EXPECT_EQ(FMain->MdiArea()->subWindowList().size(), 1);   // embedded, not a window of its own

    // Leaving the page closes the report.
    EXPECT_EQ(Go(Company), QString());
    Process();
    // The closed form may be waiting for deferred deletion, so it is flushed before the pointer is
    // expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);

    // An object list's print context: the report whose constraint is the list.
    EXPECT_EQ(Go(QStringLiteral("acc://ledgerwick/CDECustomer.rpt")), QString());
    handler = dynamic_cast<TReportContentHandler*>(Pane()->CurrentHandler());
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->Report());
    Process();
    ASSERT_TRUE(Pane()->ClientPanel()->findChild<TReportForm*>());
    EXPECT_EQ(Pane()->ClientPanel()->findChild<TReportForm*>()->windowTitle(), QStringLiteral("Customer List"));

    // A package the catalogue does not have leaves the pane empty.
    EXPECT_EQ(Go(reports + QStringLiteral("Nothing/de_customers_list/de_customers_list.rpt?package=Nothing")), QString());
    Process();
    // Frees the form of the page just left; otherwise findChild could still come upon it in the
    // panel.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    handler = dynamic_cast<TReportContentHandler*>(Pane()->CurrentHandler());
    ASSERT_TRUE(handler);
    EXPECT_FALSE(handler->Report());
    EXPECT_FALSE(Pane()->ClientPanel()->findChild<TReportForm*>());
    // The missing package is passed over silently: neither an exception nor a message box.
    EXPECT_TRUE(Boxes().Shown().empty());
}

#include "NavigatorPagesTest.moc"
