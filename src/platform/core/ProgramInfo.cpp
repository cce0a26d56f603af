#include "platform/core/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

#if !defined(LW_VERSION_MAJOR) || !defined(LW_VERSION_MINOR) || !defined(LW_VERSION_PATCH) || \
    !defined(LW_VERSION_TWEAK)
#error "The program version comes from the build (LW_VERSION_* compile definitions)"
#endif

namespace lw {

namespace {

QMutex gDirLock;
QString gProgramDir;

}  // namespace

QString Version::Text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}

Version ProgramVersion()
{
    return Version{LW_VERSION_MAJOR, LW_VERSION_MINOR, LW_VERSION_PATCH, LW_VERSION_TWEAK};
}

QString ProgramVersionText()
{
    return ProgramVersion().Text();
}

QString ProgramDir()
{
    QString dir;
    {
        QMutexLocker lock(&gDirLock);
        dir = gProgramDir;
    }
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    // cleanPath drops a trailing separator except on the root itself.
    return QDir::cleanPath(dir);
}

QString SetProgramDir(const QString& dir)
{
    QMutexLocker lock(&gDirLock);
    QString previous = gProgramDir;
    gProgramDir = dir.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(dir));
    return previous;
}

}  // namespace lw
