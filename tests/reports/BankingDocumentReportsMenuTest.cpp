// The banking and document reports as the user reaches them: every item of the main
// window's Reports menu for those packages opens its report with demo data on page 1,
// and the deposit detail opens on one deposit as the check register asks for it.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/start/StartUp.h"

#include "controls/EZComboBoxEx.h"
#include "controls/IReportManager.h"
#include "controls/ReportParameters.h"
#include "objmodel/EzAggregableObject.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/MainWindowRegistry.h"
#include "reports/ReportFactory.h"
#include "reports/ReportForm.h"
#include "reports/ReportFrame.h"
#include "reports/ReportSource.h"
#include "schema/Schema.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

using lw::db::embedded::EmbeddedServer;

const QString Server = QStringLiteral("bankingmenu");
const QString Template = QStringLiteral("BankingMenuDemo");
const QString Password = QStringLiteral("banking-menu-pw");

class BankingDocumentReportsMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = EmbeddedServer::FolderOf(Server);
        // The template is created only while its file is missing; a later test finds it and goes
        // straight to copying.
        if (!QFile::exists(EmbeddedServer::DatabaseFile(folder, Template))) {
            EmbeddedServer::CreateServer(folder);
            lw::schema::CreateDatabase(folder, Template, {true, Password});
        }
        // Static, so it outlives the fixture object made for each test: in one process the first
        // test works on BankingMenu1 and the second on BankingMenu2, and neither sees the other's
        // changes.
        static int counter = 0;
        FOwner = lw::test::CopyDemoDatabase(Server, Template, QStringLiteral("BankingMenu%1").arg(++counter),
                                            lw::schema::MakeDriver(), TManage::InstallKey);
        // The call returns the directory it replaces, which TearDown puts back.
        FPreviousProgramDir = lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        RegisterSubsystems();
        FManage = std::make_unique<TManage>();
        FManage->SetDriverFactory([] { return lw::schema::MakeDriver(); });
        FManage->SetArguments({QString::fromLatin1(lw::schema::DemoLogin), Password});
        // The driver factory and the login arguments are set before this. A failed login leaves
        // SetUp here, with no main window made; TearDown still runs, and resetting the empty FMain
        // does nothing.
        ASSERT_TRUE(FManage->LogIn());
        FMain = std::make_unique<TfrmMain>(FManage.get());
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FManage->CreateReportManagers();
        FMain->resize(1100, 800);
        FMain->show();
    }
    void TearDown() override
    {
        // The registry was given a bare pointer, so it is cleared before the window it points to
        // is destroyed.
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        // Objects released with deleteLater() wait for an event loop that no longer runs here.
        // Sending their events now destroys them while the manager still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FManage.reset();
        ClearContentHandlers();
        FOwner.reset();
        lw::SetProgramDir(FPreviousProgramDir);
    }

    static void Settle()
    {
        // Handling one event can post another, so a single pass might leave a window half opened
        // or half closed; the rounds are limited to five.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, 0);
        }
    }

    std::unique_ptr<lw::db::Connection> FOwner;
    std::unique_ptr<TManage> FManage;
    // Built on FManage's raw pointer, so it must go first. TearDown does so, and being declared
    // later gives the same order when members are destroyed.
    std::unique_ptr<TfrmMain> FMain;
    QString FPreviousProgramDir;
};

// The texts of the report's first page.
QStringList FirstPage(TReportForm& form)
{
    QStringList texts;
    const auto factory = form.GetFactory();
    // Any link of this chain may be missing. The empty list then makes the callers' contains()
    // checks fail as expectations instead of crashing on a null pointer.
    if (!factory || !factory->GetReport() || !factory->GetReport()->Pages() || factory->GetReport()->Pages()->Pages.empty())
        return texts;
    for (const auto& element : factory->GetReport()->Pages()->Pages.front().Elements)
        texts << element.Text;
    return texts;
}

}  // namespace

