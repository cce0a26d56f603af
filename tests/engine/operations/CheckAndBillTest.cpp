/*
 * Drives checks, deposits and bills through the engine's operation objects and judges the result
 * by what the database then answers: ledger balances, register rows, statuses and the exact text
 * of refusals. Fixture helpers build unsaved objects; a test writes one, loads it again by its id
 * and moves it on through deposit, undeposit or void. Documents with several lines are written in
 * steps, the open call first and the detail lines after it, inside a transaction the caller opens
 * and closes. The last fixture registers its own void procedure, to test how the engine reads its
 * answer.
 */
#include "EngineFixture.h"

#include "engine/operations/AEBill.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEOperation.h"
#include "platform/core/DateTime.h"
#include "platform/db/ProcContext.h"

namespace {

using lw::test::RaisedText;

// The objects made here are bound to the fixture's gateway and hold just what the helper sets.
// Account, Person and Check store nothing; Deposit and PostAll do write to the database.
class CheckAndBillTest : public EngineTest {
protected:
    // Looks the chart number up and sets only the id on the account. Nothing is loaded, which is
    // enough for a link or a balance query.
    std::unique_ptr<TAEAccount> Account(const char* number)
    {
        auto account = std::make_unique<TAEAccount>(&Gateway());
        account->SetObjectID(AccountId(number));
        return account;
    }
    // Lets the gateway choose the class for the type letter, so callers get a vendor, customer or
    // other person behind the base pointer.
    std::unique_ptr<TAEPerson> Person(const char* type, const char* code)
    {
        std::unique_ptr<TAEPerson> person = Gateway().CreatePerson(QString::fromLatin1(type));
        // A null code skips the lookup and takes id 1. The employee cases use this, as they name
        // no person code.
        person->SetObjectID(code ? PersonId(code) : QStringLiteral("1"));
        return person;
    }
    // A check of an amount to or from a person, drawn on (or paid into) an account.
    std::unique_ptr<TAECheck> Check(const char* type, const char* code, const char* bank, const char* amount)
    {
        auto check = std::make_unique<TAECheck>(&Gateway());
        // The person and the account are handed over as unique pointers, so the check owns them
        // from here and a test can drop either by setting nullptr.
        check->SetOrigin(Person(type, code));
        check->SetBankAccount(Account(bank));
        check->SetNumber(QStringLiteral("1001"));
        check->SetEntryDate(lw::Today());
        check->SetAmount(Currency::FromString(QString::fromLatin1(amount)));
        check->SetDescription(QStringLiteral("March"));
        check->SetToPrint(1);
        return check;
    }
    // Uses a new account object for every reading, so the figure cannot come from state left in an
    // earlier one. It is signed by the account's plus side: a credit of 1850 on a debit account
    // reads as -1850.
    Currency Balance(const char* account)
    {
        return Account(account)->GetAccountBalance(lw::Today());
    }
    // Passes tomorrow as the date, one day past the date the helpers give their entries, so that
    // today's work is covered.
    void PostAll()
    {
        TAEOperation post(&Gateway());
        post.PostEntries(2, Variant::Null(), 0, lw::Today() + 1);
    }
    // Deposits a received payment the way the check register does: a "DT" entry, the
    // check's deposit mark and a type-3 adjustment from the check's entry.
    QString Deposit(TAECheck& check, const char* from, const char* into)
    {
        // Moves the amount between two asset accounts in one balanced entry: for a 640 payment,
        // 640 is debited to the account deposited into and 640 credited to the one it leaves.
        TAEOperation deposit(&Gateway());
        deposit.SetEntryDate(lw::Today());
        deposit.SetOperationType(QStringLiteral("DT"));
        TAETransaction* d = deposit.Transactions().Add();
        d->Account()->SetObjectID(AccountId(into));
        d->SetDebit(check.Amount());
        TAETransaction* c = deposit.Transactions().Add();
        c->Account()->SetObjectID(AccountId(from));
        c->SetCredit(check.Amount());
        // The entry, the mark on the check and the adjustment belong together. Committing them as
        // one keeps a check from being marked deposited with no entry linked to it.
        Gateway().BeginTrans();
        // Has to come before the adjustment is inserted, because the entry's id, used there as the
        // destination, exists only once the entry is written.
        deposit.WriteOperation();
        check.Deposit(lw::Today());
        Variant header;
        // Fetches the id of the check's own journal entry, which differs in meaning from the
        // register id in ObjectID. The adjustment links entry to entry, so the register id would
        // be wrong here.
        check.GetHeaderRecordID(header);
        Exec(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID,"
                            " ENTRY_DATE) VALUES (1, 3, :Amount, :Source, :Dest, :Date)"),
             {check.Amount(), header, deposit.ObjectID(), Variant::FromDate(lw::Today())});
        Gateway().CommitTrans();
        return deposit.ObjectID();
    }
};

