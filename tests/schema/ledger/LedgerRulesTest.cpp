// The ledger's state rules through the real procedure calls on the demo database:
// each refused call answers its code and leaves every table as it was.
#include "schema/ledger/Ledger.h"
#include "schema/ledger/LedgerSupport.h"
#include "codes/LedgerCodes.h"
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"

#include <functional>
#include <map>
#include <tuple>
#include <ostream>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using Args = QVector<std::pair<const char*, Variant>>;

// Drives the ledger's procedures the way their callers do and checks what they answer, what they
// write and what they leave alone. Call() runs a procedure by name; the helpers built on it write
// entries, payments, deposits, reconciliations and documents, and hand back the ids that later
// steps need. Balances are read through procedures too. Refusals are checked by comparing a digest
// of the database before and after, and the books by BooksBroken() or test::BooksAgree(). Where
// one test runs several variants, a transaction rolled back at the end lets each start from the
// same data.
class LedgerRulesTest : public test::DatabaseTest {
protected:
    // The date is read once, so entries and balances of one test share a day even if midnight
    // passes while it runs.
    void SetUp() override
    {
        OpenDatabase({.Demo = true});
        FToday = Today();
    }

    // Calls a procedure; answers its return value, or the output parameter `output` names.
    Variant Call(const QString& proc, const Args& args, const char* output = nullptr)
    {
        db::StoredProc call(Connection());
        call.SetProcedureName(proc);
        // The procedure is named first, then refreshed, then given its parameters by name. The
        // direct calls elsewhere in this class keep the same order.
        call.Refresh();
        for (const auto& [name, value] : args)
            call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        // An output parameter has to be marked before the call runs. It is marked as input and
        // output, so it may also be given a value in `args`.
        if (output)
            call.ParamByName(QLatin1Char('@') + QLatin1String(output)).Direction = db::ParamDirection::InputOutput;
        call.ExecProc();
        return output ? call.ParamByName(QLatin1Char('@') + QLatin1String(output)).Value : call.ReturnValue();
    }

