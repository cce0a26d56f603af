#pragma once

#include "news/VersionInfo.h"

#include <QString>

// One entry of an update manifest ("inf.xml").
class TFile {
public:
    TVersionInfo Version;    // "version"; 0.0.0.0 when absent
    QString Type;            // "type": "copy" or "SQL"
    QString InstallPath;     // "installpath": the target folder of a "copy" entry
    QString Path;            // "path": the file inside the package
    QString SourcePath;      // the unpacked file (set by TUpdate::AddFile)
};
