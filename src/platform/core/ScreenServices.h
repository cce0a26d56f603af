#pragma once

#include <QFlags>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <optional>

namespace lw {

// The buttons a message box can offer, as flags.
enum MsgDlgBtn : unsigned {
    mbYes = 0x01,
    mbNo = 0x02,
    mbOK = 0x04,
    mbCancel = 0x08,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbHelp = 0x80,  // shows the help context; never closes the box
};
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

// The answer of a box or a modal window (the platform's numbering).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// The icon of a box.
enum MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

struct MessageBoxRequest {
    QString Title;
    QString Text;
    MsgDlgType Icon = mtInformation;
    MsgDlgButtons Buttons = mbOK;
    std::optional<MsgDlgBtn> DefaultButton;  // none: OK, else Yes, else Retry, else the first one
    int HelpContext = 0;
};

// The answer a button gives (mrNone for Help).
int ResultOf(MsgDlgBtn button);
// The button that is pressed when the user just confirms the box.
MsgDlgBtn DefaultButtonOf(const MessageBoxRequest& request);
QString ModalResultName(int result);

// A handler for exceptions nobody else caught.
using ExceptionHandler = std::function<void(const std::exception&)>;
// The text an exception shows: the message of ours, what() of any other.
QString ExceptionMessage(const std::exception& e);

// What code without widgets needs from the screen. The widget program installs the
// implementation of platform/ui; without one, boxes are logged and answer their
// default button, and the cursor and window messages do nothing.
class ScreenServices {
public:
    // Screen cursor ids.
    static constexpr int crDefault = 0;
    static constexpr int crAppStart = -19;  // arrow with hour-glass: the busy cursor

    virtual ~ScreenServices() = default;

    // Shows a box and answers the ModalResult of the button pressed.
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    int MessageBox(const QString& title, const QString& text, MsgDlgType icon,
                   MsgDlgButtons buttons, std::optional<MsgDlgBtn> defaultButton = std::nullopt);

    virtual void SetCursor(int cursorId) = 0;

    // A numbered message to the main window; Send answers the receiver's result
    // (0 when there is no main window).
    virtual qintptr SendMessage(unsigned msg, quintptr wParam, qintptr lParam) = 0;
    virtual void PostMessage(unsigned msg, quintptr wParam, qintptr lParam) = 0;

    // Hands an exception nobody caught to the program's exception handler.
    virtual void HandleException(const std::exception& e) = 0;

    // The short warning sound of a refused action; silent unless the screen has one.
    virtual void Beep() {}

    // Ends the program at once: the message, then the exit code. Never returns.
    [[noreturn]] void Terminate(const QString& message, int exitCode);

protected:
    // Ends the process, or (a test's replacement) throws to leave the caller.
    virtual void DoTerminate(const QString& message, int exitCode) = 0;
};

// Without widgets: logs boxes (category "lw.screen", info level) and answers their
// default button; logs exceptions as warnings; Terminate writes the message to
// stderr and exits.
class DefaultScreenServices : public ScreenServices {
public:
    using ScreenServices::MessageBox;
    int MessageBox(const MessageBoxRequest& request) override;
    void SetCursor(int cursorId) override;
    qintptr SendMessage(unsigned msg, quintptr wParam, qintptr lParam) override;
    void PostMessage(unsigned msg, quintptr wParam, qintptr lParam) override;
    void HandleException(const std::exception& e) override;

protected:
    void DoTerminate(const QString& message, int exitCode) override;
};

// The current implementation (the default one when none is installed).
ScreenServices& Screen();
// Installs an implementation (nullptr: the default one) and answers the one it replaces.
// Not owned: the caller keeps it alive while it is installed.
ScreenServices* SetScreenServices(ScreenServices* services);
ScreenServices& DefaultScreen();

}  // namespace lw

// The system's code uses the platform's names as they stand.
using lw::MessageBoxRequest;
using lw::ModalResult;
using lw::MsgDlgBtn;
using lw::MsgDlgButtons;
using lw::MsgDlgType;
using lw::mbYes, lw::mbNo, lw::mbOK, lw::mbCancel, lw::mbAbort, lw::mbRetry, lw::mbIgnore, lw::mbHelp;
using lw::mrNone, lw::mrOk, lw::mrCancel, lw::mrAbort, lw::mrRetry, lw::mrIgnore, lw::mrYes, lw::mrNo;
using lw::mtWarning, lw::mtError, lw::mtInformation, lw::mtConfirmation, lw::mtCustom;
