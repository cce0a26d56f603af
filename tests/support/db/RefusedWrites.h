#pragma once

// A write the test makes fail on either server, the way a rule of the schema refuses
// one: a trigger raising a constraint error with the test's text.

#include "platform/db/Connection.h"

#include <QString>

namespace lw::test {

// Each `event` ("INSERT", "UPDATE" or "DELETE") on `table` of a row for which `when` holds
// (an expression over NEW or OLD; every row when empty) raises `message` and writes nothing.
// Made outside a transaction: on PostgreSQL the cluster's superuser adds it on its own session.
void RefuseWrites(db::Connection& connection, const QString& table, const QString& event, const QString& when = QString(),
                  const QString& message = QStringLiteral("The test refuses the write."));
// Takes the refusal of `event` on `table` back.
void AllowWrites(db::Connection& connection, const QString& table, const QString& event);

}  // namespace lw::test
