/*
 * Hands out the result sets of a call one by one from the front of a queue, and passes parameter
 * lookups to the shared list.
 */
#include "platform/db/Statement.h"

namespace lw::db {

Statement::Statement(Connection& connection) : FConnection(connection), FCommandTimeout(connection.CommandTimeout()) {}

Parameter& Statement::Params(int index)
{
    return FParams.At(index);
}

Parameter* Statement::FindParam(const QString& name)
{
    return FParams.Find(name);
}

Parameter& Statement::ParamByName(const QString& name)
{
    return FParams.ByName(name);
}

RecordSetPtr Statement::OpenSets(StatementResult result, const QString& noneText)
{
    if (result.Sets.empty())
        throw DatabaseError(noneText);
    // Appends without clearing, so sets of an earlier call must be dropped beforehand, as
    // StoredProc::Run does.
    for (auto& set : result.Sets)
        FPending.push_back(std::move(set));
    return NextRecordSet();
}

RecordSetPtr Statement::NextRecordSet()
{
    if (FPending.empty())
        return nullptr;
    ResultTable table = std::move(FPending.front());
    FPending.pop_front();
    return std::move(table).ToRecordSet();
}

}  // namespace lw::db
