// The ledger's state rules through the real procedure calls on the demo database:
// each refused call answers its code and leaves every table as it was.
#include "schema/Ledger.h"
#include "schema/LedgerCodes.h"
#include "schema/Schema.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <functional>
#include <ostream>
#include <gtest/gtest.h>

// Readable digests in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace lw::schema {
namespace {

using Args = QVector<std::pair<const char*, Variant>>;

// Short wrappers around the ledger's procedures, so that a test reads as a list of bookings. The
// wrappers answer the procedure's own code and mostly leave judging it to the test, because many
// calls here are meant to be refused.
class LedgerRulesTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        OpenDatabase({.Demo = true});
        // Read once per test, so that its entries share one date even if midnight passes while it
        // runs.
        FToday = Today();
    }

    // Calls a procedure; answers its return value, or the output parameter `output` names.
    Variant Call(const QString& proc, const Args& args, const char* output = nullptr)
    {
        // Parameter names come without the @, which is added here. The name is set before Refresh
        // and the values after it, because nothing in this function creates the parameters that
        // ParamByName looks up.
        db::StoredProc call(Connection());
        call.SetProcedureName(proc);
        call.Refresh();
        for (const auto& [name, value] : args)
            call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        // The parameter must be marked as an output before the call runs, since its value is read
        // back afterwards.
        if (output)
            call.ParamByName(QLatin1Char('@') + QLatin1String(output)).Direction = db::ParamDirection::InputOutput;
        call.ExecProc();
        return output ? call.ParamByName(QLatin1Char('@') + QLatin1String(output)).Value : call.ReturnValue();
    }

    // Account numbers are readable in the tests, but the procedures want the ID, so it is looked
    // up at each use.
    int Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)}).ToInt();
    }
    int Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToInt();
    }
    Currency Balance(const char* number)
    {
        db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("ae_chart_of_accounts_getbalance"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@account_id")).Value = Account(number);
        // Asks for the day after today, so that the entries the tests date today lie before the
        // given date.
        call.ParamByName(QStringLiteral("@dt")).Value = Variant::FromDate(FToday + 1);
        db::RecordSetPtr set = call.Open();
        set->First();
        return set->Fields(0).Value().ToCurrency();
    }
    // Type 0 together with an entry's ID posts that one entry. The tests expect 1 as the answer,
    // for one entry posted.
    int Post(int entry)
    {
        return Call(QStringLiteral("ae_br_post_entries"), {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", entry}}).ToInt();
    }
    // A two-line entry of the company (unposted): debit one account, credit another.
    int Entry(const char* debit, const char* credit, Currency amount, const char* type = codes::JournalEntry, int person = 0,
              const char* personType = nullptr)
    {
        // The header comes first because both lines need its ID. A person of 0 or a missing person
        // type is passed as null.
        const int id = Call(QStringLiteral("ae_gjh_add"),
                            {{"BRANCH_ID", 1},
                             {"ENTRY_DATE", Variant::FromDate(FToday)},
                             {"DESCRIPTION", "Test entry"},
                             {"OPERATION_TYPE", type},
                             {"SUBACCOUNT_ID", person ? Variant(person) : Variant::Null()},
                             {"SUBACCOUNT_TYPE", personType ? Variant(personType) : Variant::Null()}})
                           .ToInt();
        // EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
        // void.
        EXPECT_GT(id, 0);
        // The same amount on both sides keeps the entry balanced. With an amount of zero it still
        // gets two lines, as the reconciliations below do.
        Line(id, debit, amount, Variant::Null());
        Line(id, credit, Variant::Null(), amount);
        return id;
    }
    // Answers -1 when the line is refused. An unused side is passed as null, not as zero.
    int Line(int entry, const char* account, const Variant& debit, const Variant& credit)
    {
        return Call(QStringLiteral("ae_gjd_add"),
                    {{"OPERATION_ID", entry}, {"ACCT_ID", Account(account)}, {"DEBIT_AMT", debit}, {"CREDIT_AMT", credit}})
            .ToInt();
    }
    // A customer payment into undeposited funds; answers its entry.
    int Receive(Currency amount, int* check = nullptr)
    {
        // The procedure hands back the ID of the check in its output parameter, not that of the
        // entry. The entry is therefore looked up through the check register, and a caller that
        // needs the check gets it through the pointer.
        const Variant id = Call(QStringLiteral("ae_br_receive_payments"),
                                {{"CHECK_NUMBER", "77"}, {"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)},
                                 {"PAYER_ID", Person("C-ALDER")}, {"PAYER_TYPE", codes::Customer}, {"AMOUNT", amount},
                                 {"PAYER_ACCOUNT_ID", Account("1200")}, {"EFFECTING_ACCOUNT", Account("1050")}},
                                "check_register_id");
        if (check)
            *check = id.ToInt();
        return EntryOfCheck(id.ToInt());
    }
    // The register holds the check and the entry that booked it under different IDs. Voiding,
    // reversing and linking use the entry, while depositing and undepositing a check use the
    // check.
    int EntryOfCheck(int check)
    {
        return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C"), {check}).ToInt();
    }
    // Deposits payments the way the check register does: one "DT" entry, each check's
    // deposit mark and its deposit link.
    int Deposit(const QVector<std::pair<int, Currency>>& checks)
    {
        // Checks of 100 and 40 make one entry that moves 140 from 1050 to 1010, followed by one
        // mark and one link for each check.
        Currency total;
        for (const auto& c : checks)
            total = total + c.second;
        const int deposit = Entry("1010", "1050", total, codes::Deposit);
        for (const auto& [check, amount] : checks) {
            // The mark has to come before the link: a link from a check that is not marked as
            // deposited is refused, as one of the cases below shows.
            EXPECT_EQ(Call(QStringLiteral("ae_check_deposit"), {{"CHECK_ID", check}, {"DEPOSITED_DATE", Variant::FromDate(FToday)}}).ToInt(), 0);
            EXPECT_GT(Adjust(codes::DepositAdjustment, amount, EntryOfCheck(check), deposit), 0);
        }
        return deposit;
    }
    // The order of source and destination matters. A deposit link runs from the payment's entry to
    // the deposit, and an applied payment runs from the charge or bill to the payment. A refused
    // link answers -1.
    int Adjust(int type, Currency amount, int source, int destination)
    {
        return Call(QStringLiteral("ae_adjustment_add"), {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", type}, {"AMOUNT", amount},
                                                          {"SOURCE_ENTRY_ID", source}, {"DEST_ENTRY_ID", destination},
                                                          {"ENTRY_DATE", Variant::FromDate(FToday)}})
            .ToInt();
    }
    // Takes the entry's ID, not the check's, and answers -1 when refused.
    int Void(int entry) { return Call(QStringLiteral("ae_br_void_entry"), {{"branch_id", 1}, {"operation_id", entry}}).ToInt(); }
    // Answers the ID of the new reversal, -2 when the entry already has one, and -1 when it is
    // refused for another reason.
    int Reverse(int entry) { return Call(QStringLiteral("ae_br_reverse_entry"), {{"operation_id", entry}}).ToInt(); }
    // Unlike its neighbours, this one answers 0 when it is refused.
    int Clear(int entry, int reconciliation)
    {
        return Call(QStringLiteral("ae_br_clear_check"), {{"operation_id", entry}, {"reconciliation_operation_id", reconciliation}})
            .ToInt();
    }

    // The demo's rent bill, its entry and the posted vendor check that paid it.
    int RentBill() { return Scalar(QStringLiteral("SELECT ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt(); }
    // The check is found by its number in the demo data. Payments made by Receive use the number
    // 77, so they do not get in the way.
    int RentCheck() { return Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1001'")).ToInt(); }
    // Reads the status through the procedure and not from the table. The tests below expect 2 for
    // the paid bill and 1 once it is open again.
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

    // Amounts are given as text, so that a value such as 505.63 is not first rounded to a binary
    // fraction.
    static Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

    TDateTime FToday = 0;
};

// Each case has two steps, so that the digest can be taken between them: the accepted calls that
// build the situation, then the single call that must be refused.
TEST_F(LedgerRulesTest, RefusedCallsAnswerTheirCodeAndChangeNothing)
{
    struct Case {
        // Shown in the failure message through SCOPED_TRACE.
        const char* what;
        // The accepted calls before; answers the refused call's answer.
        std::function<std::function<int()>()> arrange;
        // The exact code expected. It differs between procedures: 0, -1 and -2 all occur as
        // refusals.
        int refused;
    };
    // The inner lambdas copy the IDs with [=, this] because they run after the arranging function
    // has returned and its local variables are gone. Capturing those by reference would read dead
    // variables.
    const Case cases[] = {
        {"void the original of a reversal",
         [&] { const int e = Entry("1010", "3100", Money("100")); Post(e); Reverse(e); return [=, this] { return Void(e); }; }, -1},
        {"void a reversal",
         [&] { const int e = Entry("1010", "3100", Money("100")); Post(e); const int r = Reverse(e); return [=, this] { return Void(r); }; },
         -1},
        {"reverse an entry that has its reversal",
         [&] { const int e = Entry("1010", "3100", Money("100")); Post(e); Reverse(e); return [=, this] { return Reverse(e); }; }, -2},
        {"reverse a deposit holding a check",
         [&] { int c = 0; Receive(Money("300"), &c); const int d = Deposit({{c, Money("300")}}); return [=, this] { return Reverse(d); }; },
         -1},
        {"void a deposit holding checks",
         [&] {
             // Two checks, so the rule is tried on a deposit that holds more than one link.
             int a = 0, b = 0;
             Receive(Money("100"), &a);
             Receive(Money("40"), &b);
             const int d = Deposit({{a, Money("100")}, {b, Money("40")}});
             return [=, this] { return Void(d); };
         },
         -1},
        {"void a deposited payment",
         [&] { int c = 0; const int e = Receive(Money("300"), &c); Deposit({{c, Money("300")}}); return [=, this] { return Void(e); }; }, -1},
        {"void a deposited check through the register",
         [&] {
             // Goes through the register's own procedure with the check's ID. The answer for a
             // refusal is 0 here, where Void on the entry answers -1.
             int c = 0;
             Receive(Money("300"), &c);
             Deposit({{c, Money("300")}});
             return [=, this] { return Call(QStringLiteral("ae_br_check_void"), {{"check_id", c}}).ToInt(); };
         },
         0},
        {"reverse a deposited payment",
         [&] { int c = 0; const int e = Receive(Money("300"), &c); Deposit({{c, Money("300")}}); return [=, this] { return Reverse(e); }; },
         -1},
        {"unapply a deposit link",
         [&] {
             // Uses a link of type 3 that the demo books already contain, so nothing has to be
             // arranged.
             const int link = Scalar(QStringLiteral("SELECT ID FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3")).ToInt();
             return [=, this] { return Call(QStringLiteral("ae_adjustment_unapply"), {{"adjustment_id", link}}).ToInt(); };
         },
         0},
        {"deposit a deposited payment again",
         [&] {
             // The check is already marked by the first deposit, so the refused step is the link
             // into a second one. If it passed, the same 300 would be deposited twice.
             int c = 0;
             const int e = Receive(Money("300"), &c);
             Deposit({{c, Money("300")}});
             const int second = Entry("1010", "1050", Money("300"), codes::Deposit);
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("300"), e, second); };
         },
         -1},
        {"undeposit a payment that is not deposited",
         [&] {
             // Received but not passed to Deposit, so there is no deposit to take the check out
             // of.
             int c = 0;
             Receive(Money("300"), &c);
             return [=, this] { return Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", c}}).ToInt(); };
         },
         -1},
        {"void the correction that undeposited a check from a posted deposit",
         [&] {
             // The deposit is posted before the check is taken out, and the procedure then leaves
             // a correction entry of type UD.
             int c = 0;
             Receive(Money("300"), &c);
             const int d = Deposit({{c, Money("300")}});
             Post(d);
             Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", c}});
             // The highest ID is the correction just written. This works because the lookup
             // follows the undeposit call directly.
             const int correction = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'UD'")).ToInt();
             return [=, this] { return Void(correction); };
         },
         -1},
        {"a deposit link into an entry that is no deposit",
         [&] {
             // The check is properly marked and the journal entry has the accounts and amount of a
             // deposit, so what is wrong is the type of the destination.
             int c = 0;
             const int e = Receive(Money("300"), &c);
             Call(QStringLiteral("ae_check_deposit"), {{"CHECK_ID", c}, {"DEPOSITED_DATE", Variant::FromDate(FToday)}});
             const int journal = Entry("1010", "1050", Money("300"));
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("300"), e, journal); };
         },
         -1},
        {"a deposit link from a check not marked deposited",
         [&] {
             // The opposite of the case before: the destination is a real deposit, but the check
             // was not marked with ae_check_deposit.
             const int e = Receive(Money("300"));
             const int deposit = Entry("1010", "1050", Money("300"), codes::Deposit);
             return [=, this] { return Adjust(codes::DepositAdjustment, Money("300"), e, deposit); };
         },
         -1},
        {"clear a deposited payment",
         [&] {
             // Once deposited, the money counts in the bank through the deposit entry. The
             // payment's own entry must not be cleared as well.
             int c = 0;
             const int e = Receive(Money("300"), &c);
             Deposit({{c, Money("300")}});
             // A reconciliation without a difference, hence the zero amount.
             const int rec = Entry("1010", "5900", Currency(), codes::BankReconciliation);
             return [=, this] { return Clear(e, rec); };
         },
         0},
        {"undeposit an entry that is no deposit",
         [&] {
             // An ordinary journal entry that holds no checks.
             const int e = Entry("1010", "3100", Money("100"));
             return [=, this] { return Call(QStringLiteral("ae_br_undeposit"), {{"operation_id", e}}).ToInt(); };
         },
         -1},
        {"apply more than the payment holds",
         [&] {
             // The payment holds 10 and the charge owes 20, so an amount of 1,000,000 is more than
             // either can take.
             const int charge = Entry("1200", "4100", Money("20"), codes::JournalEntry, Person("C-ALDER"), codes::Customer);
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(codes::CustomerPaymentAdjustment, Money("1000000"), charge, payment); };
         },
         -1},
        {"apply more than the charge still owes",
         [&] {
             // After 15 of the 20 are paid, 5 remain. The new payment does hold the 10 asked for,
             // so it is the charge's remainder that is exceeded.
             const int charge = Entry("1200", "4100", Money("20"), codes::JournalEntry, Person("C-ALDER"), codes::Customer);
             Adjust(codes::CustomerPaymentAdjustment, Money("15"), charge, Receive(Money("15")));
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(codes::CustomerPaymentAdjustment, Money("10"), charge, payment); };
         },
         -1},
        {"apply an entry to itself",
         [&] { const int e = Entry("1200", "4100", Money("20")); return [=, this] { return Adjust(1, Money("5"), e, e); }; }, -1},
        {"an unknown adjustment type",
         [&] {
             // The amount of 5 fits both the charge of 20 and the payment of 10, so the amount
             // gives no ground for a refusal.
             const int charge = Entry("1200", "4100", Money("20"));
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(77, Money("5"), charge, payment); };
         },
         -1},
        {"a zero adjustment",
         [&] {
             // Both entries have room, but a link of zero would apply nothing.
             const int charge = Entry("1200", "4100", Money("20"));
             const int payment = Receive(Money("10"));
             return [=, this] { return Adjust(1, Currency(), charge, payment); };
         },
         -1},
        {"pay a reversed bill",
         [&] {
             // Adjustments link entries, so this reads the bill's OPERATION_ID and not its ID as
             // RentBill does. The 1,850 is the amount of the rent.
             const int bill = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt();
             Reverse(bill);
             const int check = Entry("2100", "1010", Money("1850"), codes::PaymentMade);
             return [=, this] { return Adjust(codes::VendorPaymentAdjustment, Money("1850"), bill, check); };
         },
         -1},
        {"void a reconciliation that cleared entries",
         [&] {
             // The cleared entry refers to the reconciliation, which therefore has to stay in
             // place.
             const int e = Entry("1010", "3100", Money("100"));
             const int rec = Entry("1010", "5900", Currency(), codes::BankReconciliation);
             Clear(e, rec);
             return [=, this] { return Void(rec); };
         },
         -1},
        {"reverse a reconciliation that cleared entries",
         [&] {
             // The same situation as in the case before, tried with a reversal instead of a void.
             const int e = Entry("1010", "3100", Money("100"));
             const int rec = Entry("1010", "5900", Currency(), codes::BankReconciliation);
             Clear(e, rec);
             return [=, this] { return Reverse(rec); };
         },
         -1},
        {"void a cleared entry",
         [&] {
             // The rule seen from the other side: the cleared entry is as fixed as the
             // reconciliation that cleared it.
             const int e = Entry("1010", "3100", Money("100"));
             Clear(e, Entry("1010", "5900", Currency(), codes::BankReconciliation));
             return [=, this] { return Void(e); };
         },
         -1},
        {"clear an entry another reconciliation cleared",
         [&] {
             // Two separate reconciliations: the first keeps the entry, and the second must not
             // take it over.
             const int e = Entry("1010", "3100", Money("100"));
             Clear(e, Entry("1010", "5900", Currency(), codes::BankReconciliation));
             const int second = Entry("1010", "5900", Currency(), codes::BankReconciliation);
             return [=, this] { return Clear(e, second); };
         },
         0},
        {"clear a voided entry",
         [&] {
             // The void is accepted because the entry is neither cleared nor reversed. After it
             // there is nothing left to clear.
             const int e = Entry("1010", "3100", Money("100"));
             Void(e);
             const int rec = Entry("1010", "5900", Currency(), codes::BankReconciliation);
             return [=, this] { return Clear(e, rec); };
         },
         0},
        {"a negative journal line",
         [&] {
             // A reduction has to be booked on the other side, not as a negative amount. The entry
             // itself is a valid draft.
             const int e = Entry("1010", "3100", Money("100"));
             return [=, this] { return Line(e, "1010", Money("-5"), Variant::Null()); };
         },
         -1},
        {"a journal line with both sides",
         [&] {
             // A line is either a debit or a credit; 5 on both sides is refused although the two
             // would cancel out.
             const int e = Entry("1010", "3100", Money("100"));
             return [=, this] { return Line(e, "1010", Money("5"), Money("5")); };
         },
         -1},
        {"a line on a reversal",
         [&] { const int e = Entry("1010", "3100", Money("100")); const int r = Reverse(e);
               return [=, this] { return Line(r, "1010", Money("5"), Variant::Null()); }; },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in its own transaction and is rolled back, so that its entries, links and
        // marks do not reach the next case.
        Connection().BeginTrans();
        const std::function<int()> refusedCall = c.arrange();
        // Taken after the arranging calls, which do change the books. Any difference found below
        // therefore comes from the refused call.
        const QString before = Db().Digest();
        // The call must run before the second digest, so these two checks cannot change places.
        EXPECT_EQ(refusedCall(), c.refused);
        EXPECT_EQ(Db().Digest(), before);
        Connection().RollbackTrans();
    }
}

TEST_F(LedgerRulesTest, WritersRefuseNoCompanyDatesOutOfRangeAndLongTexts)
{
    // A valid vendor check apart from the three values passed in, so that a refusal can be traced
    // to one of them.
    const auto check = [&](const Variant& branch, const Variant& date, const QString& memo) {
        return Call(QStringLiteral("ae_br_write_check"),
                    {{"branch_id", branch}, {"type", codes::Vendor}, {"bank_account_id", Account("1010")}, {"account_id", Account("2100")},
                     {"pay_to_the_order_id", Person("V-LANDLD")}, {"entry_date", date}, {"amount", Money("10")}, {"memo", memo}})
            .ToInt();
    };
    // One digest covers the whole series of refusals down to the comparison after the catch block.
    const QString before = Db().Digest();
    EXPECT_EQ(check(Variant::Null(), Variant::FromDate(FToday), QString()), -1);
    // This date and the next lie on either side of the accepted range, whose edges are tried at
    // the end of the test.
    EXPECT_EQ(check(1, Variant::FromDate(-700000), QString()), -1);
    EXPECT_EQ(check(1, Variant::FromDate(1e9), QString()), -1);
    // The same limit in the procedure that adds a header: 3,000,000 lies above the highest
    // accepted day, 2958465.
    EXPECT_EQ(Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(3e6)}}).ToInt(), -1);
    // A try block is used because the message is checked as well as the type. The ADD_FAILURE line
    // is reached only when nothing was thrown.
    try {
        check(1, Variant::FromDate(FToday), QString(120000, QLatin1Char('m')));
        ADD_FAILURE() << "a memo longer than its column was stored";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("String or binary data would be truncated."));
    }
    // Also covers the long memo: the failed call must not leave part of its work behind.
    EXPECT_EQ(Db().Digest(), before);
    // The edges of the range pass.
    EXPECT_EQ(check(1, Variant::FromDate(-53690), QString(255, QLatin1Char('m'))), 0);
    EXPECT_EQ(check(1, Variant::FromDate(2958465), QString()), 0);
    // A zero line is a line: a reconciliation without a difference.
    const int rec = Entry("1010", "5900", Currency(), codes::BankReconciliation);
    // Posting answers 1, so an entry whose two lines are both zero counts as a complete entry.
    EXPECT_EQ(Post(rec), 1);
}

