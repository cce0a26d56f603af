// The update and news daemon (no widgets).
#include "platform/core/ProgramInfo.h"
#include "platform/core/ScreenServices.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop learns of the signal through the pipe.
void OnStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

bool InstallStopSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LWNotificator"));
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
        while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::quit();
    });
    const int code = app.exec();
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    return code;
}
