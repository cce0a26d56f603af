/*
 * Answers message boxes from a first-in, first-out queue, or with the default button when it is
 * empty, and records each box with the answer given.
 */
#include "support/core/ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace lw::test {

void ScriptedBoxes::QueueAnswer(int modalResult)
{
    FAnswers.push_back(modalResult);
}

int ScriptedBoxes::Show(const MessageBoxRequest& request)
{
    ShownBox box{request.Title, request.Text, request.Icon, request.Buttons, request.HelpContext};
    if (FAnswers.empty()) {
        box.Answer = ResultOf(DefaultButtonOf(request));
    } else {
        box.Answer = FAnswers.front();
        box.Scripted = true;
        FAnswers.pop_front();
        // An answer fits when a button of the request gives that modal result. One that does not
        // fit fails the test but is still recorded and returned.
        bool offered = false;
        for (MsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore})
            offered = offered || (request.Buttons.testFlag(b) && ResultOf(b) == box.Answer);
        if (!offered)
            ADD_FAILURE() << "queued answer " << ModalResultName(box.Answer).toStdString()
                          << " is not a button of the box \"" << request.Text.toStdString() << "\"";
    }
    FShown.push_back(box);
    return box.Answer;
}

ShownBox ScriptedBoxes::Last() const
{
    if (FShown.empty()) {
        ADD_FAILURE() << "no message box was shown";
        return {};
    }
    return FShown.back();
}

}  // namespace lw::test
