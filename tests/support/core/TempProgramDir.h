#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace lw::test {

// A fresh, empty program folder (where the outside data files are looked for) for the
// life of the object; the previous program folder comes back afterwards.
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    QString Path() const { return FDir.path(); }
    QString FilePath(const QString& relative) const;
    // Writes a file below the folder, making its folders.
    void WriteFile(const QString& relative, const QByteArray& content) const;

private:
    QTemporaryDir FDir;
    QString FPrevious;
};

}  // namespace lw::test
