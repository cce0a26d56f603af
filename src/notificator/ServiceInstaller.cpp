/*
 * Registers and removes the daemon as a systemd unit. DefaultInstallOptions fills the options from
 * the effective user and the environment; UnitText turns them into the unit's text; InstallService
 * checks them, writes the file and has systemd enable it, and UninstallService undoes that. Both
 * must get the same UnitDir, as the unit is found again only by that folder and UnitFileName. The
 * systemctl call travels in the options as a function, so a caller can replace it.
 */
#include "notificator/ServiceInstaller.h"

#include "notificator/frmLWNotificator.h"
#include "platform/core/Exception.h"
#include "platform/registry/ConfigDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <pwd.h>
#include <unistd.h>

namespace lw::notificator {

namespace {

// A value inside a double-quoted systemd word.
QString Quoted(const QString& value)
{
    QString escaped = value;
    // Backslashes are doubled first; the other way round, the backslash put before each quote
    // would be doubled too. The value a"b\c becomes a\"b\\c.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    // systemd expands % specifiers in these values; %% stands for one literal percent sign.
    escaped.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList ScopeArgs(const ServiceInstallOptions& options, const QStringList& args)
{
    // Without --user, systemctl talks to the system manager, which does not look in a user's unit
    // folder. The switch goes in front: enable X becomes --user enable X.
    return options.SystemWide ? args : QStringList{QStringLiteral("--user")} + args;
}

void Systemctl(const ServiceInstallOptions& options, const QStringList& args)
{
    // With no function set, the unit file is still written or removed, but systemd is not told.
    if (options.Systemctl)
        options.Systemctl(ScopeArgs(options, args));
}

}  // namespace

ServiceSwitches ParseServiceSwitches(const QStringList& arguments)
{
    ServiceSwitches switches;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QLatin1Char('-')))
            continue;
        // Just one leading character is cut off, so "/install" and "-Install" both match, while
        // "--install" leaves "-INSTALL" and is ignored.
        const QString name = argument.mid(1).toUpper();
        if (name == QLatin1String("INSTALL"))
            switches.Install = true;
        else if (name == QLatin1String("UNINSTALL"))
            switches.Uninstall = true;
        else if (name == QLatin1String("SILENT"))
            switches.Silent = true;
    }
    return switches;
}

ServiceInstallOptions DefaultInstallOptions(const QString& executable)
{
    ServiceInstallOptions options;
    options.Executable = executable;
    // The effective user decides, so a run through sudo counts as root and takes the system-wide
    // branch.
    options.SystemWide = ::geteuid() == 0;
    const QByteArray configEnv = qgetenv("LEDGERWICK_CONFIG_DIR");
    if (options.SystemWide) {
        options.UserName = QString::fromLocal8Bit(qgetenv("SUDO_USER"));
        options.UnitDir = QStringLiteral("/etc/systemd/system");
        const QByteArray user = options.UserName.toLocal8Bit();
        // The result points to storage that a later passwd lookup may overwrite, so it is used at
        // once and not kept.
        const passwd* pw = user.isEmpty() ? nullptr : ::getpwnam(user.constData());
        // An explicit LEDGERWICK_CONFIG_DIR wins. Otherwise the folder comes from the sudo user's
        // home, not root's: home /home/ann gives /home/ann/.config/ledgerwick. With neither known
        // it stays empty, which InstallService refuses.
        options.ConfigDir = !configEnv.isEmpty() ? QString::fromLocal8Bit(configEnv)
                            : pw ? QString::fromLocal8Bit(pw->pw_dir) + QStringLiteral("/.config/ledgerwick")
                                 : QString();
    } else {
        const passwd* pw = ::getpwuid(::geteuid());
        options.UserName = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        options.UnitDir = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : QString::fromLocal8Bit(xdg))
                          + QStringLiteral("/systemd/user");
        options.ConfigDir = lw::registry::ConfigDir();
    }
    options.Systemctl = [](const QStringList& args) { return QProcess::execute(QStringLiteral("systemctl"), args); };
    return options;
}

QString UnitFileName()
{
    return QString::fromLatin1(TfrmLWNotificator::ServiceName) + QStringLiteral(".service");
}

QString UnitText(const ServiceInstallOptions& options)
{
    QString text;
    // Each piece of text gets its own arg call. In one chained call, a "%1" inside an inserted
    // path could be taken for the next place marker.
    text += QStringLiteral("[Unit]\nDescription=%1\nAfter=network-online.target\nWants=network-online.target\n\n")
                .arg(QString::fromLatin1(TfrmLWNotificator::DisplayName));
    text += QStringLiteral("[Service]\nType=simple\nExecStart=%1\n").arg(Quoted(options.Executable));
    text += QStringLiteral("Environment=%1\n").arg(Quoted(QStringLiteral("LEDGERWICK_CONFIG_DIR=") + options.ConfigDir));
    // A user unit needs no User= line, since the user's own manager already runs it under that
    // account.
    if (options.SystemWide)
        text += QStringLiteral("User=%1\n").arg(options.UserName);
    text += QStringLiteral("Restart=on-failure\n\n[Install]\nWantedBy=%1\n")
                .arg(options.SystemWide ? QStringLiteral("multi-user.target") : QStringLiteral("default.target"));
    return text;
}

void InstallService(const ServiceInstallOptions& options)
{
    // Only a system unit carries the User= line, so only there is the name checked; a user install
    // works with an empty one.
    if (options.SystemWide) {
        // The daemon works on a user's registry, database folder and secrets: never as root.
        static const QRegularExpression userName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*\\$?$"));
        if (options.UserName.isEmpty() || options.UserName == QLatin1String("root") || !userName.match(options.UserName).hasMatch())
            throw lw::Exception(QStringLiteral("Install the service with sudo from the account it is to run as (it never runs as root)."));
    }
    if (options.ConfigDir.isEmpty() || options.Executable.isEmpty())
        throw lw::Exception(QStringLiteral("The service's configuration folder or program is unknown."));
    if (!QDir().mkpath(options.UnitDir))
        throw lw::Exception(QStringLiteral("Cannot create %1").arg(options.UnitDir));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier unit file as it was.
    QSaveFile unit(options.UnitDir + QLatin1Char('/') + UnitFileName());
    const QByteArray text = UnitText(options).toUtf8();
    if (!unit.open(QIODevice::WriteOnly) || unit.write(text) != text.size() || !unit.commit())
        throw lw::Exception(QStringLiteral("Cannot write %1: %2").arg(unit.fileName(), unit.errorString()));
    // systemd has to read the new file before the unit is enabled. Enabling only sets up the start
    // by the WantedBy target; it does not start the daemon now.
    Systemctl(options, {QStringLiteral("daemon-reload")});
    Systemctl(options, {QStringLiteral("enable"), UnitFileName()});
}

void UninstallService(const ServiceInstallOptions& options)
{
    const QString file = options.UnitDir + QLatin1Char('/') + UnitFileName();
    // Done while the unit file still exists: --now also stops the running daemon, and the unit's
    // own definition is still there for it.
    Systemctl(options, {QStringLiteral("disable"), QStringLiteral("--now"), UnitFileName()});
    // A file that is already gone is no error, so uninstalling twice succeeds.
    if (QFile::exists(file) && !QFile::remove(file))
        throw lw::Exception(QStringLiteral("Cannot remove %1").arg(file));
    Systemctl(options, {QStringLiteral("daemon-reload")});
}

}  // namespace lw::notificator
