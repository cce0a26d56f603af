/*
 * Runs named business rules against the demo database and checks the ledger rows they leave
 * behind. The work goes in two steps on one rule object: AddOperation finds a rule by name and
 * leaves an amount pending between two accounts, then PostOperation writes what is pending as one
 * entry and returns its id, or -1 if there is nothing to write. The rule found in the first step
 * is state the second depends on, so a failed search makes posting raise. Results are read back
 * with SQL, independently of the rule object.
 */
#include "DemoDatabaseFixture.h"
#include "engine/operations/AEBusinessRule.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

namespace {

class BusinessRuleTest : public DemoDatabaseTest {
protected:
    // The metadata is loaded before the rule object and the business objects are created on the
    // provider. Account and customer ids are looked up, not fixed, so the tests do not depend on
    // how the demo rows are numbered.
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        FProvider = std::make_unique<TEZDataProvider>(Admin());
        FProvider->LoadMetadata();
        FRules = std::make_unique<TAEBusinessRule>(FProvider.get());
        FEquity = AccountId(QStringLiteral("3100"));
        FReceivable = AccountId(QStringLiteral("1200"));
        FCustomer = Scalar(QStringLiteral("SELECT MIN(ID) FROM CUSTOMER"));
    }
    // The rule object was built on a raw pointer to the provider, so it goes first, then the
    // provider, and the base fixture last.
    void TearDown() override
    {
        FRules.reset();
        FProvider.reset();
        DemoDatabaseTest::TearDown();
    }

    Variant AccountId(const QString& number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Number"), {number});
    }

    // Creates the object by its class name and sets only its id. The caller owns it.
    std::unique_ptr<TEzAggregableObject> Person(const Variant& id)
    {
        auto person = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CDEPerson"));
        person->SetObjectID(id);
        return person;
    }

    std::unique_ptr<TEZDataProvider> FProvider;
    std::unique_ptr<TAEBusinessRule> FRules;
    Variant FEquity, FReceivable, FCustomer;
};

TEST_F(BusinessRuleTest, AnOpenedOperationPostsAsOneBalancedEntry)
{
    auto customer = Person(FCustomer);
    // For a positive amount the first account is credited and the second debited: 250 leaves
    // equity and lands on the receivable.
    EXPECT_EQ(FRules->AddOperation(QStringLiteral("Opening_Balance"), Currency::FromInt(250), QStringLiteral("Account Opening Balance"),
                                   FEquity, FReceivable, customer.get(), QString(), Variant::Null(), QStringLiteral("C")),
              1);
    const lw::TDateTime date = lw::DateToSerial(QDate(2026, 1, 31));
    // Posting without an employee is allowed; the null pointer is not an error.
    const int entry = FRules->PostOperation(nullptr, date);
    ASSERT_GT(entry, 0);

    EXPECT_EQ(Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = :ID"), {entry}).ToDate(), date);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DESCRIPTION FROM AE_GJ_HEADERS WHERE ID = :ID"), {entry}).ToString(),
              QStringLiteral("Account Opening Balance"));
    // The receivable is debited for the customer, equity credited; debits equal credits.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = :ID AND ACCOUNT_ID = :Acc"),
                     {entry, FReceivable}).ToCurrency(), Currency::FromInt(250));
    // The customer passed to AddOperation ends up as the subaccount of the receivable line.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUBACCOUNT_ID FROM AE_GJ_LINES WHERE OPERATION_ID = :ID AND ACCOUNT_ID = :Acc"),
                     {entry, FReceivable}).ToInt(), FCustomer.ToInt());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = :ID AND ACCOUNT_ID = :Acc"),
                     {entry, FEquity}).ToCurrency(), Currency::FromInt(250));
    // A line may fill only one side, and NULL in a subtraction gives NULL, hence COALESCE. The
    // lines add up as (250 - 0) + (0 - 250) = 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) FROM AE_GJ_LINES WHERE OPERATION_ID = :ID"),
                     {entry}).ToCurrency(), Currency());

    // Posted once: a second post has nothing pending.
    EXPECT_EQ(FRules->PostOperation(nullptr, date), -1);
}

TEST_F(BusinessRuleTest, ANegativeAmountMovesTheOtherWay)
{
    // The temporary person is gone once this statement ends, before the post, so the pending
    // operation must not need the object any more.
    FRules->AddOperation(QStringLiteral("Opening_Balance"), Currency::FromInt(-40), QStringLiteral("credit balance"), FEquity,
                         FReceivable, Person(FCustomer).get(), Variant::Null(), Variant::Null(), QStringLiteral("C"));
    const int entry = FRules->PostOperation(nullptr, lw::Today());
    // The sign is not stored: -40 becomes a plain 40 with the sides exchanged, credit on the
    // receivable and debit on equity.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = :ID AND ACCOUNT_ID = :Acc"),
                     {entry, FReceivable}).ToCurrency(), Currency::FromInt(40));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = :ID AND ACCOUNT_ID = :Acc"),
                     {entry, FEquity}).ToCurrency(), Currency::FromInt(40));
}