// Follows one vendor check from writing to posting: the stored fields are read back, both ledger
// sides are checked, and the next free number is derived from the register.
TEST_F(CheckAndBillTest, VendorCheckIsOneEntryAndOneRegisterRow)
{
    auto check = Check("V", "V-LANDLD", "1010", "1850.00");
    check->WriteCheck();
    // An assertion that stops the test, since the Load below finds the row by this id.
    ASSERT_FALSE(check->ObjectID().isEmpty());
    // Storing the check cleared it: the person and accounts it held are gone.
    EXPECT_EQ(check->Origin(), nullptr);
    EXPECT_EQ(check->BankAccount(), nullptr);
    // Brings the links back from the database. The id survives the clearing, so the same object
    // can be loaded without setting it again.
    check->Load();
    EXPECT_EQ(check->Number(), QStringLiteral("1001"));
    EXPECT_EQ(check->Amount(), Currency::FromInt(1850));
    EXPECT_EQ(check->ToPrint(), 1);
    EXPECT_EQ(check->PersonType(), QStringLiteral("V"));
    // Checks the concrete class, which shows that loading rebuilds the person from the stored type
    // letter and not as a bare base object.
    ASSERT_NE(dynamic_cast<TAEVendor*>(check->Origin()), nullptr);
    EXPECT_EQ(check->BankAccount()->ObjectID(), AccountId("1010"));
    // The test never names 2100. The write path supplies this opposite account itself, which is
    // why the origin must have an account of its own for WriteCheck.
    EXPECT_EQ(check->EffectingAccount()->ObjectID(), AccountId("2100"));
    EXPECT_EQ(check->OperationType(), QStringLiteral("PY"));
    PostAll();
    // An exact figure is possible because this fixture starts with an empty journal, so the check
    // is the only entry that counts.
    EXPECT_EQ(Balance("1010"), Currency::FromInt(-1850));
    // Both readings are negative for opposite reasons: 1010 grows by debit and was credited 1850,
    // while 2100 grows by credit and was debited 1850.
    EXPECT_EQ(Balance("2100"), Currency::FromInt(-1850));   // the payable side went down
    ExpectLedgerSound();

    QString next;
    // The register now holds 1001, so the next number is 1002. Asking for it reserves nothing, as
    // the following call starts from the same state.
    check->GetNewNumber(next);
    EXPECT_EQ(next, QStringLiteral("1002"));
    // Numbers in the list count as used although no check with them is stored. With 1001 in the
    // register and 1002 and 1003 supposed, the first free one is 1004.
    check->GetNewNumberWithSupposition(QStringLiteral("1002, 1003"), next);
    EXPECT_EQ(next, QStringLiteral("1004"));
}

