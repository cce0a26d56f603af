#pragma once

#include "news/VersionInfo.h"
#include "notificator/File.h"

#include <QString>

#include <memory>
#include <vector>

// A downloaded update package: unpacked into a private temporary folder (removed
// with the package), its manifest "inf.xml" read into a list of entries.
class TUpdate {
public:
    TUpdate();     // raises lw::Exception when the temporary folder cannot be made
    ~TUpdate();
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

    int GetCount() const { return int(FFiles.size()); }
    TFile& GetFile(int index) const { return *FFiles.at(size_t(index)); }
    void RemoveFile(int index);
    // Refuses an entry without Type or Path (EIncorrectFile), or whose Path leaves the
    // package; an earlier entry with the same Path is dropped, the new one appended.
    void AddFile(std::unique_ptr<TFile> file);
    QString SourcePath(int index) const { return GetFile(index).SourcePath; }

    const TVersionInfo& Version() const { return FVersion; }
    const QString& TempDir() const { return FTempDir; }

    // Reads the package file as it is, unpacks it and reads its manifest.
    void LoadPackage(const QString& fileName);

private:
    std::vector<std::unique_ptr<TFile>> FFiles;
    TVersionInfo FVersion{1, 1, 1, 1};
    QString FTempDir;
};

namespace lw::notificator {
// Removes a folder tree without following links; answers false when something stayed.
bool RemoveTree(const QString& path);
}  // namespace lw::notificator
