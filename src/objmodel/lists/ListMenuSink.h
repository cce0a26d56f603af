#pragma once

#include <QString>
#include <functional>

class TDynaMethod;

// A menu of a list window as the list definition sees it: the window's widget
// layer makes one item per entry and calls onClick when it is chosen. An item
// carries its action and is removed (RemoveItem) before the action is freed.
class IListMenuSink {
public:
    virtual ~IListMenuSink() = default;
    virtual void AddItem(TDynaMethod* method, const QString& caption, int imageIndex, std::function<void()> onClick) = 0;
    virtual void RemoveItem(TDynaMethod* method) = 0;
};
