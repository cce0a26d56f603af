#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/ServerInfo.h"

#include <QStringList>
#include <memory>

namespace lw::db {

// What a procedure of the catalogue sees while it runs: its parameters, the session's
// database (SQL with "?" values, bound and read by declared column types), the login's
// name, per-connection state and its results. Each back end implements the database
// side; what one lacks raises an error naming the procedure and what it asked for.
class ProcContext {
public:
    virtual ~ProcContext() = default;
    ProcContext(const ProcContext&) = delete;
    ProcContext& operator=(const ProcContext&) = delete;

    const QString& ProcName() const { return FDef.Name; }

    // Parameters by name, with or without "@", without regard to case.
    // Input values are converted to the declared type; an output-only one reads Null.
    Variant Param(const QString& name) const;
    bool IsNull(const QString& name) const { return Param(name).IsEmptyOrNull(); }
    void SetParam(const QString& name, const Variant& value);   // output and input-output parameters
    void SetReturnValue(const Variant& value);

    // The session's database.
    virtual ResultTable Query(const QString& sql, const QVector<Variant>& values = {}) = 0;
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});   // first column of the first row; Null when none
    virtual int64_t Execute(const QString& sql, const QVector<Variant>& values = {}) = 0;  // rows changed
    // Runs one INSERT and answers the key the server gave the new row.
    virtual int64_t InsertId(const QString& sql, const QVector<Variant>& values = {}) = 0;

    void AddResultSet(ResultTable table);
    void Select(const QString& sql, const QVector<Variant>& values = {}) { AddResultSet(Query(sql, values)); }
    // Select for a big result the procedure never reads: its rows go straight into the
    // caller's record set.
    virtual void SelectRows(const QString& sql, const QVector<Variant>& values = {}) = 0;

    virtual const QString& LoginName() const = 0;
    virtual void Info(const QString& message) = 0;

    // Raises the procedure's own error; its writes are undone.
    [[noreturn]] void Raise(const QString& message, int nativeError = NativeErrors::RaisedByProcedure);

    // State kept per connection under a key, created on first use.
    template <class T>
    T& State(const QString& key)
    {
        std::shared_ptr<void>& slot = StateSlot(key);
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // The server's side. A number that changes whenever rows may have changed, by this
    // connection or by another's commit (for caches of metadata).
    virtual int64_t DataVersion();
    // The catalogue: the database's tables and triggers (sorted), a table's columns and its references.
    virtual QStringList Tables();
    virtual QStringList Triggers();
    virtual QVector<ColumnInfo> Columns(const QString& table);
    virtual QVector<ForeignKeyInfo> ForeignKeys(const QString& table);
    // A key of the table's key generator that no later insert gets.
    virtual int64_t ReserveKey(const QString& table);
    // The server's logins; nullptr for a database without them (a private one).
    virtual LoginStore* Logins();
    // The connections to the server's databases.
    virtual ServerConnections& Connections();

    // Results, taken by the session after the call.
    const QVector<Variant>& Args() const { return FArgs; }
    const Variant& ReturnValue() const { return FReturnValue; }
    std::vector<ResultTable>& ResultSets() { return FSets; }

protected:
    ProcContext(const ProcDef& def, QVector<Variant> args);
    virtual std::shared_ptr<void>& StateSlot(const QString& key) = 0;
    // Raises that this back end does not offer `capability` to the procedure.
    [[noreturn]] void Lacks(const QString& capability) const;

private:
    int IndexOf(const QString& name) const;   // raises for a name the procedure lacks

    const ProcDef& FDef;
    QVector<Variant> FArgs;
    Variant FReturnValue;
    std::vector<ResultTable> FSets;
};

// A context whose catalogue is its session's (Session::Tables and the rest).
class SessionProcContext : public ProcContext {
public:
    QStringList Tables() override;
    QStringList Triggers() override;
    QVector<ColumnInfo> Columns(const QString& table) override;
    QVector<ForeignKeyInfo> ForeignKeys(const QString& table) override;
    int64_t ReserveKey(const QString& table) override;

protected:
    SessionProcContext(Session& session, const ProcDef& def, QVector<Variant> args)
        : ProcContext(def, std::move(args)), FCatalogueSession(session)
    {
    }

private:
    Session& FCatalogueSession;
};

}  // namespace lw::db
