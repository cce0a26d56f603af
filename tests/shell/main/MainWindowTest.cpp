// The main window: its menus and bars, the commands that open pages by the menu
// context, the window list, closing, the status panels, rights, log off and log on.
#include "NavigatorFixture.h"
#include "ShellFixture.h"

#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/manage/Manage.h"
#include "shell/start/IPCMessage.h"
#include "shell/start/frmEmployeeLogin.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/frmNavigator.h"

#include "controls/bars/ActionBarEx.h"
#include "controls/localizer/LocalizerSelector.h"
#include "reports/builders/PrintContextManager.h"
#include "reports/builders/ReportManager.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/HelpHook.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/ShellOpen.h"
#include "platform/ui/app/WindowMessageEvent.h"
#include "support/db/SeenAsPostgreSql.h"
#include "support/ui/ScopedWindowFactory.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using lw::test::Boxes;
using lw::test::Dialogs;
using lw::ui::Action;
using lw::ui::ActionBarItem;

namespace {

// Gives a menu's layout as plain captions, with "|" for a separator, so a test can compare it in
// one step. With shownOnly, hidden items and hidden separators drop out; without it the positions
// match those in Items(), on which the window list test relies when it cuts off the first entries.
QStringList Captions(const std::vector<std::unique_ptr<ActionBarItem>>& items, bool shownOnly)
{
    QStringList captions;
    for (const auto& item : items) {
        if (shownOnly && !item->Shown())
            continue;
        captions << (item->Separator() ? QStringLiteral("|") : item->DisplayCaption());
    }
    return captions;
}

// Creation order puts the newest window last, so callers can take last() for the window that a
// command has just opened. Child windows of other classes are left out.
QList<TfrmNavigator*> Navigators(const TfrmMain& main)
{
    QList<TfrmNavigator*> windows;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* navigator = qobject_cast<TfrmNavigator*>(sub->widget()))
            windows << navigator;
    }
    return windows;
}

// Emits the signal that Qt sends when a menu is about to open, without popping anything up. The
// main window takes its menu context from this, so it has to come before the command under test.
void OpenMenu(TfrmMain& main, const char* name)
{
    emit main.TopMenu(QLatin1String(name))->Menu()->aboutToShow();
}

// Refuses to close and counts how often it was asked.
class TStubbornWindow : public QWidget {
public:
    // Read by the test to tell how often a command asked; nothing resets it, so the counts add up.
    int Closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++Closes;
        // An ignored close event keeps the surrounding MDI window open as well, so closing can't
        // get rid of it and the test has to delete it.
        event->ignore();
    }
};

}  // namespace

