// Statements of account with their aging buckets, and person balances.
#include "LedgerFixture.h"

#include "engine/registers/AEPersonBalanceRegistry.h"
#include "engine/registers/AEStatementOfAccountRegistry.h"

namespace {

// Gives each test the same small set of books: three customers on the receivable account and one
// vendor on the payable account. No entries are made here, so a test's balances come from its own
// calls.
class StatementRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since the accounts and persons are added through its helpers.
        // Accounts come before persons because each person is tied to one.
        LedgerFixture::SetUp();
        FReceivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        FPayable = Account(QStringLiteral("2000"), QStringLiteral("P"));
        FIncome = Account(QStringLiteral("4000"), QStringLiteral("I"));
        FBank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        FAlder = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), FReceivable);
        FBirch = Person(QStringLiteral("C"), QStringLiteral("Birch Cafe"), FReceivable);
        FCedar = Person(QStringLiteral("C"), QStringLiteral("Cedar Hall"), FReceivable);
        FVendor = Person(QStringLiteral("V"), QStringLiteral("Dogwood Paper"), FPayable);
    }

    // Books the amount on the customer's receivable line and on the opposite side of the income
    // line, so the entry balances. daysBefore counts back from FToday. The returned number
    // identifies the entry to Adjust.
    int Invoice(int customer, int daysBefore, int amount, const char* number)
    {
        return Entry(FToday - daysBefore, QStringLiteral("IN"),
                     {{FReceivable, Money(amount), {}, customer}, {FIncome, {}, Money(amount)}}, customer, QStringLiteral("IN"),
                     QLatin1String(number));
    }
    // The mirror of Invoice: the receivable line has its amount on the other side, which lowers
    // what the customer owes. It gets no document number, and the aging test recognises a payment
    // row by that.
    int Payment(int customer, int daysBefore, int amount)
    {
        return Entry(FToday - daysBefore, QStringLiteral("PR"), {{FBank, Money(amount), {}}, {FReceivable, {}, Money(amount), customer}},
                     customer);
    }

    // Numbers returned by Account and Person, filled in anew by SetUp for each test.
    int FReceivable = 0, FPayable = 0, FIncome = 0, FBank = 0;
    int FAlder = 0, FBirch = 0, FCedar = 0, FVendor = 0;
};

TEST_F(StatementRegisterTest, OpenInvoicesFallIntoTheirAgingBuckets)
{
    Invoice(FAlder, 10, 100, "INV-10");
    // 200 less the 50 settled below leaves 150 open. The interest adjustment of 25 must not lower
    // it further.
    const int invoice45 = Invoice(FAlder, 45, 200, "INV-45");
    Invoice(FAlder, 75, 300, "INV-75");
    Invoice(FAlder, 120, 400, "INV-120");
    const int paid = Invoice(FAlder, 20, 60, "INV-PAID");
    // 260 is paid, 50 and 60 of it are applied, so 150 remains as the unapplied payment. INV-PAID
    // comes to 60 - 60 = 0 and drops off the statement.
    const int payment = Payment(FAlder, 5, 260);
    // The payment settles two invoices: each invoice is the source, the payment the destination.
    Adjust(1, Money(50), invoice45, payment);
    Adjust(1, Money(60), paid, payment);
    // Interest added to a charge settles nothing.
    Adjust(5, Money(25), invoice45, Invoice(FAlder, 1, 25, "INT-1"));
    Invoice(FBirch, 10, 999, "OTHER");

    TAEStatementOfAccountRegistry reg(FGateway.get());
    // The statement runs up to today, so a row's AGING equals the daysBefore its entry was booked
    // with.
    reg.Filter()->dt_to = Variant::FromDate(FToday);
    // The person list is text, with the number followed by a semicolon. Birch's invoice of 999 is
    // there to show that other customers are left out.
    reg.Filter()->persons = QString::number(FAlder) + QLatin1Char(';');
    reg.Filter()->SetEnabled(true);
    reg.Open();
    struct Bucket {
        Currency p0, p31, p61, p90, arrears, unapplied;
        int aging;
    };
    // QMap sorts by key, so the check on the keys does not depend on the order in which the
    // register returns its rows. It is text order: INV-120 comes before INV-45.
    QMap<QString, Bucket> rows;
    Currency charges;
    for (int i = 0; i < reg.GetRecordCount(); ++i) {
        reg.GoTo(i);
        TAEStatementOfAccountRegistryRecord* r = reg.GetCurrentRecord();
        EXPECT_EQ(r->PERSON_NAME, QStringLiteral("Alder Works"));
        EXPECT_EQ(r->TYPE, r->INVOICE_NUMBER.isEmpty() ? QStringLiteral("Payment") : QStringLiteral("Charge"));
        if (r->TYPE == QLatin1String("Charge"))
            charges += r->INVOICE_ARREARS;
        rows.insert(r->INVOICE_NUMBER.isEmpty() ? QStringLiteral("payment") : r->INVOICE_NUMBER,
                    {r->P0_30_ARREARS, r->P31_60_ARREARS, r->P61_90_ARREARS, r->PGREATER_90_ARREARS, r->INVOICE_ARREARS,
                     r->UNAPPLIED_PAYMENTS, r->AGING});
    }
    const Currency zero;
    // ASSERT stops the test here, because looking up a missing key below would return an empty
    // bucket and hide the real cause.
    ASSERT_EQ(rows.keys(), QStringList({"INT-1", "INV-10", "INV-120", "INV-45", "INV-75", "payment"}));   // the paid invoice is not open
    EXPECT_EQ(charges, Money(25 + 100 + 150 + 300 + 400));   // the "Charge" rows total what is owed
    struct Expect {
        const char* invoice;
        Bucket bucket;
    };
    // An open invoice has its whole remainder in one bucket and again in arrears. The payment has
    // nothing in either and shows only its unapplied 150. INT-1 is covered by the key list and the
    // total of 975.
    const Expect expected[] = {
        {"INV-10", {Money(100), zero, zero, zero, Money(100), zero, 10}},
        {"INV-45", {zero, Money(150), zero, zero, Money(150), zero, 45}},
        {"INV-75", {zero, zero, Money(300), zero, Money(300), zero, 75}},
        {"INV-120", {zero, zero, zero, Money(400), Money(400), zero, 120}},
        {"payment", {zero, zero, zero, zero, zero, Money(150), 5}},
    };
    for (const Expect& e : expected) {
        const Bucket& b = rows.value(QLatin1String(e.invoice));
        EXPECT_EQ(b.p0, e.bucket.p0) << e.invoice;
        EXPECT_EQ(b.p31, e.bucket.p31) << e.invoice;
        EXPECT_EQ(b.p61, e.bucket.p61) << e.invoice;
        EXPECT_EQ(b.p90, e.bucket.p90) << e.invoice;
        EXPECT_EQ(b.arrears, e.bucket.arrears) << e.invoice;
        EXPECT_EQ(b.unapplied, e.bucket.unapplied) << e.invoice;
        EXPECT_EQ(b.aging, e.bucket.aging) << e.invoice;
    }

    // The vendors' statement over the same books lists no customer.
    reg.Filter()->SetForVendor(true);
    // The list is widened to ALL so that the empty result comes from the vendor switch and not
    // from still asking for Alder alone.
    reg.Filter()->persons = QStringLiteral("ALL");
    reg.Refresh();
    EXPECT_EQ(reg.GetRecordCount(), 0);
}

