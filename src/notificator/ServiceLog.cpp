/*
 * Sends each log message to the installed sink or, without one, to stderr; Log and SetLogSink
 * share one process-wide sink.
 */
#include "notificator/ServiceLog.h"

#include <cstdio>

namespace lw::notificator {

namespace {

LogSink& Sink()
{
    // Built on first use, so logging also works during static initialisation.
    static LogSink sink;
    return sink;
}

}  // namespace

void Log(LogLevel level, const QString& text)
{
    // A sink gets the text unchanged; only the stderr output is flattened to one line.
    if (Sink()) {
        Sink()(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "<3>" : level == LogLevel::Warning ? "<4>" : "<6>";
    // One line per entry, so a message cannot fake further entries.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1String(" | ")).remove(QLatin1Char('\r'));
    std::fprintf(stderr, "%s%s\n", prefix, line.toUtf8().constData());
    std::fflush(stderr);
}

LogSink SetLogSink(LogSink sink)
{
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace lw::notificator
