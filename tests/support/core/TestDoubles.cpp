/*
 * Keeps the running test's doubles in one holder, made on first use. The listener replaces it at
 * test start and installs the screen, then at test end checks for unused answers and uninstalls.
 */
#include "support/core/TestDoubles.h"

#include <memory>

namespace lw::test {

namespace {

// Members are destroyed in reverse order, so Screen goes before the Boxes and Terminations it
// refers to.
struct Doubles {
    ScriptedBoxes Boxes;
    TerminateRecorder Terminations;
    int Beeps = 0;
    std::unique_ptr<TestScreenServices> Screen;
};

std::unique_ptr<Doubles>& Current()
{
    static std::unique_ptr<Doubles> doubles;
    if (!doubles)
        doubles = std::make_unique<Doubles>();
    return doubles;
}

}  // namespace

ScriptedBoxes& Boxes()
{
    return Current()->Boxes;
}

TerminateRecorder& Terminations()
{
    return Current()->Terminations;
}

int& Beeps()
{
    return Current()->Beeps;
}

TestScreenServices& HeadlessScreen()
{
    auto& doubles = *Current();
    if (!doubles.Screen) {
        ADD_FAILURE() << "HeadlessScreen() is only installed in headless tests";
        doubles.Screen = std::make_unique<TestScreenServices>(doubles.Boxes, doubles.Terminations);
    }
    return *doubles.Screen;
}

void ResetTestDoubles()
{
    // References taken earlier from Boxes(), Terminations() or Beeps() dangle after this.
    Current() = std::make_unique<Doubles>();
}

void CheckTestDoublesUsed()
{
    if (size_t left = Boxes().PendingAnswers())
        ADD_FAILURE() << left << " queued message-box answer(s) were not used";
}

void HeadlessTestDoubles::OnTestStart(const ::testing::TestInfo&)
{
    ResetTestDoubles();
    auto& doubles = *Current();
    doubles.Screen = std::make_unique<TestScreenServices>(doubles.Boxes, doubles.Terminations);
    FPrevious = SetScreenServices(doubles.Screen.get());
}

void HeadlessTestDoubles::OnTestEnd(const ::testing::TestInfo&)
{
    CheckTestDoublesUsed();
    // Put back before the screen is destroyed, so the installed services do not point at a dead
    // object.
    SetScreenServices(FPrevious);
    Current()->Screen.reset();
}

}  // namespace lw::test
