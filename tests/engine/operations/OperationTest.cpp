/*
 * Ledger entries are built in memory, written to the fixture's database, then posted, voided,
 * reversed, loaded back or copied, and the outcome is checked in the tables as well as on the
 * objects. An entry has to be written before it is posted or looked up, because its ObjectID is
 * filled by the write. Refusals are checked by the exact text raised and by comparing the tables
 * with what they held before. Transaction state matters throughout: a write manages its own
 * transaction when none is open and leaves the caller's alone. The last fixture reuses the same
 * helpers with a line procedure made to fail on its second call.
 */
#include "EngineFixture.h"

#include "engine/operations/AEBill.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEOperation.h"
#include "platform/core/DateTime.h"

namespace {

using lw::test::RaisedText;

class OperationTest : public EngineTest {
protected:
    // An entry of two lines: debit one account, credit another.
    std::unique_ptr<TAEOperation> Entry(const char* debitAccount, const char* creditAccount, const char* debit,
                                        const char* credit, lw::TDateTime date = lw::Today())
    {
        // Nothing reaches the database here; the caller decides when to write. The debit line is
        // added first and the credit line second, an order that Items(1) and the failing second
        // call below rely on. The two amounts are separate so that a test can ask for an
        // unbalanced entry.
        auto entry = std::make_unique<TAEOperation>(&Gateway());
        entry->SetEntryDate(date);
        entry->SetDescription(QStringLiteral("Office chairs"));
        entry->SetOperationType(QStringLiteral("JR"));
        TAETransaction* d = entry->Transactions().Add();
        d->Account()->SetObjectID(AccountId(debitAccount));
        d->SetDebit(Currency::FromString(QString::fromLatin1(debit)));
        TAETransaction* c = entry->Transactions().Add();
        c->Account()->SetObjectID(AccountId(creditAccount));
        c->SetCredit(Currency::FromString(QString::fromLatin1(credit)));
        return entry;
    }
    int Entries() { return Count(QStringLiteral("AE_GJ_HEADERS")); }
    int Lines() { return Count(QStringLiteral("AE_GJ_LINES")); }
    QString Posted(const QString& id)
    {
        // Reads the stored date, not the object, so a test sees what posting did to entries whose
        // objects took no part in the call.
        return Scalar(QStringLiteral("SELECT CASE WHEN POSTED_DATE IS NULL THEN 'no' ELSE 'yes' END FROM AE_GJ_HEADERS WHERE ID = :ID"),
                      {id})
            .ToString();
    }
};

TEST_F(OperationTest, BalancedEntryIsWrittenWithItsLinesAndAnUnbalancedOneNotAtAll)
{
    const int entries = Entries();
    auto unbalanced = Entry("1500", "1010", "100.00", "99.99");
    EXPECT_FALSE(unbalanced->IsBalanced());
    // The balance is checked before anything is stored: one cent of difference, 100.00 against
    // 99.99, is enough to refuse, and the header count stays as it was.
    EXPECT_EQ(RaisedText([&] { unbalanced->WriteOperation(); }),
              QStringLiteral("TAEOperation: WriteOperation: Cannot post transaction to database because of incorrect balance."));
    EXPECT_EQ(Entries(), entries);

    auto entry = Entry("1500", "1010", "100.00", "100.00");
    entry->WriteOperation();
    // With no transaction open beforehand, the write has to finish the one it needs; one left open
    // would swallow the work of later calls.
    EXPECT_FALSE(Gateway().InTransaction());
    ASSERT_FALSE(entry->ObjectID().isEmpty());
    EXPECT_EQ(entry->Transactions().Count(), 2);   // still in memory
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE OPERATION_ID = :ID"), {entry->ObjectID()}).ToInt(), 2);
    TAEOperation loaded(&Gateway());
    loaded.SetObjectID(entry->ObjectID());
    loaded.Load();
    EXPECT_EQ(loaded.Amount(), Currency::FromInt(100));
    EXPECT_EQ(loaded.Description(), QStringLiteral("Office chairs"));
    // An entry that was written but not posted reads back as date 0.
    EXPECT_EQ(loaded.PostedDate(), 0);
    EXPECT_EQ(loaded.Transactions().Count(), 0);   // the header only
}

TEST_F(OperationTest, LineSidesCountAsGiven)
{
    TAEOperation entry(&Gateway());
    TAETransaction* line = entry.Transactions().Add();
    EXPECT_TRUE(line->Debit().IsNull());
    EXPECT_TRUE(line->Credit().IsNull());
    line->SetCredit(Currency::FromInt(5));   // a new line given one side counts on that side
    TAETransaction* other = entry.Transactions().Add();
    other->SetDebit(Currency::FromInt(5));
    EXPECT_TRUE(entry.IsBalanced());
    EXPECT_EQ(entry.GetDebitTotal(), Currency::FromInt(5));

    line->Clear();   // both sides 0, not Null: the line is a debit of 0 now
    EXPECT_EQ(line->Debit().ToCurrency(), Currency());
    EXPECT_FALSE(line->Debit().IsNull());
    EXPECT_FALSE(line->Credit().IsNull());
    // The debit is still 0 and not Null, so the line keeps counting as a debit of 0. The totals
    // are then 5 debit from the other line against 0 credit, and the entry no longer balances.
    line->SetCredit(Currency::FromInt(5));
    EXPECT_FALSE(entry.IsBalanced());

    TAETransaction* neither = entry.Transactions().Add();
    // The credit was never given, so now both sides are Null and the line belongs to neither
    // total. The check raises instead of taking it for 0.
    neither->SetDebit(Variant::Null());
    EXPECT_THROW(entry.IsBalanced(), lw::Exception);
}

TEST_F(OperationTest, RefusedHeaderOrLineLeavesNothingStored)
{
    const int entries = Entries();
    const int lines = Lines();
    // A line on an account that does not exist: the whole entry goes.
    auto badLine = Entry("1500", "1010", "10", "10");
    // Index 1 is the credit line, so the debit line before it is valid. The counts below show that
    // neither that line nor the header stays behind.
    badLine->Transactions().Items(1)->Account()->SetObjectID(QStringLiteral("987654"));
    EXPECT_EQ(RaisedText([&] { badLine->WriteOperation(); }),
              QStringLiteral("TAEOperation: WriteOperation: stored procedure 'ae_gjd_add' error."));
    EXPECT_FALSE(Gateway().InTransaction());
    // A failed write must not leave an id on the object, or the entry would seem to be stored. The
    // same object is written again further down.
    EXPECT_TRUE(badLine->ObjectID().isEmpty());
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Lines(), lines);

