#include "schema/ObjectProcedures.h"
#include "schema/Schema.h"

namespace lw::schema {

void RegisterRegistryProcedures(db::embedded::ProcCatalog& catalog);

// Every procedure family of the schema; see README.md.
void RegisterProcedures(db::embedded::ProcCatalog& catalog)
{
    RegisterRegistryProcedures(catalog);
    RegisterObjectProcedures(catalog);
}

}  // namespace lw::schema
