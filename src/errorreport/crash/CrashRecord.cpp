/*
 * Records fatal signals in small text files and reads them back at a later start.
 * InstallCrashHandler prepares everything in static buffers while the program is healthy, and
 * OnFatalSignal then only formats into a fixed buffer and writes it out. ReadCrashRecords parses
 * the same line layout, so the labels written by the handler and the prefixes tested by the reader
 * must be changed together.
 */
#include "errorreport/crash/CrashRecord.h"

#include "platform/registry/ConfigDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace lw::errorreport {

namespace {

const int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs, made before any signal: it may not allocate.
char gFolder[1024];
// A longer version text is cut to 127 bytes by CopyInto.
char gVersion[128];
// Static, because the system keeps using this memory after InstallCrashHandler has returned.
char gAltStack[64 * 1024];

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Small writers over a fixed buffer; no stdio in a signal handler.
struct Line {
    char Text[256];
    size_t Size = 0;

    void Add(const char* text)
    {
        // Stops one byte short of the buffer's end, so that there is room for the newline of
        // WriteTo or the closing zero of a path. Longer text is cut.
        while (*text && Size < sizeof(Text) - 1)
            Text[Size++] = *text++;
    }
    void AddNumber(unsigned long value, unsigned base)
    {
        char digits[32];
        int count = 0;
        // Digits come out lowest first and are copied backwards below: 26 in base 16 yields "a",
        // "1" and so "0x1a". The do loop makes zero print as "0", and 32 places are plenty for a
        // 64-bit value, which has at most 20 decimal digits.
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && count < 32);
        if (base == 16)
            Add("0x");
        while (count && Size < sizeof(Text) - 1)
            Text[Size++] = digits[--count];
    }
    void WriteTo(int fd)
    {
        Text[Size++] = '\n';
        ssize_t ignored = ::write(fd, Text, Size);
        (void)ignored;
        Size = 0;
    }
};

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    Line line;
    line.Add(gFolder);
    line.Add("/crash-");
    // The process id keeps programs that crash at the same time apart. If an id comes round again,
    // O_TRUNC replaces the older record.
    line.AddNumber(static_cast<unsigned long>(::getpid()), 10);
    line.Add(".txt");
    line.Text[line.Size] = '\0';
    const int fd = ::open(line.Text, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The buffer held the path until now; from here on it is reused for the lines of the file.
    line.Size = 0;
    if (fd >= 0) {
        line.Add("Signal: ");
        line.AddNumber(unsigned(signal), 10);
        line.Add(" ");
        line.Add(SignalName(signal));
        line.WriteTo(fd);
        line.Add("Address: ");
        line.AddNumber(reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr), 16);
        line.WriteTo(fd);
        line.Add("Version: ");
        line.Add(gVersion);
        line.WriteTo(fd);
        line.Add("Stack:");
        line.WriteTo(fd);
        void* frames[64];
        // The handler's own frames come first, and frames beyond 64 are cut off, so a runaway
        // recursion shows only its innermost calls.
        const int count = ::backtrace(frames, 64);
        for (int i = 0; i < count; ++i) {
            line.AddNumber(reinterpret_cast<unsigned long>(frames[i]), 16);
            line.WriteTo(fd);
        }
        ::close(fd);
    }
    // SA_RESETHAND put the default action back: the signal now ends the program.
    ::raise(signal);
}

void CopyInto(char* target, size_t size, const QString& text)
{
    const QByteArray bytes = QFile::encodeName(text);
    // strncpy adds no zero when the text fills the space, hence the explicit one below.
    std::strncpy(target, bytes.constData(), size - 1);
    target[size - 1] = '\0';
}

}  // namespace

QString CrashRecord::Message() const
{
    // The two strings go in with one arg call, so a percent sign inside the first cannot be
    // mistaken for a place marker of the second.
    return QStringLiteral("The program ended on signal %1 (%2) at address %3.").arg(Signal).arg(SignalName, Address);
}

QString CrashFolder()
{
    return lw::registry::ConfigDir() + QStringLiteral("/crashes");
}

void InstallCrashHandler(const QString& folder, const QString& version)
{
    // Done now because the handler only opens a file and does not create folders.
    QDir().mkpath(folder);
    CopyInto(gFolder, sizeof gFolder, folder);
    CopyInto(gVersion, sizeof gVersion, version);
    // backtrace() loads libgcc on its first call, which a signal handler may not do.
    void* warm[1];
    ::backtrace(warm, 1);
    // A stack overflow leaves no stack for the handler: it gets one of its own.
    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK selects the stack registered above. SA_NODEFER is absent, so the signal stays
    // blocked while the handler runs, and the one it raises at its end takes effect on return.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : FatalSignals)
        ::sigaction(signal, &action, nullptr);
}

QList<CrashRecord> ReadCrashRecords(const QString& folder)
{
    QList<CrashRecord> records;
    // QDir::Time alone puts the newest first; Reversed turns that into oldest first.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        CrashRecord record;
        record.Path = info.absoluteFilePath();
        bool stack = false;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Tested first, because after the "Stack:" line everything is a return address and no
            // longer a label.
            if (stack)
                record.Stack << line;
            else if (line.startsWith(QLatin1String("Signal: "))) {
                // "Signal: 11 SIGSEGV" split at the blanks gives 11 as part 1 and SIGSEGV as part
                // 2. The address and version are taken whole after their nine-character labels, so
                // a version may contain blanks.
                record.Signal = line.section(QLatin1Char(' '), 1, 1).toInt();
                record.SignalName = line.section(QLatin1Char(' '), 2, 2);
            } else if (line.startsWith(QLatin1String("Address: ")))
                record.Address = line.mid(9);
            else if (line.startsWith(QLatin1String("Version: ")))
                record.Version = line.mid(9);
            else if (line == QLatin1String("Stack:"))
                stack = true;
        }
        // No signal has the number 0, so this drops files without a readable signal line, such as
        // an empty one. The files themselves stay on disk.
        if (record.Signal != 0)
            records << record;
    }
    return records;
}

}  // namespace lw::errorreport
