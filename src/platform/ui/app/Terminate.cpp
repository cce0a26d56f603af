/*
 * Ends the process with a message and an exit code, unless an installed handler takes the call
 * over.
 */
#include "platform/ui/app/Terminate.h"
#include "platform/ui/app/Seam.h"

#include <cstdio>
#include <cstdlib>

namespace lw::ui {

TerminateHandler SetTerminateHandler(TerminateHandler handler)
{
    return ReplaceSeam<TerminateHandler>(std::move(handler));
}

void Terminate(const QString& message, int exitCode)
{
    if (TerminateHandler handler = SeamSlot<TerminateHandler, TerminateHandler>()) {
        handler(message, exitCode);
        return;
    }
    if (!message.isEmpty()) {
        const QByteArray text = message.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    }
    // A null stream flushes all open output streams, before exit starts running handlers and
    // static destructors.
    std::fflush(nullptr);
    std::exit(exitCode);
}

}  // namespace lw::ui
