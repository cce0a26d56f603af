#pragma once

#include "platform/db/DatabaseError.h"

struct pg_conn;
struct pg_result;

namespace lw::db::pg {

// The source the server's errors and messages name.
QString PgServerSource();

// A failure the server (or a lost connection) reported, in the program's terms: the texts,
// numbers and states the embedded server gives for the same fault. result may be null.
DatabaseError PgError(pg_conn* conn, const pg_result* result);

// A log-in that failed: a wrong password or login, a database that does not exist, no server.
DatabaseError PgConnectError(pg_conn* conn, const QString& login, const QString& database);

// The server ended the transaction for a conflict with another's (serialization failure, deadlock,
// one catalogue row changed by two at once).
bool IsBusyConflict(const DatabaseError& error);

}  // namespace lw::db::pg
