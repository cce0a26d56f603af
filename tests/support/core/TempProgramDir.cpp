/*
 * Makes a uniquely named temporary folder the program folder and puts the previous one back on
 * destruction.
 */
#include "support/core/TempProgramDir.h"

#include "platform/core/ProgramInfo.h"
#include "support/core/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace lw::test {

namespace {

QString Template()
{
    // Inside the test root when there is one, so that removing the root takes this folder too.
    const QString root = TestRoot();
    return (root.isEmpty() ? QDir::tempPath() : root) + QStringLiteral("/program-XXXXXX");
}

}  // namespace

TempProgramDir::TempProgramDir() : FDir(Template())
{
    // Checked before SetProgramDir, because a constructor that throws runs no destructor to undo
    // the change.
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary program folder");
    FPrevious = SetProgramDir(FDir.path());
}

TempProgramDir::~TempProgramDir()
{
    SetProgramDir(FPrevious);
}

QString TempProgramDir::FilePath(const QString& relative) const
{
    return FDir.filePath(relative);
}

void TempProgramDir::WriteFile(const QString& relative, const QByteArray& content) const
{
    const QString path = FilePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace lw::test
