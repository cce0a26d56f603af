/*
 * Answers the version compiled into the program and finds the folder of its data files. A folder
 * set by the caller wins; without one, each call looks beside the executable and then in the
 * installed data folder. The set folder is shared state behind a mutex.
 */
#include "platform/core/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#if !defined(LW_VERSION_MAJOR) || !defined(LW_VERSION_MINOR) || !defined(LW_VERSION_PATCH) || \
    !defined(LW_VERSION_TWEAK)
#error "The program version comes from the build (LW_VERSION_* compile definitions)"
#endif
#ifndef LW_INSTALLED_DATA_DIR
#error "The installed data folder, relative to the installed programs, comes from the build"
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
        // The setting is only copied under the lock; the file checks below run after its release
        // and hold up no other caller.
        QMutexLocker lock(&gDirLock);
        dir = gProgramDir;
    }
    if (dir.isEmpty())
        dir = ProgramDirBeside(QCoreApplication::applicationDirPath());
    // cleanPath drops a trailing separator except on the root itself.
    return QDir::cleanPath(dir);
}

QString ProgramDirBeside(const QString& executableDir)
{
    // The build copies the data beside the programs; an installation keeps them in its share folder.
    const auto hasData = [](const QString& dir) { return QFileInfo::exists(dir + QStringLiteral("/ListDefinition.xml")); };
    if (hasData(executableDir))
        return executableDir;
    const QString installed = QDir::cleanPath(executableDir + QLatin1Char('/') + QStringLiteral(LW_INSTALLED_DATA_DIR));
    return hasData(installed) ? installed : executableDir;
}

QString SetProgramDir(const QString& dir)
{
    QMutexLocker lock(&gDirLock);
    // The answer is the raw setting, empty when none was set, so handing it back later restores
    // the earlier state exactly.
    QString previous = gProgramDir;
    gProgramDir = dir.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(dir));
    return previous;
}

}  // namespace lw
