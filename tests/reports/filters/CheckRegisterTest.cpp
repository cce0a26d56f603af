// The check register, its filter dialog and the starting check number dialog on a copy
// of the demo database, through the real registry, manager and procedures.
#include "CheckRegisterFixture.h"

#include "reports/filters/CheckRegisterRules.h"
#include "reports/filters/frmCheckNumberEnter.h"
#include "reports/windows/frmCheckRegister.h"
#include "reports/filters/frmCheckRegistryFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "engine/operations/AECheck.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "shell/manage/Manage.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QToolButton>
#include <cmath>

using lw::controls::WindowFactoryRegistry;
using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// Walks the seven show words by index and checks two things for each: the flag mask it sends, and
// that with no other value set index 0 alone stays out of filter mode. The same indexes are used
// later as positions of cbSourceFilter, so reordering the words breaks the window tests as well.
TEST(CheckRegisterRules, EachShowWordSendsItsFlagsAndSelectsFilterMode)
{
    // All masks build on 127, the seven lowest bits. Indexes 1 to 3 keep one of the three lowest
    // bits plus 120: 121 is 120 + 1, 124 is 120 + 4, 122 is 120 + 2. Index 4 drops bit 64 and
    // gives 63, index 5 adds 128 to that for 191, and index 6 adds 256 to the full 127 for 383.
    const unsigned expected[] = {127, 121, 124, 122, 63, 191, 383};
    const TCheckRegisterValues none;
    // Has to be an ASSERT: the loop below indexes the words up to 6, and a shorter list would be
    // read past its end.
    ASSERT_EQ(CheckRegisterShowWords().size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ShowFlagsOf(i), expected[i]) << CheckRegisterShowWords()[i].toStdString();
        EXPECT_EQ(IsFilterMode(none, i), i != 0) << i;
    }
    // The dates alone never select filter mode; any other value does.
    TCheckRegisterValues dated;
    dated.DateFrom = Variant::FromDate(46000);
    dated.DateTo = Variant::FromDate(46030);
    // The two questions differ on purpose. IsFiltered asks whether anything narrows the rows,
    // dates included; IsFilterMode asks whether the balance view must give way. A date range
    // answers yes to the first and no to the second.
    EXPECT_FALSE(IsFilterMode(dated, 0));
    EXPECT_TRUE(IsFiltered(dated));
    TCheckRegisterValues typed;
    typed.PersonType = QStringLiteral("V");
    EXPECT_TRUE(IsFilterMode(typed, 0));
    TCheckRegisterValues checksOnly;
    checksOnly.ShowNonChecks = false;
    // Hiding the non-checks behaves like a date: it counts as filtered, but leaves filter mode
    // off.
    EXPECT_FALSE(IsFilterMode(checksOnly, 0));
    EXPECT_TRUE(IsFiltered(checksOnly));
    EXPECT_FALSE(IsFiltered(none));
}

// Covers the two steps a typed date goes through: ReadDateText turns text into a value or nothing,
// then ReplaceOutOfYear offers a replacement when the date lies outside the active year.
TEST(CheckRegisterRules, DateTextsAndTheActiveYear)
{
    const lw::TDateTime start = lw::DateToSerial(QDate(2026, 1, 1)), end = lw::DateToSerial(QDate(2026, 12, 31));
    struct Case {
        const char* text;
        bool valid, empty;
    };
    // A blank text and an edit mask with only its slashes are valid and mean no date. "13/45/2026"
    // has the right shape but no such month or day, so it must be refused just like a plain word.
    for (const Case& c : {Case{" ", true, true}, Case{"  /  /    ", true, true}, Case{"03/04/2026", true, false},
                          Case{"13/45/2026", false, false}, Case{"yesterday", false, false}}) {
        const auto read = ReadDateText(QString::fromLatin1(c.text));
        ASSERT_EQ(read.has_value(), c.valid) << c.text;
        // The refused texts hold no value, so Empty may be read only behind this check.
        if (read) {
            EXPECT_EQ(read->Empty, c.empty) << c.text;
        }
    }
    EXPECT_FALSE(ReplaceOutOfYear(lw::DateToSerial(QDate(2026, 6, 1)), true, start, end));
    // Serial 0 stands for no date here and gets no replacement, although it is far below the start
    // of the year.
    EXPECT_FALSE(ReplaceOutOfYear(0, true, start, end));
    // The flag picks the end of the range: true moves the date to the year's start and says
    // "starting", false moves it to the year's end and says "ending". So 06/01/2025 becomes
    // 01/01/2026, and 02/01/2027 below becomes 12/31/2026.
    const auto from = ReplaceOutOfYear(lw::DateToSerial(QDate(2025, 6, 1)), true, start, end);
    ASSERT_TRUE(from);
    EXPECT_EQ(from->Date, start);
    EXPECT_EQ(from->Text, QStringLiteral("The starting date entered is out of Active Year.\r\nThe date will be changed to 01/01/2026"));
    const auto to = ReplaceOutOfYear(lw::DateToSerial(QDate(2027, 2, 1)), false, start, end);
    ASSERT_TRUE(to);
    EXPECT_EQ(to->Text, QStringLiteral("The ending date entered is out of Active Year.\r\nThe date will be changed to 12/31/2026"));
}

