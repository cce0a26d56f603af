// The operation register over the ledger: entries with what is applied from and to them.
#include "LedgerFixture.h"

#include "engine/registers/AEAdjustmentRegistry.h"
#include "engine/registers/AEOperationRegistry.h"

namespace {

// Posts small sets of books and checks which entries the operation and adjustment registers list,
// and with what applied amounts. Setup runs from accounts to persons to entries to adjustments,
// since each step needs the ids returned by the one before. The first group of tests mostly
// changes the filter of one register and refreshes it, so a filter value stays in force until it
// is overwritten. The history tests open a fresh register for each question and ask which entries
// count as fully applied, depending on the adjustment type and on the side looked at.
class OperationRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const int receivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        const int income = Account(QStringLiteral("4000"), QStringLiteral("I"));
        const int bank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        FCustomer = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), receivable);
        // Each line holds an account, a debit, a credit and, where needed, a person. The two sides
        // balance, here 100 against 100.
        FInvoice = Entry(FToday - 10, QStringLiteral("IN"), {{receivable, Money(100), {}, FCustomer}, {income, {}, Money(100)}}, FCustomer,
                         QStringLiteral("IN"), QStringLiteral("INV-1"));
        FOther = Entry(FToday - 9, QStringLiteral("IN"), {{receivable, Money(40), {}, FCustomer}, {income, {}, Money(40)}}, FCustomer,
                       QStringLiteral("IN"), QStringLiteral("INV-2"));
        FPayment = Entry(FToday - 1, QStringLiteral("PR"), {{bank, Money(60), {}}, {receivable, {}, Money(60), FCustomer}}, FCustomer);
        // The invoice is the source and the payment the destination. Of the invoice's 100, 60 is
        // applied and 40 stays open, while the payment of 60 is used up.
        Adjust(1, Money(60), FInvoice, FPayment);   // the invoice is settled by the payment
    }

    // "id:side:adjusted on src/dest" of every row.
    QStringList Rows(TAEOperationRegistry& reg)
    {
        // Refresh also does the first open, so a test can go straight from setting the filter to
        // reading rows, and later filter changes are sent again.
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
    // The same 60 shows twice: as applied from the invoice and as applied to the payment. The
    // second invoice has no adjustment, hence 0 on both sides.
    const QString all[] = {invoice + ":D:60/0", other + ":D:0/0", payment + ":C:0/60"};
    EXPECT_EQ(Rows(reg), QStringList({all[0], all[1], all[2]}));
    // Rows leaves the register on its last row, so the first one is chosen again before its fields
    // are read.
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->INVOICE_NUMBER.ToString(), QStringLiteral("INV-1"));
    // 100 invoiced less 60 applied.
    EXPECT_EQ(reg.GetCurrentRecord()->UNADJUSTED_ON_SRC, Money(40));
    EXPECT_EQ(reg.GetCurrentRecord()->CUSTOMER_NAME.ToString(), QStringLiteral("Alder Works"));
    EXPECT_TRUE(reg.GetCurrentRecord()->IsDebit());

    struct Case {
        // For debitCredit, 0 lists both sides, 1 debits and 2 credits. For showing, 0 lists
        // everything, 1 what is fully adjusted and 2 what has something left.
        int debitCredit, showing, kindSelector;
        QStringList rows;
    };
    // Selector 0 looks at the amount applied to an entry, 1 at the amount applied from it, 2 at
    // both together, and with 3 the showing value drops no row. The payment has 60 applied to it
    // and 0 from it: selector 0 finds it fully adjusted, selector 1 finds all 60 left and lists it
    // beside the invoices.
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
        // All three values are written in each round, because the cases share one filter and would
        // otherwise inherit a value from the case before.
        reg.Filter()->show_debit_credit = c.debitCredit;
        reg.Filter()->adjustment_showing = c.showing;
        reg.Filter()->adjustment_kind = c.kindSelector;
        EXPECT_EQ(Rows(reg), c.rows) << c.debitCredit << c.showing << c.kindSelector;
    }

    // Dates, with unpaid invoices kept when asked to.
    reg.Filter()->show_debit_credit = 0;
    // adjustment_kind keeps the 3 of the last case, which does not matter while showing is 0.
    reg.Filter()->adjustment_showing = 0;
    // The invoices are 10 and 9 days old and the payment 1 day, so a start two days back leaves
    // the payment alone.
    reg.Filter()->dt_from = Variant::FromDate(FToday - 2);
    EXPECT_EQ(Rows(reg), QStringList({all[2]}));
    // Both invoices come back despite their dates, as 40 is still open on each.
    reg.Filter()->always_show_unpaid_invoices = true;
    EXPECT_EQ(Rows(reg), QStringList({all[0], all[1], all[2]}));
    // The date limit still holds, so the invoices are listed only because they are unpaid, and the
    // payment now drops out.
    reg.Filter()->show_only_invoices = true;
    EXPECT_EQ(Rows(reg), QStringList({all[0], all[1]}));
}