// Runs a table of broken checks and compares the whole message of each. The first ten rows fail on
// a missing link or id; the last six get as far as a stored procedure, which refuses them.
TEST_F(CheckAndBillTest, MissingLinksRaiseBeforeTheDatabaseIsAsked)
{
    // Taken before the cases so that the register is compared with its own starting size, whatever
    // rows it already has.
    const int checks = Count(QStringLiteral("AE_CHECK_REGISTER"));
    // The callable receives a complete vendor check and spoils one thing before making the call.
    // The label shows up in the failure output to tell the rows apart.
    struct Case { const char* what; std::function<void(TAECheck&)> call; const char* text; };
    // The prefix of a message is not always the method's name: WriteCheckOpen and WriteCheckDetail
    // both report as WriteCheck. An employee fails in WriteCheck, and a payee in ReceiveCheck,
    // because such a person brings no account to post against; those checks go through the open
    // and detail calls, where the caller names the accounts.
    const Case cases[] = {
        {"no origin", [](TAECheck& c) { c.SetOrigin(nullptr); c.WriteCheck(); }, "WriteCheck: Origin is not properly initialized."},
        {"no bank", [](TAECheck& c) { c.SetBankAccount(nullptr); c.WriteCheck(); },
         "WriteCheck: BankAccount is not properly initialized."},
        {"employee", [this](TAECheck& c) { c.SetOrigin(Person("E", nullptr)); c.WriteCheck(); },
         "WriteCheck: Origin.Account is not properly initialized."},
        {"receive, no origin", [](TAECheck& c) { c.SetOrigin(nullptr); c.ReceiveCheck(); },
         "ReceiveCheck: Origin is not properly initialized."},
        {"receive, no bank", [](TAECheck& c) { c.SetBankAccount(nullptr); c.ReceiveCheck(); },
         "ReceiveCheck: BankAccount is not properly initialized."},
        {"receive, payee", [this](TAECheck& c) { c.SetOrigin(Person("O", "O-POST")); c.ReceiveCheck(); },
         "ReceiveCheck: Origin.Account is not properly initialized."},
        {"open, no bank", [](TAECheck& c) { c.SetBankAccount(nullptr); c.WriteCheckOpen(); },
         "WriteCheck: BankAccount is not properly initialized."},
        {"detail, no origin", [](TAECheck& c) { c.SetOrigin(nullptr); c.WriteCheckDetail(TAEEntryLine()); },
         "WriteCheck: Origin is not properly initialized."},
        {"void, no id", [](TAECheck& c) { c.VoidCheck(); }, "VoidCheck: ObjectID is not properly initialized."},
        {"deposit, no id", [](TAECheck& c) { c.Deposit(lw::Today()); }, "Deposit: cannot deposit unexisted check."},
        {"refused amount", [](TAECheck& c) { c.SetAmount(Currency()); c.WriteCheck(); },
         "WriteCheck: stored procedure 'ae_br_write_check' error."},
        {"refused open", [](TAECheck& c) { c.SetAmount(Currency()); c.WriteCheckOpen(); },
         "WriteCheck: stored procedure 'ae_br_write_check_ep_open' error."},
        {"refused receipt", [](TAECheck& c) { c.SetAmount(Currency()); c.ReceiveCheck(); },
         "ReceiveCheck: stored procedure 'ae_br_receive_payments' error."},
        {"refused edit", [](TAECheck& c) { c.SetObjectID(QStringLiteral("987654")); c.EditCheck(); },
         "Edit Check: stored procedure 'ae_check_register_update' error."},
        {"refused deposit", [](TAECheck& c) { c.SetObjectID(QStringLiteral("987654")); c.Deposit(lw::Today()); },
         "Deposit: stored procedure 'ae_check_deposit' error."},
        {"refused void", [](TAECheck& c) { c.SetObjectID(QStringLiteral("987654")); c.VoidCheck(); },
         "VoidCheck: stored procedure 'ae_br_check_void' error."},
    };
    for (const Case& c : cases) {
        // Built anew for every row, because a case changes its check and the change must not leak
        // into the next one.
        auto check = Check("V", "V-OFFICE", "1010", "10");
        EXPECT_EQ(RaisedText([&] { c.call(*check); }), QString::fromLatin1(c.text)) << c.what;
    }
    // Holds for the procedure refusals too: a refused call leaves neither a register row nor a
    // journal entry behind.
    EXPECT_EQ(Count(QStringLiteral("AE_CHECK_REGISTER")), checks);
    EXPECT_EQ(Count(QStringLiteral("AE_GJ_HEADERS")), 0);
}

