#include "schema/tables/Schema.h"

#include "platform/core/ProgramInfo.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedServer.h"

#include <QFile>

namespace lw::schema {

using db::embedded::EmbeddedServer;

std::shared_ptr<const db::embedded::ProcCatalog> Catalog()
{
    static const std::shared_ptr<const db::embedded::ProcCatalog> catalog = [] {
        auto built = std::make_shared<db::embedded::ProcCatalog>();
        RegisterProcedures(*built);
        return built;
    }();
    return catalog;
}

std::shared_ptr<db::embedded::EmbeddedDriver> MakeDriver()
{
    return std::make_shared<db::embedded::EmbeddedDriver>(Catalog());
}

void WriteServerSettings(db::Connection& connection, const QString& key, const QVector<std::pair<QString, Variant>>& values)
{
    db::StoredProc open(connection);
    open.SetProcedureName(QStringLiteral("ae_rg_RegOpenKey"));
    open.Refresh();
    open.ParamByName(QStringLiteral("@strRootKey")).Value = "HKEY_SERVER";
    open.ParamByName(QStringLiteral("@strKey")).Value = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\") + key;
    open.ParamByName(QStringLiteral("@CanCreate")).Value = 1;
    open.ExecProc();
    const Variant keyId = open.ReturnValue();
    db::StoredProc write(connection);
    write.SetProcedureName(QStringLiteral("ae_rg_RegWriteValue"));
    write.Refresh();
    for (const auto& [name, value] : values) {
        write.ParamByName(QStringLiteral("@KeyID")).Value = keyId;
        write.ParamByName(QStringLiteral("@Name")).Value = name;
        write.ParamByName(QStringLiteral("@Value")).Value = value;
        write.ExecProc();
    }
}

namespace {

// The program version under HKEY_SERVER, where the update check reads it.
void WriteVersion(db::Connection& connection)
{
    const Version version = ProgramVersion();
    WriteServerSettings(connection, QStringLiteral("Version"),
                        {{"Major", version.Major}, {"Minor", version.Minor}, {"Release", version.Release}, {"Build", version.Build}});
}

void RemoveDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

}  // namespace

void CreateDatabase(const QString& serverFolder, const QString& database, const CreateOptions& options)
{
    if (options.Demo && options.AdminPassword.isEmpty())
        throw db::DatabaseError(QStringLiteral("The demo database needs a password for its admin login."));
    const auto step = [&](const char* name) {
        if (options.AfterStep)
            options.AfterStep(name);
    };
    EmbeddedServer::RefuseExisting(serverFolder, database);
    const QString building = database + QStringLiteral(".creating");
    const QString file = EmbeddedServer::DatabaseFile(serverFolder, building);
    RemoveDatabaseFiles(file);   // what a creation stopped before left
    EmbeddedServer::CreateDatabase(serverFolder, building);
    step("file");
    try {
        auto driver = MakeDriver();
        driver->SetTrustedOwner(true);
        db::Connection connection(driver);
        db::ConnectionParams params;
        params.Server = serverFolder;
        params.Database = building;
        params.UserName = QString::fromLatin1(DemoLogin);
        connection.Open(params);
        connection.BeginTrans();
        CreateTables(connection);
        step("tables");
        WriteVersion(connection);
        if (options.Demo)
            AddDemoData(connection);
        step("demo");
        connection.CommitTrans();
        connection.Close();
        step("committed");
        if (options.Demo) {
            EmbeddedServer::SetLogin(serverFolder, QString::fromLatin1(DemoLogin), options.AdminPassword);
            EmbeddedServer::SetLogin(serverFolder, QString::fromLatin1(DemoBookkeeperLogin), options.AdminPassword);
            EmbeddedServer::SetLogin(serverFolder, QString::fromLatin1(DemoServerAdminLogin), options.AdminPassword);
        }
        step("login");
        EmbeddedServer::PublishDatabase(serverFolder, building, database);
        step("published");
    } catch (...) {
        RemoveDatabaseFiles(file);
        throw;
    }
}

}  // namespace lw::schema
