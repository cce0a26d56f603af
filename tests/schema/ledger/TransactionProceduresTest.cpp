// An entry's adjustments, the aging interest of late invoices and its application,
// through the real procedure calls on the demo database.
#include "codes/LedgerCodes.h"
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/core/DateTime.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using Args = QVector<std::pair<const char*, Variant>>;

// Fixture that opens the demo database before each test. Its helpers look persons, accounts and
// entries up by their codes and numbers, so the tests name no generated ids for them. Open serves
// the procedures that give rows, Call those that give one result.
class TransactionProceduresTest : public test::DatabaseTest {
protected:
    void SetUp() override { OpenDatabase({.Demo = true}); }

    Variant Call(const QString& proc, const Args& args) { return test::CallProc(Connection(), proc, args); }
    db::RecordSetPtr Open(const QString& proc, const Args& args) { return test::OpenProc(Connection(), proc, args); }
    int Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToInt();
    }
    // The ledger entry behind the demo invoice, found through the document it was made from.
    // Adjustments link entries, not documents, so they need this id, while Apply passes the
    // document's own id.
    int InvoiceEntry()
    {
        return Scalar(QStringLiteral("SELECT H.ID FROM AE_GJ_HEADERS H JOIN DE_DOCUMENTS D ON D.ID = H.SOURCE_ID"
                                     " WHERE H.SOURCE_TYPE = 'IN' AND D.NUMBER = 'IN-1001'"))
            .ToInt();
    }
    // Pays the demo invoice down to 200.00 open.
    void LeaveTwoHundredOpen()
    {
        // The invoice has 505.63 open before this, so 305.63 received leaves 200.00. Receiving
        // comes first because the adjustment below needs the entry that the payment makes.
        Call(QStringLiteral("ae_br_receive_payments"),
                                 {{"CHECK_NUMBER", "77"}, {"LOGIN_ID", 1}, {"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(Today())},
                                  {"PAYER_ID", Person("C-ALDER")}, {"PAYER_TYPE", "C"}, {"AMOUNT", Currency::FromString("305.63")},
                                  {"PAYER_ACCOUNT_ID", Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'"))},
                                  {"EFFECTING_ACCOUNT", Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1050'"))}});
        // The payment's entry is taken to be the highest OPERATION_ID in the check register, so
        // nothing may write to the register between the payment and this line.
        const Variant entry = Scalar(QStringLiteral("SELECT MAX(OPERATION_ID) FROM AE_CHECK_REGISTER"));
        // The invoice's entry is the source and the payment's entry the destination. ASSERT_GT
        // returns from the function it stands in, which is why this helper must stay void.
        ASSERT_GT(Call(QStringLiteral("ae_adjustment_add"),
                       {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::CustomerPaymentAdjustment}, {"AMOUNT", Currency::FromString("305.63")},
                        {"SOURCE_ENTRY_ID", InvoiceEntry()}, {"DEST_ENTRY_ID", entry}, {"ENTRY_DATE", Variant::FromDate(Today())},
                        {"LOGIN_ID", 1}})
                      .ToInt(),
                  0);
    }
    // TOTAL_INTEREST of the demo invoice's row; Null when it is not listed.
    Variant Interest()
    {
        // Asks for all customers and invoices as of today and then searches the rows by number.
        // The interest is worked out anew on each call, so a test may change the terms and call
        // again.
        db::RecordSetPtr rows = Open(QStringLiteral("ae_ar_aging_interests"),
                                     {{"current_date", Variant::FromDate(Today())}, {"customers", "ALL"}, {"invoices", "ALL"}});
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("INVOICE_NUMBER")).AsString() == QLatin1String("IN-1001"))
                return rows->FieldByName(QStringLiteral("TOTAL_INTEREST")).Value();
        return Variant::Null();
    }
    // The customer defaults to C-ALDER, who pays the invoice in LeaveTwoHundredOpen; another one
    // is passed to provoke a refusal. Gives the new entry's id, or -1 when the procedure refuses.
    int Apply(Currency amount, const Variant& customer = Variant::Null())
    {
        const Variant invoice = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'"));
        return Call(QStringLiteral("ae_br_apply_AR_aging_simplified"),
                    {{"ENTRY_DATE", Variant::FromDate(Today())}, {"BRANCH_ID", 1}, {"INVOICE_ID", invoice}, {"INVOICE_NUMBER", "IN-1001"},
                     {"CUSTOMER_ID", customer.IsNull() ? Variant(Person("C-ALDER")) : customer}, {"AMOUNT", amount}, {"LOGIN_ID", 1}})
            .ToInt();
    }
};

TEST_F(TransactionProceduresTest, LateTermsGiveTheirPercentOrTheirFeeOnWhatIsOpen)
{
    LeaveTwoHundredOpen();
    EXPECT_EQ(Interest().ToCurrency(), Currency::FromInt(3));   // 1.5 % of 200.00
    // With LATE_PAY_TYPE 1 the charge is a fixed fee: 10.00 whatever is open, where a percentage
    // would turn the same 10 into 20.00 on 200.00.
    Exec(QStringLiteral("UPDATE DE_TERMS SET LATE_PAY_TYPE = 1, LATE_CHARGE = :C WHERE ID = 3"), {Currency::FromInt(10)});
    EXPECT_EQ(Interest().ToCurrency(), Currency::FromInt(10));
    Exec(QStringLiteral("UPDATE DE_TERMS SET LATE_CHARGE = NULL WHERE ID = 3"));
    // Interest gives Null both for an unlisted invoice and for a listed one without a value, so
    // either passes here; a zero amount does not.
    EXPECT_TRUE(Interest().IsNull());
}

TEST_F(TransactionProceduresTest, AnAppliedInterestIsOneBalancedEntryAndOneInterestAdjustment)
{
    LeaveTwoHundredOpen();
    const QString before = Db().Digest();
    // Refusals write nothing.
    EXPECT_EQ(Apply(Currency()), -1);
    EXPECT_EQ(Apply(Currency::FromString("3.01")), -1);
    // 1.00 is within the 3.00 of interest due, so the refusal comes from the customer alone, who
    // is not the invoice's.
    EXPECT_EQ(Apply(Currency::FromInt(1), Person("C-BIRCH")), -1);
    EXPECT_EQ(Db().Digest(), before);

    const int entry = Apply(Currency::FromString("2.50"));
    ASSERT_GT(entry, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OPERATION_TYPE FROM AE_GJ_HEADERS WHERE ID = :E"), {entry}).ToString(), QStringLiteral("AI"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DESCRIPTION FROM AE_GJ_HEADERS WHERE ID = :E"), {entry}).ToString(),
              QStringLiteral("Agging on AR"));
    // Debits less credits come to zero for a balanced entry. COALESCE turns the empty side of a
    // line into 0; without it a side with no values at all would make its SUM, and so the
    // difference, null.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(COALESCE(DEBIT, 0)) - SUM(COALESCE(CREDIT, 0)) FROM AE_GJ_LINES WHERE OPERATION_ID = :E"),
                     {entry})
                  .ToInt(),
              0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 5 AND STATUS = 1 AND DEST_ENTRY_ID = :E"
                                    " AND SOURCE_ENTRY_ID = :S"),
                     {entry, InvoiceEntry()})
                  .ToInt(),
              1);
    EXPECT_TRUE(test::BooksAgree(Connection()));
    // What is left: 0.50.
    EXPECT_EQ(Apply(Currency::FromString("0.51")), -1);
    // 2.50 and 0.50 make up the 3.00 exactly: the limit counts interest already applied, and an
    // amount equal to the rest is accepted.
    EXPECT_GT(Apply(Currency::FromString("0.50")), 0);
    EXPECT_TRUE(test::BooksAgree(Connection()));
}

