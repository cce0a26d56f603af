// The pay bills page on the demo database, and the rules it decides by.
#include "TransactionsFixture.h"

#include "transactions/payments/PayBillsRules.h"
#include "transactions/payments/frmPayBillAll.h"

#include "engine/actions/PayBills.h"

#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/ManageUtils.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <tuple>

namespace {

// Checks how the pay bills page adds up, limits and settles amounts, first through its plain rules
// and then on the page with the demo database. Marked charges less their discounts plus interest,
// less marked credits, give what the check has to cover; the page offers that amount and enables
// the pay button by it. The page tests mark rows, edit them through the tables, click pay, and
// compare the ledger, the message boxes and the reloaded lists. Editing helpers work on the
// table's current row, so a row has to be located or marked first.
Currency Money(const char* text)
{
    return Currency::FromString(QString::fromLatin1(text));
}

TEST(PayBillsRules, TotalsAndThePayButton)
{
    struct Case {
        const char* name;
        std::vector<TPayCharge> charges;
        std::vector<TPayCredit> credits;
        const char* difference;
        bool canPay;
        const char* offer;
    };
    // A charge lists its mark, adjust, discount and interest, so the second case gives 100 - 2 + 3
    // = 101. When credits exceed charges, as 40 against 30, the difference is -10 and the check
    // offered is 0, not a negative amount.
    const Case cases[] = {
        {"nothing marked", {{false, Money("100"), {}, {}}}, {{false, Money("50")}}, "0", false, "0"},
        {"a charge", {{true, Money("100"), Money("2"), Money("3")}}, {}, "101", true, "101"},
        {"a charge and a credit", {{true, Money("100"), {}, {}}}, {{true, Money("40")}}, "60", true, "60"},
        {"credits above the charges", {{true, Money("30"), {}, {}}}, {{true, Money("40")}}, "-10", false, "0"},
        {"a credit alone", {}, {{true, Money("40")}}, "-40", false, "0"},
        {"unmarked rows count nothing", {{false, Money("30"), Money("5"), {}}, {true, Money("10"), {}, {}}}, {{false, Money("9")}}, "10",
         true, "10"},
    };
    for (const Case& c : cases) {
        // The check is passed as zero, so Difference is what the marks alone leave open and equals
        // the offer unless it is negative.
        const TPayTotals totals = SumMarked(c.charges, c.credits, Currency());
        EXPECT_EQ(totals.Difference(), Money(c.difference)) << c.name;
        EXPECT_EQ(totals.CanPay(), c.canPay) << c.name;
        EXPECT_EQ(totals.CheckToOffer(), Money(c.offer)) << c.name;
    }
    // A check typed above the Difference makes it negative and stops the payment.
    const TPayTotals over = SumMarked({{true, Money("100"), {}, {}}}, {}, Money("120"));
    // The check counts against the charges as a credit does: 100 - 120 = -20.
    EXPECT_EQ(over.Difference(), Money("-20"));
    EXPECT_FALSE(over.CanPay());
}

TEST(PayBillsRules, RowChecksKeepAmountsWithinWhatIsOpen)
{
    struct Case {
        const char* name;
        Variant adjust, discount, interest;
        const char* most;
        const char* adjustKept;
        const char* discountKept;
        const char* interestKept;
        const char* warning;
    };
    // Adjust is held between 0 and the open amount, and discount between 0 and the adjust kept.
    // That is why a discount of 12 is cut to 10 although 100 is open. Nulls and negatives become 0
    // without a warning; the cuts from above give one.
    const Case cases[] = {
        {"within", Money("80"), Money("2"), Money("3"), "100", "80", "2", "3", ""},
        {"nulls", Variant::Null(), Variant::Null(), Variant::Null(), "100", "0", "0", "0", ""},
        {"above the open amount", Money("120"), {}, {}, "100", "100", "0", "0",
         "You cannot adjust amount more than $100.00 for this bill"},
        {"negatives", Money("-5"), Money("-1"), Money("-2"), "100", "0", "0", "0", ""},
        {"discount above adjust", Money("10"), Money("12"), {}, "100", "10", "10", "0",
         "You cannot take discount more than $10.00 for this bill"},
    };
    for (const Case& c : cases) {
        const TChargeCheck row = CheckChargeRow(c.adjust, c.discount, c.interest, Money(c.most));
        EXPECT_EQ(row.Adjust, Money(c.adjustKept)) << c.name;
        EXPECT_EQ(row.Discount, Money(c.discountKept)) << c.name;
        EXPECT_EQ(row.Interest, Money(c.interestKept)) << c.name;
        EXPECT_EQ(row.Warning, QString::fromLatin1(c.warning)) << c.name;
    }
    // Credits follow the same limits: 90 against 75 usable is cut to 75 with a warning, and -1
    // becomes 0.
    EXPECT_EQ(CheckCreditRow(Money("90"), Money("75")).Usable, Money("75"));
    EXPECT_EQ(CheckCreditRow(Money("90"), Money("75")).Warning, QStringLiteral("You cannot adjust amount more than $75.00 for this credit"));
    EXPECT_EQ(CheckCreditRow(Money("-1"), Money("75")).Usable, Currency());
}

TEST(PayBillsRules, CreditsThenTheCheckSettleTheChargesAndTheInterest)
{
    using L = TPayLink;
    // Charges 98 (after a discount), 40 unmarked, 30; credits 50 and 20 unmarked and 25.
    const std::vector<TPayCharge> charges = {{true, Money("98"), {}, {}}, {false, Money("40"), {}, {}}, {true, Money("30"), {}, {}}};
    const std::vector<TPayCredit> credits = {{true, Money("50")}, {false, Money("20")}, {true, Money("25")}};
    // The check of 56 is just enough. Credits of 50 and 25 take 75 off the first charge, and the
    // check pays its remaining 23, then 30, then the interest of 3.
    const std::vector<L> links = SettleCharges(charges, credits, Money("56"), Money("3"));
    struct Expected { L::Kind kind; int charge, credit; const char* amount; };
    // The numbers are positions in the full lists, unmarked rows included, so the second credit
    // used is 2 and the second charge is 2. A side that plays no part is -1.
    const Expected expected[] = {{L::ChargeFromCredit, 0, 0, "50"}, {L::ChargeFromCredit, 0, 2, "25"},
                                 {L::ChargeFromCheck, 0, -1, "23"}, {L::ChargeFromCheck, 2, -1, "30"},
                                 {L::InterestFromCheck, -1, -1, "3"}};
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(links.size(), std::size(expected));
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].What, expected[i].kind) << i;
        EXPECT_EQ(links[i].Charge, expected[i].charge) << i;
        EXPECT_EQ(links[i].Credit, expected[i].credit) << i;
        EXPECT_EQ(links[i].Amount, Money(expected[i].amount)) << i;
    }
    // Credits left over pay the interest before the check does.
    const std::vector<L> rest = SettleCharges({{true, Money("10"), {}, {}}}, {{true, Money("12")}}, Money("5"), Money("4"));
    // The credit of 12 pays the charge of 10 and 2 of the interest, and the check pays the other 2
    // of 4. The 3 left on the check produce no link.
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[1].What, L::InterestFromCredit);
    EXPECT_EQ(rest[1].Amount, Money("2"));
    EXPECT_EQ(rest[2].What, L::InterestFromCheck);
    EXPECT_EQ(rest[2].Amount, Money("2"));
}