// Helpers shared by the window tests. They drive the window through its controls and read back
// what its record set and grid hold, while BalanceAt and the queries fetch the expected values
// from the database without going through the window.
class CheckRegisterWindowTest : public CheckRegisterTest {
protected:
    // Creates the window by its registered class name, as the application would, and hands
    // ownership to the caller. Without an account the window keeps the one it selects itself,
    // which the fresh-window test relies on.
    std::unique_ptr<TfrmCheckRegister> Open(const char* account = nullptr)
    {
        const auto factory = WindowFactoryRegistry::Window(QStringLiteral("TfrmCheckRegister"));
        EXPECT_TRUE(factory);
        auto window = std::unique_ptr<TfrmCheckRegister>(qobject_cast<TfrmCheckRegister*>(factory(Main())));
        if (account)
            ChooseAccount(*window, account);
        return window;
    }
    // The combo box holds account ids, so the account number has to be translated first.
    void ChooseAccount(TfrmCheckRegister& window, const char* number) { SetComboValue(window.cbBankAccount, Account(number)); }
    // Returns the visible texts of one field in record order, so columns read from the same load
    // line up by index. A missing record set or an unknown field gives an empty list rather than a
    // failure, which is why callers assert that the list is not empty before looping over it.
    static QStringList Column(const TfrmCheckRegister& window, const char* field)
    {
        QStringList values;
        lw::db::RecordSet* rows = window.Rows();
        const lw::db::Field* f = rows ? rows->FindField(QLatin1String(field)) : nullptr;
        for (int i = 0; f && i < rows->RecordCount(); ++i)
            values << rows->VisibleValue(i, f->Index()).ToString();
        return values;
    }
    // The row whose field holds the value (its first), selected in the grid; -1 when none.
    static int Select(TfrmCheckRegister& window, const char* field, const QString& value)
    {
        // The position in the record set is used as the grid row, so this holds only while the
        // grid shows the records in their own order.
        const int row = int(Column(window, field).indexOf(value));
        // When nothing matches, the previous selection stays. Callers therefore assert a result of
        // at least 0 before triggering a menu action, or the action would run on the wrong row.
        if (row >= 0)
            window.grdCheckRegister->setCurrentIndex(window.grdCheckRegister->model()->index(row, 0));
        return row;
    }
    static bool HasBalanceColumn(const TfrmCheckRegister& window)
    {
        const auto& columns = window.grdCheckRegister->GridModel()->Columns();
        return std::any_of(columns.begin(), columns.end(), [](const auto& c) { return c.FieldName == QLatin1String("BALANCE"); });
    }
    // The reference figure for the window's balances: the chart of accounts' own procedure, asked
    // directly. The tests use it as the balance at the close of the given date, so a starting
    // balance is compared with the day before the range.
    Currency BalanceAt(int account, lw::TDateTime date)
    {
        lw::db::RecordSetPtr set;
        Variant result;
        // Parameter names are joined by semicolons and matched to the values by position; both
        // lists must keep the same order.
        Gateway().OpenProc(set, QStringLiteral("ae_chart_of_accounts_getbalance"), QStringLiteral("account_id;dt"),
                           {account, Variant::FromDate(date)}, result);
        set->First();
        return set->FieldByName(QStringLiteral("BALANCE")).AsCurrency();
    }
    // Gives the id of the ledger entry (AE_GJ_HEADERS.ID), not the id of the check's own row in
    // AE_CHECK_REGISTER. The two are easy to mix up: viewing and clearing use the entry, editing
    // uses the check.
    int EntryOfCheck(const char* number)
    {
        return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)})
            .ToInt();
    }
    // A clearing row has to name a reconciliation, so tests that clear an operation by hand borrow
    // the id of the demo's 'RA' entry.
    int Reconciliation() { return Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'RA'")).ToInt(); }
    // Runs the action through the application's event delivery, as its shortcut does, so
    // errors reach the handler.
    static void Click(QAction* action)
    {
        QShortcutEvent shortcut(QKeySequence(Qt::Key_F12), 0);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack and the action's slot has finished when Click returns.
        QApplication::sendEvent(action, &shortcut);
    }
};

