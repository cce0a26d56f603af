// The payments and charges history pages on the demo database, driven by their controls.
#include "TransactionsFixture.h"

#include "transactions/payments/frmCustomerPaymentsAdjustments.h"
#include "transactions/payments/frmPaymentChargesAdjustments.h"
#include "transactions/common/PageRefresh.h"

#include "controls/combos/EZComboBoxEx.h"
#include "engine/registers/AEAdjustmentRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/registers/AEOperationRegistry.h"
#include "engine/registers/AEStatementOfAccountRegistry.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "controls/combos/CurrencyText.h"
#include <QLabel>
#include "controls/combos/CurrencyText.h"
#include <QLabel>
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

namespace {

using Window = TfrmPaymentChargesAdjustments;

// Widgets are found by object name and rows read through the lists' models, so a test acts on the
// window through its controls and sees what the lists show. Both builders return the same C++
// type, and the string given to Make decides whether it behaves as the vendor or the customer
// page. The tests call Start() before either builder.
class PaymentsHistoryTest : public TransactionsTest {
protected:
    std::unique_ptr<Window> Vendor()
    {
        auto window = Make<Window>(QStringLiteral("TfrmPaymentChargesAdjustments"));
        window->show();
        return window;
    }
    // The customer page is laid out differently, so names and column numbers don't carry over from
    // the vendor page. The payment number is in column 4 here and column 3 there, and the
    // payment's adjustments are in lvPaymentAdjustments here and lvPaymentsAdjustments there.
    std::unique_ptr<Window> Customer()
    {
        auto window = Make<Window>(QStringLiteral("TfrmCustomerPaymentsAdjustments"));
        window->show();
        return window;
    }
    template <class T>
    static T* Find(Window& window, const char* name)
    {
        // A name that matches no widget of type T gives null and a recorded failure that prints
        // the name. EXPECT is used because ASSERT can only stand in a function returning void.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Qt's click() does nothing on a disabled button, so a test that needs the command to run
    // checks Enabled first.
    static void Click(Window& window, const char* button) { Find<QPushButton>(window, button)->click(); }
    static void Refresh(Window& window) { Click(window, "btnRefresh"); }
    static int Rows(Window& window, const char* list) { return Find<lw::ui::OwnerDataView>(window, list)->model()->rowCount(); }
    static QString Cell(Window& window, const char* list, int row, int column)
    {
        // The cell comes back as its displayed text, so amounts are compared in formatted form,
        // such as "$75.00".
        auto* view = Find<lw::ui::OwnerDataView>(window, list);
        return view->model()->index(row, column).data().toString();
    }
    // The row of the list whose column shows the text; -1 when none does.
    static int RowOf(Window& window, const char* list, int column, const QString& text)
    {
        // The whole cell text has to match and the first such row wins. The number holds only
        // until the list reloads or is sorted, so look it up again after either.
        for (int i = 0; i < Rows(window, list); ++i)
            if (Cell(window, list, i, column) == text)
                return i;
        return -1;
    }
    static void Select(Window& window, const char* list, int row) { Find<lw::ui::OwnerDataView>(window, list)->SelectRow(row); }
    // Setting the tab that is already current raises no change signal in Qt, so only a real change
    // of page can set off a load.
    static void ShowPage(Window& window, int page) { Find<QTabWidget>(window, "pgPages")->setCurrentIndex(page); }
    static bool Enabled(Window& window, const char* button) { return Find<QPushButton>(window, button)->isEnabled(); }
    static void From(Window& window, lw::TDateTime date) { Find<lw::ui::DateEdit>(window, "dtpFrom")->SetValue(date); }
    static lw::TDateTime FromDate(Window& window) { return Find<lw::ui::DateEdit>(window, "dtpFrom")->Value(); }
    static void Showing(Window& window, const char* group, int item)
    {
        // The button is picked by its zero-based place among the group's radio buttons, so item 2
        // is the third one. Reordering the buttons changes what the tests choose.
        Find<QWidget>(window, group)->findChildren<QRadioButton*>().at(item)->click();
    }
    static void Trigger(Window& window, const char* action)
    {
        auto* found = window.findChild<QAction*>(QString::fromLatin1(action));
        // The ASSERT leaves only this helper. The calling test goes on after the recorded failure.
        ASSERT_TRUE(found) << action;
        found->trigger();
    }
    static bool ActionEnabled(Window& window, const char* action)
    {
        return window.findChild<QAction*>(QString::fromLatin1(action))->isEnabled();
    }
    // Three outcomes are kept apart: a record with a null value gives an empty QVariant, a record
    // with a value gives its text, and a name not found gives "(not sent)". A filter sent as null
    // therefore can't be mistaken for one left out.
    static QVariant Param(const std::vector<TAEFilterRecord>& records, const char* name)
    {
        for (const TAEFilterRecord& record : records)
            if (record.Name == QLatin1String(name))
                return record.Value.IsNull() ? QVariant() : QVariant(record.Value.ToString());
        return QStringLiteral("(not sent)");
    }
    static QColor Color(Window& window, const char* list, int row)
    {
        // Only the first column's text colour is read, and it stands for the whole row.
        return Find<lw::ui::OwnerDataView>(window, list)->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    }
};


// The components are spelled out because Qt's own names differ: Qt::green is (0, 255, 0), not the
// (0, 128, 0) expected here.
const QColor Green(0, 128, 0), Maroon(128, 0, 0), Blue(0, 0, 255), Black(0, 0, 0), Navy(0, 0, 128), Olive(128, 128, 0);

// The number of ae_operation_filter calls shows when a page loads. It goes 0 before any refresh, 1
// after Refresh on payments, 2 when charges is first shown, still 2 after switching back and
// forth, and 3 after Refresh on charges.
TEST_F(PaymentsHistoryTest, NothingLoadsUntilRefreshedAndEachPageLoadsOncePerRefresh)
{
    Start();
    auto window = Vendor();
    for (const char* list : {"lvPayments", "lvPaymentsAdjustments", "lvCharges", "lvChargesAdjustments", "lvConsolidated"})
        EXPECT_EQ(Rows(*window, list), 0) << list;
    ShowPage(*window, Window::ChargesPage);
    EXPECT_EQ(Calls(QStringLiteral("ae_operation_filter")), 0);
    ShowPage(*window, Window::PaymentsPage);

    // The choice is made before Refresh so that the first load already uses it. It keeps 1004 and
    // 1005 in the list and leaves 1001 out.
    Showing(*window, "rgPaymentsShowing", 2);
    Refresh(*window);
    EXPECT_EQ(Calls(QStringLiteral("ae_operation_filter")), 1);
    // The unapplied vendor credit and the check whose adjustment was taken back.
    EXPECT_GE(RowOf(*window, "lvPayments", 3, QStringLiteral("1004")), 0);
    EXPECT_GE(RowOf(*window, "lvPayments", 3, QStringLiteral("1005")), 0);
    EXPECT_EQ(RowOf(*window, "lvPayments", 3, QStringLiteral("1001")), -1);   // the rent is paid in full

    ShowPage(*window, Window::ChargesPage);
    EXPECT_EQ(Calls(QStringLiteral("ae_operation_filter")), 2);
    EXPECT_GE(RowOf(*window, "lvCharges", 1, QStringLiteral("Pacific Power & Light")), 0);   // the open bill
    ShowPage(*window, Window::PaymentsPage);
    ShowPage(*window, Window::ChargesPage);
    EXPECT_EQ(Calls(QStringLiteral("ae_operation_filter")), 2);
    // Refresh loads only the page in view. The payments page waits until it is shown again, so the
    // count rises by one, not two.
    Refresh(*window);
    EXPECT_EQ(Calls(QStringLiteral("ae_operation_filter")), 3);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

// The two registers take the choice in different forms. For a vendor with id 12 the payments
// filter gets "12" and the statement filter "12;", while for all vendors they get null and "ALL".
TEST_F(PaymentsHistoryTest, AllVendorsSendsNoPersonAndAChosenVendorItsId)
{
    Start();
    auto window = Vendor();
    Refresh(*window);
    // The statement page is opened after the refresh so that it loads before its filter is read.
    ShowPage(*window, Window::StatementPage);
    EXPECT_EQ(Param(window->PaymentsRegister()->Filter()->Records(), "person_id"), QVariant());
    EXPECT_EQ(window->StatementRegister()->Filter()->persons, QStringLiteral("ALL"));

    const int vendor = Person("V-OFFICE");
    auto* combo = Find<TEZComboBoxEx>(*window, "cbVendor");
    SetComboValue(combo, vendor);
    // If the combo didn't take the id, the checks below would be looking at some other choice, so
    // the test stops here and prints how many entries the combo holds.
    ASSERT_EQ(GetComboValue(combo).ToString(), QString::number(vendor)) << combo->count();
    Refresh(*window);
    ShowPage(*window, Window::PaymentsPage);
    EXPECT_EQ(Param(window->PaymentsRegister()->Filter()->Records(), "person_id"), QVariant(QString::number(vendor)));
    EXPECT_EQ(window->StatementRegister()->Filter()->persons, QString::number(vendor) + QLatin1Char(';'));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(Rows(*window, "lvPayments"), 0);
    for (int i = 0; i < Rows(*window, "lvPayments"); ++i)
        EXPECT_EQ(Cell(*window, "lvPayments", i, 0), QStringLiteral("V-OFFICE"));
}

TEST_F(PaymentsHistoryTest, RowsTakeTheirStateColours)
{
    Start();
    auto window = Vendor();
    // The start date goes back sixty days before the refresh, so that the load takes in the
    // entries looked up below.
    From(*window, lw::Today() - 60);
    Refresh(*window);
    EXPECT_EQ(Color(*window, "lvPayments", RowOf(*window, "lvPayments", 3, QStringLiteral("1003"))), Green);   // not cleared
    ShowPage(*window, Window::ChargesPage);
    // Column 7 is the amount still open on the charge, so the first "$0.00" row is one paid in
    // full.
    EXPECT_EQ(Color(*window, "lvCharges", RowOf(*window, "lvCharges", 7, QStringLiteral("$0.00"))), Blue);      // paid in full
    EXPECT_EQ(Color(*window, "lvCharges", RowOf(*window, "lvCharges", 7, QStringLiteral("$150.00"))), Black);   // paid in part

    auto customer = Customer();
    From(*customer, lw::Today() - 60);
    Refresh(*customer);
    EXPECT_EQ(Color(*customer, "lvPayments", RowOf(*customer, "lvPayments", 4, QStringLiteral("5140"))), Maroon);   // fully applied
    EXPECT_EQ(Color(*customer, "lvPayments", RowOf(*customer, "lvPayments", 4, QStringLiteral("5120"))), Navy);     // the payment on account
    // A part amount, 40 against 100, is put straight to the colour rule, so no row in that state
    // is needed on the page.
    EXPECT_EQ(CustomerPaymentColor(Currency::FromInt(40), Variant(Currency::FromInt(100))), Olive);
}

// The expected balance is worked out again from the statement table and compared with both the
// window's totals and its label. A charge of 100 with 30 adjusted and a payment with 20 unapplied
// would give 70 - 20 = 50.
TEST_F(PaymentsHistoryTest, TheStatementTotalsItsChargesLessUnappliedPaymentsWithCutTexts)
{
    Start();
    auto window = Vendor();
    ShowPage(*window, Window::StatementPage);
    Refresh(*window);
    lw::db::MemTable& table = *window->StatementTable();
    Currency charges, unapplied;
    bool cut = false;
    for (table.First(); !table.Eof(); table.Next()) {
        // ADJUSTED is taken off on charge rows only, while unapplied payments below are summed
        // from every row, whatever its type.
        if (table.FieldByName(QStringLiteral("TYPE")).AsString() == QLatin1String("Charge"))
            charges += table.FieldByName(QStringLiteral("PAYMENTS_CHARGES")).AsCurrency() -
                       table.FieldByName(QStringLiteral("ADJUSTED")).AsCurrency();
        unapplied += table.FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).AsCurrency();
        // The text looked for is exactly 20 characters long and ends inside a word, which shows
        // that the name is cut at that length.
        cut = cut || table.FieldByName(QStringLiteral("NAME")).AsString() == QLatin1String("Northwest Office Sup");
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(window->StatementTotals().TotalBalance(), charges - unapplied);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblTotalBalance"))->text(),
              QStringLiteral("Total Balance: ") + FormatCurrencyText(charges - unapplied));

    // Only a TYPE of exactly "Charge" counts its arrears.
    TStatementTotals totals;
    totals.Add(QStringLiteral("Charge"), Currency::FromInt(10), {}, {}, {}, {}, {}, {});
    totals.Add(QStringLiteral("Charges"), Currency::FromInt(5), {}, {}, {}, {}, {}, {});
    totals.Add(QStringLiteral("Payment"), {}, {}, Currency::FromInt(3), {}, {}, {}, {});
    // The charge gives 10 and the payment takes off 3. Had "Charges" counted as well, the result
    // would be 12.
    EXPECT_EQ(totals.TotalBalance(), Currency::FromInt(7));
}

// Header image 0 marks ascending order, 1 descending and -1 a column that isn't sorted.
TEST_F(PaymentsHistoryTest, AColumnClickSortsAndASecondOneTurnsTheOrder)
{
    Start();
    auto window = Vendor();
    Refresh(*window);
    auto* payments = Find<lw::ui::OwnerDataView>(*window, "lvPayments");
    // Emitting the signal stands in for a click on the header.
    emit payments->ColumnClicked(6);   // Amount
    EXPECT_EQ(payments->HeaderImage(6), 0);
    // This also shows that amounts sort by value. As text, "$1,850.00" would come before "$75.00".
    EXPECT_EQ(Cell(*window, "lvPayments", 0, 6), QStringLiteral("$75.00"));
    emit payments->ColumnClicked(6);
    EXPECT_EQ(payments->HeaderImage(6), 1);
    EXPECT_EQ(Cell(*window, "lvPayments", 0, 6), QStringLiteral("$1,850.00"));
    // A click on another column replaces the sort instead of adding to it, so Amount loses its
    // image and the sorter holds one entry.
    emit payments->ColumnClicked(3);   // Check Number, ascending alone
    EXPECT_EQ(payments->HeaderImage(6), -1);
    EXPECT_EQ(payments->HeaderImage(3), 0);
    EXPECT_EQ(window->PaymentsRegister()->Sorter()->Count(), 1);
    EXPECT_EQ(Cell(*window, "lvPayments", 0, 3), QStringLiteral("1001"));

    // The consolidated list's open balance and the customer's charge adjustments do not sort.
    ShowPage(*window, Window::ConsolidatedPage);
    emit Find<lw::ui::OwnerDataView>(*window, "lvConsolidated")->ColumnClicked(8);
    // A click on a column that can't be sorted must leave the sorter empty.
    EXPECT_EQ(window->ConsolidatedRegister()->Sorter()->Count(), 0);
    auto customer = Customer();
    emit Find<lw::ui::OwnerDataView>(*customer, "lvChargesAdjustments")->ColumnClicked(0);
    EXPECT_EQ(customer->ChargeAdjustmentsRegister()->Sorter()->Count(), 0);
}

// The same command is run twice, first with a forced failure halfway and then to the end, so the
// second run also shows that the first left everything in place.
TEST_F(PaymentsHistoryTest, UnapplyPaymentTakesBackEveryAdjustmentLastFirstInOneTransaction)
{
    Start();
    auto window = Customer();
    Refresh(*window);
    const int row = RowOf(*window, "lvPayments", 4, QStringLiteral("5140"));
    ASSERT_GE(row, 0);
    Select(*window, "lvPayments", row);
    ASSERT_EQ(Rows(*window, "lvPaymentAdjustments"), 3);
    ASSERT_TRUE(Enabled(*window, "bUnapplyPayment"));
    QVector<QString> ids;
    for (int i = 0; i < 3; ++i) {
        window->PaymentAdjustmentsRegister()->GoTo(i);
        // Prepending turns list order round: rows 0, 1, 2 are stored as 2, 1, 0, the order in
        // which the calls are expected.
        ids.prepend(window->PaymentAdjustmentsRegister()->GetCurrentRecord()->ObjectID());
    }

    // The second call fails: nothing is taken back, the error is shown and the lists reload.
    const QString before = LedgerDigest();
    // Failing the second call matters because one adjustment has been taken back by then. The
    // ledger digest can only match if that first step is undone too.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_adjustment_unapply") && call == 2; };
    const int loads = Calls(QStringLiteral("ae_operation_filter"));
    // The confirmation comes up during the click, so its answer has to be queued beforehand.
    lw::test::Boxes().QueueAnswer(mrYes);
    Click(*window, "bUnapplyPayment");
    EXPECT_EQ(LedgerDigest(), before);
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
    EXPECT_GT(Calls(QStringLiteral("ae_operation_filter")), loads);
    EXPECT_EQ(Rows(*window, "lvPaymentAdjustments"), 3);

    FailHook = {};
    // The count is taken after the failed run, so that mid(done) leaves only the calls made by the
    // second one.
    const int done = Calls(QStringLiteral("ae_adjustment_unapply"));
    lw::test::Boxes().QueueAnswer(mrYes);
    Click(*window, "bUnapplyPayment");
    const QVector<Variant> calls = FirstArguments(QStringLiteral("ae_adjustment_unapply")).mid(done);
    ASSERT_EQ(calls.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(calls[i].ToString(), ids[i]) << i;
    // The lists reload after the command, yet the same payment stays selected. With no adjustments
    // left, the button goes off.
    EXPECT_EQ(Find<lw::ui::OwnerDataView>(*window, "lvPayments")->SelectedRow(), row);
    EXPECT_EQ(Rows(*window, "lvPaymentAdjustments"), 0);
    EXPECT_FALSE(Enabled(*window, "bUnapplyPayment"));
}

TEST_F(PaymentsHistoryTest, GoToChargeMovesTheFromDateAndSelectsTheCharge)
{
    Start();
    auto window = Vendor();
    // Twenty-five days back takes in check 1003 but not the charge it paid, so the command has to
    // move the From date to reach it.
    From(*window, lw::Today() - 25);
    Refresh(*window);
    Select(*window, "lvPayments", RowOf(*window, "lvPayments", 3, QStringLiteral("1003")));
    ASSERT_EQ(Rows(*window, "lvPaymentsAdjustments"), 2);
    Select(*window, "lvPaymentsAdjustments", 0);
    // The register's cursor is put on the selected row, so that the charge id read next belongs to
    // the adjustment the command will follow.
    window->PaymentAdjustmentsRegister()->GoTo(0);
    const int target = window->PaymentAdjustmentsRegister()->GetCurrentRecord()->PARENT_SRC_OPERATION_ID;
    const lw::TDateTime chargeDate = Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = :Id"), {target}).ToDouble();
    Trigger(*window, "miPaymentAdjGoToCharges");
    // The whole part of the date value is the day, so floor compares days and ignores the time.
    EXPECT_EQ(std::floor(FromDate(*window)), std::floor(chargeDate));
    EXPECT_EQ(Find<QTabWidget>(*window, "pgPages")->currentIndex(), int(Window::ChargesPage));
    const int selected = Find<lw::ui::OwnerDataView>(*window, "lvCharges")->SelectedRow();
    ASSERT_GE(selected, 0);
    // The selected row number is turned back into a record id, which proves that the right charge
    // was selected and not just some row.
    window->ChargesRegister()->GoTo(selected);
    EXPECT_EQ(window->ChargesRegister()->GetCurrentRecord()->ObjectID(), QString::number(target));
}

TEST_F(PaymentsHistoryTest, AGoToWhoseTargetIsNotListedLeavesThePage)
{
    Start();
    auto window = Vendor();
    From(*window, lw::Today() - 25);
    Refresh(*window);
    Select(*window, "lvPayments", RowOf(*window, "lvPayments", 3, QStringLiteral("1003")));
    Select(*window, "lvPaymentsAdjustments", 0);
    window->PaymentAdjustmentsRegister()->GoTo(0);
    // The charge has left the ledger since the list was read.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = :Id"),
         {window->PaymentAdjustmentsRegister()->GetCurrentRecord()->PARENT_SRC_OPERATION_ID});
    // The adjustment row in memory still names the charge, so the command has a target, but the
    // charges list no longer holds it. The payments page must stay in front.
    Trigger(*window, "miPaymentAdjGoToCharges");
    EXPECT_EQ(Find<QTabWidget>(*window, "pgPages")->currentIndex(), int(Window::PaymentsPage));
}

TEST_F(PaymentsHistoryTest, DeletePaymentWritesTheReversingEntryOnce)
{
    Start();
    auto window = Vendor();
    Refresh(*window);
    Select(*window, "lvPayments", RowOf(*window, "lvPayments", 3, QStringLiteral("1004")));
    ASSERT_TRUE(ActionEnabled(*window, "miDeletePayment"));
    // Headers of every status are counted, so a reversing entry shows up as exactly one more.
    const int entries = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt();
    lw::test::Boxes().QueueAnswer(mrYes);
    Trigger(*window, "miDeletePayment");
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Are sure you want to delete payment?"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt(), entries + 1);
    // Debits less credits over the active, posted entries must come to zero with the reversal
    // included. COALESCE is needed because a sum of nothing but nulls would itself be null.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(COALESCE(L.DEBIT, 0)) - SUM(COALESCE(L.CREDIT, 0)) FROM AE_GJ_LINES L"
                                    " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1 AND H.POSTED_DATE IS NOT NULL"))
                  .ToInt(),
              0);

    // Reversed already: the second delete is refused and said so.
    const int again = RowOf(*window, "lvPayments", 3, QStringLiteral("1004"));
    // The reversed payment is still listed, which is what makes a second attempt possible.
    ASSERT_GE(again, 0);
    Select(*window, "lvPayments", again);
    lw::test::Boxes().QueueAnswer(mrYes);
    Trigger(*window, "miDeletePayment");
    // The last box is now the refusal and not the question, and the header count below stays where
    // it was.
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Reversing entry error!"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt(), entries + 1);
}

