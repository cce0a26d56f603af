#pragma once

#include "platform/db/RecordSet.h"

#include <QString>

namespace lw::db {

// The field type a declared column type stands for ("MONEY" -> Currency,
// "BIT" -> Boolean, "DATETIME" -> DateTime, "INT" -> Integer, "VARCHAR(40)" -> String, …);
// Unknown for an empty or unrecognised declaration (read by the stored value).
FieldType FieldTypeFromDeclared(const QString& declared);
int SizeFromDeclared(const QString& declared);   // "VARCHAR(40)" -> 40; 0 otherwise

}  // namespace lw::db
