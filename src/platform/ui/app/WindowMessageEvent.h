#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

namespace lw::ui {

// A numbered window message as a Qt event: the type is QEvent::User + the message number.
// A sent message answers the result its receiver sets; a posted one answers nothing.
class WindowMessageEvent : public QEvent {
public:
    static constexpr unsigned MaxMessage = unsigned(QEvent::MaxUser) - unsigned(QEvent::User);

    WindowMessageEvent(unsigned msg, quintptr wParam = 0, qintptr lParam = 0);

    // The event type of a message number (raises for a number beyond MaxMessage).
    static QEvent::Type TypeOf(unsigned msg);
    // The event when it carries message msg, else nullptr.
    static WindowMessageEvent* As(QEvent* event, unsigned msg);

    unsigned Msg() const { return FMsg; }
    quintptr WParam() const { return FWParam; }
    qintptr LParam() const { return FLParam; }
    qintptr Result() const { return FResult; }
    void SetResult(qintptr result) { FResult = result; }

private:
    unsigned FMsg;
    quintptr FWParam;
    qintptr FLParam;
    qintptr FResult = 0;
};

// Delivers the message now and answers the receiver's result (0 without a receiver,
// or when the receiver's handler raised).
qintptr SendMessage(QObject* receiver, unsigned msg, quintptr wParam = 0, qintptr lParam = 0);
// Queues the message for the receiver's event loop.
void PostMessage(QObject* receiver, unsigned msg, quintptr wParam = 0, qintptr lParam = 0);

}  // namespace lw::ui
