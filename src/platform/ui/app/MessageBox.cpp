/*
 * Turns a box request into a modal result. Both Show overloads and NotANumber end in one place,
 * which picks the installed presenter or else ShowDialog. ShowDialog builds a QMessageBox, runs it
 * through ModalRunner and maps the clicked button back to its result, running the box again after
 * each Help press.
 */
#include "platform/ui/app/MessageBox.h"

#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/app/Seam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace lw::ui {

namespace {

QMessageBox::Icon IconOf(MsgDlgType icon)
{
    switch (icon) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton StandardButtonOf(MsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbHelp: return QMessageBox::Help;
    }
    return QMessageBox::NoButton;
}

// Escape presses Cancel, else No, else OK, as the original boxes did.
MsgDlgBtn EscapeButtonOf(MsgDlgButtons buttons)
{
    for (MsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.testFlag(b))
            return b;
    return MsgDlgBtn(0);
}

}  // namespace

int MessageBox::Show(const MessageBoxRequest& request, QWidget* parent)
{
    // With no active window either, parent stays null and the box has no owner.
    if (!parent)
        parent = QApplication::activeWindow();
    // A copy, so a presenter that replaces itself does not destroy the function being run.
    Presenter presenter = SeamSlot<MessageBox, Presenter>();
    return presenter ? presenter(request, parent) : ShowDialog(request, parent);
}

int MessageBox::Show(const QString& title, const QString& text, MsgDlgType icon, MsgDlgButtons buttons,
                     std::optional<MsgDlgBtn> defaultButton, QWidget* parent)
{
    const MessageBoxRequest request{.Title = title, .Text = text, .Icon = icon, .Buttons = buttons, .DefaultButton = defaultButton};
    return Show(request, parent);
}

MessageBox::Presenter MessageBox::SetPresenter(Presenter presenter)
{
    return ReplaceSeam<MessageBox>(std::move(presenter));
}

MessageBox::HelpHandler MessageBox::SetHelpHandler(HelpHandler handler)
{
    // Shares the owner MessageBox with the presenter; the differing function type gives it a slot
    // of its own.
    return ReplaceSeam<MessageBox>(std::move(handler));
}

void MessageBox::NotANumber(const QString& text, QWidget* parent)
{
    Show(QStringLiteral("Warning"), QStringLiteral("'%1' is not a valid number.").arg(text), mtWarning, mbOK, std::nullopt, parent);
}

int MessageBox::ShowDialog(const MessageBoxRequest& request, QWidget* parent)
{
    QMessageBox box(IconOf(request.Icon), request.Title, request.Text, QMessageBox::NoButton, parent);
    std::map<QAbstractButton*, MsgDlgBtn> buttons;
    MsgDlgButtons wanted = request.Buttons;
    // True for an empty set and for Help alone: mbHelp becomes mbHelp and mbOK, since Help by
    // itself never ends the loop below.
    if (!(wanted & ~MsgDlgButtons(mbHelp)))
        wanted |= mbOK;  // a box must have a way to close it
    for (MsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbHelp}) {
        if (wanted.testFlag(b))
            buttons[box.addButton(StandardButtonOf(b))] = b;
    }
    // The default is worked out from the completed set, so an OK added above is taken into
    // account.
    MessageBoxRequest effective = request;
    effective.Buttons = wanted;
    box.setDefaultButton(StandardButtonOf(DefaultButtonOf(effective)));
    // Yes, No and Help give No; Abort, Retry and Ignore give 0, so no escape button is set and a
    // run ending without a click answers mrCancel.
    const MsgDlgBtn escape = EscapeButtonOf(wanted);
    if (escape)
        box.setEscapeButton(StandardButtonOf(escape));

    // Tracked per run: the box keeps its last clicked button across runs.
    QAbstractButton* clicked = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&clicked](QAbstractButton* b) { clicked = b; });
    for (;;) {
        // Without this reset, closing the frame after a Help press would count as Help again and
        // reopen the box.
        clicked = nullptr;
        ModalRunner::Exec(box);
        auto pressed = buttons.find(clicked);
        if (pressed == buttons.end())  // closed by the window frame: the escape button
            return escape ? ResultOf(escape) : mrCancel;
        if (pressed->second != mbHelp)
            return ResultOf(pressed->second);
        // Looked up at each press, so a handler installed while the box is open is used; with
        // none, the box simply runs again.
        if (HelpHandler help = SeamSlot<MessageBox, HelpHandler>())
            help(request.HelpContext);
    }
}

}  // namespace lw::ui
