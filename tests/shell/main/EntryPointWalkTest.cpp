// Every way in, tried as the administrator on the demo database: each command of the
// main window's menus and bars, each entry of each navigator section and each address
// a section's start page links to either opens its window or page with no error box
// and nothing handed to the error reporter, or is on the one list of what is still to
// come (PendingWindows.h), which the README names too.
#include "PendingWindows.h"

#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/FPContentHandler.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/StartUp.h"

#include "documents/validators/DocumentValidator.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/ScreenServices.h"
#include "platform/core/Url.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/help/ChmFile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/TestDoubles.h"
#include "support/shell/DemoSession.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using lw::test::Boxes;
using lw::test::Dialogs;
using lw::ui::Action;
using lw::ui::ActionBarItem;

namespace {

const QString Password = QStringLiteral("walk-demo-pw");

// Commands that end the session rather than open anything; the main window's own tests
// run them (log off and on, exit with its questions).
const QStringList SessionCommands = {QStringLiteral("aLogOff"), QStringLiteral("aLogOn"), QStringLiteral("aExit")};

// Commands that work on what is open (a list, a page, the windows, the view) and so open
// nothing from the start state (the walk runs the list's and the navigator's again where
// they are bound); every other command must open a window, a page, a dialog or a box.
const QStringList InPlaceCommands = {
    "aNavigationPane", "aLargeIcons",  "aSmallIcons", "aList",      "aSearchBar", "aShowInactive", "aTile",
    "aCascade",        "aClose2",      "aCloseAll",   "aMinimize",  "aRestore",   "aClose",        "aHome",
    "aBack",           "aForward",     "aLevelUp",    "aStop",      "aRefresh",   "aSearch",       "aPrint",
    "aExport",         "aSortAsc",     "aSortDesc",   "aFirstPage", "aPrevPage",  "aNextPage",     "aLastPage",
    "aAdd",            "aEdit",        "aDelete",     "aShowDependencies",
    // Without the machine's "Web Site" value the web commands open nothing (README).
    "aLedgerwickHomePage", "aOnlineSupportForums",
};

QString Join(const QStringList& lines)
{
    return lines.join(QLatin1String("\n  "));
}

class EntryPointWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        const QString database = QStringLiteral("Walk%1").arg(++counter);
        lw::schema::CreateDatabase(lw::db::embedded::EmbeddedServer::FolderOf(QStringLiteral("demo")), database,
                                   {.Demo = true, .AdminPassword = Password, .AfterStep = {}});
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(TManage::InstallKey, true);
        machine.WriteString(QStringLiteral("LW Directory"), QStringLiteral(LW_DATA_DIR));
        machine.WriteString(QStringLiteral("SQL Server Machine Name"), QStringLiteral("demo"));
        machine.WriteString(QStringLiteral("Database Name"), database);
        FPreviousProgramDir = lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        RegisterSubsystems();
        const auto record = [this](const std::exception& e) { FReported << lw::ExceptionMessage(e); };
        FPreviousHandler = lw::ui::Application::SetExceptionHandler(record);

        FManage = std::make_unique<TManage>();
        // TManage's error reporter has just put itself in front: what reaches it must
        // count as a fault, not as a dialog that opened.
        FReporterHandler = lw::ui::Application::SetExceptionHandler(record);
        ASSERT_NO_FATAL_FAILURE(lw::test::LogIn(*FManage, [] { return lw::schema::MakeDriver(); }, QString(), Password));
        FMain = lw::test::ShowMainWindow(*FManage, QSize(1000, 700));
        Settle();
        ASSERT_TRUE(Boxes().Shown().empty());
        ASSERT_TRUE(FReported.isEmpty()) << Join(FReported).toStdString();