TEST_F(TransactionProceduresTest, AnEntrysAdjustmentsListBothSidesWithTheirState)
{
    const int power = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1005'")).ToInt();
    db::RecordSetPtr rows = Open(QStringLiteral("ae_operation_adjustments_list"),
                                 {{"operation_id", power}, {"show_source", 1}, {"show_dest", 1}, {"show_voided", 1}});
    rows->First();
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("LINK_DIRECTION")).AsString(), QStringLiteral("Dest"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("STATUS")).AsString(), QStringLiteral("Unapplied"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ADJUSTMENT_TYPE_NAME")).AsString(), QStringLiteral("Vendor payment"));
    // Without the voided ones the unapplied adjustment is gone.
    rows = Open(QStringLiteral("ae_operation_adjustments_list"), {{"operation_id", power}, {"show_voided", 0}});
    EXPECT_EQ(rows->RecordCount(), 0);

    const int supplies = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1003'")).ToInt();
    rows = Open(QStringLiteral("ae_operation_adjustments_list"),
                {{"operation_id", supplies}, {"show_source", 1}, {"show_dest", 1}, {"show_voided", 1}});
    EXPECT_EQ(rows->RecordCount(), 2);
    // A result above -1 counts as done, 0 included. The list is then opened anew with show_voided
    // 1, since without it adjustments no longer in force are left out.
    ASSERT_GT(Call(QStringLiteral("ae_br_void_entry"), {{"operation_id", supplies}, {"login_id", 1}}).ToInt(), -1);
    rows = Open(QStringLiteral("ae_operation_adjustments_list"),
                {{"operation_id", supplies}, {"show_source", 1}, {"show_dest", 1}, {"show_voided", 1}});
    for (rows->First(); !rows->Eof(); rows->Next())
        EXPECT_EQ(rows->FieldByName(QStringLiteral("STATUS")).AsString(), QStringLiteral("Deleted"));
}

