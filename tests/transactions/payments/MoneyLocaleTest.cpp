// Discounts and finance charges typed into the payment windows' grids, in the locales
// users have: counted, written, or refused whole. Driven by the windows' controls only.
#include "TransactionsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "support/core/ScopedLocale.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

struct TMoneyWindow {
    const char* ClassName;
    const char* PersonCombo;
    const char* Person;
    const char* Invoice;
    const char* InterestTitle;   // the start of the column's title
    const char* DiscountEntry;   // the entry types written
    const char* InterestEntry;
    int DiscountLink;   // adjustment types: charge -> discount, charge -> interest
};

const TMoneyWindow InvoiceReconciliation{"TfrmInvRecAll", "cbCustomers", "C-ALDER", "IN-1001", "Fin Chrg", "DG", "AI", 1};
const TMoneyWindow PayBills{"TfrmPayBillAll", "cbVendors", "V-OFFICE", "NW-87342", "Interest", "DS", "AP", 4};

class MoneyLocaleTest : public TransactionsTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::unique_ptr<QWidget> Open(const TMoneyWindow& kind)
    {
        std::unique_ptr<QWidget> window(MakeWidget(QString::fromLatin1(kind.ClassName)));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1400, 800);
        window->show();
        window->activateWindow();
        SetComboValue(window->findChild<TEZComboBoxEx*>(QString::fromLatin1(kind.PersonCombo)), Person(kind.Person));
        return window;
    }
    static QTableView* Grid(QWidget& window) { return window.findChild<QTableView*>(QStringLiteral("grdBills")); }
    static int RowShowing(QTableView* grid, const char* text)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString() == QLatin1String(text))
                    return r;
        return -1;
    }
    static int ColumnTitled(QTableView* grid, const char* start)
    {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString().startsWith(QLatin1String(start)))
                return c;
        return -1;
    }
    static void ClickCell(QTableView* grid, int row, int column)
    {
        const QModelIndex cell = grid->model()->index(row, column);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    // The window active, its invoice's row marked by a click on its box; the row (-1: not shown).
    int MarkInvoice(QWidget& window, const TMoneyWindow& kind)
    {
        ShowActive(window);
        const int row = RowShowing(Grid(window), kind.Invoice);
        if (row >= 0)
            ClickCell(Grid(window), row, 0);
        return row;
    }
    // Opens the cell's editor and replaces its text as typed; the editor, still open.
    static QLineEdit* Edit(QTableView* grid, int row, int column, const QString& text)
    {
        ClickCell(grid, row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
        if (!editor)
            return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        return editor;
    }
    // The same, the text taken with the key (Tab, or Return); the editor's work done.
    static void Type(QTableView* grid, int row, int column, const QString& text, Qt::Key end = Qt::Key_Tab)
    {
        QLineEdit* editor = Edit(grid, row, column, text);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, end);
        // The editor hands its text over once the key is handled (after Return in a queued
        // call, however long a loaded machine takes to run it) and a refusal is said after that.
        const QModelIndex cell = grid->model()->index(row, column);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->indexWidget(cell); }));
        QCoreApplication::processEvents();
    }
    static QString Label(QWidget& window, const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); }
    static QString Typed(const char* amount) { return QLocale().toString(QString::fromLatin1(amount).toDouble(), 'f', 2); }
    Variant LastEntry(const char* type)
    {
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = :T"), {QString::fromLatin1(type)});
    }
    // What the charges' links to the entry carry.
    Currency Link(const Variant& destination, int type)
    {
        return Scalar(QStringLiteral("SELECT CAST(SUM(AMOUNT) AS MONEY) FROM AE_ADJUSTMENTS WHERE STATUS = 1"
                                     " AND DEST_ENTRY_ID = :D AND ADJUSTMENT_TYPE = :T"),
                      {destination, type})
            .ToCurrency();
    }
    Currency Debits(const Variant& entry)
    {
        return Scalar(QStringLiteral("SELECT CAST(SUM(DEBIT) AS MONEY) FROM AE_GJ_LINES WHERE OPERATION_ID = :I"), {entry}).ToCurrency();
    }
    // Marks the invoice's row, types a discount of 5.63 and a charge of 1.10 in the
    // locale's own form, and leaves the row for another.
    void EnterDiscountAndCharge(QWidget& window, const TMoneyWindow& kind, int& row)
    {
        QTableView* grid = Grid(window);
        row = RowShowing(grid, kind.Invoice);
        ASSERT_GE(row, 0) << kind.Invoice;
        ASSERT_GE(grid->model()->rowCount(), 2);
        ClickCell(grid, row, 0);
        Type(grid, row, ColumnTitled(grid, "Discount"), Typed("5.63"));
        Type(grid, row, ColumnTitled(grid, kind.InterestTitle), Typed("1.10"));
        ClickCell(grid, row == 0 ? 1 : 0, ColumnTitled(grid, "Invoice"));
    }
};