    // Inside the caller's transaction the caller decides: it stays open.
    Gateway().BeginTrans();
    auto first = Entry("1500", "1010", "10", "10");
    first->WriteOperation();
    EXPECT_TRUE(Gateway().InTransaction());
    auto refusedHeader = Entry("1500", "1010", "10", "10");
    // The branch is changed after the entry is built and before it is written, so the header is
    // what gets refused and no line is tried.
    Gateway().SetBranchID(QStringLiteral("999"));   // no such company
    EXPECT_EQ(RaisedText([&] { refusedHeader->WriteOperation(); }),
              QStringLiteral("TAEOperation: WriteOperation: Can't insert transaction header element"));
    EXPECT_TRUE(Gateway().InTransaction());
    // The branch has to be valid again before the next write, otherwise it would stop at the
    // header and not reach the line error expected here.
    Gateway().SetBranchID(QStringLiteral("1"));
    EXPECT_EQ(RaisedText([&] { badLine->WriteOperation(); }),
              QStringLiteral("TAEOperation: WriteOperation: stored procedure 'ae_gjd_add' error."));
    EXPECT_TRUE(Gateway().InTransaction());
    // Two refused writes have left the transaction open, so this rollback also takes away the
    // first entry, which had been written without error. Both counts return to their starting
    // values.
    Gateway().RollbackTrans();
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Lines(), lines);
}

