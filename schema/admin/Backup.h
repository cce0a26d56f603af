#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ProcCatalog.h"

#include "platform/core/ProgramInfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lw::schema {

// A backup task's schedule, as the server agent's values: freq_type 4 daily (every
// FreqInterval days), 8 weekly (FreqInterval the day bits, Sunday 1 ... Saturday 64,
// every RecurrenceFactor weeks), 16 monthly (day FreqInterval of each month);
// StartDate yyyymmdd, StartTime hhmmss.
struct TBackupSchedule {
    int FreqType = 0;
    int FreqInterval = 0;
    int StartDate = 0;
    int StartTime = 0;
    int RecurrenceFactor = 0;
};
// The first run of the schedule later than `after`; none when the schedule has none.
std::optional<QDateTime> NextBackupRun(const TBackupSchedule& schedule, const QDateTime& after);

// The message a restore refuses with while other connections have the database open.
inline constexpr const char* OtherConnectionsText = "Other programs use the database: %1. Close them and try again.";

// Raises unless the connected login is the server administrator ("sa").
void RequireServerAdministrator(db::ProcContext& ctx);
// A task's schedule from five columns of a row (FREQ_TYPE … FREQ_RECURRENCE_FACTOR) from `first`.
TBackupSchedule ScheduleOf(const QVector<Variant>& row, int first);
// The next run after `after` as a stored date; Null without one.
Variant NextRunValue(const TBackupSchedule& schedule, const QDateTime& after);

// Why a backup may not be written to target, in the words of the backup's failure: not a
// full path, a folder that is missing or cannot be written, a name that is not a file.
// Empty when it may.
QString BackupTargetRefusal(const QString& target);
// Flushes a written file (or a folder's entries) to the disk.
void SyncPath(const QString& path);
// Names a finished copy `part` as target once it is on the disk; empty when done, else why not.
QString NameCopy(const QString& part, const QString& target);

// The first column of each row of a statement with "?" for `value`; nullopt when it fails.
using ColumnReader = std::function<std::optional<QStringList>(const QString& sql, const QString& value)>;
// The database version a database records under HKEY_SERVER "...\Settings\Version".
std::optional<Version> RecordedVersion(const ColumnReader& column);

// The backup agent's round: every task due by now runs once, its next run moved on first,
// into the file its command names; backUp(database, file) answers why it failed (empty
// when done). Answers the number of tasks run.
// bk_do_backup's answer: 0 when the connected database (ownDatabase) was backed up into the
// call's target by backUp(target), which answers why not; else 1, saying why.
void AnswerBackupCall(db::ProcContext& ctx, bool ownDatabase, const std::function<QString(const QString& target)>& backUp);

using BackupRoutine = std::function<QString(const QString& database, const QString& file)>;
int RunDueBackupTasks(db::ProcContext& ctx, const BackupRoutine& backUp);

// The back end's copy, restore and agent procedures, registered for that back end only.
struct BackupCopyProcedures {
    db::ProcFunction DoBackup;
    db::ProcFunction Restore;
    db::ProcFunction RunDueTasks;
};
void RegisterBackupCopyProcedures(db::ProcCatalog& catalog, db::BackendKind backend, const BackupCopyProcedures& procedures);

// For tests: called after each step of a restore (1 to 4) on either back end; what it
// raises fails that step.
void SetRestoreStepHook(std::function<void(int step)> hook);
void RunRestoreStepHook(int step);

void CreateBackupTables(db::Connection& connection);
// The task procedures (every back end); the back end adds its own copy and restore.
void RegisterBackupProcedures(db::ProcCatalog& catalog);
void AddBackupDemoData(db::Connection& connection);

}  // namespace lw::schema
