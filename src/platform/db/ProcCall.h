#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"

namespace lw::db {

// What every back end does around a procedure of the catalogue: finding it, describing it,
// matching the caller's parameters to the declared ones and handing the results back.
// source names the server in the errors raised here.
const ProcDef& FindCatalogProc(const ProcCatalog* catalog, const QString& name, BackendKind kind, const QString& source);
QVector<ParamDef> DescribeCatalogProc(const ProcDef& def);   // "@RETURN_VALUE" first

struct BoundCall {
    QVector<int> CallerOf;   // per declared parameter: the caller's parameter, or -1
    QVector<Variant> Args;   // per declared parameter: the value the procedure sees
};
BoundCall BindCall(const ProcDef& def, const QVector<Parameter>& params, const QString& source);
StatementResult TakeCallResults(const ProcDef& def, ProcContext& context, const QVector<int>& callerOf, QVector<Parameter>& params);

// Inside a catch block: raises the error in flight as a DatabaseError of the procedure.
[[noreturn]] void RethrowAsProcError(const QString& procName);

}  // namespace lw::db
