/*
 * Holds what the senders share: the check whether the Windows offline setting stops a send, and
 * the packing of report text according to the stored settings.
 */
#include "errorreport/communicators/EZERCommunicator.h"

#include "errorreport/settings/EZERSettingsStorage.h"
#include "errorreport/communicators/ReportPackage.h"
#include "errorreport/dialogs/fMessageOffline.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/ModalRunner.h"

namespace {

const QString InternetSettings =
    QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
const QString GlobalUserOffline = QStringLiteral("GlobalUserOffline");

}  // namespace

bool TEZERCommunicator::IsOffline()
{
    lw::registry::Registry registry(lw::registry::HKEY_CURRENT_USER);
    // A key that cannot be opened counts as online, as does a missing or zero value, so the user
    // is asked only when the setting is really on.
    if (!registry.OpenKey(InternetSettings, false) || registry.ReadInteger(GlobalUserOffline, 0) == 0)
        return false;
    TfMessageOffline dialog;
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return true;
    // Accepting clears the user's setting itself, not just the answer for this one send, so a
    // later check that reads 0 does not ask again.
    registry.WriteInteger(GlobalUserOffline, 0);
    return false;
}

QByteArray TEZERCommunicator::Package(const QString& text) const
{
    return TReportPackage::Build(text, FStorage.IsOn("SendScreenShots"),
                                 TReportPackage::Quality(FStorage.Read("ScreenShotCompression")));
}
