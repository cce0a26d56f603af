#pragma once

#include "platform/core/ScreenServices.h"
#include "support/core/ScriptedBoxes.h"
#include "support/core/TerminateRecorder.h"

#include <vector>

namespace lw::test {

struct WindowMessage {
    unsigned Msg = 0;
    quintptr WParam = 0;
    qintptr LParam = 0;
    bool Posted = false;
};

// The screen of headless tests: boxes go to the scripted boxes, the end to the
// recorder; cursor ids, messages to the main window and handled exceptions are recorded.
class TestScreenServices : public ScreenServices {
public:
    TestScreenServices(ScriptedBoxes& boxes, TerminateRecorder& terminations);

    using ScreenServices::MessageBox;
    int MessageBox(const MessageBoxRequest& request) override;
    void SetCursor(int cursorId) override;
    qintptr SendMessage(unsigned msg, quintptr wParam, qintptr lParam) override;
    void PostMessage(unsigned msg, quintptr wParam, qintptr lParam) override;
    void HandleException(const std::exception& e) override;
    void Beep() override;   // counted in Beeps()

    const std::vector<int>& Cursors() const { return FCursors; }
    const std::vector<WindowMessage>& Messages() const { return FMessages; }
    // Messages of the exceptions handed over (EAbort is dropped, as in the programs).
    const std::vector<QString>& Exceptions() const { return FExceptions; }

protected:
    void DoTerminate(const QString& message, int exitCode) override;

private:
    ScriptedBoxes& FBoxes;
    TerminateRecorder& FTerminations;
    std::vector<int> FCursors;
    std::vector<WindowMessage> FMessages;
    std::vector<QString> FExceptions;
};

}  // namespace lw::test