// The gateway's branch keeps the entries of no branch and leaves out another branch's.
TEST_F(OperationRegisterTest, TheBranchKeepsEntriesOfNoBranch)
{
    // SetUp created these accounts but kept their ids in locals, so they are looked up by number.
    const int receivable = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'")).ToInt();
    const int income = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '4000'")).ToInt();
    const auto invoice = [&](int branch) {
        return QString::number(Entry(FToday - 5, QStringLiteral("IN"), {{receivable, Money(7), {}, FCustomer}, {income, {}, Money(7)}},
                                     FCustomer, QStringLiteral("IN"), QString(), branch));
    };
    const QString noBranch = invoice(1), elsewhere = invoice(2);
    // The entry is posted under branch 1 and its branch then removed in the table, which leaves a
    // header with no branch at all.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET BRANCH_ID = NULL WHERE ID = %1").arg(noBranch));
    TAEOperationRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    reg.Filter()->person_id = FCustomer;
    reg.Filter()->show_only_invoices = true;
    for (const QString& branch : {QStringLiteral("1"), QStringLiteral("2")}) {
        // Only the gateway's branch changes between rounds. The register and its filter stay, so
        // the refresh inside Rows has to pick the new branch up.
        FGateway->SetBranchID(branch);
        const QStringList rows = Rows(reg);
        EXPECT_TRUE(rows.contains(noBranch + QStringLiteral(":D:0/0"))) << branch.toStdString();
        EXPECT_EQ(rows.contains(elsewhere + QStringLiteral(":D:0/0")), branch == QLatin1String("2")) << branch.toStdString();
        // SetUp named no branch for this invoice, and it is expected under branch 1 alone.
        EXPECT_EQ(rows.contains(QString::number(FInvoice) + QStringLiteral(":D:60/0")), branch == QLatin1String("1")) << branch.toStdString();
    }
}

TEST_F(OperationRegisterTest, TheAdjustmentRegisterListsLiveAdjustments)
{
    TAEAdjustmentRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    reg.Filter()->source_entry = FInvoice;
    reg.Open();
    ASSERT_EQ(reg.GetRecordCount(), 1);
    reg.GoTo(0);
    TAEAdjustmentRegistryRecord* r = reg.GetCurrentRecord();
    EXPECT_EQ(r->DEST_ENTRY_ID, FPayment);
    EXPECT_EQ(r->AMOUNT, Money(60));
    EXPECT_EQ(r->SRC_SOURCE_NUMBER, QStringLiteral("INV-1"));
    EXPECT_EQ(r->SOURCE_ENTRY_DATE.ToDate(), FToday - 10);
    // Lifting the source restriction makes the type the only reason for an empty list: the one
    // adjustment in these books has type 1, not 3.
    reg.Filter()->source_entry = Variant::Null();
    reg.Filter()->adjustment_type = 3;
    reg.Refresh();
    EXPECT_EQ(reg.GetRecordCount(), 0);
}

}  // namespace

