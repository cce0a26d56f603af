// The program's whole start on the demo database, in this process: the database and the
// installation key made as scripts/run makes them, the log-in as the demo user with two
// arguments, the main window with the loader's objects, and the shut-down's writes.
#include "ShellFixture.h"

#include "shell/manage/LedgerwickCollectionProvider.h"
#include "shell/start/StartUp.h"
#include "shell/main/frmMain.h"

#include "controls/manager/IReportManager.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "reports/builders/ReportManager.h"
#include "reports/windows/frmAgingSummary.h"
#include "reports/windows/frmCheckRegister.h"
#include "reports/windows/frmMTLedger.h"
#include "reports/builders/ReportFactory.h"
#include "reports/windows/ReportForm.h"
#include "reports/windows/ReportFrame.h"
#include "reports/builders/ReportSource.h"
#include "transactions/payments/frmPaymentChargesAdjustments.h"
#include "controls/combos/EZComboBoxEx.h"
#include "platform/report/viewer/Viewer.h"
#include "support/ui/WidgetTestDoubles.h"

#include "engine/operations/AEDataProvider.h"
#include "engine/security/AEApplicationSecurity.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>

using lw::test::Boxes;
using lw::test::Terminations;

namespace {

const QString DemoServer = QStringLiteral("demo");
const QString DemoDatabase = QStringLiteral("Ledgerwick");
const QString DemoPassword = QStringLiteral("demo-start-pw");

// What the start had in place when its main window was up.
struct StartSeen {
    bool MainWindow = false;   // shown
    bool LoaderObjects = false;
    QString BranchID;
    QString Employee;
    int Customers = -1;
};

// scripts/run: "lwdb create --demo", then "lwdb register --program-dir"; answers the
// program folder to restore.
QString InstallDemo(const QString& database = DemoDatabase)
{
    lw::schema::CreateDatabase(lw::db::embedded::EmbeddedServer::FolderOf(DemoServer), database, {true, DemoPassword});
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(TManage::InstallKey, true);
    machine.WriteString(QStringLiteral("LW Directory"), QStringLiteral(LW_DATA_DIR));
    machine.WriteString(QStringLiteral("SQL Server Machine Name"), DemoServer);
    machine.WriteString(QStringLiteral("Database Name"), database);
    machine.WriteString(QStringLiteral("User Name"), QString::fromLatin1(lw::schema::DemoLogin));
    return lw::SetProgramDir(lw::registry::ProgramDirFromRegistry());
}

// The program run as the demo user with two arguments.
int StartDemo()
{
    QByteArray program("Accounting"), login(lw::schema::DemoLogin), password = DemoPassword.toUtf8();
    char* argv[] = {program.data(), login.data(), password.data(), nullptr};
    return RunAccounting(3, argv, [] { return lw::schema::MakeDriver(); });
}

// Runs the demo start; once the main window shows, `step` runs with it and the
// manager (and closes the main window when done). Answers the start's exit code.
int StartDemoAnd(const std::function<void(TfrmMain&, TManage&)>& step)
{
    // Events run during the log-in too: look until the main window is up.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* main = dynamic_cast<TfrmMain*>(lw::ui::MainWindowRegistry::MainWindow());
        TManage* manage = TManage::Instance();
        if (!main || !manage || !main->isVisible())
            return;
        look.stop();
        step(*main, *manage);
    });
    look.start();
    const int code = StartDemo();
    look.stop();
    return code;
}

// StartDemoAnd on a demo database of its own, the program folder restored after.
int StartDemoOnAnd(const QString& database, const std::function<void(TfrmMain&, TManage&)>& step)
{
    const QString previousProgramDir = InstallDemo(database);
    const int code = StartDemoAnd(step);
    lw::SetProgramDir(previousProgramDir);
    return code;
}

// A window the manager showed: whether it opened as a child of the main area and whether
// showing it again (`show`) fronts the same window.
struct TManagerShown {
    QWidget* Window = nullptr;
    bool MdiChild = false;
    bool Fronted = false;
};

TManagerShown ShownAgain(QWidget* window, const std::function<QWidget*()>& show)
{
    TManagerShown shown;
    shown.Window = window;
    shown.MdiChild = window && qobject_cast<QMdiSubWindow*>(window->parentWidget()) != nullptr;
    shown.Fronted = window && show() == window;
    return shown;
}

// The start ended well with no box, a window opened both ways listed rows, and the manager's
// window was a child of the main area, fronted when shown again.
void ExpectRowsBothWays(int code, int firstRows, int secondRows, const TManagerShown& shown)
{
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_GT(firstRows, 0);
    EXPECT_GT(secondRows, 0);
    EXPECT_TRUE(shown.MdiChild);
    EXPECT_TRUE(shown.Fronted);
}

}  // namespace