TEST_F(NavigatorTest, PageCommandsOpenTheirPageInANewWindowByTheLastMenuOpened)
{
    TManage manage;
    // The registry is static and holds a plain pointer, so the window is registered for the length
    // of this test and withdrawn at its end.
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    struct Case {
        const char* Menu;   // nullptr: no menu opened before the command
        const char* Action;
        const char* URL;    // nullptr: nothing opens
    };
    // The rows run in order on one main window, and the last depends on the row before it: its
    // null menu leaves the Vendors context in force. The same command can lead to different pages:
    // aPurchaseOrderList opens the vendors' own list after mnuVendors, but the general purchase
    // documents after mnuCustomers.
    const Case cases[] = {
        {"mnuLists", "aChartofAccounts", "acc://ledgerwick/company/chart_of_accounts/CAEAccount.lst?tree=true"},
        {"mnuBankandChecks", "aCheckRegister", "acc://ledgerwick/banking/check_register/CheckRegister.frm"},
        {"mnuVendors", "aPurchaseOrderList", "acc://ledgerwick/vendors/purchase_orders/CDEPO.lst?needinactive=false"},
        {"mnuCustomers", "aPurchaseOrderList",
         "acc://ledgerwick/company/documents/purchase_documents/purchase_orders_List/CDEPO.lst?needinactive=false"},
        {"mnuCustomers", "aInvoiceList", "acc://ledgerwick/customers/invoices/CDEInvoice.lst?needinactive=false"},
        {"mnuVendors", "aInvoiceList",
         "acc://ledgerwick/company/documents/sale_documents/invoice_list/CDEInvoice.lst?needinactive=false"},
        {"mnuCompany", "aReturnSOList",
         "acc://ledgerwick/company/documents/sale_documents/ReturnPO_list/CDEReturnSO.lst?needinactive=false"},
        {"mnuVendors", "aBillLists", "acc://ledgerwick/vendors/bills_list/CDEBill.lst"},
        {"mnuCustomers", "aBillLists", nullptr},
        {"mnuTools", "aBillLists", nullptr},
        {"mnuCustomers", "aRecordOpeningBalance", "acc://ledgerwick/customers/opening_balance/OpeningBalance.frm?PersonType=Customer"},
        {"mnuView", "aRecordOpeningBalance", "acc://ledgerwick/company/OpeningBalance.frm"},
        {"mnuVendors", "aRecordOpeningBalance", "acc://ledgerwick/vendors/opening_balance/OpeningBalance.frm"},
        // The context stays as last set for a tool bar or a short-cut.
        {nullptr, "aRecordOpeningBalance", "acc://ledgerwick/vendors/opening_balance/OpeningBalance.frm"},
    };
    for (const Case& c : cases) {
        // A null Menu is replaced by "none", because a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.Menu ? c.Menu : "none") + " " + c.Action);
        if (c.Menu)
            OpenMenu(*FMain, c.Menu);
        // Windows opened by earlier rows stay open, so each row compares with its own starting
        // count instead of a fixed number.
        const int before = int(Navigators(*FMain).size());
        FMain->FindAction(QLatin1String(c.Action))->Execute();
        const QList<TfrmNavigator*> windows = Navigators(*FMain);
        if (!c.URL) {
            EXPECT_EQ(windows.size(), before);
            continue;
        }
        // Has to stop the test on failure: without a new window, last() would be the window of an
        // earlier row, or would fail on an empty list.
        ASSERT_EQ(windows.size(), before + 1);
        EXPECT_EQ(windows.last()->Navigator()->History().last(), QLatin1String(c.URL));
    }
    // Withdrawn while the window still exists, so the registry is not left pointing at a window
    // that the fixture has destroyed.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

TEST_F(NavigatorTest, TheMenusAndBarsAreLaidOutAndTheFileMenuKeepsOneSeparatorPerGroup)
{
    EXPECT_EQ(FMain->windowTitle(), QStringLiteral("Ledgerwick"));
    EXPECT_EQ(Captions(FMain->MainMenuBar()->Items(), true),
              (QStringList{"&File", "&Edit", "&Lists", "C&ompany", "&Bank and Checks", "Ve&ndors", "&Customers",
                           "&View", "&Reports", "&Tools", "&Window", "&Help"}));
    // Without a log-in none of the three rights is granted: Backup / Restore goes and its
    // two separators become one; "Lo&g on" is hidden while logged on.
    EXPECT_EQ(Captions(FMain->TopMenu(QStringLiteral("mnuFile"))->Items(), true),
              (QStringList{"&New", "|", "&Export Data", "&Print", "|", "&Log off", "|", "E&xit"}));
    EXPECT_FALSE(FMain->FindAction(QStringLiteral("aCompaniesList"))->Visible());
    EXPECT_FALSE(FMain->FindAction(QStringLiteral("aEmployeesList"))->Visible());
    // The bare "New" button runs the customer payment and drops the File menu's New items.
    const auto& standart = FMain->ActionManager()->ActionBars()[1];
    // Makes sure that index 1 really is the standard bar before its first item is taken for the
    // New button.
    ASSERT_EQ(standart->Control(), FMain->ToolBar(QStringLiteral("tbStandart")));
    ActionBarItem* newItem = standart->Items().front().get();
    EXPECT_EQ(newItem->Tag(), 4096);
    EXPECT_EQ(newItem->GetAction()->Name(), QStringLiteral("aNew_frmReceivePaymentsFromCustomer"));
    // Compares hidden entries too, so the button's drop-down has to hold the same items as the
    // File menu's first entry, not just the visible ones.
    EXPECT_EQ(Captions(newItem->Items(), false),
              Captions(FMain->TopMenu(QStringLiteral("mnuFile"))->Items().front()->Items(), false));
    // Ctrl+N opens a navigator window once the event loop ran.
    EXPECT_EQ(FMain->ActionManager()->ShortCutOwner(QKeySequence(QStringLiteral("Ctrl+N")))->Name(),
              QStringLiteral("aNewNavigatorWindow"));
    TManage manage;
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    FMain->FindAction(QStringLiteral("aNewNavigatorWindow"))->Execute();
    // An empty list right after Execute proves that the command defers the opening and does not do
    // it inside the call.
    EXPECT_TRUE(Navigators(*FMain).isEmpty());
    Process();
    EXPECT_EQ(Navigators(*FMain).size(), 1);
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

TEST_F(NavigatorTest, TheWindowListNumbersTheNewestFirstAndFollowsOpeningAndClosing)
{
    TfrmNavigator* a = NewWindow();
    TfrmNavigator* b = NewWindow();
    TfrmNavigator* c = NewWindow();
    Process();
    a->setWindowTitle(QStringLiteral("Other"));
    b->setWindowTitle(QStringLiteral("Same"));
    c->setWindowTitle(QStringLiteral("Same"));
    // Activates the middle one of the three windows, so the checked entry is neither the first nor
    // the last and a mark that simply follows the newest window would be noticed.
    FMain->MdiArea()->setActiveSubWindow(b->SubWindow());
    Process();
    ActionBarItem* window = FMain->TopMenu(QStringLiteral("mnuWindow"));
    // The first five entries of the Window menu are fixed, and the windows follow from index 5.
    // Newest first gives c, b, a, so "&1 Same" is c, "&2 Same" is b and "&3 Other" is a.
    QStringList listed = Captions(window->Items(), false).mid(5);
    EXPECT_EQ(listed, (QStringList{"&1 Same", "&2 Same", "&3 Other"}));
    // The bar of open windows lists them in the same order as the menu but without numbers.
    EXPECT_EQ(Captions(FMain->ActiveWindows()->ActionBars().front()->Items(), false),
              (QStringList{"Same", "Same", "Other"}));
    std::vector<Action*> entries;
    for (std::size_t i = 5; i < window->Items().size(); ++i)
        entries.push_back(window->Items()[i]->GetAction());
    EXPECT_FALSE(entries[0]->Checked());
    EXPECT_TRUE(entries[1]->Checked());
    // The tag holds the window's handle, which is what tells the two entries called "Same" apart.
    EXPECT_EQ(entries[0]->Tag(), int(TfrmMain::WindowHandle(c)));
    // The expected image is the window's own answer to the message, or 64 when that answer is 0.
    // The two-part conditional is a GNU extension that yields its left side when it is not zero.
    EXPECT_EQ(entries[0]->ImageIndex(), int(lw::ui::SendMessage(c, TfrmMain::WM_CHILD_FORM)) ?: 64);

    // "&3" brings its window to the front after the event loop ran.
    entries[2]->Execute();
    // The entry does not switch windows inside Execute, so the events have to run before the
    // current window is read.
    Process();
    EXPECT_EQ(FMain->MdiArea()->currentSubWindow(), a->SubWindow());
    // An unknown handle changes nothing.
    lw::ui::SendMessage(FMain.get(), TfrmMain::WM_CHILD_FORM, 99999);
    EXPECT_EQ(FMain->MdiArea()->currentSubWindow(), a->SubWindow());

    b->SubWindow()->close();
    Process();
    // Plain event processing outside a running event loop does not carry out deferred deletes, so
    // they are sent explicitly. Without this the closed window could still exist when the list is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Process();
    // With b gone the numbers close up: c stays "&1" and a moves from "&3" to "&2".
    EXPECT_EQ(Captions(window->Items(), false).mid(5), (QStringList{"&1 Same", "&2 Other"}));
    EXPECT_EQ(FMain->ActiveWindows()->ActionBars().front()->Items().size(), 2u);
    EXPECT_TRUE(FMain->FindAction(QStringLiteral("aCloseAll"))->Enabled());
    FMain->FindAction(QStringLiteral("aCloseAll"))->Execute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Process();
    // Just the five fixed entries are left once the last window is gone.
    EXPECT_EQ(window->Items().size(), 5u);
    for (const char* name : {"aTile", "aCascade", "aClose2", "aCloseAll"})
        EXPECT_FALSE(FMain->FindAction(QLatin1String(name))->Enabled()) << name;
}

TEST_F(NavigatorTest, CloseAndCloseAllAskARefusingWindowOnceEach)
{
    auto* stubborn = new TStubbornWindow;
    // The sub window takes over the widget, so deleting it at the end of the test deletes both.
    QMdiSubWindow* sub = FMain->MdiArea()->addSubWindow(stubborn);
    sub->show();
    FMain->MdiArea()->setActiveSubWindow(sub);
    Process();
    FMain->FindAction(QStringLiteral("aClose2"))->Execute();
    EXPECT_EQ(stubborn->Closes, 1);
    FMain->FindAction(QStringLiteral("aCloseAll"))->Execute();
    // The counter goes from 1 to 2: Close All asks the window once and gives up on its refusal,
    // instead of asking until it agrees.
    EXPECT_EQ(stubborn->Closes, 2);
    delete sub;
}

// Base for the tests that start logged in as Casey Clerk with the company page open. LogOn repeats
// the log-on through the real command and dialog, so a test can log off and come back within the
// same main window.
class MainWindowLogTest : public LoggedInMainWindowTest {
protected:
    // Runs the steps one by one because the order matters: the employee's name has to be in the
    // database before the log-in, since the status panel is expected to show it straight
    // afterwards.
    void SetUp() override
    {
        ShellTest::SetUp();
        Exec(QStringLiteral("UPDATE V_EMPLOYEES SET FIRST_NAME = 'Casey', LAST_NAME = 'Clerk' WHERE ID = 2"));
        LogInToMainWindow();
    }
    QString Panel(int index) const { return FMain->StatusBar()->PanelText(index); }
    // Logs on through the log-on command's dialog, as the fixture's login with that password.
    void LogOn(const QString& password)
    {
        // Queued before the command runs, because the dialog is modal and Execute does not return
        // until it has been answered. The password is captured by value, so the queued handler
        // does not depend on this function's argument.
        Dialogs().Queue([password](QDialog& dialog) {
            // A cast to a reference throws when a different dialog turns up, so the handler cannot
            // fill in the wrong form unnoticed.
            auto& login = dynamic_cast<TfrmEmployeeLogin&>(dialog);
            login.edtUserName->setText(ShellTest::Login);
            login.edtPassword->setText(password);
            login.bOk->click();
        });
        FMain->FindAction(QStringLiteral("aLogOn"))->Execute();
    }
};

TEST_F(MainWindowLogTest, LogOffReducesTheWindowAndLogOnRestoresIt)
{
    EXPECT_EQ(Panel(1), QStringLiteral("Employee: Casey Clerk"));
    EXPECT_EQ(Panel(2), QStringLiteral("Company: Harbor Lane Consulting"));
    EXPECT_EQ(Panel(4), QString());   // no fiscal years in use
    ASSERT_EQ(Navigators(*FMain).size(), 1);
    EXPECT_EQ(Navigators(*FMain).first()->Navigator()->History().last(),
              QStringLiteral("acc://ledgerwick/company/company.fp"));

    FMain->FindAction(QStringLiteral("aLogOff"))->Execute();
    // The closed windows are destroyed here; the check below that no sub window is left depends on
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Captions(FMain->MainMenuBar()->Items(), true), (QStringList{"&File", "&Help"}));
    EXPECT_EQ(Captions(FMain->TopMenu(QStringLiteral("mnuFile"))->Items(), true),
              (QStringList{"Lo&g on", "|", "E&xit"}));
    EXPECT_TRUE(FMain->PnlToolBars()->isHidden());
    EXPECT_TRUE(FMain->WindowListBar()->isHidden());
    // Covers panel 3 as well, which the checks before the log off do not look at.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Panel(i), QString()) << i;
    EXPECT_TRUE(FMain->MdiArea()->subWindowList().isEmpty());
    // Without a pending change of the log-in, logging off also closes the database connection; the
    // next test shows the case where it stays open.
    EXPECT_FALSE(Manage().Connection()->Connected());
    // No page opens without a log-in.
    Manage().OpenPage(QStringLiteral("acc://ledgerwick/company/company.fp"), true);
    EXPECT_TRUE(FMain->MdiArea()->subWindowList().isEmpty());

    // A cancelled log on leaves everything reduced.
    Dialogs().QueueResult(QDialog::Rejected);
    FMain->FindAction(QStringLiteral("aLogOn"))->Execute();
    EXPECT_EQ(Captions(FMain->MainMenuBar()->Items(), true), (QStringList{"&File", "&Help"}));

    LogOn(ShellTest::Password);
    // All twelve top menus are back, compared with the two that stay while logged off.
    EXPECT_EQ(Captions(FMain->MainMenuBar()->Items(), true).size(), 12);
    EXPECT_EQ(Captions(FMain->TopMenu(QStringLiteral("mnuFile"))->Items(), true),
              (QStringList{"&New", "|", "&Export Data", "&Print", "|", "&Log off", "|", "E&xit"}));
    EXPECT_FALSE(FMain->PnlToolBars()->isHidden());
    EXPECT_EQ(Panel(1), QStringLiteral("Employee: Casey Clerk"));
    // Logging on opens one navigator again, as the first log-in did, and not one more for each
    // time.
    EXPECT_EQ(Navigators(*FMain).size(), 1);
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(MainWindowLogTest, LogOffStoresAPendingOwnLoginChangeAndTheNewPasswordLogsOn)
{
    // The new password has a blank on each side. The test checks that the blanks are removed
    // before the password is stored, so that " n3w-pw " logs on as "n3w-pw".
    Manage().SetPendingLogin({Login, Login, Password, QStringLiteral(" n3w-pw "), false});
    // Tracing covers the log off alone, so the calls collected below cannot come from the set-up
    // or from a later log-on.
    Manage().Connection()->SetTraceEnabled(true);
    FMain->FindAction(QStringLiteral("aLogOff"))->Execute();
    Manage().Connection()->SetTraceEnabled(false);
    QVector<lw::db::TraceEntry> updates;
    for (const lw::db::TraceEntry& entry : Manage().Connection()->Trace())
        if (entry.ProcName == QLatin1String("de_employee_update"))
            updates << entry;
    // One call exactly: a second update would mean that the pending change was applied twice. It
    // also has to stop the test, because front() needs an element.
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates.front().Values.contains(Variant(QStringLiteral("n3w-pw"))));
    EXPECT_FALSE(updates.front().Values.contains(Variant(QStringLiteral(" n3w-pw "))));
    // Here the connection outlives the log off, unlike in the plain case. The refusal of the page
    // below therefore comes from the logged-off state and not from a closed connection.
    EXPECT_TRUE(Manage().Connection()->Connected());
    EXPECT_FALSE(Manage().PendingLoginChange());
    // Still logged off: an IPC page or a link opens nothing.
    Manage().OpenPage(QStringLiteral("acc://ledgerwick/company/company.fp"), true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FMain->MdiArea()->subWindowList().isEmpty());

    // The old password must fail now. This gives one message box and leaves the tool bars hidden,
    // which shows that the change reached the server login.
    LogOn(Password);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown().front().Title, QStringLiteral("Accounting Login Failed."));
    EXPECT_TRUE(FMain->PnlToolBars()->isHidden());
    LogOn(QStringLiteral("n3w-pw"));
    EXPECT_FALSE(FMain->PnlToolBars()->isHidden());
}

