#pragma once

#include "platform/db/DatabaseError.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace lw::db {

// One statement or procedure call as the connection ran it.
struct TraceEntry {
    QString Text;            // the SQL text as the caller gave it; empty for a procedure
    QString ProcName;        // the procedure's name; empty for a text
    QStringList Names;       // parameter names (texts: the ":Name"s; procedures: those sent)
    QVector<Variant> Values; // the values bound, in the same order
};

// Told about what happens on a connection. Not owned by the connection.
class ConnectionListener {
public:
    virtual ~ConnectionListener() = default;
    // After each execution; error is null on success.
    virtual void ExecuteComplete(const TraceEntry& entry, const DatabaseError* error) {}
    virtual void InfoMessage(const ErrorInfo& info) {}
    virtual void BeginTransComplete(int level) {}
    virtual void CommitTransComplete(int level) {}
    virtual void RollbackTransComplete(int level) {}
};

}  // namespace lw::db
