#include "platform/ui/app/Application.h"

#include "platform/ui/actions/ActionBarStyles.h"

#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/Seam.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QLoggingCategory>

namespace lw::ui {

Q_LOGGING_CATEGORY(lcApplication, "lw.ui.application", QtWarningMsg)

namespace {

// The sender of a message whose handler raised gets 0, whatever the handler set before.
void Failed(QEvent* event)
{
    if (auto* message = dynamic_cast<WindowMessageEvent*>(event))
        message->SetResult(0);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application()
{
    ActionBarStyles::Clear();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Failed(event);
        HandleException(e);
    } catch (...) {
        Failed(event);
        HandleException(EUnknown());
    }
    return false;
}

ExceptionHandler Application::SetExceptionHandler(ExceptionHandler handler)
{
    return ReplaceSeam<Application>(std::move(handler));
}

void Application::HandleException(const std::exception& e)
{
    if (dynamic_cast<const EAbort*>(&e))
        return;
    // A copy: a handler may replace itself while it runs.
    ExceptionHandler handler = SeamSlot<Application, ExceptionHandler>();
    try {
        if (handler)
            handler(e);
        else
            ShowException(e);
    } catch (const std::exception& inner) {
        // The handler itself failed: nothing is left to report to but the log.
        qCWarning(lcApplication).noquote() << "exception handler failed:" << ExceptionMessage(inner)
                                           << "while handling:" << ExceptionMessage(e);
    }
}

void Application::ShowException(const std::exception& e)
{
    MessageBox::Show(QApplication::applicationName(), ExceptionMessage(e), mtError, mbOK);
}

}  // namespace lw::ui
