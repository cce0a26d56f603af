#include "schema/pg/PgServerAdmin.h"

#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgDriver.h"
#include "platform/db/pg/PgLogins.h"
#include "schema/pg/PgBackup.h"
#include "schema/pg/PgSchema.h"
#include "schema/tables/Schema.h"

namespace lw::schema {

using db::pg::PgServer;

std::shared_ptr<const db::ProcCatalog> PgCatalog()
{
    static const std::shared_ptr<const db::ProcCatalog> catalog = [] {
        db::ProcCatalog all;
        RegisterProcedures(all);
        pg::RegisterLedgerProcedures(all);
        RegisterPgBackupProcedures(all);
        auto built = std::make_shared<db::ProcCatalog>();
        for (const QString& name : all.Names())
            if (const db::ProcDef* def = all.Find(name); def && def->RunsOn(db::BackendKind::PostgreSql))
                built->Register(*def);
        return built;
    }();
    return catalog;
}

std::shared_ptr<db::Driver> MakePgDriver()
{
    return std::make_shared<db::pg::PgDriver>(PgCatalog());
}

PgServerAdmin::PgServerAdmin(db::pg::PgAddress address, QString login, QString password)
    : FAddress(std::move(address)), FLogin(std::move(login)), FPassword(std::move(password))
{
}

PgServerAdmin::~PgServerAdmin() = default;

pg_conn* PgServerAdmin::Server()
{
    if (!FServer)
        FServer = db::pg::Connect(FAddress, QStringLiteral("postgres"), FLogin, FPassword);
    return FServer.get();
}

void PgServerAdmin::RefuseExisting(const QString& database)
{
    PgServer(Server()).RefuseExisting(database);
}

void PgServerAdmin::CreateWorking(const QString& working)
{
    PgServer server(Server());
    server.Drop(working);
    server.Create(working);
    FWorking = working;
}

void PgServerAdmin::DropWorking(const QString& working)
{
    try {
        PgServer(Server()).Drop(working);
    } catch (const db::DatabaseError&) {
        // Left for the next creation, which drops it first.
    }
}

std::unique_ptr<db::Connection> PgServerAdmin::ConnectOwner(const QString& database, const QString& login)
{
    (void)login;
    auto connection = std::make_unique<db::Connection>(MakePgDriver());
    connection->Open(db::ConnectionParams{QStringLiteral("PostgreSQL"), FAddress.ToString(), database, FLogin, FPassword});
    return connection;
}

void PgServerAdmin::Publish(const QString& working, const QString& database)
{
    PgServer(Server()).Rename(working, database);
}

void PgServerAdmin::PrepareDatabase(db::Connection& connection)
{
    // Nobody else opens a database under its working name, so the build needs no serializable
    // checks; a long serializable transaction would make the server keep every other one
    // committed meanwhile, and summarising them fails other desks' calls as conflicts.
    db::Command isolation(connection);
    isolation.SetCommandText(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    isolation.Execute();
    pg::PrepareDatabase(connection);
}

void PgServerAdmin::CompleteTables(db::Connection& connection)
{
    pg::CompleteTables(connection);
    // Who may open the database is decided by CONNECT (PgLoginStore); every login that may
    // then works on the tables, as on the embedded server.
    for (const char* grant : {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO PUBLIC",
                              "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO PUBLIC"}) {
        db::Command command(connection);
        command.SetCommandText(QString::fromLatin1(grant));
        command.Execute();
    }
}

void PgServerAdmin::SetLogin(const QString& login, const QString& password)
{
    db::pg::PgLoginStore(Server(), FAddress, FWorking).SetPassword(login, password);
    // The administrators manage the logins from the program, which on this server are roles
    // that may connect: they make and drop roles and give others CONNECT.
    if (login == QLatin1String(DemoLogin) || login == QLatin1String(DemoServerAdminLogin)) {
        const QString role = db::pg::QuoteIdentifier(Server(), db::pg::RoleName(login));
        db::pg::Run(Server(), QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(role));
        db::pg::Run(Server(), QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2 WITH GRANT OPTION")
                                  .arg(db::pg::QuoteIdentifier(Server(), FWorking), role));
    }
}

}  // namespace lw::schema