TEST_F(PaymentsHistoryTest, OnlyACheckRegisterPaymentCanBeDeleted)
{
    Start();
    // The credit on account now comes from a journal entry, not the check register.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET SOURCE_TYPE = 'JR' WHERE ID = :Id"), {EntryOfCheck("1004")});
    // The window is built after the update, so its first load already reads the changed source
    // type.
    auto window = Vendor();
    Refresh(*window);
    const int row = RowOf(*window, "lvPayments", 3, QStringLiteral("1004"));
    ASSERT_GE(row, 0);
    window->PaymentsRegister()->GoTo(row);
    // This checks that the update reached the record the window holds. Otherwise the disabled
    // command below could have another cause.
    ASSERT_NE(window->PaymentsRegister()->GetCurrentRecord()->SOURCE_TYPE_FMT, QStringLiteral("Check Register"));
    Select(*window, "lvPayments", row);
    EXPECT_FALSE(ActionEnabled(*window, "miDeletePayment"));
    // Selecting 1003 turns the command back on in the same window, so it follows the selected row
    // and not the user or the page.
    Select(*window, "lvPayments", RowOf(*window, "lvPayments", 3, QStringLiteral("1003")));
    EXPECT_TRUE(ActionEnabled(*window, "miDeletePayment"));
}