TEST_F(StatementRegisterTest, PersonBalancesFollowTheAccountTypeAndTheBalanceFilter)
{
    Invoice(FAlder, 10, 100, "A-1");       // Alder owes 100
    Invoice(FBirch, 10, 50, "B-1");
    Payment(FBirch, 5, 80);                // Birch has paid 30 too much
    Entry(FToday, QStringLiteral("BE"), {{FIncome, Money(70), {}}, {FPayable, {}, Money(70), FVendor}}, FVendor);   // a bill
    struct Case {
        const char* accountType;
        int balanceFilter;
        int personType;
        QStringList names;
    };
    // Balances are Alder 100, Birch 50 - 80 = -30 and Cedar 0. Filter 0 lists everybody, 1 those
    // above zero, 2 those below and 3 those not at zero. The vendor's unpaid bill of 70 counts as
    // above zero, so the sign follows the account type. An empty account type still finds the
    // vendor, while a vendor on receivables finds nobody.
    const Case cases[] = {
        {"R", 0, 0, {"Alder Works", "Birch Cafe", "Cedar Hall"}},
        {"R", 1, 0, {"Alder Works"}},
        {"R", 2, 0, {"Birch Cafe"}},
        {"R", 3, 0, {"Alder Works", "Birch Cafe"}},
        {"P", 1, 1, {"Dogwood Paper"}},
        {"", 1, 1, {"Dogwood Paper"}},
        {"R", 1, 1, {}},
    };
    for (const Case& c : cases) {
        // A new register for each case, so no filter setting carries over from the one before.
        TAEPersonBalanceRegistry reg(FGateway.get());
        reg.Filter()->account_type = QLatin1String(c.accountType);
        reg.Filter()->balance_filter = c.balanceFilter;
        reg.Filter()->person_type = c.personType;
        reg.Filter()->SetEnabled(true);
        reg.Open();
        QStringList names;
        for (int i = 0; i < reg.GetRecordCount(); ++i) {
            reg.GoTo(i);
            names << reg.GetCurrentRecord()->NAME;
            EXPECT_EQ(reg.GetCurrentRecord()->TYPE, c.personType == 0 ? QStringLiteral("C") : QStringLiteral("V"));
        }
        // Lists are compared in order, so the order of the names is checked as well.
        EXPECT_EQ(names, c.names) << c.accountType << c.balanceFilter;
    }
}

}  // namespace