TEST_F(BusinessRuleTest, APostWithNothingPendingAnswersMinusOne)
{
    FRules->AddOperation(QStringLiteral("Physical_Adjustment"), Currency(), QStringLiteral("nothing moved"), FEquity,
                         FReceivable, nullptr, Variant::Null(), Variant::Null(), Variant::Null());
    // Counted just before the two posts, so an entry written by either of them would show.
    const int entries = Count(QStringLiteral("AE_GJ_HEADERS"));
    EXPECT_EQ(FRules->PostOperation(nullptr, lw::Today()), -1);   // a zero amount posts nothing
    EXPECT_EQ(FRules->PostOperation(nullptr, lw::Today()), -1);   // and nothing is left pending
    EXPECT_EQ(Count(QStringLiteral("AE_GJ_HEADERS")), entries);
}

TEST_F(BusinessRuleTest, ADateOfZeroPostsNow)
{
    FRules->AddOperation(QStringLiteral("Physical_Adjustment"), Currency::FromInt(12), QStringLiteral("count"), FEquity,
                         FReceivable, nullptr, Variant::Null(), QStringLiteral("ITEM-1"), Variant::Null());
    // The clock is read on both sides of the post, and the entry's date has to fall between the
    // readings. Dates count in days, so the 1e-6 margin is about 0.09 seconds and absorbs rounding
    // in the stored value.
    const lw::TDateTime before = lw::Now();
    const int entry = FRules->PostOperation(nullptr, 0);
    const lw::TDateTime posted = Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = :ID"), {entry}).ToDate();
    EXPECT_GE(posted, before - 1e-6);
    EXPECT_LE(posted, lw::Now() + 1e-6);
}

TEST_F(BusinessRuleTest, RulesAreFoundByTheirExactName)
{
    // Letter case counts, and a space does not stand in for an underscore.
    const char* const wrong[] = {"opening_balance", "Opening Balance", ""};
    for (const char* name : wrong) {
        lw::test::ExpectRaised(
            [&] {
                FRules->AddOperation(QLatin1String(name), 1, QString(), FEquity, FReceivable, nullptr, Variant::Null(),
                                     Variant::Null(), Variant::Null());
            },
            QStringLiteral("Cannot find bussiness rule '%1'").arg(QLatin1String(name)));
        // A failed search must leave no current rule, or the next post would run with a stale one.
        EXPECT_EQ(FRules->CurrentRule(), nullptr);
    }
}

TEST_F(BusinessRuleTest, PostingWithoutARuleRaisesInsteadOfCrashing)
{
    // Used for both ways of having no rule: before the first search, and after a search that
    // failed.
    auto expectUninitialised = [&] {
        lw::test::ExpectRaised([&] { FRules->PostOperation(nullptr, lw::Today()); },
                               QStringLiteral("TAEBusinessRule: PostOperation: business rule is not properly initialized."));
    };
    expectUninitialised();
    // A failed search after a good one leaves no rule either.
    FRules->AddOperation(QStringLiteral("Opening_Balance"), 5, QString(), FEquity, FReceivable, nullptr, Variant::Null(),
                         Variant::Null(), Variant::Null());
    // The good rule found just before is dropped by this failed search, so its pending amount of 5
    // can no longer be posted.
    EXPECT_THROW(FRules->AddOperation(QStringLiteral("No_Such_Rule"), 5, QString(), FEquity, FReceivable, nullptr,
                                      Variant::Null(), Variant::Null(), Variant::Null()),
                 lw::Exception);
    expectUninitialised();
}

TEST_F(BusinessRuleTest, TheEmployeePostingIsRecorded)
{
    auto employee = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CDEEmployee"));
    employee->SetObjectID(1);
    FRules->AddOperation(QStringLiteral("Physical_Adjustment"), Currency::FromInt(3), QStringLiteral("count"), FEquity,
                         FReceivable, nullptr, Variant::Null(), Variant::Null(), Variant::Null());
    const int entry = FRules->PostOperation(employee.get(), lw::Today());
    // The id of the employee passed to PostOperation is what the change log records for the entry.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LOGIN_ID FROM AE_CHANGE_LOG WHERE OPERATION_ID = :ID"), {entry}).ToInt(), 1);
    // The employee's company is the entry's branch.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BRANCH_ID FROM AE_GJ_HEADERS WHERE ID = :ID"), {entry}).ToInt(), 1);
}

TEST_F(BusinessRuleTest, TheRuleMethodsErrorsReachTheCaller)
{
    // The rule name is valid here, so the exception comes from the account id, which is expected
    // not to exist, and not from the search. Only the exception type is checked.
    EXPECT_THROW(FRules->AddOperation(QStringLiteral("Opening_Balance"), 5, QString(), 999999, FReceivable, nullptr,
                                      Variant::Null(), Variant::Null(), Variant::Null()),
                 lw::Exception);
}

}  // namespace
