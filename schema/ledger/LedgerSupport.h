#pragma once

// Shared steps of the ledger's procedures: reading entries, writing lines, the
// change log, and the status of an entry computed from adjustments and clearings.
// Money goes to SQL as Currency values in typed positions (a column compared or
// inserted) and comes back through CAST(… AS MONEY) where a value is computed.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace lw::schema::ledger {

// Status of an entry as "ae_operation_status" answers it.
enum EntryStatus { StatusNone = 0, StatusDeposited = 1, StatusCleared = 2, StatusDepositCleared = 3 };

struct Entry {
    Variant Id;
    Variant BranchId;
    Variant EntryDate;
    Variant PostedDate;
    int Status = 1;          // 0 voided
    Variant ReversedBy;
    Variant ReversalOf;
    QString OperationType;
    bool Posted() const { return !PostedDate.IsEmptyOrNull(); }
    bool Voided() const { return Status == 0; }
};

// Money for an untyped position of a statement (arithmetic on a MONEY column):
// the stored ten-thousandths.
inline Variant RawMoney(Currency amount) { return Variant(int64_t(amount.Raw())); }
// Money a statement answers: a column typed as money (the shared server types a CAST to
// MONEY) as it is, an untyped one as its stored ten-thousandths; Null is zero.
inline Currency StoredMoney(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return Currency();
    return value.Type() == VarType::Currency ? value.ToCurrency() : Currency::FromRaw(value.ToInt64());
}

// The entry with that id, when there is one.
std::optional<Entry> FindEntry(ProcContext& ctx, const Variant& id);
// Whether a live account with that id exists.
bool AccountExists(ProcContext& ctx, const Variant& id);
// The person's type code ("C", "V", "E", "O"), empty when there is no such person.
QString PersonType(ProcContext& ctx, const Variant& id);
// No date: Null, the empty date 0, or a date outside the database's range.
bool NoDate(ProcContext& ctx, const char* name);
// A value of a parameter as text, trimmed; empty for Null.
QString Text(ProcContext& ctx, const char* name);

// Writes a header (unposted, live) and answers its id.
Variant InsertEntry(ProcContext& ctx, const Variant& branchId, const Variant& entryDate, const Variant& description,
                    const Variant& sourceId, const Variant& sourceType, const Variant& sourceNumber,
                    const Variant& operationType, const Variant& subaccountId, const Variant& subaccountType);
// Writes a line: a debit when debit is not Null, else a credit.
// Answers the new line's key.
int64_t InsertLine(ProcContext& ctx, const Variant& operationId, const Variant& accountId, const Variant& description,
                const Variant& debit, const Variant& credit, const Variant& subaccountId, const Variant& subaccountType,
                const Variant& effectingAccountId);
// Sum of the debits less the sum of the credits, and the number of lines.
Currency EntryDifference(ProcContext& ctx, const Variant& operationId, int* lineCount = nullptr);
Currency EntryDebitTotal(ProcContext& ctx, const Variant& operationId);
// Balanced and complete: two lines or more whose debits equal their credits.
bool EntryComplete(ProcContext& ctx, const Variant& operationId);

void Log(ProcContext& ctx, const Variant& operationId, const QString& action, const Variant& loginId,
         const QString& description, const Variant& procName);

EntryStatus StatusOf(ProcContext& ctx, const Variant& operationId, Variant* depositOperationId = nullptr);
bool InAdjustment(ProcContext& ctx, const Variant& operationId);

// The ledger's state rules (README.md, "Ledger rules").
// A deposit link, a clearing mark or a reconciliation's marks pin an entry: it can be
// neither voided nor reversed until they are undone. An undeposit's correction ("UD")
// is pinned for good.
bool Pinned(ProcContext& ctx, const Variant& operationId);
// Live, and neither reversed nor a reversal: what may take lines.
bool Adjustable(const Entry& entry);
// An entry's reversal chain, from its original to its last reversal (the entry alone
// when it has none).
QVector<Variant> Chain(ProcContext& ctx, const Variant& operationId);
// Live for adjustments, deposits, void and reverse: a live original whose chain nets
// to it (never reversed, or restored by an even number of reversals).
bool Live(ProcContext& ctx, const Entry& entry);
// The same test in SQL over the header row named `alias`.
QString LiveEntrySql(const QString& alias);
// Whether a reconciliation cleared the entry: its lines are then fixed.
bool Cleared(ProcContext& ctx, const Variant& operationId);
// What is still open of an entry's total (the sum of its debits) on one side: less the
// live adjustments of the given types (an SQL list) that name it on that side.
Currency OpenAmount(ProcContext& ctx, const Variant& operationId, bool asSource, const QString& typesSql);
// The company's account under "DefaultAccount" \ label in the shared settings; Null when unset.
Variant DefaultAccount(ProcContext& ctx, const Variant& branchId, const QString& label);
// The company named by a parameter exists.
bool KnownCompany(ProcContext& ctx, const char* name);
// A date in the database's range, 01/01/1753 to 12/31/9999 (a Null passes).
bool DateInRange(const Variant& date);

