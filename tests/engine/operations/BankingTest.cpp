// Deposits and bank reconciliations posted from the check register's selected rows,
// adjustments applied and unapplied, and their failures rolled back and reported.
#include "LedgerFixture.h"

#include "engine/actions/DepositChecks.h"
#include "engine/actions/ReconcileBank.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEAdjustment.h"
#include "engine/registers/AEAdjustmentRegistry.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEOperation.h"
#include "platform/core/Exception.h"

#include <type_traits>

namespace {

// The other order (date before amount; registers before the difference) does not compile.
static_assert(std::is_invocable_v<decltype(&TAEAdjustment::Adjust), TAEOperation*, TAEOperation*, Currency, int, lw::TDateTime>);
// Holds while at least one of the two conversions, date to Currency or Currency to date, is
// missing. If both became implicit, a call with amount and date swapped would compile and post
// wrong figures, so the build stops here first.
static_assert(!std::is_invocable_v<decltype(&TAEAdjustment::Adjust), TAEOperation*, TAEOperation*, lw::TDateTime, int, Currency>);
static_assert(std::is_invocable_v<decltype(&ReconcileBank), TAEAccount*, TAEAccount*, Currency, const TAECheckRegistries&,
                                  lw::TDateTime>);
// Same guard for the reconciliation: the difference has to come before the register list.
static_assert(!std::is_invocable_v<decltype(&ReconcileBank), TAEAccount*, TAEAccount*, const TAECheckRegistries&, Currency,
                                   lw::TDateTime>);

// Gives the banking tests five accounts and one customer, kept as database ids. Objects and
// registers are built from those ids inside each test, so a test can open a register, change the
// tables behind it and then act on the rows it already holds.
class BankingTest : public LedgerFixture {
protected:
    // The receivable account has to exist before the customer, whose row is created with that
    // account's id.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        FBank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        FCash = Account(QStringLiteral("1050"), QStringLiteral("C"));
        FReceivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        FEquity = Account(QStringLiteral("3000"), QStringLiteral("E"));
        FIncome = Account(QStringLiteral("4000"), QStringLiteral("I"));
        FCustomer = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), FReceivable);
    }

    // Only the id is set, as text, and nothing is loaded here. The caller owns the object and must
    // keep it alive for as long as a raw pointer to it is in use.
    std::unique_ptr<TAEAccount> AccountObject(int id)
    {
        auto account = std::make_unique<TAEAccount>(FGateway.get());
        account->SetObjectID(QString::number(id));
        return account;
    }

    // A register of what can be deposited, every row selected.
    std::unique_ptr<TAECheckRegistry> Undeposited()
    {
        // The filter is complete before Open, and the selection is made after it because it
        // applies to the rows that were loaded. Rows changed in the tables later stay in this
        // register as they were, which the failure tests depend on.
        auto reg = std::make_unique<TAECheckRegistry>(FGateway.get());
        reg->Filter()->ShowFlags = 633;
        reg->Filter()->SetEnabled(true);
        reg->Open();
        reg->SelectAll();
        return reg;
    }

    int Count(const QString& sql) { return Scalar(sql).ToInt(); }

    int FBank = 0, FCash = 0, FReceivable = 0, FEquity = 0, FIncome = 0, FCustomer = 0;
};

