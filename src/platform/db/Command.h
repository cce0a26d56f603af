#pragma once

#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

namespace lw::db {

// A SQL text with ":Name" placeholders bound by position. Every placeholder
// needs a value: an Unassigned one raises.
class Command : public Statement {
public:
    explicit Command(Connection& connection);

    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& text);    // scans the placeholders; values start Unassigned

    int64_t Execute();                 // rows affected; any result sets are dropped
    RecordSetPtr Open();               // the first result set; raises when the text returns none

private:
    StatementResult Run();

    QString FCommandText;
    SqlText FScanned;
};

}  // namespace lw::db
