/*
 * Answers modal dialogs without a user: Exec shows the dialog, lets the front script act on it,
 * and records class, title and result for the test to check.
 */
#include "support/ui/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace lw::test {

void ScriptedDialogs::Queue(Script script)
{
    FScripts.push_back(std::move(script));
}

void ScriptedDialogs::QueueResult(int result)
{
    Queue([result](QDialog& dialog) { dialog.done(result); });
}

int ScriptedDialogs::Exec(QDialog& dialog)
{
    ShownDialog shown{QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle()};
    dialog.setResult(0);
    // As exec() does: the dialog is on the screen and its queued work has run before the user acts.
    dialog.show();
    QCoreApplication::processEvents();
    if (FScripts.empty()) {
        dialog.reject();
    } else {
        // Taken off the queue before it runs, so a dialog opened by the script gets the next one.
        Script script = std::move(FScripts.front());
        FScripts.pop_front();
        shown.Scripted = true;
        script(dialog);
    }
    if (dialog.isVisible()) {
        ADD_FAILURE() << "dialog " << shown.ClassName.toStdString() << " \"" << shown.Title.toStdString()
                      << "\" is still open after its script";
        dialog.hide();
    }
    shown.Result = dialog.result();
    // Recorded after the script, so a nested dialog comes before its opener.
    FShown.push_back(shown);
    return shown.Result;
}

}  // namespace lw::test