// The missing right hides the consolidated tab in the vendor window only, but keeps the unapply
// buttons off in both.
TEST_F(PaymentsHistoryTest, ABookkeeperWithoutTheRightsSeesNoConsolidatedTabAndCannotUnapply)
{
    Start(QStringLiteral("bookkeeper"));
    auto vendor = Vendor();
    EXPECT_FALSE(Find<QTabWidget>(*vendor, "pgPages")->isTabVisible(Window::ConsolidatedPage));
    EXPECT_TRUE(Find<QTabWidget>(*vendor, "pgPages")->isTabVisible(Window::StatementPage));
    auto customer = Customer();
    EXPECT_TRUE(Find<QTabWidget>(*customer, "pgPages")->isTabVisible(Window::ConsolidatedPage));
    for (Window* window : {vendor.get(), customer.get()}) {
        Refresh(*window);
        Select(*window, "lvPayments", 0);
        ShowPage(*window, Window::ChargesPage);
        Select(*window, "lvCharges", 0);
        // The adjustment lists are named differently in the two windows. findChild is called
        // directly because Find would record a failure for the name a window lacks.
        for (const char* list : {"lvPaymentsAdjustments", "lvPaymentAdjustments", "lvChargesAdjustments"})
            if (auto* view = window->findChild<lw::ui::OwnerDataView*>(QString::fromLatin1(list)); view && view->model()->rowCount() > 0)
                view->SelectRow(0);
        // Rows have been selected by now, so the buttons aren't off merely for want of a
        // selection.
        for (const char* button : {"bUnapplyPayment", "bUnapplyPaymentAdjustment", "bUnapplyCharge", "bUnapplyChargesAdjustment"})
            EXPECT_FALSE(Enabled(*window, button)) << button;
    }
    // The customer window's other commands follow the selection alone.
    ShowPage(*customer, Window::PaymentsPage);
    Select(*customer, "lvPayments", 0);
    EXPECT_TRUE(Enabled(*customer, "bViewSource"));
}

