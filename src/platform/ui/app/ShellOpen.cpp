/*
 * Passes a URL to the installed opener, or to the desktop through QDesktopServices when there is
 * none; no success or failure is reported back.
 */
#include "platform/ui/app/ShellOpen.h"
#include "platform/ui/app/Seam.h"

#include <QDesktopServices>

namespace lw::ui {

void ShellOpen::Open(const QUrl& url)
{
    if (const Opener& opener = SeamSlot<ShellOpen, Opener>())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

ShellOpen::Opener ShellOpen::SetOpener(Opener opener)
{
    return ReplaceSeam<ShellOpen>(std::move(opener));
}

}  // namespace lw::ui
