#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace lw::test {

struct ShownDialog {
    QString ClassName;
    QString Title;
    int Result = 0;
    bool Scripted = false;  // false: nothing was queued and the dialog was rejected
};

// The modal runner of widget tests. Each modal dialog takes the next queued script,
// which acts as the user would (fill fields, press buttons) while the dialog is shown;
// the dialog's result code is the answer. A dialog without a script is rejected.
// A dialog still open after its script, and scripts left over at the end of a test,
// fail the test.
class ScriptedDialogs {
public:
    using Script = std::function<void(QDialog& dialog)>;

    void Queue(Script script);
    // A script that just closes the dialog with this result code.
    void QueueResult(int result);

    int Exec(QDialog& dialog);

    const std::vector<ShownDialog>& Shown() const { return FShown; }
    size_t PendingScripts() const { return FScripts.size(); }

private:
    std::deque<Script> FScripts;
    std::vector<ShownDialog> FShown;
};

}  // namespace lw::test