TEST(DemoStart, TheDemoUserReachesTheMainWindowAndShutDownStoresTheUserKey)
{
    const QString folder = lw::db::embedded::EmbeddedServer::FolderOf(DemoServer);
    const QString previousProgramDir = InstallDemo();

    StartSeen seen;
    const int code = StartDemoAnd([&](TfrmMain& main, TManage& manage) {
        seen.MainWindow = true;
        seen.LoaderObjects = manage.Connection() && manage.Connection()->Connected() && manage.DataProvider()
                             && manage.Gateway() && manage.Security() && manage.BusinessRule()
                             && manage.CollectionProvider() && manage.SharedSettings() && manage.CurrentEmployee()
                             && manage.DataProvider()->CollectionProvider() == manage.CollectionProvider();
        if (seen.LoaderObjects) {
            seen.BranchID = manage.Gateway()->BranchID();
            seen.Employee = manage.CurrentEmployee()->GetPropertyByName(QStringLiteral("LoginName"))->GetAsString();
            const auto customers = manage.GetCollection(QStringLiteral("collections.Customers"));
            seen.Customers = customers->GetCount();
            manage.Gateway()->SetShowGroup(true);
        }
        main.close();
    });
    lw::SetProgramDir(previousProgramDir);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(Terminations().Calls().empty());
    ASSERT_TRUE(seen.MainWindow);
    ASSERT_TRUE(seen.LoaderObjects);
    EXPECT_EQ(seen.Employee, QString::fromLatin1(lw::schema::DemoLogin));
    EXPECT_GT(seen.Customers, 0);
    EXPECT_EQ(TManage::Instance(), nullptr);

    lw::db::Connection check(lw::schema::MakeDriver());
    lw::db::ConnectionParams params;
    params.Server = folder;
    params.Database = DemoDatabase;
    params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
    params.Password = DemoPassword;
    check.Open(params);
    auto stored = [&check](const QString& name) {
        return ShellTest::RegistryValue(check, QStringLiteral("HKEY_CURRENT_USER"), TManage::InstallKey, name);
    };
    EXPECT_EQ(stored(QStringLiteral("BranchID")).ToString(), seen.BranchID);
    EXPECT_TRUE(stored(QStringLiteral("ShowBranchesGroup")).ToBool());
    EXPECT_EQ(stored(QStringLiteral("User Name")).ToString(), QString::fromLatin1(lw::schema::DemoLogin));
}

