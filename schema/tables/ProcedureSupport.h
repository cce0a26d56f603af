#pragma once

// What the schema's stored procedures are written with: the catalogue they register
// in, the context they run in and the parameter declarations, named as the schema's own.

#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"

namespace lw::schema {

using db::FieldType;
using db::InOutParam;
using db::InParam;
using db::OutParam;
using db::ProcContext;

}  // namespace lw::schema