TEST_F(MainWindowLogTest, LoggedOffEveryPathToAPageOrWindowIsRefused)
{
    // A pending change of the own log-in keeps the connection open over the log off.
    Manage().SetPendingLogin({Login, Login, Password, QStringLiteral("n3w-pw"), false});
    // Kept for the comparison after the log-on, which has to bring back the earlier state, whether
    // that was enabled or not.
    const bool exportEnabled = FMain->FindAction(QStringLiteral("aExport"))->Enabled();
    FMain->FindAction(QStringLiteral("aLogOff"))->Execute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The point of the test depends on this: with the connection still open, each refusal below
    // has to come from the logged-off state.
    ASSERT_TRUE(Manage().Connection()->Connected());
    // Taken after the log off and its deletions, so that any line added later means a page handler
    // was at work.
    const QStringList handled = HandlerLog().Lines;

    const QStringList kept{"aLogOn", "aExit", "aContents", "aLedgerwickHomePage", "aOnlineSupportForums", "aAbout"};
    QStringList enabled;
    // Looks at each action of the manager and compares the complete list, so a newly added command
    // that stays enabled while logged off makes the test fail.
    for (Action* action : FMain->ActionManager()->Actions())
        if (action->Enabled())
            enabled << action->Name();
    // Both lists are sorted because the order in which actions were registered does not matter
    // here.
    enabled.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(enabled, expected);

    // Runs posted messages and deferred deletes before it looks, so a window that would open late
    // is caught too. The path argument names the attempt in the failure text.
    const auto noWindow = [this](const char* path) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(FMain->MdiArea()->subWindowList().isEmpty()) << path;
    };
    lw::ui::PostMessage(FMain.get(), TfrmMain::WM_NEW_NAVIGATOR);
    noWindow("Ctrl+N's message");
    EXPECT_EQ(Manage().NewNavigatorWindow(), nullptr);
    noWindow("a new navigator");
    // Builds a page command and passes it on in its XML form, so reading the message is part of
    // the path under test.
    TIPCMessage show;
    show.Name = QStringLiteral("show");
    show.Instance = QStringLiteral("Page");
    show.Params = {{QStringLiteral("URL"), QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst")}};
    ProcessIPCMessage(nullptr, show.ToXml(), &Manage());
    noWindow("an IPC page command");
    // A navigator's start page, tree and folder pages all navigate: nothing loads.
    TfrmNavigator navigator(FMain.get());
    navigator.show();
    navigator.Navigator()->Navigate(QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst"));
    EXPECT_TRUE(navigator.Navigator()->History().isEmpty());
    EXPECT_EQ(navigator.Navigator()->ContentPane()->CurrentHandler(), nullptr);
    // An unchanged log shows that no page handler was called, which the empty history alone would
    // not prove.
    EXPECT_EQ(HandlerLog().Lines, handled);

    // The log off has stored the pending change, so the new password is the one that works.
    LogOn(QStringLiteral("n3w-pw"));
    EXPECT_TRUE(FMain->FindAction(QStringLiteral("aNewNavigatorWindow"))->Enabled());
    EXPECT_TRUE(FMain->FindAction(QStringLiteral("aCustomersList"))->Enabled());
    EXPECT_EQ(FMain->FindAction(QStringLiteral("aExport"))->Enabled(), exportEnabled);
    // The same call gave null while logged off, so it is the log-on that makes the difference.
    EXPECT_NE(Manage().NewNavigatorWindow(), nullptr);
}

TEST_F(MainWindowLogTest, LogOffInGermanKeepsLogOnAndExitAndLogOnBringsTheMenusBack)
{
    QFile dictionary(QStringLiteral(LW_DATA_DIR "/Languages/Deutsch.xml"));
    ASSERT_TRUE(dictionary.open(QIODevice::ReadOnly));
    // The dictionary has to be in the program folder before the main window is built, which is why
    // the fixture's window is replaced below.
    FProgramDir->WriteFile(QStringLiteral("Languages/Deutsch.xml"), dictionary.readAll());
    // Destroys the old window first. Assigning the new one directly would build it while the old
    // one still existed.
    FMain.reset();
    FMain = std::make_unique<TfrmMain>(&Manage());
    // The registry held the window that has just been destroyed, so it has to be pointed at the
    // new one before anything uses it.
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    FMain->show();
    for (const auto& item : FMain->EzLocalizerMenuActionSelector()->MenuItem()->Items())
        if (item->GetAction()->Caption() == QLatin1String("Deutsch"))
            item->GetAction()->Execute();
    // Proves that the switch took effect; without it the rest of the test could pass in English.
    ASSERT_EQ(FMain->TopMenu(QStringLiteral("mnuFile"))->Caption(), QStringLiteral("&Datei"));

    FMain->FindAction(QStringLiteral("aLogOff"))->Execute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Collects the items themselves and not their captions, so the check does not depend on the
    // language.
    QList<ActionBarItem*> shown;
    for (const auto& menu : FMain->MainMenuBar()->Items())
        if (menu->Shown())
            shown << menu.get();
    EXPECT_EQ(shown, (QList<ActionBarItem*>{FMain->TopMenu(QStringLiteral("mnuFile")), FMain->TopMenu(QStringLiteral("mnuHelp"))}));
    QStringList fileCommands;
    // The action is tested for null before use, so an entry without one, such as a separator, is
    // passed over.
    for (const auto& item : FMain->TopMenu(QStringLiteral("mnuFile"))->Items())
        if (item->Shown() && item->GetAction() && item->GetAction()->Enabled())
            fileCommands << item->GetAction()->Name();
    EXPECT_EQ(fileCommands, (QStringList{"aLogOn", "aExit"}));

    LogOn(ShellTest::Password);
    EXPECT_EQ(Captions(FMain->MainMenuBar()->Items(), true).size(), 12);
    EXPECT_EQ(FMain->TopMenu(QStringLiteral("mnuFile"))->Caption(), QStringLiteral("&Datei"));
    EXPECT_TRUE(Boxes().Shown().empty());

    // Choosing German has stored it in the registry, so the value is removed here to keep later
    // tests from starting in German.
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    if (machine.OpenKey(TManage::InstallKey, false))
        machine.DeleteValue(QStringLiteral("Language"));
}

TEST_F(MainWindowLogTest, TheReportManagersLiveFromALogInToItsLogOff)
{
    Manage().CreateReportManagers();   // what the start does once the main window stands
    // Weak pointers watch the managers without keeping them alive. A shared pointer held by the
    // test would itself prevent the expiry that is checked after the log off.
    const std::weak_ptr<TReportManager> first = Manage().ReportManagerRef();
    const std::weak_ptr<TConstraintPrintContextManager> firstContexts = Manage().PrintContextManagerRef();
    ASSERT_FALSE(first.expired());
    ASSERT_FALSE(firstContexts.expired());
    EXPECT_EQ(Manage().ReportManager(), first.lock().get());

    FMain->FindAction(QStringLiteral("aLogOff"))->Execute();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(firstContexts.expired());
    // The plain accessor has to answer null as well, so callers do not get a pointer to a manager
    // that is gone.
    EXPECT_EQ(Manage().ReportManager(), nullptr);

    // A failed log on leaves none.
    LogOn(QStringLiteral("wrong"));
    // Shows that the log-on really was refused, so the absence of managers below is the result of
    // a failure and not of a log-on that never ran.
    EXPECT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_TRUE(Manage().ReportManagerRef().expired());
    EXPECT_EQ(Manage().ReportManager(), nullptr);

    // A successful one makes them after the log-in, before the menus come back.
    bool noneDuringLogIn = false;
    // Looks at the managers from inside the dialog, the moment when the log-on is still waiting
    // for a password. Capturing by reference works because the handler runs before Execute
    // returns.
    Dialogs().Queue([&](QDialog& dialog) {
        noneDuringLogIn = Manage().ReportManagerRef().expired() && Manage().PrintContextManagerRef().expired();
        auto& login = dynamic_cast<TfrmEmployeeLogin&>(dialog);
        login.edtUserName->setText(ShellTest::Login);
        login.edtPassword->setText(ShellTest::Password);
        login.bOk->click();
    });
    FMain->FindAction(QStringLiteral("aLogOn"))->Execute();
    // The flag starts as false, so this also fails when the dialog was never shown.
    EXPECT_TRUE(noneDuringLogIn);
    ASSERT_NE(Manage().ReportManager(), nullptr);
    EXPECT_NE(Manage().PrintContextManager(), nullptr);
    EXPECT_FALSE(FMain->PnlToolBars()->isHidden());
}

TEST_F(MainWindowLogTest, CommandsRefusedByRightsShowTheirWarningAndOpenNothing)
{
    // The warning is modal, so its answer has to be waiting before the command runs.
    Boxes().QueueAnswer(mrOk);
    FMain->FindAction(QStringLiteral("aNew_CDEEmployee"))->Execute();
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown().back().Text, QStringLiteral("You have not rights to manage employees."));
    Boxes().QueueAnswer(mrOk);
    FMain->FindAction(QStringLiteral("aBackupRestore"))->Execute();
    // The list of shown boxes keeps growing over the test, so the second refusal makes two and
    // back() is the newer one.
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Boxes().Shown().back().Text,
              QStringLiteral("You have no access to backup and restore functions! Contact your system administrator"));
    // The one navigator is the company page from the log-in; neither command has added a window.
    EXPECT_EQ(Navigators(*FMain).size(), 1);
}

