#pragma once

#include <QList>
#include <QString>
#include <optional>

class QObject;
class QMetaObject;

// How the localizer sees our objects: by the class names its registry keeps. System
// classes keep their own names; Qt and stand-in classes map through one table.

// The class name an object is matched by.
QString LocalizerClassName(const QObject* object);
// Whether the object's class or one above it has that name (mapped the same way);
// every window class of the program counts as a "TForm".
bool InheritsLocalizerClass(const QObject* object, const QString& className);
// A page of a tab widget.
bool IsTabSheet(const QObject* object);

// A component's "Caption": a label's or button's text, a group box's title, a window's
// title, a tab's text, an action's text; none for other objects.
std::optional<QString> ComponentCaption(const QObject* object);
void SetComponentCaption(QObject* object, const QString& caption);

// The objects below an object the localizer visits, in child order: its own
// non-visual objects, then its child widgets when it holds controls. Qt's internal
// children, the inner widgets of controls and tool buttons that show an action are left out.
QList<QObject*> LocalizerComponents(const QObject* object);
QList<QObject*> LocalizerChildControls(const QObject* object);
