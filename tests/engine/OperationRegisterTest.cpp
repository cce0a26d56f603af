// The operation register over the ledger: entries with what is applied from and to them.
#include "LedgerFixture.h"

#include "engine/AEAdjustmentRegistry.h"
#include "engine/AEOperationRegistry.h"

namespace {

// Sets up one customer with two invoices, of 100 and 40, and one payment of 60 applied to the
// first. That leaves 40 open on each invoice and nothing on the payment, so every selector has
// rows to keep and rows to drop.
class OperationRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const int receivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        const int income = Account(QStringLiteral("4000"), QStringLiteral("I"));
        const int bank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        FCustomer = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), receivable);
        // Each inner brace is a journal line: account, debit, credit, person. An empty brace
        // leaves that side unfilled.
        FInvoice = Entry(FToday - 10, QStringLiteral("IN"), {{receivable, Money(100), {}, FCustomer}, {income, {}, Money(100)}}, FCustomer,
                         QStringLiteral("IN"), QStringLiteral("INV-1"));
        FOther = Entry(FToday - 9, QStringLiteral("IN"), {{receivable, Money(40), {}, FCustomer}, {income, {}, Money(40)}}, FCustomer,
                       QStringLiteral("IN"), QStringLiteral("INV-2"));
        FPayment = Entry(FToday - 1, QStringLiteral("PR"), {{bank, Money(60), {}}, {receivable, {}, Money(60), FCustomer}}, FCustomer);
        // The invoice is the source and the payment the destination, so the 60 shows as
        // ADJUSTED_ON_SRC on one and as ADJUSTED_ON_DEST on the other.
        Adjust(1, Money(60), FInvoice, FPayment);   // the invoice is settled by the payment
    }

    // "id:side:adjusted on src/dest" of every row.
    QStringList Rows(TAEOperationRegistry& reg)
    {
        // Refreshing here makes filter changes since the last call count. The loop leaves the
        // register on its last row, so callers use GoTo before reading a record.
        reg.Refresh();
        QStringList rows;
        for (int i = 0; i < reg.GetRecordCount(); ++i) {
            reg.GoTo(i);
            TAEOperationRegistryRecord* r = reg.GetCurrentRecord();
            rows << QStringLiteral("%1:%2:%3/%4").arg(r->ObjectID(), r->PLUS_SIDE.ToString(), r->ADJUSTED_ON_SRC.ToString(),
                                                      r->ADJUSTED_ON_DEST.ToString());
        }
        return rows;
    }

    int FCustomer = 0, FInvoice = 0, FOther = 0, FPayment = 0;
};

TEST_F(OperationRegisterTest, EntriesShowWhatIsAppliedAndTheSelectorsFilterThem)
{
    TAEOperationRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    reg.Filter()->person_id = FCustomer;
    const QString invoice = QString::number(FInvoice), other = QString::number(FOther), payment = QString::number(FPayment);
    // The first invoice, a debit with 60 applied from it as source, reads "D:60/0"; the payment, a
    // credit with 60 applied to it, reads "C:0/60".
    const QString all[] = {invoice + ":D:60/0", other + ":D:0/0", payment + ":C:0/60"};
    EXPECT_EQ(Rows(reg), QStringList({all[0], all[1], all[2]}));
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->INVOICE_NUMBER.ToString(), QStringLiteral("INV-1"));
    // 100 less the 60 applied leaves 40.
    EXPECT_EQ(reg.GetCurrentRecord()->UNADJUSTED_ON_SRC, Money(40));
    EXPECT_EQ(reg.GetCurrentRecord()->CUSTOMER_NAME.ToString(), QStringLiteral("Alder Works"));
    EXPECT_TRUE(reg.GetCurrentRecord()->IsDebit());

    struct Case {
        int debitCredit, showing, kindSelector;
        QStringList rows;
    };
    // Showing 1 keeps what is fully adjusted and 2 what has something left; the kind selector says
    // which side is measured. Measured as a source, the payment has 0 of 60 applied, so it counts
    // as having something left. With selector 3 all rows stay, even the unadjusted second invoice.
    const Case cases[] = {
        {1, 0, 1, {all[0], all[1]}},
        {2, 0, 1, {all[2]}},
        {0, 2, 2, {all[0], all[1]}},           // something left, both sides together
        {0, 1, 2, {all[2]}},                   // fully adjusted, both sides together
        {0, 1, 0, {all[2]}},                   // payments: fully applied as a destination
        {0, 1, 1, {}},                         // charges: none fully settled yet
        {0, 2, 1, {all[0], all[1], all[2]}},   // charges: something left as a source
        {0, 1, 3, {all[0], all[1], all[2]}},
    };
    for (const Case& c : cases) {
        reg.Filter()->show_debit_credit = c.debitCredit;
        reg.Filter()->adjustment_showing = c.showing;
        reg.Filter()->adjustment_kind = c.kindSelector;
        EXPECT_EQ(Rows(reg), c.rows) << c.debitCredit << c.showing << c.kindSelector;
    }

    // Dates, with unpaid invoices kept when asked to.
    reg.Filter()->show_debit_credit = 0;
    // Clears what the last case left set; the kind selector stays at 3.
    reg.Filter()->adjustment_showing = 0;
    // Only the payment, dated yesterday, falls within the last two days; the invoices are 10 and 9
    // days old.
    reg.Filter()->dt_from = Variant::FromDate(FToday - 2);
    EXPECT_EQ(Rows(reg), QStringList({all[2]}));
    // Filters add up from here: both invoices still have 40 open and return despite their dates,
    // then the next switch drops the payment.
    reg.Filter()->always_show_unpaid_invoices = true;
    EXPECT_EQ(Rows(reg), QStringList({all[0], all[1], all[2]}));
    reg.Filter()->show_only_invoices = true;
    EXPECT_EQ(Rows(reg), QStringList({all[0], all[1]}));
}

TEST_F(OperationRegisterTest, TheAdjustmentRegisterListsLiveAdjustments)
{
    TAEAdjustmentRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    reg.Filter()->source_entry = FInvoice;
    reg.Open();
    // Stops the test unless there is exactly one row, since the record is read next.
    ASSERT_EQ(reg.GetRecordCount(), 1);
    reg.GoTo(0);
    TAEAdjustmentRegistryRecord* r = reg.GetCurrentRecord();
    EXPECT_EQ(r->DEST_ENTRY_ID, FPayment);
    EXPECT_EQ(r->AMOUNT, Money(60));
    EXPECT_EQ(r->SRC_SOURCE_NUMBER, QStringLiteral("INV-1"));
    EXPECT_EQ(r->SOURCE_ENTRY_DATE.ToDate(), FToday - 10);
    // Cleared so that the empty result comes from the type alone: the adjustment made in set-up is
    // of type 1.
    reg.Filter()->source_entry = Variant::Null();
    reg.Filter()->adjustment_type = 3;
    reg.Refresh();
    EXPECT_EQ(reg.GetRecordCount(), 0);
}

}  // namespace
