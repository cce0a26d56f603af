// The payment, deposit and bank reconciliation actions on the demo database: the rows each writes, and
// a failure at any of its procedure calls leaving the database as it was.
#include "engine/actions/DepositChecks.h"
#include "engine/actions/PayBills.h"
#include "engine/actions/ReceivePayments.h"
#include "engine/actions/ReconcileBank.h"
#include "engine/actions/ReconcileCharges.h"
#include "engine/actions/WriteCheck.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEPerson.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/registers/AECheckRegistry.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/DateTime.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/RecordSet.h"
#include "support/core/Assertions.h"
#include "support/core/TestScreenServices.h"
#include "support/db/TestDatabase.h"

#include <cmath>
#include <functional>

namespace {

// Amounts are given as text so that a value such as 5.63 is parsed as a decimal and never passes
// through a binary floating-point number.
Currency Money(const char* text)
{
    return Currency::FromString(QString::fromLatin1(text));
}

// Holds the demo database, a gateway on it and one ready-made input per action. The plain tests
// and the failure tests share these inputs, so a changed amount or line also changes the expected
// rows and the call counts listed further down.
class PaymentActionsTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override { Open(); }
    // The gateway goes while its connection still exists, and the earlier screen services return
    // before FScreen is destroyed with the fixture.
    void TearDown() override
    {
        FGateway.reset();
        lw::SetScreenServices(FPrevious);
    }

    // The demo database, the procedure's n-th call failing when one is named.
    void Open(const char* failing = nullptr, int call = 0)
    {
        // Open can run many times within one test. The gateway was built on the earlier
        // connection, so it is dropped before OpenDatabase runs and a new one is made afterwards.
        FGateway.reset();
        lw::test::TestDatabase::Options options{.Demo = true, .InMemory = false};
        if (failing)
            options.ExtraProcedures = [=](lw::db::ProcCatalog& catalog) {
                // The lambda is stored in the options and called by other code, so it holds copies
                // of the name pointer and the call number.
                lw::test::FailAtCall(catalog, QString::fromLatin1(failing), call);
            };
        OpenDatabase(options);
        FGateway = std::make_unique<TAEDataProvider>(Connection());
        // Once the earlier services are remembered, a further Open leaves them alone. Otherwise
        // FPrevious would become FScreen itself and TearDown would leave a destroyed object
        // installed.
        if (!FPrevious)
            FPrevious = lw::SetScreenServices(&FScreen);
    }