    // Searches by account number without a company. The tests that add a second chart use numbers
    // the demo does not have, so a number still leads to one account.
    int Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)}).ToInt();
    }
    int Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToInt();
    }
    // Asks for the balance as of tomorrow, so entries dated today, as the helpers write them, are
    // counted. The procedure answers a record set, not a return value, which is why Call() is not
    // used. Drafts count as well: several tests see a balance move before anything is posted.
    Currency Balance(const char* number)
    {
        db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("ae_chart_of_accounts_getbalance"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@account_id")).Value = Account(number);
        call.ParamByName(QStringLiteral("@dt")).Value = Variant::FromDate(FToday + 1);
        db::RecordSetPtr set = call.Open();
        set->First();
        return set->Fields(0).Value().ToCurrency();
    }
    // Answers 1 when the one entry passed was posted. Entries from Entry() and the helpers built
    // on it stay drafts until this is called.
    int Post(int entry)
    {
        return Call(QStringLiteral("ae_br_post_entries"), {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", entry}}).ToInt();
    }
    // A two-line entry of the company (unposted): debit one account, credit another.
    int Entry(const char* debit, const char* credit, Currency amount, const char* type = codes::JournalEntry, int person = 0,
              const char* personType = nullptr)
    {
        // A person of 0 leaves both subaccount fields Null. Tests that go on to compare the books
        // with the persons' balances must name a person when a line touches receivables or
        // payables.
        const int id = Call(QStringLiteral("ae_gjh_add"),
                            {{"BRANCH_ID", 1},
                             {"ENTRY_DATE", Variant::FromDate(FToday)},
                             {"DESCRIPTION", "Test entry"},
                             {"OPERATION_TYPE", type},
                             {"SUBACCOUNT_ID", person ? Variant(person) : Variant::Null()},
                             {"SUBACCOUNT_TYPE", personType ? Variant(personType) : Variant::Null()}})
                           .ToInt();
        EXPECT_GT(id, 0);
        // The side a line does not use is Null, not zero. With a zero amount both lines are still
        // written, which is how a reconciliation without a difference is made.
        Line(id, debit, amount, Variant::Null());
        Line(id, credit, Variant::Null(), amount);
        return id;
    }
    // Answers the new line's id, or -1 when the line is refused. A balance that would leave the
    // money range raises an error instead.
    int Line(int entry, const char* account, const Variant& debit, const Variant& credit)
    {
        return Call(QStringLiteral("ae_gjd_add"),
                    {{"OPERATION_ID", entry}, {"ACCT_ID", Account(account)}, {"DEBIT_AMT", debit}, {"CREDIT_AMT", credit}})
            .ToInt();
    }
    // A customer payment into undeposited funds; answers its entry.
    int Receive(Currency amount, int* check = nullptr)
    {
        // The procedure hands back the id of the check register row, not of the ledger entry. The
        // entry is looked up from it, and a caller that wants to deposit the check asks for the
        // check's id as well.
        const Variant id = Call(QStringLiteral("ae_br_receive_payments"),
                                {{"CHECK_NUMBER", "77"}, {"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)},
                                 {"PAYER_ID", Person("C-ALDER")}, {"PAYER_TYPE", codes::Customer}, {"AMOUNT", amount},
                                 {"PAYER_ACCOUNT_ID", Account("1200")}, {"EFFECTING_ACCOUNT", Account("1050")}},
                                "check_register_id");
        if (check)
            *check = id.ToInt();
        return EntryOfCheck(id.ToInt());
    }
    int EntryOfCheck(int check)
    {
        return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C"), {check}).ToInt();
    }
    // Deposits payments the way the check register does: one "DT" entry, each check's
    // deposit mark and its deposit link.
    int Deposit(const QVector<std::pair<int, Currency>>& checks)
    {
        Currency total;
        for (const auto& c : checks)
            total = total + c.second;
        // The entry is written first because the links need its id. It moves the checks' sum from
        // undeposited funds (1050) to the bank (1010): for checks of 100 and 40 it is one entry of
        // 140.
        const int deposit = Entry("1010", "1050", total, codes::Deposit);
        for (const auto& [check, amount] : checks) {
            // The mark has to come before the link, since a deposit link from a check that is not
            // marked deposited is refused.
            EXPECT_EQ(Call(QStringLiteral("ae_check_deposit"), {{"CHECK_ID", check}, {"DEPOSITED_DATE", Variant::FromDate(FToday)}}).ToInt(), 0);
            EXPECT_GT(Adjust(codes::DepositAdjustment, amount, EntryOfCheck(check), deposit), 0);
        }
        return deposit;
    }
    // Links two entries: the charge, bill or check is the source, and the payment or deposit is
    // the destination. Answers the link's id, or -1 when it is refused. For deposits the amount
    // must be the whole check.
    int Adjust(int type, Currency amount, int source, int destination)
    {
        return Call(QStringLiteral("ae_adjustment_add"), {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", type}, {"AMOUNT", amount},
                                                          {"SOURCE_ENTRY_ID", source}, {"DEST_ENTRY_ID", destination},
                                                          {"ENTRY_DATE", Variant::FromDate(FToday)}})
            .ToInt();
    }
    int Void(int entry) { return Call(QStringLiteral("ae_br_void_entry"), {{"branch_id", 1}, {"operation_id", entry}}).ToInt(); }
    // Answers the id of the new reversing entry, which can itself be passed to Reverse() to
    // restore the original. It is -1 when the entry may not be reversed and -2 when it already has
    // a live reversal.
    int Reverse(int entry) { return Call(QStringLiteral("ae_br_reverse_entry"), {{"operation_id", entry}}).ToInt(); }
    // Answers 0 when nothing was cleared. Here 0 is the refusal, unlike most of the other calls,
    // which refuse with -1.
    int Clear(int entry, int reconciliation)
    {
        return Call(QStringLiteral("ae_br_clear_check"), {{"operation_id", entry}, {"reconciliation_operation_id", reconciliation}})
            .ToInt();
    }
    // 100.00 from equity into the bank.
    int BankEntry() { return Entry("1010", "3100", Money("100")); }
    // A bank reconciliation without a difference.
    int Reconciliation() { return Entry("1010", "5900", Currency(), codes::BankReconciliation); }
    // A bank entry cleared by a reconciliation; answers the entry.
    int ClearedBankEntry()
    {
        // The entry is cleared without being posted, so it can also serve as a cleared draft.
        const int e = BankEntry();
        Clear(e, Reconciliation());
        return e;
    }
    // A 20.00 charge to the demo customer.
    int CustomerCharge() { return Entry("1200", "4100", Money("20"), codes::JournalEntry, Person("C-ALDER"), codes::Customer); }
    // A payment of 300.00 deposited alone; answers its entry, and its check in `check`.
    int DepositedPayment(int* check = nullptr)
    {
        int c = 0;
        const int e = Receive(Money("300"), &c);
        // The check is the deposit's only one, so taking it out would empty the deposit.
        Deposit({{c, Money("300")}});
        if (check)
            *check = c;
        return e;
    }
    // A payment of 300.00 marked deposited with no deposit entry; answers its entry.
    int PaymentMarkedDeposited()
    {
        int c = 0;
        const int e = Receive(Money("300"), &c);
        // Sets the mark and stops there. The tests use this state to try a deposit link that is
        // wrong in one other respect, such as its target or its amount.
        Call(QStringLiteral("ae_check_deposit"), {{"CHECK_ID", c}, {"DEPOSITED_DATE", Variant::FromDate(FToday)}});
        return e;
    }
    // A posted deposit whose only check (of 300.00) was taken out again; answers the deposit.
    int EmptiedPostedDeposit()
    {
        int c = 0;
        Receive(Money("300"), &c);
        const int d = Deposit({{c, Money("300")}});
        // Posting has to come before the check is taken out. A draft deposit is voided when its
        // last check leaves, while a posted one stays and gets a correcting entry, which is the
        // state wanted here.
        Post(d);
        Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", c}});
        return d;
    }

    // The demo's rent bill, its entry and the posted vendor check that paid it.
    int RentBill() { return Scalar(QStringLiteral("SELECT ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt(); }
    int RentCheck() { return Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1001'")).ToInt(); }
    // Reads the status as the bill procedure reports it: 1 for an open bill and 2 for a paid one.
    int BillStatus(int bill)
    {
        db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("ae_bill_header_get_by_id"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@ID")).Value = bill;
        db::RecordSetPtr set = call.Open();
        set->First();
        return set->FieldByName(QStringLiteral("STATUS")).Value().ToInt();
    }

    // Amounts are parsed from text, so values such as 505.63 are exact and do not pass through a
    // floating-point number.
    static Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

    // A multi-line check to an employee as the write-check window writes it: the bank's
    // credit of the amount, then one expense line; answers its entry.
    int SplitCheck(Currency amount, Currency expense)
    {
        const int e = Call(QStringLiteral("ae_br_write_check_ep_open"),
                           {{"branch_id", 1}, {"type", codes::Employee}, {"pay_to_the_order_id", Employee()},
                            {"entry_date", Variant::FromDate(FToday)}, {"amount", amount}})
                          .ToInt();
        // The bank's credit is written before the expense line. The expense is passed separately,
        // so a caller can leave a part of the check uncovered.
        EXPECT_EQ(SplitCheckLine(e, "C", "1010", amount), 0);
        EXPECT_EQ(SplitCheckLine(e, "D", "5100", expense), 0);
        return e;
    }
    // Writes one line to side "C" (credit) or "D" (debit). It answers 0 when the line was written
    // and -1 when it was refused.
    int SplitCheckLine(int entry, const char* side, const char* account, Currency amount)
    {
        return Call(QStringLiteral("ae_br_write_check_ep_detail"),
                    {{"branch_id", 1}, {"operation_id", entry}, {"plus_side", side}, {"account_id", Account(account)}, {"amount", amount}})
            .ToInt();
    }
    int Employee() { return Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_PERSONS WHERE PERSON_TYPE = 'E'")).ToInt(); }
    // A physical adjustment of the inventory asset against equity, opened for this connection.
    void OpenOperation(Currency amount)
    {
        // The operation is held for the connection between this call and PostOperation(), which
        // passes no id. The two have to run in this order on the same connection. It moves the
        // amount between the inventory account 1300 and the equity account 3000.
        Call(QStringLiteral("ae_br_operation_open"),
             {{"rule_id", Scalar(QStringLiteral("SELECT ID FROM AE_BUSINESS_RULES WHERE OPERATION_NAME = 'Physical_Adjustment'"))},
              {"amount", amount}, {"description", "Count"}, {"source_acc_id", Account("1300")}, {"dest_acc_id", Account("3000")}});
    }
    // Posts what OpenOperation() opened last and answers the new entry's id, or -1 for a date
    // outside the range.
    int PostOperation(const Variant& date)
    {
        return Call(QStringLiteral("ae_br_operation_post"), {{"entry_date", date}, {"branch_id", 1}, {"login_id", 1}}).ToInt();
    }

    // A person's balance as "de_person_balance" answers it.
    Currency PersonBalance(const char* personClass, int person)
    {
        // The procedure lists the balances of a whole class of persons, and the person is then
        // located in that list. A person who is not listed counts as zero, so a wrong class name
        // and a settled account look the same here.
        db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("de_person_balance"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@PersonClassName")).Value = QString::fromLatin1(personClass);
        db::RecordSetPtr set = call.Open();
        set->First();
        return set->Locate(QStringLiteral("PERSON_ID"), person) ? set->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency()
                                                                 : Currency();
    }
    int Document(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = :N"), {QString::fromLatin1(number)}).ToInt();
    }
    // Runs "Commit" or "Uncommit" on a document and answers 1 when it was done. A missing account
    // or an amount out of range comes back as an error, not as a number.
    int Perform(int document, const char* action)
    {
        return Call(QStringLiteral("de_document_perform_action"), {{"document_id", document}, {"action", action}}).ToInt();
    }
    // An open invoice of a customer: its common record's id.
    int Invoice(const char* number, int company, int customer, Currency subtotal, Currency tax)
    {
        // The total is the subtotal plus the tax, and the status 1 makes the document open, ready
        // for "Commit". The customer's company is not compared with the document's, which one test
        // uses.
        Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT, DOC_STATUS_ID)"
                            " VALUES ('CDEInvoice', :N, :D, :P, :C, :T, 1)"),
             {QString::fromLatin1(number), Variant::FromDate(FToday), customer, company, subtotal + tax});
        const int document = Document(number);
        // The invoice's own row refers to the common record. Callers get the common record's id,
        // so one that adds invoice lines has to look up the row written here first.
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (DOCUMENT_ID, SUBTOTAL, TAX_AMOUNT) VALUES (:D, :S, :T)"), {document, subtotal, tax});
        return document;
    }

    // Why the books disagree, empty when they agree: every entry balanced, no negative
    // line, each receivable and payable line on a person of the account's kind, and the
    // control accounts equal to the sums of their persons' balances.
    QString BooksBroken()
    {
        // The checks run in turn and the first failure is returned as text, so a failed comparison
        // with an empty string shows the reason.
        if (Call(QStringLiteral("ae_balance_check"), {}).ToInt() != 0)
            return QStringLiteral("ae_balance_check");
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE DEBIT < 0 OR CREDIT < 0")).ToInt() != 0)
            return QStringLiteral("a negative line");
        // Receivables belong to customers alone, while payables are shared by vendors and payees.
        // The payable control account therefore has to equal the balances of two classes added
        // together.
        for (const auto& [type, kinds, classes] : {std::tuple{"R", "'C'", QStringList{QStringLiteral("CDECustomer")}},
                                                   std::tuple{"P", "'V', 'O'", QStringList{QStringLiteral("CDEVendor"), QStringLiteral("CDEPayee")}}}) {
            // A line's own person comes before the one in the header. The LEFT JOIN keeps lines
            // that have no person, and the COALESCE turns their missing kind into an empty string.
            // Without it, NULL NOT IN (...) would be unknown and exactly those lines would not be
            // counted.
            const int orphans = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                                      " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                                      " LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                                                      " WHERE h.STATUS = 1 AND a.TYPE = '%1' AND COALESCE(p.PERSON_TYPE, '') NOT IN (%2)")
                                           .arg(QLatin1String(type), QLatin1String(kinds)))
                                    .ToInt();
            if (orphans != 0)
                return QStringLiteral("%1 line(s) of type %2 without their person").arg(orphans).arg(QLatin1String(type));
            // Sums debits less credits over live entries. The outer COALESCE gives zero when there
            // are no such lines, so an empty account compares as 0 and not as Null.
            Currency control = Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS MONEY)"
                                                     " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                                     " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND a.TYPE = '%1'")
                                              .arg(QLatin1String(type)))
                                   .ToCurrency();
            // Payables grow on the credit side while a person's balance is given as what is owed.
            // An unpaid bill of 1,850.00 sums to -1850 here and has to be turned to 1850 before
            // the two are compared.
            if (QLatin1String(type) == QLatin1String("P"))
                control = -control;
            Currency persons;
            for (const QString& personClass : classes) {
                db::StoredProc call(Connection());
                call.SetProcedureName(QStringLiteral("de_person_balance"));
                call.Refresh();
                call.ParamByName(QStringLiteral("@PersonClassName")).Value = personClass;
                db::RecordSetPtr set = call.Open();
                for (set->First(); !set->Eof(); set->Next())
                    persons = persons + set->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency();
            }
            // Compares the account's total with the persons' total. A line posted to the right
            // account under the wrong person of the same class leaves both totals equal and has to
            // be checked through PersonBalance().
            if (control != persons)
                return QStringLiteral("control account %1 is %2, its persons %3").arg(QLatin1String(type), control.ToString(), persons.ToString());
        }
        return QString();
    }

    TDateTime FToday = 0;
};

// Goes through a table of calls that must be refused. Each case first builds a valid state, then
// makes one call that breaks a single rule, and the loop below checks the answer and that nothing
// was written.
TEST_F(LedgerRulesTest, RefusedCallsAnswerTheirCodeAndChangeNothing)
{
    // `arrange` has two stages: running it prepares the state, and what it returns makes the
    // refused call. The split lets the loop take its digest between the two, so the accepted
    // preparation is not mistaken for a change made by the refusal.
    struct Case {
        const char* what;
        // The accepted calls before; answers the refused call's answer.
        std::function<std::function<int()>()> arrange;
        // The code depends on the procedure. Clearing a check, voiding through the register and
        // unapplying a link refuse with 0; the others here refuse with -1, or with -2 for an entry
        // that already has its reversal.
        int refused;
        bool booksAgree = false;   // the arranged books agree (every entry balanced, persons named)
    };
    // The inner lambdas capture by copy because the ids are locals of the outer one and are gone
    // when the refused call runs. A reference capture there would read dead variables.
    const Case cases[] = {
        {"void the original of a reversal",
         [&] { const int e = BankEntry(); Post(e); Reverse(e); return [=, this] { return Void(e); }; }, -1},
        {"void a reversal",
         [&] { const int e = BankEntry(); Post(e); const int r = Reverse(e); return [=, this] { return Void(r); }; },
         -1},
        {"reverse an entry that has its reversal",
         [&] { const int e = BankEntry(); Post(e); Reverse(e); return [=, this] { return Reverse(e); }; }, -2},
        {"reverse a deposit holding a check",
         [&] { int c = 0; Receive(Money("300"), &c); const int d = Deposit({{c, Money("300")}}); return [=, this] { return Reverse(d); }; },
         -1},
        {"void a deposit holding checks",
         [&] {
             // Two checks, so the refusal is shown for a deposit with several links and not just
             // for one with a single check.
             int a = 0, b = 0;
             Receive(Money("100"), &a);
             Receive(Money("40"), &b);
             const int d = Deposit({{a, Money("100")}, {b, Money("40")}});
             return [=, this] { return Void(d); };
         },
         -1},
        {"void a deposited payment", [&] { const int e = DepositedPayment(); return [=, this] { return Void(e); }; }, -1},
        {"void a deposited check through the register",
         [&] {
             int c = 0;
             DepositedPayment(&c);
             return [=, this] { return Call(QStringLiteral("ae_br_check_void"), {{"check_id", c}}).ToInt(); };
         },
         0},
        {"reverse a deposited payment", [&] { const int e = DepositedPayment(); return [=, this] { return Reverse(e); }; }, -1},
        {"unapply a deposit link",
         [&] {
             // Uses a deposit link the demo already has, so nothing is prepared. Such a link is
             // taken back by undepositing the check, not by unapplying it.
             const int link = Scalar(QStringLiteral("SELECT ID FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3")).ToInt();
             return [=, this] { return Call(QStringLiteral("ae_adjustment_unapply"), {{"adjustment_id", link}}).ToInt(); };
         },
         0},
        {"deposit a deposited payment again",
         [&] {
             // The payment already sits in its first deposit. The second deposit entry is valid
             // and has the right amount, so the refusal can come only from the check being used
             // twice.
             const int e = DepositedPayment();
             const int second = Entry("1010", "1050", Money("300"), codes::Deposit);
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("300"), e, second); };
         },
         -1},
        {"undeposit a payment that is not deposited",
         [&] {
             int c = 0;
             Receive(Money("300"), &c);
             return [=, this] { return Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", c}}).ToInt(); };
         },
         -1},
        {"void the correction that undeposited a check from a posted deposit",
         [&] {
             // Taking the check out of a posted deposit writes a correcting entry of type 'UD'.
             // The highest id of that type is the one just written. Voiding it would put the money
             // back into a deposit that no longer holds the check.
             EmptiedPostedDeposit();
             const int correction = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'UD'")).ToInt();
             return [=, this] { return Void(correction); };
         },
         -1},
        {"a deposit link into an entry that is no deposit",
         [&] {
             // The check is marked and the amount fits. What is wrong is the target, an ordinary
             // journal entry with the same two accounts as a deposit.
             const int e = PaymentMarkedDeposited();
             const int journal = Entry("1010", "1050", Money("300"));
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("300"), e, journal); };
         },
         -1},
        {"a deposit link from a check not marked deposited",
         [&] {
             // The reverse of the case above: the target is a proper deposit, but the check was
             // not marked deposited first.
             const int e = Receive(Money("300"));
             const int deposit = Entry("1010", "1050", Money("300"), codes::Deposit);
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("300"), e, deposit); };
         },
         -1},
        {"clear a deposited payment",
         [&] {
             // The payment's money reached the bank through the deposit, so the reconciliation
             // would have to clear the deposit entry and not the payment behind it.
             const int e = DepositedPayment();
             const int rec = Reconciliation();
             return [=, this] { return Clear(e, rec); };
         },
         0},
        {"undeposit an entry that is no deposit",
         [&] {
             const int e = BankEntry();
             return [=, this] { return Call(QStringLiteral("ae_br_undeposit"), {{"operation_id", e}}).ToInt(); };
         },
         -1},
        {"apply more than the payment holds",
         [&] {
             // The payment holds 10.00 and the charge is 20.00, so the amount asked for is beyond
             // both.
             const int charge = CustomerCharge();
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(codes::CustomerPaymentAdjustment, Money("1000000"), charge, payment); };
         },
         -1},
        {"apply more than the charge still owes",
         [&] {
             // 15.00 of the 20.00 charge is paid, which leaves 5.00. The new payment does hold the
             // 10.00 asked for, so the limit tested is what the charge still owes.
             const int charge = CustomerCharge();
             Adjust(codes::CustomerPaymentAdjustment, Money("15"), charge, Receive(Money("15")));
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(codes::CustomerPaymentAdjustment, Money("10"), charge, payment); };
         },
         -1},
        {"apply an entry to itself",
         [&] { const int e = Entry("1200", "4100", Money("20")); return [=, this] { return Adjust(1, Money("5"), e, e); }; }, -1},
        {"an unknown adjustment type",
         [&] {
             // The amount of 5.00 fits both the charge and the payment, which leaves the type as
             // the reason for the refusal.
             const int charge = Entry("1200", "4100", Money("20"));
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(77, Money("5"), charge, payment); };
         },
         -1},
        {"a zero adjustment",
         [&] {
             const int charge = Entry("1200", "4100", Money("20"));
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(1, Currency(), charge, payment); };
         },
         -1},
        {"pay a reversed bill",
         [&] {
             // The bill's entry is reversed before the check is written, so the bill owes nothing
             // although the check has its exact amount.
             const int bill = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt();
             Reverse(bill);
             const int check = Entry("2100", "1010", Money("1850"), codes::PaymentMade);
             return [=, this] { return Adjust(codes::VendorPaymentAdjustment, Money("1850"), bill, check); };
         },
         -1},
        {"void a reconciliation that cleared entries",
         [&] {
             // Once entries were cleared by the reconciliation, voiding it would leave them
             // cleared by an entry that no longer counts.
             const int e = BankEntry();
             const int rec = Reconciliation();
             Clear(e, rec);
             return [=, this] { return Void(rec); };
         },
         -1},
        {"reverse a reconciliation that cleared entries",
         [&] {
             const int e = BankEntry();
             const int rec = Reconciliation();
             Clear(e, rec);
             return [=, this] { return Reverse(rec); };
         },
         -1},
        {"void a cleared entry", [&] { const int e = ClearedBankEntry(); return [=, this] { return Void(e); }; }, -1},
        {"clear an entry another reconciliation cleared",
         [&] {
             // The entry belongs to the first reconciliation and must stay there; a second one may
             // not take it over.
             const int e = ClearedBankEntry();
             const int second = Reconciliation();
             return [=, this] { return Clear(e, second); };
         },
         0},
        {"clear a voided entry",
         [&] {
             // The entry is voided before the reconciliation exists, so it has nothing left to
             // clear.
             const int e = BankEntry();
             Void(e);
             const int rec = Reconciliation();
             return [=, this] { return Clear(e, rec); };
         },
         0},
        {"a negative journal line",
         [&] { const int e = BankEntry(); return [=, this] { return Line(e, "1010", Money("-5"), Variant::Null()); }; }, -1},
        {"a journal line with both sides", [&] { const int e = BankEntry(); return [=, this] { return Line(e, "1010", Money("5"), Money("5")); }; },
         -1},
        {"void a posted deposit its only check was taken out of",
         [&] { const int d = EmptiedPostedDeposit(); return [=, this] { return Void(d); }; }, -1},
        {"reverse a posted deposit its only check was taken out of",
         [&] { const int d = EmptiedPostedDeposit(); return [=, this] { return Reverse(d); }; }, -1},
        {"a part of a check into a deposit",
         [&] {
             // The check is for 300.00 and the deposit takes 100.00 of it. A check goes into a
             // deposit whole or not at all.
             const int e = PaymentMarkedDeposited();
             const int deposit = Entry("1010", "1050", Money("100"), codes::Deposit);
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("100"), e, deposit); };
         },
         -1},
        {"an adjustment without a company",
         [&] {
             // The customer, the amount and both entries are valid, so the missing company is the
             // one thing wrong.
             const int charge = CustomerCharge();
             const int payment = Receive(Money("10"));
             return [=, this] {
                 return Call(QStringLiteral("ae_adjustment_add"),
                             {{"BRANCH_ID", Variant::Null()}, {"ADJUSTMENT_TYPE", codes::CustomerPaymentAdjustment}, {"AMOUNT", Money("10")},
                              {"SOURCE_ENTRY_ID", charge}, {"DEST_ENTRY_ID", payment}, {"ENTRY_DATE", Variant::FromDate(FToday)}})
                     .ToInt();
             };
         },
         -1},
        {"a line on a cleared draft",
         [&] { const int e = ClearedBankEntry(); return [=, this] { return Line(e, "1010", Money("5"), Variant::Null()); }; }, -1},
        {"pay the entry that restored a bill rather than the bill's own",
         [&] {
             // Reversing the reversal brings the bill back to life, but payments still belong on
             // the bill's own entry. A later test pays the original entry after the same two steps
             // and succeeds.
             const int bill = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt();
             const int restoring = Reverse(Reverse(bill));
             const int check = Entry("2100", "1010", Money("1850"), codes::PaymentMade);
             return [=, this] { return Adjust(codes::VendorPaymentAdjustment, Money("1850"), restoring, check); };
         },
         -1},
        {"restore the entry of a document re-opened since",
         [&] {
             // The invoice's entry is reversed and the invoice then re-opened. Restoring the entry
             // now would put an open document back on the books, and approving it again would
             // count it twice.
             const int invoice = Document("IN-1002");
             const int entry = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_ID = :D AND SOURCE_TYPE = 'IN'"), {invoice}).ToInt();
             const int reversal = Reverse(entry);
             Perform(invoice, "Uncommit");
             return [=, this] { return Reverse(reversal); };
         },
         -1},
        {"a line on a reversal",
         [&] { const int e = BankEntry(); const int r = Reverse(e);
               // A reversal mirrors the entry it takes back. One more line would stop the two from
               // cancelling out.
               return [=, this] { return Line(r, "1010", Money("5"), Variant::Null()); }; },
         -1},
        {"clear a reversed entry",
         [&] { const int e = BankEntry(); Post(e); Reverse(e); const int rec = Reconciliation();
               return [=, this] { return Clear(e, rec); }; },
         0, true},
        {"clear a reversal",
         [&] { const int e = BankEntry(); const int r = Reverse(e); const int rec = Reconciliation();
               return [=, this] { return Clear(r, rec); }; },
         0, true},
        {"a line on a check's draft its amount does not cover",
         [&] { const int e = Receive(Money("300")); return [=, this] { return Line(e, "1050", Money("5"), Variant::Null()); }; }, -1, true},
        {"a multi-line check's line beyond its amount",
         [&] {
             // The expense line already uses the full 50.00, so a further 30.00 would take the
             // lines to 80.00 against a check of 50.00.
             const int e = SplitCheck(Money("50"), Money("50"));
             return [=, this] { return SplitCheckLine(e, "D", "5100", Money("30")); };
         },
         -1, true},
        {"a business-rule operation dated 12/31/1752",
         [&] { OpenOperation(Money("10")); return [=, this] { return PostOperation(Variant::FromDate(-53689)); }; }, -1, true},
        {"a business-rule operation dated 01/01/10000",
         [&] { OpenOperation(Money("10")); return [=, this] { return PostOperation(Variant::FromDate(2958466)); }; }, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in its own transaction, so the entries it prepares are gone before the
        // next one starts.
        Connection().BeginTrans();
        const std::function<int()> refusedCall = c.arrange();
        // Taken after the preparation and before the refused call. Any row the call leaves behind
        // changes the digest, even when its answer is the right one.
        const QString before = Db().Digest();
        EXPECT_EQ(refusedCall(), c.refused);
        EXPECT_EQ(Db().Digest(), before);
        // Checked just for the cases that ask for it. Some of the others prepare receivable lines
        // without a customer, and these books would not agree even before the refused call.
        EXPECT_TRUE(!c.booksAgree || test::BooksAgree(Connection()));
        // The checks above are EXPECT and not ASSERT, so a failed case still reaches this rollback
        // and does not spill into the next one.
        Connection().RollbackTrans();
    }
}

