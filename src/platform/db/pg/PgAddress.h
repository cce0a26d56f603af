#pragma once

#include "platform/db/ConnectionParams.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct pg_conn;

namespace lw::db::pg {

// A PostgreSQL server as the program names it: "pg:host[:port]", "pg:[v6 address][:port]"
// or "pg:/socket/folder[:port]". The name keeps its case: a socket folder is case-sensitive.
struct PgAddress {
    QString Host;   // a host name, an address, or a socket folder (starting with "/")
    int Port = 0;   // 0: the server's default

    static bool Names(const QString& server);                  // starts with "pg:", case-blind
    static std::optional<PgAddress> Parse(const QString& server);   // nullopt for a text that is not one
    QString ToString() const;                                   // "pg:…" again
};

// The machine registry key naming the shared servers the log-in dialog offers: one value
// per server, named by its "pg:…" text (`lwdb server add` writes them).
inline const QString SharedServersKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Servers");

// Whether a connection is meant for PostgreSQL: "Provider=PostgreSQL" or a "pg:" server.
bool SelectsPostgreSql(const ConnectionParams& params);
// The server of such a connection; a Provider=PostgreSQL connection may name a plain host.
PgAddress AddressOf(const ConnectionParams& params);

// Logins are server roles, and libpq's user names are case-sensitive while the program's
// logins are not: every login is folded to lower case before it reaches the server.
QString RoleName(const QString& login);

// What application_name carries so that other sessions can show who is connected:
// "program|host|process id", cut to the server's 63 bytes.
QString ApplicationName(const QString& program, const QString& host, qint64 processId);
struct ApplicationInfo {
    QString Program;
    QString Host;
    qint64 ProcessId = 0;
};
ApplicationInfo ParseApplicationName(const QString& applicationName);   // empty fields for a foreign one
QString ThisApplicationName();   // this process's

// libpq connection values, passed as keywords (a value is never spliced into a conninfo text).
class PgConnectValues {
public:
    void Set(const char* keyword, const QString& value);   // an empty value is left out
    const char* const* Keywords();
    const char* const* Values();

private:
    std::vector<QByteArray> FKeys, FValues;
    std::vector<const char*> FKeyPtrs, FValuePtrs;
};
PgConnectValues ConnectValues(const PgAddress& address, const QString& database, const QString& login,
                              const QString& password);

// Opens a connection (blocking); nullptr-free: the caller owns the result and must check PQstatus.
pg_conn* OpenConnection(const PgAddress& address, const QString& database, const QString& login, const QString& password);

}  // namespace lw::db::pg
