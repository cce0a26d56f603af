#pragma once

#include <QString>
#include <compare>

namespace lw {

// A four-part version number (major.minor.release.build).
struct Version {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;

    QString Text() const;
    auto operator<=>(const Version&) const = default;
};

// The program's version, compiled in from the project version.
Version ProgramVersion();
// "1.0.0.1"
QString ProgramVersionText();

// The folder of the outside data files: the one set with SetProgramDir (the
// "LW Directory" setting, read by the programs at start), else ProgramDirBeside the
// executable's folder. Never ends with a slash (unless it is the root).
QString ProgramDir();
// The executable's folder when it holds the data files (ListDefinition.xml), else the
// installation's data folder (<prefix>/share/ledgerwick beside <prefix>/bin) when that
// holds them, else the executable's folder.
QString ProgramDirBeside(const QString& executableDir);
// Sets the program folder (empty: back to the executable's folder); answers the previous setting.
QString SetProgramDir(const QString& dir);

}  // namespace lw
