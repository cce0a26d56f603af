// Random sequences of ordinary ledger actions, each through the procedures the program
// calls, never leave the books wrong: after every action the ledger's invariants hold.
// The seed is fixed (LEDGER_SEED runs another); a failure names it and the actions so far.
#include "EngineFixture.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/ConnectionRegistry.h"
#include "schema/admin/Backup.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "codes/LedgerCodes.h"
#include "support/core/TestBackend.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <tuple>

namespace {

namespace codes = lw::codes;
using Args = QVector<std::pair<const char*, Variant>>;

// Both tests go through RunSteps: it seeds FRandom, runs one action at a time and asks Broken()
// after each. An action does not judge its own result much: it may draw an entry that cannot be
// voided or applied, and only reports the answer in the text it returns. Broken() decides whether
// the books are still right, comparing the program's own procedures with sums taken straight from
// the tables.
class LedgerPropertyTest : public EngineTest {
protected:
    // The two members are set before EngineTest::SetUp so that they are in place while it runs.
    // The account lookups follow it because they need what it has prepared.
    void SetUp() override
    {
        FKeepDemoJournal = true;
        FLogin = QString::fromLatin1(lw::schema::DemoServerAdminLogin);   // the one login that may restore
        EngineTest::SetUp();
        // Read once, so every entry of a run carries the same date even when the run passes
        // midnight.
        FToday = lw::Today();
        // The list has two uses: Account() answers ids from it, and Broken() compares the balance
        // of each account in it. Adding a number here therefore widens the balance check too.
        for (const char* number : {"1010", "1020", "1050", "1200", "2100", "3100", "4100", "5100", "5900"})
            FAccounts[QLatin1String(number)] = AccountId(number).toInt();
    }

    // Runs a stored procedure by name. Argument names come without the "@", which is added here.
    // With `output` the answer is that parameter's value after the call, otherwise the procedure's
    // return value. A database error passes through to the caller, so an action that expects one
    // has to catch it.
    Variant Call(const QString& proc, const Args& args, const char* output = nullptr)
    {
        lw::db::StoredProc call(Connection());
        call.SetProcedureName(proc);
        // Comes before the first ParamByName, as in the other procedure calls of this class.
        call.Refresh();
        for (const auto& [name, value] : args)
            call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        // Marked before ExecProc so that the value the procedure leaves in the parameter can be
        // read afterwards.
        if (output)
            call.ParamByName(QLatin1Char('@') + QLatin1String(output)).Direction = lw::db::ParamDirection::InputOutput;
        call.ExecProc();
        return output ? call.ParamByName(QLatin1Char('@') + QLatin1String(output)).Value : call.ReturnValue();
    }
    // A number SetUp did not look up answers 0, the default of QMap::value, not an error.
    int Account(const char* number) { return FAccounts.value(QLatin1String(number)); }
    // From 25 to 1000 in steps of 25, never 0. With only 40 values, amounts often meet: a payment
    // can match a bill exactly, fall short of it or exceed it.
    Currency Amount() { return Currency::FromInt(int(Pick(1, 40)) * 25); }
    // Both ends are included. Each random choice of the actions comes from this one generator, so
    // adding, dropping or reordering a Pick changes everything a seed does after it. The standard
    // leaves the distribution's algorithm to the library, so a seed is sure to replay only with
    // the same standard library.
    int64_t Pick(int64_t from, int64_t to) { return std::uniform_int_distribution<int64_t>(from, to)(FRandom); }
    // A random id of the rows a query answers, 0 when none.
    int Any(const QString& sql)
    {
        // The query is wrapped as a subquery and sorted by its first column, so it should select
        // the id alone. With 3 rows the offset is drawn from 0 to 2. An empty answer returns
        // before the draw and uses up no random number.
        const int count = Scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) c").arg(sql)).ToInt();
        if (count == 0)
            return 0;
        // Ordered: a server's own row order moves with its updates, and a seed replays only
        // when each pick finds the same row.
        return Scalar(QStringLiteral("SELECT * FROM (%1) c ORDER BY 1 LIMIT 1 OFFSET %2").arg(sql).arg(Pick(0, count - 1))).ToInt();
    }
    // Voids, reverses or restores `entry`: after counts near the money range, taking an entry
    // off the books or mirroring it may take a balance outside it, which is refused with
    // nothing written; any other failure is the test's.
    QString TakeOff(const char* what, const char* procedure, int entry)
    {
        // Taken before the call so that a refusal can be shown to have left the books as they
        // were.
        const QString before = Db().Digest();
        try {
            // `entry` may be 0 when nothing was there to draw. The procedure's answer, a refusal
            // by return code included, goes into the action's text and is not checked here.
            return QStringLiteral("%1 %2: %3").arg(QLatin1String(what)).arg(entry)
                .arg(Call(QLatin1String(procedure), {{"operation_id", entry}}).ToInt());
        } catch (const lw::db::DatabaseError& e) {
            // Only this text marks the expected refusal. Anything else is thrown on to RunSteps,
            // which fails the test with the seed, so a change of the message's wording shows up as
            // a failure here.
            if (!e.Message().contains(QLatin1String("outside the money range")))
                throw;
            // EXPECT records the failure and lets the run go on, so the steps that follow still
            // execute.
            EXPECT_EQ(Db().Digest(), before) << "a refused " << what << " wrote";
            return QStringLiteral("%1 %2 refused: outside the money range").arg(QLatin1String(what)).arg(entry);
        }
    }
    void Post(const Variant& entry)
    {
        // Three entries in four are posted (1, 2 or 3 out of 0 to 3). The rest stay drafts, which
        // case 14 needs in order to find entries it can add lines to.
        if (Pick(0, 3) > 0)
            Call(QStringLiteral("ae_br_post_entries"), {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", entry}});
    }
    // Adds a header with one debit and one credit line of the same amount, so the entry balances
    // from the start, and answers its id. It is left unposted: callers pass the id to Post() if
    // they want that. The person goes on the header, where the checks in Broken() look when a line
    // names none; person 0 is sent as null.
    int Entry(const char* debit, const char* credit, Currency amount, const char* type, int person = 0, const char* personType = nullptr)
    {
        const Variant id = Call(QStringLiteral("ae_gjh_add"),
                                {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)}, {"OPERATION_TYPE", type},
                                 {"SUBACCOUNT_ID", person ? Variant(person) : Variant::Null()},
                                 {"SUBACCOUNT_TYPE", personType ? Variant(personType) : Variant::Null()}});
        // The lines follow the header because each needs its id.
        Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", id}, {"ACCT_ID", Account(debit)}, {"DEBIT_AMT", amount}});
        Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", id}, {"ACCT_ID", Account(credit)}, {"CREDIT_AMT", amount}});
        return id.ToInt();
    }
    // Just two customers, and two vendors below, so that charges, payments and bills often meet on
    // the same person and their balances mix.
    int Customer() { return PersonId(Pick(0, 1) ? "C-ALDER" : "C-BIRCH").toInt(); }
    int Vendor() { return PersonId(Pick(0, 1) ? "V-LANDLD" : "V-OFFICE").toInt(); }

