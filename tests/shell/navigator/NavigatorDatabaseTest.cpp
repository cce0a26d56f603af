// Navigator windows over a test database: the reports section and the kept placement.
#include "NavigatorFixture.h"

#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"

#include "platform/db/Connection.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/MainWindowRegistry.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The trailing slash belongs to the address of a section; report addresses continue from here.
const QString Reports = QStringLiteral("acc://ledgerwick/reports/");

// A logged-in manager, the navigator files and a shown main window whose pages open in
// navigator windows.
class NavigatorDatabaseTest : public ShellTest {
protected:
    // The order matters: building the main window already opens a start page and reads the report
    // menu from the database, so the handlers, the navigator files and the login must be in place
    // before it.
    void SetUp() override
    {
        ShellTest::SetUp();
        ClearContentHandlers();
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QString());
        RegisterContentNodeClasses();
        CopyNavigatorFiles(*FProgramDir);
        LogInWithArguments();
        FMain = std::make_unique<TfrmMain>(nullptr);
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FMain->show();
    }
    // The registry holds a plain pointer, so it is cleared before the window is destroyed.
    // Deferred deletions then run while the content handlers are still registered.
    void TearDown() override
    {
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearContentHandlers();
        ShellTest::TearDown();
    }

    // Returns the id of the new row. MAX(ID) finds it because ids grow and nobody else writes to
    // the test database in between.
    int Package(const QString& name, int used = 1, int internal = 0)
    {
        Exec(QStringLiteral("INSERT INTO RPT_PACKAGES (NAME, IS_USED, IS_INTERNAL_UPDATED) VALUES (:N, :U, :I)"),
             {name, used, internal});
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM RPT_PACKAGES")).ToInt();
    }
    // Adds a definition and its link to the package; MAX(ID) picks the definition just inserted.
    // itemUsed is stored on the link, while internal is stored on the definition. The caption is
    // derived from the name: "Invoices" becomes "Invoices Report".
    void Report(int package, const QString& name, int itemUsed = 1, int internal = 0)
    {
        Exec(QStringLiteral("INSERT INTO RPT_DEFINITIONS (NAME, CAPTION, IS_INTERNAL_UPDATED) VALUES (:N, :C, :I)"),
             {name, name + QStringLiteral(" Report"), internal});
        Exec(QStringLiteral("INSERT INTO RPT_PACKAGE_REPORTS (PACKAGE_ID, REPORT_ID, IS_USED)"
                            " SELECT :P, MAX(ID), :U FROM RPT_DEFINITIONS"),
             {package, itemUsed});
    }
    // The statements `read` runs (after `before`, untraced) with 3 report packages and then with 30.
    std::pair<qsizetype, qsizetype> StatementsFor3And30Packages(const std::function<void()>& before,
                                                                const std::function<void()>& read)
    {
        const auto statements = [&] {
            lw::db::Connection& connection = *Manage().Connection();
            before();
            // Cleared after before() has run, so that neither its statements nor those of an
            // earlier measurement are counted.
            connection.ClearTrace();
            connection.SetTraceEnabled(true);
            read();
            connection.SetTraceEnabled(false);
            return connection.Trace().size();
        };
        // Each package gets a report of its own, so a query made per package or per report would
        // raise the second count.
        for (int i = 0; i < 3; ++i)
            Report(Package(QStringLiteral("P%1").arg(i)), QStringLiteral("R%1").arg(i));
        const auto few = statements();
        // Starts at 3 because the first three rows remain, which makes 30 packages in total.
        for (int i = 3; i < 30; ++i)
            Report(Package(QStringLiteral("P%1").arg(i)), QStringLiteral("R%1").arg(i));
        return {few, statements()};
    }
    // Shows the section in the navigator window that is already open and returns its tree. The
    // window must exist, since the result of the search is used unchecked.
    TContentTree* OpenReports()
    {
        Manage().OpenPage(Reports, false);
        auto* window = qobject_cast<TfrmNavigator*>(FMain->FindMDIChild(QStringLiteral("frmNavigator")));
        return window->Navigator()->ContentTree();
    }
    // Lists the direct children only, as captions or as addresses.
    static QStringList Children(const TContentNode& node, bool urls = false)
    {
        QStringList names;
        for (int i = 0; i < node.GetChildCount(); ++i)
            names << (urls ? node.GetChild(i)->GetURL() : node.GetChild(i)->Caption());
        return names;
    }

    std::unique_ptr<TfrmMain> FMain;
};

}  // namespace