TEST_F(CheckRegisterWindowTest, AFreshWindowShowsTheMonthWithTheBalancesOfTheChart)
{
    Start();
    auto window = Open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmCheckRegister"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Check Register"));
    const lw::TDateTime today = std::floor(lw::Today());
    // The range ends today, or at the nearer end of the fiscal year when today lies outside it.
    // The clamp comes before the month is subtracted, so the start follows the clamped date.
    // addMonths keeps to real dates: one month before March 31 is the last day of February.
    const lw::TDateTime to = std::clamp(today, Manage().FiscalYearStart(), Manage().FiscalYearEnd());
    const lw::TDateTime from = lw::DateToSerial(lw::SerialToDate(to).addMonths(-1));
    EXPECT_EQ(window->Values().DateTo.ToDate(), to);
    EXPECT_EQ(window->Values().DateFrom.ToDate(), from);
    EXPECT_EQ(window->cbSourceFilter->currentText(), QStringLiteral("All Checks"));
    // The default month counts as a filter, so the panel and the remove button are active, yet
    // dates alone do not select filter mode and the balance column stays.
    EXPECT_TRUE(window->BalanceMode());
    EXPECT_TRUE(HasBalanceColumn(*window));
    // isHidden tests the panel's own flag. isVisible would be false here in either case, because
    // the window itself is never shown.
    EXPECT_FALSE(window->pnlFiltered->isHidden());
    EXPECT_TRUE(window->btnRemoveFilter->isEnabled());
    // The first account is the header 1000: the rows of its sub-accounts.
    EXPECT_EQ(GetComboValue(window->cbBankAccount).ToInt(), Account("1000"));
    const QStringList banks = Column(*window, "BANK_ACCOUNT");
    ASSERT_FALSE(banks.isEmpty());
    for (const QString& bank : banks)
        EXPECT_TRUE(bank.toInt() == Account("1010") || bank.toInt() == Account("1020")) << bank.toStdString();
    // The starting balance is what the account held at the close of the day before the range,
    // hence from - 1.
    EXPECT_EQ(window->StartingBalance(), BalanceAt(Account("1000"), from - 1));
    EXPECT_EQ(window->EndingBalance(), BalanceAt(Account("1000"), to));
    EXPECT_EQ(window->StartingBalanceText(), QStringLiteral("Starting Balance: ") + window->StartingBalance().ToFixed(2));
    EXPECT_EQ(window->grdCheckRegister->Footer()->PanelText(10), window->EndingBalance().ToFixed(2));

    // Every bank and cash account, over the month and over a range before the first entry.
    for (const char* account : {"1000", "1010", "1020", "1050"}) {
        // The second range lies more than a year back. The order matters: the loop ends on account
        // 1050 with that early range, and the check for empty rows right after the loop reads the
        // state left by it.
        for (const auto& [first, last] : {std::pair{from, to}, std::pair{today - 400, today - 380}}) {
            ChooseAccount(*window, account);
            window->SetDateFrom(Variant::FromDate(first));
            window->SetDateTo(Variant::FromDate(last));
            window->LoadRegister();
            ASSERT_TRUE(window->BalanceMode());
            EXPECT_EQ(window->StartingBalance(), BalanceAt(Account(account), first - 1)) << account;
            EXPECT_EQ(window->EndingBalance(), BalanceAt(Account(account), last)) << account;
        }
    }
    // A quiet range still shows the account's balance.
    EXPECT_TRUE(window->Rows()->IsEmpty());
    ChooseAccount(*window, "1010");
    // A range that begins tomorrow contains no entries, so the starting balance must equal today's
    // closing balance and the ending balance must equal the starting one.
    window->SetDateFrom(Variant::FromDate(today + 1));
    window->SetDateTo(Variant::FromDate(today + 2));
    window->LoadRegister();
    EXPECT_TRUE(window->Rows()->IsEmpty());
    // Makes the equalities that follow meaningful: with a zero balance they would also hold for a
    // window that computed nothing.
    EXPECT_NE(window->StartingBalance(), Currency());
    EXPECT_EQ(window->StartingBalance(), BalanceAt(Account("1010"), today));
    EXPECT_EQ(window->EndingBalance(), window->StartingBalance());
    EXPECT_EQ(window->DepositsTotal(), Currency());
}

TEST_F(CheckRegisterWindowTest, RemovingTheFilterShowsEveryRowWithItsBalance)
{
    Start();
    auto window = Open("1010");
    // Counted while the default month still applies. The strict comparison further down needs
    // entries of account 1010 outside that month.
    const int before = window->Rows()->RecordCount();
    window->btnRemoveFilter->click();
    // Values() is bound by reference after the click, and the loop goes through pointers to the
    // fields so that each one is tested in place, without copies.
    const TCheckRegisterValues& v = window->Values();
    for (const Variant* value : {&v.DateFrom, &v.DateTo, &v.EffectiveAccountID, &v.CheckNumber, &v.PersonID, &v.PersonType, &v.Deposit,
                                 &v.Payment, &v.SourceType})
        EXPECT_TRUE(value->IsNull());
    EXPECT_TRUE(v.ShowNonChecks);
    EXPECT_TRUE(window->BalanceMode());
    EXPECT_TRUE(window->pnlFiltered->isHidden());
    EXPECT_FALSE(window->btnRemoveFilter->isEnabled());
    EXPECT_GT(window->Rows()->RecordCount(), before);
    // With no starting date there is nothing before the range, so the balance starts from zero and
    // deposits minus payments must give the whole ending balance.
    EXPECT_EQ(window->StartingBalance(), Currency());
    // With no ending date, entries dated ahead count too. Asking the chart for a day about ten
    // years on takes them in.
    EXPECT_EQ(window->EndingBalance(), BalanceAt(Account("1010"), lw::Today() + 3650));
    EXPECT_EQ(window->DepositsTotal() - window->PaymentsTotal(), window->EndingBalance());
}