TEST_F(LedgerRulesTest, WritersRefuseNoCompanyDatesOutOfRangeAndLongTexts)
{
    // Writes a vendor check of 10.00 in which the company, the date and the memo are the parts
    // that vary. It answers 0 for a check that was written and -1 for a refused one.
    const auto check = [&](const Variant& branch, const Variant& date, const QString& memo) {
        return Call(QStringLiteral("ae_br_write_check"),
                    {{"branch_id", branch}, {"type", codes::Vendor}, {"bank_account_id", Account("1010")}, {"account_id", Account("2100")},
                     {"pay_to_the_order_id", Person("V-LANDLD")}, {"entry_date", date}, {"amount", Money("10")}, {"memo", memo}})
            .ToInt();
    };
    const QString before = Db().Digest();
    EXPECT_EQ(check(Variant::Null(), Variant::FromDate(FToday), QString()), -1);
    EXPECT_EQ(check(1, Variant::FromDate(-700000), QString()), -1);
    EXPECT_EQ(check(1, Variant::FromDate(1e9), QString()), -1);
    // The same date limit holds for an entry's header, which is written by a different procedure.
    EXPECT_EQ(Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(3e6)}}).ToInt(), -1);
    // A text that is too long is raised as an error and not answered with a code, so the test
    // fails explicitly if the call returns.
    try {
        check(1, Variant::FromDate(FToday), QString(120000, QLatin1Char('m')));
        ADD_FAILURE() << "a memo longer than its column was stored";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("String or binary data would be truncated."));
    }
    EXPECT_EQ(Db().Digest(), before);
    // 12/30 and 12/31/1752 lie outside; the edges of the range pass.
    EXPECT_EQ(check(1, Variant::FromDate(-53690), QString()), -1);
    // The last refused day. The next one, -53688, is 01/01/1753 and is accepted below, as is
    // 2958465, the last day of the year 9999.
    EXPECT_EQ(check(1, Variant::FromDate(-53689), QString()), -1);
    EXPECT_EQ(Db().Digest(), before);
    // Tests two limits at once: the earliest date accepted and a memo of 255 characters, which
    // still fits.
    EXPECT_EQ(check(1, Variant::FromDate(-53688), QString(255, QLatin1Char('m'))), 0);
    EXPECT_EQ(check(1, Variant::FromDate(2958465), QString()), 0);
    // A zero line is a line: a reconciliation without a difference.
    const int rec = Reconciliation();
    EXPECT_EQ(Post(rec), 1);
}

