#pragma once

#include "platform/core/Exception.h"

#include <vector>

namespace lw::test {

// Thrown in place of ending the process. An EAbort, so an event handler that ends the
// program just stops, as it would have.
class TerminateCalled : public EAbort {
public:
    TerminateCalled(const QString& message, int exitCode);
    int ExitCode() const { return FExitCode; }
    QString ClassName() const override { return QStringLiteral("TerminateCalled"); }

private:
    int FExitCode;
};

struct Termination {
    QString Message;
    int ExitCode = 0;
};

// The tests' process end: records the call and throws TerminateCalled.
class TerminateRecorder {
public:
    [[noreturn]] void Terminate(const QString& message, int exitCode);
    const std::vector<Termination>& Calls() const { return FCalls; }

private:
    std::vector<Termination> FCalls;
};

}  // namespace lw::test
