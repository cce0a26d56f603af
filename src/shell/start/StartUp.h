#pragma once

#include <functional>
#include <memory>

namespace lw::db {
class Driver;
}

// Registers the document element classes, the list evaluator and the document
// validators; the start runs it first, tests may call it themselves.
void RegisterSubsystems();

// The program's start, run and shut-down after the application object exists: the
// manager, the "acc" protocol, the hand-off to a running instance, the log-in, the
// main window and the message loop. Answers the exit code.
int RunAccounting(int argc, char** argv, std::function<std::shared_ptr<lw::db::Driver>()> driverFactory);