    // One random action; answers its name for the failure message.
    QString Act()
    {
        // Draws one of 17 numbers. There is no case 12, so that number reaches the default branch,
        // which pays a bill. Widening the range without adding a case would only make bill
        // payments more frequent.
        switch (Pick(0, 16)) {
        case 0: {
            Post(Entry("1010", "3100", Amount(), codes::JournalEntry));
            return QStringLiteral("journal entry");
        }
        case 1: {
            // The customer on the header is what gives the 1200 line its person; without one the
            // receivable rule in Broken() would report the entry.
            Post(Entry("1200", "4100", Amount(), codes::InvoiceOperation, Customer(), codes::Customer));
            return QStringLiteral("customer charge");
        }
        case 2: {
            // The procedure writes the check and its entry together and hands back the check's id
            // through the output parameter.
            const Variant check = Call(QStringLiteral("ae_br_write_check"),
                                       {{"branch_id", 1}, {"type", codes::Vendor}, {"bank_account_id", Account("1010")},
                                        {"account_id", Account("2100")}, {"pay_to_the_order_id", Vendor()},
                                        {"entry_date", Variant::FromDate(FToday)}, {"amount", Amount()}},
                                       "check_register_id");
            // Post() wants the entry, not the check, so the entry's id is read from the register
            // row.
            Post(Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C"), {check}));
            return QStringLiteral("vendor check");
        }
        case 3: {
            // The money is put on 1050, the account the deposit in case 4 credits, so these
            // payments are what later deposits draw from.
            const Variant check = Call(QStringLiteral("ae_br_receive_payments"),
                                       {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)}, {"PAYER_ID", Customer()},
                                        {"PAYER_TYPE", codes::Customer}, {"AMOUNT", Amount()}, {"PAYER_ACCOUNT_ID", Account("1200")},
                                        {"EFFECTING_ACCOUNT", Account("1050")}},
                                       "check_register_id");
            Post(Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C"), {check}));
            return QStringLiteral("payment received");
        }
        case 4: {
            // Deposits one or two undeposited payments in one "DT" entry, as the register does.
            const QString open = QStringLiteral(
                "SELECT c.ID FROM AE_CHECK_REGISTER c JOIN AE_GJ_HEADERS h ON h.ID = c.OPERATION_ID WHERE c.KIND = 'R'"
                " AND c.DEPOSITED_DATE IS NULL AND h.STATUS = 1 AND h.REVERSED_BY IS NULL AND h.REVERSAL_OF IS NULL");
            // Two draws from the same query may hit the same check, which is then taken once. With
            // a single open payment the deposit therefore holds one check.
            QVector<int> checks;
            for (int i = 0; i < 2; ++i)
                if (const int c = Any(open); c && !checks.contains(c))
                    checks << c;
            if (checks.isEmpty())
                return QStringLiteral("deposit (none open)");
            Currency total;
            for (int c : checks)
                total = total + Scalar(QStringLiteral("SELECT AMOUNT FROM AE_CHECK_REGISTER WHERE ID = :C"), {c}).ToCurrency();
            // The entry, the checks' deposit marks and the adjustments stand or fall together. A
            // mark kept without its adjustment would break the rule that a deposited check has a
            // live deposit.
            Connection().BeginTrans();
            // Now and then the money is split over two banks.
            int deposit = 0;
            // The part is 0, 5, 10 or 15, and 0 means one bank. For a total of 300 and a part of
            // 10, 1020 is debited 10, 1010 is debited 290 and 1050 is credited 300. The test
            // against the total keeps the second debit above zero.
            if (const Currency part = Currency::FromInt(int(Pick(0, 3)) * 5); part > Currency() && part < total) {
                deposit = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)},
                                                              {"OPERATION_TYPE", codes::Deposit}})
                              .ToInt();
                Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", deposit}, {"ACCT_ID", Account("1020")}, {"DEBIT_AMT", part}});
                Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", deposit}, {"ACCT_ID", Account("1010")}, {"DEBIT_AMT", total - part}});
                Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", deposit}, {"ACCT_ID", Account("1050")}, {"CREDIT_AMT", total}});
            } else {
                // The unsplit case is a plain two-line entry, so the shared helper serves.
                deposit = Entry("1010", "1050", total, codes::Deposit);
            }
            bool ok = true;
            for (int c : checks) {
                // The two procedures report success differently: the deposit mark answers 0, the
                // adjustment a positive number. Once `ok` is false the && skips the remaining
                // calls, and the rollback below undoes those already made.
                ok = ok && Call(QStringLiteral("ae_check_deposit"), {{"CHECK_ID", c}, {"DEPOSITED_DATE", Variant::FromDate(FToday)}}).ToInt() == 0;
                // Links the check's entry as source to the deposit as destination, for the check's
                // own amount. The deposit rule in Broken() looks for this link from the check's
                // side.
                ok = ok && Adjust(codes::DepositAdjustment,
                                  Scalar(QStringLiteral("SELECT AMOUNT FROM AE_CHECK_REGISTER WHERE ID = :C"), {c}).ToCurrency(),
                                  Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C"), {c}).ToInt(),
                                  deposit) > 0;
            }
            if (!ok) {
                Connection().RollbackTrans();
                return QStringLiteral("deposit (refused, undone)");
            }
            Connection().CommitTrans();
            // Posting comes after the commit and may be skipped. A draft deposit still satisfies
            // the deposit rule, which asks for a live entry, not a posted one.
            Post(deposit);
            return QStringLiteral("deposit of %1 check(s)").arg(checks.size());
        }
        case 5: {
            // A check is drawn before the coin is tossed. When the coin says no, or no check has
            // been deposited, a whole deposit is taken back instead, with id 0 if there is none.
            const int check = Any(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE KIND = 'R' AND DEPOSITED_DATE IS NOT NULL"));
            if (Pick(0, 1) && check)
                return QStringLiteral("undeposit check %1: %2")
                    .arg(check)
                    .arg(Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", check}}).ToInt());
            const int deposit = Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'"));
            return QStringLiteral("undeposit %1: %2").arg(deposit).arg(Call(QStringLiteral("ae_br_undeposit"), {{"operation_id", deposit}}).ToInt());
        }
        case 6: {
            // Draws from all headers, so drafts, reversals and entries already voided come up as
            // well.
            return TakeOff("void", "ae_br_void_entry", Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS")));
        }
        case 7: {
            return TakeOff("reverse", "ae_br_reverse_entry", Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS")));
        }
        case 8: {
            // Any two entries, any type and amount: the procedure decides.
            const int source = Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS"));
            const int dest = Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS"));
            // The range 0 to 5 is wider than the types 1, 3 and 4 that the rules in Broken() add
            // up, so types outside those are tried too.
            const int type = int(Pick(0, 5));
            return QStringLiteral("apply %1 -> %2 type %3: %4").arg(source).arg(dest).arg(type).arg(Adjust(type, Amount(), source, dest));
        }
        case 9: {
            // With nothing to unapply, the id 0 is passed on and the procedure's answer is only
            // reported.
            const int adjustment = Any(QStringLiteral("SELECT ID FROM AE_ADJUSTMENTS WHERE STATUS = 1"));
            return QStringLiteral("unapply %1: %2")
                .arg(adjustment)
                .arg(Call(QStringLiteral("ae_adjustment_unapply"), {{"adjustment_id", adjustment}}).ToInt());
        }
        case 10: {
            // A reconciliation without a difference clears itself and one entry.
            const int entry = Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS"));
            // The reconciliation entry is created before it is known whether the drawn entry can
            // be cleared, so a refusal has to take it away again.
            Connection().BeginTrans();
            // Both lines are 0: there is no difference to book, and the entry serves only as what
            // the clearing marks refer to.
            const int reconciliation = Entry("1010", "5900", Currency(), codes::BankReconciliation);
            // Each call must answer 1. The drawn entry goes first, and if it is refused the
            // reconciliation is not marked at all.
            const bool ok = Call(QStringLiteral("ae_br_clear_check"), {{"operation_id", entry}, {"reconciliation_operation_id", reconciliation}})
                                    .ToInt()
                                == 1
                && Call(QStringLiteral("ae_br_clear_check"), {{"operation_id", reconciliation}, {"reconciliation_operation_id", reconciliation}})
                           .ToInt()
                       == 1;
            if (!ok) {
                Connection().RollbackTrans();
                return QStringLiteral("reconcile %1 (refused, undone)").arg(entry);
            }
            Connection().CommitTrans();
            return QStringLiteral("reconcile %1").arg(entry);
        }
        case 11: {
            // Vendor and amount are kept in locals because the header and the lines must agree; a
            // second call of Vendor() or Amount() would draw anew.
            const int vendor = Vendor();
            const Currency amount = Amount();
            const Variant bill = Call(QStringLiteral("ae_bill_header_add"),
                                      {{"BRANCH_ID", 1}, {"NUMBER", "B"}, {"ENTRY_DATE", Variant::FromDate(FToday)}, {"PERSON_ID", vendor},
                                       {"PERSON_TYPE", codes::Vendor}, {"PERSON_ACCOUNT_ID", Account("2100")}, {"AMOUNT", amount}});
            // Opening the bill creates its entry and answers the entry's id, which both detail
            // lines need.
            const Variant op = Call(QStringLiteral("ae_br_bill_open"), {{"branch_id", 1}, {"bill_id", bill}, {"person_id", vendor},
                                                                       {"person_type", codes::Vendor}, {"entry_date", Variant::FromDate(FToday)}});
            // Only the credit on the payable account names the vendor, as the payable rule
            // demands. The debit on 5100 needs no person.
            Call(QStringLiteral("ae_br_bill_detail"), {{"operation_id", op}, {"person_id", vendor}, {"person_type", codes::Vendor},
                                                        {"plus_side", "C"}, {"account_id", Account("2100")}, {"amount", amount}});
            Call(QStringLiteral("ae_br_bill_detail"), {{"operation_id", op}, {"plus_side", "D"}, {"account_id", Account("5100")}, {"amount", amount}});
            Post(op);
            return QStringLiteral("bill %1").arg(bill.ToInt());
        }
        // The query finds the last entry of a reversal chain. If entry 5 was reversed by 6, it
        // draws 6, and reversing that with 7 brings 5 back. Drawing 7 later takes 5 off the books
        // again.
        case 13: {
            // Restores a reversed entry: reverses the reversal at the end of its chain.
            return TakeOff("restore", "ae_br_reverse_entry",
                           Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE REVERSAL_OF IS NOT NULL AND REVERSED_BY IS NULL")));
        }
        case 14: {
            // A pair of lines added to a draft, a bill's among them.
            const int draft = Any(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE STATUS = 1 AND POSTED_DATE IS NULL"));
            const Currency amount = Amount();
            // Answers 0 when the draft belongs to no bill. A bill's draft gets its lines through
            // the bill procedure, with the bill's own vendor on the payable side.
            const int bill = Scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM AE_BILLS WHERE OPERATION_ID = :E"), {draft}).ToInt();
            if (bill) {
                const Variant vendor = Scalar(QStringLiteral("SELECT PERSON_ID FROM AE_BILLS WHERE ID = :B"), {bill});
                const int credit = Call(QStringLiteral("ae_br_bill_detail"), {{"operation_id", draft}, {"person_id", vendor}, {"person_type", codes::Vendor},
                                                                             {"plus_side", "C"}, {"account_id", Account("2100")}, {"amount", amount}})
                                       .ToInt();
                // This procedure answers 0 on success. The debit is added only when the credit was
                // accepted, so a refusal does not leave the draft with one side.
                if (credit == 0)
                    Call(QStringLiteral("ae_br_bill_detail"), {{"operation_id", draft}, {"plus_side", "D"}, {"account_id", Account("5100")}, {"amount", amount}});
                return QStringLiteral("bill lines on %1: %2").arg(draft).arg(credit);
            }
            const int debit = Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", draft}, {"ACCT_ID", Account("5100")}, {"DEBIT_AMT", amount}}).ToInt();
            // The same guard with the opposite convention: ae_gjd_add answers a positive number
            // when the line was added.
            if (debit > 0)
                Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", draft}, {"ACCT_ID", Account("3100")}, {"CREDIT_AMT", amount}});
            return QStringLiteral("lines on %1: %2").arg(draft).arg(debit);
        }
        case 15: {
            // A journal entry document naming a customer on its receivable line and a vendor
            // on its payable line, approved.
            const Currency owed = Amount();
            // From 5 to 20. With 100 owed and 15 payable, the debits are 100 on 1200 and 15 on
            // 5100, the credits 100 on 4100 and 15 on 2100, and the document's total is 115 on
            // either side.
            const Currency payable = Currency::FromInt(int(Pick(1, 4)) * 5);
            const int customer = Customer();
            const int vendor = Vendor();
            Exec(QStringLiteral("INSERT INTO DE_JOURNAL_OPERATIONS (DESCRIPTION) VALUES ('Random entry')"));
            // Finds the row just inserted by its highest id, which holds because no other session
            // inserts in between. The document's id is read the same way below.
            const Variant operation = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_JOURNAL_OPERATIONS"));
            // Status 1 is an open document, and the "Commit" action below is meant to bring it to
            // 2, approved. The rule on documents in Broken() compares the entry's debits with
            // TOTAL_AMOUNT, so the total must be the sum of the debit lines.
            Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, COMPANY_ID, TOTAL_AMOUNT, DOC_STATUS_ID)"
                                " VALUES ('CDEJournalEntry', 'JE-R', :D, 1, :T, 1)"),
                 {Variant::FromDate(FToday), owed + payable});
            const Variant document = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_DOCUMENTS"));
            Exec(QStringLiteral("INSERT INTO DE_JOURNAL_ENTRIES (DOCUMENT_ID, OPERATION_ID) VALUES (:D, :O)"), {document, operation});
            const QString line = QStringLiteral("INSERT INTO DE_JOURNAL_ENTRY_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT_AMOUNT, CREDIT_AMOUNT, PERSON_ID)"
                                                " VALUES (:O, :A, :D, :C, :P)");
            // The persons stand on the lines, not on a header, because one entry here names two of
            // different kinds.
            Exec(line, {operation, Account("1200"), owed, Variant::Null(), customer});
            Exec(line, {operation, Account("5100"), payable, Variant::Null(), Variant::Null()});
            Exec(line, {operation, Account("4100"), Variant::Null(), owed, Variant::Null()});
            Exec(line, {operation, Account("2100"), Variant::Null(), payable, vendor});
            return QStringLiteral("approve journal document %1: %2")
                .arg(document.ToInt())
                .arg(Call(QStringLiteral("de_document_perform_action"), {{"document_id", document}, {"action", "Commit"}}).ToInt());
        }
        case 16: {
            // Only approved documents are drawn. Once re-opened, a document may have no live entry
            // left, which the document rule checks after this step.
            const int document = Any(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE DOC_STATUS_ID = 2 AND CLASS_NAME = 'CDEJournalEntry'"));
            return QStringLiteral("re-open journal document %1: %2")
                .arg(document)
                .arg(Call(QStringLiteral("de_document_perform_action"), {{"document_id", document}, {"action", "Uncommit"}}).ToInt());
        }
        default: {
            // Pays an open bill, whole or in part, by a vendor check.
            const int bill = Any(QStringLiteral("SELECT b.ID FROM AE_BILLS b JOIN AE_GJ_HEADERS h ON h.ID = b.OPERATION_ID WHERE h.STATUS = 1"));
            if (!bill)
                return QStringLiteral("pay (no bill)");
            // The bill's entry is what the payment is applied to; the bill's row only leads to it.
            const int billEntry = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE ID = :B"), {bill}).ToInt();
            // Drawn without looking at what is still owed, so it may cover the bill, part of it,
            // or more than it can take.
            const Currency amount = Amount();
            // The check and its application form one unit: if the payment cannot be applied, the
            // check goes as well.
            Connection().BeginTrans();
            const Variant check = Call(QStringLiteral("ae_br_write_check"),
                                       {{"branch_id", 1}, {"type", codes::Vendor}, {"bank_account_id", Account("1010")},
                                        {"account_id", Account("2100")},
                                        {"pay_to_the_order_id", Scalar(QStringLiteral("SELECT PERSON_ID FROM AE_BILLS WHERE ID = :B"), {bill})},
                                        {"entry_date", Variant::FromDate(FToday)}, {"amount", amount}},
                                       "check_register_id");
            // A payee's bill refuses a vendor check: no check, nothing to apply.
            const int paid = check.IsEmptyOrNull()
                ? -1
                : Adjust(codes::VendorPaymentAdjustment, amount, billEntry,
                         Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C"), {check}).ToInt());
            // Covers both ways to fail: no check was written (-1), or the adjustment was not
            // accepted.
            if (paid <= 0) {
                Connection().RollbackTrans();
                return QStringLiteral("pay bill %1 (refused, undone)").arg(bill);
            }
            // Unlike the checks of case 2, this one is not passed to Post(), so its entry stays as
            // ae_br_write_check left it.
            Connection().CommitTrans();
            return QStringLiteral("pay bill %1").arg(bill);
        }
        }
    }
    // Applies `amount` between two entries. Callers take an answer above 0 as success and anything
    // else as a refusal. The order of the ids matters: a payment has the bill's entry as source
    // and the check's as destination, a deposit has the check's entry as source.
    int Adjust(int type, Currency amount, int source, int destination)
    {
        return Call(QStringLiteral("ae_adjustment_add"), {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", type}, {"AMOUNT", amount},
                                                          {"SOURCE_ENTRY_ID", source}, {"DEST_ENTRY_ID", destination},
                                                          {"ENTRY_DATE", Variant::FromDate(FToday)}})
            .ToInt();
    }

    int Count(const char* sql) { return Scalar(QLatin1String(sql)).ToInt(); }

    // A physical adjustment of the inventory asset against equity near the end of the
    // money range, either way: posted whole, or refused with nothing written.
    QString ActNearTheRange()
    {
        // Money is held as a 64-bit count of ten-thousandths. The value lies between 9.0e18 and
        // 9.1e18 raw, under the limit of about 9.22e18, so one such count fits alone but a second
        // in the same direction does not fit on top of it.
        const qint64 near = 900'000'000'000'000LL * 10000 + Pick(0, 10'000'000'000'000LL) * 10000;
        const Currency amount = Currency::FromRaw(Pick(0, 1) ? near : -near);
        // Opening sets up the operation that the post below completes. The post names neither rule
        // nor amount, so the two calls belong together on the same connection.
        Call(QStringLiteral("ae_br_operation_open"),
             {{"rule_id", Scalar(QStringLiteral("SELECT ID FROM AE_BUSINESS_RULES WHERE OPERATION_NAME = 'Physical_Adjustment'"))},
              {"amount", amount}, {"description", "Count near the range"}, {"source_acc_id", AccountId("1300").toInt()},
              {"dest_acc_id", AccountId("3000").toInt()}});
        // Taken after the open, so the comparison in the catch covers only what the post writes.
        const QString before = Db().Digest();
        try {
            // The journal row that follows is written only for an accepted entry. It records a
            // quantity of 1 at a positive cost; the sign of the amount decides whether it counts
            // as stock in or out.
            const int entry =
                Call(QStringLiteral("ae_br_operation_post"), {{"entry_date", Variant::FromDate(FToday)}, {"branch_id", 1}, {"login_id", 1}})
                    .ToInt();
            // A posted count is the stock's too, as the window writes it.
            if (const int branch = Any(QStringLiteral("SELECT ID FROM DE_BRANCH_INVENTORY_ITEMS")); entry > 0 && branch)
                RecordCount(entry, branch, near == amount.Raw(), 1, Currency::FromRaw(near));
            return QStringLiteral("adjustment of %1: %2").arg(amount.ToString()).arg(entry);
        } catch (const lw::db::DatabaseError&) {
            // Any database error is accepted as a refusal here, whatever its text, as long as the
            // books are unchanged.
            EXPECT_EQ(Db().Digest(), before) << "a refused adjustment wrote";
            return QStringLiteral("adjustment of %1 refused").arg(amount.ToString());
        }
    }
    // Backs the books up, or restores the last backup while a second connection tries to
    // write in the middle of it: that write is refused, never lost, and the books are the
    // backup's again.
    QString ActRestore()
    {
        // One fixed name, so the file belongs to the latest backup, the one FBackupDigest
        // describes.
        const QString file = FFiles.filePath(QStringLiteral("books.bak"));
        // The first call has to make a backup, since there is nothing to restore yet. After that
        // one call in three makes a new one and the others restore.
        if (FBackupDigest.isEmpty() || Pick(0, 2) == 0) {
            if (Call(QStringLiteral("bk_do_backup"), {{"targetName", file}, {"db_name", Db().DatabaseName()}}).ToInt() != 0)
                return QStringLiteral("backup failed");
            // Taken right after the backup, with no action in between, so it describes the books
            // the file holds.
            FBackupDigest = Db().Digest();
            return QStringLiteral("backup");
        }
        QString told;
        // The hook lets the test act inside bk_restore. It holds `told` by reference and must be
        // removed before this method returns.
        lw::schema::SetRestoreStepHook([&](int step) {
            // At other steps the hook does nothing. If step 2 were never reached, `told` would
            // stay empty and the check for HeldText below would fail.
            if (step == 2)
                told = lw::test::RaisedText([&] {
                    // A connection of its own, so the write competes with the restore. Had it got
                    // through, the changed name would also make the digest differ from the
                    // backup's.
                    auto writer = Db().Connect(Db().Login(), QString::fromLatin1(lw::test::TestPassword));
                    lw::test::Exec(*writer, QStringLiteral("UPDATE AE_PERSONS SET NAME = NAME || '.' WHERE CODE = 'C-ALDER'"));
                });
        });
        // Catching the error as text means that the hook is removed below even when the restore
        // raises.
        const QString refused = lw::test::RaisedText(
            [&] { Call(QStringLiteral("bk_restore"), {{"file_name", file}, {"db_name", Db().DatabaseName()}}); });
        lw::schema::SetRestoreStepHook({});
        if (refused != QLatin1String("(nothing raised)"))
            return QStringLiteral("restore refused: ") + refused;   // a copy kept aside this very second
        // The second connection must have failed for the expected reason, the registry's own text,
        // and not by some other error.
        EXPECT_TRUE(told.contains(QLatin1String(lw::db::embedded::ConnectionRegistry::HeldText))) << told.toStdString();
        EXPECT_EQ(Db().Digest(), FBackupDigest);
        return QStringLiteral("restore");
    }
    // Cleared entries count toward a reconciled balance: each is live (a restored original
    // is; a reversed entry, a reversal or a voided entry is not).
    QString ClearingsBroken()
    {
        // Adds two counts: cleared entries that are voided or are themselves reversals, and
        // cleared originals that are off the books. For the second, `ahead` follows REVERSED_BY
        // from the entry and counts the steps. Reversed once gives depth 1, odd, a fault; a
        // reversal that was itself reversed gives depth 2, even, and the entry is live again.
        const int notLive = Count(
            "WITH RECURSIVE ahead(START, ID, DEPTH) AS (SELECT h.ID, h.REVERSED_BY, 1 FROM AE_CLEARINGS c"
            " JOIN AE_GJ_HEADERS h ON h.ID = c.OPERATION_ID WHERE h.REVERSED_BY IS NOT NULL"
            " UNION ALL SELECT ahead.START, n.REVERSED_BY, ahead.DEPTH + 1 FROM ahead JOIN AE_GJ_HEADERS n ON n.ID = ahead.ID"
            " WHERE n.REVERSED_BY IS NOT NULL)"
            " SELECT (SELECT COUNT(*) FROM AE_CLEARINGS c JOIN AE_GJ_HEADERS h ON h.ID = c.OPERATION_ID"
            " WHERE h.STATUS = 0 OR h.REVERSAL_OF IS NOT NULL)"
            " + (SELECT COUNT(*) FROM (SELECT START FROM ahead GROUP BY START HAVING MAX(DEPTH) % 2 = 1) odd)");
        return notLive ? QStringLiteral("a cleared entry is reversed or a reversal") : QString();
    }

    // Every invariant; answers the first one broken, empty when all hold.
    QString Broken()
    {
        // Several queries share the tables `chain` and `live`. `chain` starts at each entry that
        // is not a reversal, with depth 0, and adds 1 for each reversal of the one before. `live`
        // keeps the originals with STATUS 1 whose greatest depth is even: 0 was never reversed, 1
        // is off the books, 2 is restored. Only the original stands for a chain, so reversals are
        // not in `live`.
        struct Rule {
            // The text Broken() answers, and so what the failure message shows.
            const char* what;
            // A query answering one number, where 0 means the rule holds. The deposit rule
            // compares two truth values with <>, so it counts a mark without a deposit as well as
            // a deposit without a mark. The mirror rule nets each account over the pair: 100
            // debited by the entry and 100 credited by its reversal leave 0.
            const char* countOfFaults;
        };
        // Sums over many entries add exactly (MONEY_SUM): counts near the money range cancel
        // each other there, where a plain SUM of the embedded server overflows on the way.
        static const Rule rules[] = {
            {"a posted entry does not balance",
             "SELECT COUNT(*) FROM (SELECT h.ID FROM AE_GJ_HEADERS h JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID WHERE h.STATUS = 1"
             " AND h.POSTED_DATE IS NOT NULL GROUP BY h.ID HAVING SUM(COALESCE(l.DEBIT, 0)) <> SUM(COALESCE(l.CREDIT, 0))) u"},
            {"the trial balance of posted entries is not 0",
             "SELECT COUNT(*) FROM (SELECT MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) AS B FROM AE_GJ_LINES l"
             " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.STATUS = 1 AND h.POSTED_DATE IS NOT NULL) t WHERE B <> 0"},
            {"a received check's deposit mark and its live deposit disagree",
             "SELECT COUNT(*) FROM AE_CHECK_REGISTER c WHERE c.KIND = 'R' AND (c.DEPOSITED_DATE IS NOT NULL) <> EXISTS (SELECT 1"
             " FROM AE_ADJUSTMENTS a JOIN AE_GJ_HEADERS d ON d.ID = a.DEST_ENTRY_ID WHERE a.SOURCE_ENTRY_ID = c.OPERATION_ID"
             " AND a.ADJUSTMENT_TYPE = 3 AND a.STATUS = 1 AND d.STATUS = 1)"},
            {"a live adjustment touches a voided, reversed or reversing entry (a restored original is live)",
             "WITH RECURSIVE chain(ORIGINAL, ID, DEPTH) AS (SELECT ID, ID, 0 FROM AE_GJ_HEADERS WHERE REVERSAL_OF IS NULL"
             " UNION ALL SELECT chain.ORIGINAL, h.ID, chain.DEPTH + 1 FROM chain JOIN AE_GJ_HEADERS h ON h.REVERSAL_OF = chain.ID),"
             " live AS (SELECT o.ID FROM AE_GJ_HEADERS o JOIN chain c ON c.ORIGINAL = o.ID WHERE o.STATUS = 1"
             " GROUP BY o.ID HAVING MAX(c.DEPTH) % 2 = 0)"
             " SELECT COUNT(*) FROM AE_ADJUSTMENTS a WHERE a.STATUS = 1"
             " AND (a.SOURCE_ENTRY_ID NOT IN (SELECT ID FROM live) OR a.DEST_ENTRY_ID NOT IN (SELECT ID FROM live))"},
            {"a line is negative", "SELECT COUNT(*) FROM AE_GJ_LINES WHERE DEBIT < 0 OR CREDIT < 0"},
            {"a receivable or payable line has no person of its account's kind",
             "SELECT COUNT(*) FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
             " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
             " WHERE h.STATUS = 1 AND ((a.TYPE = 'R' AND COALESCE(p.PERSON_TYPE, '') <> 'C')"
             " OR (a.TYPE = 'P' AND COALESCE(p.PERSON_TYPE, '') NOT IN ('V', 'O')))"},
            // Reversing or voiding an approved document's entry in the ledger leaves the
            // document approved with its entry off the books, until it is re-opened.
            {"an approved posting document has neither one live entry of its total nor one taken off, or an open one has a live entry",
             "WITH RECURSIVE chain(ORIGINAL, ID, DEPTH) AS (SELECT ID, ID, 0 FROM AE_GJ_HEADERS WHERE REVERSAL_OF IS NULL"
             " UNION ALL SELECT chain.ORIGINAL, h.ID, chain.DEPTH + 1 FROM chain JOIN AE_GJ_HEADERS h ON h.REVERSAL_OF = chain.ID),"
             " live AS (SELECT o.ID FROM AE_GJ_HEADERS o JOIN chain c ON c.ORIGINAL = o.ID WHERE o.STATUS = 1"
             " GROUP BY o.ID HAVING MAX(c.DEPTH) % 2 = 0),"
             " docs AS (SELECT d.ID, d.DOC_STATUS_ID AS STATUS, d.TOTAL_AMOUNT AS TOTAL,"
             " (SELECT COUNT(*) FROM AE_GJ_HEADERS h WHERE h.SOURCE_ID = d.ID AND h.SOURCE_TYPE = 'JR' AND h.ID IN (SELECT ID FROM live)) AS LIVE,"
             " (SELECT COUNT(*) FROM AE_GJ_HEADERS h WHERE h.SOURCE_ID = d.ID AND h.SOURCE_TYPE = 'JR' AND h.REVERSAL_OF IS NULL"
             " AND h.ID NOT IN (SELECT ID FROM live)) AS TAKEN_OFF,"
             " (SELECT COALESCE(SUM(l.DEBIT), 0) FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
             " WHERE h.SOURCE_ID = d.ID AND h.SOURCE_TYPE = 'JR' AND h.ID IN (SELECT ID FROM live)) AS POSTED"
             " FROM DE_DOCUMENTS d WHERE d.CLASS_NAME = 'CDEJournalEntry' AND d.TOTAL_AMOUNT <> 0)"
             " SELECT COUNT(*) FROM docs WHERE LIVE > 1 OR (STATUS = 1 AND LIVE > 0)"
             " OR (STATUS = 2 AND NOT ((LIVE = 1 AND POSTED = TOTAL) OR (LIVE = 0 AND TAKEN_OFF > 0)))"},
            {"an entry is adjusted beyond its total",
             "SELECT COUNT(*) FROM AE_GJ_HEADERS h WHERE (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1"
             " AND ADJUSTMENT_TYPE IN (1, 3, 4) AND SOURCE_ENTRY_ID = h.ID) > (SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES"
             " WHERE OPERATION_ID = h.ID) OR (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1"
             " AND ADJUSTMENT_TYPE IN (1, 3, 4) AND DEST_ENTRY_ID = h.ID) > (SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES"
             " WHERE OPERATION_ID = h.ID)"},
            // So every chain nets to its original or to nothing, live or voided whole.
            {"a reversal does not mirror its entry, or the pair is not both live or both voided and linked both ways",
             "SELECT COUNT(*) FROM AE_GJ_HEADERS r JOIN AE_GJ_HEADERS e ON e.ID = r.REVERSAL_OF WHERE r.STATUS <> e.STATUS"
             " OR COALESCE(e.REVERSED_BY, 0) <> r.ID OR EXISTS (SELECT 1 FROM (SELECT ACCOUNT_ID,"
             " SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS N FROM AE_GJ_LINES WHERE OPERATION_ID IN (r.ID, e.ID)"
             " GROUP BY ACCOUNT_ID) n WHERE N <> 0)"},
        };
        // Stops at the first broken rule, so a failure names one even when several are broken.
        for (const Rule& rule : rules)
            if (Count(rule.countOfFaults) != 0)
                return QLatin1String(rule.what);
        if (const QString cleared = ClearingsBroken(); !cleared.isEmpty())
            return cleared;
        // The program's own check of its balances; it answers 0 when it has nothing to report.
        if (Call(QStringLiteral("ae_balance_check"), {}).ToInt() != 0)
            return QStringLiteral("ae_balance_check");
        // Each account's balance as the program reads it is the sum of its lines.
        for (auto it = FAccounts.cbegin(); it != FAccounts.cend(); ++it) {
            // A fresh call for each account, so no parameter value carries over from the one
            // before.
            lw::db::StoredProc balance(Connection());
            balance.SetProcedureName(QStringLiteral("ae_chart_of_accounts_getbalance"));
            balance.Refresh();
            balance.ParamByName(QStringLiteral("@account_id")).Value = it.value();
            // The day after the run's date, so that entries dated today are counted.
            balance.ParamByName(QStringLiteral("@dt")).Value = Variant::FromDate(FToday + 1);
            lw::db::RecordSetPtr set = balance.Open();
            set->First();
            // Accounts that grow on the credit side have their sign turned: 100 in debits and 300
            // in credits give -200, shown as 200. Drafts count too, as only STATUS is asked for,
            // not the posting date.
            const Currency expected =
                Scalar(QStringLiteral("SELECT CAST(COALESCE(MONEY_SUM(CASE a.PLUS_SIDE WHEN 'C' THEN -1 ELSE 1 END"
                                      " * (COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0))), 0) AS MONEY) FROM AE_GJ_LINES l"
                                      " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                      " WHERE h.STATUS = 1 AND l.ACCOUNT_ID = :A"),
                       {it.value()})
                    .ToCurrency();
            if (set->Fields(0).Value().ToCurrency() != expected)
                return QStringLiteral("the balance of account %1").arg(it.key());
        }
        // A bill is paid exactly when its live vendor payments cover it.
        const lw::db::RecordSetPtr bills = [&] {
            // The expected answer is 1 when the bill's entry is live, its amount is above 0 and
            // its live payments (type 4) reach the larger of the bill's amount and its entry's
            // debits. A bill of 100 whose draft gained a pair of lines of 50 is thus paid at 150,
            // not at 100.
            lw::db::Command command(Connection());
            command.SetCommandText(QStringLiteral(
                "WITH RECURSIVE chain(ORIGINAL, ID, DEPTH) AS (SELECT ID, ID, 0 FROM AE_GJ_HEADERS WHERE REVERSAL_OF IS NULL"
                " UNION ALL SELECT chain.ORIGINAL, h.ID, chain.DEPTH + 1 FROM chain JOIN AE_GJ_HEADERS h ON h.REVERSAL_OF = chain.ID),"
                " live AS (SELECT o.ID FROM AE_GJ_HEADERS o JOIN chain c ON c.ORIGINAL = o.ID WHERE o.STATUS = 1"
                " GROUP BY o.ID HAVING MAX(c.DEPTH) % 2 = 0)"
                " SELECT b.ID, CASE WHEN h.ID IN (SELECT ID FROM live) AND b.AMOUNT > 0 AND (SELECT COALESCE(SUM(a.AMOUNT), 0)"
                " FROM AE_ADJUSTMENTS a WHERE a.SOURCE_ENTRY_ID = h.ID AND a.STATUS = 1 AND a.ADJUSTMENT_TYPE = 4) >= MAX(b.AMOUNT,"
                " (SELECT COALESCE(SUM(l.DEBIT), 0) FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID))"
                " THEN 1 ELSE 0 END FROM AE_BILLS b JOIN AE_GJ_HEADERS h ON h.ID = b.OPERATION_ID"));
            return command.Open();
        }();
        // Compares the program's answer for each bill, paid or not, with the one worked out above.
        for (bills->First(); !bills->Eof(); bills->Next())
            if (Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", bills->Fields(0).Value()}}).ToInt()
                != bills->Fields(1).Value().ToInt())
                return QStringLiteral("bill %1 paid or not").arg(bills->Fields(0).Value().ToInt());
        // Each customer's balance is their receivable lines, each vendor's their payable lines.
        for (const auto& [kind, person, type, sign] : {std::tuple{"CDECustomer", "C", "R", 1}, std::tuple{"CDEVendor", "V", "P", -1}}) {
            // `sign` turns debits less credits into the person's balance. A customer owes, so it
            // stays; a vendor is owed, so 200 in debits and 500 in credits give -300 times -1,
            // which is 300.
            lw::db::StoredProc balances(Connection());
            balances.SetProcedureName(QStringLiteral("de_person_balance"));
            balances.Refresh();
            balances.ParamByName(QStringLiteral("@PersonClassName")).Value = QString::fromLatin1(kind);
            lw::db::RecordSetPtr set = balances.Open();
            for (set->First(); !set->Eof(); set->Next()) {
                // A line's own person comes before the header's, which matters for journal
                // documents that name two persons. Plain SUM is enough here: the counts near the
                // money range go to inventory and equity, not to receivables or payables.
                const Currency expected =
                    Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) * %1 AS MONEY)"
                                          " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                          " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1"
                                          " AND COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) = :P AND a.TYPE = '%2'")
                               .arg(sign)
                               .arg(QLatin1String(type)),
                           {set->Fields(0).Value()})
                        .ToCurrency();
                if (set->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency() != expected)
                    return QStringLiteral("the balance of %1 %2").arg(QLatin1String(person)).arg(set->Fields(0).Value().ToInt());
            }
        }
        // Each control account (receivables, payables) equals the sum of its persons' balances.
        for (const auto& [type, classes, sign] : {std::tuple{"R", QStringList{QStringLiteral("CDECustomer")}, 1},
                                                  std::tuple{"P", QStringList{QStringLiteral("CDEVendor"), QStringLiteral("CDEPayee")}, -1}}) {
            // Taken from the accounts without asking for a person. A line whose person the
            // procedure does not list would count here but in no person's balance, and the two
            // would differ.
            const Currency control =
                Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) * %1 AS MONEY)"
                                      " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                      " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND a.TYPE = '%2'")
                           .arg(sign)
                           .arg(QLatin1String(type)))
                    .ToCurrency();
            Currency persons;
            for (const QString& personClass : classes) {
                // Payables need both classes, vendors and payees, because the person rule above
                // allows either kind on a payable line.
                lw::db::StoredProc balances(Connection());
                balances.SetProcedureName(QStringLiteral("de_person_balance"));
                balances.Refresh();
                balances.ParamByName(QStringLiteral("@PersonClassName")).Value = personClass;
                lw::db::RecordSetPtr set = balances.Open();
                for (set->First(); !set->Eof(); set->Next())
                    persons = persons + set->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency();
            }
            if (control != persons)
                return QStringLiteral("control account %1 differs from its persons' balances").arg(QLatin1String(type));
        }
        // An empty text means that stock and books agree; otherwise it says what differs.
        if (const QString stock = lw::test::StockOffTheBooks(Connection()); !stock.isEmpty())
            return QStringLiteral("stock off the books: ") + stock;
        // RunSteps reads the empty string as all well, so a new check has to answer a text that is
        // not empty when it fails.
        return QString();
    }

    // Holds the backup file. QTemporaryDir deletes the directory when the test object goes.
    QTemporaryDir FFiles;
    // The digest of the books at the last backup; empty until there is one, which is how
    // ActRestore knows that it must back up first.
    QString FBackupDigest;
    // Counts the actions of the first test, whose lambda picks the kind of action by it. RunSteps
    // keeps its own count and does not pass it on.
    int FStep = 0;

    // A physical adjustment of a random stocked item as its window posts it: the count's
    // value between the item's inventory asset account and equity, then the journal row
    // of the same cost under the entry. Now and then the value is near the money range:
    // half the room the inventory and equity balances leave, so counts pile up towards
    // the edge without passing it.
    QString PhysicalAdjustment()
    {
        const int branch = Any(QStringLiteral("SELECT ID FROM DE_BRANCH_INVENTORY_ITEMS"));
        if (!branch)
            return QStringLiteral("physical adjustment (no stock)");
        // Reads one column or SQL expression of the drawn stock row. The text goes into the
        // statement as it is, so it must be written in the code. The outer join keeps items
        // without a performer record, whose cost then reads as 0.
        const auto item = [&](const char* column) {
            return Scalar(QStringLiteral("SELECT %1 FROM DE_BRANCH_INVENTORY_ITEMS B JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID"
                                         " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                                         " LEFT JOIN DE_PERFORMER_INFOS P ON P.ID = V.PERFORMER_INFO_ID WHERE B.ID = :B")
                              .arg(QLatin1String(column)),
                          {branch});
        };
        const bool in = Pick(0, 1) == 1;
        const int64_t quantity = Pick(1, 20);
        // Quantity times purchase cost: 4 pieces at 12.50 give 50. It stays positive for both
        // directions; the sign is put on when the operation is opened.
        Currency value = Currency::FromInt(int(quantity)) * item("COALESCE(P.PURCHASE_COST, 0)").ToCurrency();
        // One count in four replaces the item's cost with a value near the range, so an item
        // without a cost can be counted this way too.
        const bool nearRange = Pick(0, 3) == 0;
        if (nearRange) {
            // Raw balances, debits less credits, of the inventory accounts and of equity.
            const auto net = [&](const QString& where) {
                // Answers the raw 64-bit figure rather than Currency, because the room below is
                // worked out in raw units.
                return Scalar(QStringLiteral("SELECT COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) FROM AE_GJ_LINES l"
                                             " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN CHART_OF_ACCOUNTS a"
                                             " ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND ") + where)
                    .ToInt64();
            };
            // Both sides matter, since a count moves inventory and equity by the same amount and
            // whichever is nearer its limit sets the room.
            const int64_t inventory = net(QStringLiteral("a.TYPE = '%1'").arg(QLatin1String(codes::InventoryAsset)));
            const int64_t equity = net(QStringLiteral("a.TYPE = '%1'").arg(QLatin1String(codes::Equity)));
            // Stock in debits inventory and credits equity; stock out the reverse.
            const int64_t used = in ? std::max({int64_t(0), inventory, -equity}) : std::max({int64_t(0), -inventory, equity});
            // Half of what is left. From empty balances the first count takes about 4.6e18 of
            // 9.2e18, the next in the same direction about 2.3e18, and so on. As `used` is at
            // least 0, the subtraction cannot overflow.
            const int64_t room = (std::numeric_limits<int64_t>::max() - used) / 2;
            // Repeated halving makes the room small in the end. Below a million units the value
            // would no longer be near the range, so the step is passed over.
            if (room <= Currency::FromInt(1000000).Raw())
                return QStringLiteral("physical adjustment near the range (no room)");
            value = Currency::FromRaw(room);
        }
        // A count worth nothing would give an entry of zero, so none is opened.
        if (value == Currency())
            return QStringLiteral("physical adjustment (no cost)");
        const Variant rule = Scalar(QStringLiteral("SELECT ID FROM AE_BUSINESS_RULES WHERE OPERATION_NAME = 'Physical_Adjustment'"));
        // Positive for stock in, negative for stock out. The account comes from the item itself,
        // while the other side is 3100.
        Call(QStringLiteral("ae_br_operation_open"),
             {{"rule_id", rule}, {"amount", in ? value : -value}, {"description", QStringLiteral("Physical Adjustment Operation")},
              {"source_acc_id", item("V.INVENTORY_ASSETS_ACCOUNT_ID")}, {"dest_acc_id", Account("3100")}, {"source_id", item("I.ID")},
              {"source_number", item("I.NUMBER")}});
        // Not wrapped in a try, unlike ActNearTheRange: the value was chosen to fit, so an error
        // raised here fails the run.
        const int entry = Call(QStringLiteral("ae_br_operation_post"), {{"entry_date", Variant::FromDate(FToday)}, {"branch_id", 1}, {"login_id", 1}})
                              .ToInt();
        if (entry <= 0)
            return QStringLiteral("physical adjustment refused: %1").arg(entry);
        // Written after the entry because the row carries its id, and with the same value, so that
        // stock and ledger agree.
        RecordCount(entry, branch, in, quantity, value);
        return QStringLiteral("physical adjustment %1 %2 of %3").arg(in ? "in" : "out").arg(value.ToString()).arg(branch);
    }

    // The inventory journal's row of a count posted as entry: quantity in or out, at value.
    void RecordCount(int entry, int branch, bool in, int64_t quantity, const Currency& value)
    {
        // The quantity goes into either the in or the out column and the other gets 0. The cost is
        // positive both ways, so the column alone tells the direction.
        Exec(QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID, COMPANY_ID,"
                            " TRANS_RATIO, TOTAL_COST, OPERATION_ID) VALUES (:D, :I, :O, :B, 1, 1, :C, :E)"),
             {Variant::FromDate(FToday), in ? Currency::FromInt(int(quantity)) : Currency(), in ? Currency() : Currency::FromInt(int(quantity)),
              branch, value, entry});
    }

    // Runs the steps from the seed (LEDGER_SEED runs another), checking every invariant after each.
    void RunSteps(uint64_t defaultSeed, int steps, const std::function<QString()>& act)
    {
        // The variable replaces the seed of whichever test runs, so a replay should select the
        // test that failed. Text that is not a number becomes 0.
        const uint64_t seed = qEnvironmentVariableIsSet("LEDGER_SEED") ? qEnvironmentVariable("LEDGER_SEED").toULongLong() : defaultSeed;
        FRandom.seed(seed);
        QStringList done;
        // The books must be right before the first action, or its failure would be blamed on that
        // action.
        ASSERT_EQ(Broken(), QString());
        for (int step = 0; step < steps; ++step) {
            try {
                // The text is added once the action has returned, so when one raises, the list
                // ends with the action before it.
                done << act();
            } catch (const lw::Exception& e) {
                // An action that expects a refusal handles it itself, so whatever arrives here was
                // not expected. FAIL leaves the method and ends the run.
                FAIL() << "seed " << seed << " (replay with LEDGER_SEED=" << seed << "), step " << step << " raised: "
                       << e.Message().toStdString() << "\n" << done.join(QLatin1Char('\n')).toStdString();
            }
            // Checked after each step, not at the end, so the last action in the list is the one
            // that broke the rule.
            const QString broken = Broken();
            ASSERT_TRUE(broken.isEmpty()) << "seed " << seed << " (replay with LEDGER_SEED=" << seed << "), after step " << step << ": "
                                          << broken.toStdString() << "\n" << done.join(QLatin1Char('\n')).toStdString();
        }
    }

    // Seeded by RunSteps before the first action; drawing earlier would not follow the seed.
    std::mt19937_64 FRandom;
    lw::TDateTime FToday = 0;
    // Account number to id, filled by SetUp.
    QMap<QString, int> FAccounts;
};

