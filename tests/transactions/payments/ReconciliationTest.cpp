// The payments and charges reconciliation page on the demo database.
#include "TransactionsFixture.h"

#include "transactions/payments/PayBillsRules.h"
#include "transactions/payments/frmInvRecAll.h"

#include "engine/actions/ReconcileCharges.h"

#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/combos/EZComboBoxEx.h"
#include "platform/db/MemTable.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <algorithm>

namespace {

// Drives the page that settles marked charges against marked credits, checking both the figures it
// shows and the ledger entries its adjust button posts. The percent parser is tested alone on
// plain text; the other tests start the fixture, open a page for one customer and work through its
// in-memory bill and credit tables. A locate helper moves a table to the wanted row and the click
// helper then marks whatever row is current, so they must run in that order. Ledger digests and
// balances are captured before the button is pressed, because each check compares them with the
// state afterwards.
Currency Money(const char* text)
{
    return Currency::FromString(QString::fromLatin1(text));
}

TEST(PercentEntry, AnAmountOrAPercentOfTheCharges)
{
    // The amounts the window writes back carry the locale's currency symbol.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The percentage base is 200, so "5%" gives 10 and "2.5%" gives 5, while text without a
    // percent sign is taken as the amount itself. Spaces and a doubled percent sign are tolerated,
    // but trailing letters are not. Unreadable and empty text both give no value, which is
    // distinct from an amount of zero.
    const std::pair<const char*, std::optional<Currency>> cases[] = {
        {"5%", Money("10")},   {" 5 %", Money("10")}, {"5%%", Money("10")}, {"2.5%", Money("5")}, {"$7.25", Money("7.25")},
        {"7.25", Money("7.25")}, {"5%%x", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},  {"x%", std::nullopt}};
    for (const auto& [text, amount] : cases)
        EXPECT_EQ(PercentEntry(QString::fromLatin1(text), Money("200")), amount) << text;
}

class ReconciliationTest : public TransactionsTest {
protected:
    // Chooses the customer first and ticks the spread box afterwards, so a spread page reacts to
    // the tick with a customer already selected. The caller owns the page, and the tables and
    // grids reached through it live no longer than it does.
    std::unique_ptr<TfrmInvRecAll> Page(const char* customer, bool spread = false)
    {
        auto page = Make<TfrmInvRecAll>(QStringLiteral("TfrmInvRecAll"));
        SetComboValue(page->findChild<TEZComboBoxEx*>(QStringLiteral("cbCustomers")), Person(customer));
        if (spread)
            page->findChild<QCheckBox*>(QStringLiteral("cbxSpreadPayment"))->setChecked(true);
        return page;
    }
    // Dogwood's charge of 180 (it has invoices besides), current.
    static bool LocateCharge(lw::db::MemTable& table, int person)
    {
        // Stops on the matching row and leaves the table there, which is the point of the call:
        // Click works on the current record. Both person and amount are compared, since a spread
        // page can list charges of more than one person.
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName(QStringLiteral("SUBACCOUNT_ID")).AsInteger() == person &&
                table.FieldByName(QStringLiteral("CHARGES")).AsCurrency() == Money("180"))
                return true;
        return false;
    }
    // Leaves the credit table on the row found, as LocateCharge does for bills; the number is
    // compared as text.
    static bool LocateCredit(lw::db::MemTable& table, const char* number)
    {
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName(QStringLiteral("SOURCE_NUMBER")).AsString() == QLatin1String(number))
                return true;
        return false;
    }
    // Stands in for a mouse click by setting the mark and then calling the select handler with the
    // current record number. The table must already be on the intended row.
    static void Click(TDBCheckBoxedGrid* grid, bool marked)
    {
        grid->SetCheckState(marked);
        grid->OnSelect()(grid->DataSet()->RecNo());
    }
    Currency Balance(const char* customer)
    {
        // Debits minus credits on accounts of type 'R', counting only headers with status 1. A
        // line's own subaccount takes precedence over the header's, so one operation can touch
        // several persons. The outer COALESCE turns a person without lines into zero instead of
        // null.
        return Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)), 0) AS MONEY)"
                                     " FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                     " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                                     " WHERE H.STATUS = 1 AND A.TYPE = 'R' AND COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) = :P"),
                      {Person(customer)})
            .ToCurrency();
    }
};