TEST_F(MainWindowLogTest, TheWebCommandsHandTheSiteAddressToTheShell)
{
    QStringList opened;
    // Records the addresses instead of opening a browser. SetOpener hands back the previous
    // opener, which has to be put back before the local list goes out of scope.
    const auto previous = lw::ui::ShellOpen::SetOpener([&opened](const QUrl& address) { opened << address.toString(); });
    // Run before the Web Site value is written, so there is no address to open: three commands
    // give just two recorded addresses.
    FMain->FindAction(QStringLiteral("aLedgerwickHomePage"))->Execute();
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(TManage::InstallKey, true);
    machine.WriteString(QStringLiteral("Web Site"), QStringLiteral("https://www.example.com"));
    FMain->FindAction(QStringLiteral("aLedgerwickHomePage"))->Execute();
    FMain->FindAction(QStringLiteral("aOnlineSupportForums"))->Execute();
    lw::ui::ShellOpen::SetOpener(previous);
    // Each command adds its own path to the stored site address, which itself has no slash at the
    // end.
    EXPECT_EQ(opened, (QStringList{"https://www.example.com/LW/", "https://www.example.com/forums.aspx"}));
}

TEST_F(MainWindowLogTest, ContentsOpensTheHelpFileThenItsContents)
{
    QList<int> commands;
    // Notes the help commands and answers true, meaning handled, so no help viewer is started.
    const lw::ui::ApplicationHelpHandler previous = lw::ui::SetApplicationHelpHandler([&commands](int command, const QVariant&) {
        commands << command;
        return true;
    });
    FMain->FindAction(QStringLiteral("aContents"))->Execute();
    // Put back before the checks, because the handler refers to a local list and must not be
    // called once the test has ended.
    lw::ui::SetApplicationHelpHandler(previous);
    // The order counts: the help file has to be opened before its contents are asked for.
    EXPECT_EQ(commands, (QList<int>{lw::ui::HELP_FORCEFILE, 11}));
    EXPECT_EQ(FMain->FindAction(QStringLiteral("aContents"))->ShortCut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowLogTest, TheFiscalYearPanelShowsTheActiveYearAndStaysEmptyWithoutOne)
{
    // Writes the switch for fiscal years under a key that contains the company's name, so the name
    // has to match the company of the log-in exactly. The key is created when it is not there.
    const auto used = [this](bool inUse) {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        registry.OpenKey(TManage::InstallKey + QStringLiteral("\\Settings\\Companies\\Harbor Lane Consulting\\Fiscal Years"),
                         true);
        registry.WriteValue(QStringLiteral("Used in system"), inUse);
    };
    // In use with no active year: the procedure answers no dates, and nothing raises.
    used(true);
    Manage().UpdateStatusBar();
    EXPECT_EQ(Panel(4), QString());

    const QDate jan1(2026, 1, 1), dec31(2026, 12, 31);
    // The dates are stored as serial numbers, so they are converted before they are bound to the
    // parameters.
    Exec(QStringLiteral("INSERT INTO AE_FISCAL_YEARS (COMPANY_ID, START_DATE, END_DATE, STATUS) VALUES (1, :S, :E, 'A')"),
         {Variant::FromDate(lw::DateToSerial(jan1)), Variant::FromDate(lw::DateToSerial(dec31))});
    Manage().UpdateStatusBar();
    // Formats the expected dates by the default locale, so the check holds on machines with
    // different regional settings.
    const QLocale locale;
    EXPECT_EQ(Panel(4), QStringLiteral("Current Fiscal Year : ") + locale.toString(jan1, QLocale::ShortFormat) +
                            QStringLiteral(" - ") + locale.toString(dec31, QLocale::ShortFormat));
    // The year's row stays in the table; turning the switch off is enough to empty the panel.
    used(false);
    Manage().UpdateStatusBar();
    EXPECT_EQ(Panel(4), QString());
    EXPECT_TRUE(Boxes().Shown().empty());
}

namespace {

// The three commands that only rights show.
QStringList ShownManagementCommands(TfrmMain& main)
{
    // The names come out in the fixed order of the loop, so a caller can compare the result with a
    // literal list.
    QStringList shown;
    for (const char* name : {"aCompaniesList", "aEmployeesList", "aBackupRestore"})
        if (main.FindAction(QLatin1String(name))->Visible())
            shown << QLatin1String(name);
    return shown;
}

}  // namespace

// Adds logins that get their rights through a group and lets a test change who is logged on while
// the main window stays the same.
class MainWindowRightsTest : public MainWindowLogTest {
protected:
    // A server login for an employee of its own holding every right.
    void AddAdministratorLogin(const QString& login)
    {
        // Four things have to fit together for such a login: the server login itself, an employee,
        // the row that ties the login name to the employee, and membership in a group with rights.
        Db().SetLogin(login, AdminPassword);
        // Takes the number after the highest one in use, so a test can add several employees, as
        // the backup test does with sa and boss.
        const int employee = Scalar(QStringLiteral("SELECT MAX(ID) + 1 FROM V_EMPLOYEES")).ToInt();
        Exec(QStringLiteral("INSERT INTO V_EMPLOYEES (ID, NAME, LOGIN_NAME, COMPANY_ID) VALUES (:Id, 'Boss', :Login, 1)"),
             {employee, login});
        Exec(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES (:Login, :Id)"), {login, employee});
        // The group is made by the first call in a test; a second call finds it and just adds its
        // employee, so neither the group nor its rights are doubled.
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SE_GROUPS WHERE NAME = 'Admins'")).ToInt() == 0) {
            Exec(QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Admins')"));
            // The two tables are joined without a condition between them, which pairs the group
            // with each row of AE_SE_RIGHTS and so grants all of them.
            Exec(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT g.ID, r.ID FROM AE_SE_GROUPS g, AE_SE_RIGHTS r"
                                " WHERE g.NAME = 'Admins'"));
        }
        Exec(QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT :Id, ID FROM AE_SE_GROUPS WHERE NAME = 'Admins'"),
             {employee});
    }
    void LogOffAndOnAs(const QString& login, const QString& password)
    {
        FMain->FindAction(QStringLiteral("aLogOff"))->Execute();
        // Removes the windows of the previous login before the next one opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dialogs().Queue([login, password](QDialog& dialog) {
            auto& form = dynamic_cast<TfrmEmployeeLogin&>(dialog);
            form.edtUserName->setText(login);
            form.edtPassword->setText(password);
            form.bOk->click();
        });
        FMain->FindAction(QStringLiteral("aLogOn"))->Execute();
        // A failed ASSERT leaves just this helper and not the calling test, so the login is added
        // to the message to show which step went wrong.
        ASSERT_FALSE(FMain->PnlToolBars()->isHidden()) << login.toStdString();
    }
    QStringList FileMenu() const { return Captions(FMain->TopMenu(QStringLiteral("mnuFile"))->Items(), true); }

    // "sa" is also the demo's server administrator: on a shared server a login has one password in every test.
    static inline const QString AdminPassword = QString::fromLatin1(lw::test::TestPassword);
};

