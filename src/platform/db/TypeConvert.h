#pragma once

#include "platform/db/RecordSet.h"

namespace lw::db {

// A value converted to a column or parameter type: money to Currency, BIT to
// Boolean, dates to Date, and so on. Unassigned and Null stay as they are;
// Unknown leaves the value unchanged. Raises DatabaseError when it cannot convert.
Variant ConvertToFieldType(const Variant& value, FieldType type);

// The conversion itself, for a value that is neither Unassigned nor Null: the value's
// own conversion errors pass through as they are.
Variant ConvertValue(const Variant& value, FieldType type);

}  // namespace lw::db
