/*
 * Scans a SQL text for its placeholders, then runs it with the values bound to them. Execute and
 * Open both go through Run, which sends the scanned text but traces the caller's own.
 */
#include "platform/db/Command.h"

namespace lw::db {

Command::Command(Connection& connection) : Statement(connection) {}

void Command::SetCommandText(const QString& text)
{
    FCommandText = text;
    FScanned = SqlText::Scan(text);
    // Values set for the previous text are lost, even where a name occurs in both.
    FParams.clear();
    FParams.reserve(FScanned.Names.size());
    for (const QString& name : FScanned.Names) {
        Parameter p;
        p.Name = name;
        FParams.append(p);
    }
    FPending.clear();
}

StatementResult Command::Run()
{
    FPending.clear();
    TraceEntry entry;
    entry.Text = FCommandText;
    entry.Names = FScanned.Names;
    entry.Values.reserve(FParams.size());
    for (const Parameter& p : FParams) {
        // Raised before the connection is reached, so such a call is neither traced nor announced
        // to listeners.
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
    return OpenSets(Run(), QStringLiteral("The command returned no result set."));
}

}  // namespace lw::db
