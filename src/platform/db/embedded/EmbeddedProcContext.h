#pragma once

#include "platform/db/ProcContext.h"

#include <memory>

struct sqlite3;

namespace lw::db::embedded {

class EmbeddedSession;

// A procedure's context on the embedded server: SQLite SQL on the session's database.
class EmbeddedProcContext final : public SessionProcContext {
public:
    EmbeddedProcContext(EmbeddedSession& session, const ProcDef& def, QVector<Variant> args);
    ~EmbeddedProcContext() override;
    // The embedded context of a procedure that runs only on the embedded server; raises for another.
    static EmbeddedProcContext& Of(ProcContext& ctx);

    ResultTable Query(const QString& sql, const QVector<Variant>& values = {}) override;
    int64_t Execute(const QString& sql, const QVector<Variant>& values = {}) override;
    int64_t InsertId(const QString& sql, const QVector<Variant>& values = {}) override;
    void SelectRows(const QString& sql, const QVector<Variant>& values = {}) override;
    const QString& LoginName() const override;
    void Info(const QString& message) override;

    int64_t DataVersion() override;
    LoginStore* Logins() override;
    ServerConnections& Connections() override;

    // For the procedures that copy the database whole: the session's own SQLite handle
    // and file, the folder database's server folder and the session's entry in its list
    // of connections (0 in memory).
    sqlite3* Handle() const;
    QString DatabaseFile() const;
    const QString& ServerFolder() const;
    qint64 ConnectionId() const;
    // Drops the session's prepared statements and column types (after the database was replaced).
    void ForgetStatements();

private:
    std::shared_ptr<void>& StateSlot(const QString& key) override;

    EmbeddedSession& FSession;
    std::unique_ptr<LoginStore> FLogins;
    std::unique_ptr<ServerConnections> FConnections;
};

}  // namespace lw::db::embedded
