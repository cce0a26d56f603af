// The desktop program.
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainWindowRegistry.h"
#include "platform/ui/WidgetScreenServices.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    lw::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    lw::ui::InstallScreenServices();
    try {
        lw::SetProgramDir(lw::registry::ProgramDirFromRegistry());
    } catch (const std::exception& e) {
        lw::Screen().HandleException(e);  // the data files are then looked for beside the program
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ledgerwick"));
    lw::ui::MainWindowRegistry::SetMainWindow(&window);
    window.show();
    const int code = app.exec();
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    return code;
}
