#pragma once

// Keys and clicks as the user gives them, sent straight to a widget (popups included,
// which QTest's window-level events do not reach), then the event loop runs until the
// posted updates are delivered.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace lw::test {

inline void RunPosted()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// To the focused widget when no target is given.
inline void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr,
                     const QString& text = QString())
{
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    RunPosted();
}

// The left button pressed and released at that point of the widget.
inline void SendClick(QWidget* target, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    RunPosted();
}

}  // namespace lw::test
