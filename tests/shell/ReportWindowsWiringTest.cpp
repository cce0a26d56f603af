// What the shell gives the report windows: their registration at start and the
// main window they open in.
#include "NavigatorFixture.h"

#include "shell/Manage.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"

#include "controls/WindowFactoryRegistry.h"
#include "documents/DocumentValidator.h"
#include "platform/ui/MainWindowRegistry.h"
#include "reports/ReportBuilderRegistry.h"

#include <QMdiArea>

TEST(StartUpRegistration, TheReportContainersAndBuildersAreRegisteredByName)
{
    RegisterSubsystems();
    for (const char* container : {"TReportForm", "TReportFrameContainer"})
        EXPECT_TRUE(lw::controls::WindowFactoryRegistry::Window(QString::fromLatin1(container))) << container;
    EXPECT_TRUE(TReportBuilderRegistry::Panel(QStringLiteral("TReportFrame")));
    EXPECT_TRUE(TReportBuilderRegistry::ContainerBuilder(QStringLiteral("TReportFormContainerBuilder")));
    EXPECT_EQ(TReportBuilderRegistry::ControlBuilderNames().size(), 29);
    EXPECT_TRUE(TReportBuilderRegistry::ControlBuilder(QStringLiteral("TReportDateToCustomersControlBuilder")));
    // Takes the document validators out again, since their registry outlives this test and others
    // run in the same process.
    UnregisterDocumentValidators();
}

TEST_F(NavigatorTest, TheManagerAnswersTheMainWindowWithItsMdiArea)
{
    TManage manage;
    // The registry is process-wide, so the empty case is set by hand first: with no main window
    // both the window and its MDI area come back null.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    EXPECT_EQ(manage.MainWindow().Window, nullptr);
    EXPECT_EQ(manage.MainWindow().MdiArea, nullptr);
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    EXPECT_EQ(manage.MainWindow().Window, FMain.get());
    EXPECT_EQ(manage.MainWindow().MdiArea, FMain->MdiArea());
    // Cleared before the fixture destroys FMain, so that the registry is not left pointing at a
    // window that is gone.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}
