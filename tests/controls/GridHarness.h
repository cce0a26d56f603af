#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Keys and clicks as the user gives them: to the focused widget, then the
// event loop runs until the posted updates are delivered.
inline void RunPosted()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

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

inline void ShowActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    RunPosted();
}
