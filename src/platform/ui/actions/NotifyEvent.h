#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace lw::ui {

// A bound method: a call on a target object, run only while that object lives. So an
// event left bound to a window or handler that has since been freed does nothing.
class NotifyEvent {
public:
    using Call = std::function<void(QObject* sender)>;

    NotifyEvent() = default;
    // A target of nullptr means a call that needs no object.
    NotifyEvent(QObject* target, Call call) : FTarget(target), FHasTarget(target != nullptr), FCall(std::move(call)) {}
    template <class T>
    NotifyEvent(T* target, void (T::*member)(QObject* sender))
        : NotifyEvent(target, [target, member](QObject* sender) { (target->*member)(sender); })
    {
    }

    // Assigned, whether or not its target still lives.
    explicit operator bool() const { return static_cast<bool>(FCall); }
    QObject* Target() const { return FTarget.data(); }
    // Whether a call would run now.
    bool Live() const { return FCall && (!FHasTarget || FTarget); }
    // Runs the call; answers false when unassigned or its target is gone.
    bool operator()(QObject* sender) const
    {
        if (!Live())
            return false;
        FCall(sender);
        return true;
    }

private:
    QPointer<QObject> FTarget;
    bool FHasTarget = false;
    Call FCall;
};

}  // namespace lw::ui