    int Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToInt();
    }
    // The entry of the row whose field holds the value, among the rows the procedure answers.
    int EntryOf(const char* procedure, const char* params, const QVector<Variant>& values, const char* field, const char* value)
    {
        lw::db::RecordSetPtr rows;
        Variant result;
        FGateway->OpenProc(rows, QString::fromLatin1(procedure), QString::fromLatin1(params), values, result);
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QLatin1String(field)).AsString() == QLatin1String(value))
                return rows->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
        // The failure is recorded without raising, so the caller goes on with entry 0 and later
        // expectations may fail as a consequence.
        ADD_FAILURE() << value;
        return 0;
    }
    // The amount of the live adjustment of that type from the source to the destination.
    Currency Link(int source, int destination, int type)
    {
        // The filter on STATUS keeps out adjustments that are no longer live. Direction matters:
        // swapping source and destination asks for a different row.
        return Scalar(QStringLiteral("SELECT AMOUNT FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND SOURCE_ENTRY_ID = :S AND DEST_ENTRY_ID = :D"
                                     " AND ADJUSTMENT_TYPE = :T"),
                      {source, destination, type})
            .ToCurrency();
    }
    // The newest entry of the type is the action's own only if the action has just written one, so
    // call this right after it.
    int LastEntry(const char* type)
    {
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = :T"), {QString::fromLatin1(type)}).ToInt();
    }
    // Runs the action in one transaction, as the windows do: rolled back when it raises.
    void InOneTransaction(const std::function<void()>& action)
    {
        ScopedTransaction transaction(*FGateway);
        // If the action raises, Commit is skipped and the guard ends the transaction as the stack
        // unwinds; the exception still reaches the caller.
        action();
        transaction.Commit();
    }

    // The chairs bill of Northwest Office Supply (150 open): 100 of it with a discount
    // of 2 and an interest of 3, by 50 of check 1004 and a new check of 51.
    TPayBillsChoice ChairsBill()
    {
        const Variant vendor = Person("V-OFFICE");
        TPayBillsChoice chosen;
        chosen.VendorID = vendor.ToString();
        // The floor leaves a whole day, without a time part.
        chosen.Date = std::floor(lw::Today());
        // The sums have to meet: 100 less the discount of 2 is 98, plus the interest of 3 is 101,
        // which the credit of 50 and the check of 51 cover exactly.
        chosen.Charges = {{true, Money("100"), Money("2"), Money("3")}};
        // Entries pair with charges by index, and credit entries with credits in the same way, so
        // each pair of lists needs equal length and order.
        chosen.ChargeEntries = {EntryOf("ae_br_vendor_bills_unpayed", "subaccount_id", {vendor}, "INVOICE_NUMBER", "NW-87342")};
        chosen.Credits = {{true, Money("50")}};
        chosen.CreditEntries = {EntryOf("ae_br_vendor_bills_credits", "VendorID", {vendor}, "SOURCE_NUMBER", "1004")};
        chosen.Check = Money("51");
        chosen.BankAccountID = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString();
        chosen.CheckNumber = QStringLiteral("7301");
        chosen.CheckToPrint = true;
        return chosen;
    }

    // Alder Street Bakery's invoice IN-1001: 5.63 of it settled by a discount, and a
    // finance charge of 2 added (the bakery has no payment open).
    TReconcileChoice AlderCharge()
    {
        const Variant customer = Person("C-ALDER");
        TReconcileChoice chosen;
        chosen.CustomerID = customer;
        chosen.Date = std::floor(lw::Today());
        // The unmarked charge comes first on purpose for the test: the marked one sits at index 1,
        // so code that ignored the mark or mixed up the indexes would write to the wrong invoice.
        // On the marked one the discount equals the whole amount, 5.63, so no payment is needed.
        chosen.Charges = {{false, Money("120"), {}, {}}, {true, Money("5.63"), Money("5.63"), Money("2")}};
        // Entries, persons and memos run parallel to Charges: index 0 is IN-1002, index 1 is
        // IN-1001.
        chosen.ChargeEntries = {EntryOf("ae_br_customer_inv_unpayed", "subaccount_id;show_subcharges", {customer, 0}, "INVOICE_NUMBER", "IN-1002"),
                                EntryOf("ae_br_customer_inv_unpayed", "subaccount_id;show_subcharges", {customer, 0}, "INVOICE_NUMBER", "IN-1001")};
        chosen.ChargePersons = {customer.ToInt(), customer.ToInt()};
        chosen.DiscountMemos = {QString(), QStringLiteral("Early payment")};
        chosen.DiscountAccount = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '4000'"));
        return chosen;
    }

    // Check 7401 of 325.50 from account 1010 to the employee Raman, for wages and stamps.
    std::unique_ptr<TAECheck> WagesCheck()
    {
        auto check = std::make_unique<TAECheck>(FGateway.get());
        auto bank = std::make_unique<TAEAccount>(FGateway.get());
        bank->SetObjectID(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString());
        // The check takes ownership of the account here and of the employee below, so the local
        // pointers are empty afterwards.
        check->SetBankAccount(std::move(bank));
        auto employee = std::make_unique<TAEEmployee>(FGateway.get());
        employee->SetObjectID(Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Raman'")).ToString());
        check->SetOrigin(std::move(employee));
        check->SetNumber(QStringLiteral("7401"));
        check->SetEntryDate(std::floor(lw::Today()));
        check->SetAmount(Money("325.50"));
        check->SetToPrint(1);
        return check;
    }
    // The lines add up to the check: 300 + 25.50 = 325.50. Change one amount and the other has to
    // follow for the entry to balance.
    std::vector<TCheckExpenseLine> WagesLines()
    {
        const auto account = [this](const char* number) {
            return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :N"), {QString::fromLatin1(number)});
        };
        return {{account("5400"), QStringLiteral("Wages"), Money("300")}, {account("5300"), QStringLiteral("Stamps"), Money("25.50")}};
    }

    // A split payment into account 1010: 40 from Alder Street Bakery to the own company,
    // 60 from Birch Hill Dental to a second one (made here when asked for).
    std::vector<std::unique_ptr<TAECheck>> SplitPayment()
    {
        // The highest company ID belongs to the second company only after AddSecondCompany has
        // run, so a caller does that first.
        const QString second = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY")).ToString();
        const struct {
            const char* customer;
            const char* number;
            const char* amount;
            QString branch;
        } rows[] = {{"C-ALDER", "8801", "40", FGateway->BranchID()}, {"C-BIRCH", "8802", "60", second}};
        std::vector<std::unique_ptr<TAECheck>> checks;
        for (const auto& row : rows) {
            auto check = std::make_unique<TAECheck>(FGateway.get());
            auto bank = std::make_unique<TAEAccount>(FGateway.get());
            bank->SetObjectID(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString());
            check->SetBankAccount(std::move(bank));
            auto customer = std::make_unique<TAECustomer>(FGateway.get());
            customer->SetObjectID(QString::number(Person(row.customer)));
            check->SetOrigin(std::move(customer));
            check->SetNumber(QString::fromLatin1(row.number));
            check->SetEntryDate(std::floor(lw::Today()));
            check->SetAmount(Money(row.amount));
            check->SetToPrint(lw::codes::NotToPrint);
            // The company is set on each check, not on the gateway, so one payment can span both
            // companies.
            check->SetBranchID(row.branch);
            checks.push_back(std::move(check));
        }
        return checks;
    }
    // Alder's and Birch Hill's checks waiting in undeposited funds, deposited into 1010.
    void DepositTwoChecks()
    {
        TAECheckRegistry undeposited(FGateway.get());
        undeposited.Filter()->ShowFlags = 633;
        undeposited.Filter()->SetEnabled(true);
        undeposited.Open();
        for (int i = 0; i < undeposited.GetRecordCount(); ++i) {
            // GetCurrentRecord reads the row the registry stands on, so GoTo has to move there
            // first.
            undeposited.GoTo(i);
            const QString number = undeposited.GetCurrentRecord()->CHECK_NUMBER;
            // Called for every row, with false for the others, so that exactly the checks numbered
            // 7731 and 2207 end up selected whatever the registry had marked before.
            undeposited.SetSelection(i, number == QLatin1String("7731") || number == QLatin1String("2207"));
        }
        TAEAccount bank(FGateway.get());
        bank.SetObjectID(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString());
        // No transaction is opened around this call, unlike the two actions run through
        // InOneTransaction.
        DepositChecks(&bank, undeposited, std::floor(lw::Today()), QStringLiteral("Friday deposit"));
    }
    // Account 1010's first payment cleared, 12.50 posted against 3000.
    void ReconcileFirstPayment()
    {
        const QString bankID = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString();
        TAEAccount bank(FGateway.get()), equity(FGateway.get());
        bank.SetObjectID(bankID);
        equity.SetObjectID(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '3000'")).ToString());
        TAECheckRegistry payments(FGateway.get());
        payments.Filter()->ShowFlags = 626;
        payments.Filter()->SetAccount(bankID);
        payments.Filter()->SetEnabled(true);
        payments.Open();
        // Takes whichever payment the registry lists first; the test depends on there being one,
        // not on its number.
        payments.SetSelection(0, true);
        ReconcileBank(&bank, &equity, Money("12.50"), {&payments}, std::floor(lw::Today()));
    }
    // A plain INSERT, so it uses none of the procedures that the failure tests count.
    void AddSecondCompany() { Exec(QStringLiteral("INSERT INTO COMPANY (NAME, PARENT_COMPANY_ID) VALUES ('Eastside', 1)")); }

    std::unique_ptr<TAEDataProvider> FGateway;
    // FScreen is built from the boxes and the recorder, and members are constructed in the order
    // of declaration, so these two have to stay above it.
    lw::test::ScriptedBoxes FBoxes;
    lw::test::TerminateRecorder FTerminations;
    lw::test::TestScreenServices FScreen{FBoxes, FTerminations};
    lw::ScreenServices* FPrevious = nullptr;
};

TEST_F(PaymentActionsTest, PayingBillsWritesTheCheckTheEntriesAndEveryAdjustment)
{
    const TPayBillsChoice chosen = ChairsBill();
    const int adjustments = Count(QStringLiteral("AE_ADJUSTMENTS"));
    InOneTransaction([&] { PayBills(*FGateway, chosen); });

    const int check = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '7301'")).ToInt();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AMOUNT FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '7301'")).ToCurrency(), Money("51"));
    // Counts over the whole table, not just the new rows, so it also relies on the demo data
    // holding no entry of these two types.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE IN ('DS', 'AP')")).ToInt(), 2);
    const int discount = LastEntry(lw::codes::DiscountTaken);
    const int interest = LastEntry(lw::codes::InterestOnVendorCharges);
    const int chairs = chosen.ChargeEntries[0], credit = chosen.CreditEntries[0];
    EXPECT_EQ(Count(QStringLiteral("AE_ADJUSTMENTS")), adjustments + 5);
    using namespace lw::codes;
    // The links account for both sums. The bill's 100 is 2 by the discount, 50 by the old check
    // and 48 by the new one. The new check's 51 is those 48 plus 3 for the interest entry. The
    // fifth link ties the interest entry to the bill it arose from.
    const struct {
        int source, destination, type;
        const char* amount;
    } links[] = {{chairs, discount, VendorPaymentAdjustment, "2"}, {chairs, interest, InterestAdjustment, "3"},
                 {chairs, credit, VendorPaymentAdjustment, "50"},  {chairs, check, VendorPaymentAdjustment, "48"},
                 {interest, check, VendorPaymentAdjustment, "3"}};
    for (const auto& l : links)
        EXPECT_EQ(Link(l.source, l.destination, l.type), Money(l.amount)) << l.amount;
    EXPECT_TRUE(lw::test::BooksAgree(Connection()));
}