// Drives the page through its tables, grids and controls, found by object name. The marking and
// editing helpers change what the page holds in memory; the database changes when the pay button
// is clicked.
class PayBillsTest : public TransactionsTest {
protected:
    // A null vendor leaves the combo as the page set it, which is how the page without a vendor is
    // tested.
    std::unique_ptr<TfrmPayBillAll> Page(const char* vendor)
    {
        auto page = Make<TfrmPayBillAll>(QStringLiteral("TfrmPayBillAll"));
        if (vendor)
            SetComboValue(page->findChild<TEZComboBoxEx*>(QStringLiteral("cbVendors")), Person(vendor));
        return page;
    }
    // Stops with the cursor on the first match, which is the row that Mark, Set and the field
    // checks then use.
    static bool Locate(lw::db::MemTable& table, const char* field, const char* value)
    {
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName(QLatin1String(field)).AsString() == QLatin1String(value))
                return true;
        return false;
    }
    // Marks the row as a click on its check box does.
    static void Mark(TDBCheckBoxedGrid* grid, lw::db::MemTable& table, const char* field, const char* value, bool marked = true)
    {
        ASSERT_TRUE(Locate(table, field, value)) << value;
        // The state is set on the row just located, and the grid's select handler is then called
        // by hand with its record number, so that the page reacts as it would to a click.
        grid->SetCheckState(marked);
        grid->OnSelect()(table.RecNo());
    }
    // Writes to the current row. The values go in under one Post, so the page checks them
    // together, for example a discount against the adjust entered with it.
    static void Set(lw::db::MemTable& table, std::initializer_list<std::pair<const char*, Currency>> values)
    {
        table.Edit();
        for (const auto& [field, value] : values)
            table.FieldByName(QLatin1String(field)).SetValue(value);
        table.Post();
    }
    static Currency CheckAmount(TfrmPayBillAll& page) { return page.findChild<lw::ui::CurrencyEdit*>(QStringLiteral("ceAmount"))->Value(); }
    static QPushButton* PayButton(TfrmPayBillAll& page) { return page.findChild<QPushButton*>(QStringLiteral("btnAdjust")); }
    int Count(const char* sql) { return Scalar(QString::fromLatin1(sql)).ToInt(); }
};