TEST_F(OperationTest, PostingSelectsByEntryAccountOrDateAndRefusesAnUnbalancedEntry)
{
    // A serial date counts in days, so offsets can simply be added: day + 20 is 30 March and day +
    // 40 is 19 April.
    const lw::TDateTime day = lw::DateToSerial(QDate(2026, 3, 10));
    auto rent = Entry("5100", "1010", "1200", "1200", day);
    rent->WriteOperation();
    auto supplies = Entry("5300", "1020", "45.50", "45.50", day + 20);
    supplies->WriteOperation();
    auto equipment = Entry("1500", "1020", "800", "800", day + 40);
    equipment->WriteOperation();

    // The first argument selects what to post: 0 this entry, 1 the entries on the given account, 2
    // a range of dates. Arguments that a selection does not use are passed as Null or 0.
    rent->PostEntries(0, Variant::Null(), 0, 0);
    EXPECT_EQ(Posted(rent->ObjectID()), QStringLiteral("yes"));
    EXPECT_EQ(Posted(supplies->ObjectID()), QStringLiteral("no"));
    ExpectLedgerSound();

    // An entry left unbalanced (a check opened with one line) stops a posting that includes it.
    TAECheck check(&Gateway());
    check.SetOrigin(Gateway().CreatePerson(QStringLiteral("O")));
    check.Origin()->SetObjectID(PersonId("O-ELLIS"));
    check.SetBankAccount(std::make_unique<TAEAccount>(&Gateway()));
    check.BankAccount()->SetObjectID(AccountId("1020"));
    check.SetEntryDate(day + 25);
    check.SetAmount(Currency::FromInt(60));
    check.WriteCheckOpen();
    // This credit of 60 has no debit yet, so the check's entry is unbalanced on account 1020,
    // which the supplies and the equipment use too.
    check.WriteCheckDetail({.PlusSide = TAEPlusSide::Credit, .AccountID = AccountId("1020"), .EffectingAccountID = Variant::Null(),
                            .Amount = Currency::FromInt(60), .Description = "Fern Ct fence", .WithPerson = true});
    TAEOperation byAccount(&Gateway());
    EXPECT_EQ(RaisedText([&] { byAccount.PostEntries(1, AccountId("1020"), 0, 0); }),
              QStringLiteral("Post Entries: stored procedure 'ae_br_post_entries' error."));
    // The refusal covers the whole selection: both balanced entries on the account stay unposted
    // as well.
    EXPECT_EQ(Posted(supplies->ObjectID()), QStringLiteral("no"));
    EXPECT_EQ(Posted(equipment->ObjectID()), QStringLiteral("no"));

    // By date: the range up to the day before the check's entry takes the supplies only.
    byAccount.PostEntries(2, Variant::Null(), day + 1, day + 24);
    // The range runs from 11 March to 3 April. The supplies of 30 March fall inside it; the check
    // of 4 April and the equipment of 19 April do not, so the unbalanced entry cannot stop this
    // posting.
    EXPECT_EQ(Posted(supplies->ObjectID()), QStringLiteral("yes"));
    EXPECT_EQ(Posted(equipment->ObjectID()), QStringLiteral("no"));
    // Completing the check lets the account's entries post.
    check.WriteCheckDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = AccountId("5900"), .EffectingAccountID = AccountId("1020"),
                            .Amount = Currency::FromInt(60), .Description = "Fern Ct fence", .WithPerson = true});
    byAccount.PostEntries(1, AccountId("1020"), 0, 0);
    EXPECT_EQ(Posted(equipment->ObjectID()), QStringLiteral("yes"));
    EXPECT_EQ(Posted(QString::number(check.OperationID())), QStringLiteral("yes"));
    ExpectLedgerSound();
    TAEAccount savings(&Gateway());
    savings.SetObjectID(AccountId("1020"));
    // Credits of 45.50, 800 and 60 add up to 905.50, negative because the account grows on the
    // debit side. At day + 21 just the supplies of day + 20 count, which gives -45.50.
    EXPECT_EQ(savings.GetAccountBalance(day + 100), Currency::FromString("-905.50"));
    EXPECT_EQ(savings.GetAccountBalance(day + 21), Currency::FromString("-45.50"));
}

TEST_F(OperationTest, VoidAndReverseAnswerAsTheCallersExpectAndLogWhatWasDone)
{
    auto entry = Entry("5200", "1010", "75", "75");
    entry->WriteOperation();
    entry->PostEntries(0, Variant::Null(), 0, 0);
    // A successful reversal answers with the id of the new entry, which is itself posted. Negative
    // answers are refusals: -2 for an entry already reversed, -1 for a voided one. Void answers 0
    // when it succeeds.
    const int reversal = entry->Reverse();
    EXPECT_GT(reversal, entry->ObjectID().toInt());
    EXPECT_EQ(entry->Reverse(), -2);   // already reversed
    EXPECT_EQ(Posted(QString::number(reversal)), QStringLiteral("yes"));
    ExpectLedgerSound();
    TAEAccount utilities(&Gateway());
    utilities.SetObjectID(AccountId("5200"));
    EXPECT_EQ(utilities.GetAccountBalance(lw::Today()), Currency());

    auto other = Entry("5200", "1010", "30", "30");
    other->WriteOperation();
    EXPECT_EQ(other->Void(), 0);
    EXPECT_EQ(other->Void(), -1);   // already voided
    EXPECT_EQ(other->Reverse(), -1);
    EXPECT_EQ(utilities.GetAccountBalance(lw::Today()), Currency());

    lw::db::RecordSetPtr log;
    entry->OpenLogInfo(log);
    QStringList actions;
    for (log->First(); !log->Eof(); log->Next()) {
        actions.append(log->FieldByName(QStringLiteral("ACTION")).AsString());
        EXPECT_EQ(log->FieldByName(QStringLiteral("USER_NAME")).AsString(), QStringLiteral("admin"));
    }
    // There is no fourth action: the second Reverse, which answered -2, left no trace in the log.
    EXPECT_EQ(actions, (QStringList{"Insert", "Post", "Reverse"}));
    log->First();
    EXPECT_EQ(log->FieldByName(QStringLiteral("INSERTED_WITH")).AsString(), QStringLiteral("ae_gjh_add"));
    EXPECT_EQ(log->FieldByName(QStringLiteral("LAST_NAME")).AsString(), QStringLiteral("Whitfield"));
    other->OpenLogInfo(log);
    // The last row is still the successful Void, so the refused Void and Reverse after it were not
    // logged.
    log->Last();
    EXPECT_EQ(log->FieldByName(QStringLiteral("ACTION")).AsString(), QStringLiteral("Void"));
    EXPECT_EQ(log->FieldByName(QStringLiteral("INSERTED_WITH")).AsString(), QStringLiteral("ae_br_void_entry"));
}

