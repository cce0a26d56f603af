// The main of every widget test program: our application class, offscreen.
#include "platform/ui/Application.h"
#include "support/core/TestEnvironment.h"
#include "support/ui/WidgetTestDoubles.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    lw::test::EnsureTestFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lw::ui::Application app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new lw::test::TestEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new lw::test::WidgetTestDoubles);
    return RUN_ALL_TESTS();
}