TEST_F(PayBillsTest, WithoutAVendorBothListsAreEmptyAndNothingCanBePaid)
{
    Start();
    auto page = Page(nullptr);
    EXPECT_TRUE(page->Bills()->IsEmpty());
    EXPECT_TRUE(page->Credits()->IsEmpty());
    EXPECT_FALSE(PayButton(*page)->isEnabled());
    // The bills are still asked for, with no vendor as the first argument.
    EXPECT_TRUE(FirstArguments(QStringLiteral("ae_br_vendor_bills_unpayed")).value(0).IsEmptyOrNull());
}

TEST_F(PayBillsTest, MarksFillTheCheckWithWhatTheCreditsLeaveOpen)
{
    Start();
    auto page = Page("V-OFFICE");
    // The chairs bill has 150 of its 250 open; check 1004 (75) is not applied.
    ASSERT_TRUE(Locate(*page->Bills(), "INVOICE_NUMBER", "NW-87342"));
    // Adjust starts at the part still open and ADJUSTED shows what was settled before: 150 + 100
    // makes the bill's 250.
    EXPECT_EQ(page->Bills()->FieldByName(QStringLiteral("ADJUST")).AsCurrency(), Money("150"));
    EXPECT_EQ(page->Bills()->FieldByName(QStringLiteral("ADJUSTED")).AsCurrency(), Money("100"));
    ASSERT_TRUE(Locate(*page->Credits(), "SOURCE_NUMBER", "1004"));
    EXPECT_EQ(page->Credits()->FieldByName(QStringLiteral("USABLE_AMOUNT")).AsCurrency(), Money("75"));

    Mark(page->BillsGrid(), *page->Bills(), "INVOICE_NUMBER", "NW-87342");
    // The check follows the marks: 150 for the bill alone, then 150 - 75 = 75 once the credit is
    // marked as well.
    EXPECT_EQ(CheckAmount(*page), Money("150"));
    EXPECT_TRUE(PayButton(*page)->isEnabled());
    Mark(page->CreditsGrid(), *page->Credits(), "SOURCE_NUMBER", "1004");
    EXPECT_EQ(CheckAmount(*page), Money("75"));
    // Credits above the charges: no check and no payment.
    Locate(*page->Bills(), "INVOICE_NUMBER", "NW-87342");
    // Lowering the adjust to 60 leaves 60 - 75 = -15, so the offered check drops to 0 and the
    // button is disabled.
    Set(*page->Bills(), {{"ADJUST", Money("60")}});
    EXPECT_EQ(CheckAmount(*page), Currency());
    EXPECT_EQ(page->Totals().Difference(), Money("-15"));
    EXPECT_FALSE(PayButton(*page)->isEnabled());
    // A negative check amount is taken as 0.
    page->findChild<lw::ui::CurrencyEdit*>(QStringLiteral("ceAmount"))->SetValue(Money("-5"));
    EXPECT_EQ(CheckAmount(*page), Currency());
    // More than is open is capped, with the message.
    Set(*page->Bills(), {{"ADJUST", Money("500")}});
    EXPECT_EQ(page->Bills()->FieldByName(QStringLiteral("ADJUST")).AsCurrency(), Money("150"));
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("You cannot adjust amount more than $150.00 for this bill"));
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning"));
}