TEST_F(MainWindowRightsTest, TheManagementCommandsFollowTheRightsOfWhoeverLogsOn)
{
    // The clerk works in the books only.
    EXPECT_TRUE(ShownManagementCommands(*FMain).isEmpty());
    // With Backup / Restore hidden, the separators on either side of it would meet, so one of them
    // is hidden too.
    EXPECT_EQ(FileMenu(), (QStringList{"&New", "|", "&Export Data", "&Print", "|", "&Log off", "|", "E&xit"}));

    AddAdministratorLogin(QStringLiteral("boss"));
    LogOffAndOnAs(QStringLiteral("boss"), AdminPassword);
    EXPECT_EQ(ShownManagementCommands(*FMain), (QStringList{"aCompaniesList", "aEmployeesList", "aBackupRestore"}));
    // With the backup command visible both of its separators show, which makes one "|" more than
    // in the clerk's menu.
    EXPECT_EQ(FileMenu(), (QStringList{"&New", "|", "&Export Data", "&Print", "|", "&Backup / Restore Database...", "|",
                                       "&Log off", "|", "E&xit"}));
    EXPECT_TRUE(Captions(FMain->TopMenu(QStringLiteral("mnuLists"))->Items(), true).contains(QStringLiteral("Co&mpanies List")));

    // The way back matters too: commands that were shown for the administrator have to disappear
    // again for the clerk.
    LogOffAndOnAs(Login, Password);
    EXPECT_TRUE(ShownManagementCommands(*FMain).isEmpty());
    EXPECT_EQ(FileMenu(), (QStringList{"&New", "|", "&Export Data", "&Print", "|", "&Log off", "|", "E&xit"}));
    EXPECT_FALSE(Captions(FMain->TopMenu(QStringLiteral("mnuLists"))->Items(), true).contains(QStringLiteral("Co&mpanies List")));
}

