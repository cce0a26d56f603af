#pragma once

// What the manager's window files share (not for use outside the shell).

#include "platform/core/Exception.h"

#include <QString>
#include <QWidget>
#include <memory>

class TEzAggregableObject;

// The main window as the owner of the windows the manager opens (nullptr before there is one).
QWidget* MainForm();

// Raises that no window is registered under the name.
[[noreturn]] void RaiseUnregistered(const QString& className);
// A business object of the class (empty: the row's own) copied from the row.
std::unique_ptr<TEzAggregableObject> CopyOfObject(const TEzAggregableObject& row, const QString& className = QString());

// The interface a managed window implements; raises when the registered window lacks it.
template <class T>
T& Implementation(QWidget* window, const QString& className)
{
    if (auto* implementation = dynamic_cast<T*>(window))
        return *implementation;
    throw lw::Exception(QStringLiteral("The window \"%1\" cannot be driven by the application manager.").arg(className));
}
