#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lw::notificator {

// The service framework's switches: "INSTALL", "UNINSTALL", "SILENT", each after "/"
// or "-", in any case. Anything else on the command line is ignored.
struct ServiceSwitches {
    bool Install = false;
    bool Uninstall = false;
    bool Silent = false;
};
ServiceSwitches ParseServiceSwitches(const QStringList& arguments);   // without the program itself

// Registers the daemon with systemd: a user unit when a user installs it, a system
// unit running as the installing user (never root) when root does. The unit is named
// after the service and hands the daemon the installer's configuration folder.
struct ServiceInstallOptions {
    bool SystemWide = false;           // root installs: a system unit with User=
    QString UserName;                  // the installing user (for User=)
    QString UnitDir;                   // where the unit file goes
    QString ConfigDir;                 // LEDGERWICK_CONFIG_DIR of the unit
    QString Executable;                // the daemon's absolute path
    // Runs systemctl with the arguments; answers its exit code.
    std::function<int(const QStringList&)> Systemctl;
};

// The options for this process: root (through sudo) installs a system unit for
// SUDO_USER in /etc/systemd/system; a user a user unit in ~/.config/systemd/user.
// Systemctl runs the real systemctl.
ServiceInstallOptions DefaultInstallOptions(const QString& executable);

QString UnitFileName();   // "frmLWNotificator.service"
QString UnitText(const ServiceInstallOptions& options);

// Both raise lw::Exception on failure (a root install without an installing user
// other than root, a unit file that cannot be written or removed).
void InstallService(const ServiceInstallOptions& options);
void UninstallService(const ServiceInstallOptions& options);

}  // namespace lw::notificator
