/*
 * Checks the general options in a fixed order and returns the first refusal; beyond the mode
 * itself, only the selected mode's options are looked at, and "director" has none to check here.
 */
#include "errorreport/settings/ErrorReportSettings.h"

std::optional<TRefusal> CheckGeneral(const TErrorReportSettings& s)
{
    if (s.Mode.isEmpty())
        return TRefusal{QStringLiteral("You should select mode of sending report")};
    if (s.Mode == QLatin1String("file") && s.ErrorDir.isEmpty())
        return TRefusal{QStringLiteral("You should select directory for saving reports"), "edErrDir"};
    if (s.Mode == QLatin1String("mail")) {
        if (s.MailTo.isEmpty() || s.MailFrom.isEmpty() || s.MailHost.isEmpty() || s.MailPort.isEmpty())
            return TRefusal{QStringLiteral("You should set mail parameters"), "edMailFrom"};
        // Comes before the authentication check, which therefore needs no test of MailPass2: it
        // already equals MailPass.
        if (s.MailPass != s.MailPass2)
            return TRefusal{QStringLiteral("The passwords you've entered didn't match"), "edMailPass", true};
        if (s.Authentication && (s.MailName.isEmpty() || s.MailPass.isEmpty()))
            return TRefusal{QStringLiteral("You should set mail authentication parameters"), "edMailName"};
        bool ok = false;
        s.MailPort.trimmed().toInt(&ok);
        // Surrounding spaces are allowed, so " 25 " passes; "25a" or a number too large for an int
        // does not.
        if (!ok)
            return TRefusal{QStringLiteral("The SMTP Port value must be a number"), "edMailPort"};
    }
    if (s.Mode == QLatin1String("web") && s.WebHost.isEmpty())
        return TRefusal{QStringLiteral("You should set web parameters"), "edWebHost"};
    return std::nullopt;
}
