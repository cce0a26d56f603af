#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"

#include <memory>

namespace lw::db::embedded {

// Opens sessions on the embedded server: "Data Source" names the server folder
// (see EmbeddedServer::FolderOf), "Initial Catalog" the database, and the login is
// checked against the server's login store. The procedures come from the catalogue.
// "Initial Catalog=:memory:" opens a private in-memory database with no log-in.
class EmbeddedDriver : public Driver {
public:
    explicit EmbeddedDriver(std::shared_ptr<const ProcCatalog> catalog);
    std::unique_ptr<Session> Connect(const ConnectionParams& params) override;

    const std::shared_ptr<const ProcCatalog>& Catalog() const { return FCatalog; }

    // For the server's own tools (creating a database, fixtures): sessions of this
    // driver skip the password check, as the owner of the server's files could open
    // them anyway. Never set for a program's connections.
    void SetTrustedOwner(bool trusted) { FTrustedOwner = trusted; }

private:
    std::shared_ptr<const ProcCatalog> FCatalog;
    bool FTrustedOwner = false;
};

}  // namespace lw::db::embedded
