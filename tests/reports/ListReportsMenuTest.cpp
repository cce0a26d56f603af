// The list reports as the user reaches them: every item under the main window's Reports
// menu for "Lists" and "Items" opens its report with its first row on page 1, the
// navigator's report tree offers the same reports, and one is exported and printed.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/StartUp.h"

#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/MainWindowRegistry.h"
#include "reports/ReportFactory.h"
#include "reports/ReportForm.h"
#include "reports/ReportSource.h"
#include "controls/Pseudobserver.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "schema/ReportDefinitions.h"
#include "schema/Schema.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using lw::db::embedded::EmbeddedServer;

// SetUp reuses a template that is already there, so a new password or changed demo data takes
// effect only after the old template file is gone.
const QString Server = QStringLiteral("listmenu");
const QString Template = QStringLiteral("ListMenuDemo");
const QString Password = QStringLiteral("list-menu-pw");

// Gives each test a private demo database, a login and a shown main window, so reports are opened
// through the same menu and navigator a user has.
class ListReportsMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The costly creation of the server and the demo database happens once; later tests find
        // the template file and skip it.
        const QString folder = EmbeddedServer::FolderOf(Server);
        if (!QFile::exists(EmbeddedServer::DatabaseFile(folder, Template))) {
            EmbeddedServer::CreateServer(folder);
            lw::schema::CreateDatabase(folder, Template, {true, Password});
        }
        // Numbers the copies ListMenu1, ListMenu2 and so on, so a test never opens the copy of an
        // earlier one in the same run.
        static int counter = 0;
        FOwner = lw::test::CopyDemoDatabase(Server, Template, QStringLiteral("ListMenu%1").arg(++counter),
                                            lw::schema::MakeDriver(), TManage::InstallKey);
        // Reports and other data are read from the source data folder during the test; the earlier
        // folder is remembered because the setting outlives the fixture.
        FPreviousProgramDir = lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        RegisterSubsystems();
        FManage = std::make_unique<TManage>();
        FManage->SetDriverFactory([] { return lw::schema::MakeDriver(); });
        FManage->SetArguments({QString::fromLatin1(lw::schema::DemoLogin), Password});
        ASSERT_TRUE(FManage->LogIn());
        FMain = std::make_unique<TfrmMain>(FManage.get());
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FManage->CreateReportManagers();
        FMain->resize(1100, 800);
        FMain->show();
    }
    void TearDown() override
    {
        // The order matters: first the registry forgets the window, then the window and its
        // deferred deletes go, and only then FManage, to which the window holds a plain pointer.
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FManage.reset();
        ClearContentHandlers();
        FOwner.reset();
        lw::SetProgramDir(FPreviousProgramDir);
    }

    static void Settle()
    {
        // A fixed number of rounds lets events posted by other events be handled too, without
        // waiting for a queue that may never be empty.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, 0);
        }
    }

    std::unique_ptr<lw::db::Connection> FOwner;
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    QString FPreviousProgramDir;
};

// The texts of the report's first page.
QStringList FirstPage(TReportForm& form)
{
    // Stays empty when there is no finished page, so a search in it simply fails.
    QStringList texts;
    const auto factory = form.GetFactory();
    if (!factory || !factory->GetReport() || !factory->GetReport()->Pages() || factory->GetReport()->Pages()->Pages.empty())
        return texts;
    for (const auto& element : factory->GetReport()->Pages()->Pages.front().Elements)
        texts << element.Text;
    return texts;
}


// The definition of a report of "Lists" by name.
const lw::schema::ReportDefinitionSpec* Definition(const QString& name)
{
    // The search covers the definitions of every package, so the reports under "Items" are found
    // as well. An unknown name gives null, which the caller asserts on.
    for (const auto& d : lw::schema::ReportDefinitions())
        if (d.Name == name)
            return &d;
    return nullptr;
}

// The reports under a package node of the report tree, as "<package>/<report>".
void TreeReports(TContentNode* node, QStringList& found)
{
    // Walks the tree depth first, adding each report node before its children; a null node ends
    // the branch.
    if (!node)
        return;
    const QString url = node->GetURL();
    // The marker is 13 characters long, hence the offset below. A URL ending in
    // "/de_vendors_list.rpt?package=Lists" gives the report "de_vendors_list", the last path part
    // before the marker, and the package "Lists". All text after the marker is taken as the
    // package, so it must be the last parameter; escapes such as "%20" are decoded.
    const qsizetype rpt = url.indexOf(QLatin1String(".rpt?package="));
    if (rpt >= 0) {
        const QString report = url.left(rpt).section(QLatin1Char('/'), -1);
        const QString package = QUrl::fromPercentEncoding(url.mid(rpt + 13).toUtf8());
        found << package + QLatin1Char('/') + report;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        TreeReports(node->GetChild(i), found);
}

}  // namespace