TEST_F(BankingTest, DepositWritesOneBalancedEntryPerBranchAndAccountAndLinksEveryCheck)
{
    // The last argument is the branch: checks 501 and 502 belong to branch 1 and check 503 to
    // branch 2, all held on the same cash account.
    Check('R', QStringLiteral("501"), FCash, FReceivable, FCustomer, Money(30), 0, FToday - 3, 1);
    Check('R', QStringLiteral("502"), FCash, FReceivable, FCustomer, Money(20), 0, FToday - 2, 1);
    Check('R', QStringLiteral("503"), FCash, FReceivable, FCustomer, Money(50), 0, FToday - 1, 2);
    // A cash sale has no row in the check register, yet it can be deposited too. It raises the
    // branch 1 total from 30 + 20 to 57.
    const int sale = Entry(FToday, QStringLiteral("JR"), {{FCash, Money(7), {}}, {FIncome, {}, Money(7)}});   // no check
    // Set before the register opens; the four rows expected below come from both branches, three
    // checks and the sale.
    FGateway->SetShowGroup(true);
    auto reg = Undeposited();
    ASSERT_EQ(reg->GetRecordCount(), 4);
    auto bank = AccountObject(FBank);
    DepositChecks(bank.get(), *reg, FToday, QStringLiteral("Friday deposit"));

    // An entry was also written for branch 2, but the gateway has to end up on branch 1, or later
    // work would be posted to the wrong branch.
    EXPECT_EQ(FGateway->BranchID(), QStringLiteral("1"));
    // Four selected rows give two entries: the three rows of branch 1 share one cash account and
    // are summed, and branch 2 has its own.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'")), 2);
    struct Group {
        int branch;
        int amount;
    };
    for (const Group& g : {Group{1, 57}, Group{2, 50}}) {
        // Used as a scalar subquery, so it relies on there being a single deposit entry for each
        // branch.
        const QString entry = QStringLiteral("(SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT' AND BRANCH_ID = %1)").arg(g.branch);
        // The deposit moves money out of cash and into the bank: cash is credited and the bank
        // debited with the same total, 57 for branch 1 and 50 for branch 2.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE ACCOUNT_ID = %1 AND OPERATION_ID = %2").arg(FCash).arg(entry))
                      .ToCurrency(),
                  Money(g.amount))
            << g.branch;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE ACCOUNT_ID = %1 AND OPERATION_ID = %2").arg(FBank).arg(entry))
                      .ToCurrency(),
                  Money(g.amount))
            << g.branch;
    }
    // One link for each selected row, the sale included. Only three deposit dates follow, since
    // the sale has no check row to stamp.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND STATUS = 1")), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER WHERE DEPOSITED_DATE = %1").arg(FToday)), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE SOURCE_ENTRY_ID = %1").arg(sale)), 1);
    // Nothing is left to deposit.
    EXPECT_EQ(Undeposited()->GetRecordCount(), 0);
}

