#pragma once

#include "platform/core/ScreenServices.h"

#include <functional>

namespace lw::ui {

// The screen services of the widget program: boxes through MessageBox, the busy cursor
// as the application's override cursor, messages to the registered main window,
// exceptions to the application's handler, the end through the terminate seam.
class WidgetScreenServices : public ScreenServices {
public:
    using ScreenServices::MessageBox;
    int MessageBox(const MessageBoxRequest& request) override;
    void SetCursor(int cursorId) override;
    qintptr SendMessage(unsigned msg, quintptr wParam, qintptr lParam) override;
    void PostMessage(unsigned msg, quintptr wParam, qintptr lParam) override;
    void HandleException(const std::exception& e) override;
    void Beep() override;

    using Beeper = std::function<void()>;
    // Replaces the sound (empty: the platform's beep); answers the previous one.
    static Beeper SetBeeper(Beeper beeper);

    int CursorId() const { return FCursorId; }

protected:
    void DoTerminate(const QString& message, int exitCode) override;

private:
    int FCursorId = crDefault;
    bool FOverriding = false;
};

// Makes the widget implementation the process's screen services.
void InstallScreenServices();

}  // namespace lw::ui