// Runs each show word against an account that has matching rows, then compares the flags the
// procedure received and looks for one known check number in the result. The flag sets are the
// named counterparts of the masks in EachShowWordSendsItsFlagsAndSelectsFilterMode.
TEST_F(CheckRegisterWindowTest, EachShowWordFiltersTheRegisterWithItsFlags)
{
    Start();
    auto window = Open();
    window->btnRemoveFilter->click();
    struct Case {
        int selection;
        const char* account;
        QStringList flags;
        const char* listed;   // a check number or source word the rows must hold
    };
    const QStringList kinds = {"show_undeposits", "show_payments", "show_deposits"};
    const QStringList both = {"show_cleared", "show_not_cleared"};
    const QStringList printing = {"show_printable", "show_nonprintable"};
    const Case cases[] = {
        {0, "1000", {}, "1001"},   // "All Checks" with the filter mode forced by a check number below
        {1, "1050", {"show_undeposits", "show_cleared", "show_not_cleared", "show_printable", "show_nonprintable"}, "5140"},
        {2, "1010", {"show_deposits", "show_cleared", "show_not_cleared", "show_printable", "show_nonprintable"}, "D-0002"},
        {3, "1010", {"show_payments", "show_cleared", "show_not_cleared", "show_printable", "show_nonprintable"}, "1003"},
        {4, "1010", kinds + both + QStringList{"show_printable"}, "1002"},
        {5, "1010", kinds + both + QStringList{"show_printable", "show_printed_only"}, "1001"},
        {6, "1010", kinds + both + printing + QStringList{"show_nonprinted_only"}, "1002"},
    };
    for (const Case& c : cases) {
        ChooseAccount(*window, c.account);
        // "All Checks" without any other value would stay in balance mode and call the other
        // procedure, so case 0 sets a check number to force the filter. Later cases set it back to
        // null; otherwise 1001 would keep narrowing their rows.
        window->SetCheckNumber(c.selection == 0 ? Variant(QStringLiteral("1001")) : Variant::Null());
        window->cbSourceFilter->setCurrentIndex(c.selection);
        window->LoadRegister();
        const QString word = CheckRegisterShowWords()[c.selection];
        EXPECT_FALSE(window->BalanceMode()) << word.toStdString();
        EXPECT_FALSE(HasBalanceColumn(*window)) << word.toStdString();
        EXPECT_TRUE(window->StartingBalanceText().isEmpty()) << word.toStdString();
        QStringList expected = c.flags;
        // Case 0 leaves its list empty and gets the full set here: three kinds, two cleared states
        // and two printing states, seven flags that match the seven bits of mask 127.
        if (c.selection == 0)
            expected = kinds + both + printing;
        // This flag does not come from the show word but from ShowNonChecks, which stays true
        // throughout, so it is expected for each case.
        expected << QStringLiteral("show_nonchecks");
        QStringList sent = LastFlags();
        // Both lists are sorted because only the set of flags matters, not the order in which they
        // were sent.
        sent.sort();
        expected.sort();
        EXPECT_EQ(sent, expected) << word.toStdString();
        EXPECT_TRUE(Column(*window, "CHECK_NUMBER").contains(QLatin1String(c.listed))) << word.toStdString();
    }
    // "Printed" lists printed checks only.
    window->SetCheckNumber(Variant::Null());
    window->cbSourceFilter->setCurrentIndex(5);
    window->LoadRegister();
    EXPECT_FALSE(Column(*window, "CHECK_NUMBER").contains(QStringLiteral("1002")));
    // A value that is null is left out of the call altogether; it is not sent as an empty
    // parameter.
    EXPECT_FALSE(LastSent(QStringLiteral("ae_check_registry_filter")).contains(QStringLiteral("PersonType")));
}

// Opens the filter dialog once per case, lets the case change some controls, accepts, and inspects
// the window's values. The cases form a chain, because the dialog opens with the values the
// previous one left: the 0 deposit set by the second case shows up in the third, which takes it
// out again. They cannot be reordered or run alone.
TEST_F(CheckRegisterWindowTest, TheFilterDialogSetsTheValuesItsControlsHold)
{
    Start();
    auto window = Open("1000");
    window->btnRemoveFilter->click();
    struct Case {
        const char* name;
        std::function<void(TfrmCheckRegistryFilter&)> fill;
        std::function<void(const TCheckRegisterValues&)> check;
    };
    const int landlord = Person("V-LANDLD");
    const Case cases[] = {
        {"0.001 is no amount condition",
         [](TfrmCheckRegistryFilter&) {},
         [](const TCheckRegisterValues& v) {
             EXPECT_TRUE(v.Deposit.IsNull());
             EXPECT_TRUE(v.Payment.IsNull());
         }},
        {"0 is an amount condition",
         [](TfrmCheckRegistryFilter& d) { d.edtDebit->SetValue(Currency()); },
         [](const TCheckRegisterValues& v) {
             // Null and zero are different conditions: null puts no limit on the amount, zero
             // looks for an amount of zero. ToCurrency is read only after the null check.
             ASSERT_FALSE(v.Deposit.IsNull());
             EXPECT_EQ(v.Deposit.ToCurrency(), Currency());
             EXPECT_TRUE(v.Payment.IsNull());
         }},
        {"a person sets its id and kind",
         [landlord](TfrmCheckRegistryFilter& d) {
             // The dialog comes with the values set before: the 0 deposit goes.
             EXPECT_EQ(d.edtDebit->Value(), Currency());
             d.edtDebit->SetValue(TfrmCheckRegistryFilter::NoAmount);
             SetComboValue(d.cbPerson, landlord);
         },
         [landlord](const TCheckRegisterValues& v) {
             EXPECT_EQ(v.PersonID.ToInt(), landlord);
             EXPECT_EQ(v.PersonType.ToString(), QStringLiteral("V"));
         }},
    };
    for (const Case& c : cases) {
        QPointer<QDialog> shown;
        // The handler is queued before the click because the click runs the dialog to its end. By
        // the time click() returns the handler has run, so capturing the loop's variables by
        // reference is fine.
        Dialogs().Queue([&](QDialog& dialog) {
            shown = &dialog;
            auto& filter = static_cast<TfrmCheckRegistryFilter&>(dialog);
            EXPECT_EQ(filter.windowTitle(), QStringLiteral("Set Filter"));
            c.fill(filter);
            filter.btnSetFilter->click();
        });
        window->btnSetFilter->click();
        c.check(window->Values());
        // QPointer turns null when its object is destroyed, so this shows that the window does not
        // leave closed dialogs behind.
        EXPECT_TRUE(shown.isNull()) << c.name << ": the dialog is freed";
    }
    // The landlord's rows only, in filter mode.
    EXPECT_FALSE(window->BalanceMode());
    EXPECT_EQ(LastSent(QStringLiteral("ae_check_registry_filter")).contains(QStringLiteral("name")), true);
    const QStringList names = Column(*window, "NAME");
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        EXPECT_EQ(name, QStringLiteral("Riverside Properties"));

    // Cancel changes nothing and frees the dialog too.
    const TCheckRegisterValues before = window->Values();
    QPointer<QDialog> cancelled;
    Dialogs().Queue([&](QDialog& dialog) {
        cancelled = &dialog;
        static_cast<TfrmCheckRegistryFilter&>(dialog).btnCancel->click();
    });
    window->btnSetFilter->click();
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(window->Values().PersonID.ToInt(), before.PersonID.ToInt());
}

