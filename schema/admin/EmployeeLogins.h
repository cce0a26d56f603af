#pragma once

// The check the log-in procedures and the program's log-in share: whether an employee
// is stored under an id.

#include "platform/core/Variant.h"

#include <QString>

namespace lw::db {
class ProcContext;
}

namespace lw::schema {

// Whether `table` (an employee table or view, as SQL names it) holds a row with that id;
// false for Null.
bool EmployeeStored(db::ProcContext& ctx, const Variant& id, const QString& table = QStringLiteral("AE_EMPLOYEES"));

}  // namespace lw::schema
