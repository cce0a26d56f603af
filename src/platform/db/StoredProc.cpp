/*
 * Runs a stored procedure through the connection, with ExecProc and Open sharing Run. Set the name
 * first, then call Refresh, then assign values: both earlier steps empty the parameter list.
 */
#include "platform/db/StoredProc.h"

namespace lw::db {

StoredProc::StoredProc(Connection& connection) : Statement(connection) {}

void StoredProc::SetProcedureName(const QString& name)
{
    FProcedureName = name;
    FParams.clear();
    FPending.clear();
}

void StoredProc::Refresh()
{
    // Fetched before the old list is cleared, so that list survives when this call raises.
    const QVector<ParamDef> defs = FConnection.DescribeProc(FProcedureName);
    FParams.clear();
    FParams.reserve(defs.size());
    for (const ParamDef& def : defs) {
        Parameter p;
        p.Name = def.Name;
        p.Type = def.Type;
        p.Direction = def.Direction;
        p.Size = def.Size;
        FParams.append(std::move(p));
    }
}

void StoredProc::ClearValues()
{
    for (Parameter& p : FParams)
        p.Value = Variant();
}

Variant StoredProc::ReturnValue() const
{
    for (const Parameter& p : FParams)
        if (p.Direction == ParamDirection::ReturnValue)
            return p.Value.IsUnassigned() ? Variant::Null() : p.Value;
    return Variant::Null();
}

StatementResult StoredProc::Run()
{
    // Unread sets of the previous call go first, or Open would answer one of them. Only the return
    // value is reset; the other parameters keep their values for the next run.
    FPending.clear();
    for (Parameter& p : FParams)
        if (p.Direction == ParamDirection::ReturnValue)
            p.Value = Variant();
    return FConnection.ExecuteProc(FProcedureName, FParams, FCommandTimeout);
}

void StoredProc::ExecProc()
{
    Run();
}

RecordSetPtr StoredProc::Open()
{
    return OpenSets(Run(), QStringLiteral("The procedure '%1' returned no result set.").arg(FProcedureName));
}

}  // namespace lw::db