TEST_F(PaymentActionsTest, ReconcilingWritesTheFinanceChargeTheDiscountAndTheirLinks)
{
    const TReconcileChoice chosen = AlderCharge();
    InOneTransaction([&] { ReconcileCharges(*FGateway, chosen); });

    const int interest = LastEntry(lw::codes::InterestOnCustomerCharges);
    const int discount = LastEntry(lw::codes::DiscountGiven);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DESCRIPTION FROM AE_GJ_HEADERS WHERE ID = :I"), {discount}).ToString(), QStringLiteral("Early payment"));
    const int charge = chosen.ChargeEntries[1];
    using namespace lw::codes;
    const struct {
        int source, destination, type;
        const char* amount;
    } links[] = {{charge, discount, CustomerPaymentAdjustment, "5.63"}, {charge, interest, InterestAdjustment, "2"}};
    for (const auto& l : links)
        EXPECT_EQ(Link(l.source, l.destination, l.type), Money(l.amount)) << l.amount;
    // IN-1002 was offered but not marked, so no adjustment may start from it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE SOURCE_ENTRY_ID = :C"), {chosen.ChargeEntries[0]}).ToInt(), 0);
    EXPECT_TRUE(lw::test::BooksAgree(Connection()));

    // Nothing marked: nothing written.
    TReconcileChoice none = chosen;
    // Only the mark changes; amount, discount and interest stay filled in. This shows that the
    // mark alone decides.
    none.Charges[1].Marked = false;
    const QString before = Db().Digest();
    InOneTransaction([&] { ReconcileCharges(*FGateway, none); });
    EXPECT_EQ(Db().Digest(), before);
}