TEST_F(BankingTest, AFailedDepositIsRolledBackAndReportedWithItsOwnError)
{
    const int good = Check('R', QStringLiteral("501"), FCash, FReceivable, FCustomer, Money(30), 0, FToday - 3);
    const int late = Check('R', QStringLiteral("502"), FCash, FReceivable, FCustomer, Money(20), 0, FToday - 2);
    auto reg = Undeposited();
    ASSERT_EQ(reg->GetRecordCount(), 2);
    // Deposited meanwhile (another window): the procedure refuses it.
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET DEPOSITED_DATE = %1 WHERE ID = %2").arg(FToday).arg(late));
    // Pins the branch so that the comparison after the failure has a known value to return to.
    FGateway->SetBranchID(QStringLiteral("1"));
    auto bank = AccountObject(FBank);
    // The text has to name the deposit procedure, which shows that the rollback did not replace
    // the first error with one of its own.
    lw::test::ExpectRaised([&] { DepositChecks(bank.get(), *reg, FToday, QStringLiteral("memo")); },
                           QStringLiteral("Deposit: stored procedure 'ae_check_deposit' error."));
    EXPECT_FALSE(FGateway->InTransaction());
    EXPECT_EQ(FGateway->BranchID(), QStringLiteral("1"));
    // One refused row undoes the whole batch: no entry, no links, and check 501, which could have
    // been deposited by itself, keeps an empty deposit date.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS")), 0);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT DEPOSITED_DATE FROM AE_CHECK_REGISTER WHERE ID = %1").arg(good)).IsEmptyOrNull());

    // A check without the account it is held on: a clear error, nothing written.
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET DEPOSITED_DATE = NULL WHERE ID = %1").arg(late));
    // Opened while check 502 still has its account, so the row is listed and selected. The account
    // is removed afterwards, and the deposit itself has to notice that it is gone.
    auto again = Undeposited();
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET BANK_ACCOUNT = NULL WHERE ID = %1").arg(late));
    lw::test::ExpectRaised([&] { DepositChecks(bank.get(), *again, FToday, QStringLiteral("memo")); },
                           QStringLiteral("Deposit: check '502' has no account to deposit from."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'")), 0);
    EXPECT_FALSE(FGateway->InTransaction());

    // Nothing selected: nothing written, no error.
    again->ClearSelection();
    // Check 502 still lacks its account, but an unselected row is not examined, so the call
    // returns quietly.
    DepositChecks(bank.get(), *again, FToday, QStringLiteral("memo"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'")), 0);
}

TEST_F(BankingTest, ReconcileWritesTheDifferenceAndClearsTheSelectedRowsOrNothing)
{
    const int vendorAccount = Account(QStringLiteral("2000"), QStringLiteral("P"));
    const int vendor = Person(QStringLiteral("V"), QStringLiteral("Birch Supply"), vendorAccount);
    const int paid = Check('P', QStringLiteral("101"), FBank, vendorAccount, vendor, Money(100), 0, FToday - 2);
    const int open = Check('P', QStringLiteral("102"), FBank, vendorAccount, vendor, Money(40), 0, FToday - 1);
    // Money into the bank without a check; this is the single row the deposits register is
    // expected to hold.
    const int transfer = Entry(FToday - 1, QStringLiteral("JR"), {{FBank, Money(500), {}}, {FEquity, {}, Money(500)}});
    TAECheckRegistry payments(FGateway.get());
    payments.Filter()->ShowFlags = 626;
    // The temporary account is destroyed at the end of this statement, before Open, so the filter
    // must not depend on the object afterwards.
    payments.Filter()->SetAccount(AccountObject(FBank).get());
    payments.Filter()->SetEnabled(true);
    payments.Open();
    TAECheckRegistry deposits(FGateway.get());
    deposits.Filter()->ShowFlags = 628;
    deposits.Filter()->SetAccount(AccountObject(FBank).get());
    deposits.Filter()->SetEnabled(true);
    deposits.Open();
    ASSERT_EQ(payments.GetRecordCount(), 2);
    ASSERT_EQ(deposits.GetRecordCount(), 1);
    // Relies on row order: check 101, the earlier by date, has to be row 0. Check 102 is left
    // unselected on purpose, to prove that it stays uncleared.
    payments.SetSelection(0, true);   // 101
    deposits.SelectAll();
    auto bank = AccountObject(FBank);
    auto equity = AccountObject(FEquity);
    // A negative difference lowers the bank balance: -25 becomes a credit of 25 to the bank and a
    // debit of 25 to equity. Both registers go into one call, so their selected rows are cleared
    // under the same reconciliation.
    ReconcileBank(bank.get(), equity.get(), -Money(25), {&payments, &deposits}, FToday - 1);

    // The id of the difference entry also identifies the reconciliation, and the clearing rows
    // below are compared with it.
    const int ra = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'RA'")).ToInt();
    ASSERT_GT(ra, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = %1").arg(ra)).ToDate(), FToday - 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = %1 AND ACCOUNT_ID = %2").arg(ra).arg(FBank)).ToCurrency(),
              Money(25));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = %1 AND ACCOUNT_ID = %2").arg(ra).arg(FEquity)).ToCurrency(),
              Money(25));
    // The difference entry clears itself along with the selected check and the transfer; otherwise
    // it would turn up as open in the next reconciliation.
    for (int operation : {CheckOperation(paid), transfer, ra})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT RECONCILIATION_ID FROM AE_CLEARINGS WHERE OPERATION_ID = %1").arg(operation)).ToInt(), ra);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT RECONCILIATION_ID FROM AE_CLEARINGS WHERE OPERATION_ID = %1").arg(CheckOperation(open)))
                    .IsEmptyOrNull());

    // A second reconciliation selecting a row another one cleared: the whole of it is undone.
    payments.Refresh();
    payments.SelectAll();
    deposits.Refresh();
    ASSERT_EQ(payments.GetRecordCount(), 1);
    // Clears check 102 behind the register's back, after the refresh loaded it as open, so the
    // procedure meets a row that is already cleared.
    Clear(CheckOperation(open), ra);
    lw::test::ExpectRaised([&] { ReconcileBank(bank.get(), equity.get(), Money(0), {&payments, &deposits}, FToday); },
                           QStringLiteral("ReconcileCheck: stored procedure 'ae_br_clear_check' error."));
    EXPECT_FALSE(FGateway->InTransaction());
    // The one entry left is the first reconciliation's; the failed run must not add another.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'RA'")), 1);

    // A row without an entry cannot be cleared.
    TAECheckRegistryRecord empty(&payments);
    // This record was built directly on the register and never filled from a row, so it has no
    // entry to clear.
    lw::test::ExpectRaised([&] { empty.ReconcileCheck(TAEOperation(FGateway.get())); },
                           QStringLiteral("Reconcile: record is not filled."));
}