TEST_F(BankingDocumentReportsMenuTest, EveryBankingAndDocumentItemOpensItsReportWithDemoDataOnPageOne)
{
    lw::ui::ActionBarItem* reports = FMain->TopMenu(QStringLiteral("mnuReports"));
    ASSERT_TRUE(reports);
    int opened = 0;
    for (const QString package : {QStringLiteral("Banking"), QStringLiteral("Documents")}) {
        SCOPED_TRACE(package.toStdString());
        // Stays null when no item has the package's caption, which the assertion below reports.
        // The search does not stop at a match, so the last one would win.
        lw::ui::ActionBarItem* menu = nullptr;
        for (const auto& item : reports->Items())
            if (item->DisplayCaption() == package)
                menu = item.get();
        ASSERT_TRUE(menu);
        for (const auto& item : menu->Items()) {
            lw::ui::Action* action = item->GetAction();
            SCOPED_TRACE(action->Caption().toStdString());
            // Counted anew for each item: opening a report must add exactly one window, so with 0
            // before there must be 1 after. The list is in creation order, which makes last() the
            // new window.
            const int windows = int(FMain->MdiArea()->subWindowList().size());
            action->Execute();
            Settle();
            ASSERT_EQ(FMain->MdiArea()->subWindowList().size(), windows + 1);
            QMdiSubWindow* window = FMain->MdiArea()->subWindowList().last();
            auto* form = window->findChild<TReportForm*>();
            ASSERT_TRUE(form);
            EXPECT_EQ(form->windowTitle(), action->Caption());
            const auto factory = form->GetFactory();
            ASSERT_TRUE(factory);
            // The cast is unchecked and relies on the first source of these reports being a
            // TRDCReportSource.
            const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
            ASSERT_TRUE(rows);
            EXPECT_GT(rows->RecordCount(), 0);
            QStringList values;
            // Collects the non-empty string fields of the first record only, since that is the
            // record to look for on page 1.
            rows->First();
            for (int c = 0; c < rows->FieldCount(); ++c)
                if (rows->Fields(c).Type() == lw::db::FieldType::String && !rows->Fields(c).AsString().isEmpty())
                    values << rows->Fields(c).AsString();
            const QStringList page = FirstPage(*form);
            // One value found is enough, as a report need not print every field. The comparison is
            // with an element's whole text, so a value inside a longer text does not count.
            bool shown = false;
            for (const QString& value : values)
                shown = shown || page.contains(value);
            EXPECT_TRUE(shown) << values.join(QLatin1Char('|')).toStdString();
            window->close();
            // Lets the closing finish before the next item counts the windows.
            Settle();
            ++opened;
        }
    }
    // Without this total, a menu that lost its items would pass unnoticed, because the inner loop
    // would simply not run.
    EXPECT_EQ(opened, 14);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// As the check register's print does: the deposit's dates and its entry as the object.
TEST_F(BankingDocumentReportsMenuTest, TheDepositDetailOpensOnTheDepositTheRegisterNames)
{
    const Variant deposit = lw::test::Scalar(*FOwner, QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_NUMBER = 'D-0003'"));
    const double date = lw::test::Scalar(*FOwner, QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = :D"), {deposit}).ToDate();
    auto parameters = std::make_shared<TReportParameters>();
    // Both ends are the entry's own date, so the period is that single day and the object ID picks
    // the deposit within it.
    parameters->SetDateFrom(date);
    parameters->SetDateTo(date);
    parameters->SetObjectID(deposit.ToString());
    FManage->ReportManager()->ShowReport(QStringLiteral("Banking"), QStringLiteral("de_deposit_detail"), parameters, true, nullptr);
    Settle();
    ASSERT_FALSE(FMain->MdiArea()->subWindowList().isEmpty());
    auto* form = FMain->MdiArea()->subWindowList().last()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    auto* panel = form->findChild<TReportFrame*>();
    ASSERT_TRUE(panel);
    // The choice in the report's own panel is checked as well as the rows, so the panel and the
    // data must agree on the deposit.
    const TEZItemEx& chosen = panel->cbItem->GetItemRecord(panel->cbItem->currentIndex());
    ASSERT_TRUE(chosen.Item);
    EXPECT_EQ(chosen.Item->GetObjectID().ToInt(), deposit.ToInt());
    const auto rows = static_cast<TRDCReportSource*>(form->GetFactory()->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    // Checked before the loop, which on an empty recordset would compare nothing and pass.
    EXPECT_EQ(rows->RecordCount(), 2);
    for (rows->First(); !rows->Eof(); rows->Next())
        EXPECT_EQ(rows->FieldByName(QStringLiteral("DEPOSIT_ID")).Value().ToInt(), deposit.ToInt());
    EXPECT_TRUE(FirstPage(*form).contains(QStringLiteral("D-0003")));
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