// Voids a live entry (a restored one with its whole chain): STATUS 0, its payment links
// (types 1, 4, 5) unapplied. Answers false (nothing written) when the entry is missing,
// voided, reversed, a reversal or pinned; raises when a balance would leave the money range.
bool VoidEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName);
// Writes the reversing entry of a live entry (posted when the entry is) and unapplies
// its payment links; -1 when it cannot be reversed (missing, voided, pinned), -2 when it
// has its reversal already (the chain's last entry is the one to reverse; a restored
// original passes it on to that entry); otherwise the new entry's id. Raises when a
// balance would leave the money range.
Variant ReverseEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName);
// Takes one deposited entry out of its deposit; false when it is not deposited or the
// deposit is cleared. Each bank line of the deposit gives back its share of the amount.
bool UndepositEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName);

// One line of an open check or bill entry from the parameters operation_id,
// plus_side ("D" or "C"), account_id, eff_account_id, amount (positive) and
// description; 0, or -1 (nothing written) for a bad side, account, amount or person
// or an entry that is not open.
int AddOpenEntryLine(ProcContext& ctx, const Variant& personId, const Variant& personType);
// Whether a line of `amount` on one side of an entry keeps it within its check's
// register amount (each side's total at most the amount); true for an entry of no check.
bool CheckAmountFollows(ProcContext& ctx, const Variant& operationId, bool debit, Currency amount);

// Aging: what of each person's entries on the accounts of a kind is open at a date.
// A person's lines are the line's person, else the entry's (the balance rule), on
// accounts of the kind, in live entries up to the date. Within a reversal chain an
// entry and its reversal are left out when both are dated up to the date; every
// other entry counts on its own date, so a person's lines add up to their balance
// at the date. Only adjustments that settle (types 1 and 4) dated up to the date count.
struct AgingRequest {
    const char* AccountType = nullptr;   // receivable: charges are debits; payable: credits
    QStringList PersonTypes;             // empty: every kind
    double AsOf = 0;                     // day serial; the whole day counts
    Variant Company;                     // Null: every company
    ReportIdList Persons;
    ReportIdList SalesPersons;           // a customer's AE_CUSTOMERS.SALES_PERSON_ID
};

struct AgingLine {
    int PersonId = 0;
    QString PersonCode, PersonName, PersonType;
    Variant SalesPersonId;               // Null when the customer has none
    QString SalesPersonName;
    int OperationId = 0;
    double Date = 0;                     // the entry's day
    double DueDate = 0;                  // an invoice's or bill's date plus its terms' days, else the date
    QString OperationType, SourceType, SourceNumber, Description;
    Variant SourceId;
    Currency Amount;                     // the person's net: charges above 0, payments below
    Currency Adjusted;                   // settled of a charge (as source), applied of a payment (as destination)
    int Age = 0;                         // days from the entry's day to the as-of day

    bool IsCharge() const { return Amount > Currency(); }
    // What is still owed of a charge; 0 for a payment.
    Currency Open() const { return IsCharge() && Amount > Adjusted ? Amount - Adjusted : Currency(); }
    // What of a payment is not applied yet; 0 for a charge.
    Currency Unapplied() const { return Amount < Currency() && -Amount > Adjusted ? -Amount - Adjusted : Currency(); }
    // 0: up to 30 days, 1: 31-60, 2: 61-90, 3: above 90.
    int Bucket() const { return Age <= 30 ? 0 : Age <= 60 ? 1 : Age <= 90 ? 2 : 3; }
};

// Every such line (settled ones too), by person name, person, date and entry; one query
// for the lines and one for the reversal chains.
QVector<AgingLine> AgingLines(ProcContext& ctx, const AgingRequest& request);

// One person's aging: the first of their lines, what of their payments is unapplied
// and what of their charges is open, per bucket.
struct PersonAging {
    AgingLine First;
    Currency Unapplied;
    Currency Buckets[4];

    Currency Total() const { return Buckets[0] + Buckets[1] + Buckets[2] + Buckets[3]; }
    bool IsSettled() const { return Unapplied == Currency() && Total() == Currency(); }
};
// The lines (each person's together, as AgingLines answers them) summed per person.
QVector<PersonAging> AgingByPerson(const QVector<AgingLine>& lines);

// The ledger's procedure families.
void RegisterJournalProcedures(db::ProcCatalog& catalog);
void RegisterAccountProcedures(db::ProcCatalog& catalog);
void RegisterCheckProcedures(db::ProcCatalog& catalog);
void RegisterBillProcedures(db::ProcCatalog& catalog);
void RegisterAgingProcedures(db::ProcCatalog& catalog);

}  // namespace lw::schema::ledger

namespace lw::schema {

// The statement rows of the persons of a kind ("C" or "V") as a result set with the
// columns of "ae_statement_of_account": each open charge and unapplied payment at
// `to`, of entries dated from `from` on, with the person's address.
void StatementRows(db::ProcContext& ctx, const char* personType, double from, double to, const ReportIdList& persons,
                   const ReportIdList& salesPersons, const Variant& company);

}  // namespace lw::schema