// Covers checks whose accounts are named line by line. One is committed and read back; the other
// is refused at its second line and must leave nothing.
TEST_F(CheckAndBillTest, EmployeeCheckIsWrittenLineByLineInOneTransaction)
{
    auto check = Check("E", nullptr, "1010", "500");
    // Opening the check and adding its lines are separate calls, so without a surrounding
    // transaction a failure midway would leave a check with part of its lines.
    Gateway().BeginTrans();
    check->WriteCheckOpen();
    // The bank line carries the full 500 as a credit. The two debits that follow, 450 and 50, add
    // up to the same 500, which keeps the entry balanced.
    check->WriteCheckDetail({.PlusSide = TAEPlusSide::Credit, .AccountID = AccountId("1010"), .EffectingAccountID = AccountId("5400"),
                             .Amount = Currency::FromInt(500), .Description = "Wages", .WithPerson = true});
    check->WriteCheckDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = AccountId("5400"), .EffectingAccountID = AccountId("1010"),
                             .Amount = Currency::FromInt(450), .Description = "Wages", .WithPerson = true});
    // The withheld part is a debt to someone other than the employee, so this line is written
    // without the person.
    check->WriteCheckDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = AccountId("2300"), .EffectingAccountID = AccountId("1010"),
                             .Amount = Currency::FromInt(50), .Description = "Withheld", .WithPerson = false});
    Gateway().CommitTrans();
    lw::db::RecordSetPtr lines = check->OpenWriteCheckEntries();
    // Three lines were written and two come back: the bank's own credit is left out, and the rows
    // are the accounts the money was spent on.
    EXPECT_EQ(lines->RecordCount(), 2);
    lines->First();
    EXPECT_EQ(lines->FieldByName(QStringLiteral("ACCOUNT")).AsString(), QStringLiteral("5400"));
    EXPECT_EQ(lines->FieldByName(QStringLiteral("VALUE")).AsCurrency(), Currency::FromInt(450));
    PostAll();
    EXPECT_EQ(Balance("5400"), Currency::FromInt(450));
    ExpectLedgerSound();

    // A refused line rolls the whole check back.
    const int entries = Count(QStringLiteral("AE_GJ_HEADERS"));
    const int checks = Count(QStringLiteral("AE_CHECK_REGISTER"));
    // A payee this time, to take the same step-by-step path with another kind of person.
    auto refused = Check("O", "O-ELLIS", "1010", "80");
    Gateway().BeginTrans();
    try {
        refused->WriteCheckOpen();
        refused->WriteCheckDetail({.PlusSide = TAEPlusSide::Credit, .AccountID = AccountId("1010"), .EffectingAccountID = Variant::Null(),
                                   .Amount = Currency::FromInt(80), .Description = "Fence", .WithPerson = true});
        // No account has the id 987654, so this line is refused. The open call and the credit line
        // before it have already succeeded, which gives the rollback something to undo.
        refused->WriteCheckDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = "987654", .EffectingAccountID = Variant::Null(),
                                   .Amount = Currency::FromInt(80), .Description = "Fence", .WithPerson = true});
        Gateway().CommitTrans();
        // Reached only if no call raised. Without it, a line wrongly accepted would pass the catch
        // block by unnoticed.
        ADD_FAILURE() << "the refused line passed";
    } catch (const lw::Exception& e) {
        // The engine raises but leaves the transaction open, so ending it is the caller's duty. It
        // must happen before the counts below are taken.
        Gateway().RollbackTrans();
        EXPECT_EQ(e.Message(), QStringLiteral("WriteCheck: stored procedure 'ae_br_write_check_ep_detail' error."));
    }
    EXPECT_EQ(Count(QStringLiteral("AE_GJ_HEADERS")), entries);
    EXPECT_EQ(Count(QStringLiteral("AE_CHECK_REGISTER")), checks);
}

// Takes a customer payment through its whole life. While deposited it resists void and reverse;
// once undeposited it can be voided, and every account touched returns to zero.
TEST_F(CheckAndBillTest, ReceivedPaymentIsDepositedUndepositedAndVoided)
{
    auto payment = Check("C", "C-BIRCH", "1050", "640");
    payment->ReceiveCheck();
    // Kept to prove at the end that undepositing and voiding leave the object on the same register
    // row.
    const QString id = payment->ObjectID();
    // Needed because storing clears the check; Deposit and the checks below use the amount, the
    // accounts and the operation id.
    payment->Load();
    EXPECT_EQ(payment->BankAccount()->ObjectID(), AccountId("1050"));
    EXPECT_EQ(payment->EffectingAccount()->ObjectID(), AccountId("1200"));
    // Read before anything is posted, so balances include entries that are still unposted. The
    // receivable account is credited and shows -640.
    EXPECT_EQ(Balance("1200"), Currency::FromInt(-640));
    EXPECT_EQ(Balance("1050"), Currency::FromInt(640));

    // Moves the 640 from the holding account 1050 to the bank 1010, so 1050 falls back to zero
    // while the customer's side stays as it was.
    const QString deposit = Deposit(*payment, "1050", "1010");
    EXPECT_EQ(Balance("1010"), Currency::FromInt(640));
    EXPECT_EQ(Balance("1050"), Currency());
    TAEOperation entry(&Gateway());
    // From here the payment is also seen as a journal entry, through its operation id. The check
    // and this entry are two views of one payment.
    entry.SetObjectID(QString::number(payment->OperationID()));
    // The status tells how far the payment has gone. In these tests 0 is an undeposited payment, 1
    // a deposited one, 2 a cleared deposit and 3 a payment whose deposit has cleared.
    EXPECT_EQ(entry.GetStatus(), 1);
    Variant depositId;
    // Finds the deposit by following the adjustment that the helper stored, from the payment's
    // entry as source to the deposit as destination.
    entry.GetDepositOperationID(depositId);
    EXPECT_EQ(depositId.ToString(), deposit);
    EXPECT_NE(entry.IsInAdjustment(), 0);
    // Deposited: it cannot be voided or reversed.
    EXPECT_EQ(RaisedText([&] { payment->VoidCheck(); }), QStringLiteral("VoidCheck: stored procedure 'ae_br_check_void' error."));
    // The entry reports refusal by returning -1, while the check raises an exception for the same
    // situation. Callers must handle the two differently.
    EXPECT_EQ(entry.Reverse(), -1);
    EXPECT_EQ(entry.Void(), -1);

    // Returns 0 when done. The deposit's effect disappears from both accounts, and 640 is back on
    // 1050.
    EXPECT_EQ(payment->UndepositCheck(), 0);
    EXPECT_EQ(entry.GetStatus(), 0);
    EXPECT_EQ(Balance("1010"), Currency());
    EXPECT_EQ(Balance("1050"), Currency::FromInt(640));
    EXPECT_EQ(payment->UndepositCheck(), -1);   // not deposited any more
    // The same call that raised above now succeeds, because the deposit that blocked it is gone.
    payment->VoidCheck();
    EXPECT_EQ(Balance("1200"), Currency());
    EXPECT_EQ(Balance("1050"), Currency());
    PostAll();
    ExpectLedgerSound();
    EXPECT_EQ(id, payment->ObjectID());
}

