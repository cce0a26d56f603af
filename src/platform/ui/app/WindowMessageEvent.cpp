/*
 * Carries numbered window messages through Qt's event system, sent at once with a result or queued
 * without one.
 */
#include "platform/ui/app/WindowMessageEvent.h"

#include "platform/core/Exception.h"

#include <QCoreApplication>

namespace lw::ui {

WindowMessageEvent::WindowMessageEvent(unsigned msg, quintptr wParam, qintptr lParam)
    : QEvent(TypeOf(msg)), FMsg(msg), FWParam(wParam), FLParam(lParam)
{
}

QEvent::Type WindowMessageEvent::TypeOf(unsigned msg)
{
    if (msg > MaxMessage)
        throw Exception(QStringLiteral("Window message %1 is out of range").arg(msg));
    return QEvent::Type(unsigned(QEvent::User) + msg);
}

WindowMessageEvent* WindowMessageEvent::As(QEvent* event, unsigned msg)
{
    // The range test comes before TypeOf, which would raise for a number that is too large.
    if (!event || msg > MaxMessage || event->type() != TypeOf(msg))
        return nullptr;
    return dynamic_cast<WindowMessageEvent*>(event);
}

qintptr SendMessage(QObject* receiver, unsigned msg, quintptr wParam, qintptr lParam)
{
    if (!receiver)
        return 0;
    WindowMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}

void PostMessage(QObject* receiver, unsigned msg, quintptr wParam, qintptr lParam)
{
    if (!receiver)
        return;
    // Qt's queue takes ownership of a posted event and deletes it, hence the heap; SendMessage
    // keeps its event on the stack to read the result afterwards.
    QCoreApplication::postEvent(receiver, new WindowMessageEvent(msg, wParam, lParam));
}

}  // namespace lw::ui