// Filters by person, then by source, and compares the listed rows with those known from the demo
// data. The names are altered before the window opens, so a filter that matched the person's id as
// text inside names would list the wrong rows.
TEST_F(CheckRegisterWindowTest, APersonFilterListsThatPersonOnlyAndASourceItsEntries)
{
    Start();
    // A payee whose id is a digit of another person's name.
    const int landlord = Person("V-LANDLD");
    // Both %1 take the same id: if O-ELLIS had id 7, the landlord would be named "Riverside
    // Properties 77".
    Exec(QStringLiteral("UPDATE AE_PERSONS SET NAME = :N WHERE ID = :I"),
         {QStringLiteral("Riverside Properties %1%1").arg(Person("O-ELLIS")), landlord});
    auto window = Open("1000");
    window->btnRemoveFilter->click();
    window->SetPersonID(Person("O-ELLIS"));
    window->LoadRegister();
    // The payee's own check alone, not the landlord's.
    const QStringList names = Column(*window, "NAME");
    EXPECT_EQ(names.size(), 1);
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QStringLiteral("Riverside"))) << name.toStdString();

    // The person has to be cleared first, or the source filter would list only that person's
    // payments.
    window->ResetFilter();
    window->SetSourceType(QStringLiteral("PY"));
    window->LoadRegister();
    QStringList numbers = Column(*window, "CHECK_NUMBER");
    // The numbers all have four digits, so sorting them as text also sorts them by value.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009"}));
    for (const QString& desc : Column(*window, "OPR_DESC"))
        EXPECT_EQ(desc, QStringLiteral("Payment Made"));
}

// Calls DateExit with the text and checks its answer: false keeps the focus in the edit, true lets
// it go, even when the date had to be replaced on the way.
TEST_F(CheckRegisterWindowTest, LeavingADateEditTestsTheDateAndTheActiveYear)
{
    Start();
    UseFiscalYears();
    // Without an active year nothing counts as out of range, and the replacements below would
    // never be tested.
    ASSERT_GT(Manage().FiscalYearStart(), 0);
    auto window = Open();
    Dialogs().Queue([&](QDialog& dialog) {
        auto& filter = static_cast<TfrmCheckRegistryFilter&>(dialog);
        // A text that is no date: the warning, and the focus stays.
        EXPECT_FALSE(filter.DateExit(filter.dtpDateFrom, QStringLiteral("13/45/2026")));
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please, enter the correct date."));
        // A date out of the active year: replaced, and said so.
        const lw::TDateTime outside = Manage().FiscalYearStart() - 10;
        filter.dtpDateFrom->SetValue(outside);
        EXPECT_TRUE(filter.DateExit(filter.dtpDateFrom, filter.dtpDateFrom->text()));
        EXPECT_EQ(filter.dtpDateFrom->Value(), Manage().FiscalYearStart());
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Incorrect Date"));
        EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("The starting date entered is out of Active Year.\r\n")));
        // DateExit is not called for the ending date. Pressing the Set Filter button must test it
        // by itself, since the user can press it right after typing.
        filter.dtpDateTo->SetValue(Manage().FiscalYearEnd() + 5);
        filter.btnSetFilter->click();
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("The ending date entered is out of Active Year.\r\nThe date will be changed to ")
                                           + lw::SerialToDate(Manage().FiscalYearEnd()).toString(QStringLiteral("MM/dd/yyyy")));
    });
    window->btnSetFilter->click();
    EXPECT_EQ(window->Values().DateFrom.ToDate(), Manage().FiscalYearStart());
    // The year's end may carry a time of day, while the filter keeps whole dates, so the fraction
    // is dropped before comparing.
    EXPECT_EQ(window->Values().DateTo.ToDate(), std::floor(Manage().FiscalYearEnd()));
}

