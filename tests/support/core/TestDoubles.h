#pragma once

#include "support/core/ScriptedBoxes.h"
#include "support/core/TerminateRecorder.h"
#include "support/core/TestScreenServices.h"

#include <gtest/gtest.h>

namespace lw::test {

// The current test's doubles, fresh for every test.
ScriptedBoxes& Boxes();
TerminateRecorder& Terminations();
// Beeps of the screen services during the current test.
int& Beeps();
// The screen services of a headless test (fails the test in a widget test, which
// uses the real widget services).
TestScreenServices& HeadlessScreen();

// Makes fresh boxes and terminations for the next test.
void ResetTestDoubles();
// Fails the current test when it left queued answers unused.
void CheckTestDoublesUsed();

// Installs the headless doubles around every test (the headless test main adds it).
class HeadlessTestDoubles : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    ScreenServices* FPrevious = nullptr;
};

}  // namespace lw::test