TEST_F(LedgerRulesTest, MoneyColumnsHoldExactAmountsOnly)
{
    const int entry = Entry("1010", "3100", Money("1"));
    // The value is pasted in as an SQL literal and not bound, so the column sees exactly the type
    // written here.
    const QString insert = QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (%1, %2, %3)");
    // A fraction, a text and a number far beyond the range: none of them is an exact amount.
    for (const char* value : {"0.1", "'abc'", "1e300"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(Exec(insert.arg(entry).arg(Account("1010")).arg(QLatin1String(value))), db::DatabaseError);
    }
    // Ten-thousandths as integers, and a bound currency, are stored.
    Exec(insert.arg(entry).arg(Account("1010")).arg(1000));
    Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (:E, :A, :D)"),
         {entry, Account("1010"), Money("0.1")});
    // The entry's own debit is 1. The integer 1000 counts ten-thousandths and adds 0.1, and the
    // bound currency adds another 0.1, which gives 1.2. The credit line has no debit, and SUM
    // passes over nulls.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(SUM(DEBIT) AS MONEY) FROM AE_GJ_LINES WHERE OPERATION_ID = :E"), {entry}).ToCurrency(),
              Money("1.2"));
}

TEST_F(LedgerRulesTest, BalancesNeverOverflowOnStoredLines)
{
    // The money type ends at about 922 trillion. One such amount fits, while two on the same side
    // make 1,200 trillion and do not.
    const Currency huge = Money("600000000000000");   // 600 trillion, inside the money range
    const Currency bank = Balance("1010");
    // Two such lines on one account cancel in the order SQL adds them up: +, +, -, -.
    const int entry = Entry("1010", "3100", Money("1"));
    // Just the header is kept, and the new lines are inserted directly instead of through
    // ae_gjd_add.
    Exec(QStringLiteral("DELETE FROM AE_GJ_LINES WHERE OPERATION_ID = :E"), {entry});
    for (const char* side : {"DEBIT", "DEBIT", "CREDIT", "CREDIT"})
        Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, %1) VALUES (:E, :A, :M)").arg(QLatin1String(side)),
             {entry, Account("1010"), huge});
    // On the way the sum reaches 1,200 trillion before the credits bring it back to zero. Adding
    // up in the money type would fail halfway, although the result fits.
    EXPECT_EQ(Balance("1010"), bank);
    db::StoredProc chart(Connection());
    chart.SetProcedureName(QStringLiteral("ae_br_chart_of_accounts"));
    chart.Refresh();
    // The chart of accounts adds up the same lines, so opening it must also get past the high
    // point in between.
    EXPECT_NO_THROW(chart.Open());

    // A line that would take an account's balance outside the money range is refused
    // with its reason, a draft as much as a posted entry.
    const int first = Entry("1010", "3100", huge);
    // A real balance of 600 trillion this time, with no credit on the account to cancel it. The
    // steps that follow rely on it.
    ASSERT_EQ(Post(first), 1);
    EXPECT_EQ(Balance("1010"), bank + huge);
    // A header without lines, so the refused line below would be its first.
    const int draft = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(FToday)}}).ToInt();
    try {
        // Would bring account 1010 to 1,200 trillion and more. The entry is not posted, and the
        // line is refused all the same.
        Line(draft, "1010", huge, Variant::Null());
        ADD_FAILURE() << "a balance beyond the money range was stored";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("outside the money range"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Balance("1010"), bank + huge);
    // Reversed, the account takes it again.
    ASSERT_GT(Reverse(first), 0);
    EXPECT_GT(Line(draft, "1010", huge, Variant::Null()), 0);
}