TEST_F(MainWindowRightsTest, BackupAndRestoreOpensItsDialogForTheServerAdministratorOnly)
{
    int shown = 0;
    QWidget* owner = nullptr;
    // Takes the place of the real backup dialog while this object exists: it counts the calls and
    // notes the parent instead of showing a window.
    lw::test::ScopedModalFactory backup(QStringLiteral("TfrmBackup"), [&](QWidget* parent, TEzAggregableObject*, int) {
        ++shown;
        owner = parent;
        return Variant::Null();
    });
    AddAdministratorLogin(QStringLiteral("sa"));
    LogOffAndOnAs(QStringLiteral("sa"), AdminPassword);
    FMain->FindAction(QStringLiteral("aBackupRestore"))->Execute();
    EXPECT_EQ(shown, 1);
    // The dialog has to belong to the main window, so the parent that was passed on is checked as
    // well.
    EXPECT_EQ(owner, FMain.get());
    EXPECT_TRUE(Boxes().Shown().empty());

    // Every right is not enough: only "SA" backs up.
    AddAdministratorLogin(QStringLiteral("boss"));
    LogOffAndOnAs(QStringLiteral("boss"), AdminPassword);
    Boxes().QueueAnswer(mrOk);
    FMain->FindAction(QStringLiteral("aBackupRestore"))->Execute();
    // Still 1 from the run as sa: the refusal comes before the dialog is made.
    EXPECT_EQ(shown, 1);
    // The run as sa showed no box, so the one found here belongs to boss.
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown().front().Text,
              QStringLiteral("You have no access to backup and restore functions! Contact your system administrator"));
}

