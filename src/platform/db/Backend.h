#pragma once

#include "platform/db/ConnectionParams.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Parameter.h"
#include "platform/db/ResultTable.h"
#include "platform/db/RowSink.h"
#include "platform/db/ServerInfo.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <utility>
#include <vector>

namespace lw::db {

// What a backend answers for one execution.
struct StatementResult {
    std::vector<ResultTable> Sets;
    int64_t RowsAffected = -1;
};

enum class TransAction { Begin, Commit, Rollback };

// One open session of a backend (the embedded SQLite server, later ODBC).
// Errors are raised as DatabaseError.
class Session {
public:
    virtual ~Session() = default;

    // level is the nesting level being begun or ended (1 = outermost).
    virtual void Transaction(TransAction action, int level) = 0;

    // text uses "?" for each positional value; the layer has already scanned ":Name"s.
    virtual StatementResult ExecuteText(const QString& text, const QVector<Variant>& values, int timeoutSeconds) = 0;

    // The server's description of a procedure's parameters, "@RETURN_VALUE" first.
    virtual QVector<ParamDef> DescribeProc(const QString& name) = 0;

    // Calls a procedure. params is the refreshed list with the caller's values and
    // directions; the backend writes back output, input-output and return values.
    virtual StatementResult ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds) = 0;

    // Informational messages the server sent during the last execution.
    virtual QVector<ErrorInfo> TakeInfoMessages() = 0;

    // The next bulk read a procedure makes hands its rows to the sink (see RowSink);
    // nullptr takes it back. A backend that cannot stream keeps answering record sets.
    virtual void SetRowSink(RowSink* sink) { (void)sink; }

    // The kind of server this session talks to.
    virtual BackendKind Kind() const = 0;
    // The server's catalogue, as ProcContext answers it to procedures: the tables
    // (sorted), a table's columns and references, and a key of a table's key generator
    // that no later insert gets. A back end without one raises.
    virtual QStringList Tables();
    // The views with the text that defines them.
    virtual QVector<std::pair<QString, QString>> Views();
    // The triggers (sorted).
    virtual QStringList Triggers();
    virtual QVector<ColumnInfo> Columns(const QString& table);
    virtual QVector<ForeignKeyInfo> ForeignKeys(const QString& table);
    virtual int64_t ReserveKey(const QString& table);
};

// Opens sessions; one per backend kind, shared by its connections.
class Driver {
public:
    virtual ~Driver() = default;
    virtual std::unique_ptr<Session> Connect(const ConnectionParams& params) = 0;
};

}  // namespace lw::db
