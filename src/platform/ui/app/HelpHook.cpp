/*
 * Keeps a single process-wide help handler in a function-local static, empty at first. Setting one
 * swaps it and returns the old; calling with none installed answers false.
 */
#include "platform/ui/app/HelpHook.h"

#include <utility>

namespace lw::ui {

namespace {
ApplicationHelpHandler& Installed()
{
    static ApplicationHelpHandler handler;
    return handler;
}
}  // namespace

ApplicationHelpHandler SetApplicationHelpHandler(ApplicationHelpHandler handler)
{
    return std::exchange(Installed(), std::move(handler));
}

bool CallApplicationHelp(int command, const QVariant& data)
{
    const ApplicationHelpHandler handler = Installed();  // a copy: the handler may replace itself
    return handler && handler(command, data);
}

}  // namespace lw::ui
