// The operation register over the ledger: entries with what is applied from and to them.
#include "LedgerFixture.h"

#include "engine/AEAdjustmentRegistry.h"
#include "engine/AEOperationRegistry.h"

namespace {

class OperationRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const int receivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        const int income = Account(QStringLiteral("4000"), QStringLiteral("I"));
        const int bank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        FCustomer = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), receivable);
        FInvoice = Entry(FToday - 10, QStringLiteral("SL"), {{receivable, Money(100), {}, FCustomer}, {income, {}, Money(100)}}, FCustomer,
                         QStringLiteral("IN"), QStringLiteral("INV-1"));
        FOther = Entry(FToday - 9, QStringLiteral("SL"), {{receivable, Money(40), {}, FCustomer}, {income, {}, Money(40)}}, FCustomer,
                       QStringLiteral("IN"), QStringLiteral("INV-2"));
        FPayment = Entry(FToday - 1, QStringLiteral("RP"), {{bank, Money(60), {}}, {receivable, {}, Money(60), FCustomer}}, FCustomer);
        Adjust(1, Money(60), FPayment, FInvoice);
    }

    // "id:side:adjusted on src/dest" of every row.
    QStringList Rows(TAEOperationRegistry& reg)
    {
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
    EXPECT_EQ(Rows(reg), QStringList({invoice + ":D:0/60", other + ":D:0/0", payment + ":C:60/0"}));
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->INVOICE_NUMBER.ToString(), QStringLiteral("INV-1"));
    EXPECT_EQ(reg.GetCurrentRecord()->UNADJUSTED_ON_DEST, Money(40));
    EXPECT_EQ(reg.GetCurrentRecord()->CUSTOMER_NAME.ToString(), QStringLiteral("Alder Works"));
    EXPECT_TRUE(reg.GetCurrentRecord()->IsDebit());

    struct Case {
        int debitCredit, showing, kindSelector;
        QStringList rows;
    };
    const Case cases[] = {
        {1, 0, 1, {invoice + ":D:0/60", other + ":D:0/0"}},
        {2, 0, 1, {payment + ":C:60/0"}},
        {0, 1, 2, {invoice + ":D:0/60", other + ":D:0/0", payment + ":C:60/0"}},   // something left as a destination
        {0, 2, 2, {}},                                                              // nothing fully paid yet
        {0, 2, 0, {payment + ":C:60/0"}},                      // fully applied as a source
        {0, 1, 1, {invoice + ":D:0/60", other + ":D:0/0"}},   // both sides together
        {0, 1, 3, {invoice + ":D:0/60", other + ":D:0/0", payment + ":C:60/0"}},
    };
    for (const Case& c : cases) {
        reg.Filter()->show_debit_credit = c.debitCredit;
        reg.Filter()->adjustment_showing = c.showing;
        reg.Filter()->adjustment_kind = c.kindSelector;
        EXPECT_EQ(Rows(reg), c.rows) << c.debitCredit << c.showing << c.kindSelector;
    }

    // Dates, with unpaid invoices kept when asked to.
    reg.Filter()->show_debit_credit = 0;
    reg.Filter()->adjustment_showing = 0;
    reg.Filter()->dt_from = Variant::FromDate(FToday - 2);
    EXPECT_EQ(Rows(reg), QStringList({payment + ":C:60/0"}));
    reg.Filter()->always_show_unpaid_invoices = true;
    EXPECT_EQ(Rows(reg), QStringList({invoice + ":D:0/60", other + ":D:0/0", payment + ":C:60/0"}));
    reg.Filter()->show_only_invoices = true;
    EXPECT_EQ(Rows(reg), QStringList({invoice + ":D:0/60", other + ":D:0/0"}));
}

TEST_F(OperationRegisterTest, TheAdjustmentRegisterListsLiveAdjustments)
{
    TAEAdjustmentRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    reg.Filter()->source_entry = FPayment;
    reg.Open();
    ASSERT_EQ(reg.GetRecordCount(), 1);
    reg.GoTo(0);
    TAEAdjustmentRegistryRecord* r = reg.GetCurrentRecord();
    EXPECT_EQ(r->DEST_ENTRY_ID, FInvoice);
    EXPECT_EQ(r->AMOUNT, Money(60));
    EXPECT_EQ(r->DEST_SOURCE_NUMBER, QStringLiteral("INV-1"));
    EXPECT_EQ(r->DEST_ENTRY_DATE.ToDate(), FToday - 10);
    reg.Filter()->source_entry = Variant::Null();
    reg.Filter()->adjustment_type = 3;
    reg.Refresh();
    EXPECT_EQ(reg.GetRecordCount(), 0);
}

}  // namespace
