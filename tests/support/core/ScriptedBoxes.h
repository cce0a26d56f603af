#pragma once

#include "platform/core/ScreenServices.h"

#include <deque>
#include <vector>

namespace lw::test {

struct ShownBox {
    QString Title;
    QString Text;
    MsgDlgType Icon = mtInformation;
    MsgDlgButtons Buttons;
    int HelpContext = 0;
    int Answer = mrNone;
    bool Scripted = false;  // false: no answer was queued, the default button answered
};

// Message boxes for tests: answers are queued in order; every box is recorded.
// A box without a queued answer answers its default button. A queued answer the box
// cannot give, and answers left over at the end of a test, fail the test.
class ScriptedBoxes {
public:
    void QueueAnswer(int modalResult);
    int Show(const MessageBoxRequest& request);

    const std::vector<ShownBox>& Shown() const { return FShown; }
    // The last box shown (fails the test when there was none).
    ShownBox Last() const;
    size_t PendingAnswers() const { return FAnswers.size(); }

private:
    std::deque<int> FAnswers;
    std::vector<ShownBox> FShown;
};

}  // namespace lw::test