TEST_F(OperationTest, LoadedEntryOwnsItsSourceAndPersonAndCopiesThem)
{
    TAECheck check(&Gateway());
    check.SetOrigin(Gateway().CreatePerson(QStringLiteral("V")));
    check.Origin()->SetObjectID(PersonId("V-PACPWR"));
    check.SetBankAccount(std::make_unique<TAEAccount>(&Gateway()));
    check.BankAccount()->SetObjectID(AccountId("1010"));
    check.SetNumber(QStringLiteral("5001"));
    check.SetEntryDate(lw::Today());
    check.SetAmount(Currency::FromInt(210));
    check.WriteCheck();
    Variant header;
    // The check's own id differs in kind from that of the ledger entry behind it; this call gives
    // the entry's id, which the load below needs.
    check.GetHeaderRecordID(header);

    TAEOperation entry(&Gateway());
    entry.SetObjectID(header.ToString());
    entry.Load();
    // Loading has to create the concrete kinds, a check and a vendor, not just their base types,
    // hence the casts.
    ASSERT_NE(dynamic_cast<TAECheck*>(entry.Source()), nullptr);
    EXPECT_EQ(entry.Source()->ObjectID(), check.ObjectID());
    ASSERT_NE(dynamic_cast<TAEVendor*>(entry.Subaccount()), nullptr);
    EXPECT_EQ(entry.Subaccount()->ObjectID(), PersonId("V-PACPWR"));
    EXPECT_EQ(entry.OperationType(), QStringLiteral("PY"));

    std::unique_ptr<TAEObject> copy = entry.Clone();
    auto* copied = static_cast<TAEOperation*>(copy.get());
    ASSERT_NE(copied->Source(), nullptr);
    // The copy needs a source object of its own: same id, different pointer. Sharing one between
    // two owners would free it twice.
    EXPECT_NE(copied->Source(), entry.Source());
    EXPECT_EQ(copied->Source()->ObjectID(), check.ObjectID());

    // A bill keeps Clone abstract: copying an entry whose source is a bill raises.
    TAEBill bill(&Gateway());
    TAEOperation billEntry(&Gateway());
    // The entry is handed the address of a local and must not delete it. The bill is declared
    // first, so it outlives the entry that points to it.
    billEntry.SetSource(&bill);
    TAEOperation target(&Gateway());
    EXPECT_EQ(RaisedText([&] { target.Assign(billEntry); }), QStringLiteral("Abstract Error"));
}

// The second line's procedure fails as a server would mid-way.
class FailingLineTest : public OperationTest {
protected:
    void SetUp() override
    {
        // The hook is set before the base SetUp runs, so it is in place while the fixture is being
        // built. Call 2 is the credit line; the header and the debit line have gone through by
        // then.
        FExtraProcedures = [](lw::db::ProcCatalog& catalog) { lw::test::FailAtCall(catalog, QStringLiteral("ae_gjd_add"), 2); };
        OperationTest::SetUp();
    }
};

TEST_F(FailingLineTest, AnEntryWhoseLineFailsLeavesNothingAndKeepsNoId)
{
    auto entry = Entry("1500", "1010", "100.00", "100.00");
    // Taken after the entry is built and just before the write. Equal digests say more than equal
    // row counts, since a changed row would show too.
    const QString before = Db().Digest();
    EXPECT_TRUE(RaisedText([&] { entry->WriteOperation(); }).contains(QLatin1String("ae_gjd_add: failed on purpose")));
    EXPECT_FALSE(Gateway().InTransaction());
    EXPECT_TRUE(entry->ObjectID().isEmpty());
    EXPECT_EQ(Db().Digest(), before);
}

}  // namespace
