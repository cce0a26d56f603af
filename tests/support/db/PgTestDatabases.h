#pragma once

#include "support/db/PgTestServer.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lw::test {

// The test cluster's two template databases: the empty schema and the demo. Each is built once
// per run, by the first test process that needs it; every TestDatabase is a clone of one.
inline constexpr const char* PgSchemaTemplate = "lw_test_schema";
inline constexpr const char* PgDemoTemplate = "lw_test_demo";

// Builds the template `name` with `build` unless the cluster has it. One process builds while
// the others wait (an advisory lock on "postgres"); `build` must leave either nothing or the whole
// database under `name` (it builds under a working name and renames it), so a builder that
// dies leaves no half template and the next one starts over.
void EnsurePgTemplate(const PgTestServer& server, const QString& name, const std::function<void(const QString&)>& build);

// A new database cloned from `templateName`, named after this process and the running test.
QString ClonePgDatabase(const PgTestServer& server, const QString& templateName);

// Drops the database (a template too), closing whatever connections are left on it; nothing
// when there is none.
void DropPgDatabase(const PgTestServer& server, const QString& name);

// Gives the logins (server roles, made when missing) the password and CONNECT on the database.
// Roles are the cluster's: one process at a time changes them (the server refuses two
// concurrent changes of one role), and the last password set is every test's.
void SetPgLoginPasswords(const PgTestServer& server, const QString& database, const QStringList& logins,
                         const QString& password);

// Whether the cluster has the database.
bool PgDatabaseExists(const PgTestServer& server, const QString& name);

// One statement on a database of the cluster as its superuser; the first value of the first
// row (empty without one). Raises with the server's message.
QString RunOnPg(const PgTestServer& server, const QString& database, const QString& sql);

}  // namespace lw::test
