/*
 * Routes the program's screen requests to the widget layer: message boxes, the busy cursor, window
 * messages, exceptions, the beep and the end of the process. InstallScreenServices creates the one
 * long-lived object and registers it; the calls then arrive through the base class. The beep and
 * the end can each be replaced through a seam.
 */
#include "platform/ui/app/WidgetScreenServices.h"
#include "platform/ui/app/Seam.h"

#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/Terminate.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace lw::ui {

int WidgetScreenServices::MessageBox(const MessageBoxRequest& request)
{
    return MessageBox::Show(request);
}

void WidgetScreenServices::SetCursor(int cursorId)
{
    // One screen cursor, not a stack: the default id removes ours, the busy id puts it on.
    FCursorId = cursorId;
    // Qt stacks override cursors, so a second busy request changes the top entry instead of
    // pushing another. One restore is then enough, however often busy was asked for.
    if (cursorId == crAppStart) {
        if (FOverriding) {
            QApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
        } else {
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
            FOverriding = true;
        }
    } else if (FOverriding) {
        QApplication::restoreOverrideCursor();
        FOverriding = false;
    }
}

qintptr WidgetScreenServices::SendMessage(unsigned msg, quintptr wParam, qintptr lParam)
{
    // The qualified name is needed: a plain SendMessage would find this member, which takes no
    // receiver.
    return lw::ui::SendMessage(MainWindowRegistry::MainWindow(), msg, wParam, lParam);
}

void WidgetScreenServices::PostMessage(unsigned msg, quintptr wParam, qintptr lParam)
{
    lw::ui::PostMessage(MainWindowRegistry::MainWindow(), msg, wParam, lParam);
}

void WidgetScreenServices::HandleException(const std::exception& e)
{
    Application::HandleException(e);
}

void WidgetScreenServices::Beep()
{
    if (const Beeper& beeper = SeamSlot<WidgetScreenServices, Beeper>())
        beeper();
    else
        QApplication::beep();
}

WidgetScreenServices::Beeper WidgetScreenServices::SetBeeper(Beeper beeper)
{
    return ReplaceSeam<WidgetScreenServices>(std::move(beeper));
}

void WidgetScreenServices::DoTerminate(const QString& message, int exitCode)
{
    lw::ui::Terminate(message, exitCode);
}

void InstallScreenServices()
{
    // Never destroyed: code running during static destruction may still ask for the screen.
    static auto* services = new WidgetScreenServices;
    // A repeated call finds the same object registered and leaves it.
    if (&Screen() != services)
        SetScreenServices(services);
}

}  // namespace lw::ui