// Opens the popup on one row per kind of operation, for two logins, and compares which items are
// enabled. The two logins differ in one case only: undepositing an unposted deposit is offered to
// admin and not to bookkeeper.
TEST_F(CheckRegisterWindowTest, TheMenuOffersWhatEachRowAllows)
{
    for (const char* login : {"admin", "bookkeeper"}) {
        Start(QString::fromLatin1(login));
        auto window = Open("1000");
        window->btnRemoveFilter->click();
        struct Case {
            const char* account;
            int selection;
            const char* field;
            QString value;
            QString enabled;   // V view, E edit, P print, D void, U undeposit, R refresh
        };
        const bool admin = QLatin1String(login) == QLatin1String("admin");
        // Ids are turned into text because Select compares them with the visible texts that Column
        // returns.
        const QString deposit = QString::number(Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_NUMBER = 'D-0002'")).ToInt());
        const QString unpostedDeposit =
            QString::number(Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT' AND POSTED_DATE IS NULL")).ToInt());
        // The enabled letters must be written in the order V, E, P, D, U, R in which they are
        // collected below, since they are compared as one string. The same deposit appears twice:
        // printing is offered under the show word at index 2, not under "All Checks".
        const Case cases[] = {
            {"1010", 0, "CHECK_NUMBER", "1001", "VR"},
            {"1010", 0, "CHECK_NUMBER", "1002", "VEDR"},
            {"1050", 0, "CHECK_NUMBER", "5140", "VDR"},
            {"1010", 0, "OPERATION_ID", deposit, "VR"},
            {"1010", 2, "OPERATION_ID", deposit, "VPR"},
            {"1010", 0, "OPERATION_ID", unpostedDeposit, admin ? "VUR" : "VR"},
            {"1010", 0, "OPERATION_TYPE", "JR", "VR"},
            {"1010", 0, "OPERATION_TYPE", "RA", "R"},
        };
        for (const Case& c : cases) {
            ChooseAccount(*window, c.account);
            window->cbSourceFilter->setCurrentIndex(c.selection);
            window->LoadRegister();
            ASSERT_GE(Select(*window, c.field, c.value), 0) << c.value.toStdString();
            // Calling the popup handler directly sets the states for the current row without
            // opening a menu, which would wait for input.
            window->pmGrdCheckRegisterPopup();
            QString enabled;
            for (const auto& [letter, action] : {std::pair{'V', window->miViewCheck}, std::pair{'E', window->miEditCheck},
                                                 std::pair{'P', window->miPrintCheck}, std::pair{'D', window->miVoidCheck},
                                                 std::pair{'U', window->miUndepositCheck}, std::pair{'R', window->miRefresh}})
                if (action->isEnabled())
                    enabled += QLatin1Char(letter);
            EXPECT_EQ(enabled, c.enabled) << login << " " << c.value.toStdString();
        }
        // No row: nothing.
        window->SetCheckNumber(QStringLiteral("no such check"));
        window->LoadRegister();
        window->pmGrdCheckRegisterPopup();
        // Even refresh goes off when there is no row, whereas the 'RA' row above still allows it.
        EXPECT_FALSE(window->miRefresh->isEnabled());
        EXPECT_FALSE(window->miViewCheck->isEnabled());
        // The window goes before the session it was opened in ends, because the next round logs in
        // as someone else and opens its own.
        window.reset();
        LogOff();
    }
}

TEST_F(CheckRegisterWindowTest, ClearedAndPostedRowsAreTicked)
{
    Start();
    auto window = Open("1010");
    window->btnRemoveFilter->click();
    // All three columns come from one load, so index i means the same row in each. In CLR and
    // POSTED the text "0" is the ticked state, which is the reverse of what one might expect.
    const QStringList clr = Column(*window, "CLR"), posted = Column(*window, "POSTED"), ops = Column(*window, "OPERATION_ID");
    // The demo's reconciliations cleared check 1005 among others.
    const QString clearings =
        QLatin1Char(',') + lw::test::Joined(*FOwner, QStringLiteral("SELECT OPERATION_ID FROM AE_CLEARINGS")) + QLatin1Char(',');
    // The commas around the list and around each id prevent partial matches: 12 is not found in
    // ",125,312,", though its digits are.
    ASSERT_TRUE(clearings.contains(QLatin1Char(',') + QString::number(EntryOfCheck("1005")) + QLatin1Char(',')));
    for (int i = 0; i < ops.size(); ++i) {
        // An equality of two conditions, so it fails both for a cleared row without a tick and for
        // a tick on a row that was not cleared.
        EXPECT_EQ(clr[i] == QLatin1String("0"), clearings.contains(QLatin1Char(',') + ops[i] + QLatin1Char(','))) << ops[i].toStdString();
        const bool isPosted = !Scalar(QStringLiteral("SELECT POSTED_DATE FROM AE_GJ_HEADERS WHERE ID = :I"), {ops[i].toInt()}).IsNull();
        EXPECT_EQ(posted[i] == QLatin1String("0"), isPosted) << ops[i].toStdString();
    }
    EXPECT_TRUE(clr.contains(QStringLiteral("0")));
    // A view of a row opens its entry.
    Select(*window, "CHECK_NUMBER", QStringLiteral("1001"));
    window->miViewCheck->trigger();
    EXPECT_EQ(OpenedSources(), QVector<int>{EntryOfCheck("1001")});
    // The row grabs as drawn (ticks, colours) without fault.
    window->resize(1000, 400);
    // grab() paints the widget into a pixmap even though it was never shown, so the drawing code
    // of the cells runs here.
    EXPECT_FALSE(window->grab().isNull());
}

// Prepares two unposted operations, one deposited and one cleared, so that the refusals come from
// those states and not from posting. After both refusals the clearing is removed and the same
// check is voided, first cancelled and then confirmed.
TEST_F(CheckRegisterWindowTest, VoidIsRefusedForDepositedAndClearedOperationsAndWritesOnce)
{
    // An unposted payment that was deposited, and an unposted check that was cleared.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = NULL WHERE ID = :I"), {Scalar(QStringLiteral(
        "SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '5120'"))});
    Start();
    Exec(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID) VALUES (:O, :R)"), {EntryOfCheck("1002"), Reconciliation()});
    auto window = Open("1050");
    window->btnRemoveFilter->click();
    // Taken after the setup statements, so any difference later can come only from the void
    // attempts.
    const QString digest = Digest();
    ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("5120")), 0);
    window->miVoidCheck->trigger();
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Void Operation"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You cannot void deposited operation."));
    // Select follows at once without LoadRegister: the test counts on the account change itself to
    // reload the rows.
    ChooseAccount(*window, "1010");
    ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
    window->miVoidCheck->trigger();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You cannot void cleared operation."));
    EXPECT_EQ(Digest(), digest);

    // Uncleared again, 1002 is voided after OK.
    Exec(QStringLiteral("DELETE FROM AE_CLEARINGS WHERE OPERATION_ID = :O"), {EntryOfCheck("1002")});
    // The clearing was deleted behind the window's back; the reload brings the row up to date
    // before the next attempt.
    window->LoadRegister();
    ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
    // The answer must be queued before the trigger, which asks and acts in one go. Cancel leaves
    // the row and its selection alone, so the second trigger below works on the same check without
    // selecting it again.
    Boxes().QueueAnswer(mrCancel);
    window->miVoidCheck->trigger();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You are about to cancel selected check.\r\nDo you really want to do this?"));
    EXPECT_TRUE(Column(*window, "CHECK_NUMBER").contains(QStringLiteral("1002")));
    Boxes().QueueAnswer(mrOk);
    window->miVoidCheck->trigger();
    EXPECT_FALSE(Column(*window, "CHECK_NUMBER").contains(QStringLiteral("1002")));
    // Voiding takes the check off the list but keeps its register row, which is why its entry can
    // still be found by number. The entry's STATUS is then 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM AE_GJ_HEADERS WHERE ID = :I"), {EntryOfCheck("1002")}).ToInt(), 0);
    ExpectLedgerSound();
}

