#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <deque>

namespace lw::db {

// A SQL text with ":Name" placeholders bound by position. Every placeholder
// needs a value: an Unassigned one raises.
class Command {
public:
    explicit Command(Connection& connection);

    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& text);    // scans the placeholders; values start Unassigned

    int ParamCount() const { return int(FParams.size()); }
    Parameter& Params(int index);                // raises out of range
    Parameter* FindParam(const QString& name);   // the first placeholder of that name
    Parameter& ParamByName(const QString& name); // raises "Parameter '%s' not found"

    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int seconds) { FCommandTimeout = seconds; }

    int64_t Execute();                 // rows affected; any result sets are dropped
    RecordSetPtr Open();               // the first result set; raises when the text returns none
    RecordSetPtr NextRecordSet();      // the next result set of the last Open; nullptr when none is left

private:
    StatementResult Run();

    Connection& FConnection;
    QString FCommandText;
    SqlText FScanned;
    ParameterList FParams;
    int FCommandTimeout;
    std::deque<ResultTable> FPending;
};

}  // namespace lw::db