TEST_F(MainWindowRightsTest, BackupAndRestoreOfAPostgreSqlDatabaseOpensTheBackupWindow)
{
    bool opened = false;
    lw::test::ScopedModalFactory backup(QStringLiteral("TfrmBackup"), [&opened](QWidget*, TEzAggregableObject*, int) {
        opened = true;
        return Variant::Null();
    });
    AddAdministratorLogin(QStringLiteral("sa"));
    // The server administrator on sessions that say they are PostgreSQL's (on a PostgreSQL run
    // they are).
    if (!lw::test::TestBackendIsPostgreSql()) {
        // Has to be set before the log-on below, because that is when the new session is made. The
        // wrapped driver works on the fixture's own catalog, where the sa login has just been
        // added.
        Manage().SetDriverFactory([catalog = Db().Catalog()] {
            return lw::test::SeenAsPostgreSql(std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog));
        });
    }
    LogOffAndOnAs(QStringLiteral("sa"), AdminPassword);
    FMain->FindAction(QStringLiteral("aBackupRestore"))->Execute();
    // Checked along with the opened window, so the command must neither warn nor refuse on the way
    // there.
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(opened);
}

TEST_F(MainWindowLogTest, TheConsistencyBarTellsWhyTheBooksDoNotBalance)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "consistent");
        // Rebuilds the fixture by hand, so that each round starts with a fresh database and
        // log-in. The first round replaces the set-up that the test framework has already done,
        // and the last one is torn down by the framework.
        TearDown();
        SetUp();
        Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES (901, '1000', 'Cash', 'B', 'D')"));
        Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES (902, '3000', 'Equity', 'E', 'C')"));
        Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE) VALUES (77, 1, :Date, 'JR')"),
             {Variant::FromDate(lw::DateTimeToSerial(QDateTime(QDate(2026, 3, 1), QTime())))});
        // The debit of 100 on account 901 needs a credit of 100 on account 902. The broken round
        // leaves the credit out, so the entry stands at 100 against 0.
        Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (77, 901, 100)"));
        if (!broken)
            Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) VALUES (77, 902, 100)"));
        // The check has to run before the new main window is made, because the window's bar shows
        // the result of that check.
        Manage().RunSelfTest();
        ShowNewMainWindow();
        TStatusBar* bar = FMain->BarTestMessage();
        // Tests both directions: the bar is visible for broken books and hidden for consistent
        // ones, where its panels also have to be empty.
        EXPECT_EQ(bar->isHidden(), !broken);
        EXPECT_EQ(bar->PanelText(0), broken ? QStringLiteral(" Warning: Balances do not match") : QString());
        EXPECT_EQ(bar->PanelText(1), broken ? QStringLiteral(" Cause: There is a missed transaction in entry") : QString());
    }
}

TEST_F(MainWindowLogTest, BooksBrokenByPlainSqlAfterAPassedCheckShowTheirCauseAtTheNextStart)
{
    // Each case breaks the same entry in a different way. Deleting the line leaves a debit without
    // its credit, while making the account inactive leaves both totals at 2500000, so the cause
    // shown has to differ.
    const struct { const char* what; const char* sql; const char* cause; } cases[] = {
        {"an entry short of a line", "DELETE FROM AE_GJ_LINES WHERE ACCOUNT_ID = 912", " Cause: There is a missed transaction in entry"},
        {"an account with live lines made inactive", "UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT_ID = 912",
         " Cause: There is an account which is inactive, but transaction(s) with it are active"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so that the damage done by one does not show up in the
        // next and the fixed IDs can be inserted again.
        TearDown();
        SetUp();
        for (const char* sql :
             {"INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES (911, '1001', 'Till', 'B', 'D')",
              "INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES (912, '3001', 'Capital', 'E', 'C')",
              "INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE) VALUES (78, 1, 46000, 'JR')",
              "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (78, 911, 2500000)",
              "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) VALUES (78, 912, 2500000)"})
            Exec(QLatin1String(sql));
        // The books pass the check as entered, so what the bar reports later can come from the one
        // statement below and nothing else.
        ASSERT_EQ(Db().Call(QStringLiteral("ae_balance_check")).ToInt(), 0);
        Exec(QLatin1String(c.sql));   // behind the program's back
        Manage().RunSelfTest();
        // Stands for the next start of the program: a window built after the check has to show its
        // result.
        ShowNewMainWindow();
        EXPECT_FALSE(FMain->BarTestMessage()->isHidden());
        EXPECT_EQ(FMain->BarTestMessage()->PanelText(0), QStringLiteral(" Warning: Balances do not match"));
        EXPECT_EQ(FMain->BarTestMessage()->PanelText(1), QLatin1String(c.cause));
    }
}

TEST_F(MainWindowLogTest, ClosingTheMainWindowStoresItsPlacementAndClosesEveryChild)
{
    // Leaves a maximized state first, since the size set below is meant to be the normal window's
    // and is what gets stored.
    FMain->showNormal();
    FMain->setGeometry(60, 70, 900, 640);
    QCoreApplication::processEvents();
    // Makes sure there is a child to close; otherwise the empty list after closing would prove
    // nothing.
    ASSERT_FALSE(FMain->MdiArea()->subWindowList().isEmpty());
    FMain->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FMain->MdiArea()->subWindowList().isEmpty());
    // The placement is stored under the window's object name, so renaming the object would lose
    // the stored size.
    const QString key = TManage::WindowsKey + FMain->objectName();
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("Width")).ToInt(), 900);
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("Height")).ToInt(), 640);

    // A second window reads the placement while it is being built, before it is shown. Just the
    // size is compared, not the position.
    TfrmMain reopened(&Manage());
    EXPECT_EQ(reopened.geometry().size(), QSize(900, 640));
}

