#pragma once

// What the schema's stored procedures are written with: the catalogue they register
// in, the context they run in and the parameter declarations, named as the schema's own.

#include "platform/db/embedded/ProcCatalog.h"
#include "platform/db/embedded/ProcContext.h"

namespace lw::schema {

using db::FieldType;
using db::embedded::InOutParam;
using db::embedded::InParam;
using db::embedded::OutParam;
using db::embedded::ProcContext;

}  // namespace lw::schema