TEST_F(PayBillsTest, AnAmountTypedInAGridCountsAsSoonAsTheGridIsLeft)
{
    Start();
    auto page = Page("V-PACPWR");
    // Leaving the grid is a matter of keyboard focus, which needs the window to be active.
    ShowActive(*page);
    Mark(page->BillsGrid(), *page->Bills(), "INVOICE_NUMBER", "PP-4980");
    Mark(page->CreditsGrid(), *page->Credits(), "SOURCE_NUMBER", "1005");
    auto* difference = page->findChild<QLabel*>(QStringLiteral("lbDiff"));
    const QString before = difference->text();
    // The credit starts 23.60 above the bill, so nothing can be paid until less of it is used.
    EXPECT_EQ(page->Totals().Difference(), Money("-23.60"));
    EXPECT_FALSE(PayButton(*page)->isEnabled());

    // Record numbers count from 1 and grid rows from 0, hence the subtraction.
    TypeInCell(*page->CreditsGrid(), page->Credits()->RecNo() - 1, QStringLiteral("Adjust Now"), QStringLiteral("96.40"));
    // Clicking into another field takes the focus from the grid, and that has to bring the typed
    // amount into the totals.
    QTest::mouseClick(page->findChild<QLineEdit*>(QStringLiteral("edtCheckNo")), Qt::LeftButton);

    // With 96.40 used, the credit matches the bill exactly. A difference of zero still allows
    // payment when rows are marked, because the credit settles the bill without a check.
    EXPECT_EQ(page->Totals().Difference(), Currency());
    EXPECT_NE(difference->text(), before);
    EXPECT_TRUE(PayButton(*page)->isEnabled());
    ASSERT_TRUE(Locate(*page->Credits(), "SOURCE_NUMBER", "1005"));
    EXPECT_EQ(page->Credits()->FieldByName(QStringLiteral("USABLE_AMOUNT")).AsCurrency(), Money("96.40"));
}

