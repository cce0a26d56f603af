#pragma once

#include "platform/db/Connection.h"

#include <deque>

namespace lw::db {

// A stored-procedure call. Refresh() takes the parameter list from the server
// ("@RETURN_VALUE" first); names match without regard to case. A parameter left
// Unassigned is not sent, so the procedure's default applies; Null is sent as NULL.
// Output values stay readable until the next call.
class StoredProc {
public:
    explicit StoredProc(Connection& connection);

    const QString& ProcedureName() const { return FProcedureName; }
    void SetProcedureName(const QString& name);   // clears the parameter list

    void Refresh();
    int ParamCount() const { return int(FParams.size()); }
    Parameter& Params(int index);                    // raises out of range
    Parameter* FindParam(const QString& name);       // nullptr when missing
    Parameter& ParamByName(const QString& name);     // raises "Parameter '%s' not found"
    void ClearValues();                              // every value Unassigned
    Variant ReturnValue() const;                     // "@RETURN_VALUE"; Null before a call

    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int seconds) { FCommandTimeout = seconds; }

    void ExecProc();                // runs the procedure; result sets are dropped
    RecordSetPtr Open();            // the first result set; raises when the procedure returned none
    RecordSetPtr NextRecordSet();   // nullptr when none is left

private:
    StatementResult Run();

    Connection& FConnection;
    QString FProcedureName;
    ParameterList FParams;
    int FCommandTimeout;
    std::deque<ResultTable> FPending;
};

}  // namespace lw::db