TEST_F(LedgerRulesTest, MoneyColumnsHoldExactAmountsOnly)
{
    // The entry brings a debit of 1.00 on 1010, which is part of the sum checked at the end.
    const int entry = Entry("1010", "3100", Money("1"));
    // The value is put into the statement as text, so it reaches the column without the conversion
    // a bound Currency would get.
    const QString insert = QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (%1, %2, %3)");
    for (const char* value : {"'abc'", "1e300"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(Exec(insert.arg(entry).arg(Account("1010")).arg(QLatin1String(value))), db::DatabaseError);
    }
    // Ten-thousandths as integers, and a bound currency, are stored.
    Exec(insert.arg(entry).arg(Account("1010")).arg(1000));
    Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (:E, :A, :D)"),
         {entry, Account("1010"), Money("0.1")});
    // 1.00 from the entry, 0.10 from the plain number 1000 (in ten-thousandths) and 0.10 from the
    // bound amount make 1.20.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(SUM(DEBIT) AS MONEY) FROM AE_GJ_LINES WHERE OPERATION_ID = :E"), {entry}).ToCurrency(),
              Money("1.2"));
}

// The embedded server stores any number in any column: its money columns refuse a fraction of
// a ten-thousandth written by plain SQL. (A PostgreSQL money column is a whole number by type.)
TEST_F(LedgerRulesTest, AnEmbeddedMoneyColumnRefusesAFractionOfItsUnit)
{
    const int entry = Entry("1010", "3100", Money("1"));
    const QString before = Db().Digest();
    // Written as plain SQL, 0.1 is a tenth of the stored unit and not ten cents. Ten cents would
    // be the whole number 1000.
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (%1, %2, 0.1)")
                          .arg(entry)
                          .arg(Account("1010"))),
                 db::DatabaseError);
    EXPECT_EQ(Db().Digest(), before);
}

TEST_F(LedgerRulesTest, BalancesNeverOverflowOnStoredLines)
{
    // One such amount fits, but two of them make 1,200 trillion, past the money type's limit of
    // about 922 trillion.
    const Currency huge = Money("600000000000000");   // 600 trillion, inside the money range
    const Currency bank = Balance("1010");
    // Two such lines on one account cancel in the order SQL adds them up: +, +, -, -.
    const int entry = Entry("1010", "3100", Money("1"));
    // The entry's own lines of 1.00 are removed, leaving an empty entry that takes just the four
    // large lines.
    Exec(QStringLiteral("DELETE FROM AE_GJ_LINES WHERE OPERATION_ID = :E"), {entry});
    // The lines are inserted by plain SQL, around the procedures that check the range. The running
    // sum goes 600, 1200, 600, 0 trillion, so it passes the limit halfway although the result
    // fits.
    for (const char* side : {"DEBIT", "DEBIT", "CREDIT", "CREDIT"})
        Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, %1) VALUES (:E, :A, :M)").arg(QLatin1String(side)),
             {entry, Account("1010"), huge});
    EXPECT_EQ(Balance("1010"), bank);
    // The chart lists the balances through a query of its own, so it needs the same check as the
    // single balance above.
    db::StoredProc chart(Connection());
    chart.SetProcedureName(QStringLiteral("ae_br_chart_of_accounts"));
    chart.Refresh();
    EXPECT_NO_THROW(chart.Open());

    // A line that would take an account's balance outside the money range is refused
    // with its reason, a draft as much as a posted entry.
    const int first = Entry("1010", "3100", huge);
    ASSERT_EQ(Post(first), 1);
    EXPECT_EQ(Balance("1010"), bank + huge);
    // A header without lines, so the refused line is the first thing that could change the account
    // through this entry.
    const int draft = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)}}).ToInt();
    try {
        // 1010 already stands at 600 trillion and more. The same amount again would bring it past
        // 1,200 trillion, and the line is refused although the draft is not posted.
        Line(draft, "1010", huge, Variant::Null());
        ADD_FAILURE() << "a balance beyond the money range was stored";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("outside the money range"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Balance("1010"), bank + huge);
    // Reversed, the account takes it again.
    ASSERT_GT(Reverse(first), 0);
    // The draft is still usable after the refusal: the very line refused before is accepted once
    // the account has room.
    EXPECT_GT(Line(draft, "1010", huge, Variant::Null()), 0);
}

// Only an overflow of the balance is a refusal for the money range: any other failure of
// that check (here a table gone, on a server a conflict or a timeout) reaches the caller as itself.
TEST_F(LedgerRulesTest, AFailingRangeCheckIsNotCalledARangeRefusal)
{
    const int entry = Entry("1010", "3100", Money("1"));
    const int bank = Account("1010");
    // Registers a procedure for this test that renames the header table and then adds a line
    // through the ledger's own writer. The range check inside that writer now fails for a reason
    // that has nothing to do with the amount.
    Db().Catalog()->Register(QStringLiteral("line_without_headers"), {}, [=](db::ProcContext& ctx) {
        ctx.Execute(QStringLiteral("ALTER TABLE AE_GJ_HEADERS RENAME TO AE_GJ_HEADERS_AWAY"));
        ledger::InsertLine(ctx, entry, bank, Variant::Null(), Variant(Money("1")), Variant::Null(), Variant::Null(),
                           Variant::Null(), Variant::Null());
    });
    // Taken after the procedure is registered and before it runs, so the comparison below covers
    // just what the call did.
    const QString before = Db().Digest();
    const QString message = test::RaisedText([&] { Call(QStringLiteral("line_without_headers"), {}); });
    EXPECT_FALSE(message.contains(QStringLiteral("money range"))) << message.toStdString();
    // The message has to name the table that is gone, which shows that the original error came
    // through. Case is ignored because the server may write the name differently.
    EXPECT_TRUE(message.contains(QStringLiteral("AE_GJ_HEADERS"), Qt::CaseInsensitive)) << message.toStdString();
    // The table is back under its own name, so the failed call also undid the rename and not just
    // the line.
    EXPECT_EQ(Db().Digest(), before);
    EXPECT_TRUE(test::BooksAgree(Connection()));
}

