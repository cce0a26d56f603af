#pragma once

#include "schema/tables/ClassMetadata.h"

#include <QStringList>
#include <span>

namespace lw::db {
class Connection;
}
namespace lw::db {
class ProcCatalog;
class ProcContext;
}

namespace lw::schema {

// The ledger's tables, person views and account types (LedgerTables.cpp).
void CreateLedgerTables(lw::db::Connection& connection);
// Makes anew the person views of a database made before they carried CLASS_NAME, with
// their triggers; leaves current ones as they are. Raises DatabaseError, changing nothing.
void UpdatePersonViews(lw::db::Connection& connection);
// A kind of person: its own table and columns beside AE_PERSONS, stored through a view
// over both whose triggers write both; the embedded server's triggers are made with the
// view, another back end makes its own from these.
struct PersonViewKind {
    const char* view;
    const char* table;
    const char* type;
    QStringList columns;
    bool statusIsActive;   // the kind's STATUS is the person's active flag
};
std::span<const PersonViewKind> PersonViewKinds();
// The person's columns every person view writes; the address columns a view shows and
// the address row's columns they are written to, in the same order.
struct PersonViewColumns {
    QStringList Person;
    QStringList Address;
    QStringList AddressRow;
};
const PersonViewColumns& PersonViewColumnNames();
// What the views' insert writes of each column ("NEW.<column>" or its flag's default),
// and the update's "column = value" list.
QString PersonViewNewValues(const QStringList& columns);
QString PersonViewAssignments(const QStringList& columns);
// The consistency check's kept totals (BusinessRules.cpp), as its triggers write them:
// a line (the trigger's row "NEW" or "OLD") added ("+") or taken out ("-"), and the
// counts of an entry's lines on inactive accounts and of an account's live lines.
QString KeptLineChange(const char* row, const char* sign);
QString KeptEntryLinesOnInactive(const QString& entry);
QString KeptAccountLiveLines(const QString& account);
// ae_balance_check: 0 when the ledger is consistent, else the first fault's code. A database
// without the kept totals (or their triggers) gets them made anew from its rows first, its
// triggers by the back end's own texts: `dropTriggers` before the kept tables go,
// `makeTriggers` once they are made. The embedded server's are the schema's own.
void BalanceCheck(lw::db::ProcContext& ctx, const QStringList& dropTriggers, const QStringList& makeTriggers);
// The object model's classes of accounts and persons (LedgerClasses.cpp).
QVector<ClassSpec> LedgerClasses();
// The classes of the report panels' lookups and their views (ReportLookupClasses.cpp).
QVector<ClassSpec> ReportLookupClasses();
void CreateReportLookupViews(lw::db::Connection& connection);
// The demo company's chart of accounts and persons (LedgerDemoData.cpp); the
// administrator's employee is the first person, id 1.
void AddLedgerDemoData(lw::db::Connection& connection);
// The demo company's journal, written through the ledger's procedures: posted and
// unposted entries, a payment received and deposited, a vendor and an employee
// check, bills with a schedule.
void AddLedgerDemoJournal(lw::db::Connection& connection);
// Payments, charges and their adjustments for the payment-review windows (after the documents).
void AddPaymentReviewDemoData(lw::db::Connection& connection);
// What the banking windows show: more receipts waiting in undeposited funds, an earlier
// reconciliation of the operating account, and split payments switched on for the demo user.
void AddBankingDemoData(lw::db::Connection& connection);
// What check printing shows: a landlord's check to print paying two bills of its own, and
// check 1003 as printed, with its stub lines (after the payment-review data).
void AddCheckPrintDemoData(lw::db::Connection& connection);
// A person's balance from the ledger, one rule for every reader: a line belongs to its
// own person, else to its entry's; a customer's balance is debit minus credit of their
// live lines on receivable ("R") accounts, a vendor's or payee's credit minus debit on
// payable ("P") accounts; employees carry none. A SELECT of PERSON_ID and BALANCE (as
// stored ten-thousandths) for the persons of type ?1, of company ?2 (all when Null),
// the person ?3 only unless it is Null, of entries dated up to the day ?4 (all when Null).
QString PersonBalanceSql();
// The lines that rule counts, "FROM … WHERE …" over l (line), h (header), p (person)
// and a (account), with the same four parameters; a caller may add conditions.
QString PersonLinesSql();
// The ledger's stored procedures (LedgerProcedures.cpp and its companions).
void RegisterLedgerProcedures(lw::db::ProcCatalog& catalog);

}  // namespace lw::schema
