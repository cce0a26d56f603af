// The financial statements and accountant's reports as the user reaches them: every
// item under the main window's Reports menu for "Company and Financial" and "Accountant
// and Taxes" opens its report with the company and a total on page 1; the trial balance
// is run for another date from its panel, exported and printed.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/start/StartUp.h"

#include "controls/Pseudobserver.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MainWindowRegistry.h"
#include "reports/ReportFactory.h"
#include "reports/ReportForm.h"
#include "reports/ReportFrame.h"
#include "reports/ReportSource.h"
#include "schema/Schema.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using lw::db::embedded::EmbeddedServer;

// The template is kept once its file exists, and the password is both written into it and used to
// log in. Changing the password therefore needs the old template removed, or LogIn fails in SetUp.
const QString Server = QStringLiteral("financialmenu");
const QString Template = QStringLiteral("FinancialMenuDemo");
const QString Password = QStringLiteral("financial-menu-pw");

// Runs each test against its own copy of the demo database, with a logged-in TManage and a real
// main window on top of it.
class FinancialReportsMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Building the template is done only when its file is missing; after that each test just
        // copies it.
        const QString folder = EmbeddedServer::FolderOf(Server);
        if (!QFile::exists(EmbeddedServer::DatabaseFile(folder, Template))) {
            EmbeddedServer::CreateServer(folder);
            lw::schema::CreateDatabase(folder, Template, {true, Password});
        }
        // The static counter outlives the fixture objects, so the tests of one run get the copies
        // FinancialMenu1, FinancialMenu2 and so on and don't see each other's data.
        static int counter = 0;
        FOwner = lw::test::CopyDemoDatabase(Server, Template, QStringLiteral("FinancialMenu%1").arg(++counter),
                                            lw::schema::MakeDriver(), TManage::InstallKey);
        FPreviousProgramDir = lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        RegisterSubsystems();
        FManage = std::make_unique<TManage>();
        // The driver factory and the login arguments must be in place before LogIn is called.
        FManage->SetDriverFactory([] { return lw::schema::MakeDriver(); });
        FManage->SetArguments({QString::fromLatin1(lw::schema::DemoLogin), Password});
        ASSERT_TRUE(FManage->LogIn());
        // The window gets a raw pointer to FManage, so it is made after it and must be destroyed
        // before it.
        FMain = std::make_unique<TfrmMain>(FManage.get());
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FManage->CreateReportManagers();
        FMain->resize(1100, 800);
        FMain->show();
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the registry lets go of the window
        // before the window dies, and pending deferred deletes run while FManage still exists. It
        // also runs when an assertion in SetUp failed, where resetting an empty pointer does
        // nothing.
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
        // Handling one event can post further ones, so several rounds are run. Deferred deletes
        // aren't handled by processEvents, which is why TearDown sends them itself.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, 0);
        }
    }
    // The items under the Reports menu's package item.
    lw::ui::ActionBarItem* Package(const QString& caption)
    {
        // The caption must match exactly. The result is null when the menu or the package is
        // absent, and otherwise points to an item the menu owns.
        lw::ui::ActionBarItem* reports = FMain->TopMenu(QStringLiteral("mnuReports"));
        if (!reports)
            return nullptr;
        for (const auto& item : reports->Items())
            if (item->DisplayCaption() == caption)
                return item.get();
        return nullptr;
    }

    // The tests read the copied database directly through this connection, beside the program's
    // own login.
    std::unique_ptr<lw::db::Connection> FOwner;
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    QString FPreviousProgramDir;
};

// Collects the element texts of page 1. A missing factory, report or page gives an empty list, so
// the caller's check fails with a message instead of a crash.
QStringList FirstPage(TReportForm& form)
{
    QStringList texts;
    const auto factory = form.GetFactory();
    if (!factory || !factory->GetReport() || !factory->GetReport()->Pages() || factory->GetReport()->Pages()->Pages.empty())
        return texts;
    for (const auto& element : factory->GetReport()->Pages()->Pages.front().Elements)
        texts << element.Text;
    return texts;
}

// A money figure as the layouts print it: "1,234.50".
QString Money(const Currency& value)
{
    return QLocale(QLocale::English).toString(value.ToDouble(), 'f', 2);
}

// Needs the pdftotext tool on the path. A failed start or a run over 30 seconds isn't reported
// here but gives missing text, which the caller's check then shows. The KC form splits ligatures
// into plain letters, so words can be searched as typed.
QString PdfText(const QString& file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

}  // namespace