TEST_F(NavigatorDatabaseTest, OnlyUsedPackagesAndReportsThatAreNotInternalAppear)
{
    // Besides the valid rows there is one for each reason to be left out: an unused link, an
    // internal report, an unused package and an internal package.
    const int sales = Package(QStringLiteral("Sales"));
    Report(sales, QStringLiteral("Invoices"));
    const int accented = Package(QStringLiteral("A \u00e9"));
    Report(accented, QStringLiteral("Balance"));
    Report(accented, QStringLiteral("Unused"), 0);
    Report(accented, QStringLiteral("Internal"), 1, 1);
    Report(Package(QStringLiteral("Hidden"), 0), QStringLiteral("Hidden"));
    Report(Package(QStringLiteral("Inside"), 1, 1), QStringLiteral("Inside"));

    TContentTree* tree = OpenReports();
    const TContentNode& root = *tree->RootNode();
    // Sales comes before "A é", so the packages are not sorted by name.
    EXPECT_EQ(Children(root), (QStringList{QStringLiteral("Sales"), QStringLiteral("A \u00e9")}));
    const TContentNode& package = *root.GetChild(1);
    // A space becomes "+" and "é" its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(package.GetURL(), QStringLiteral("acc://ledgerwick/reports/A+%C3%A9/"));
    EXPECT_EQ(package.ImageIndex(), 62);
    EXPECT_EQ(Children(package), QStringList{QStringLiteral("Balance Report")});
    EXPECT_EQ(Children(package, true),
              QStringList{QStringLiteral("acc://ledgerwick/reports/A+%C3%A9/Balance/Balance.rpt?package=A+%C3%A9")});
    EXPECT_EQ(package.GetChild(0)->ImageIndex(), 43);
    // The address with its query leads back to the very same node.
    EXPECT_EQ(tree->FindNodeByURL(package.GetChild(0)->GetURL()), package.GetChild(0));

    // A root of one package lists that package's reports itself.
    FProgramDir->WriteFile(QStringLiteral("NavigatorFiles/accented.xml"),
                           SectionXml(QStringLiteral("TReportRootNode"), QStringLiteral("accented"), QString(),
                                      QStringLiteral("Accented"))
                               .replace("<ENTITY Type=\"Object\" Name=\"Node\" ClassName=\"TReportRootNode\">",
                                        "<ENTITY Type=\"Simple\" Name=\"PackageName\" Value=\"A \xc3\xa9\"/>"
                                        "<ENTITY Type=\"Object\" Name=\"Node\" ClassName=\"TReportRootNode\">"));
    // The same window now shows another section, so the root is fetched anew. The report's address
    // has no folder for the package, which is named only in the query.
    Manage().OpenPage(QStringLiteral("acc://ledgerwick/accented/"), false);
    EXPECT_EQ(Children(*tree->RootNode(), true),
              QStringList{QStringLiteral("acc://ledgerwick/accented/Balance/Balance.rpt?package=A+%C3%A9")});
}

TEST_F(NavigatorDatabaseTest, TheCatalogueIsReadInTheSameNumberOfStatementsForAnyNumberOfPackages)
{
    // Each measurement first goes back to the start page, so that opening the reports loads the
    // section again.
    const auto [few, many] = StatementsFor3And30Packages([&] { Manage().OpenPage(TfrmNavigator::StartURL, false); },
                                                         [&] { OpenReports(); });
    EXPECT_EQ(OpenReports()->RootNode()->GetChildCount(), 30);
    // Without this, two empty traces would count as equal.
    EXPECT_GT(few, 0);
    EXPECT_EQ(many, few);
}

