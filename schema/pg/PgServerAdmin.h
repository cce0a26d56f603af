#pragma once

// The accounting schema on a shared PostgreSQL server: its catalogue, its driver and the
// making of its databases.

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/db/pg/PgServer.h"
#include "schema/tables/ServerAdmin.h"

#include <memory>

namespace lw::schema {

// The schema's procedures that run on PostgreSQL (built once, shared) and a driver with them.
std::shared_ptr<const db::ProcCatalog> PgCatalog();
std::shared_ptr<db::Driver> MakePgDriver();

// A PostgreSQL server, administered as a role that may create databases and roles
// (CREATEDB, CREATEROLE). An empty login or password leaves them to libpq (PGUSER, PGPASSWORD).
class PgServerAdmin final : public ServerAdmin {
public:
    PgServerAdmin(db::pg::PgAddress address, QString login, QString password);
    ~PgServerAdmin() override;

    void RefuseExisting(const QString& database) override;
    void CreateWorking(const QString& working) override;
    void DropWorking(const QString& working) override;
    // As the administering role, whatever login is asked: it owns what it builds.
    std::unique_ptr<db::Connection> ConnectOwner(const QString& database, const QString& login) override;
    void Publish(const QString& working, const QString& database) override;
    void PrepareDatabase(db::Connection& connection) override;
    void CompleteTables(db::Connection& connection) override;
    // The role, with CONNECT on the database being made.
    void SetLogin(const QString& login, const QString& password) override;

private:
    pg_conn* Server();   // the administering connection to "postgres", opened once

    db::pg::PgAddress FAddress;
    QString FLogin;
    QString FPassword;
    QString FWorking;
    db::pg::PgConnectionPtr FServer;
};

}  // namespace lw::schema
