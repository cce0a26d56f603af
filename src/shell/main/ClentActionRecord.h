#pragma once

#include "platform/ui/actions/NotifyEvent.h"

#include <QString>

// One command a client action handler serves: the action's name and the method that
// serves it, bound to the object it runs on (normally the handler or its view).
class TClentActionRecord {
public:
    TClentActionRecord(QString actionName, lw::ui::NotifyEvent method)
        : FActionName(std::move(actionName)), FMethod(std::move(method))
    {
    }
    template <class T>
    TClentActionRecord(QString actionName, T* object, void (T::*member)(QObject* sender))
        : TClentActionRecord(std::move(actionName), lw::ui::NotifyEvent(object, member))
    {
    }

    const QString& ActionName() const { return FActionName; }
    const lw::ui::NotifyEvent& Method() const { return FMethod; }
    QObject* Object() const { return FMethod.Target(); }

private:
    QString FActionName;
    lw::ui::NotifyEvent FMethod;
};
