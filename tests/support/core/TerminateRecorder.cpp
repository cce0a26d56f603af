/*
 * Records each call before throwing, so it stays listed even when a handler swallows the
 * exception.
 */
#include "support/core/TerminateRecorder.h"

namespace lw::test {

TerminateCalled::TerminateCalled(const QString& message, int exitCode) : FExitCode(exitCode)
{
    SetMessage(message);
}

void TerminateRecorder::Terminate(const QString& message, int exitCode)
{
    FCalls.push_back({message, exitCode});
    throw TerminateCalled(message, exitCode);
}

}  // namespace lw::test
