#pragma once

#include "platform/db/Connection.h"
#include "platform/db/embedded/ProcCatalog.h"

#include <QDateTime>
#include <QString>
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

// For tests: called after each step of a restore (1 to 4) with the live database's
// file; what it raises fails that step.
void SetRestoreStepHook(std::function<void(int step)> hook);

void CreateBackupTables(db::Connection& connection);
void RegisterBackupProcedures(db::embedded::ProcCatalog& catalog);
void AddBackupDemoData(db::Connection& connection);

}  // namespace lw::schema
