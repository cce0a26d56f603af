/*
 * Walks from a base folder down to a file's place, classifying each name on the way with lstat,
 * which reports a link itself where stat would report its destination, so a later write is not
 * redirected.
 */
#include "notificator/LinkFreeTarget.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace lw::notificator {

namespace {

enum class Kind { Missing, Link, Folder, Other };

Kind KindOf(const QString& path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode))
        return Kind::Link;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

}  // namespace

bool PrepareLinkFreeTarget(const QString& base, const QString& file)
{
    const QString root = QDir::cleanPath(base);
    const QString target = QDir::cleanPath(file);
    // cleanPath has already resolved any "..", and the added slash makes the prefix match whole
    // folder names: with base /a/b, both /a/b2/f and /a/b/../f are refused.
    if (!target.startsWith(root + QLatin1Char('/')) || !QDir().mkpath(root))
        return false;
    const QStringList parts = target.mid(root.size() + 1).split(QLatin1Char('/'));
    QString path = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        switch (KindOf(path)) {
        case Kind::Folder: break;
        case Kind::Missing:
            if (!QDir().mkdir(path) || KindOf(path) != Kind::Folder)
                return false;
            break;
        default: return false;
        }
    }
    switch (KindOf(target)) {
    case Kind::Link: return QFile::remove(target) && KindOf(target) == Kind::Missing;
    case Kind::Folder: return false;
    default: return true;
    }
}

}  // namespace lw::notificator
