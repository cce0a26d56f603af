// Demo rows the banking and document reports show: a deposit holding two received
// checks, and the demo company's logo choice per printed document.
#include "codes/LedgerCodes.h"
#include "schema/demo/DemoLedgerWriter.h"

#include "platform/core/DateTime.h"

#include <vector>

namespace lw::schema {

namespace {

// Adds nothing to DemoLedgerWriter but the refusal text, so the calls, lookups and posting below
// are the base class's.
class Writer : public DemoLedgerWriter {
public:
    explicit Writer(db::Connection& connection) : DemoLedgerWriter(connection, QStringLiteral("The demo deposit was refused by %1.")) {}
};

}  // namespace

// Money moves in two steps a day apart: the checks are received into 1050 against income 4100,
// then the deposit moves them from 1050 to the bank account 1010. For these two checks 1050
// therefore ends at zero. The customers and the three accounts must already exist.
void AddReportCatalogueDemoData(db::Connection& connection)
{
    Writer w(connection);
    const lw::TDateTime today = lw::Today();

    // Two workshop fees paid at once by check (sales, not receivables), deposited
    // together: a deposit of several items.
    struct Received { const char* Customer; const char* Number; const char* Memo; Currency Amount; Variant Check; Variant Entry; };
    // Check and Entry start empty and are filled by the first loop; the second loop needs both
    // keys to tie a check to the deposit.
    Received checks[] = {{"C-CEDAR", "6120", "Inventory workshop", Currency::FromInt(275), {}, {}},
                         {"C-ALDER", "3390", "Payroll clinic", Currency::FromString(QStringLiteral("180.50")), {}, {}}};
    const Variant received = Variant::FromDate(today - 5);
    Currency total;
    for (Received& r : checks) {
        // The key answered here is the check's in the register, not its journal entry's; the entry
        // is looked up from it just below.
        r.Check = w.Call("ae_br_receive_payments",
                         {{"CHECK_NUMBER", r.Number}, {"LOGIN_ID", 1}, {"BRANCH_ID", 1}, {"ENTRY_DATE", received},
                          {"DESCRIPTION", r.Memo}, {"PAYER_ID", w.Person(r.Customer)}, {"PAYER_TYPE", codes::Customer},
                          {"AMOUNT", r.Amount}, {"PAYER_ACCOUNT_ID", w.Account("4100")}, {"EFFECTING_ACCOUNT", w.Account("1050")}},
                         "check_register_id");
        r.Entry = w.EntryOfCheck(r.Check);
        w.Post(r.Entry);
        // Summed from the same amounts that are credited later, so the deposit balances whatever
        // checks the array holds: 275.00 + 180.50 = 455.50.
        total += r.Amount;
    }
    const Variant deposited = Variant::FromDate(today - 4);
    // The deposit's header comes first, because its key goes into the journal lines and into the
    // adjustments.
    const Variant deposit = w.Call("ae_gjh_add", {{"BRANCH_ID", 1}, {"ENTRY_DATE", deposited}, {"DESCRIPTION", "Deposit"},
                                                  {"SOURCE_NUMBER", "D-0003"}, {"OPERATION_TYPE", codes::Deposit},
                                                  {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjh_add"}});
    // One debit for the whole deposit, 455.50, stands against one credit per check in the loop
    // below.
    w.Call("ae_gjd_add", {{"OPERATION_ID", deposit}, {"ACCT_ID", w.Account("1010")}, {"DESCRIPTION", "Check deposit"},
                          {"DEBIT_AMT", total}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
    for (const Received& r : checks) {
        w.Call("ae_gjd_add", {{"OPERATION_ID", deposit}, {"ACCT_ID", w.Account("1050")}, {"DESCRIPTION", "Check deposit"},
                              {"CREDIT_AMT", r.Amount}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
        w.Call("ae_check_deposit", {{"CHECK_ID", r.Check}, {"DEPOSITED_DATE", deposited}});
        // Links the check's own entry to the deposit entry for the full amount of the check, with
        // the check's register key as the source.
        w.Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::DepositAdjustment}, {"AMOUNT", r.Amount},
                                     {"SOURCE_ENTRY_ID", r.Entry}, {"DEST_ENTRY_ID", deposit}, {"SOURCE_ID", r.Check},
                                     {"SOURCE_TYPE", codes::CheckRegisterSource}, {"ENTRY_DATE", deposited}, {"STATUS", 1},
                                     {"LOGIN_ID", 1}, {"PROC_NAME", "ae_adjustment_add"}});
    }
    // Posted last, once the debit and both credits are in; before the loop the entry would hold a
    // debit of 455.50 and no credit.
    w.Post(deposit);

    // The demo company prints its logo on every document but the sales order.
    w.Run(QStringLiteral("UPDATE DE_COMPANY_LOGOS SET IS_SHOWED = CASE WHEN REPORT_ID IN"
                             " (SELECT ID FROM RPT_DEFINITIONS WHERE NAME = 'de_sales_order') THEN 0 ELSE 1 END"
                             " WHERE COMPANY_ID = 1 AND REPORT_ID IN (SELECT ID FROM RPT_DEFINITIONS WHERE IS_LOGOTYPE = 1)"),
              {});
}

}  // namespace lw::schema
