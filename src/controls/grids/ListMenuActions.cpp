/*
 * Adds actions to a menu and keeps them keyed by method pointer, so an action can be replaced or
 * removed by its method, and the method read back from the action.
 */
#include "controls/grids/ListMenuActions.h"

#include <QAction>
#include <QMenu>

TListMenuActions::TListMenuActions(QMenu* menu) : FMenu(menu) {}

TListMenuActions::~TListMenuActions()
{
    // Actions already destroyed, for instance along with their menu, read as null and are skipped
    // harmlessly.
    for (const QPointer<QAction>& action : std::as_const(FActions))
        delete action.data();
}

void TListMenuActions::AddItem(TDynaMethod* method, const QString& caption, int imageIndex,
                               std::function<void()> onClick)
{
    auto* action = new QAction(caption, FMenu);
    if (imageIndex >= 0 && imageIndex < FImages.size())
        action->setIcon(FImages.at(imageIndex));
    action->setData(QVariant::fromValue(static_cast<void*>(method)));
    QObject::connect(action, &QAction::triggered, action, [onClick = std::move(onClick)]() {
        if (onClick)
            onClick();
    });
    if (FMenu)
        FMenu->addAction(action);
    // Adding a method twice replaces its earlier action; for a new method this deletes null, which
    // does nothing.
    delete FActions.value(method).data();
    FActions.insert(method, action);
}

void TListMenuActions::RemoveItem(TDynaMethod* method)
{
    QPointer<QAction> action = FActions.take(method);
    if (!action)
        return;
    if (FMenu)
        FMenu->removeAction(action);
    delete action.data();
}

TDynaMethod* TListMenuActions::MethodOf(const QAction* action)
{
    return action ? static_cast<TDynaMethod*>(action->data().value<void*>()) : nullptr;
}
