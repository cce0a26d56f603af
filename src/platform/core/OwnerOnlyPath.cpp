/*
 * Creates the missing levels of a path with one mkdir each, outermost first, so that every new
 * level gets the same mode.
 */
#include "platform/core/OwnerOnlyPath.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace lw {

bool MakeOwnerOnlyPath(const QString& path, QString* error)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return true;
    QString sofar;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Each level is rebuilt from the root, so the path must be absolute: "/a/b" gives "/a",
        // then "/a/b".
        sofar += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(sofar);
        if (::mkdir(native.constData(), 0700) == 0)
            continue;   // the umask can only take bits away from 0700
        if (errno != EEXIST) {
            if (error)
                *error = QStringLiteral("'%1': %2").arg(sofar, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

}  // namespace lw
