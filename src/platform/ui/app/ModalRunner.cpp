#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/app/Seam.h"

#include <QDialog>

namespace lw::ui {

int ModalRunner::Exec(QDialog& dialog)
{
    // A copy: the runner may replace itself while the dialog is open.
    Runner runner = SeamSlot<ModalRunner, Runner>();
    return runner ? runner(dialog) : dialog.exec();
}

ModalRunner::Runner ModalRunner::SetRunner(Runner runner)
{
    return ReplaceSeam<ModalRunner>(std::move(runner));
}

}  // namespace lw::ui
