#pragma once

// The controls' tests drive widgets with the shared sent input.
#include "support/ui/SentInput.h"

#include <QApplication>
#include <QWidget>

using lw::test::PressKey;
using lw::test::RunPosted;
using lw::test::SendClick;

inline void ShowActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    RunPosted();
}