TEST_P(MoneyLocaleTest, ADiscountAndAChargeTypedInTheGridAreCountedAndWritten)
{
    const lw::test::ScopedLocale locale(GetParam());
    Start();
    for (const TMoneyWindow* kind : {&InvoiceReconciliation, &PayBills}) {
        SCOPED_TRACE(kind->ClassName);
        auto window = Open(*kind);
        int row = -1;
        EnterDiscountAndCharge(*window, *kind, row);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Label(*window, "lbCDisc"), QStringLiteral("$5.63"));
        EXPECT_EQ(Label(*window, "lbCIntr"), QStringLiteral("$1.10"));
        EXPECT_TRUE(lw::test::Boxes().Shown().empty()) << lw::test::Boxes().Last().Text.toStdString();
        const Variant discountBefore = LastEntry(kind->DiscountEntry), interestBefore = LastEntry(kind->InterestEntry);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnAdjust")), Qt::LeftButton);
        const Variant discount = LastEntry(kind->DiscountEntry), interest = LastEntry(kind->InterestEntry);
        ASSERT_NE(discount, discountBefore);
        ASSERT_NE(interest, interestBefore);
        EXPECT_EQ(Debits(discount), Currency::FromString(QStringLiteral("5.63")));
        EXPECT_EQ(Debits(interest), Currency::FromString(QStringLiteral("1.10")));
        EXPECT_EQ(Link(discount, kind->DiscountLink), Currency::FromString(QStringLiteral("5.63")));
        EXPECT_EQ(Link(interest, 5), Currency::FromString(QStringLiteral("1.10")));
        EXPECT_TRUE(BooksAgree());
    }
}

TEST_P(MoneyLocaleTest, AnUnreadableDiscountStopsReconcileWithItsMessage)
{
    const lw::test::ScopedLocale locale(GetParam());
    Start();
    auto window = Open(InvoiceReconciliation);
    QTableView* grid = Grid(*window);
    const int row = RowShowing(grid, InvoiceReconciliation.Invoice);
    ASSERT_GE(row, 0);
    ClickCell(grid, row, 0);
    Type(grid, row, ColumnTitled(grid, "Discount"), QStringLiteral("abc"));
    const QString digest = AllTablesDigest();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnAdjust")), Qt::LeftButton);
    ASSERT_FALSE(lw::test::Boxes().Shown().empty());
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Invalid Discount Value"));
    EXPECT_EQ(AllTablesDigest(), digest);
}

TEST_P(MoneyLocaleTest, ReturnInACellTakesTheAmountAndTheTotalsCountIt)
{
    const lw::test::ScopedLocale locale(GetParam());
    Start();
    for (const TMoneyWindow& kind : {InvoiceReconciliation, PayBills}) {
        SCOPED_TRACE(kind.ClassName);
        auto window = Open(kind);
        const int row = MarkInvoice(*window, kind);
        ASSERT_GE(row, 0);
        QTableView* grid = Grid(*window);
        const int discount = ColumnTitled(grid, "Discount");
        Type(grid, row, discount, Typed("5.63"), Qt::Key_Return);

        // Counted without leaving the cell's row or the grid; the next key goes to the grid.
        EXPECT_EQ(Label(*window, "lbCDisc"), QStringLiteral("$5.63"));
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(row, discount));
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_TRUE(lw::test::Boxes().Shown().empty()) << lw::test::Boxes().Last().Text.toStdString();
    }
}

// Pay Bills' amounts are money cells: a text that reads as no amount is refused with
// why, whether the edit ends with Return or with a click on the pay button.
TEST_P(MoneyLocaleTest, AnUnreadableAmountInAPayBillsCellIsRefusedWithWhy)
{
    const lw::test::ScopedLocale locale(GetParam());
    Start();
    for (const bool byPay : {false, true}) {
        SCOPED_TRACE(byPay ? "ended by the pay button" : "ended by Return");
        auto window = Open(PayBills);
        const int row = MarkInvoice(*window, PayBills);
        ASSERT_GE(row, 0);
        QTableView* grid = Grid(*window);
        auto* pay = window->findChild<QPushButton*>(QStringLiteral("btnAdjust"));
        ASSERT_TRUE(pay->isEnabled());
        const QModelIndex adjust = grid->model()->index(row, ColumnTitled(grid, "Adjust"));
        const QString shown = adjust.data().toString(), label = Label(*window, "lbCTot");
        const QString digest = AllTablesDigest();
        const size_t boxes = lw::test::Boxes().Shown().size();

        QLineEdit* editor = Edit(grid, row, adjust.column(), QStringLiteral("abc"));
        ASSERT_NE(editor, nullptr);
        if (byPay)
            QTest::mouseClick(pay, Qt::LeftButton);
        else
            QTest::keyClick(editor, Qt::Key_Return);
        // Said after the editor has closed, in calls queued one after the other.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lw::test::Boxes().Shown().size() > boxes; }));
        ASSERT_EQ(lw::test::Boxes().Shown().size(), boxes + 1);
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning"));
        EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("'abc' is not a valid number."));
        EXPECT_EQ(adjust.data().toString(), shown);
        EXPECT_EQ(Label(*window, "lbCTot"), label);
        EXPECT_EQ(AllTablesDigest(), digest);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, MoneyLocaleTest, ::testing::ValuesIn(lw::test::MoneyLocales),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('_')).toStdString();
                         });

}  // namespace
