#pragma once

// The accounting schema on the embedded server: its catalogue with the procedures that
// work on the database file itself, its driver and the making of its databases.

#include "platform/db/embedded/EmbeddedDriver.h"
#include "schema/admin/Backup.h"
#include "schema/tables/Schema.h"
#include "schema/tables/ServerAdmin.h"

#include <functional>
#include <memory>

namespace lw::schema {

// RegisterProcedures plus the procedures that run only on the embedded server (backup,
// restore and the backup agent).
void RegisterEmbeddedProcedures(db::ProcCatalog& catalog);
void RegisterEmbeddedBackupProcedures(db::ProcCatalog& catalog);

// The embedded server's catalogue (built once, shared) and a driver with it.
std::shared_ptr<const db::ProcCatalog> Catalog();
std::shared_ptr<db::embedded::EmbeddedDriver> MakeDriver();

// A server folder of the embedded server.
class EmbeddedServerAdmin final : public ServerAdmin {
public:
    explicit EmbeddedServerAdmin(QString serverFolder) : FFolder(std::move(serverFolder)) {}
    void RefuseExisting(const QString& database) override;
    void CreateWorking(const QString& working) override;
    void DropWorking(const QString& working) override;
    std::unique_ptr<db::Connection> ConnectOwner(const QString& database, const QString& login) override;
    void Publish(const QString& working, const QString& database) override;
    void SetLogin(const QString& login, const QString& password) override;

private:
    QString FFolder;
};

// CreateDatabase on a server folder of the embedded server.
void CreateDatabase(const QString& serverFolder, const QString& database, const CreateOptions& options);

}  // namespace lw::schema