TEST_F(PayBillsTest, PayingCallsTheActionWithWhatWasChosenThenReloads)
{
    Start();
    auto page = Page("V-OFFICE");
    const int chairs = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'NW-87342'")).ToInt();
    // Read before paying, since the reload puts a new number in the field and the check has to be
    // found by the old one.
    const QString nextNumber = page->findChild<QLineEdit*>(QStringLiteral("edtCheckNo"))->text();
    Mark(page->BillsGrid(), *page->Bills(), "INVOICE_NUMBER", "NW-87342");
    // These amounts with the credit below give the check: 100 - 2 + 3 = 101, less 50 of the
    // credit, leaves 51.
    Set(*page->Bills(), {{"ADJUST", Money("100")}, {"DISCOUNT", Money("2")}, {"INTEREST", Money("3")}});
    Mark(page->CreditsGrid(), *page->Credits(), "SOURCE_NUMBER", "1004");
    Set(*page->Credits(), {{"USABLE_AMOUNT", Money("50")}});

    // The marked rows among the others, with their entries, the check and the vendor.
    const TPayBillsChoice chosen = page->Chosen();
    EXPECT_EQ(chosen.VendorID, QString::number(Person("V-OFFICE")));
    // Charges and their entries are parallel lists, so the bill's place in one is its index in the
    // other. An entry that is not found gives the list's length, which the next assertion stops.
    const int row = int(std::find(chosen.ChargeEntries.begin(), chosen.ChargeEntries.end(), chairs) - chosen.ChargeEntries.begin());
    ASSERT_LT(row, int(chosen.Charges.size()));
    const TPayCharge& charge = chosen.Charges[size_t(row)];
    EXPECT_TRUE(charge.Marked);
    EXPECT_EQ(std::tuple(charge.Adjust, charge.Discount, charge.Interest), std::tuple(Money("100"), Money("2"), Money("3")));
    // Unmarked bills are passed on too, so the mark is what tells the action which one to pay.
    EXPECT_EQ(std::count_if(chosen.Charges.begin(), chosen.Charges.end(), [](const TPayCharge& c) { return c.Marked; }), 1);
    const int credit = int(std::find(chosen.CreditEntries.begin(), chosen.CreditEntries.end(), EntryOfCheck("1004")) - chosen.CreditEntries.begin());
    ASSERT_LT(credit, int(chosen.Credits.size()));
    EXPECT_TRUE(chosen.Credits[size_t(credit)].Marked);
    EXPECT_EQ(chosen.Credits[size_t(credit)].Usable, Money("50"));
    EXPECT_EQ(chosen.Check, Money("51"));
    EXPECT_EQ(chosen.CheckNumber, nextNumber);
    EXPECT_EQ(chosen.BankAccountID, GetComboValue(page->findChild<TEZComboBoxEx*>(QStringLiteral("cbBankAccount"))).ToString());
    EXPECT_TRUE(chosen.CheckToPrint);

    PayButton(*page)->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AMOUNT FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {nextNumber}).ToCurrency(), Money("51"));
    EXPECT_TRUE(BooksAgree());
    // The reload: the chairs bill keeps its last 50 open, the credit its last 25, a new number.
    ASSERT_TRUE(Locate(*page->Bills(), "INVOICE_NUMBER", "NW-87342"));
    // The bill had 150 open and 100 was adjusted, so 50 is left; the credit had 75 and gave 50, so
    // 25 is left.
    EXPECT_EQ(page->Bills()->FieldByName(QStringLiteral("ADJUST")).AsCurrency(), Money("50"));
    ASSERT_TRUE(Locate(*page->Credits(), "SOURCE_NUMBER", "1004"));
    EXPECT_EQ(page->Credits()->FieldByName(QStringLiteral("USABLE_AMOUNT")).AsCurrency(), Money("25"));
    EXPECT_NE(page->findChild<QLineEdit*>(QStringLiteral("edtCheckNo"))->text(), nextNumber);
    // No marks survive the reload, so there is nothing for a check to cover.
    EXPECT_EQ(CheckAmount(*page), Currency());
}

