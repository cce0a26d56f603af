/*
 * Remembers one window through a QPointer, so a destroyed window reads as nullptr, both when asked
 * for and as the previous one.
 */
#include "platform/ui/app/MainWindowRegistry.h"

#include <QPointer>
#include <QWidget>

namespace lw::ui {

namespace {

QPointer<QWidget>& Current()
{
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

QWidget* MainWindowRegistry::MainWindow()
{
    return Current().data();
}

QWidget* MainWindowRegistry::SetMainWindow(QWidget* window)
{
    QWidget* previous = Current().data();
    Current() = window;
    return previous;
}

}  // namespace lw::ui