TEST_F(LedgerRulesTest, VoidingOrReversingTheCheckThatPaidABillOpensTheBill)
{
    for (const char* action : {"void", "reverse"}) {
        SCOPED_TRACE(action);
        // Both actions must start from the paid bill, so the first is rolled back before the
        // second begins.
        Connection().BeginTrans();
        const int bill = RentBill();
        ASSERT_EQ(BillStatus(bill), 2);
        ASSERT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", bill}}).ToInt(), 1);
        // Read before the payment is undone, as the base for the check on payables below.
        const Currency payable = Balance("2100");
        // The two ways take different IDs: the register's void wants the check, the reversal wants
        // the check's entry.
        if (QLatin1String(action) == QLatin1String("void"))
            EXPECT_EQ(Call(QStringLiteral("ae_br_check_void"), {{"check_id", RentCheck()}}).ToInt(), 1);
        else
            EXPECT_GT(Reverse(EntryOfCheck(RentCheck())), 0);
        EXPECT_EQ(BillStatus(bill), 1);
        EXPECT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", bill}}).ToInt(), 0);
        // A live link of type 4 left on the check's entry would go on counting as a payment of the
        // bill, so none may remain.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 4 AND STATUS = 1"
                                        " AND DEST_ENTRY_ID = :E"),
                         {EntryOfCheck(RentCheck())})
                      .ToInt(),
                  0);
        // Payables owe the rent again; the books still balance.
        EXPECT_EQ(Balance("2100"), payable + Money("1850"));
        // The answer 0 means that the books balance.
        EXPECT_EQ(Call(QStringLiteral("ae_balance_check"), {}).ToInt(), 0);
        Connection().RollbackTrans();
    }
}

