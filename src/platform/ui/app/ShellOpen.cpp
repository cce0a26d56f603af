#include "platform/ui/app/ShellOpen.h"

#include <QDesktopServices>

namespace lw::ui {

namespace {

ShellOpen::Opener& Current()
{
    static ShellOpen::Opener opener;
    return opener;
}

}  // namespace

void ShellOpen::Open(const QUrl& url)
{
    if (Current())
        Current()(url);
    else
        QDesktopServices::openUrl(url);
}

ShellOpen::Opener ShellOpen::SetOpener(Opener opener)
{
    Opener previous = std::move(Current());
    Current() = std::move(opener);
    return previous;
}

}  // namespace lw::ui
