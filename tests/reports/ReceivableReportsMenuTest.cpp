// The receivable and sales reports as the user reaches them: every item under the main
// window's Reports menu for those packages opens its report with demo data on page 1.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/start/StartUp.h"

#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/MainWindowRegistry.h"
#include "reports/ReportFactory.h"
#include "reports/ReportForm.h"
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

const QString Server = QStringLiteral("receivablemenu");
const QString Template = QStringLiteral("ReceivableMenuDemo");
const QString Password = QStringLiteral("receivable-menu-pw");

class ReceivableReportsMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = EmbeddedServer::FolderOf(Server);
        if (!QFile::exists(EmbeddedServer::DatabaseFile(folder, Template))) {
            EmbeddedServer::CreateServer(folder);
            lw::schema::CreateDatabase(folder, Template, {true, Password});
        }
        static int counter = 0;
        FOwner = lw::test::CopyDemoDatabase(Server, Template, QStringLiteral("ReceivableMenu%1").arg(++counter),
                                            lw::schema::MakeDriver(), TManage::InstallKey);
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
    QStringList texts;
    const auto factory = form.GetFactory();
    if (!factory || !factory->GetReport() || !factory->GetReport()->Pages() || factory->GetReport()->Pages()->Pages.empty())
        return texts;
    for (const auto& element : factory->GetReport()->Pages()->Pages.front().Elements)
        texts << element.Text;
    return texts;
}

}  // namespace

TEST_F(ReceivableReportsMenuTest, EveryReceivableAndSalesItemOpensItsReportWithDemoDataOnPageOne)
{
    lw::ui::ActionBarItem* reports = FMain->TopMenu(QStringLiteral("mnuReports"));
    ASSERT_TRUE(reports);
    int opened = 0;
    for (const QString package : {QStringLiteral("Customers and Receivables"), QStringLiteral("Sales")}) {
        SCOPED_TRACE(package.toStdString());
        lw::ui::ActionBarItem* menu = nullptr;
        for (const auto& item : reports->Items())
            if (item->DisplayCaption() == package)
                menu = item.get();
        ASSERT_TRUE(menu);
        ASSERT_FALSE(menu->Items().empty());
        for (const auto& item : menu->Items()) {
            lw::ui::Action* action = item->GetAction();
            SCOPED_TRACE(action->Caption().toStdString());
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
            const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
            ASSERT_TRUE(rows);
            EXPECT_GT(rows->RecordCount(), 0);
            // Some text of the first row is on the first page.
            QStringList values;
            rows->First();
            for (int c = 0; c < rows->FieldCount(); ++c)
                if (rows->Fields(c).Type() == lw::db::FieldType::String && !rows->Fields(c).AsString().isEmpty())
                    values << rows->Fields(c).AsString();
            const QStringList page = FirstPage(*form);
            bool shown = false;
            for (const QString& value : values)
                shown = shown || page.contains(value);
            EXPECT_TRUE(shown) << values.join(QLatin1Char('|')).toStdString();
            window->close();
            Settle();
            ++opened;
        }
    }
    EXPECT_EQ(opened, 18);   // the customer list too
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
