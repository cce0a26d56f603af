/*
 * Stands in for the screen by recording what it is asked to do, handing boxes and terminations to
 * the doubles it was given, which must outlive it.
 */
#include "support/core/TestScreenServices.h"

#include "support/core/TestDoubles.h"

namespace lw::test {

TestScreenServices::TestScreenServices(ScriptedBoxes& boxes, TerminateRecorder& terminations)
    : FBoxes(boxes), FTerminations(terminations)
{
}

int TestScreenServices::MessageBox(const MessageBoxRequest& request)
{
    return FBoxes.Show(request);
}

void TestScreenServices::SetCursor(int cursorId)
{
    FCursors.push_back(cursorId);
}

qintptr TestScreenServices::SendMessage(unsigned msg, quintptr wParam, qintptr lParam)
{
    // Nothing is delivered: sent and posted messages share one list in call order, told apart by
    // the last field.
    FMessages.push_back({msg, wParam, lParam, false});
    return 0;
}

void TestScreenServices::PostMessage(unsigned msg, quintptr wParam, qintptr lParam)
{
    FMessages.push_back({msg, wParam, lParam, true});
}

void TestScreenServices::HandleException(const std::exception& e)
{
    // TerminateCalled derives from EAbort, so it is dropped here as well.
    if (!dynamic_cast<const EAbort*>(&e))
        FExceptions.push_back(ExceptionMessage(e));
}

void TestScreenServices::Beep()
{
    ++Beeps();
}

void TestScreenServices::DoTerminate(const QString& message, int exitCode)
{
    FTerminations.Terminate(message, exitCode);
}

}  // namespace lw::test