// Makes the procedure behind each action fail and checks that the error arrives at the handler
// while the ledger and the listed rows stay as they were.
TEST_F(CheckRegisterWindowTest, AFailedVoidOrUndepositReachesTheHandlerAndChangesNothing)
{
    Start();
    auto window = Open("1010");
    window->btnRemoveFilter->click();
    const int rows = window->Rows()->RecordCount();
    const QString digest = Digest();
    for (const char* procedure : {"ae_br_check_void", "ae_br_undeposit"}) {
        // The hook captures a pointer by value. It points to a string literal, which lives as long
        // as the program, so the hook may outlast this round of the loop.
        FailHook = [procedure](const QString& name, int call) { return name == QLatin1String(procedure) && call == 1; };
        const bool isVoid = QLatin1String(procedure) == QLatin1String("ae_br_check_void");
        if (isVoid)
            ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
        else
            ASSERT_GE(Select(*window, "OPERATION_TYPE", QStringLiteral("DT")), 0);
        Boxes().QueueAnswer(mrOk);
        // Click is used instead of trigger() because the error has to travel through the
        // application's event delivery to reach the handler; with a direct call it would end up in
        // the test itself.
        Click(isVoid ? window->miVoidCheck : window->miUndepositCheck);
        // Must stop the test when no error arrived, since last() may not be called on an empty
        // list.
        ASSERT_FALSE(Errors().isEmpty()) << procedure;
        EXPECT_TRUE(Errors().last().contains(QLatin1String(procedure))) << Errors().last().toStdString();
        EXPECT_EQ(Digest(), digest) << procedure;
        EXPECT_EQ(window->Rows()->RecordCount(), rows) << procedure;
    }
}

TEST_F(CheckRegisterWindowTest, UndepositTakesTheDepositOutAndARefusalIsShown)
{
    Start();
    auto window = Open("1010");
    window->btnRemoveFilter->click();
    const int unposted = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT' AND POSTED_DATE IS NULL")).ToInt();
    ASSERT_GE(Select(*window, "OPERATION_ID", QString::number(unposted)), 0);
    // Counting the calls before and after shows that a successful undeposit reloads the register
    // exactly once.
    const int filterCalls = Calls(QStringLiteral("ae_check_registry_with_balance"));
    Boxes().QueueAnswer(mrOk);
    window->miUndepositCheck->trigger();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You are about to undeposit selected check.\r\nDo you really want to do this?"));
    // Check 3317 belongs to the unposted deposit; once that is undone, it no longer has a deposit
    // date.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT DEPOSITED_DATE FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '3317'")).IsNull());
    EXPECT_EQ(Calls(QStringLiteral("ae_check_registry_with_balance")), filterCalls + 1);
    ExpectLedgerSound();

    // A cleared deposit is refused by the ledger: said so, and the rows reloaded.
    const int posted = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_NUMBER = 'D-0002'")).ToInt();
    Exec(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID) VALUES (:O, :R)"), {posted, Reconciliation()});
    // Reloaded so that the window has seen the clearing. The trigger that follows comes without
    // pmGrdCheckRegisterPopup, so it reaches the ledger's own refusal for a posted deposit, a row
    // on which the menu test finds undeposit disabled.
    window->LoadRegister();
    ASSERT_GE(Select(*window, "OPERATION_ID", QString::number(posted)), 0);
    Boxes().QueueAnswer(mrOk);
    window->miUndepositCheck->trigger();
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Error"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Undeposit: the deposit could not be undeposited."));
    EXPECT_TRUE(Column(*window, "OPERATION_ID").contains(QString::number(posted)));
}

TEST_F(CheckRegisterWindowTest, PrintAndEditGoThroughTheManager)
{
    Start();
    auto window = Open("1010");
    window->btnRemoveFilter->click();
    // Index 2 lists deposits, and printing is offered for a deposit only under this show word.
    window->cbSourceFilter->setCurrentIndex(2);
    window->LoadRegister();
    const int deposit = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_NUMBER = 'D-0002'")).ToInt();
    ASSERT_GE(Select(*window, "OPERATION_ID", QString::number(deposit)), 0);
    window->miPrintCheck->trigger();
    EXPECT_EQ(ShownReports(), QStringList{QStringLiteral("Banking/de_deposit_detail keep")});
    EXPECT_EQ(ShownReportObject().ToString(), QString::number(deposit));

    // Going back to "All Checks" returns the window to balance mode, so the reload after editing
    // is counted on ae_check_registry_with_balance and not on the filter procedure.
    window->cbSourceFilter->setCurrentIndex(0);
    window->LoadRegister();
    // This is the id of the check's register row, unlike EntryOfCheck, because the edit call is
    // expected to receive the check and not its entry.
    const int check = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1003'")).ToInt();
    ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1003")), 0);
    // The fixture's edit answers 1, after which one reload is expected. It has to be set before
    // the trigger.
    SetEditAnswer(1);
    const int loads = Calls(QStringLiteral("ae_check_registry_with_balance"));
    window->miEditCheck->trigger();
    EXPECT_EQ(EditedChecks(), QVector<int>{check});
    EXPECT_EQ(Calls(QStringLiteral("ae_check_registry_with_balance")), loads + 1);
    // After the reload the record set must stand on the edited check again, not on the first row.
    EXPECT_EQ(window->Rows()->FieldByName(QStringLiteral("ID")).AsInteger(), check);
}

