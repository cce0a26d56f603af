// What the shell gives the report windows: their registration at start and the
// main window they open in.
#include "NavigatorFixture.h"
#include "ShellFixture.h"

#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"
#include "shell/main/frmMain.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "documents/validators/DocumentValidator.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/builders/ReportBuildingDirector.h"
#include "reports/windows/ReportFrame.h"

#include <QMdiArea>

// The registries are reached by static calls and filled by RegisterSubsystems, so the lookups
// below are meaningful only after it. The document validators it registers are taken out again as
// the last step.
TEST(StartUpRegistration, TheReportContainersAndBuildersAreRegisteredByName)
{
    RegisterSubsystems();
    for (const char* container : {"TReportForm", "TReportFrameContainer"})
        EXPECT_TRUE(lw::controls::WindowFactoryRegistry::Window(QString::fromLatin1(container))) << container;
    EXPECT_TRUE(TReportBuilderRegistry::Panel(QStringLiteral("TReportFrame")));
    EXPECT_TRUE(TReportBuilderRegistry::ContainerBuilder(QStringLiteral("TReportFormContainerBuilder")));
    // The count is exact: registering or dropping a control builder means changing this number
    // too.
    EXPECT_EQ(TReportBuilderRegistry::ControlBuilderNames().size(), 29);
    EXPECT_TRUE(TReportBuilderRegistry::ControlBuilder(QStringLiteral("TReportDateToCustomersControlBuilder")));
    UnregisterDocumentValidators();
}

TEST_F(NavigatorTest, TheManagerAnswersTheMainWindowWithItsMdiArea)
{
    // One manager is asked before and after the registry changes, so its answer has to be looked
    // up on each call and not kept from construction. With no main window registered, both
    // pointers are null.
    TManage manage;
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    EXPECT_EQ(manage.MainWindow().Window, nullptr);
    EXPECT_EQ(manage.MainWindow().MdiArea, nullptr);
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    EXPECT_EQ(manage.MainWindow().Window, FMain.get());
    EXPECT_EQ(manage.MainWindow().MdiArea, FMain->MdiArea());
    // The registry holds a plain pointer to the fixture's window, so it is cleared before the
    // fixture lets the window go.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

// The customer lookup of the report panels through the program's own collections: the
// company's customers as a tree under their parents, after "All".
TEST_F(ShellTest, TheCustomerLookupShowsTheCompanysCustomersAsATree)
{
    // Customer 10 is a root and 11 its child through PARENT_PERSON_ID. Customer 12 belongs to
    // another company and 20 is a vendor, so neither may reach the lookup.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Other Co')"));
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) VALUES (10, 1, 'C1', 'Zeta Bakery')"));
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME, PARENT_PERSON_ID) VALUES (11, 1, 'C2', 'Zeta Annex', 10)"));
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) VALUES (12, 2, 'C3', 'Elsewhere')"));
    Exec(QStringLiteral("INSERT INTO V_VENDORS (ID, COMPANY_ID, CODE, NAME) VALUES (20, 1, 'V1', 'Power Co')"));
    LogInWithArguments();
    RegisterSubsystems();

    TReportFrame frame(nullptr);
    const auto builder =
        TReportBuilderRegistry::ControlBuilder(QStringLiteral("TReportDateToCustomersControlBuilder"))(&frame, nullptr);
    TReportBuildingDirector director;
    // The rest reads the frame's combo, so a failed build ends the test here.
    ASSERT_EQ(director.BuildControls(*builder), &frame);
    // Each entry becomes its tree level and object id, or "extra" when it has no object behind it.
    // Customer 11 under 10 gives "1 11".
    QStringList items;
    for (int i = 0; i < frame.cbPerson->ItemRecordCount(); ++i) {
        const TEZItemEx& item = frame.cbPerson->GetItemRecord(i);
        items << (item.Item ? QStringLiteral("%1 %2").arg(item.Level).arg(item.Item->GetObjectID().ToString())
                            : QStringLiteral("extra"));
    }
    EXPECT_EQ(items, (QStringList{"extra", "0 10", "1 11"}));
    // Entry 0 is the extra one, so the lookup starts on "All" and not on a customer.
    EXPECT_EQ(frame.cbPerson->currentIndex(), 0);
    UnregisterDocumentValidators();
}
