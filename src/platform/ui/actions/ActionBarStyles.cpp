/*
 * Holds a process-wide table that owns QStyle objects by name and hands out plain pointers to
 * them. Unregister and Clear destroy the styles, so a pointer from Register or Find is good only
 * until then.
 */
#include "platform/ui/actions/ActionBarStyles.h"

#include <QStyle>
#include <map>

namespace lw::ui {

namespace {
std::map<QString, std::unique_ptr<QStyle>>& Styles()
{
    static std::map<QString, std::unique_ptr<QStyle>> styles;
    return styles;
}
}  // namespace

QStyle* ActionBarStyles::Register(const QString& name, std::unique_ptr<QStyle> style)
{
    auto& slot = Styles()[name];
    // A slot left empty by a null style can still be filled by a later call under that name.
    if (!slot)
        slot = std::move(style);
    return slot.get();
}

void ActionBarStyles::Unregister(const QString& name)
{
    Styles().erase(name);
}

QStyle* ActionBarStyles::Find(const QString& name)
{
    const auto found = Styles().find(name);
    return found == Styles().end() ? nullptr : found->second.get();
}

QStringList ActionBarStyles::Names()
{
    QStringList names;
    for (const auto& [name, style] : Styles())
        names.append(name);
    return names;
}

void ActionBarStyles::Clear()
{
    Styles().clear();
}

}  // namespace lw::ui