TEST_F(ReconciliationTest, MarkingFillsTheOpenAmountAndUndoRestoresTheLoadedRow)
{
    Start();
    auto page = Page("C-DOGWD");
    lw::db::MemTable& bills = *page->Bills();
    ASSERT_TRUE(LocateCharge(bills, Person("C-DOGWD")));
    // ADJUSTED carries the open amount before anything is marked; marking copies it into ADJUST,
    // which feeds the page total.
    EXPECT_EQ(bills.FieldByName(QStringLiteral("ADJUSTED")).AsCurrency(), Money("180"));
    Click(page->BillsGrid(), true);
    EXPECT_EQ(bills.FieldByName(QStringLiteral("ADJUST")).AsCurrency(), Money("180"));
    EXPECT_EQ(page->Totals().Adjust, Money("180"));
    // A discount as a percent of the charges, and one that reads as nothing.
    bills.Edit();
    // The percentage is resolved when the row is posted: 5% of 180 is 9, written back as the text
    // "$9.00", and the total becomes 180 - 9 = 171.
    bills.FieldByName(QStringLiteral("DISCOUNT")).SetValue(QStringLiteral("5%"));
    bills.Post();
    EXPECT_EQ(bills.FieldByName(QStringLiteral("DISCOUNT")).AsString(), QStringLiteral("$9.00"));
    EXPECT_EQ(bills.FieldByName(QStringLiteral("TOTAL")).AsCurrency(), Money("171"));
    bills.Edit();
    bills.FieldByName(QStringLiteral("INTEREST")).SetValue(QStringLiteral("abc"));
    bills.Post();
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Invalid Interest Value"));
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
    // Ctrl+F11 gives the row its loaded values back.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier);
    // sendEvent delivers the key before it returns, so the restored values can be checked on the
    // next line.
    QCoreApplication::sendEvent(page->BillsGrid(), &undo);
    EXPECT_EQ(bills.FieldByName(QStringLiteral("ADJUST")).AsCurrency(), Currency());
    EXPECT_EQ(bills.FieldByName(QStringLiteral("DISCOUNT")).AsString(), QStringLiteral("$0.00"));
    // Marking and then unmarking must bring both the row and the page total back to zero, so the
    // total cannot simply accumulate clicks.
    Click(page->BillsGrid(), true);
    Click(page->BillsGrid(), false);
    EXPECT_EQ(bills.FieldByName(QStringLiteral("ADJUST")).AsCurrency(), Currency());
    EXPECT_EQ(page->Totals().Adjust, Currency());
}

TEST_F(ReconciliationTest, AMastersPaymentSpreadToAChildsChargeGoesThroughTheTransferPair)
{
    Start();
    auto page = Page("C-BIRCH", true);
    const int dogwood = Person("C-DOGWD");
    ASSERT_TRUE(LocateCharge(*page->Bills(), dogwood));
    Click(page->BillsGrid(), true);
    ASSERT_TRUE(LocateCredit(*page->Credits(), "5120"));
    Click(page->CreditsGrid(), true);
    // What the action is called with: the child's marked charge, the payment, the transfer accounts.
    const TReconcileChoice chosen = page->Chosen();
    EXPECT_EQ(chosen.CustomerID.ToInt(), Person("C-BIRCH"));
    // The choice carries unmarked charges as well, hence the count and the search for the marked
    // one. Stopping here unless exactly one is marked keeps the index below valid. ChargePersons
    // runs parallel to Charges, so the same index gives the charge's owner.
    ASSERT_EQ(std::count_if(chosen.Charges.begin(), chosen.Charges.end(), [](const TPayCharge& c) { return c.Marked; }), 1);
    const size_t marked = size_t(std::find_if(chosen.Charges.begin(), chosen.Charges.end(), [](const TPayCharge& c) { return c.Marked; }) -
                                 chosen.Charges.begin());
    EXPECT_EQ(chosen.ChargePersons[marked], dogwood);
    EXPECT_EQ(chosen.Charges[marked].Adjust, Money("180"));
    EXPECT_EQ(std::count_if(chosen.Credits.begin(), chosen.Credits.end(), [](const TPayCredit& c) { return c.Marked; }), 1);
    EXPECT_FALSE(chosen.Receivables.IsEmptyOrNull());
    EXPECT_FALSE(chosen.Equity.IsEmptyOrNull());
    EXPECT_TRUE(chosen.Employee && chosen.Provider);
    const Currency birch = Balance("C-BIRCH");
    const Currency child = Balance("C-DOGWD");
    const QString before = LedgerDigest();
    // Fails the second posting only. The first has gone through by then, so an unchanged digest
    // shows that its work is undone too and the adjustment is all or nothing.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_operation_post") && call == 2; };
    page->findChild<QPushButton*>(QStringLiteral("btnAdjust"))->click();
    EXPECT_EQ(LedgerDigest(), before);
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
    // With the hook cleared, the same button is pressed again without marking anything anew, so
    // the marks have to survive the failed attempt.
    FailHook = {};
    const int adjustments = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS")).ToInt();
    page->findChild<QPushButton*>(QStringLiteral("btnAdjust"))->click();
    // An absolute count, which relies on the demo data holding no 'TC' or 'TM' operations
    // beforehand; adjustments are measured as an increase instead.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE IN ('TC', 'TM')")).ToInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS")).ToInt(), adjustments + 2);
    // The 180 moves from the child to the master, so the two balances together stay the same.
    EXPECT_EQ(Balance("C-BIRCH"), birch + Money("180"));
    EXPECT_EQ(Balance("C-DOGWD"), child - Money("180"));
    // The pair nets to nothing on equity, and the child's charge is settled.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)) AS MONEY) FROM AE_GJ_LINES L"
                                    " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                                    " WHERE H.OPERATION_TYPE IN ('TC', 'TM') AND A.TYPE = 'E'"))
                  .ToCurrency(),
              Currency());
    // The bills table is searched again after the click, so this also shows that the page has
    // reloaded its rows.
    EXPECT_FALSE(LocateCharge(*page->Bills(), dogwood));
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ReconciliationTest, NothingMarkedWritesNothing)
{
    Start();
    auto page = Page("C-BIRCH");
    // Pressing the button without any marks must leave the ledger digest identical, not merely
    // balanced.
    const QString before = LedgerDigest();
    page->findChild<QPushButton*>(QStringLiteral("btnAdjust"))->click();
    EXPECT_EQ(LedgerDigest(), before);
    EXPECT_EQ(page->Totals().Adjust, Currency());
}

}  // namespace
