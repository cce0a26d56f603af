#include "platform/db/pg/PgDriver.h"

#include "platform/db/pg/PgAddress.h"
#include "platform/db/pg/PgErrors.h"
#include "platform/db/pg/PgSession.h"

#include <libpq-fe.h>

namespace lw::db::pg {

PgDriver::PgDriver(std::shared_ptr<const ProcCatalog> catalog) : FCatalog(std::move(catalog)) {}

std::unique_ptr<Session> PgDriver::Connect(const ConnectionParams& params)
{
    PGconn* conn = OpenConnection(AddressOf(params), params.Database, params.UserName, params.Password);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const DatabaseError error = PgConnectError(conn, params.UserName, params.Database);
        PQfinish(conn);
        throw error;
    }
    // The procedures see the login as it was typed, as on the embedded server; the role is its lower case.
    return std::make_unique<PgSession>(conn, FCatalog, params.UserName);
}

}  // namespace lw::db::pg
