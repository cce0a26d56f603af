// The accounting schema's tables. Keys are INTEGER PRIMARY KEY AUTOINCREMENT, so a
// deleted key is never handed out again; money is MONEY (exact ten-thousandths), flags
// BIT, dates DATETIME (day serials); text columns compare without regard to case.
#include "schema/tables/ClassMetadata.h"
#include "schema/ledger/Company.h"
#include "schema/ledger/DocumentActions.h"
#include "schema/ledger/Documents.h"
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/admin/EventLog.h"
#include "schema/ledger/Items.h"
#include "schema/ledger/Ledger.h"
#include "schema/ledger/MasterData.h"
#include "schema/ledger/Registers.h"
#include "schema/reports/ReportDefinitions.h"
#include "schema/admin/Backup.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

namespace lw::schema {

void CreateNewsTables(db::Connection& connection);
void CreateSecurityTables(db::Connection& connection);
void CreateBusinessRuleTables(db::Connection& connection);

namespace {

const char* const Tables[] = {
    // Product identification, read by the log-in's database discovery.
    "CREATE TABLE SYS_APPLICATION_INFO (TAG_NAME VARCHAR(64) NOT NULL PRIMARY KEY, TAG_VALUE VARCHAR(255))",

    // Database-held registry: keys under the roots HKEY_CURRENT_USER (per login) and HKEY_SERVER.
    "CREATE TABLE AE_RG_KEYS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " PARENT_ID INT NULL REFERENCES AE_RG_KEYS(ID) ON DELETE CASCADE,"
    " KEY_NAME VARCHAR(255) NOT NULL, OWNER_LOGIN VARCHAR(128) NOT NULL DEFAULT '')",
    // One key per name below a parent (per login under HKEY_CURRENT_USER): a path always opens the same key.
    "CREATE UNIQUE INDEX AE_RG_KEYS_PARENT ON AE_RG_KEYS (PARENT_ID, KEY_NAME, OWNER_LOGIN)",
    // DATA_VALUE has no declared type, so SQLite keeps each value as it was bound (a
    // text "007" stays a text); DATA_TYPE tells which Variant type it was written as.
    "CREATE TABLE AE_RG_VALUES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " KEY_ID INT NOT NULL REFERENCES AE_RG_KEYS(ID) ON DELETE CASCADE,"
    " NAME VARCHAR(255) NOT NULL, DATA_VALUE NULL, DATA_TYPE INT NULL, UNIQUE (KEY_ID, NAME))",

    // Master data (the demo company uses these; later issues add their own columns and tables).
    // A company (branch) with its parent in the company tree; its addresses are rows of DE_ADDRESSES
    // and its logo is the picture's bytes.
    "CREATE TABLE COMPANY (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL,"
    " DESCRIPTION VARCHAR(1000), PHONE VARCHAR(30), FAX VARCHAR(30), URL VARCHAR(255), EMAIL VARCHAR(255),"
    " PARENT_COMPANY_ID INT NULL REFERENCES COMPANY(ID), LOGOTYPE BLOB NULL,"
    " BILL_ADDRESS_ID INT NULL REFERENCES DE_ADDRESSES(ID), SHIP_ADDRESS_ID INT NULL REFERENCES DE_ADDRESSES(ID),"
    " FEDERAL_TAX_ID VARCHAR(20), FISCAL_YEAR_START DATETIME, STATUS INT NOT NULL ON CONFLICT REPLACE DEFAULT 1)",
};

}  // namespace

void CreateTables(db::Connection& connection)
{
    LaterObjects later(connection);
    RunAll(connection, Tables);
    db::Command command(connection);
    command.SetCommandText(QStringLiteral("INSERT INTO SYS_APPLICATION_INFO (TAG_NAME, TAG_VALUE) VALUES (:Name, :Value)"));
    command.Params(0).Value = "PRODUCT_NAME";
    command.Params(1).Value = "Ledgerwick";
    command.Execute();
    command.SetCommandText(QStringLiteral("INSERT INTO AE_RG_KEYS (PARENT_ID, KEY_NAME) VALUES (NULL, :Root)"));
    for (const char* root : {"HKEY_CURRENT_USER", "HKEY_SERVER"}) {
        command.Params(0).Value = root;
        command.Execute();
    }
    CreateLedgerTables(connection);
    CreatePrintedCheckTables(connection);
    CreateDocumentTables(connection);
    CreateItemViews(connection);
    CreateReportTables(connection);
    CreateClassMetadata(connection);
    AddDocumentValidatorMethods(connection);
    AddDocumentActionMethods(connection);
    AddMasterDataMethods(connection);
    AddCompanyMethods(connection);
    AddItemMethods(connection);
    CreateNewsTables(connection);
    CreateSecurityTables(connection);
    CreateEventLogTables(connection);
    CreateBusinessRuleTables(connection);
    CreateShellTables(connection);
    CreateBackupTables(connection);
    later.Complete();
    // Last: it links the REFERENCES columns of every table above.
    AddReferenceLinks(connection);
}

void UpdateDatabase(db::Connection& connection)
{
    UpdatePersonViews(connection);
}

}  // namespace lw::schema
