#include "schema/Company.h"
#include "schema/Ledger.h"
#include "schema/MasterData.h"
#include "schema/DocumentActions.h"
#include "schema/Documents.h"
#include "schema/DocumentValidatorMethods.h"
#include "schema/Items.h"
#include "schema/ObjectProcedures.h"
#include "schema/Backup.h"
#include "schema/Registers.h"
#include "schema/Schema.h"

namespace lw::schema {

void RegisterRegistryProcedures(db::embedded::ProcCatalog& catalog);
void RegisterReportProcedures(db::embedded::ProcCatalog& catalog);
void RegisterLookupProcedures(db::embedded::ProcCatalog& catalog);
void RegisterNewsProcedures(db::embedded::ProcCatalog& catalog);
void RegisterSecurityProcedures(db::embedded::ProcCatalog& catalog);
void RegisterBusinessRuleProcedures(db::embedded::ProcCatalog& catalog);
void RegisterPersonSourceProcedures(db::embedded::ProcCatalog& catalog);
void RegisterBankingProcedures(db::embedded::ProcCatalog& catalog);

// Every procedure family of the schema; see README.md.
void RegisterProcedures(db::embedded::ProcCatalog& catalog)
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
