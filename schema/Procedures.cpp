/*
 * Fills a procedure catalog with the schema's procedures by passing the same catalog through one
 * registration function after another. No procedure is defined here: the functions come from the
 * included headers or from the declarations below. A new family needs both a declaration and a
 * call in RegisterProcedures; with the declaration alone the program still builds, but nothing
 * here registers the family.
 */
#include "schema/ledger/Company.h"
#include "schema/ledger/Ledger.h"
#include "schema/ledger/MasterData.h"
#include "schema/ledger/DocumentActions.h"
#include "schema/ledger/Documents.h"
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/ledger/Items.h"
#include "schema/tables/ObjectProcedures.h"
#include "schema/admin/Backup.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/Schema.h"

namespace lw::schema {

// These families are declared here instead of through a header, so a signature that differs from
// its definition is found by the linker and not by the compiler.
void RegisterRegistryProcedures(db::ProcCatalog& catalog);
void RegisterReportProcedures(db::ProcCatalog& catalog);
void RegisterLookupProcedures(db::ProcCatalog& catalog);
void RegisterNewsProcedures(db::ProcCatalog& catalog);
void RegisterSecurityProcedures(db::ProcCatalog& catalog);
void RegisterBusinessRuleProcedures(db::ProcCatalog& catalog);
void RegisterPersonSourceProcedures(db::ProcCatalog& catalog);
void RegisterBankingProcedures(db::ProcCatalog& catalog);

// Every procedure family of the schema; see README.md.
void RegisterProcedures(db::ProcCatalog& catalog)
{
    RegisterRegistryProcedures(catalog);
    RegisterReportProcedures(catalog);
    RegisterLookupProcedures(catalog);
    RegisterObjectProcedures(catalog);
    RegisterLedgerProcedures(catalog);
    RegisterDocumentValidatorProcedures(catalog);
    RegisterNewsProcedures(catalog);
    RegisterSecurityProcedures(catalog);
    RegisterBusinessRuleProcedures(catalog);
    // The registers' procedures: filters, adjustments, clearing marks and printed checks. Not to
    // be confused with RegisterRegistryProcedures, which serves the key tree.
    RegisterRegisterProcedures(catalog);
    RegisterTransactionProcedures(catalog);
    RegisterPaymentProcedures(catalog);
    RegisterDocumentProcedures(catalog);
    RegisterDocumentActionProcedures(catalog);
    RegisterShellProcedures(catalog);
    RegisterMasterDataProcedures(catalog);
    RegisterItemProcedures(catalog);
    RegisterCompanyProcedures(catalog);
    RegisterPersonSourceProcedures(catalog);
    RegisterBankingProcedures(catalog);
    RegisterBackupProcedures(catalog);
}

}  // namespace lw::schema
