#include "schema/Ledger.h"
#include "schema/LedgerSupport.h"

namespace lw::schema {

// Every procedure family of the ledger; see README.md.
void RegisterLedgerProcedures(db::embedded::ProcCatalog& catalog)
{
    ledger::RegisterAccountProcedures(catalog);
    ledger::RegisterJournalProcedures(catalog);
    ledger::RegisterCheckProcedures(catalog);
    ledger::RegisterBillProcedures(catalog);
    ledger::RegisterAgingProcedures(catalog);
}

}  // namespace lw::schema
