#pragma once

#include "platform/db/ProcContext.h"

#include <memory>

namespace lw::db::pg {

class PgSession;

// A procedure's context on a PostgreSQL server: the program's SQL on the session's database,
// inside the call's transaction; the catalogue from pg_catalog.
class PgProcContext final : public SessionProcContext {
public:
    PgProcContext(PgSession& session, const ProcDef& def, QVector<Variant> args);
    ~PgProcContext() override;
    // Raises unless the procedure runs on a PostgreSQL server.
    static PgProcContext& Of(ProcContext& ctx);
    // For procedures that work on the server beside the SQL (copies of the database).
    PgSession& Session() const { return FSession; }

    ResultTable Query(const QString& sql, const QVector<Variant>& values = {}) override;
    int64_t Execute(const QString& sql, const QVector<Variant>& values = {}) override;
    // The statement answers the new row's key: RETURNING the table's key column.
    int64_t InsertId(const QString& sql, const QVector<Variant>& values = {}) override;
    void SelectRows(const QString& sql, const QVector<Variant>& values = {}) override;
    const QString& LoginName() const override;
    void Info(const QString& message) override;

    int64_t DataVersion() override;
    ServerConnections& Connections() override;
    // The server's roles, changed on the call's own connection (inside its transaction).
    LoginStore* Logins() override;

private:
    std::shared_ptr<void>& StateSlot(const QString& key) override;

    PgSession& FSession;
    std::unique_ptr<ServerConnections> FConnections;
    std::unique_ptr<LoginStore> FLogins;
};

}  // namespace lw::db::pg