TEST_F(PaymentActionsTest, ACheckWithExpenseLinesCreditsTheBankAndDebitsEachLine)
{
    WriteCheck(*WagesCheck(), true, WagesLines());
    // The query's division by 100 yields cents because amounts are stored in ten-thousandths:
    // 325.50 is held as 3255000 and reads 32550. The credit equals the two debits, 30000 + 2550.
    const Variant entry = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '7401'"));
    // "side account cents" per line, the bank's credit first.
    EXPECT_EQ(Joined(QStringLiteral("SELECT CASE WHEN l.DEBIT IS NULL THEN 'C' ELSE 'D' END || ' ' || a.ACCOUNT"
                                    " || ' ' || CAST(COALESCE(l.DEBIT, l.CREDIT) / 100 AS INT) FROM AE_GJ_LINES l"
                                    " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE l.OPERATION_ID = :O ORDER BY l.ID"),
                     {entry}),
              QStringLiteral("C 1010 32550,D 5400 30000,D 5300 2550"));
    EXPECT_TRUE(lw::test::BooksAgree(Connection()));
}

TEST_F(PaymentActionsTest, ASplitPaymentReceivesEachCheckUnderItsOwnCompany)
{
    AddSecondCompany();
    // Receiving the second check involves another company, so the gateway's own one is remembered
    // to see that it is back in place afterwards.
    const QString own = FGateway->BranchID();
    ReceivePayments(*FGateway, SplitPayment());
    EXPECT_EQ(FGateway->BranchID(), own);
    // "number cents company customer" per check.
    EXPECT_EQ(Joined(QStringLiteral("SELECT r.CHECK_NUMBER || ' ' || CAST(r.AMOUNT / 100 AS INT) || ' ' || c.NAME || ' ' || p.CODE"
                                    " FROM AE_CHECK_REGISTER r JOIN COMPANY c ON c.ID = r.BRANCH_ID JOIN AE_PERSONS p ON p.ID = r.SUBACCOUNT_ID"
                                    " WHERE r.CHECK_NUMBER IN ('8801', '8802') ORDER BY r.ID")),
              QStringLiteral("8801 4000 Harbor Lane Consulting C-ALDER,8802 6000 Eastside C-BIRCH"));
    EXPECT_TRUE(lw::test::BooksAgree(Connection()));
}