TEST_F(FinancialReportsMenuTest, EveryItemOpensItsReportWithTheCompanyAndANonZeroFigureOnPageOne)
{
    // Matches an element that is wholly a money figure other than zero. The first branch wants a
    // non-zero digit before the point, as in "1,234.50"; the second takes amounts below one, as in
    // "-0.05". "0.00" matches neither.
    const QRegularExpression money(QStringLiteral("^-?[0-9,]*[1-9][0-9,]*\\.[0-9]{2}$|^-?0\\.(0[1-9]|[1-9][0-9])$"));
    int opened = 0;
    for (const QString& package : {QStringLiteral("Company and Financial"), QStringLiteral("Accountant and Taxes")}) {
        SCOPED_TRACE(package.toStdString());
        lw::ui::ActionBarItem* menu = Package(package);
        ASSERT_TRUE(menu);
        for (const auto& item : menu->Items()) {
            lw::ui::Action* action = item->GetAction();
            SCOPED_TRACE(action->Caption().toStdString());
            // The count is taken before the action runs, so exactly one new window is required;
            // the list is in creation order, which makes the last entry the new one.
            const int windows = int(FMain->MdiArea()->subWindowList().size());
            action->Execute();
            Settle();
            ASSERT_EQ(FMain->MdiArea()->subWindowList().size(), windows + 1);
            QMdiSubWindow* window = FMain->MdiArea()->subWindowList().last();
            auto* form = window->findChild<TReportForm*>();
            ASSERT_TRUE(form);
            EXPECT_EQ(form->windowTitle(), action->Caption());
            if (action->Caption() == QLatin1String("Account Report")) {
                // Its panel offers the chart's first account, a parent without lines: the user picks one.
                auto* panel = window->findChild<TReportFrame*>();
                ASSERT_TRUE(panel);
                // The id is looked up by account number, so the test doesn't depend on the ids the
                // demo data happens to get.
                panel->SetObjectID(lw::test::Scalar(*FOwner, QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")));
                panel->btnRefresh->click();
                Settle();
            }
            // Read only after a possible refresh, so that the rows belong to the report now shown.
            const auto rows = static_cast<TRDCReportSource*>(form->GetFactory()->GetSource(0))->Recordset;
            ASSERT_TRUE(rows);
            EXPECT_GT(rows->RecordCount(), 0);
            const QStringList page = FirstPage(*form);
            EXPECT_TRUE(page.contains(QStringLiteral("Harbor Lane Consulting"))) << page.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(page.filter(money).isEmpty()) << page.join(QLatin1Char('|')).toStdString();
            window->close();
            Settle();
            ++opened;
        }
    }
    // This total covers both packages and has to change when an item is added to or removed from
    // either menu.
    EXPECT_EQ(opened, 13);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The trial balance run for an earlier date from its panel: the export and the print
// show the new date's totals.
TEST_F(FinancialReportsMenuTest, TheTrialBalanceRefreshedForAnotherDateExportsAndPrintsItsNewTotals)
{
    lw::ui::ActionBarItem* menu = Package(QStringLiteral("Accountant and Taxes"));
    ASSERT_TRUE(menu);
    lw::ui::Action* open = nullptr;
    for (const auto& item : menu->Items())
        if (item->GetAction()->Caption() == QLatin1String("Trial Balance"))
            open = item->GetAction();
    ASSERT_TRUE(open);
    open->Execute();
    Settle();
    QMdiSubWindow* window = FMain->MdiArea()->subWindowList().last();
    auto* form = window->findChild<TReportForm*>();
    auto* panel = window->findChild<TReportFrame*>();
    ASSERT_TRUE(form && panel);
    // Fetches the recordset anew on each call, so the same lambda serves before and after the
    // refresh. It sums both columns, expects them to balance and returns the debit side.
    const auto totals = [&] {
        const auto rows = static_cast<TRDCReportSource*>(form->GetFactory()->GetSource(0))->Recordset;
        Currency debit, credit;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            debit += rows->FieldByName(QStringLiteral("DEBIT")).Value().ToCurrency();
            credit += rows->FieldByName(QStringLiteral("CREDIT")).Value().ToCurrency();
        }
        EXPECT_EQ(debit, credit);
        return debit;
    };
    const Currency today = totals();
    // The range panel refuses a from-date after the to-date; the trial balance reads only the latter.
    panel->SetDateFrom(std::floor(lw::Today()) - 400);
    // Both dates are whole day numbers, so the range runs from 400 to 40 days back, and the same
    // subtraction gives the date looked for in the PDF below.
    panel->SetDateTo(std::floor(lw::Today()) - 40);
    panel->btnRefresh->click();
    Settle();
    const Currency earlier = totals();
    // A zero total would make the search for its figure in the PDF meaningless, and one equal to
    // today's couldn't show that the new date was used.
    EXPECT_NE(earlier, Currency());
    EXPECT_NE(earlier, today);

    // The relay and the factory are attached to each other, so a message given to the relay's
    // Notify reaches the factory the way a window's would.
    auto relay = std::make_unique<TPseudobserver>();
    const auto factory = form->GetFactory();
    relay->Attach(factory->Self());
    factory->Attach(relay->Self());
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("trial-exported.pdf"));
    const QString printed = folder.filePath(QStringLiteral("trial-printed.pdf"));
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    // The answer is queued before the message is sent, because the dialog comes up while Notify is
    // running and nothing after that call could fill it in.
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(exported);
        dialog.accept();
    });
    relay->Notify(MakeReportMessage(rmExport), nullptr);
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        // The last entry of the printer list is chosen and given a file name, so the print ends up
        // in a file the test can read.
        printer->setCurrentIndex(printer->count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(printed);
        dialog.accept();
    });
    relay->Notify(MakeReportMessage(rmPrint), nullptr);
    // Puts the earlier service back so that later tests don't get the dialog one.
    lw::report::SetPrintExportService(previous);
    for (const QString& file : {exported, printed}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const QString text = PdfText(file);
        EXPECT_TRUE(text.contains(Money(earlier))) << Money(earlier).toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(lw::FormatMDY(std::floor(lw::Today()) - 40))) << text.toStdString();
    }
    // Detaching comes before the relay is destroyed, while both ends of the link still exist.
    relay->Notify(MakeReportMessage(rmDetach), nullptr);
    relay.reset();
    Settle();
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