TEST_F(ListReportsMenuTest, EveryListItemOpensItsReportAndTheTreeOffersTheSame)
{
    lw::ui::ActionBarItem* reports = FMain->TopMenu(QStringLiteral("mnuReports"));
    ASSERT_TRUE(reports);
    QStringList fromMenu;
    for (const QString package : {QStringLiteral("Lists"), QStringLiteral("Items")}) {
        SCOPED_TRACE(package.toStdString());
        lw::ui::ActionBarItem* menu = nullptr;
        for (const auto& item : reports->Items())
            if (item->DisplayCaption() == package)
                menu = item.get();
        ASSERT_TRUE(menu);
        for (const auto& item : menu->Items()) {
            lw::ui::Action* action = item->GetAction();
            SCOPED_TRACE(action->Caption().toStdString());
            // Taken before the action runs, so an item that opens no window, or two, is caught.
            const int windows = int(FMain->MdiArea()->subWindowList().size());
            action->Execute();
            Settle();
            ASSERT_EQ(FMain->MdiArea()->subWindowList().size(), windows + 1);
            QMdiSubWindow* window = FMain->MdiArea()->subWindowList().last();
            auto* form = window->findChild<TReportForm*>();
            ASSERT_TRUE(form);
            const auto factory = form->GetFactory();
            ASSERT_TRUE(factory);
            // The definition is found by the name of the report that really opened, so a menu item
            // that leads to the wrong report shows up in the caption checks.
            const lw::schema::ReportDefinitionSpec* definition = Definition(factory->ReportName());
            ASSERT_TRUE(definition);
            fromMenu << package + QLatin1Char('/') + definition->Name;
            EXPECT_EQ(action->Caption(), definition->Caption);
            EXPECT_EQ(form->windowTitle(), definition->Caption);
            // The first row's name or number (the first sort field) is on page 1.
            const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
            ASSERT_TRUE(rows);
            ASSERT_GT(rows->RecordCount(), 0);
            rows->First();
            // The field name comes from the definition, so each report is checked by its own first
            // column. It relies on the definition having at least one source with one field, and
            // the value must equal a whole element text.
            const QString first = rows->FieldByName(definition->Sources.front().Fields.front().Name).AsString();
            EXPECT_TRUE(FirstPage(*form).contains(first)) << first.toStdString();
            // Closed before the next item, so that only one report window is open at a time.
            window->close();
            Settle();
        }
    }
    // The "Lists" part follows the definitions and grows with them, while the two "Items" reports
    // are written out and must be kept up by hand.
    QStringList expected;
    for (const auto& d : lw::schema::ReportDefinitions())
        if (d.Package == QLatin1String("Lists"))
            expected << QStringLiteral("Lists/") + d.Name;
    expected << QStringLiteral("Items/de_inventory_list") << QStringLiteral("Items/de_item_catalog_list");
    // Both sides are sorted because menu order isn't under test. Duplicates stay in, so a report
    // offered twice still fails the comparison.
    QStringList sorted = fromMenu;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);

    // The navigator's report tree lists the same reports under the same packages.
    FManage->OpenPage(QStringLiteral("acc://ledgerwick/reports/"), true);
    Settle();
    // The cast gives null if the active window isn't the navigator, and the assertion below stops
    // the test before it is used.
    auto* navigator = qobject_cast<TfrmNavigator*>(FMain->MdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(navigator);
    QStringList fromTree;
    TreeReports(navigator->Navigator()->ContentTree()->RootNode(), fromTree);
    // The tree also holds other packages, which are left out so the same expected list serves for
    // menu and tree.
    QStringList lists;
    for (const QString& entry : fromTree)
        if (entry.startsWith(QLatin1String("Lists/")) || entry.startsWith(QLatin1String("Items/")))
            lists << entry;
    lists.sort();
    EXPECT_EQ(lists, expected);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// A list opened from the menu, exported and printed to PDF through the navigator's
// relay: page 1 of each file holds the caption, the company and the first row.
TEST_F(ListReportsMenuTest, AListFromTheMenuExportsAndPrints)
{
    // The action is found by position: the URL at index i belongs to the action named "aReport"
    // followed by i, so the two numberings must stay in step.
    lw::ui::Action* open = nullptr;
    for (int i = 0; i < FMain->ReportURLs().size(); ++i)
        if (FMain->ReportURLs().at(i).contains(QLatin1String("/Lists/de_vendors_list/")))
            open = FMain->FindAction(QStringLiteral("aReport%1").arg(i));
    ASSERT_TRUE(open);
    open->Execute();
    Settle();
    auto* form = FMain->MdiArea()->subWindowList().last()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    const auto factory = form->GetFactory();
    ASSERT_TRUE(factory);
    const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    // The cursor may have been left anywhere when the report was built, so it is set to the first
    // row before the name is read.
    rows->First();
    const QString first = rows->FieldByName(QStringLiteral("NAME")).AsString();

    // Stands in for the navigator's side of the link: attached both ways, it passes the export,
    // print and detach messages to the factory.
    auto relay = std::make_unique<TPseudobserver>();
    relay->Attach(factory->Self());
    factory->Attach(relay->Self());
    QTemporaryDir folder;
    // Both files lie in a temporary folder that is removed with its contents when the test ends.
    const QString exported = folder.filePath(QStringLiteral("vendors-exported.pdf"));
    const QString printed = folder.filePath(QStringLiteral("vendors-printed.pdf"));
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    // Each dialog needs its answer queued before the message that opens it, so the export and the
    // print are queued one at a time.
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(exported);
        dialog.accept();
    });
    relay->Notify(MakeReportMessage(rmExport), nullptr);
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        // Picks the last printer entry, whose output goes to the file name set next.
        printer->setCurrentIndex(printer->count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(printed);
        dialog.accept();
    });
    relay->Notify(MakeReportMessage(rmPrint), nullptr);
    // The service is set for the whole program, so the one before is restored once both files are
    // written.
    lw::report::SetPrintExportService(previous);
    for (const QString& file : {exported, printed}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        QProcess text;
        // "-l 1" stops after the first page, so a text found only on a later page doesn't count;
        // "-" sends the text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-layout"), file, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        // Compatibility forms: the PDF writes "ffi" and the like as ligatures.
        const QString page = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // The last of the three texts was read from the recordset, which ties the files to the
        // data and not just to fixed headings.
        for (const QString& shown : {QStringLiteral("Vendor List"), QStringLiteral("Harbor Lane Consulting"), first})
            EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
    }
    // The link is undone while the relay still exists, and only then is the relay destroyed.
    relay->Notify(MakeReportMessage(rmDetach), nullptr);
    relay.reset();
    Settle();
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
