#include "platform/ui/app/Terminate.h"

#include <cstdio>
#include <cstdlib>

namespace lw::ui {

namespace {

TerminateHandler& CurrentHandler()
{
    static TerminateHandler handler;
    return handler;
}

}  // namespace

TerminateHandler SetTerminateHandler(TerminateHandler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

void Terminate(const QString& message, int exitCode)
{
    if (TerminateHandler handler = CurrentHandler()) {
        handler(message, exitCode);
        return;
    }
    if (!message.isEmpty()) {
        const QByteArray text = message.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    }
    std::fflush(nullptr);
    std::exit(exitCode);
}

}  // namespace lw::ui