        // A modal loop that does not go through the scripted runner would stop the walk:
        // close it and say so.
        FWatchdog.setInterval(200);
        QObject::connect(&FWatchdog, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                FReported << QStringLiteral("a modal window outside the runner: %1").arg(modal->metaObject()->className());
                modal->close();
            }
        });
        FWatchdog.start();
    }

    void TearDown() override
    {
        FWatchdog.stop();
        if (FMain)
            CloseEverything();
        FMain.reset();
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        lw::ui::Application::SetExceptionHandler(std::move(FReporterHandler));
        FManage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearContentHandlers();
        UnregisterDocumentValidators();
        lw::ui::Application::SetExceptionHandler(std::move(FPreviousHandler));
        lw::SetProgramDir(FPreviousProgramDir);
    }

    // Runs what a click starts: posted navigations, queued window work.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Every window the step opened goes, as the user would close it.
    void CloseEverything()
    {
        FMain->CloseAll();
        Settle();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != FMain.get() && window->isVisible() && !qobject_cast<QMenu*>(window))
                window->close();
        }
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TfrmNavigator* NewestNavigator() const
    {
        const QList<QMdiSubWindow*> windows = FMain->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        return windows.isEmpty() ? nullptr : qobject_cast<TfrmNavigator*>(windows.last()->widget());
    }

    int OpenWindows() const
    {
        int count = int(FMain->MdiArea()->subWindowList().size());
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != FMain.get() && window->isVisible() && !qobject_cast<QMenu*>(window))
                ++count;
        }
        return count;
    }

    // One entry point: what it raised, reported or showed in an error box, and whether it
    // opened a window, a page, a dialog or a box.
    struct TOutcome {
        QStringList Errors;
        bool Opened = false;
    };
    TOutcome Try(const std::function<void()>& step)
    {
        FReported.clear();
        const size_t boxes = Boxes().Shown().size();
        const size_t dialogs = Dialogs().Shown().size();
        const int windows = OpenWindows();
        TOutcome outcome;
        try {
            step();
            Settle();
        } catch (const std::exception& e) {
            outcome.Errors << QStringLiteral("raised: ") + lw::ExceptionMessage(e);
        }
        outcome.Opened = OpenWindows() > windows || Dialogs().Shown().size() > dialogs || Boxes().Shown().size() > boxes;
        CloseEverything();
        for (const QString& reported : FReported)
            outcome.Errors << QStringLiteral("reported: ") + reported;
        for (size_t i = boxes; i < Boxes().Shown().size(); ++i) {
            if (Boxes().Shown()[i].Icon == lw::mtError)
                outcome.Errors << QStringLiteral("error box: ") + Boxes().Shown()[i].Text;
        }
        FReported.clear();
        return outcome;
    }

    // Sorts an entry point's outcome: a failure is a fault unless the entry is pending; a
    // pending entry that fails nowhere has landed and must come off the list.
    void Judge(const QString& entry, const TOutcome& outcome, bool mustOpen)
    {
        QStringList failures = outcome.Errors;
        if (failures.isEmpty() && mustOpen && !outcome.Opened)
            failures << QStringLiteral("opened nothing");
        if (PendingEntryPoint(entry)) {
            FPendingSeen.insert(entry.toLower());
            if (!failures.isEmpty())
                FPendingFailed.insert(entry.toLower());
            return;
        }
        if (!failures.isEmpty())
            FFaults << entry + QStringLiteral(": ") + failures.join(QLatin1String(" | "));
    }

    void ExpectAClean(const char* what)
    {
        QStringList landed;
        for (const QString& entry : FPendingSeen) {
            if (!FPendingFailed.contains(entry))
                landed << QStringLiteral("%1 (%2)").arg(entry, PendingEntryPoint(entry)->Name);
        }
        EXPECT_TRUE(FFaults.isEmpty()) << what << " that fail and are not on the pending list:\n  "
                                       << Join(FFaults).toStdString();
        EXPECT_TRUE(landed.isEmpty()) << what << " on the pending list that open cleanly now (take them off the list "
                                         "and the README):\n  "
                                      << Join(landed).toStdString();
    }

    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    QStringList FReported;
    QStringList FFaults;
    QSet<QString> FPendingSeen;
    QSet<QString> FPendingFailed;
    QTimer FWatchdog;
    QString FPreviousProgramDir;
    lw::ExceptionHandler FPreviousHandler;
    lw::ExceptionHandler FReporterHandler;
};

