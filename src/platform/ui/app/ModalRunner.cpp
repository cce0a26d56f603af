#include "platform/ui/app/ModalRunner.h"

#include <QDialog>

namespace lw::ui {

namespace {

ModalRunner::Runner& CurrentRunner()
{
    static ModalRunner::Runner runner;
    return runner;
}

}  // namespace

int ModalRunner::Exec(QDialog& dialog)
{
    // A copy: the runner may replace itself while the dialog is open.
    Runner runner = CurrentRunner();
    return runner ? runner(dialog) : dialog.exec();
}

ModalRunner::Runner ModalRunner::SetRunner(Runner runner)
{
    return std::exchange(CurrentRunner(), std::move(runner));
}

}  // namespace lw::ui