// Follows account 1010 along a chain of reversals: 100 more after the entry, back after its
// reversal, 100 more after the reversal of that, and back again at the end.
TEST_F(LedgerRulesTest, ReversingTheLastReversalRestoresTheEntry)
{
    const Currency bank = Balance("1010");
    const int entry = Entry("1010", "3100", Money("100"));
    ASSERT_EQ(Post(entry), 1);
    const int reversal = Reverse(entry);
    ASSERT_GT(reversal, 0);
    EXPECT_EQ(Balance("1010"), bank);
    const int restored = Reverse(reversal);
    ASSERT_GT(restored, 0);
    EXPECT_EQ(Balance("1010"), bank + Money("100"));
    // Entries further back in the chain already have their reversal and answer -2. The chain can
    // grow only at its last entry.
    EXPECT_EQ(Reverse(entry), -2);
    EXPECT_EQ(Reverse(reversal), -2);
    // The restoring entry is itself a reversal, and a reversal cannot be voided, only reversed
    // again.
    EXPECT_EQ(Void(restored), -1);
    // The chain's last entry again: it nets to nothing.
    EXPECT_GT(Reverse(restored), 0);
    EXPECT_EQ(Balance("1010"), bank);
}

// Takes a deposit apart in two steps and checks that money already returned is not returned a
// second time.
TEST_F(LedgerRulesTest, UndepositingAfterARefusedReverseKeepsTheMoneyOnce)
{
    int a = 0, b = 0;
    Receive(Money("100"), &a);
    Receive(Money("40"), &b);
    // Both balances are read after the two payments came in, so 1050 already holds their 140 and
    // 1010 does not.
    const Currency bank = Balance("1010");
    const Currency undeposited = Balance("1050");
    const int deposit = Deposit({{a, Money("100")}, {b, Money("40")}});
    // Refused because the deposit holds checks. The balances checked below would be off if the
    // call had booked anything.
    EXPECT_EQ(Reverse(deposit), -1);
    EXPECT_EQ(Call(QStringLiteral("ae_br_undeposit_check"), {{"check_id", b}}).ToInt(), 0);
    // The deposit moved 140, and taking out the check of 40 leaves 100 of it in the bank.
    EXPECT_EQ(Balance("1010"), bank + Money("100"));
    EXPECT_EQ(Balance("1050"), undeposited - Money("100"));
    // Returns what the deposit still holds, which is 100. Moving the full 140 again would leave
    // 1010 short by 40 and 1050 over by the same amount.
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
    // Moves the set to the customer's row as well as checking that it exists; the balance below is
    // read from that row.
    ASSERT_TRUE(set->Locate(QStringLiteral("PERSON_ID"), Person("C-ALDER")));
    // The 1,800.00 charge and the approved 505.63 invoice less the 1,200.00 payment.
    EXPECT_EQ(set->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency(), Money("1105.63"));

    // The same call object is opened again with another class. The demo's employees must give no
    // rows at all, not rows with a zero balance.
    call.ParamByName(QStringLiteral("@PersonClassName")).Value = QStringLiteral("CDEEmployee");
    EXPECT_EQ(call.Open()->RecordCount(), 0);
}

}  // namespace
}  // namespace lw::schema
