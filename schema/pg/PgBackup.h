#pragma once

// Backup, restore and the backup agent on a PostgreSQL server, with the server's own tools
// (pg_dump, pg_restore of postgresql-client); only the server administrator ("sa") may use them.

#include "platform/db/ProcCatalog.h"

namespace lw::schema {

void RegisterPgBackupProcedures(db::ProcCatalog& catalog);

// The restore's steps for SetRestoreStepHook (schema/admin/Backup.h): 1 the file checked,
// 2 restored and checked under its working name, 3 the program's own sessions closed,
// 4 swapped.

}  // namespace lw::schema
