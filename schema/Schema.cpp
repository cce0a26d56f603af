/*
 * Builds a new database under a working name, gives it its final name only once it is complete,
 * and writes settings into the registry kept inside the database. CreateDatabase runs the tables,
 * the program version and the optional demo data in one transaction, then closes the connection,
 * sets the demo logins and publishes. The version is stored through the registry procedures, so it
 * has to follow CreateTables, which adds the HKEY_SERVER root. A failure while the working
 * database is being filled or published drops it and reaches the caller.
 */
#include "schema/tables/Schema.h"
#include "schema/tables/ServerAdmin.h"

#include "platform/core/ProgramInfo.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"

namespace lw::schema {

// Opens the key once, with CanCreate set, and uses the returned id for each value. The write
// procedure is prepared once too, and its parameters are set again for each pair.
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

}  // namespace

void CreateDatabase(ServerAdmin& server, const QString& database, const CreateOptions& options)
{
    // Checked before anything is created, so a refused demo leaves no working database behind.
    if (options.Demo && options.AdminPassword.isEmpty())
        throw db::DatabaseError(QStringLiteral("The demo database needs a password for its admin login."));
    // Steps are reported even when they had nothing to do: "demo" and "login" also come without
    // options.Demo.
    const auto step = [&](const char* name) {
        if (options.AfterStep)
            options.AfterStep(name);
    };
    server.RefuseExisting(database);
    const QString building = database + QStringLiteral(".creating");
    server.CreateWorking(building);
    step("file");
    try {
        // Lives inside the try, so an exception destroys the connection before the handler drops
        // the working database.
        const std::unique_ptr<db::Connection> owner = server.ConnectOwner(building, QString::fromLatin1(DemoLogin));
        db::Connection& connection = *owner;
        connection.BeginTrans();
        server.PrepareDatabase(connection);
        CreateTables(connection);
        server.CompleteTables(connection);
        step("tables");
        WriteVersion(connection);
        if (options.Demo)
            AddDemoData(connection);
        step("demo");
        connection.CommitTrans();
        connection.Close();
        step("committed");
        if (options.Demo) {
            server.SetLogin(QString::fromLatin1(DemoLogin), options.AdminPassword);
            server.SetLogin(QString::fromLatin1(DemoBookkeeperLogin), options.AdminPassword);
            server.SetLogin(QString::fromLatin1(DemoServerAdminLogin), options.AdminPassword);
        }
        step("login");
        server.Publish(building, database);
        step("published");
    } catch (...) {
        server.DropWorking(building);
        throw;
    }
}

}  // namespace lw::schema
