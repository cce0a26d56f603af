// The update and news daemon (no widgets).
#include "notificator/ServiceClock.h"
#include "notificator/ServiceInstaller.h"
#include "notificator/ServiceLog.h"
#include "notificator/frmLWNotificator.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/ScreenServices.h"
#include "platform/registry/Registry.h"
#include "schema/backends/Backends.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Element 0 is the end the event loop reads, element 1 the end the handler writes; both are -1
// until InstallStopSignals fills them. A signal handler gets no context argument, hence the
// global.
int gSignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop learns of the signal through the pipe.
void OnStopSignal(int)
{
    // write() may change errno, and the interrupted code may be about to read its own value.
    const int saved = errno;
    const char byte = 1;
    // The result can be ignored: the socket does not block, and if its buffer is full, unread
    // bytes already wake the event loop.
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

bool InstallStopSignals()
{
    // The pair must exist before the handlers that write to it. Non-blocking ends keep the handler
    // from stalling and let the reading loop end once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

// The service framework's INSTALL and UNINSTALL: a systemd unit; messages unless SILENT.
int InstallOrUninstall(const lw::notificator::ServiceSwitches& switches)
{
    namespace n = lw::notificator;
    try {
        const n::ServiceInstallOptions options = n::DefaultInstallOptions(QCoreApplication::applicationFilePath());
        if (switches.Install)
            n::InstallService(options);
        else
            n::UninstallService(options);
        if (!switches.Silent)
            std::printf("%s\n", switches.Install ? "Service installed successfully" : "Service uninstalled successfully");
        return 0;
    } catch (const lw::Exception& e) {
        // With SILENT, the exit code 1 is the only sign of failure.
        if (!switches.Silent)
            std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LWNotificator"));
    const lw::notificator::ServiceSwitches switches = lw::notificator::ParseServiceSwitches(app.arguments().mid(1));
    // Handled before the registry and signal setup, so these runs never start the service. Install
    // wins when both switches are set.
    if (switches.Install || switches.Uninstall)
        return InstallOrUninstall(switches);
    try {
        lw::SetProgramDir(lw::registry::ProgramDirFromRegistry());
    } catch (const std::exception& e) {
        lw::Screen().HandleException(e);  // the data files are then looked for beside the program
    }
    if (!InstallStopSignals())
        return 1;
    QSocketNotifier stop(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, [] {
        char buffer[16];
        // Empties the socket, so several signals that arrived together, say three bytes, lead to
        // one quit; read() returns -1 when nothing is left.
        while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::quit();
    });
    // Runs happen inside timer events, so a stop request is handled between runs.
    lw::notificator::QtServiceClock clock;
    // Declared after the clock it is given, so it is destroyed first.
    TfrmLWNotificator service(lw::schema::MakeRoutingDriver(), clock);
    service.Start();
    const int code = app.exec();
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    return code;
}
