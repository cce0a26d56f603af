#pragma once

// Backup, restore and the backup agent on a PostgreSQL server, with the server's own tools
// (pg_dump, pg_restore of postgresql-client); only the server administrator ("sa") may use them.

#include "platform/db/ProcCatalog.h"

#include <functional>

namespace lw::schema {

void RegisterPgBackupProcedures(db::ProcCatalog& catalog);

// For tests: called after each step of a restore (1 the file checked, 2 restored and
// checked under its working name, 3 the program's own sessions closed, 4 swapped); what
// it raises fails that step.
void SetPgRestoreStepHook(std::function<void(int step)> hook);

}  // namespace lw::schema