// The shown items of a bar, depth first, with the top-level menu each sits in.
struct TCommandItem {
    QString TopMenu;
    QString Name;
    QString Path;
    QPointer<Action> Command;  // for the language items, which have no name
    QPointer<QAction> Control;  // the entry a click triggers, while the bar is not rebuilt
};

void CollectItems(const ActionBarItem& item, const QString& topMenu, const QString& path, QList<TCommandItem>& items)
{
    for (const auto& child : item.Items()) {
        if (child->Separator() || !child->Visible())
            continue;
        const QString childPath = path + QLatin1String(" > ") + child->DisplayCaption();
        if (Action* action = child->GetAction())
            items.append({topMenu, action->Name(), childPath, action, child->Control()});
        CollectItems(*child, topMenu, childPath, items);
    }
}

}  // namespace

TEST_F(EntryPointWalk, EveryCommandOfTheMenusAndBarsOpensItsWindowUnlessPending)
{
    // The commands of the menu bar and the tool bars as they show, with the top-level
    // menu that gives the page commands their context. The window list's entries only
    // bring a window to the front (the main window's tests run them).
    QList<TCommandItem> items;
    for (lw::ui::ActionManager* manager : {FMain->ActionManager(), FMain->ActionManagerSys()}) {
        for (const auto& bar : manager->ActionBars()) {
            for (const auto& top : bar->Items()) {
                if (top->Separator() || !top->Visible())
                    continue;
                QString menu;
                for (const char* name : {"mnuFile", "mnuEdit", "mnuLists", "mnuCompany", "mnuBankandChecks", "mnuVendors",
                                         "mnuCustomers", "mnuView", "mnuReports", "mnuTools", "mnuWindow", "mnuHelp"}) {
                    if (bar.get() == FMain->MainMenuBar() && FMain->TopMenu(QLatin1String(name)) == top.get())
                        menu = QLatin1String(name);
                }
                const QString path = bar->Control()->objectName() + QLatin1String(" > ") + top->DisplayCaption();
                if (Action* action = top->GetAction())
                    items.append({menu, action->Name(), path, action, top->Control()});
                CollectItems(*top, menu, path, items);
            }
        }
    }
    ASSERT_GT(items.size(), 100);

    QSet<QString> seen;
    int run = 0;
    const auto runCommand = [&](const TCommandItem& item, bool inPlace) {
        Action* action = item.Command;
        if (!action)
            action = FMain->FindAction(item.Name);
        if (!action || !action->Enabled() || !action->Visible())
            return;
        ++run;
        const TOutcome outcome = Try([&] {
            if (!item.TopMenu.isEmpty())
                emit FMain->TopMenu(item.TopMenu)->Menu()->aboutToShow();
            // As a click does: through the entry's own control when it still stands.
            if (item.Control && item.Control->isEnabled())
                item.Control->trigger();
            else
                action->Execute();
        });
        Judge(item.Name.isEmpty() ? item.Path : item.Name, outcome, !inPlace);
    };
    for (const TCommandItem& item : items) {
        // The session commands end what the walk runs in. The language items switch the
        // captions: what follows runs in German.
        if (SessionCommands.contains(item.Name))
            continue;
        // Every entry, also a command shown twice: each has its own control, and under
        // another menu the same command may open another page (the menu context).
        if (seen.contains(item.Path))
            continue;
        seen.insert(item.Path);
        runCommand(item, InPlaceCommands.contains(item.Name) || item.Name.startsWith(QLatin1String("aPackage"))
                             || item.Name.isEmpty());
    }
    ASSERT_GT(run, 100);

    // A list binds the edit, print and dependency commands to its rows, the navigator
    // its tree's: run them where they are bound, on a list whose editors have landed.
    const auto runIn = [&](const QString& url, const char* command, bool inPlace) {
        FManage->OpenPage(url, true);
        Settle();
        ASSERT_TRUE(FReported.isEmpty()) << Join(FReported).toStdString();
        runCommand({QString(), QLatin1String(command), url + QLatin1String(" > ") + QLatin1String(command), nullptr, nullptr},
                   inPlace);
    };
    const QString terms = QStringLiteral("acc://ledgerwick/customers/customer_profile/terms/CDETerms.lst");
    for (const char* command : {"aDelete", "aShowDependencies", "aPrint", "aRefresh", "aSearchBar",
                                "aShowInactive"})
        runIn(terms, command, true);
    for (const char* command : {"aAdd", "aEdit"})
        runIn(terms, command, false);
    // Nothing binds the new-navigator button's two items: they stay disabled.
    for (const char* command : {"aNewCurrent", "aNewHome"}) {
        FManage->OpenPage(TfrmNavigator::StartURL, true);
        Settle();
        EXPECT_FALSE(FMain->FindAction(QLatin1String(command))->Enabled()) << command;
        CloseEverything();
    }
    for (const char* command : {"aHome", "aBack", "aForward", "aLevelUp", "aRefresh", "aStop"})
        runIn(terms, command, true);
    ExpectAClean("Commands");
    // The customer payment is the File menu's and the tool bar's New, and the Bank and
    // Checks and Customers menus' Receive Payments: each of the four opened it.
    int payments = 0;
    for (const lw::test::ShownDialog& shown : Dialogs().Shown())
        payments += shown.ClassName == QLatin1String("TfrmReceivePaymentsFromCustomer");
    EXPECT_GE(payments, 4);
    for (const TPendingWindow& pending : PendingWindowList()) {
        for (const QString& entry : pending.EntryPoints) {
            if (!entry.contains(QLatin1Char('.'))) {
                EXPECT_TRUE(FPendingSeen.contains(entry.toLower()))
                    << "a pending command no menu or bar runs: " << entry.toStdString();
            }
        }
    }
}