// Covers undepositing after posting, started from the deposit's entry, and the two ways it is
// refused: nothing left to undo, and a deposit already cleared.
TEST_F(CheckAndBillTest, PostedDepositIsUndoneByAPostedCorrection)
{
    auto payment = Check("C", "C-CEDAR", "1050", "300");
    payment->ReceiveCheck();
    payment->Load();
    const QString deposit = Deposit(*payment, "1050", "1010");
    // Posting comes first on purpose. A posted deposit has to be offset by a correction, which is
    // the path under test.
    PostAll();
    TAEOperation depositEntry(&Gateway());
    depositEntry.SetObjectID(deposit);
    // Works from the deposit side, without naming the payment. 300 goes back from 1010 to 1050.
    EXPECT_EQ(depositEntry.Undeposit(), 0);
    EXPECT_EQ(Balance("1010"), Currency());
    EXPECT_EQ(Balance("1050"), Currency::FromInt(300));
    EXPECT_EQ(depositEntry.Undeposit(), -1);   // nothing left in it
    ExpectLedgerSound();
    // A cleared deposit stays.
    auto second = Check("C", "C-CEDAR", "1050", "120");
    second->ReceiveCheck();
    second->Load();
    const QString clearedDeposit = Deposit(*second, "1050", "1010");
    // Marks the deposit as cleared by writing the row directly. The entry's id also fills the
    // reconciliation column, since the test needs just some value there.
    Exec(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID) VALUES (:A, :B)"), {clearedDeposit, clearedDeposit});
    TAEOperation cleared(&Gateway());
    cleared.SetObjectID(clearedDeposit);
    EXPECT_EQ(cleared.GetStatus(), 2);
    EXPECT_EQ(cleared.Undeposit(), -1);
    // The refusal is the same from either end: neither the deposit nor the payment inside it can
    // be undone once the bank has cleared it.
    EXPECT_EQ(second->UndepositCheck(), -1);
    TAEOperation checkEntry(&Gateway());
    checkEntry.SetObjectID(QString::number(second->OperationID()));
    EXPECT_EQ(checkEntry.GetStatus(), 3);
}

