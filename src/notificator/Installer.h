#pragma once

#include "news/VersionInfo.h"

#include <QString>

#include <functional>

namespace lw::db {
class Connection;
class DatabaseError;
}
class TFile;
class TUpdate;

// Installs an update package: copies its files below "LW Directory" and runs its
// SQL scripts on the database, recording the highest installed entry's version
// as the database version ("Settings\Version" of HKEY_SERVER).
class TInstaller {
public:
    TInstaller() = default;

    lw::db::Connection* Connection() const { return FConnection; }
    void SetConnection(lw::db::Connection* connection) { FConnection = connection; }
    // When set, batch errors are also appended to this text file.
    const QString& LogFileName() const { return FLogFileName; }
    void SetLogFileName(const QString& name) { FLogFileName = name; }
    // Called before each entry is considered.
    std::function<void(TInstaller&, const TFile&)> OnFile;

    // Entries below the installed database version are skipped; equal ones install
    // only when their Type is the filter (or the filter is "any"); higher ones always.
    // A failed entry ends the installation (raised) and its version is not recorded;
    // an SQL entry's version is recorded in the script's own transaction.
    void ApplyUpdate(TUpdate& update, const QString& typeFilter);
    void InstallFile(const TFile& file, const QString& source);
    // Runs the script's batches in one transaction, then beforeCommit inside it: all or
    // nothing. A tolerated error undoes only its own batch; any other is logged, rolls
    // everything back and is raised. A script that opens or ends transactions itself
    // (or needs to run outside one) is refused before anything runs.
    void RunSqlScript(const QString& fileName, const std::function<void()>& beforeCommit = {});

    // The folder a "copy" entry goes to: "{$lwinstalldir}" (any case) at the start
    // becomes lwDirectory, "\" becomes "/"; it must lie below lwDirectory, which must
    // be absolute. Raises lw::Exception otherwise.
    static QString CopyTarget(const QString& installPath, const QString& lwDirectory);
    // Errors a re-run script is expected to meet: an object that already exists, a
    // primary key already taken.
    static bool IsTolerated(const lw::db::DatabaseError& error);

private:
    void RunBatch(const QString& batch, const QString& scriptName, int number);
    void RollbackQuietly();
    void LogBatchError(const QString& className, const QString& message);

    lw::db::Connection* FConnection = nullptr;
    QString FLogFileName;
};

// Appends the line and a line break to a text file, creating it when missing.
void AppendLogLine(const QString& fileName, const QString& line);