TEST_F(NavigatorTest, EveryPageCommandOpensItsAddressByTheMenuContext)
{
    TManage manage;
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    const QString root = QStringLiteral("acc://ledgerwick/");
    // Pages that do not follow the menu context.
    const std::pair<const char*, const char*> fixed[] = {
        {"aCompaniesList", "company/companies_list/CDECompany.lst"},
        {"aChartofAccounts", "company/chart_of_accounts/CAEAccount.lst?tree=true"},
        {"aMTL", "company/mtl/MTLedger.frm"},
        {"aInventoryControlJournal", "company/inventory/icj/CDEInventoryControlJournal.lst"},
        {"aItemsList", "company/inventory/items/BranchInventory.lst?tree=true"},
        {"aSalesTaxCodeList", "customers/customer_profile/sales_tax_code/CDETaxCode.lst"},
        {"aUnitsofMeasureList", "items/uom/CDEUom.lst"},
        {"aCustomersList", "company/contacts/customers/CDECustomer.lst"},
        {"aVendorsList", "company/contacts/vendors/CDEVendor.lst"},
        {"aPayeesList", "company/contacts/payees/CDEPayee.lst"},
        {"aEmployeesList", "company/contacts/employees/CDEEmployee.lst"},
        {"aContactsList", "company/contacts/persons/CDEPerson.lst"},
        {"aCustomerClassesList", "customers/customer_profile/customer_classes/CDECustomerClass.lst"},
        {"aTermsList", "customers/customer_profile/terms/CDETerms.lst"},
        {"aTaxJurisdictionsList", "customers/customer_profile/tax_jurisdiction/CDETaxJurisdiction.lst"},
        {"aShipViaList", "customers/customer_profile/ship_via/CDEShipVia.lst"},
        {"aCountriesList", "customers/customer_profile/address_info/countries/CDECountry.lst"},
        {"aStatesProvincesList", "customers/customer_profile/address_info/state_provinces/CDELocation.lst"},
        {"aJournalEntriesList", "company/je_list/CDEJournalEntry.lst?needinactive=false"},
        {"aBankReconciliation", "banking/bank_reconciliation/BankReconcilation.frm"},
        {"aCheckRegister", "banking/check_register/CheckRegister.frm"},
        {"aDepositFunds", "banking/deposit_funds/DepositFunds.frm"},
        {"aPrintChecks", "banking/print_checks/PrintChecks.frm"},
        {"aAPAgingSummary", "vendors/a_p_aging_summary/APAgingSummary.frm"},
        {"aVPCH", "vendors/payment_charges_history/PaymentChargesAdjustments.frm"},
        {"aPayBillAllinOne", "vendors/pay_bill/PayBillAll.frm"},
        {"aPhysicalAdjustment", "items/Physical_Adjustment/PhysicalAdjustment.frm"},
        {"aARAgingSummary", "customers/a_r_aging_summary/ARAgingSummary.frm"},
        {"aPaymentsandChargesHistory", "customers/payment_charges_history/CustomerPaymentsAdjustments.frm"},
        {"aPCRecAllinOne", "customers/invoice_reconciliation/InvRecAll.frm"},
    };
    // Vendors, Customers, any other menu; nullptr: nothing opens.
    struct Contextual {
        // Vendors and Customers are full paths below the root. Other is shorter: it is completed
        // by the folder for purchase or sale documents.
        const char* Action;
        const char* Vendors;
        const char* Customers;
        const char* Other;
    };
    const char* const po = "company/documents/purchase_documents/";
    const char* const so = "company/documents/sale_documents/";
    const Contextual contextual[] = {
        {"aPurchaseOrderList", "vendors/purchase_orders/CDEPO.lst?needinactive=false", nullptr,
         "purchase_orders_List/CDEPO.lst?needinactive=false"},
        {"aPOReceiptList", "vendors/receipts/CDEPOReceipt.lst?needinactive=false", nullptr,
         "po_receipts_list/CDEPOReceipt.lst?needinactive=false"},
        {"aReturnPOList", "vendors/return_po/CDEReturnPO.lst?needinactive=false", nullptr,
         "ReturnPO_list/CDEReturnPO.lst?needinactive=false"},
        {"aReturnPOReseiptList", "vendors/return_po_receipt/CDEReturnPOReceipt.lst?needinactive=false", nullptr,
         "ReturnPOReceipt_list/CDEReturnPOReceipt.lst?needinactive=false"},
        {"aSalesOrdersList", nullptr, "customers/sales_orders/CDESO.lst?needinactive=false",
         "sales_orders_List/CDESO.lst?needinactive=false"},
        {"aInvoiceList", nullptr, "customers/invoices/CDEInvoice.lst?needinactive=false",
         "invoice_list/CDEInvoice.lst?needinactive=false"},
        {"aReturnSOList", nullptr, "customers/return_so/CDEReturnSO.lst?needinactive=false",
         "ReturnPO_list/CDEReturnSO.lst?needinactive=false"},
        {"aCreditMemoList", nullptr, "customers/credit_memo/CDECreditMemo.lst?needinactive=false",
         "CreditMemo_list/CDECreditMemo.lst?needinactive=false"},
    };
    // Opens a menu, runs a command and returns the address of the new window. When the number of
    // windows has not grown by exactly one it returns a marker text, which shows up in the failure
    // message in place of an address.
    const auto opened = [this](const char* menu, const char* action) -> QString {
        OpenMenu(*FMain, menu);
        const int before = int(Navigators(*FMain).size());
        FMain->FindAction(QLatin1String(action))->Execute();
        const QList<TfrmNavigator*> windows = Navigators(*FMain);
        if (windows.size() != before + 1)
            return QStringLiteral("<nothing>");
        return windows.last()->Navigator()->History().last();
    };
    // Each of these commands is tried after a vendor menu, a customer menu and a neutral one and
    // has to lead to the same address each time.
    for (const auto& [action, url] : fixed)
        for (const char* menu : {"mnuVendors", "mnuCustomers", "mnuHelp"})
            EXPECT_EQ(opened(menu, action), root + QLatin1String(url)) << action << " after " << menu;
    for (const Contextual& c : contextual) {
        // A row with a vendors' page belongs to the purchase documents, any other row to the sale
        // documents.
        const QString prefix = root + QLatin1String(c.Vendors ? po : so);
        const QString other = prefix + QLatin1String(c.Other);
        // A null column means that the menu has no page of its own, and the Other page is expected
        // instead. For aInvoiceList, Vendors is null, so after mnuVendors it opens
        // company/documents/sale_documents/invoice_list, while after mnuCustomers it opens
        // customers/invoices.
        EXPECT_EQ(opened("mnuVendors", c.Action), c.Vendors ? root + QLatin1String(c.Vendors) : other) << c.Action;
        EXPECT_EQ(opened("mnuCustomers", c.Action), c.Customers ? root + QLatin1String(c.Customers) : other) << c.Action;
        // The Edit menu is neither of the two special contexts, so the general page is expected
        // for every row.
        EXPECT_EQ(opened("mnuEdit", c.Action), other) << c.Action;
    }
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

TEST_F(MainWindowLogTest, ANewObjectCommandOpensItsActionPageInTheCurrentWindow)
{
    ASSERT_EQ(Navigators(*FMain).size(), 1);
    FMain->FindAction(QStringLiteral("aNew_CDECustomer"))->Execute();
    QCoreApplication::processEvents();
    // Still one window: unlike the page commands, a command for a new object uses the navigator
    // that is already open and adds its action page to that window's history.
    ASSERT_EQ(Navigators(*FMain).size(), 1);
    EXPECT_EQ(Navigators(*FMain).first()->Navigator()->History().last(),
              QStringLiteral("acc://ledgerwick/aNew_CDECustomer.acn"));
    EXPECT_TRUE(Boxes().Shown().empty());
}