TEST_F(LedgerRulesTest, VoidingOrReversingTheCheckThatPaidABillOpensTheBill)
{
    // Both ways of taking a check back have to open the bill it paid. Each runs in a transaction
    // that is rolled back, so the second also starts with the bill paid.
    for (const char* action : {"void", "reverse"}) {
        SCOPED_TRACE(action);
        Connection().BeginTrans();
        const int bill = RentBill();
        ASSERT_EQ(BillStatus(bill), 2);
        ASSERT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", bill}}).ToInt(), 1);
        // The balance is taken while the rent is still paid; afterwards 1,850.00 more must be
        // owed.
        const Currency payable = Balance("2100");
        if (QLatin1String(action) == QLatin1String("void"))
            EXPECT_EQ(Call(QStringLiteral("ae_br_check_void"), {{"check_id", RentCheck()}}).ToInt(), 1);
        else
            EXPECT_GT(Reverse(EntryOfCheck(RentCheck())), 0);
        EXPECT_EQ(BillStatus(bill), 1);
        EXPECT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", bill}}).ToInt(), 0);
        // Counts the live payment links that end at the check's entry. A link left behind would
        // keep the bill paid by a check that no longer counts.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 4 AND STATUS = 1"
                                        " AND DEST_ENTRY_ID = :E"),
                         {EntryOfCheck(RentCheck())})
                      .ToInt(),
                  0);
        // Payables owe the rent again; the books still balance.
        EXPECT_EQ(Balance("2100"), payable + Money("1850"));
        EXPECT_EQ(Call(QStringLiteral("ae_balance_check"), {}).ToInt(), 0);
        Connection().RollbackTrans();
    }
}

// Follows one entry of 100.00 through its chain of reversals. The bank stands at +100 after
// posting, 0 after the reversal, +100 after the reversal is reversed, and 0 after that entry is
// reversed too.
TEST_F(LedgerRulesTest, ReversingTheLastReversalRestoresTheEntry)
{
    const Currency bank = Balance("1010");
    const int entry = BankEntry();
    ASSERT_EQ(Post(entry), 1);
    const int reversal = Reverse(entry);
    ASSERT_GT(reversal, 0);
    EXPECT_EQ(Balance("1010"), bank);
    const int restored = Reverse(reversal);
    ASSERT_GT(restored, 0);
    EXPECT_EQ(Balance("1010"), bank + Money("100"));
    // The first reversal now has a reversal of its own and cannot take another. The chain can go
    // on just from its last entry.
    EXPECT_EQ(Reverse(reversal), -2);
    // The restoring entry cannot be voided. To take the amount back out, it has to be reversed.
    EXPECT_EQ(Void(restored), -1);
    // The chain's last entry again: it nets to nothing.
    EXPECT_GT(Reverse(restored), 0);
    EXPECT_EQ(Balance("1010"), bank);
    // After the whole chain the original still counts as reversed, so it does not take a second
    // reversal directly.
    EXPECT_EQ(Reverse(entry), -2);
}

TEST_F(LedgerRulesTest, ARestoredEntryIsLiveAgain)
{
    const int billEntry = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt();
    const Currency bank = Balance("1010");
    const Currency undeposited = Balance("1050");
    // A bill reversed and restored is open again and paid by a check.
    ASSERT_GT(Reverse(Reverse(billEntry)), 0);
    EXPECT_EQ(BillStatus(RentBill()), 1);
    const int check = Entry("2100", "1010", Money("1850"), codes::PaymentMade, Person("V-LANDLD"), codes::Vendor);
    // The payment is linked to the bill's own entry, not to the one that restored it. The bill
    // counts as paid again only through that entry.
    EXPECT_GT(Adjust(codes::VendorPaymentAdjustment, Money("1850"), billEntry, check), 0);
    EXPECT_EQ(BillStatus(RentBill()), 2);
    EXPECT_EQ(BooksBroken(), QString());

    // A restored payment is deposited, then taken out and voided with its chain.
    int c = 0;
    const int payment = Receive(Money("300"), &c);
    ASSERT_GT(Reverse(Reverse(payment)), 0);
    // The deposit takes the check like one whose entry was never reversed; the mark and the link
    // inside Deposit() are both expected to succeed.
    const int deposit = Deposit({{c, Money("300")}});
    // The bank gained the deposit of 300.00 and paid the bill of 1,850.00.
    EXPECT_EQ(Balance("1010"), bank + Money("300") - Money("1850"));
    // While the check sits in the deposit its payment cannot be voided. The deposit has to be
    // undone first, and then the check is voided through the register.
    EXPECT_EQ(Void(payment), -1);
    EXPECT_EQ(Call(QStringLiteral("ae_br_undeposit"), {{"operation_id", deposit}}).ToInt(), 0);
    EXPECT_EQ(Call(QStringLiteral("ae_br_check_void"), {{"check_id", c}}).ToInt(), 1);
    EXPECT_EQ(Balance("1050"), undeposited);
    // Looks at the payment, its reversal and the reversal of that reversal. None may stay live:
    // one left behind would move the money again without its counterpart. The id stands three
    // times in the statement and is bound three times.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE STATUS = 1 AND (ID = :E OR REVERSAL_OF = :E"
                                    " OR REVERSAL_OF IN (SELECT ID FROM AE_GJ_HEADERS WHERE REVERSAL_OF = :E))"),
                     {payment, payment, payment})
                  .ToInt(),
              0);
    EXPECT_EQ(BooksBroken(), QString());

    // A restored original reverses like one never reversed.
    const int entry = BankEntry();
    ASSERT_GT(Reverse(Reverse(entry)), 0);
    EXPECT_GT(Reverse(entry), 0);
    // The deposit and the entry of 100.00 are both undone, so the bill's payment is the one change
    // that remains.
    EXPECT_EQ(Balance("1010"), bank - Money("1850"));
}

TEST_F(LedgerRulesTest, LateChargesCountARestoredInvoice)
{
    // Runs the late-charge procedure for all customers and invoices and picks out the demo invoice
    // IN-1001. Null means that the invoice is not in the list, so it cannot be mistaken for
    // interest of zero.
    const auto interest = [&] {
        db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("ae_ar_aging_interests"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@current_date")).Value = Variant::FromDate(FToday);
        call.ParamByName(QStringLiteral("@customers")).Value = QStringLiteral("ALL");
        call.ParamByName(QStringLiteral("@invoices")).Value = QStringLiteral("ALL");
        db::RecordSetPtr rows = call.Open();
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("INVOICE_NUMBER")).AsString() == QLatin1String("IN-1001"))
                return rows->FieldByName(QStringLiteral("TOTAL_INTEREST")).Value();
        return Variant::Null();
    };
    const Variant charged = interest();
    ASSERT_FALSE(charged.IsEmptyOrNull());
    // A document's entry is found by the document's id together with the type, since the id alone
    // could belong to a source of another type.
    const int invoiceEntry = Scalar(QStringLiteral("SELECT h.ID FROM AE_GJ_HEADERS h JOIN DE_DOCUMENTS d ON d.ID = h.SOURCE_ID"
                                                   " WHERE h.SOURCE_TYPE = 'IN' AND d.NUMBER = 'IN-1001'"))
                                 .ToInt();
    const int reversal = Reverse(invoiceEntry);
    // With its entry reversed the invoice is no longer owed and gets no late charge. Once it is
    // restored, the charge must be exactly the one it had before.
    EXPECT_TRUE(interest().IsEmptyOrNull());
    ASSERT_GT(Reverse(reversal), 0);
    EXPECT_EQ(interest().ToCurrency(), charged.ToCurrency());
}

TEST_F(LedgerRulesTest, UndepositingGivesEachBankBackItsShareOnly)
{
    // Two checks deposited as 10.00 into 1020 and 130.00 into 1010.
    int a = 0, b = 0;
    // Both payments are received outside the transactions below. Each pass rolls back to the point
    // where they are on hand and not yet deposited.
    const int first = Receive(Money("100"), &a);
    const int second = Receive(Money("40"), &b);
    const Currency savings = Balance("1020");
    const Currency bank = Balance("1010");
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted deposit" : "draft deposit");
        Connection().BeginTrans();
        // The deposit is built line by line because Deposit() writes a single bank line, and this
        // one is split over two banks.
        const int deposit = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)},
                                                                {"OPERATION_TYPE", codes::Deposit}})
                                .ToInt();
        Line(deposit, "1020", Money("10"), Variant::Null());
        Line(deposit, "1010", Money("130"), Variant::Null());
        Line(deposit, "1050", Variant::Null(), Money("140"));
        for (const auto& [check, entry, amount] : {std::tuple{a, first, Money("100")}, std::tuple{b, second, Money("40")}}) {
            // The mark comes before the link here too, as a link from an unmarked check would be
            // refused.
            Call(QStringLiteral("ae_check_deposit"), {{"CHECK_ID", check}, {"DEPOSITED_DATE", Variant::FromDate(FToday)}});
            ASSERT_GT(Adjust(codes::DepositAdjustment, amount, entry, deposit), 0);
        }
        if (posted) {
            ASSERT_EQ(Post(deposit), 1);
        }
        EXPECT_EQ(Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", a}}).ToInt(), 0);
        // What is left is the 40.00 check, shared as the deposit shared it.
        EXPECT_EQ(Balance("1020"), savings + Money("2.86"));
        // The 40.00 left is split 10 to 130, as the 140.00 was. 40 × 10 / 140 is 2.857, rounded to
        // 2.86, and 40 × 130 / 140 is 37.142, rounded to 37.14. Together they are 40.00 again, so
        // no cent is lost.
        EXPECT_EQ(Balance("1010"), bank + Money("37.14"));
        EXPECT_EQ(BooksBroken(), QString());
        EXPECT_EQ(Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", b}}).ToInt(), 0);
        // With the second check out, both banks are back at their start, and the rounding of the
        // first step has left nothing behind.
        EXPECT_EQ(Balance("1020"), savings);
        EXPECT_EQ(Balance("1010"), bank);
        // An emptied draft is voided; a posted deposit stays, pinned by its corrections.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM AE_GJ_HEADERS WHERE ID = :D"), {deposit}).ToInt(), posted ? 1 : 0);
        EXPECT_EQ(BooksBroken(), QString());
        Connection().RollbackTrans();
    }
}