// Each action's procedure calls, each made to fail in turn: one test per procedure of
// an action, so that no one test runs for minutes on a slow machine.
enum class TAction { Pay, Reconcile, Check, Receive, Deposit, BankReconcile };

// One parameter of the failure test: which action to run, which procedure to break and how often
// the action calls it.
struct TFailingCall {
    TAction Action;
    const char* Procedure;
    int Calls;   // the action's calls of it: each fails in turn
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter;
// without it the struct would appear as raw bytes.
void PrintTo(const TFailingCall& call, std::ostream* out)
{
    *out << call.Procedure << ", " << call.Calls << " calls";
}

// A class of its own, because the parameter exists only for TEST_P tests while the tests above run
// the base with TEST_F.
class PaymentActionsFailureTest : public PaymentActionsTest, public ::testing::WithParamInterface<TFailingCall> {};

std::string FailingCallName(const ::testing::TestParamInfo<TFailingCall>& info)
{
    // Indexed by the enum's value, so the order has to match TAction. A name such as
    // "Pay_ae_gjh_add" is unique as long as each pair of action and procedure is listed once, and
    // it keeps to the letters, digits and underscores GoogleTest accepts.
    static const char* const actions[] = {"Pay", "Reconcile", "Check", "Receive", "Deposit", "BankReconcile"};
    return std::string(actions[int(info.param.Action)]) + "_" + info.param.Procedure;
}

TEST_P(PaymentActionsFailureTest, AFailureAtAnyCallOfAnActionLeavesTheDatabaseAsItWas)
{
    const TFailingCall& c = GetParam();
    // One more than the action makes: that one never comes, and the action goes through.
    for (int n = 1; n <= c.Calls + 1; ++n) {
        // Each round starts on a newly opened database, so neither the rows nor the call count of
        // the round before carry over.
        Open(c.Procedure, n);
        // Inserted before the digest is taken, so the new company is part of the state that a
        // failed action has to restore.
        if (c.Action == TAction::Receive)
            AddSecondCompany();
        const QString own = FGateway->BranchID();
        const QString before = Db().Digest();
        // The text of the exception, or "(nothing raised)". The choices of Pay and Reconcile are
        // built inside as well, but they only read.
        const QString raised = lw::test::RaisedText([&] {
            switch (c.Action) {
            case TAction::Pay: {
                const TPayBillsChoice chosen = ChairsBill();
                InOneTransaction([&] { PayBills(*FGateway, chosen); });
                break;
            }
            case TAction::Reconcile: {
                const TReconcileChoice chosen = AlderCharge();
                InOneTransaction([&] { ReconcileCharges(*FGateway, chosen); });
                break;
            }
            // This action and the three below get no outer transaction, yet the same expectations
            // apply, so each has to undo its own writes when a call fails.
            case TAction::Check: WriteCheck(*WagesCheck(), true, WagesLines()); break;
            case TAction::Receive: ReceivePayments(*FGateway, SplitPayment()); break;
            case TAction::Deposit: DepositTwoChecks(); break;
            case TAction::BankReconcile: ReconcileFirstPayment(); break;
            }
        });
        // Checked in each round: neither a failure nor a success may leave a transaction open or
        // the gateway on another company, even when the second check of a split payment fails.
        EXPECT_FALSE(FGateway->InTransaction());
        EXPECT_EQ(FGateway->BranchID(), own);
        // This last round pins the count from above: if the action made more calls than listed,
        // the failure would strike here. If it made fewer, an earlier round would raise nothing
        // and fail below.
        if (n > c.Calls) {
            EXPECT_EQ(raised, QStringLiteral("(nothing raised)")) << c.Procedure << " " << n << ": " << raised.toStdString();
            EXPECT_TRUE(lw::test::BooksAgree(Connection())) << c.Procedure;
            continue;
        }
        EXPECT_TRUE(raised.contains(QLatin1String("failed on purpose"))) << c.Procedure << " " << n << ": " << raised.toStdString();
        EXPECT_EQ(Db().Digest(), before) << c.Procedure << " " << n;
    }
}

// The counts follow from the inputs built by the fixture. Paying the chairs bill writes five
// adjustments and two entries with four lines between them. The wages check takes three detail
// calls, for the bank and two expense lines. Two checks are received and two deposited. Whoever
// changes those inputs, or the calls an action makes, adjusts the numbers here.
INSTANTIATE_TEST_SUITE_P(
    Calls, PaymentActionsFailureTest,
    ::testing::Values(TFailingCall{TAction::Pay, "ae_br_write_check", 1}, TFailingCall{TAction::Pay, "ae_gjh_add", 2},
                      TFailingCall{TAction::Pay, "ae_gjd_add", 4}, TFailingCall{TAction::Pay, "ae_adjustment_add", 5},
                      TFailingCall{TAction::Reconcile, "ae_gjh_add", 2}, TFailingCall{TAction::Reconcile, "ae_gjd_add", 4},
                      TFailingCall{TAction::Reconcile, "ae_adjustment_add", 2},
                      TFailingCall{TAction::Check, "ae_br_write_check_ep_open", 1},
                      TFailingCall{TAction::Check, "ae_br_write_check_ep_detail", 3},
                      TFailingCall{TAction::Receive, "ae_br_receive_payments", 2}, TFailingCall{TAction::Deposit, "ae_gjh_add", 1},
                      TFailingCall{TAction::Deposit, "ae_gjd_add", 2}, TFailingCall{TAction::Deposit, "ae_check_deposit", 2},
                      TFailingCall{TAction::Deposit, "ae_adjustment_add", 2}, TFailingCall{TAction::BankReconcile, "ae_gjh_add", 1},
                      TFailingCall{TAction::BankReconcile, "ae_gjd_add", 2},
                      TFailingCall{TAction::BankReconcile, "ae_br_clear_check", 2}),
    FailingCallName);

TEST_F(PaymentActionsTest, AMissingDefaultAccountIsRefusedBeforeAnythingIsWritten)
{
    // Removes only the stored account of 'Surcharge'; the key itself stays.
    Exec(QStringLiteral("DELETE FROM AE_RG_VALUES WHERE NAME = 'Account ID' AND KEY_ID IN (SELECT ID FROM AE_RG_KEYS WHERE KEY_NAME = 'Surcharge')"));
    const TPayBillsChoice chosen = ChairsBill();
    // Taken after the deletion, so the comparison at the end covers only what the refused action
    // did.
    const QString before = Db().Digest();
    try {
        InOneTransaction([&] { PayBills(*FGateway, chosen); });
        // Reached only if nothing was raised. ADD_FAILURE doesn't throw, so the handler below
        // can't swallow it; an exception of another type isn't caught here and fails the test.
        ADD_FAILURE() << "not refused";
    } catch (const ERefusal& refusal) {
        EXPECT_EQ(lw::ExceptionMessage(refusal), QStringLiteral("Cannot save changes.\r\nThe company has no default account 'Surcharge'."));
    }
    EXPECT_EQ(Db().Digest(), before);
}

}  // namespace