// Stores a bill with its schedule, expense items and ledger lines, reads it back through a second
// object, finds it in the aging list, then replaces and removes the schedule.
TEST_F(CheckAndBillTest, BillWithExpenseItemsAndScheduleIsStoredAndRead)
{
    TAEVendor vendor(&Gateway());
    vendor.SetObjectID(PersonId("V-PACPWR"));
    TAEBill bill(&Gateway());
    bill.SetPerson(&vendor);   // a reference the caller keeps
    bill.PersonAccount()->SetObjectID(AccountId("2100"));
    bill.SetNumber(QStringLiteral("PP-0311"));
    // The age decides the aging bucket checked further down: 45 days lies between 31 and 60.
    bill.SetEntryDate(lw::Today() - 45);
    bill.SetAmount(Currency::FromString("212.40"));
    bill.SetDescription(QStringLiteral("Power, March"));
    auto task = std::make_unique<TAEScheduledTask>(&Gateway());
    task->SetDescription(QStringLiteral("Monthly power bill"));
    task->SetStartDate(Variant::FromDate(lw::Today()));
    task->SetPeriodType(QLatin1Char('M'));
    task->SetPeriodNumbers(QStringLiteral("11"));
    task->SetPeriodEvery(1);
    // Unlike the person, the task is handed over to the bill, and the local pointer is empty
    // afterwards.
    bill.SetScheduledTask(std::move(task));

    Gateway().BeginTrans();
    // Comes first because it gives the bill the id that the expense items and the ledger lines
    // attach to. It stores the schedule along with the header.
    bill.AddBill();
    // The items describe the bill but post nothing. Their sum, 200.00 and 12.40, matches the
    // bill's 212.40.
    bill.AddExpenseItem(AccountId("5200").toInt(), QStringLiteral("Power"), Currency::FromString("200.00"));
    bill.AddExpenseItem(AccountId("5900").toInt(), QStringLiteral("Late fee"), Currency::FromString("12.40"));
    // Starts the ledger side of the bill. The credit of 212.40 to the payable account is met by
    // debits of 200.00 and 12.40 to the expense accounts.
    bill.WriteBillOpen();
    bill.WriteBillDetail({.PlusSide = TAEPlusSide::Credit, .AccountID = AccountId("2100"), .EffectingAccountID = Variant::Null(),
                          .Amount = Currency::FromString("212.40"), .Description = "Power, March", .WithPerson = true});
    bill.WriteBillDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = AccountId("5200"), .EffectingAccountID = AccountId("2100"),
                          .Amount = Currency::FromString("200.00"), .Description = "Power", .WithPerson = false});
    bill.WriteBillDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = AccountId("5900"), .EffectingAccountID = AccountId("2100"),
                          .Amount = Currency::FromString("12.40"), .Description = "Late fee", .WithPerson = false});
    Gateway().CommitTrans();

    // A second object with nothing but the id, so what is checked below comes from the database
    // and not from values set above.
    TAEBill loaded(&Gateway());
    loaded.SetObjectID(bill.ObjectID());
    loaded.Load();
    ASSERT_NE(dynamic_cast<TAEVendor*>(loaded.Person()), nullptr);
    EXPECT_EQ(loaded.Person()->ObjectID(), vendor.ObjectID());
    EXPECT_EQ(loaded.PersonAccount()->ObjectID(), AccountId("2100"));
    EXPECT_EQ(loaded.Amount(), Currency::FromString("212.40"));
    // Status 1 is an open bill, in agreement with IsPaid being false.
    EXPECT_EQ(loaded.Status(), 1);
    EXPECT_FALSE(loaded.IsPaid());
    ASSERT_NE(loaded.ScheduledTask(), nullptr);
    EXPECT_EQ(loaded.ScheduledTask()->PeriodType(), QLatin1Char('M'));
    EXPECT_EQ(loaded.ScheduledTask()->EndDate().ToDate(), 0);   // an empty date reads as the zero date
    EXPECT_EQ(loaded.OpenExpenseItems()->RecordCount(), 2);
    PostAll();
    ExpectLedgerSound();

    // The aging summary sees the open bill in its 31 to 60 days bucket.
    TAEVendor any(&Gateway());
    // The object has no person id set: its class is what makes this the vendors' list. The
    // customer test below gets receivables by the same call.
    lw::db::RecordSetPtr aging = any.OpenAgingSummary(1, lw::Today());
    ASSERT_EQ(aging->RecordCount(), 1);
    aging->First();
    EXPECT_EQ(aging->FieldByName(QStringLiteral("PERSON_NAME")).AsString(), QStringLiteral("Pacific Power & Light"));
    EXPECT_EQ(aging->FieldByName(QStringLiteral("P31_60_ARREARS")).AsCurrency(), Currency::FromString("212.40"));
    // The neighbouring bucket must be empty, so the amount is neither misplaced nor counted twice.
    EXPECT_EQ(aging->FieldByName(QStringLiteral("P0_30_ARREARS")).AsCurrency(), Currency());

    // A new schedule keeps the stored task's id; none removes it.
    const QString taskId = loaded.ScheduledTask()->ObjectID();
    TAEScheduledTask weekly(&Gateway());
    weekly.SetStartDate(Variant::FromDate(lw::Today()));
    weekly.SetPeriodType(QLatin1Char('W'));
    weekly.SetPeriodEvery(2);
    // Takes effect in the database at once. The stored row is overwritten with the new schedule,
    // and the object passed in receives that row's id.
    loaded.SetSchedule(&weekly);
    EXPECT_EQ(weekly.ObjectID(), taskId);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERIOD_TYPE FROM AE_SCHEDULED_TASKS WHERE ID = :ID"), {taskId}).ToString(),
              QStringLiteral("W"));
    loaded.SetSchedule(nullptr);
    // Removal takes both steps: the task row is deleted and the bill's reference to it is emptied.
    EXPECT_EQ(Count(QStringLiteral("AE_SCHEDULED_TASKS")), 0);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT TASK_ID FROM AE_BILLS WHERE ID = :ID"), {bill.ObjectID()}).IsNull());
}

