#include "platform/db/Command.h"

namespace lw::db {

Command::Command(Connection& connection) : FConnection(connection), FCommandTimeout(connection.CommandTimeout()) {}

void Command::SetCommandText(const QString& text)
{
    FCommandText = text;
    FScanned = SqlText::Scan(text);
    FParams.clear();
    FParams.reserve(FScanned.Names.size());
    for (const QString& name : FScanned.Names) {
        Parameter p;
        p.Name = name;
        FParams.append(p);
    }
    FPending.clear();
}

Parameter& Command::Params(int index)
{
    return FParams.At(index);
}

Parameter* Command::FindParam(const QString& name)
{
    return FParams.Find(name);
}

Parameter& Command::ParamByName(const QString& name)
{
    return FParams.ByName(name);
}

StatementResult Command::Run()
{
    FPending.clear();
    TraceEntry entry;
    entry.Text = FCommandText;
    entry.Names = FScanned.Names;
    entry.Values.reserve(FParams.size());
    for (const Parameter& p : FParams) {
        if (p.Value.IsUnassigned())
            throw DatabaseError(QStringLiteral("No value given for one or more required parameters."));
        entry.Values.append(p.Value);
    }
    return FConnection.ExecuteText(entry, FScanned.Text, FCommandTimeout);
}

int64_t Command::Execute()
{
    return Run().RowsAffected;
}

RecordSetPtr Command::Open()
{
    StatementResult result = Run();
    if (result.Sets.empty())
        throw DatabaseError(QStringLiteral("The command returned no result set."));
    for (auto& set : result.Sets)
        FPending.push_back(std::move(set));
    return NextRecordSet();
}

RecordSetPtr Command::NextRecordSet()
{
    if (FPending.empty())
        return nullptr;
    ResultTable table = std::move(FPending.front());
    FPending.pop_front();
    return std::move(table).ToRecordSet();
}

}  // namespace lw::db