TEST_F(BankingTest, AdjustmentsAreAppliedListedAndUnappliedOnce)
{
    // The invoice debits the receivable with 100 and the payment credits it with 60, so the
    // invoice is only partly settled.
    const int invoice = Entry(FToday - 5, QStringLiteral("IN"), {{FReceivable, Money(100), {}, FCustomer}, {FIncome, {}, Money(100)}}, FCustomer);
    const int payment = Entry(FToday, QStringLiteral("PR"), {{FCash, Money(60), {}}, {FReceivable, {}, Money(60), FCustomer}}, FCustomer);
    // The invoice is settled (the source) by the payment (the destination).
    TAEOperation source(FGateway.get());
    source.SetObjectID(QString::number(invoice));
    TAEOperation destination(FGateway.get());
    destination.SetObjectID(QString::number(payment));
    TAEAdjustment::Adjust(&source, &destination, Money(60), 1, FToday);
    // The source was given only an id, so Adjust must have loaded it along the way.
    EXPECT_TRUE(source.Loaded());
    // Links are kept by entry id; a single row with a value in one of these four columns would
    // make the count nonzero.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE SOURCE_ID IS NOT NULL OR DEST_ID IS NOT NULL"
                                    " OR SOURCE_TYPE IS NOT NULL OR DEST_TYPE IS NOT NULL"))
                  .ToInt(),
              0);
    // An adjustment of zero is refused by the procedure, and the refusal reaches the caller as an
    // exception.
    lw::test::ExpectRaised([&] { TAEAdjustment::Adjust(&source, &destination, Money(0), 1, FToday); },
                           QStringLiteral("TAEAdjustment: Adjust: stored procedure 'ae_adjustment_add' error."));
    // A missing source has to raise an exception and not be dereferenced.
    EXPECT_THROW(TAEAdjustment::Adjust(nullptr, &destination, Money(1), 1, 0), lw::Exception);

    TAEAdjustmentRegistry reg(FGateway.get());
    reg.Filter()->dest_entry = payment;
    reg.Filter()->SetEnabled(true);
    reg.Open();
    // Exactly one row also shows that the refused zero adjustment left nothing behind for this
    // payment.
    ASSERT_EQ(reg.GetRecordCount(), 1);
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->AMOUNT, Money(60));
    EXPECT_EQ(reg.GetCurrentRecord()->SOURCE_ENTRY_ID, invoice);

    TAEAdjustment adjustment(FGateway.get());
    // The id taken from the register row is all the object is given before it is unapplied.
    adjustment.SetObjectID(reg.GetCurrentRecord()->ObjectID());
    adjustment.UnApply();
    lw::test::ExpectRaised([&] { adjustment.UnApply(); },   // answered 0 the second time
                           QStringLiteral("TAEAdjustment: UnApply: stored procedure 'ae_adjustment_unapply' error."));
    reg.Refresh();
    // An unapplied adjustment must leave the list; whether its table row is deleted or only marked
    // is not checked here.
    EXPECT_EQ(reg.GetRecordCount(), 0);
}

}  // namespace