TEST_F(NavigatorDatabaseTest, AClosedWindowKeepsItsPlacementForTheNextOne)
{
    auto* first = qobject_cast<TfrmNavigator*>(FMain->FindMDIChild(QStringLiteral("frmNavigator")));
    ASSERT_TRUE(first);   // the main window's start page
    first->SubWindow()->setGeometry(30, 40, 500, 350);
    // Read back instead of assumed, because the window may adjust the requested rectangle.
    const QRect placed = first->SubWindow()->geometry();
    first->SubWindow()->close();
    // The closed window is deleted later; forcing it here ensures that the next window takes its
    // place from what was kept, not from a window still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FMain->FindMDIChild(QStringLiteral("frmNavigator")), nullptr);
    TfrmNavigator* next = Manage().NewNavigatorWindow();
    EXPECT_EQ(next->SubWindow()->geometry(), placed);
}

TEST_F(NavigatorDatabaseTest, TheReportMenuOffersTheUsedCatalogueAndOpensAReportInANewWindow)
{
    // The menu is built once, with the window.
    const auto rebuildMain = [this] {
        // Unregisters and destroys the old window completely before building the next, so that the
        // two never exist side by side. The new window is not shown.
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FMain = std::make_unique<TfrmMain>(nullptr);
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    };
    // The slash and the ampersand test both the caption, which must show them as they are, and the
    // address, where they become %2F and %26.
    const int more = Package(QStringLiteral("A/P & More"));
    Report(more, QStringLiteral("de_x"));
    Report(more, QStringLiteral("Unused"), 0);
    Report(more, QStringLiteral("Internal"), 1, 1);
    // A used package whose only report is switched off still gets a menu item, but one without
    // entries.
    Report(Package(QStringLiteral("Empty")), QStringLiteral("Off"), 0);
    Report(Package(QStringLiteral("Hidden"), 0), QStringLiteral("Hidden"));
    Report(Package(QStringLiteral("Inside"), 1, 1), QStringLiteral("Inside"));
    rebuildMain();

    lw::ui::ActionBarItem* reports = FMain->TopMenu(QStringLiteral("mnuReports"));
    ASSERT_EQ(reports->Items().size(), 2u);
    EXPECT_EQ(reports->Items()[0]->DisplayCaption(), QStringLiteral("A/P & More"));
    EXPECT_EQ(reports->Items()[0]->GetAction()->ImageIndex(), 80);
    EXPECT_EQ(reports->Items()[1]->DisplayCaption(), QStringLiteral("Empty"));
    EXPECT_TRUE(reports->Items()[1]->Items().empty());
    ASSERT_EQ(reports->Items()[0]->Items().size(), 1u);
    lw::ui::Action* report = reports->Items()[0]->Items()[0]->GetAction();
    EXPECT_EQ(report->Caption(), QStringLiteral("de_x Report"));
    EXPECT_EQ(report->ImageIndex(), 43);
    const QString url = QStringLiteral("acc://ledgerwick/reports/A%2FP+%26+More/de_x/de_x.rpt?package=A%2FP+%26+More");
    // The action carries only a tag, and the main window maps that tag to the report's address.
    EXPECT_EQ(FMain->ReportURLs().value(report->Tag()), url);

    // SetUp registers a page only for addresses without an extension, and this one ends in .rpt.
    RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QStringLiteral("rpt"));
    FMain->show();
    const int windows = int(FMain->MdiArea()->subWindowList().size());
    report->Execute();
    ASSERT_EQ(FMain->MdiArea()->subWindowList().size(), windows + 1);
    auto* opened = qobject_cast<TfrmNavigator*>(FMain->FindMDIChild(QStringLiteral("frmNavigator")));
    // The new window opens on the start page first and then goes to the report, so both are in its
    // history.
    EXPECT_EQ(opened->Navigator()->History(), (QStringList{TfrmNavigator::StartURL, url}));

    // The same reads for 3 packages as for 30.
    Exec(QStringLiteral("DELETE FROM RPT_PACKAGE_REPORTS"));
    // The links went first because they refer to the packages. The old definitions stay behind but
    // no longer belong to any package.
    Exec(QStringLiteral("DELETE FROM RPT_PACKAGES"));
    // No preparation is needed, as building the window is itself what reads the catalogue.
    const auto [few, many] = StatementsFor3And30Packages([] {}, rebuildMain);
    EXPECT_EQ(FMain->TopMenu(QStringLiteral("mnuReports"))->Items().size(), 30u);
    EXPECT_EQ(many, few);
}