TEST_F(PayBillsTest, AFailingAdjustmentLeavesTheDatabaseAsItWasAndTheMarksInPlace)
{
    Start();
    auto page = Page("V-OFFICE");
    Mark(page->BillsGrid(), *page->Bills(), "INVOICE_NUMBER", "NW-87342");
    Set(*page->Bills(), {{"DISCOUNT", Money("2")}, {"INTEREST", Money("3")}});
    Mark(page->CreditsGrid(), *page->Credits(), "SOURCE_NUMBER", "1004");
    const QString before = LedgerDigest();
    // Failing on the third adjustment lets two go through first, so the unchanged digest proves
    // that earlier work is undone as well.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_adjustment_add") && call == 3; };
    PayButton(*page)->click();
    // Exactly three calls also show that the action stops at the failure and does not try the
    // remaining adjustments.
    EXPECT_EQ(Calls(QStringLiteral("ae_adjustment_add")), 3);
    EXPECT_EQ(LedgerDigest(), before);
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
    EXPECT_TRUE(lw::test::Boxes().Last().Text.contains(QStringLiteral("ae_adjustment_add"))) << lw::test::Boxes().Last().Text.toStdString();
    ASSERT_TRUE(Locate(*page->Bills(), "INVOICE_NUMBER", "NW-87342"));
    // The grid's check state is that of the current row, so the bill has to be located first.
    EXPECT_TRUE(page->BillsGrid()->GetCheckState());
    EXPECT_EQ(page->Bills()->FieldByName(QStringLiteral("DISCOUNT")).AsCurrency(), Money("2"));
    // Corrected (here: the failure gone), the same marks pay.
    FailHook = {};
    PayButton(*page)->click();
    // Counted over the whole ledger: the single DS entry comes from the second attempt, so the
    // failed one left none behind.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DS'"), 1);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(PayBillsTest, RefusalsBeforeTheApplyWriteNothing)
{
    Start();
    // The cases hold this id by reference, and the loop also needs it to restore the account.
    const Variant checking = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'"));
    struct Case {
        const char* name;
        std::function<void()> setup;   // before the page opens
        std::function<void(TfrmPayBillAll&)> prepare;
        const char* text;
    };
    // Each case breaks one condition for a payment that would otherwise go through. Changes to the
    // database are made before the page opens, changes to the page after the bill is marked.
    const Case cases[] = {
        {"an inactive bank account", [&] { Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT_ID = :A"), {checking}); },
         [&](TfrmPayBillAll& p) { SetComboValue(p.findChild<TEZComboBoxEx*>(QStringLiteral("cbBankAccount")), checking); },
         "You can not choose a inactive \"Cash/Bank Account\"."},
        {"no surcharge account",
         [this] {
             // The key itself stays and its account value goes, so the company has no default for
             // Surcharge. The value is not put back; the case that follows enters no interest.
             Exec(QStringLiteral("DELETE FROM AE_RG_VALUES WHERE NAME = 'Account ID' AND KEY_ID IN"
                                 " (SELECT ID FROM AE_RG_KEYS WHERE KEY_NAME = 'Surcharge')"));
         },
         [](TfrmPayBillAll& p) {
             ASSERT_TRUE(Locate(*p.Bills(), "INVOICE_NUMBER", "NW-87342"));
             // Interest is what calls for the surcharge account, so the bill needs some for the
             // refusal to appear.
             Set(*p.Bills(), {{"INTEREST", Money("3")}});
         },
         "Cannot save changes.\r\nThe company has no default account 'Surcharge'."},
        {"a closed date", [] {},
         [](TfrmPayBillAll& p) { p.findChild<lw::ui::DateEdit*>(QStringLiteral("dtpEntryDate"))->SetValue(lw::Today() - 800); },
         "Selected Date doesn't belong to Open Periods of Active Year."},
    };
    for (const Case& c : cases) {
        c.setup();
        auto page = Page("V-OFFICE");
        Mark(page->BillsGrid(), *page->Bills(), "INVOICE_NUMBER", "NW-87342");
        c.prepare(*page);
        // Remembering the count makes sure the text compared below belongs to a new box and not to
        // one left from an earlier case.
        const size_t shown = lw::test::Boxes().Shown().size();
        // Taken after the setup and the page's changes, so it is the click alone that must write
        // nothing.
        const QString before = LedgerDigest();
        PayButton(*page)->click();
        ASSERT_GT(lw::test::Boxes().Shown().size(), shown) << c.name;
        EXPECT_EQ(lw::test::Boxes().Last().Text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(LedgerDigest(), before) << c.name;
        // Makes the bank account active again after the first case, which would otherwise affect
        // the ones after it; for the others it changes nothing.
        Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 1 WHERE ACCOUNT_ID = :A"), {checking});
    }
}

}  // namespace