// Collects the refusals around bills and schedules, and shows what remains stored or in memory
// after them.
TEST_F(CheckAndBillTest, RefusedBillKeepsItsStoredScheduleAndReadsNoPersonOfAnotherKind)
{
    TAECustomer notAVendor(&Gateway());
    notAVendor.SetObjectID(PersonId("C-ALDER"));
    TAEBill bill(&Gateway());
    // Accepted without complaint, although a bill needs a vendor or the like. The mismatch comes
    // to light when the header is stored.
    bill.SetPerson(&notAVendor);
    bill.PersonAccount()->SetObjectID(AccountId("2100"));
    bill.SetEntryDate(lw::Today());
    auto task = std::make_unique<TAEScheduledTask>(&Gateway());
    task->SetStartDate(Variant::FromDate(lw::Today()));
    task->SetPeriodType(QLatin1Char('M'));
    bill.SetScheduledTask(std::move(task));
    EXPECT_EQ(RaisedText([&] { bill.AddBill(); }), QStringLiteral("Add Bill: stored procedure 'ae_bill_header_add' error."));
    // After a refusal the object holds the procedure's answer of -1 as its id, so a non-empty id
    // does not prove that the bill was stored.
    EXPECT_EQ(bill.ObjectID(), QStringLiteral("-1"));
    // The schedule is stored before the header and stays when the header is refused, because no
    // transaction surrounds the call. A caller who wants all or nothing has to open one.
    EXPECT_EQ(Count(QStringLiteral("AE_SCHEDULED_TASKS")), 1);

    TAEBill noPerson(&Gateway());
    EXPECT_EQ(RaisedText([&] { noPerson.AddBill(); }), QStringLiteral("Add Bill: Person is not properly initialized."));
    // Written straight into the table to get a bill of person type E, a kind for which loading
    // makes no person object.
    Exec(QStringLiteral("INSERT INTO AE_BILLS (BRANCH_ID, NUMBER, ENTRY_DATE, PERSON_ID, PERSON_TYPE, AMOUNT)"
                        " VALUES (1, 'E-1', 46000, 1, 'E', 0)"));
    // The row just inserted has the highest id.
    noPerson.SetObjectID(Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_BILLS")).ToString());
    noPerson.Load();
    EXPECT_EQ(noPerson.Person(), nullptr);
    EXPECT_EQ(noPerson.ScheduledTask(), nullptr);
    // No ledger lines were written for this bill, and its status is 0, unlike the 1 of an open
    // bill.
    EXPECT_EQ(noPerson.Status(), 0);

    struct Case { std::function<void()> call; const char* text; };
    // The unknown id 987654 or an unfilled object triggers each refusal. The text from
    // LinkSchedule has no leading words naming the action, unlike the others. The lambdas hold
    // references to the locals above, so they must run inside this test.
    const Case refusals[] = {
        {[&] { noPerson.AddExpenseItem(987654, "x", Currency::FromInt(1)); },
         "Add Bill: stored procedure 'ae_bill_expense_item_add' error."},
        {[&] { TAEBill gone(&Gateway()); gone.SetObjectID("987654"); gone.UpdateBill(); },
         "Update Bill: stored procedure 'ae_bill_header_update' error."},
        {[&] { TAEEntryLine line; line.WithPerson = false; noPerson.WriteBillDetail(line); }, "WriteBillDetail: stored procedure 'ae_br_bill_detail' error."},
        {[&] { TAEScheduledTask t(&Gateway()); t.AddTask(); },
         "Add Scheduled Task: stored procedure 'ae_scheduled_task_add' error."},
        {[&] { TAEScheduledTask t(&Gateway()); t.SetObjectID("987654"); t.UpdateTask(); },
         "Update Scheduled Task: stored procedure 'ae_scheduled_task_update' error."},
        {[&] { TAEScheduledTask t(&Gateway()); t.SetObjectID("987654"); t.DeleteTask(); },
         "Delete Scheduled Task: stored procedure 'ae_scheduled_task_delete' error."},
        {[&] { TAEScheduledTask t(&Gateway()); t.SetObjectID("987654"); noPerson.LinkSchedule(t); },
         "stored procedure 'ae_bill_header_set_schedule' error."},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(RaisedText(c.call), QString::fromLatin1(c.text));
    // Zero is the empty date here, as an unset end date reads the same way.
    noPerson.SetEntryDate(0);
    EXPECT_EQ(RaisedText([&] { noPerson.SetPerson(&notAVendor); noPerson.WriteBillOpen(); }),
              QStringLiteral("WriteBillOpen: stored procedure 'ae_br_bill_open' error."));
}

// Shows that a payment first stands beside the charge as unapplied, and reduces it only when an
// adjustment links the two.
TEST_F(CheckAndBillTest, ReceivablesAgingCountsChargesLessWhatWasApplied)
{
    // A charge on the receivable account for a customer, 70 days old, and a payment.
    TAEOperation charge(&Gateway());
    // 70 days puts the charge in the 61 to 90 days bucket.
    charge.SetEntryDate(lw::Today() - 70);
    charge.SetOperationType(QStringLiteral("IN"));
    TAECustomer customer(&Gateway());
    customer.SetObjectID(PersonId("C-DOGWD"));
    TAETransaction* ar = charge.Transactions().Add();
    ar->Account()->SetObjectID(AccountId("1200"));
    // Ties the receivable line to the customer. The aging works by person, so the income line
    // needs no such link.
    ar->SetSubaccount(&customer);
    ar->SetDebit(Currency::FromInt(900));
    TAETransaction* income = charge.Transactions().Add();
    income->Account()->SetObjectID(AccountId("4100"));
    income->SetCredit(Currency::FromInt(900));
    charge.WriteOperation();
    auto payment = Check("C", "C-DOGWD", "1050", "250");
    payment->ReceiveCheck();
    payment->Load();

    TAECustomer any(&Gateway());
    lw::db::RecordSetPtr aging = any.OpenAgingSummary(1, lw::Today());
    // One row for the customer, with the charge and the payment in separate columns.
    ASSERT_EQ(aging->RecordCount(), 1);
    aging->First();
    // Still the full 900, since the 250 has been received but not matched to anything.
    EXPECT_EQ(aging->FieldByName(QStringLiteral("P61_90_ARREARS")).AsCurrency(), Currency::FromInt(900));
    EXPECT_EQ(aging->FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).AsCurrency(), Currency::FromInt(250));

    // The payment applied to the charge: the charge is the source it settles.
    Exec(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID, ENTRY_DATE)"
                        " VALUES (1, 1, :Amount, :Source, :Dest, :Date)"),
         {Currency::FromInt(250), charge.ObjectID(), payment->OperationID(), Variant::FromDate(lw::Today())});
    // The list has to be opened again to see the adjustment. 900 less 250 leaves 650 owed, and the
    // unapplied part falls from 250 to zero.
    aging = any.OpenAgingSummary(1, lw::Today());
    aging->First();
    EXPECT_EQ(aging->FieldByName(QStringLiteral("P61_90_ARREARS")).AsCurrency(), Currency::FromInt(650));
    EXPECT_EQ(aging->FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).AsCurrency(), Currency());
}

}  // namespace

