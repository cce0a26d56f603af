#pragma once

#include "platform/core/ScreenServices.h"

#include <functional>

class QWidget;

namespace lw::ui {

// The one way a box reaches the screen: title, text, icon, buttons and default button
// in, the ModalResult of the button pressed out. Tests replace the presenter.
class MessageBox {
public:
    using Presenter = std::function<int(const MessageBoxRequest& request, QWidget* parent)>;
    using HelpHandler = std::function<void(int helpContext)>;

    // parent: the window the box belongs to (none: the active window).
    static int Show(const MessageBoxRequest& request, QWidget* parent = nullptr);
    static int Show(const QString& title, const QString& text, MsgDlgType icon,
                    MsgDlgButtons buttons = mbOK, std::optional<MsgDlgBtn> defaultButton = std::nullopt,
                    QWidget* parent = nullptr);

    // "'<text>' is not a valid number." in a warning box: a typed number that reads as none
    // was refused and the value it was to replace stays.
    static void NotANumber(const QString& text, QWidget* parent = nullptr);

    // Replaces the presenter (empty: the real box, ShowDialog); answers the previous one.
    static Presenter SetPresenter(Presenter presenter);
    // What the Help button does with the box's help context; answers the previous handler.
    static HelpHandler SetHelpHandler(HelpHandler handler);

    // The real box, run through the modal runner. Help shows the help context and
    // keeps the box open; closing the box without a button answers mrCancel.
    static int ShowDialog(const MessageBoxRequest& request, QWidget* parent);
};

}  // namespace lw::ui
