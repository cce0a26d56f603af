#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"

#include <memory>

namespace lw::db::pg {

// Opens sessions on a PostgreSQL server: the connection's server ("pg:…" or a host with
// Provider=PostgreSQL), "Initial Catalog" the database, the login a role of the server, whose
// password the server checks. The procedures come from the catalogue and run in the client.
class PgDriver : public Driver {
public:
    explicit PgDriver(std::shared_ptr<const ProcCatalog> catalog);
    std::unique_ptr<Session> Connect(const ConnectionParams& params) override;

    const std::shared_ptr<const ProcCatalog>& Catalog() const { return FCatalog; }

private:
    std::shared_ptr<const ProcCatalog> FCatalog;
};

}  // namespace lw::db::pg
