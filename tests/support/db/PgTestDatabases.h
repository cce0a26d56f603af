#pragma once

#include "platform/db/pg/PgServer.h"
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

// Holds the cluster-wide lock under which the tests change roles, from construction to
// destruction: the server refuses two concurrent changes of one role ("tuple concurrently
// updated"), so a test that makes logins otherwise (a demo database created) holds it too.
class PgRolesLock {
public:
    explicit PgRolesLock(const PgTestServer& server);

private:
    db::pg::PgConnectionPtr FConnection;   // the lock is held while it is open
};

// Gives the logins (server roles, made with the password when missing) CONNECT on the database.
// Roles are the whole cluster's and tests run side by side, so a login name has one password
// for every test: a role that does not take this password raises (a test that changes a
// password takes a login name of its own) rather than change it under another test.
void SetPgLoginPasswords(const PgTestServer& server, const QString& database, const QStringList& logins,
                         const QString& password);

// Whether the cluster has the database.
bool PgDatabaseExists(const PgTestServer& server, const QString& name);

// One statement on a database of the cluster as its superuser; the first value of the first
// row (empty without one). Raises with the server's message.
QString RunOnPg(const PgTestServer& server, const QString& database, const QString& sql);

}  // namespace lw::test
