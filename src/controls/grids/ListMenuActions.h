#pragma once

#include "objmodel/lists/ListMenuSink.h"

#include <QHash>
#include <QList>
#include <QIcon>
#include <QPointer>

class QAction;
class QMenu;

// A list definition's menu entries as actions of a Qt menu: one QAction per
// entry, carrying its TDynaMethod in the action's data; the definition removes
// (and this frees) the action before it frees the method, so a window keeps
// this object longer than its definitions.
class TListMenuActions : public IListMenuSink {
public:
    explicit TListMenuActions(QMenu* menu);
    ~TListMenuActions() override;

    // Images by the entries' ImageIndex.
    void SetImages(const QList<QIcon>& images) { FImages = images; }

    void AddItem(TDynaMethod* method, const QString& caption, int imageIndex, std::function<void()> onClick) override;
    void RemoveItem(TDynaMethod* method) override;

    QAction* ActionOf(TDynaMethod* method) const { return FActions.value(method).data(); }
    // The method an action of this menu carries (nil for another action).
    static TDynaMethod* MethodOf(const QAction* action);

private:
    QPointer<QMenu> FMenu;
    QList<QIcon> FImages;
    QHash<TDynaMethod*, QPointer<QAction>> FActions;
};
