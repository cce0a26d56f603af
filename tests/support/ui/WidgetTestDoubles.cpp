/*
 * Swaps the program's message boxes, modal runner, terminate handler, beeper and exception handler
 * as a test starts, and puts the previous ones back as it ends. The hooks call Dialogs(), Boxes()
 * and the like afresh each time, so they reach the current objects. Queued dialog scripts left
 * unused fail the test.
 */
#include "support/ui/WidgetTestDoubles.h"

#include "platform/ui/app/WidgetScreenServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

namespace lw::test {

namespace {

std::unique_ptr<ScriptedDialogs>& CurrentDialogs()
{
    // Made on first use, so Dialogs() works before a test has started; returned by reference, so
    // OnTestStart can replace the object.
    static std::unique_ptr<ScriptedDialogs> dialogs;
    if (!dialogs)
        dialogs = std::make_unique<ScriptedDialogs>();
    return dialogs;
}

}  // namespace

ScriptedDialogs& Dialogs()
{
    return *CurrentDialogs();
}

void WidgetTestDoubles::OnTestStart(const ::testing::TestInfo&)
{
    ResetTestDoubles();
    // Drops earlier scripts and records; references taken from Dialogs() before this are no longer
    // valid.
    CurrentDialogs() = std::make_unique<ScriptedDialogs>();
    ui::InstallScreenServices();
    FPreviousPresenter = ui::MessageBox::SetPresenter(
        [](const MessageBoxRequest& request, QWidget*) { return Boxes().Show(request); });
    FPreviousRunner = ui::ModalRunner::SetRunner([](QDialog& dialog) { return Dialogs().Exec(dialog); });
    FPreviousTerminate = ui::SetTerminateHandler(
        [](const QString& message, int exitCode) { Terminations().Terminate(message, exitCode); });
    FPreviousBeeper = ui::WidgetScreenServices::SetBeeper([] { ++Beeps(); });
    // The standard handler (an error box, so a stray exception shows up as a recorded box).
    FPreviousExceptionHandler = ui::Application::SetExceptionHandler({});
}

void WidgetTestDoubles::OnTestEnd(const ::testing::TestInfo&)
{
    CheckTestDoublesUsed();
    if (size_t left = Dialogs().PendingScripts())
        ADD_FAILURE() << left << " queued dialog script(s) were not used";
    ui::MessageBox::SetPresenter(std::move(FPreviousPresenter));
    ui::ModalRunner::SetRunner(std::move(FPreviousRunner));
    ui::SetTerminateHandler(std::move(FPreviousTerminate));
    ui::Application::SetExceptionHandler(std::move(FPreviousExceptionHandler));
    ui::WidgetScreenServices::SetBeeper(std::move(FPreviousBeeper));
    // A cursor the test left set must not carry over into the next one.
    Screen().SetCursor(ScreenServices::crDefault);
    // Widgets a test handed to deleteLater go now, not in a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace lw::test
