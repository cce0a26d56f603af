#include "schema/ObjectProcedures.h"
#include "schema/Schema.h"

namespace lw::schema {

void RegisterRegistryProcedures(db::embedded::ProcCatalog& catalog);
void RegisterReportProcedures(db::embedded::ProcCatalog& catalog);
void RegisterLookupProcedures(db::embedded::ProcCatalog& catalog);

// Every procedure family of the schema; see README.md.
void RegisterProcedures(db::embedded::ProcCatalog& catalog)
{
    RegisterRegistryProcedures(catalog);
    RegisterReportProcedures(catalog);
    RegisterLookupProcedures(catalog);
    RegisterObjectProcedures(catalog);
    RegisterShellProcedures(catalog);
}

}  // namespace lw::schema
