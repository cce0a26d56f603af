// The demo company: everything a new user sees in the demo database, in one place.
#include "schema/tables/AdminClasses.h"
#include "schema/admin/Backup.h"
#include "schema/ledger/Company.h"
#include "schema/ledger/DocumentActions.h"
#include "schema/ledger/Documents.h"
#include "schema/admin/EventLog.h"
#include "schema/ledger/Items.h"
#include "schema/ledger/Ledger.h"
#include "schema/ledger/MasterData.h"
#include "schema/reports/ReportDefinitions.h"
#include "schema/tables/Schema.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"

namespace lw::schema {

void AddUpdateSettings(db::Connection& connection);
void AddSecurityDemoData(db::Connection& connection);
void AddValidatorDemoData(db::Connection& connection);
void AddReceivableDemoData(db::Connection& connection);
void AddPayableDemoData(db::Connection& connection);
void AddOpenSalesOrder(db::Connection& connection);
void AddUserDemoData(db::Connection& connection);
void AddShipToDemoData(db::Connection& connection);
void AddListReportDemoData(db::Connection& connection);
void PostDemoStock(db::Connection& connection);
void AddFinancialDemoData(db::Connection& connection);
void AddReportCatalogueDemoData(db::Connection& connection);

void AddDemoData(db::Connection& connection)
{
    db::Command command(connection);
    auto run = [&](const QString& sql, const QVector<Variant>& values) {
        command.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.Params(i).Value = values[i];
        command.Execute();
    };

    // The main company; its addresses, logo and branch come with AddCompanyDemoData.
    run(QStringLiteral("INSERT INTO COMPANY (NAME, PHONE, FEDERAL_TAX_ID, FISCAL_YEAR_START)"
                       " VALUES (:Name, :Phone, :TaxId, :FiscalYearStart)"),
        {"Harbor Lane Consulting", "503-555-0100", "93-0000000",
         Variant::FromDate(DateToSerial(QDate(QDate::currentDate().year(), 1, 1)))});

    AddLedgerDemoData(connection);
    AddUpdateSettings(connection);
    AddSecurityDemoData(connection);
    AddDocumentDemoData(connection);
    AddMasterDataDemoData(connection);
    AddValidatorDemoData(connection);
    AddSearchPackageDemoData(connection);
    AddDocumentGenerators(connection, QStringLiteral("Harbor Lane Consulting"));
    // The sales order, the invoice made from it and a second invoice are approved: the
    // invoices are on the books.
    ApproveDemoDocuments(connection, {QStringLiteral("SO-1001"), QStringLiteral("IN-1001"), QStringLiteral("IN-1002")});
    AddPaymentReviewDemoData(connection);
    AddBankingDemoData(connection);
    AddReceivableDemoData(connection);
    AddPayableDemoData(connection);
    InsertReportDefinitions(connection, ReportDefinitions());
    AddEventLogDemoData(connection);
    AddCompanyDemoData(connection);
    AddListReportDemoData(connection);
    // Last, so no row above moves: an approved order nothing was invoiced from yet.
    AddOpenSalesOrder(connection);
    ApproveDemoDocuments(connection, {QStringLiteral("SO-1000")});
    AddCheckPrintDemoData(connection);
    AddUserDemoData(connection);
    AddShipToDemoData(connection);
    AddItemDemoData(connection);
    PostDemoStock(connection);
    AddFinancialDemoData(connection);
    AddReportCatalogueDemoData(connection);
    AddBackupDemoData(connection);
}

}  // namespace lw::schema
