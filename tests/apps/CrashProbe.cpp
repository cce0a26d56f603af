// Installs the crash handler with the folder and version given, then faults.
#include "errorreport/crash/CrashRecord.h"

#include <QString>

#include <csignal>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    lw::errorreport::InstallCrashHandler(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::raise(SIGSEGV);
    return 0;
}