// Runs the same filter twice through the window's interface, first with texts and then with typed
// dates and amounts, and expects the same rows from both.
TEST_F(CheckRegisterWindowTest, InstanceMessageTextsFilterAsTypedValues)
{
    Start();
    auto window = Open("1000");
    ICheckRegisterWindow& remote = *window;
    const lw::TDateTime today = std::floor(lw::Today());
    remote.ResetFilter();
    remote.SetDateFrom(lw::SerialToDate(today - 60).toString(QStringLiteral("MM/dd/yyyy")));
    remote.SetDateTo(lw::SerialToDate(today).toString(QStringLiteral("MM/dd/yyyy")));
    remote.SetPayment(QStringLiteral("1850.00"));
    remote.LoadRegister();
    // The rows are copied out before the filter is reset, because the second load replaces them.
    const QStringList asTexts = Column(*window, "CHECK_NUMBER");
    remote.ResetFilter();
    remote.SetDateFrom(Variant::FromDate(today - 60));
    remote.SetDateTo(Variant::FromDate(today));
    remote.SetPayment(Currency::FromInt(1850));
    remote.LoadRegister();
    // Comparing with a known number as well as with each other keeps two equally empty results
    // from passing.
    EXPECT_EQ(asTexts, QStringList{QStringLiteral("1001")});
    EXPECT_EQ(Column(*window, "CHECK_NUMBER"), asTexts);
    EXPECT_TRUE(window->Values().CheckNumber.IsNull());
}

class CheckNumberEnterTest : public CheckRegisterTest {
protected:
    // Creates the dialog through the registry with the packed arguments: List1 carries the
    // proposed number, List2 the text from which a number is supposed, and Mode the state. The
    // caller owns the result.
    std::unique_ptr<TfrmCheckNumberEnter> Make(const QString& checkId, int state, const QString& proposed, const QString& supposed)
    {
        lw::controls::WindowArgs args;
        args.Owner = Main();
        args.ID = checkId;
        args.Mode = state;
        args.List1 = proposed;
        args.List2 = supposed;
        QWidget* made = WindowFactoryRegistry::Form(QStringLiteral("TfrmCheckNumberEnter"))(std::move(args));
        return std::unique_ptr<TfrmCheckNumberEnter>(qobject_cast<TfrmCheckNumberEnter*>(made));
    }
    QString CheckId(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)}).ToString();
    }
};

// Shows where the number in the edit comes from. A check with none and no proposal gets the
// supposed one, the printed check 1001 opened with state 2 takes the proposal 2040, and check 1003
// opened with state 1 keeps its own number despite the same proposal.
TEST_F(CheckNumberEnterTest, TheDialogProposesANumberAndAnswersTheTrimmedOne)
{
    Start();
    // A check without a number and nothing proposed: the supposition's number.
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET CHECK_NUMBER = NULL, TO_PRINT = 1 WHERE CHECK_NUMBER = '1002'"));
    // KIND = 'P' narrows the search to the check blanked above, as other register rows may have no
    // number either.
    const QString blank = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER IS NULL AND KIND = 'P'")).ToString();
    QString supposed;
    TAECheck probe(&Gateway());
    // The expected number is computed with the same text the dialog receives, and before the
    // dialog exists. The test therefore compares the two results and does not fix a number that
    // depends on the demo data.
    probe.GetNewNumberWithSupposition(QStringLiteral("1006;"), supposed);
    auto dialog = Make(blank, 1, QString(), QStringLiteral("1006;"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Check Number Settings"));
    EXPECT_EQ(dialog->lblCheckNumberEnter->text(), QStringLiteral("Check to print  (NA)."));
    EXPECT_EQ(dialog->lblStatus->text(), QStringLiteral("Not Printed."));
    EXPECT_EQ(dialog->edtCheckNumber->text(), supposed);
    EXPECT_FALSE(supposed.isEmpty());
    EXPECT_EQ(dialog->lblDescription->text(), QStringLiteral("Please enter starting check #:"));

    // An already printed check with a proposed number.
    auto printed = Make(CheckId("1001"), 2, QStringLiteral("2040"), QString());
    EXPECT_EQ(printed->lblCheckNumberEnter->text(), QStringLiteral("Check to print  #1001."));
    EXPECT_EQ(printed->lblStatus->text(), QStringLiteral("Printed."));
    EXPECT_EQ(printed->edtCheckNumber->text(), QStringLiteral("2040"));

    // A numbered check keeps its number and the designed description.
    auto numbered = Make(CheckId("1003"), 1, QStringLiteral("2040"), QString());
    EXPECT_EQ(numbered->edtCheckNumber->text(), QStringLiteral("1003"));
    EXPECT_TRUE(numbered->lblDescription->text().startsWith(QStringLiteral("Please insert check")));

    // Blanks are refused, surrounding blanks trimmed.
    printed->show();
    printed->edtCheckNumber->setText(QStringLiteral("   "));
    printed->btnOK->click();
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Check Number Enter"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please enter check number"));
    EXPECT_EQ(Boxes().Last().Icon, mtInformation);
    // The refused OK must not finish the dialog: the result stays 0, and the same dialog takes the
    // next attempt.
    EXPECT_EQ(printed->result(), 0);
    printed->edtCheckNumber->setText(QStringLiteral("  2041 "));
    printed->btnOK->click();
    EXPECT_EQ(printed->result(), int(QDialog::Accepted));
    // The answer is read through the interface, so the dialog has to implement it and return the
    // number without the blanks typed around it.
    const ICheckNumberEnter* chosen = dynamic_cast<const ICheckNumberEnter*>(printed.get());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ChosenNumber(), QStringLiteral("2041"));
}

}  // namespace