namespace {

// A stand-in for the void procedure that answers what the test sets.
class VoidAnswerTest : public EngineTest {
protected:
    // The extra procedure must be in place before the base set-up runs, as that is when it is
    // picked up.
    void SetUp() override
    {
        FExtraProcedures = [this](lw::db::ProcCatalog& catalog) {
            // Registered under the engine's own procedure name and with its parameters, so
            // VoidCheck calls it unchanged. FAnswer is read at call time, which lets a test change
            // the answer between calls.
            catalog.Register(QStringLiteral("ae_br_check_void"),
                             {lw::db::InParam("@login_id", lw::db::FieldType::Integer, Variant::Null()),
                              lw::db::InParam("@check_id", lw::db::FieldType::Integer, Variant::Null())},
                             [this](lw::db::ProcContext& ctx) { ctx.SetReturnValue(FAnswer); });
        };
        EngineTest::SetUp();
    }
    int FAnswer = 0;
};

// Pins down the convention of this one procedure: zero is failure and everything else passes, even
// -1, which means refusal in other calls.
TEST_F(VoidAnswerTest, OnlyZeroIsAFailureOfVoid)
{
    TAECheck check(&Gateway());
    check.SetObjectID(QStringLiteral("5"));
    for (int answer : {1, 7, -1}) {
        FAnswer = answer;
        EXPECT_NO_THROW(check.VoidCheck()) << answer;
    }
    FAnswer = 0;
    EXPECT_EQ(RaisedText([&] { check.VoidCheck(); }), QStringLiteral("VoidCheck: stored procedure 'ae_br_check_void' error."));
}

}  // namespace