// Pays a bill of 80.00 in full while its entry is still a draft, then adds 20.00 to the entry. The
// bill now owes 100.00 against a payment of 80.00 and must be open again.
TEST_F(LedgerRulesTest, ABillPaidInFullOpensAgainWhenItsDraftTakesALine)
{
    const int vendor = Person("V-OFFICE");
    const Variant bill = Call(QStringLiteral("ae_bill_header_add"),
                              {{"BRANCH_ID", 1}, {"NUMBER", "B-77"}, {"ENTRY_DATE", Variant::FromDate(FToday)}, {"PERSON_ID", vendor},
                               {"PERSON_TYPE", codes::Vendor}, {"PERSON_ACCOUNT_ID", Account("2100")}, {"AMOUNT", Money("80")}});
    // The header comes first and the entry is opened for it. The entry's id is what the lines and
    // the payment below refer to.
    const int op = Call(QStringLiteral("ae_br_bill_open"), {{"branch_id", 1}, {"bill_id", bill}, {"person_id", vendor},
                                                            {"person_type", codes::Vendor}, {"entry_date", Variant::FromDate(FToday)}})
                       .ToInt();
    // The vendor is named on the payable line and left Null on the expense line, so just the
    // payable line counts towards what the vendor is owed.
    const auto detail = [&](const char* side, const char* account, const char* amount, bool onVendor) {
        return Call(QStringLiteral("ae_br_bill_detail"),
                    {{"operation_id", op}, {"person_id", onVendor ? Variant(vendor) : Variant::Null()},
                     {"person_type", onVendor ? Variant(codes::Vendor) : Variant::Null()}, {"plus_side", side},
                     {"account_id", Account(account)}, {"amount", Money(amount)}})
            .ToInt();
    };
    ASSERT_EQ(detail("C", "2100", "80", true), 0);
    ASSERT_EQ(detail("D", "5100", "80", false), 0);
    const int check = Entry("2100", "1010", Money("80"), codes::PaymentMade, vendor, codes::Vendor);
    ASSERT_GT(Adjust(codes::VendorPaymentAdjustment, Money("80"), op, check), 0);
    EXPECT_EQ(BillStatus(bill.ToInt()), 2);
    // The increase is again a credit to the payable and a debit to the expense. Both are needed
    // for the books to agree at the end.
    ASSERT_EQ(detail("C", "2100", "20", true), 0);
    ASSERT_EQ(detail("D", "5100", "20", false), 0);
    EXPECT_EQ(BillStatus(bill.ToInt()), 1);
    EXPECT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", bill}}).ToInt(), 0);
    EXPECT_EQ(BooksBroken(), QString());
}

// Three posted entries take the bank up by 600 trillion, down by the same amount and up again.
// Each step stays inside the money range, but taking out the middle one would leave 1,200
// trillion.
TEST_F(LedgerRulesTest, VoidAndReverseKeepEveryBalanceInTheMoneyRange)
{
    const Currency huge = Money("600000000000000");
    ASSERT_EQ(Post(Entry("1010", "3100", huge)), 1);
    const int middle = Entry("3100", "1010", huge);
    ASSERT_EQ(Post(middle), 1);
    ASSERT_EQ(Post(Entry("1010", "3100", huge)), 1);
    for (const char* action : {"void", "reverse"}) {
        SCOPED_TRACE(action);
        const QString before = Db().Digest();
        try {
            // Either call must raise an error, so its answer is not looked at. The next line is
            // reached only if the call went through.
            QLatin1String(action) == QLatin1String("void") ? Void(middle) : Reverse(middle);
            ADD_FAILURE() << "a balance beyond the money range was stored";
        } catch (const db::DatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("outside the money range"))) << e.Message().toStdString();
        }
        // The refusal leaves the data as it was, so the second action runs on the same three
        // entries without a transaction to restore them.
        EXPECT_EQ(Db().Digest(), before);
        db::StoredProc chart(Connection());
        chart.SetProcedureName(QStringLiteral("ae_br_chart_of_accounts"));
        chart.Refresh();
        EXPECT_NO_THROW(chart.Open());
    }
    // Two children at 600 trillion would break their parent's balance.
    const int draft = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)}}).ToInt();
    // 1020 alone could hold the amount. Together with the 600 trillion already on 1010 it would be
    // too much for the account above them, so the check has to look further up than the account a
    // line names.
    EXPECT_THROW(Line(draft, "1020", huge, Variant::Null()), db::DatabaseError);
}

