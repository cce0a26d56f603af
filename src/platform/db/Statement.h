#pragma once

#include "platform/db/Connection.h"

#include <deque>

namespace lw::db {

// What a SQL command and a procedure call share: the connection they run on, their
// parameters, the time-out and the result sets of the last Open not read yet.
class Statement {
public:
    int ParamCount() const { return int(FParams.size()); }
    Parameter& Params(int index);                   // raises out of range
    Parameter* FindParam(const QString& name);      // the first of that name; nullptr when missing
    Parameter& ParamByName(const QString& name);    // raises "Parameter '%s' not found"

    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int seconds) { FCommandTimeout = seconds; }

    RecordSetPtr NextRecordSet();   // the next result set of the last Open; nullptr when none is left

protected:
    explicit Statement(Connection& connection);
    ~Statement() = default;

    // Keeps the result's sets and answers the first; raises noneText when there is none.
    RecordSetPtr OpenSets(StatementResult result, const QString& noneText);

    Connection& FConnection;
    ParameterList FParams;
    int FCommandTimeout;
    std::deque<ResultTable> FPending;
};

}  // namespace lw::db
