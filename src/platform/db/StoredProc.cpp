#include "platform/db/StoredProc.h"

namespace lw::db {

StoredProc::StoredProc(Connection& connection) : FConnection(connection), FCommandTimeout(connection.CommandTimeout()) {}

void StoredProc::SetProcedureName(const QString& name)
{
    FProcedureName = name;
    FParams.clear();
    FPending.clear();
}

void StoredProc::Refresh()
{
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

Parameter& StoredProc::Params(int index)
{
    return FParams.At(index);
}

Parameter* StoredProc::FindParam(const QString& name)
{
    return FParams.Find(name);
}

Parameter& StoredProc::ParamByName(const QString& name)
{
    return FParams.ByName(name);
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
    StatementResult result = Run();
    if (result.Sets.empty())
        throw DatabaseError(QStringLiteral("The procedure '%1' returned no result set.").arg(FProcedureName));
    for (auto& set : result.Sets)
        FPending.push_back(std::move(set));
    return NextRecordSet();
}

RecordSetPtr StoredProc::NextRecordSet()
{
    if (FPending.empty())
        return nullptr;
    ResultTable table = std::move(FPending.front());
    FPending.pop_front();
    return std::move(table).ToRecordSet();
}

}  // namespace lw::db
