#pragma once

#include "platform/db/RecordSet.h"

namespace lw::db {

// A value converted to a column or parameter type: money to Currency, BIT to
// Boolean, dates to Date, and so on. Unassigned and Null stay as they are;
// Unknown leaves the value unchanged. Raises DatabaseError when it cannot convert.
Variant ConvertToFieldType(const Variant& value, FieldType type);

}  // namespace lw::db