TEST(DemoStart, TheCustomerListShowsThroughTheReportManagerAsAChildOfTheMainWindow)
{
    const QString previousProgramDir = InstallDemo(QStringLiteral("LedgerwickReports"));
    lw::report::PrintExportService* previousService = lw::report::InstallDialogPrintExportService();
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("customers.pdf"));
    std::weak_ptr<TReportManager> reports;
    int children = -1;
    QString caption;
    bool shown = false;
    const int code = StartDemoAnd([&](TfrmMain& main, TManage& manage) {
        reports = manage.ReportManagerRef();
        main.MdiArea()->closeAllSubWindows();
        TObserverPtr report;
        if (IReportManager* manager = manage.ReportManager())
            manager->ShowReport(QStringLiteral("Lists"), QStringLiteral("de_customers_list"), report, nullptr, true, nullptr);
        shown = bool(report);
        // The report arrives through the event loop; then it is exported and the program closed.
        QTimer::singleShot(500, &main, [&main, report, &exported, &children, &caption] {
            children = int(main.MdiArea()->subWindowList().size());
            if (children > 0)
                caption = main.MdiArea()->subWindowList().first()->windowTitle();
            lw::test::Dialogs().Queue([&](QDialog& dialog) {
                dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(exported);
                dialog.accept();
            });
            if (report)
                report->Update(MakeReportMessage(rmExport));
            main.close();
        });
    });
    lw::report::SetPrintExportService(previousService);
    lw::SetProgramDir(previousProgramDir);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(shown);
    EXPECT_EQ(children, 1);
    EXPECT_EQ(caption, QStringLiteral("Customer List"));
    EXPECT_TRUE(reports.expired());   // freed at shut-down
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), exported, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page1 = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page1.contains(QStringLiteral("Customer List"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Alder Street Bakery"))) << page1.toStdString();
}

TEST(DemoStart, TheCheckRegisterOpensFromItsCommandAndFromTheManagerWithRows)
{
    int pageRows = -1, windowRows = -1;
    TManagerShown shown;
    const int code = StartDemoOnAnd(QStringLiteral("LedgerwickRegister"), [&](TfrmMain& main, TManage& manage) {
        if (lw::ui::Action* command = main.FindAction(QStringLiteral("aCheckRegister")))
            command->Execute();
        for (TfrmCheckRegister* page : main.findChildren<TfrmCheckRegister*>())
            if (page->Rows())
                pageRows = page->Rows()->RecordCount();
        main.MdiArea()->closeAllSubWindows();
        shown = ShownAgain(manage.ShowCheckRegister(), [&] { return manage.ShowCheckRegister(); });
        auto* registerWindow = qobject_cast<TfrmCheckRegister*>(shown.Window);
        if (registerWindow && registerWindow->Rows())
            windowRows = registerWindow->Rows()->RecordCount();
        main.close();
    });

    ExpectRowsBothWays(code, pageRows, windowRows, shown);
}

TEST(DemoStart, BothAgingSummariesOpenFromTheirCommandsWithRowsAndTheManagerFrontsTheReceivables)
{
    int receivableRows = -1, payableRows = -1;
    TManagerShown shown;
    const int code = StartDemoOnAnd(QStringLiteral("LedgerwickAgings"), [&](TfrmMain& main, TManage& manage) {
        for (const char* command : {"aARAgingSummary", "aAPAgingSummary"})
            if (lw::ui::Action* action = main.FindAction(QLatin1String(command)))
                action->Execute();
        for (TfrmARAgingSummary* page : main.findChildren<TfrmARAgingSummary*>())
            receivableRows = page->Rows().RecordCount();
        for (TfrmAPAgingSummary* page : main.findChildren<TfrmAPAgingSummary*>())
            payableRows = page->Rows().RecordCount();
        main.MdiArea()->closeAllSubWindows();
        shown = ShownAgain(manage.ShowARAgingSummary(), [&] { return manage.ShowARAgingSummary(); });
        shown.MdiChild = shown.MdiChild && qobject_cast<TfrmARAgingSummary*>(shown.Window);
        main.close();
    });

    ExpectRowsBothWays(code, receivableRows, payableRows, shown);
}

TEST(DemoStart, TheLedgerOpensFromItsCommandAndFromTheManagerWithRows)
{
    int pageRows = -1, windowRows = -1;
    TManagerShown shown;
    QStringList sourceEntries;
    QString entry;
    const int code = StartDemoOnAnd(QStringLiteral("LedgerwickLedger"), [&](TfrmMain& main, TManage& manage) {
        if (lw::ui::Action* command = main.FindAction(QStringLiteral("aMTL")))
            command->Execute();
        for (TfrmMTLedger* page : main.findChildren<TfrmMTLedger*>())
            if (page->Rows(true))
                pageRows = page->Rows(true)->RecordCount();
        main.MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shown = ShownAgain(manage.ShowMasterTransactionLedger(), [&] { return manage.ShowMasterTransactionLedger(); });
        auto* ledger = qobject_cast<TfrmMTLedger*>(shown.Window);
        if (ledger && ledger->Rows(true))
            windowRows = ledger->Rows(true)->RecordCount();
        // The ledger path of an entry's source lists that entry.
        if (ledger && ledger->Rows(true) && !ledger->Rows(true)->IsEmpty()) {
            ledger->Rows(true)->First();
            entry = ledger->Rows(true)->FieldByName(QStringLiteral("OPERATION_ID")).Value().ToString();
            manage.OpenOperationSource(entry.toInt(), true);
            for (int i = 0; i < ledger->Rows(true)->RecordCount(); ++i)
                sourceEntries << ledger->Rows(true)->VisibleValue(i, ledger->Rows(true)->FieldByName(QStringLiteral("OPERATION_ID")).Index()).ToString();
        }
        main.close();
    });

    ExpectRowsBothWays(code, pageRows, windowRows, shown);
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(sourceEntries.contains(entry));
    sourceEntries.removeDuplicates();
    EXPECT_EQ(sourceEntries, QStringList{entry});
}

namespace {

// What a payments and charges history printed: the person picked in its combo, the others it
// offers, and the statement's child windows, the last one's caption and date to.
struct THistoryPrint {
    int Code = -1;
    QString Chosen, Caption, ShownDate;
    QStringList Others;
    int ReportWindows = -1;
    std::shared_ptr<QTemporaryDir> Folder = std::make_shared<QTemporaryDir>();
    QString Exported;   // the statement's file, in Folder
};

// Starts the demo, opens the history of that command, picks the person whose property has
// that value in its combo, prints, and exports the statement it opens to a file of that name.
THistoryPrint PrintHistoryStatement(const QString& database, const QString& commandName, const QString& comboName,
                                    const char* property, const char* value, const QString& fileName)
{
    const QString previousProgramDir = InstallDemo(database);
    lw::report::PrintExportService* previousService = lw::report::InstallDialogPrintExportService();
    THistoryPrint result;
    result.Exported = result.Folder->filePath(fileName);
    const QString& exported = result.Exported;
    result.Code = StartDemoAnd([&](TfrmMain& main, TManage&) {
        main.MdiArea()->closeAllSubWindows();
        if (lw::ui::Action* command = main.FindAction(commandName))
            command->Execute();
        const auto pages = main.findChildren<TfrmPaymentChargesAdjustments*>();
        auto* combo = pages.isEmpty() ? nullptr : pages.first()->findChild<TEZComboBoxEx*>(comboName);
        auto* print = pages.isEmpty() ? nullptr : pages.first()->findChild<QAction*>(QStringLiteral("miPrint"));
        if (!combo || !print) {
            main.close();
            return;
        }
        for (int i = 0; i < combo->ItemRecordCount(); ++i) {
            const TEZItemEx& item = combo->GetItemRecord(i);
            if (!item.Item)
                continue;   // every person
            const QString name = item.Item->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
            if (item.Item->GetPropertyByName(QLatin1String(property))->GetAsString() == QLatin1String(value)) {
                combo->setCurrentIndex(i);
                result.Chosen = name;
            } else {
                result.Others << name;
            }
        }
        print->trigger();
        // The report arrives through the event loop; then it is exported and the program closed.
        QTimer::singleShot(500, &main, [&] {
            QList<TReportForm*> forms;
            for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
                if (auto* form = qobject_cast<TReportForm*>(sub->widget())) {
                    forms << form;
                    result.Caption = sub->windowTitle();
                }
            result.ReportWindows = int(forms.size());
            if (forms.size() == 1) {
                if (auto* panel = forms.first()->findChild<TReportFrame*>())
                    result.ShownDate = lw::FormatMDY(panel->GetDateTo());
                lw::test::Dialogs().Queue([&](QDialog& dialog) {
                    dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(exported);
                    dialog.accept();
                });
                forms.first()->CRViewer->ExportReport();
            }
            main.close();
        });
    });
    lw::report::SetPrintExportService(previousService);
    lw::SetProgramDir(previousProgramDir);
    return result;
}

// The start ended well with no box, the history offered the chosen person among others,
// and one statement window of that caption opened.
void ExpectOneStatementWindow(const THistoryPrint& shown, const QString& caption)
{
    EXPECT_EQ(shown.Code, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    ASSERT_FALSE(shown.Chosen.isEmpty());
    ASSERT_FALSE(shown.Others.isEmpty());
    EXPECT_EQ(shown.ReportWindows, 1);
    EXPECT_EQ(shown.Caption, caption);
}

// The printed text names the chosen person and none of the others.
void ExpectOnlyTheChosen(const QString& printed, const THistoryPrint& shown)
{
    EXPECT_TRUE(printed.contains(shown.Chosen)) << printed.toStdString();
    for (const QString& other : shown.Others)
        EXPECT_FALSE(printed.contains(other)) << other.toStdString();
}

}  // namespace

// The customers' payments and charges history prints the statement of the customer it
// shows: the catalogue report opens as a child of the main window with that customer alone.
TEST(DemoStart, TheCustomersHistoryPrintsTheStatementOfItsCustomerAsAChildWindow)
{
    const THistoryPrint shown = PrintHistoryStatement(QStringLiteral("LedgerwickHistory"), QStringLiteral("aPaymentsandChargesHistory"),
                                                      QStringLiteral("cbCustomer"), "Number", "C-ALDER", QStringLiteral("statement.pdf"));

    ASSERT_NO_FATAL_FAILURE(ExpectOneStatementWindow(shown, QStringLiteral("Statement of Account")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), shown.Exported, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    ExpectOnlyTheChosen(QString::fromUtf8(text.readAllStandardOutput()), shown);
}

// The vendors' payments and charges history prints the statement of the vendor it shows
// to the window's date: the catalogue report opens as a child window with that vendor alone.
TEST(DemoStart, TheVendorsHistoryPrintsTheStatementOfItsVendorAsAChildWindow)
{
    const THistoryPrint shown = PrintHistoryStatement(QStringLiteral("LedgerwickVendorHistory"), QStringLiteral("aVPCH"),
                                                      QStringLiteral("cbVendor"), "Name", "Northwest Office Supply",
                                                      QStringLiteral("vendor-statement.pdf"));

    ASSERT_NO_FATAL_FAILURE(ExpectOneStatementWindow(shown, QStringLiteral("Vendor Statement")));
    // The history opens on today: the statement runs to it.
    EXPECT_EQ(shown.ShownDate, lw::FormatMDY(std::floor(lw::Today())));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {shown.Exported, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Ligatures ("ﬃ") back to their letters.
    ExpectOnlyTheChosen(QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC), shown);
}

namespace {

// What a report of the Reports menu showed and printed on the print dialog's PDF printer.
struct TMenuReportPrint {
    bool Found = false;
    QString Caption;
    int Rows = -1;
    QString Printed;  // the PDF's text
};

// Starts the demo, runs the Reports menu's item of that package and caption, and prints the
// child window it opens on the print dialog's PDF printer.
TMenuReportPrint PrintFromReportsMenu(const QString& package, const QString& report)
{
    // A database of its own for each report: a database name is taken once per process.
    const QString previousProgramDir = InstallDemo(QStringLiteral("LedgerwickPrint") + QString(report).remove(QLatin1Char(' ')));
    lw::report::PrintExportService* previousService = lw::report::InstallDialogPrintExportService();
    QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    TMenuReportPrint result;
    const int code = StartDemoAnd([&](TfrmMain& main, TManage&) {
        main.MdiArea()->closeAllSubWindows();
        lw::ui::Action* command = nullptr;
        if (lw::ui::ActionBarItem* reports = main.TopMenu(QStringLiteral("mnuReports")))
            for (const auto& group : reports->Items())
                if (group->DisplayCaption() == package)
                    for (const auto& item : group->Items())
                        if (item->GetAction() && item->GetAction()->Caption() == report)
                            command = item->GetAction();
        result.Found = command != nullptr;
        if (command)
            command->Execute();
        QTimer::singleShot(500, &main, [&] {
            for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
                if (auto* form = sub->findChild<TReportForm*>()) {
                    result.Caption = sub->windowTitle();
                    if (const auto factory = form->GetFactory())
                        if (const auto recordset = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset)
                            result.Rows = recordset->RecordCount();
                    lw::test::Dialogs().Queue([&](QDialog& dialog) {
                        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
                        printer->setCurrentIndex(printer->count() - 1);
                        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(printed);
                        dialog.accept();
                    });
                    form->CRViewer->PrintReport();
                    break;
                }
            main.close();
        });
    });
    lw::report::SetPrintExportService(previousService);
    lw::SetProgramDir(previousProgramDir);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    // Ligatures ("ﬃ") back to their letters.
    result.Printed = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    return result;
}

}  // namespace

// A payables report as the user reaches it: its item under the Reports menu opens it as a
// child window with the demo's open bills, and it prints on the print dialog's PDF printer.
TEST(DemoStart, TheUnpaidBillsDetailOpensFromTheReportsMenuAndPrintsOnThePdfPrinter)
{
    const TMenuReportPrint shown = PrintFromReportsMenu(QStringLiteral("Vendors and Payables"), QStringLiteral("Unpaid Bills Detail"));
    ASSERT_TRUE(shown.Found);
    EXPECT_EQ(shown.Caption, QStringLiteral("Unpaid Bills Detail"));
    EXPECT_GT(shown.Rows, 0);
    EXPECT_TRUE(shown.Printed.contains(QStringLiteral("Unpaid Bills Detail"))) << shown.Printed.toStdString();
    EXPECT_TRUE(shown.Printed.contains(QStringLiteral("Riverside Properties"))) << shown.Printed.toStdString();
}

// A document report from the menu opens on the first demo document its panel offers (by
// number: IN-0901 of Dogwood Design Studio) and prints that document with its lines.
TEST(DemoStart, TheInvoiceOfTheDocumentsMenuPrintsADemoInvoice)
{
    const TMenuReportPrint shown = PrintFromReportsMenu(QStringLiteral("Documents"), QStringLiteral("Invoice"));
    ASSERT_TRUE(shown.Found);
    EXPECT_EQ(shown.Caption, QStringLiteral("Invoice"));
    EXPECT_EQ(shown.Rows, 1);
    for (const char* text : {"INVOICE", "IN-0901", "Dogwood Design Studio", "600.00"})
        EXPECT_TRUE(shown.Printed.contains(QLatin1String(text))) << text << "\n" << shown.Printed.toStdString();
}
