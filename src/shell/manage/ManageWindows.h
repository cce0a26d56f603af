#pragma once

// What the manager's window files share (not for use outside the shell).

#include <QString>
#include <memory>

class QWidget;
class TEzAggregableObject;

// The main window as the owner of the windows the manager opens (nullptr before there is one).
QWidget* MainForm();

// Raises that no window is registered under the name.
[[noreturn]] void RaiseUnregistered(const QString& className);
// A business object of the class (empty: the row's own) copied from the row.
std::unique_ptr<TEzAggregableObject> CopyOfObject(const TEzAggregableObject& row, const QString& className = QString());
