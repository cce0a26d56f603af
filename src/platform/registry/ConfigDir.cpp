#include "platform/registry/ConfigDir.h"

#include "platform/registry/ERegistryException.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::registry {

namespace {

// The home of the effective user, not $HOME: a process started through sudo
// must not write its settings into another user's folder.
QString HomeOfEffectiveUser()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir)
        return QFile::decodeName(pw->pw_dir);
    return QDir::homePath();
}

void MakeOwnerOnlyPath(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return;
    // Create each missing level owner-only, outermost first.
    QString sofar;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        sofar += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(sofar);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            throw ERegistryException(QStringLiteral("Cannot create the configuration folder '%1': %2")
                                         .arg(sofar, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

}  // namespace

QString ConfigDir()
{
    QString dir = qEnvironmentVariable("LEDGERWICK_CONFIG_DIR");
    if (dir.isEmpty())
        dir = HomeOfEffectiveUser() + QStringLiteral("/.config/ledgerwick");
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    MakeOwnerOnlyPath(dir);
    return dir;
}

}  // namespace lw::registry
