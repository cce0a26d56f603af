#include "platform/registry/ConfigDir.h"

#include "platform/registry/ERegistryException.h"

#include "platform/core/OwnerOnlyPath.h"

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

}  // namespace

QString ConfigDir()
{
    QString dir = qEnvironmentVariable("LEDGERWICK_CONFIG_DIR");
    if (dir.isEmpty())
        dir = HomeOfEffectiveUser() + QStringLiteral("/.config/ledgerwick");
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    if (QString error; !MakeOwnerOnlyPath(dir, &error))
        throw ERegistryException(QStringLiteral("Cannot create the configuration folder %1").arg(error));
    return dir;
}

}  // namespace lw::registry
