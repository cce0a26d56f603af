#pragma once

#include "platform/db/Backend.h"
#include "platform/db/embedded/ProcCatalog.h"

#include <memory>

struct sqlite3;

namespace lw::db::embedded {

class EmbeddedSession;

// What a procedure of the catalogue sees while it runs: its parameters, the
// session's database (SQLite SQL with "?" values, bound and read by declared
// column types), the login's name, per-connection state and its results.
class ProcContext {
public:
    ProcContext(EmbeddedSession& session, const ProcDef& def, QVector<Variant> args);

    const QString& ProcName() const { return FDef.Name; }

    // Parameters by name, with or without "@", without regard to case.
    // Input values are converted to the declared type; an output-only one reads Null.
    Variant Param(const QString& name) const;
    bool IsNull(const QString& name) const { return Param(name).IsEmptyOrNull(); }
    void SetParam(const QString& name, const Variant& value);   // output and input-output parameters
    void SetReturnValue(const Variant& value);

    // The session's database.
    ResultTable Query(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});   // first column of the first row; Null when none
    int64_t Execute(const QString& sql, const QVector<Variant>& values = {});  // rows changed
    int64_t LastInsertId() const;

    void AddResultSet(ResultTable table);
    void Select(const QString& sql, const QVector<Variant>& values = {}) { AddResultSet(Query(sql, values)); }
    // Select for a big result the procedure never reads: its rows go straight into the
    // caller's record set.
    void SelectRows(const QString& sql, const QVector<Variant>& values = {});

    const QString& LoginName() const;
    // The session's own SQLite handle and file, for procedures that copy the database
    // whole; the folder database's server folder and the session's entry in its list of
    // connections (0 in memory).
    sqlite3* Handle() const;
    QString DatabaseFile() const;
    const QString& ServerFolder() const;
    qint64 ConnectionId() const;
    // Drops the session's prepared statements and column types (after the database was replaced).
    void ForgetStatements();
    void Info(const QString& message);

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

    // Results, taken by the session after the call.
    const QVector<Variant>& Args() const { return FArgs; }
    const Variant& ReturnValue() const { return FReturnValue; }
    std::vector<ResultTable>& ResultSets() { return FSets; }

private:
    int IndexOf(const QString& name) const;   // raises for a name the procedure lacks
    std::shared_ptr<void>& StateSlot(const QString& key);

    EmbeddedSession& FSession;
    const ProcDef& FDef;
    QVector<Variant> FArgs;
    Variant FReturnValue;
    std::vector<ResultTable> FSets;
};

}  // namespace lw::db::embedded
