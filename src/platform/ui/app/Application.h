#pragma once

#include "platform/core/ScreenServices.h"

#include <QApplication>

namespace lw::ui {

// The widget program's application: an exception that leaves an event handler is
// caught here and handed to the one exception handler; EAbort ends silently.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    // Empties the action-bar style registry while the application still stands.
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Installs the exception handler (empty: the standard one, an error box with the
    // message); answers the previous one.
    static ExceptionHandler SetExceptionHandler(ExceptionHandler handler);
    // EAbort is dropped; anything else goes to the installed handler.
    static void HandleException(const std::exception& e);
    // The standard handler: an error box titled with the application name.
    static void ShowException(const std::exception& e);
};

}  // namespace lw::ui