namespace {

// The six history registers over a vendor's and a customer's books: open, part-paid and
// paid bills, a check fully applied and one applied only by an adjustment of another
// type, an open invoice and a received payment that was deposited but applied to nothing.
class HistoryRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const int payable = Account(QStringLiteral("2100"), QStringLiteral("P"));
        const int bank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        const int expense = Account(QStringLiteral("5000"), QStringLiteral("X"));
        const int receivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        const int cash = Account(QStringLiteral("1050"), QStringLiteral("C"));
        const int income = Account(QStringLiteral("4000"), QStringLiteral("I"));
        const int vendor = Person(QStringLiteral("V"), QStringLiteral("Birch Supply"), payable);
        const int customer = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), receivable);
        auto bill = [&](const char* number, int amount) {
            return Entry(FToday - 20, QStringLiteral("BE"), {{expense, Money(amount), {}}, {payable, {}, Money(amount), vendor}}, vendor,
                         QStringLiteral("BE"), QLatin1String(number));
        };
        const int open = bill("B-1", 100), partPaid = bill("B-2", 200), paid = bill("B-3", 40);
        // Adjustments link ledger entries, not checks, so the id of the check is turned into that
        // of its entry.
        const int applied = CheckOperation(Check('P', QStringLiteral("K-1"), bank, payable, vendor, Money(90), 0, FToday - 5));
        const int otherType = CheckOperation(Check('P', QStringLiteral("K-2"), bank, payable, vendor, Money(30), 0, FToday - 4));
        // Each bill settled is the source, the check that settles it the destination.
        Adjust(4, Money(50), partPaid, applied);
        // The check of 90 is used up by 50 on B-2 and 40 on B-3. B-3 is then paid in full, while
        // B-2 keeps 150 open.
        Adjust(4, Money(40), paid, applied);
        // Counting type 4 alone, K-2 has its whole 30 unapplied and B-1 its whole 100 open.
        // Counting every type, K-2 is used up and B-1 has 70 left.
        Adjust(1, Money(30), open, otherType);
        Entry(FToday - 10, QStringLiteral("IN"), {{receivable, Money(100), {}, customer}, {income, {}, Money(100)}}, customer,
              QStringLiteral("IN"), QStringLiteral("I-1"));
        const int received = CheckOperation(Check('R', QStringLiteral("R-1"), cash, receivable, customer, Money(60), 0, FToday - 3));
        const int deposit = Entry(FToday - 2, QStringLiteral("DT"), {{bank, Money(60), {}}, {cash, {}, Money(60)}});
        // Type 3 ties the payment to its deposit. The customer lists count type 1, so this link
        // must not make R-1 look applied.
        Adjust(3, Money(60), received, deposit);
    }

    // The source numbers of the rows a history register lists.
    QStringList Rows(bool vendors, int debitCredit, int selector, int showing, int adjustmentType)
    {
        // A new register for each call keeps filter values and rows of an earlier question out of
        // the next one.
        TAEOperationRegistry reg(FGateway.get());
        TAEOperationRegistryFilter& f = *reg.Filter();
        f.person_type = vendors ? 1 : 0;
        f.account_type = vendors ? QStringLiteral("P") : QStringLiteral("R");
        f.show_debit_credit = debitCredit;
        f.adjustment_kind = selector;
        f.adjustment_showing = showing;
        f.adjustment_type = adjustmentType;
        // The filter must be enabled before Open, since a disabled one sends none of the values
        // set above.
        f.SetEnabled(true);
        reg.Open();
        QStringList rows;
        for (int i = 0; i < reg.GetRecordCount(); ++i) {
            reg.GoTo(i);
            rows << reg.GetCurrentRecord()->SOURCE_NUMBER.ToString();
        }
        // Sorting makes the comparison independent of the order in which the register returns its
        // rows.
        rows.sort();
        return rows;
    }
};

TEST_F(HistoryRegisterTest, EachHistoryListShowsAllAdjustedOrUnadjustedEntries)
{
    struct Case {
        const char* list;
        bool vendors;
        int debitCredit, selector, adjustmentType;
        QStringList all, adjusted, unadjusted;
    };
    // A payment to a vendor debits the payable and a bill credits it, while for a customer the
    // charge is the debit and the payment the credit, so debitCredit swaps between the two groups.
    // Payments use selector 0 as destinations, charges selector 1 as sources. An adjustmentType of
    // -1 counts every type.
    const Case cases[] = {
        {"vendor payments", true, 1, 0, 4, {"K-1", "K-2"}, {"K-1"}, {"K-2"}},
        {"vendor charges", true, 2, 1, 4, {"B-1", "B-2", "B-3"}, {"B-3"}, {"B-1", "B-2"}},
        {"vendor consolidated", true, 0, 2, 4, {"B-1", "B-2", "B-3", "K-1", "K-2"}, {"B-3", "K-1"}, {"B-1", "B-2", "K-2"}},
        // Every adjustment type counted: the check applied by a type-1 adjustment is applied too.
        {"vendor payments, every type", true, 1, 0, -1, {"K-1", "K-2"}, {"K-1", "K-2"}, {}},
        // A deposit settles nothing the customer owes: the payment stays unapplied.
        {"customer payments", false, 2, 0, 1, {"R-1"}, {}, {"R-1"}},
        {"customer charges", false, 1, 1, 1, {"I-1"}, {}, {"I-1"}},
        {"customer consolidated", false, 0, 2, 1, {"I-1", "R-1"}, {}, {"I-1", "R-1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows(c.vendors, c.debitCredit, c.selector, 0, c.adjustmentType), c.all) << c.list;
        EXPECT_EQ(Rows(c.vendors, c.debitCredit, c.selector, 1, c.adjustmentType), c.adjusted) << c.list;
        // Unadjusted means not fully applied, so the part-paid B-2 belongs here, and each entry
        // falls into exactly one of the last two lists.
        EXPECT_EQ(Rows(c.vendors, c.debitCredit, c.selector, 2, c.adjustmentType), c.unadjusted) << c.list;
    }
}

}  // namespace
