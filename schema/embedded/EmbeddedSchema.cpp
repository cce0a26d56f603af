/*
 * Builds the procedure catalog used by embedded connections and carries out the steps of database
 * creation inside one server folder. CreateDatabase passes an EmbeddedServerAdmin to the overload
 * that takes one; the admin's methods mostly forward to EmbeddedServer with FFolder added.
 */
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/db/embedded/EmbeddedServer.h"

#include <QFile>

namespace lw::schema {

using db::embedded::EmbeddedServer;

void RegisterEmbeddedProcedures(db::ProcCatalog& catalog)
{
    RegisterProcedures(catalog);
    RegisterEmbeddedBackupProcedures(catalog);
}

std::shared_ptr<const db::ProcCatalog> Catalog()
{
    // Built once, on the first call, and shared by the drivers MakeDriver returns; it is const
    // afterwards, so procedures must be registered inside the lambda.
    static const std::shared_ptr<const db::ProcCatalog> catalog = [] {
        auto built = std::make_shared<db::ProcCatalog>();
        RegisterEmbeddedProcedures(*built);
        return built;
    }();
    return catalog;
}

std::shared_ptr<db::embedded::EmbeddedDriver> MakeDriver()
{
    return std::make_shared<db::embedded::EmbeddedDriver>(Catalog());
}

void EmbeddedServerAdmin::RefuseExisting(const QString& database)
{
    EmbeddedServer::RefuseExisting(FFolder, database);
}

void EmbeddedServerAdmin::CreateWorking(const QString& working)
{
    // Clears files left under the working name, so creation starts without them.
    DropWorking(working);
    EmbeddedServer::CreateDatabase(FFolder, working);
}

void EmbeddedServerAdmin::DropWorking(const QString& working)
{
    QString file;
    try {
        file = EmbeddedServer::DatabaseFile(FFolder, working);
    } catch (const db::DatabaseError&) {
        // A name DatabaseFile refuses gives no path, hence nothing to delete.
        return;
    }
    // The empty suffix is the database itself; a stale log left behind could be applied to a new
    // database of that name.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

std::unique_ptr<db::Connection> EmbeddedServerAdmin::ConnectOwner(const QString& database, const QString& login)
{
    auto driver = MakeDriver();
    // Set on a driver made for this connection alone, so other drivers are unaffected.
    driver->SetTrustedOwner(true);
    auto connection = std::make_unique<db::Connection>(driver);
    db::ConnectionParams params;
    params.Server = FFolder;
    params.Database = database;
    params.UserName = login;
    connection->Open(params);
    return connection;
}

void EmbeddedServerAdmin::Publish(const QString& working, const QString& database)
{
    EmbeddedServer::PublishDatabase(FFolder, working, database);
}

void EmbeddedServerAdmin::SetLogin(const QString& login, const QString& password)
{
    EmbeddedServer::SetLogin(FFolder, login, password);
}

void CreateDatabase(const QString& serverFolder, const QString& database, const CreateOptions& options)
{
    EmbeddedServerAdmin admin(serverFolder);
    CreateDatabase(admin, database, options);
}

}  // namespace lw::schema