namespace {

void CollectNodes(const TContentNode& node, QStringList& urls)
{
    urls << node.GetURL();
    for (int i = 0; i < node.GetChildCount(); ++i)
        CollectNodes(*node.GetChild(i), urls);
}

}  // namespace

TEST_F(EntryPointWalk, EachOpeningBalanceEntryOpensItsOwnPersons)
{
    // From a menu (its context picks the address) and from the section's tree entry.
    struct Case {
        const char* Menu;
        const char* Section;
        QString Type;
    };
    const Case cases[] = {{"mnuCustomers", "customers", QStringLiteral("Accounts Receivable")},
                          {"mnuVendors", "vendors", QStringLiteral("Accounts Payable")}};
    const auto shownType = [this]() -> QString {
        TfrmNavigator* window = NewestNavigator();
        auto* combo = window ? window->findChild<QComboBox*>(QStringLiteral("cbType")) : nullptr;
        return combo ? combo->currentText() : QStringLiteral("(no opening balance page)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Menu);
        emit FMain->TopMenu(QLatin1String(c.Menu))->Menu()->aboutToShow();
        FMain->FindAction(QStringLiteral("aRecordOpeningBalance"))->Execute();
        Settle();
        EXPECT_EQ(shownType(), c.Type);
        CloseEverything();

        QStringList entries;
        FManage->OpenPage(QStringLiteral("acc://ledgerwick/%1/").arg(QLatin1String(c.Section)), true);
        Settle();
        ASSERT_NE(NewestNavigator(), nullptr);
        CollectNodes(*NewestNavigator()->Navigator()->ContentTree()->RootNode(), entries);
        const QStringList opening = entries.filter(QStringLiteral("OpeningBalance.frm"));
        ASSERT_EQ(opening.size(), 1) << Join(entries).toStdString();
        FManage->OpenPage(opening.front(), true);
        Settle();
        EXPECT_EQ(shownType(), c.Type);
        CloseEverything();
    }
    EXPECT_TRUE(FReported.isEmpty()) << Join(FReported).toStdString();
}

TEST_F(EntryPointWalk, EverySectionEntryAndStartPageLinkOpensItsPageUnlessPending)
{
    // The entries of every section file, as the navigator reads them.
    QStringList urls;
    const QDir sections(QStringLiteral(LW_DATA_DIR "/NavigatorFiles"));
    const QStringList files = sections.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 7);
    for (const QString& file : files) {
        const QString section = QFileInfo(file).completeBaseName();
        const TOutcome loaded = Try([&] {
            FManage->OpenPage(QStringLiteral("acc://ledgerwick/%1/").arg(section), true);
            TfrmNavigator* window = NewestNavigator();
            ASSERT_NE(window, nullptr);
            TContentNode* root = window->Navigator()->ContentTree()->RootNode();
            ASSERT_NE(root, nullptr);
            const int before = int(urls.size());
            CollectNodes(*root, urls);
            EXPECT_GT(urls.size(), before + 1) << file.toStdString();
        });
        EXPECT_TRUE(loaded.Errors.isEmpty()) << file.toStdString() << ": " << Join(loaded.Errors).toStdString();
    }
    // The links of every start page.
    const lw::help::ChmFile pages(QStringLiteral(LW_DATA_DIR "/NavigatorFiles/pages.chm"));
    static const QRegularExpression Link(QStringLiteral("href=\"(acc://[^\"]*)\""));
    for (const QString& url : QStringList(urls)) {
        if (lw::UrlParts::Parse(url).Extension() != QLatin1String("fp"))
            continue;
        const QString address = TFPContentHandler::PageAddress(url);
        const QString stream = address.mid(address.indexOf(QLatin1String("::/")) + 2);
        for (const auto& link : Link.globalMatch(QString::fromUtf8(pages.Read(stream))))
            urls << link.captured(1).replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    urls.removeDuplicates();
    urls.removeAll(TContentTree::UnknownURL);
    ASSERT_GT(urls.size(), 50);

    for (const QString& url : urls) {
        const bool transient = lw::UrlParts::Parse(url).Extension() == QLatin1String("acn");
        bool shown = false;
        TOutcome outcome = Try([&] {
            FManage->OpenPage(url, true);
            Settle();
            auto* window = NewestNavigator();
            shown = window && window->Navigator()->ContentPane()->CurrentHandler()
                    && window->Navigator()->ContentPane()->CurrentURL() == url;
        });
        Judge(url, outcome, transient);
        if (!transient && !shown && outcome.Errors.isEmpty() && !PendingEntryPoint(url))
            FFaults << url + QStringLiteral(": no page shown");
    }
    ExpectAClean("Pages");
    for (const TPendingWindow& pending : PendingWindowList()) {
        for (const QString& entry : pending.EntryPoints) {
            if (!entry.contains(QLatin1Char('.')))
                continue;
            bool reached = false;
            for (const QString& url : urls)
                reached = reached || lw::UrlParts::Parse(url).Document.compare(entry, Qt::CaseInsensitive) == 0;
            EXPECT_TRUE(reached) << "a pending page no section or start page reaches: " << entry.toStdString();
        }
    }
}

// The README's "What it does not do" names exactly what the list holds: the items under
// its "still to come" entry.
TEST(PendingWindowsReadme, TheReadmeNamesExactlyThePendingWindows)
{
    QFile file(QStringLiteral(LW_DATA_DIR "/../README.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const qsizetype section = lines.indexOf(QStringLiteral("## What it does not do"));
    ASSERT_GE(section, 0);
    qsizetype entry = section + 1;
    while (entry < lines.size() && !lines.at(entry).startsWith(QLatin1String("- Windows and commands still to come")))
        ++entry;
    if (entry == lines.size()) {
        // With nothing pending the entry goes too.
        EXPECT_TRUE(PendingWindowList().isEmpty()) << "no \"- Windows and commands still to come\" entry in the section";
        return;
    }
    QStringList named;
    for (qsizetype i = entry + 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.startsWith(QLatin1String("  - ")))
            named << line.mid(4).trimmed();
        else if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("##")))
            break;  // the next entry or section
    }
    QStringList listed;
    for (const TPendingWindow& pending : PendingWindowList())
        listed << pending.Name;
    for (const QString& name : named)
        EXPECT_TRUE(listed.contains(name)) << "the README names what is not pending: " << name.toStdString();
    for (const QString& name : listed)
        EXPECT_TRUE(named.contains(name)) << "the README does not name what is pending: " << name.toStdString();
    EXPECT_EQ(named.size(), listed.size()) << "a name twice";
}
