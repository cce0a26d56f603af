#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ConnectionListener.h"

#include <QString>
#include <QVector>
#include <memory>

namespace lw::db {

// A connection to one database through a backend driver. Transactions nest:
// BeginTrans answers 1 for the outer level and 2, 3, … for savepoints inside it.
class Connection {
public:
    explicit Connection(std::shared_ptr<Driver> driver);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(const QString& connectionString);
    void Open(ConnectionParams params);          // the password is not kept after the log-in
    void Close();                                // an open transaction is rolled back
    bool Connected() const { return bool(FSession); }
    const ConnectionParams& Params() const { return FParams; }

    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return FTransLevel > 0; }
    int TransLevel() const { return FTransLevel; }

    int CommandTimeout() const { return FCommandTimeout; }     // seconds; 0 waits without limit
    void SetCommandTimeout(int seconds) { FCommandTimeout = seconds; }

    // The errors of the last failed operation; cleared when the next one starts.
    const QVector<ErrorInfo>& Errors() const { return FErrors; }
    void ClearErrors() { FErrors.clear(); }

    void AddListener(ConnectionListener* listener);
    void RemoveListener(ConnectionListener* listener);

    // Statement trace for tests: every text and procedure call while enabled.
    void SetTraceEnabled(bool enabled) { FTraceEnabled = enabled; }
    bool TraceEnabled() const { return FTraceEnabled; }
    const QVector<TraceEntry>& Trace() const { return FTrace; }
    void ClearTrace() { FTrace.clear(); }

    // The next procedure's bulk read goes to the sink; nullptr takes it back (see RowSink).
    void SetRowSink(RowSink* sink);

    // The kind of server and its catalogue (see Session), for the code that builds a database.
    BackendKind Backend();
    QStringList Tables() { return RequireSession().Tables(); }
    QVector<std::pair<QString, QString>> Views() { return RequireSession().Views(); }
    QVector<ColumnInfo> Columns(const QString& table) { return RequireSession().Columns(table); }
    QVector<ForeignKeyInfo> ForeignKeys(const QString& table) { return RequireSession().ForeignKeys(table); }
    int64_t ReserveKey(const QString& table) { return RequireSession().ReserveKey(table); }

    // Used by Command and StoredProc.
    StatementResult ExecuteText(const TraceEntry& entry, const QString& backendText, int timeoutSeconds);
    QVector<ParamDef> DescribeProc(const QString& name);
    StatementResult ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds);

private:
    Session& RequireSession();
    template <class F> auto Run(const TraceEntry& entry, F&& action) -> decltype(action());
    void Notify(const TraceEntry& entry, const DatabaseError* error);
    void TransNotify(TransAction action, int level);

    std::shared_ptr<Driver> FDriver;
    std::unique_ptr<Session> FSession;
    ConnectionParams FParams;
    int FTransLevel = 0;
    int FCommandTimeout = 30;
    QVector<ErrorInfo> FErrors;
    QVector<ConnectionListener*> FListeners;
    bool FTraceEnabled = false;
    QVector<TraceEntry> FTrace;
};

}  // namespace lw::db