// Both commands must open the entry of check 1004. The second half of each recorded pair tells
// them apart: false for the check details, true for the ledger.
TEST_F(PaymentsHistoryTest, ViewCommandsOpenTheSourceOrTheLedger)
{
    Start();
    auto window = Vendor();
    Refresh(*window);
    Select(*window, "lvPayments", RowOf(*window, "lvPayments", 3, QStringLiteral("1004")));
    Click(*window, "bViewPaymentCheckDetails");
    Trigger(*window, "miGoToMTLRecordPayment");
    ASSERT_EQ(OpenedSources().size(), 2);
    EXPECT_EQ(OpenedSources()[0].first.ToInt(), EntryOfCheck("1004"));
    EXPECT_FALSE(OpenedSources()[0].second);
    EXPECT_TRUE(OpenedSources()[1].second);
}

// Each case gets its own inspector with four pages, all dirty at the start, and lists the
// callbacks and flags it should end with.
TEST(RefreshInspector, MarksPagesAndCallsBackAsTheWindowAsks)
{
    struct Case {
        const char* name;
        std::function<void(TRefreshInspector&)> act;
        // Page numbers are kept in the order of the callbacks, so a repeated call shows up as a
        // repeated number.
        QVector<int> refreshed, shown;
        QVector<bool> dirty;
    };
    // InvalidateAll(2) marks all four pages but asks for a refresh of page 2 alone. PageShown
    // calls back each time and leaves the flag set, so clearing it is left to the callback. Page 4
    // is out of range and brings no callback.
    const Case cases[] = {
        {"new", [](TRefreshInspector&) {}, {}, {}, {true, true, true, true}},
        {"invalidate 2", [](TRefreshInspector& i) { i.SetAllDirty(false); i.InvalidateAll(2); }, {2}, {}, {true, true, true, true}},
        {"shown twice", [](TRefreshInspector& i) { i.PageShown(1); i.PageShown(1); }, {}, {1, 1}, {true, true, true, true}},
        {"no callbacks",
         [](TRefreshInspector& i) {
             i.SetOnRefresh({});
             i.SetOnShow({});
             // The flags are cleared first so that a change would show. Without a refresh callback
             // InvalidateAll marks nothing, and all four stay false.
             i.SetAllDirty(false);
             i.InvalidateAll(0);
             i.PageShown(0);
         },
         {}, {}, {false, false, false, false}},
        {"page 4", [](TRefreshInspector& i) { i.InvalidateAll(4); i.PageShown(4); }, {}, {}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        TRefreshInspector inspector(nullptr, 4);
        QVector<int> refreshed, shown;
        // The recording callbacks are set before the case acts, so that the "no callbacks" case
        // can take them away again.
        inspector.SetOnRefresh([&](TRefreshInspector&, TPage& page) { refreshed << page.PageIndex(); });
        inspector.SetOnShow([&](TRefreshInspector&, TPage& page) { shown << page.PageIndex(); });
        c.act(inspector);
        EXPECT_EQ(refreshed, c.refreshed) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        ASSERT_EQ(inspector.GetCount(), 4) << c.name;
        // Pages run from 0 to 3, and asking for the one past the end gives null.
        EXPECT_EQ(inspector.GetPage(4), nullptr) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(inspector.GetPage(i)->Dirty(), c.dirty[i]) << c.name << " page " << i;
    }
}

TEST(PaymentHistoryRules, AGoToMovesTheDatesOrTheFilterAndSaysWhich)
{
    // The result is 0 when nothing changes, 2 when only the dates move and 1 when the showing
    // filter was reset, even if a date moved too.
    struct Case {
        double target, from, to;
        int showing, change;
        double newFrom, newTo;
    };
    // The To day counts in full: 110.5 is still inside a range ending at 110, while 111 moves To.
    // In the last case From moves to 80 and showing goes from 2 to 0, yet the answer is 1.
    const Case cases[] = {
        {100, 90, 110, 0, 0, 90, 110},     // inside: nothing
        {80, 90, 110, 0, 2, 80, 110},      // before From
        {111, 90, 110, 0, 2, 90, 111},     // after To
        {110.5, 90, 110, 0, 0, 90, 110},   // on the To day
        {80, 90, 110, 2, 1, 80, 110},      // the filter goes back to all: 1 wins
    };
    for (const Case& c : cases) {
        // GoToDateChange changes its arguments in place, so each case works on copies and the
        // table keeps its starting values.
        lw::TDateTime from = c.from, to = c.to;
        int showing = c.showing;
        EXPECT_EQ(GoToDateChange(c.target, from, to, showing), c.change) << c.target;
        EXPECT_EQ(from, c.newFrom) << c.target;
        EXPECT_EQ(to, c.newTo) << c.target;
        EXPECT_EQ(showing, 0) << c.target;
    }
}

}  // namespace
