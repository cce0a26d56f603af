/*
 * Runs one callable and hands a std::exception from it to Application::HandleException, then
 * returns normally; anything else thrown passes on to the caller.
 */
#include "platform/ui/app/CreationStep.h"

#include "platform/core/ScreenServices.h"
#include "platform/ui/app/Application.h"

#include <QLoggingCategory>
#include <QWidget>

namespace lw::ui {

Q_LOGGING_CATEGORY(lcCreation, "lw.ui.creation", QtWarningMsg)

void RunCreationStep(QWidget* window, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        // Logged before the handler runs, so even an EAbort leaves a trace when debug output is
        // enabled.
        qCDebug(lcCreation).noquote() << "creation step of"
                                      << (window ? window->metaObject()->className() : "(none)")
                                      << "failed:" << ExceptionMessage(e);
        Application::HandleException(e);
    }
}

}  // namespace lw::ui