// The operation filter's rows come typed by their columns (money, dates, ids) and in the
// order of their dates, then ids, whatever order the server read them in.
TEST_F(TransactionProceduresTest, OperationFilterRowsAreTypedAndInDateThenIdOrder)
{
    // An entry dated before every other one but made last: the order is not the ids'.
    const Variant early = Scalar(QStringLiteral("SELECT MIN(ENTRY_DATE) - 1 FROM AE_GJ_HEADERS"));
    // Makes the payment entry that is then moved back. The date in early was read first, so it
    // lies one day before the earliest entry there was.
    LeaveTwoHundredOpen();
    const Variant last = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS"));
    // The highest id now has the lowest date: sorted by ids this entry would come last, sorted by
    // dates it comes first.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET ENTRY_DATE = :D WHERE ID = :I"), {early, last});

    db::RecordSetPtr rows = Open(QStringLiteral("ae_operation_filter"), {});
    ASSERT_GT(rows->RecordCount(), 2);
    const struct {
        const char* name;
        db::FieldType type;
    } columns[] = {{"OPERATION_ID", db::FieldType::Integer},   {"ENTRY_DATE", db::FieldType::DateTime},
                   {"TOTAL_AMOUNT", db::FieldType::Currency},  {"ADJUSTED_ON_DEST", db::FieldType::Currency},
                   {"UNADJUSTED_ON_SRC", db::FieldType::Currency}, {"CHECK_ID", db::FieldType::String}};
    for (const auto& c : columns)
        EXPECT_EQ(rows->FieldByName(QString::fromLatin1(c.name)).Type(), c.type) << c.name;
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("OPERATION_ID")).Value().ToInt64(), last.ToInt64());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("TOTAL_AMOUNT")).Value().Type(), VarType::Currency);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("TOTAL_AMOUNT")).AsCurrency(), Currency::FromString(QStringLiteral("305.63")));
    // Starts below any date serial, so the first row passes. Pairs compare by date and then by id:
    // (45000.0, 7) comes before (45000.0, 9). EXPECT_LT is strict, so an id listed twice with the
    // same date fails too.
    std::pair<double, int64_t> previous{-1e300, 0};
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const std::pair<double, int64_t> key{rows->FieldByName(QStringLiteral("ENTRY_DATE")).Value().ToDouble(),
                                             rows->FieldByName(QStringLiteral("OPERATION_ID")).Value().ToInt64()};
        EXPECT_LT(previous, key);
        previous = key;
    }
}

}  // namespace
}  // namespace lw::schema
