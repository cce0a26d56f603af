// The desktop program.
#include "errorreport/crash/CrashRecord.h"
#include "platform/core/HeapThresholds.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/WidgetScreenServices.h"
#include "schema/backends/Backends.h"
#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"

// Sets up the process-wide services, then hands over to RunAccounting, whose result is the exit
// code. The crash handler and the program folder are tried separately, so a standard exception
// from either is reported and the start goes on.
int main(int argc, char** argv)
{
    lw::SetHeapThresholds();
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    lw::ui::Application app(argc, argv);
    try {
        lw::errorreport::InstallCrashHandler(lw::errorreport::CrashFolder(), TManage::GetVersionText());
    } catch (const std::exception& e) {
        // The screen services are installed only further down, so this failure goes to Qt's log.
        qWarning("crash records are off: %s", qPrintable(lw::ExceptionMessage(e)));
    }
    lw::ui::InstallScreenServices();
    lw::report::InstallDialogPrintExportService();
    try {
        lw::SetProgramDir(lw::registry::ProgramDirFromRegistry());
    } catch (const std::exception& e) {
        lw::Screen().HandleException(e);  // the data files are then looked for beside the program
    }
    // Passes a factory, so a driver is made only when it is called.
    return RunAccounting(argc, argv, [] { return lw::schema::MakeRoutingDriver(); });
}
