// The main of every widget test program: our application class, offscreen.
#include "platform/ui/app/Application.h"
#include "support/core/TestBackend.h"
#include "support/core/TestEnvironment.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

QtMessageHandler gQtHandler = nullptr;

// The offscreen platform warns on every dialog it shows; that one line is dropped,
// everything else goes on to Qt's handler.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    gQtHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    lw::test::LeaveOutEmbeddedOnlyTests();
    lw::test::EnsureTestFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gQtHandler = qInstallMessageHandler(QuietOffscreen);
    lw::ui::Application app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new lw::test::TestEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new lw::test::WidgetTestDoubles);
    return RUN_ALL_TESTS();
}
