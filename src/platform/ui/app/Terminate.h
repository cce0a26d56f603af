#pragma once

#include <QString>
#include <functional>

namespace lw::ui {

// The widget program's end "at once": the message goes to stderr, then the process
// exits with the code. Tests replace the handler; a replacement must not return
// normally (it throws to leave the caller).
using TerminateHandler = std::function<void(const QString& message, int exitCode)>;

// Installs the handler (empty: the standard end); answers the previous one.
TerminateHandler SetTerminateHandler(TerminateHandler handler);
// Runs the installed handler, or the standard end.
void Terminate(const QString& message, int exitCode);

}  // namespace lw::ui
