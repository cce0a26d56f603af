#pragma once

#include "platform/db/Statement.h"

namespace lw::db {

// A stored-procedure call. Refresh() takes the parameter list from the server
// ("@RETURN_VALUE" first); names match without regard to case. A parameter left
// Unassigned is not sent, so the procedure's default applies; Null is sent as NULL.
// Output values stay readable until the next call.
class StoredProc : public Statement {
public:
    explicit StoredProc(Connection& connection);

    const QString& ProcedureName() const { return FProcedureName; }
    void SetProcedureName(const QString& name);   // clears the parameter list

    void Refresh();
    void ClearValues();                              // every value Unassigned
    Variant ReturnValue() const;                     // "@RETURN_VALUE"; Null before a call

    void ExecProc();                // runs the procedure; result sets are dropped
    RecordSetPtr Open();            // the first result set; raises when the procedure returned none

private:
    StatementResult Run();

    QString FProcedureName;
};

}  // namespace lw::db