TEST_F(LedgerPropertyTest, RandomActionsKeepTheBooksRight)
{
    // A restore here races a second connection against the embedded server's file swap; a
    // PostgreSQL restore ends the program's own sessions instead, and has tests of its own.
    const bool restores = !lw::test::TestBackendIsPostgreSql();
    // The step count and the seed belong together: another number of steps keeps the same
    // beginning, while another choice of actions changes the whole run.
    RunSteps(20261215, 250, [this, restores] {
        const int step = FStep++;
        // Steps count from 0. With restores on, steps 24, 49, 74 and so on back up or restore.
        // Steps 9, 19, 29 and so on work near the range, except where both fall together, as at
        // 49, when the restore goes first. Without restores, step 49 works near the range and step
        // 24 is an ordinary action.
        return restores && step % 25 == 24 ? ActRestore() : step % 10 == 9 ? ActNearTheRange() : Act();
    });
}

// The stock kept on the books through counts, some near the money range, among the
// ordinary actions (voids and reversals of the counts' entries included).
TEST_F(LedgerPropertyTest, PhysicalAdjustmentsKeepTheStockOnTheBooks)
{
    // About one step in three is a count. The others come from Act(), whose voids and reversals
    // can draw the counts' entries.
    RunSteps(20261217, 150, [this] { return Pick(0, 2) == 0 ? PhysicalAdjustment() : Act(); });
}

}  // namespace