TEST_F(LedgerRulesTest, DocumentsPostToTheLinesPersonsAndTheirCompanysAccounts)
{
    ASSERT_EQ(BooksBroken(), QString());
    // The demo journal entry: 250.00 to Birch Hill Dental's receivable, and now 100.00 of
    // it to the office-supplies vendor's payable.
    const int journal = Document("JE-1001");
    const Variant operation = Scalar(QStringLiteral("SELECT OPERATION_ID FROM DE_JOURNAL_ENTRIES WHERE DOCUMENT_ID = :D"), {journal});
    const int birch = Person("C-BIRCH");
    const int office = Person("V-OFFICE");
    {
        // This first approval is tried and rolled back, so the same journal entry can be changed
        // and approved a second time below.
        Connection().BeginTrans();
        const Currency before = PersonBalance("CDECustomer", birch);
        ASSERT_EQ(Perform(journal, "Commit"), 1);
        EXPECT_EQ(PersonBalance("CDECustomer", birch), before + Money("250"));
        // With one person on its lines, the entry's header names that person as well.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SUBACCOUNT_ID FROM AE_GJ_HEADERS WHERE SOURCE_ID = :D AND SOURCE_TYPE = 'JR'"), {journal})
                      .ToInt(),
                  birch);
        EXPECT_EQ(BooksBroken(), QString());
        Connection().RollbackTrans();
    }
    // The sales credit drops from 250.00 to 150.00 and the next statement adds 100.00 on the
    // vendor's payable. The entry still balances at 250.00 but now has two persons.
    Exec(QStringLiteral("UPDATE DE_JOURNAL_ENTRY_LINES SET CREDIT_AMOUNT = :C WHERE OPERATION_ID = :O AND ACCOUNT_ID = :A"),
         {Money("150"), operation, Account("4100")});
    Exec(QStringLiteral("INSERT INTO DE_JOURNAL_ENTRY_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT_AMOUNT, PERSON_ID) VALUES (:O, :A, :C, :P)"),
         {operation, Account("2100"), Money("100"), office});
    const Currency customer = PersonBalance("CDECustomer", birch);
    const Currency vendor = PersonBalance("CDEVendor", office);
    ASSERT_EQ(Perform(journal, "Commit"), 1);
    EXPECT_EQ(PersonBalance("CDECustomer", birch), customer + Money("250"));
    EXPECT_EQ(PersonBalance("CDEVendor", office), vendor + Money("100"));
    // With two different persons on its lines, the header names none. Each line has to carry its
    // own, and the two balances above show that it does.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT SUBACCOUNT_ID FROM AE_GJ_HEADERS WHERE SOURCE_ID = :D AND SOURCE_TYPE = 'JR'"), {journal})
                    .IsEmptyOrNull());
    EXPECT_EQ(BooksBroken(), QString());
    // Re-opening takes the amounts off both persons, not just off the one a header could name.
    ASSERT_EQ(Perform(journal, "Uncommit"), 1);
    EXPECT_EQ(PersonBalance("CDECustomer", birch), customer);
    EXPECT_EQ(PersonBalance("CDEVendor", office), vendor);
    EXPECT_EQ(BooksBroken(), QString());

    // A second company with its own chart posts to its own accounts.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Second Street Studio')"));
    const int second = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY")).ToInt();
    // The new company gets three accounts, one for each line the invoice will post. Their numbers
    // differ from the demo's, so a line that went to company 1's chart would show in the joined
    // list below.
    for (const auto& [number, type, side] : {std::tuple{"8200", "R", "D"}, std::tuple{"8400", "I", "C"}, std::tuple{"8250", "H", "C"}})
        Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID) VALUES (:A, :A, :T, :S, :C)"),
             {QString::fromLatin1(number), QString::fromLatin1(number), QString::fromLatin1(type), QString::fromLatin1(side), second});
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) VALUES (:C, 'C-SECOND', 'Second Customer', :A)"),
         {second, Account("8200")});
    // A subtotal of 100.00 and tax of 8.00 give a total of 108.00. The tax is there so that the
    // third account is used.
    const int invoice = Invoice("S-1", second, Person("C-SECOND"), Money("100"), Money("8"));
    ASSERT_EQ(Perform(invoice, "Commit"), 1);
    EXPECT_EQ(Joined(QStringLiteral("SELECT a.ACCOUNT FROM AE_GJ_LINES l"
                                    " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                    " WHERE h.SOURCE_ID = :D AND h.SOURCE_TYPE = 'IN' ORDER BY a.ACCOUNT"),
                     {invoice}),
              QStringLiteral("8200,8250,8400"));
    EXPECT_EQ(BooksBroken(), QString());

    // A company without a sales account: the approval is refused, saying why.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Third Street Studio')"));
    const int third = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY")).ToInt();
    // The customer comes from the second company and has a receivable account. The third company
    // has no accounts at all, and the message has to name the sales account as what is missing.
    const int bare = Invoice("T-1", third, Person("C-SECOND"), Money("100"), Currency());
    const QString before = Db().Digest();
    try {
        Perform(bare, "Commit");
        ADD_FAILURE() << "an invoice without a sales account was approved";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Sales income"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Db().Digest(), before);
}

// Each posting kind through its approval: every line on its own item's accounts (the
// company's only where the item names none), an inventory item's cost and stock moving
// with it, and the books and the stock agreeing after each approval and re-opening.
TEST_F(LedgerRulesTest, DocumentLinesPostToTheirItemsAccountsAndMoveTheirStock)
{
    // The books and the stock must agree before the test starts; otherwise the checks after each
    // approval would report a difference the approval did not make.
    ASSERT_TRUE(test::BooksAgree(Connection()));
    ASSERT_EQ(test::StockOffTheBooks(Connection()), QString());
    // Each account's net (debits less credits) in live entries, and each item's stock.
    const auto nets = [&] {
        // Debits count as positive, so a sale shows as a positive receivable and a negative
        // income. The map has an entry just for accounts with live lines.
        QMap<QString, Currency> map;
        const db::RecordSetPtr set = Db().Open(QStringLiteral(
            "SELECT a.ACCOUNT, CAST(SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) AS MONEY) FROM AE_GJ_LINES l"
            " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
            " WHERE h.STATUS = 1 GROUP BY a.ACCOUNT"));
        for (set->First(); !set->Eof(); set->Next())
            map[set->Fields(0).AsString()] = set->Fields(1).Value().ToCurrency();
        return map;
    };
    const auto stock = [&](const char* item) {
        // The quantity is kept per company on the branch row, so the joins go back from there over
        // the inventory and measurable rows to the item's number.
        return Scalar(QStringLiteral("SELECT B.QTY_ON_HAND FROM DE_BRANCH_INVENTORY_ITEMS B JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID"
                                     " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                                     " WHERE I.NUMBER = :N"),
                      {QString::fromLatin1(item)})
            .ToDouble();
    };
    // A service with its own account (4100) sold 5 x 100.00 on an order turned into an invoice.
    const int alder = Person("C-ALDER");
    // An invoice line takes its item from an order line, so an approved order has to exist before
    // the invoice can have a line with an item.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT, DOC_STATUS_ID)"
                        " VALUES ('CDESO', 'SO-T', :D, :P, 1, :T, 2)"),
         {Variant::FromDate(FToday), alder, Money("500")});
    Exec(QStringLiteral("INSERT INTO DE_SOS (DOCUMENT_ID, SUBTOTAL, TAX_AMOUNT) VALUES (:D, :S, 0)"), {Document("SO-T"), Money("500")});
    Exec(QStringLiteral("INSERT INTO DE_SO_LINES (SOID, ITEM_ID, SALE_UOM_RATIO, QUANTITY, PRICE, AMOUNT) VALUES (:S, :I, 1, :Q, :P, :A)"),
         {Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_SOS")), Scalar(QStringLiteral("SELECT ID FROM DE_ITEMS WHERE NUMBER = 'A-TRAINING'")),
          Money("5"), Money("100"), Money("500")});
    const int service = Invoice("IN-T", 1, alder, Money("500"), Currency());
    // The line refers to the invoice's own row, while Invoice() answered the common record's id.
    // The row is therefore looked up through that id.
    Exec(QStringLiteral("INSERT INTO DE_INVOICE_LINES (INVOICE_ID, SO_LINE_ITEM_ID, QUANTITY, PRICE, AMOUNT) VALUES (:I, :S, :Q, :P, :A)"),
         {Scalar(QStringLiteral("SELECT ID FROM DE_INVOICES WHERE DOCUMENT_ID = :D"), {service}),
          Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_SO_LINES")), Money("5"), Money("100"), Money("500")});
    // The demo's invoice was approved before its items named their accounts: re-opened first.
    ASSERT_EQ(Perform(Document("IN-1001"), "Uncommit"), 1);

    // Each document's changes add up to zero. For IN-1001 the goods are 10 × 4.50 + 89.99 = 134.99
    // and their cost is 10 × 3.00 + 62.00 = 92.00, which moves from inventory to cost of goods.
    // The receipt RC-1001 brings 50 × 3.00 + 4 × 62.00 = 398.00 into inventory.
    const struct {
        const char* number;
        std::map<QString, const char*> moved;   // account: net change
        std::map<QString, double> stocked;      // item: quantity change
    } cases[] = {
        {"IN-T", {{"1200", "500"}, {"4100", "-500"}}, {}},
        // Paper and toner at their items' sales account, consulting at its own; their cost to COGS.
        {"IN-1001", {{"1200", "505.63"}, {"4000", "-134.99"}, {"4100", "-351"}, {"2200", "-19.64"}, {"5010", "92"}, {"1300", "-92"}},
         {{"PAPER-A4", -10}, {"TONER-K", -1}}},
        {"CM-1001", {{"1200", "-24.36"}, {"4000", "22.50"}, {"2200", "1.86"}, {"5010", "-15"}, {"1300", "15"}}, {{"PAPER-A4", 5}}},
        {"RC-1001", {{"1300", "398"}, {"2100", "-398"}}, {{"PAPER-A4", 50}, {"TONER-K", 4}}},
        {"RR-1001", {{"1300", "-15"}, {"2100", "15"}}, {{"PAPER-A4", -5}}},
        {"BL-1001", {{"5100", "1800"}, {"2100", "-1800"}}, {}},
        {"JE-1001", {{"1200", "250"}, {"4100", "-250"}}, {}},
    };
    // Taken after IN-1001 was re-opened, so at this point none of the listed documents is on the
    // books.
    const QMap<QString, Currency> start = nets();
    const double paper = stock("PAPER-A4"), toner = stock("TONER-K");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QMap<QString, Currency> before = nets();
        std::map<QString, double> quantities;
        for (const char* item : {"PAPER-A4", "TONER-K"})
            quantities[QLatin1String(item)] = stock(item);
        ASSERT_EQ(Perform(Document(c.number), "Commit"), 1);
        const QMap<QString, Currency> after = nets();
        // Joins the accounts from before and after, because an approval can bring in an account
        // that had no lines yet. Duplicates are removed so that each account is checked once.
        QStringList keys = before.keys() + after.keys();
        keys.removeDuplicates();
        for (const QString& account : keys) {
            const auto expected = c.moved.find(account);
            // An account the case does not list must not move at all, so a line on the wrong
            // account fails here even when the entry balances.
            EXPECT_EQ((after.value(account) - before.value(account)).ToString(),
                      (expected == c.moved.end() ? Currency() : Money(expected->second)).ToString())
                << account.toStdString();
        }
        for (const auto& [item, was] : quantities) {
            const auto expected = c.stocked.find(item);
            // Both items are checked for every document. One that is not listed for the case must
            // keep its stock.
            EXPECT_EQ(stock(item.toLatin1().constData()) - was, expected == c.stocked.end() ? 0 : expected->second) << item.toStdString();
        }
        EXPECT_TRUE(test::BooksAgree(Connection()));
        EXPECT_EQ(test::StockOffTheBooks(Connection()), QString());
    }
    // Re-opened, each takes its lines and its stock back.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
        ASSERT_EQ(Perform(Document(it->number), "Uncommit"), 1) << it->number;
    // The documents were re-opened last to first. The maps are equal only if they hold the same
    // accounts with the same amounts, so a leftover line on a new account would also show.
    EXPECT_EQ(nets(), start);
    // A cost beyond the money range refuses the approval: nothing written.
    Exec(QStringLiteral("UPDATE DE_PERFORMER_INFOS SET PURCHASE_COST = :C WHERE ID = (SELECT V.PERFORMER_INFO_ID FROM DE_INVENTORY_ITEMS V"
                        " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                        " WHERE I.NUMBER = 'PAPER-A4')"),
         {Money("922337203685477")});
    // The paper's purchase cost now sits just under the upper end of the money range. IN-1001
    // sells ten of them, so the cost of the sale is about ten times what the range can hold.
    const QString digest = Db().Digest();
    try {
        Perform(Document("IN-1001"), "Commit");
        ADD_FAILURE() << "approved at a cost beyond the money range";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("money range"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Db().Digest(), digest);
    // The stock is compared separately with its value from before the approvals. The refused
    // approval must not have moved it, although the quantity itself was fine.
    EXPECT_EQ(stock("PAPER-A4"), paper);
    EXPECT_EQ(stock("TONER-K"), toner);
    EXPECT_TRUE(test::BooksAgree(Connection()));
    EXPECT_EQ(test::StockOffTheBooks(Connection()), QString());
}

TEST_F(LedgerRulesTest, ZeroAndReversedDocumentsApproveAndReopen)
{
    // A zero total has nothing to post: approved and re-opened without an entry.
    const int zero = Invoice("Z-1", 1, Person("C-ALDER"), Currency(), Currency());
    // Counts the entries before the approval, so the check below can tell that none was added, not
    // even an empty one.
    const int entries = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt();
    EXPECT_EQ(Perform(zero, "Commit"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt(), entries);
    EXPECT_EQ(Perform(zero, "Uncommit"), 1);

    // An invoice whose entry was reversed re-opens with the ledger as it is, and a
    // later approval posts a fresh entry.
    const int invoice = Document("IN-1002");
    const int alder = Person("C-ALDER");
    const Currency owed = PersonBalance("CDECustomer", alder);
    const int entry = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_ID = :D AND SOURCE_TYPE = 'IN'"), {invoice}).ToInt();
    ASSERT_GT(Reverse(entry), 0);
    // The invoice is for 120.00, and reversing its entry takes exactly that off what the customer
    // owes.
    EXPECT_EQ(PersonBalance("CDECustomer", alder), owed - Money("120"));
    const int lines = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES")).ToInt();
    EXPECT_EQ(Perform(invoice, "Uncommit"), 1);
    // The reversal has already taken the invoice off the books. Re-opening may not write a second
    // one, or the customer would be credited twice.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES")).ToInt(), lines);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DOC_STATUS_ID FROM DE_DOCUMENTS WHERE ID = :D"), {invoice}).ToInt(), 1);
    EXPECT_EQ(Perform(invoice, "Commit"), 1);
    // The new approval posts the 120.00 again in an entry of its own, so the balance is back where
    // it was before the reversal.
    EXPECT_EQ(PersonBalance("CDECustomer", alder), owed);
    EXPECT_EQ(BooksBroken(), QString());
}

TEST_F(LedgerRulesTest, EveryApprovedDocumentIsOnTheBooksOnce)
{
    EXPECT_EQ(BooksBroken(), QString());
    // D lists the approved documents with the source type their entries carry, and E the live
    // entries that are neither reversed nor reversals. For each document the query gives its
    // number, how many entries it has, and whether the debits match its total. An invoice of
    // 505.63 whose goods cost 92.00 has debits of 597.63, so the cost is taken off before the
    // comparison.
    const db::RecordSetPtr documents = Db().Open(QStringLiteral(
        "WITH D AS (SELECT d.ID, d.NUMBER, d.TOTAL_AMOUNT, CASE d.CLASS_NAME WHEN 'CDEInvoice' THEN 'IN' WHEN 'CDECreditMemo' THEN 'CM'"
        " WHEN 'CDEPOReceipt' THEN 'RC' WHEN 'CDEReturnPOReceipt' THEN 'RR' WHEN 'CDEBill' THEN 'BL' ELSE 'JR' END AS SOURCE_TYPE"
        " FROM DE_DOCUMENTS d WHERE d.DOC_STATUS_ID = 2 AND d.CLASS_NAME IN ('CDEInvoice', 'CDECreditMemo', 'CDEPOReceipt',"
        " 'CDEReturnPOReceipt', 'CDEBill', 'CDEJournalEntry')),"
        " E AS (SELECT h.ID, h.SOURCE_ID, h.SOURCE_TYPE FROM AE_GJ_HEADERS h WHERE h.STATUS = 1 AND h.REVERSED_BY IS NULL"
        " AND h.REVERSAL_OF IS NULL)"
        " SELECT D.NUMBER, (SELECT COUNT(*) FROM E WHERE E.SOURCE_ID = D.ID AND E.SOURCE_TYPE = D.SOURCE_TYPE),"
        " (SELECT COALESCE(SUM(l.DEBIT), 0) FROM AE_GJ_LINES l JOIN E ON E.ID = l.OPERATION_ID WHERE E.SOURCE_ID = D.ID"
        " AND E.SOURCE_TYPE = D.SOURCE_TYPE)"
        // A sale's entry also moves the cost of the stock it sold, by as much as its journal rows.
        " - CASE WHEN D.SOURCE_TYPE IN ('IN', 'CM') THEN (SELECT COALESCE(SUM(j.TOTAL_COST), 0) FROM DE_INVENTORY_CONTROL_JOURNAL j"
        " JOIN E ON E.ID = j.OPERATION_ID WHERE E.SOURCE_ID = D.ID AND E.SOURCE_TYPE = D.SOURCE_TYPE) ELSE 0 END"
        " = D.TOTAL_AMOUNT FROM D"));
    int approved = 0;
    // Counts the documents while reading them. An empty result would otherwise pass, as the checks
    // in the loop would not run.
    for (documents->First(); !documents->Eof(); documents->Next(), ++approved) {
        SCOPED_TRACE(documents->Fields(0).AsString().toStdString());
        EXPECT_EQ(documents->Fields(1).Value().ToInt(), 1);
        // The comparison comes back from the query as a number, 1 when the amounts are equal.
        EXPECT_EQ(documents->Fields(2).Value().ToInt(), 1) << "the entry's total differs from the document's";
    }
    EXPECT_GE(approved, 2);
}

TEST_F(LedgerRulesTest, UndepositingAfterARefusedReverseKeepsTheMoneyOnce)
{
    int a = 0, b = 0;
    Receive(Money("100"), &a);
    Receive(Money("40"), &b);
    const Currency bank = Balance("1010");
    const Currency undeposited = Balance("1050");
    const int deposit = Deposit({{a, Money("100")}, {b, Money("40")}});
    // The deposit still holds two checks, so it cannot be reversed. The refused attempt must leave
    // nothing that the undeposits below would then count a second time.
    EXPECT_EQ(Reverse(deposit), -1);
    EXPECT_EQ(Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", b}}).ToInt(), 0);
    // The 40.00 check is out and the 100.00 check still deposited, so 100.00 is in the bank and
    // missing from undeposited funds.
    EXPECT_EQ(Balance("1010"), bank + Money("100"));
    EXPECT_EQ(Balance("1050"), undeposited - Money("100"));
    // Undoes the whole deposit after one check was already taken out. It may move back just the
    // 100.00 that is left, not the original 140.00.
    EXPECT_EQ(Call(QStringLiteral("ae_br_undeposit"), {{"operation_id", deposit}}).ToInt(), 0);
    EXPECT_EQ(Balance("1010"), bank);
    EXPECT_EQ(Balance("1050"), undeposited);
    EXPECT_EQ(Call(QStringLiteral("ae_balance_check"), {}).ToInt(), 0);
}

TEST_F(LedgerRulesTest, APersonsBalanceCountsTheirOwnAccountsLinesOnly)
{
    db::StoredProc call(Connection());
    call.SetProcedureName(QStringLiteral("de_person_balance"));
    call.Refresh();
    call.ParamByName(QStringLiteral("@PersonClassName")).Value = QStringLiteral("CDECustomer");
    db::RecordSetPtr set = call.Open();
    set->First();
    // Stops the test if the customer is missing from the list, because the balance read next comes
    // from the row this call moves to.
    ASSERT_TRUE(set->Locate(QStringLiteral("PERSON_ID"), Person("C-ALDER")));
    // The 1,800.00 charge and the approved 505.63 and 120.00 invoices less the 1,200.00 payment.
    EXPECT_EQ(set->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency(), Money("1225.63"));

    // The same call is run again for another class. Employees have no balance account of their own
    // here, so the list is empty even though the ledger has employees.
    call.ParamByName(QStringLiteral("@PersonClassName")).Value = QStringLiteral("CDEEmployee");
    EXPECT_EQ(call.Open()->RecordCount(), 0);
}

TEST_F(LedgerRulesTest, BusinessRuleOperationsKeepTheDateAndMoneyRanges)
{
    // Near the end of the money range the first adjustment fits, the second would take
    // the accounts past it: refused with its reason, nothing written, every balance still read.
    const Currency huge = Money("600000000000000");
    // The demo's state is kept for the last check, which shows that the digest does change when an
    // entry is written. Without that, the equal digests in between would prove little.
    const QString demo = Db().Digest();
    OpenOperation(huge);
    const int first = PostOperation(Variant::FromDate(FToday));
    ASSERT_GT(first, 0);
    // Taken before the second operation is opened, so the comparison below covers the opening as
    // well as the refused posting.
    const QString once = Db().Digest();
    OpenOperation(huge);
    // The two accounts already moved by 600 trillion. A second adjustment of the same size would
    // take them to 1,200 trillion, beyond the range.
    EXPECT_TRUE(test::RaisedText([&] { PostOperation(Variant::FromDate(FToday)); }).contains(QStringLiteral("outside the money range")));
    EXPECT_EQ(Db().Digest(), once);
    EXPECT_NO_THROW(Balance("3000"));
    EXPECT_NO_THROW(Balance("1300"));
    EXPECT_TRUE(test::BooksAgree(Connection()));
    // The one written is a posted entry of the ledger's writers: its lines, its log.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE OPERATION_ID = :E"), {first}).ToInt(), 2);
    // The posting date is filled in, so the operation is posted at once and needs no separate call
    // to Post().
    EXPECT_FALSE(Scalar(QStringLiteral("SELECT POSTED_DATE FROM AE_GJ_HEADERS WHERE ID = :E"), {first}).IsNull());
    // The log names the procedure the caller used, not an inner one that wrote the rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INSERTED_WITH FROM AE_CHANGE_LOG WHERE OPERATION_ID = :E"), {first}).ToString(),
              QStringLiteral("ae_br_operation_post"));
    EXPECT_NE(Db().Digest(), demo);
}

// Tries to delete the kind row of a customer, a vendor, an employee and a payee that a ledger line
// refers to. The database has to refuse each one, as the line would otherwise keep a person whose
// kind is gone.
TEST_F(LedgerRulesTest, APersonTheLedgerNamesKeepsItsKindRow)
{
    struct Case {
        const char* table;
        const char* type;
    } const cases[] = {{"AE_CUSTOMERS", "C"}, {"AE_VENDORS", "V"}, {"AE_EMPLOYEES", "E"}, {"AE_PAYEES", "O"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // A line names the person; the entry's header does not.
        const int named = Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_PERSONS WHERE PERSON_TYPE = :T"), {QString::fromLatin1(c.type)}).ToInt();
        const int e = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)}}).ToInt();
        // The person is given on the line and left out of the header, so the refusal has to come
        // from the line's reference.
        ASSERT_GT(Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", e}, {"ACCT_ID", Account("5100")}, {"DEBIT_AMT", Money("1")},
                                                      {"SUBACCOUNT_ID", named}, {"SUBACCOUNT_TYPE", c.type}})
                      .ToInt(),
                  0);
        // The second line balances the entry, so the books can be expected to agree after the
        // refused delete.
        Line(e, "1010", Variant::Null(), Money("1"));
        ASSERT_GT(named, 0);
        const QString before = Db().Digest();
        // The row is deleted directly from the kind's table and not through a view, so the
        // protection has to lie in the database itself.
        EXPECT_EQ(test::RaisedText([&] { Exec(QStringLiteral("DELETE FROM %1 WHERE ID = :P").arg(QLatin1String(c.table)), {named}); }),
                  QStringLiteral("FOREIGN KEY constraint failed"));
        EXPECT_EQ(Db().Digest(), before);
        EXPECT_TRUE(test::BooksAgree(Connection()));
    }
    // A person no entry names goes with its kind row as before.
    Exec(QStringLiteral("INSERT INTO V_PAYEES (COMPANY_ID, CODE, NAME) VALUES (1, 'O-NEW', 'New payee')"));
    // Deleting through the view removes the kind row and the person together. The count below
    // looks at the person, which a delete of the kind row alone would leave behind.
    Exec(QStringLiteral("DELETE FROM V_PAYEES WHERE CODE = 'O-NEW'"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE CODE = 'O-NEW'")).ToInt(), 0);
}

}  // namespace
}  // namespace lw::schema
