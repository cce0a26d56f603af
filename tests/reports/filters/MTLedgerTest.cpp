// The master transaction ledger, its simple filter, account filter and operation log on
// a copy of the demo database, through the real registry, manager and procedures.
#include "CheckRegisterFixture.h"

#include "reports/filters/MTLedgerRules.h"
#include "reports/windows/ReportForm.h"
#include "reports/builders/ReportManager.h"
#include "reports/filters/frmAccountFilter.h"
#include "reports/filters/frmCustomFilter.h"
#include "reports/windows/frmMTLedger.h"
#include "reports/windows/frmOperLog.h"
#include "reports/filters/frmSimpleFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "shell/manage/Manage.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using lw::controls::WindowFactoryRegistry;
using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// Path under which the ledger window keeps its settings. SettingsExist and the account filter test
// look there through TEzRegistry, so it has to stay the same path the window writes to; otherwise
// the first-start test would find no key where it expects one.
const QString SettingsKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\MTL");

// Needs no database and no window: the rule functions are called directly with plain values, so a
// failure here points at the rules and not at the data or the controls.
TEST(MTLedgerRules, TheAccountFilterChoosesByItsRowKind)
{
    // Input and expected result for one row of the account filter. An empty string means that
    // field of the choice has to read as empty text.
    struct Case {
        int helpId;
        const char* type;
        const char* accountId;
        const char* accountType;
        const char* personId;
        const char* personType;
    };
    // Ids 1 to 4 stand for a whole kind of person and 6 to 9 for one person. So code "1" gives
    // kind V alone in row 1, but kind V and person 77 in row 6. Row 5 takes the account type B
    // from the code "Bx", row 10 turns 77 into an account id, and the header row 0 yields no
    // choice.
    const Case cases[] = {
        {1, "1", "", "", "", "V"},   {2, "2", "", "", "", "C"},    {3, "3", "", "", "", "O"},   {4, "4", "", "", "", "E"},
        {5, "Bx", "", "B", "", ""},  {6, "1", "", "", "77", "V"},  {7, "2", "", "", "77", "C"}, {8, "3", "", "", "77", "O"},
        {9, "4", "", "", "77", "E"}, {10, "$", "77", "", "", ""},  {0, "0", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The id 77 is passed for each row, even for those whose expected ids are empty. That
        // shows the function drops the id where the row's kind does not use one.
        const TAccountChoice choice = AccountChoiceOf(c.helpId, QLatin1String(c.type), 77);
        EXPECT_EQ(choice.AccountID.ToString(), QLatin1String(c.accountId)) << c.helpId;
        EXPECT_EQ(choice.AccountType.ToString(), QLatin1String(c.accountType)) << c.helpId;
        EXPECT_EQ(choice.PersonID.ToString(), QLatin1String(c.personId)) << c.helpId;
        EXPECT_EQ(choice.PersonType.ToString(), QLatin1String(c.personType)) << c.helpId;
    }
    // Codes from the database are literals: a quote cannot end one.
    EXPECT_EQ(AccountFilterText({}), QStringLiteral("TYPE='0'"));
    // The header code '0' comes first whatever is ticked, so header rows pass the filter too. The
    // given codes follow in the order of the list.
    EXPECT_EQ(AccountFilterText({"1", "$", "B"}), QStringLiteral("TYPE='0' OR TYPE='1' OR TYPE='$' OR TYPE='B'"));
    // The code is a single quote. Inside the literal it is doubled, which with the opening and
    // closing quotes makes four in a row.
    EXPECT_EQ(AccountFilterText({"'"}), QStringLiteral("TYPE='0' OR TYPE=''''"));
    // The stored ticks: one digit per item; missing or short, every item ticked.
    EXPECT_EQ(AccountFilterTicks(Variant::Null(), 3), (QVector<bool>{true, true, true}));
    // Two digits for three items count as too short, so the stored text is ignored as a whole:
    // even the second item, whose digit is 0, comes back ticked.
    EXPECT_EQ(AccountFilterTicks(QStringLiteral("10"), 3), (QVector<bool>{true, true, true}));
    // The digit 2 ticks its item just as 1 does, and the fourth digit has no item and is dropped.
    // The text "1020" therefore reads as ticked, unticked, ticked.
    EXPECT_EQ(AccountFilterTicks(QStringLiteral("1020"), 3), (QVector<bool>{true, false, true}));
    // The way back: a tick is written as 1 and a missing tick as 0, in item order, which is the
    // form AccountFilterTicks reads.
    EXPECT_EQ(AccountFilterDigits({true, false, true}), QStringLiteral("101"));
}

TEST(MTLedgerRules, TheMenuAndTheFilterStateFollowTheRowAndTheView)
{
    // One selected row with the state of its view, and the menu letters expected to be on. The
    // letters must stand in the order L, P, V, R, G, because the loop below builds its text in
    // that order.
    struct Case {
        const char* name;
        bool rows;
        Variant posted;
        const char* operType;
        Variant showVoid;
        bool logRight;
        const char* enabled;   // L log, P print, V void, R reverse, G go to source and grouped
    };
    // What matters to the cases is that this date is not null: a null posted date stands for an
    // entry that is not posted yet.
    const Variant posted = Variant::FromDate(46000);
    const Variant null = Variant::Null();
    // Against the unposted JR entry with LPVRG, a posted date takes away V, and listing void
    // entries takes away both V and R. The types IN, TR and VR lose V and R as well, while PY
    // keeps them. "TR " carries a trailing blank, so the type has to be recognised with its
    // padding.
    const Case cases[] = {
        {"no rows", false, null, "JR", null, true, ""},
        {"unposted entry", true, null, "JR", null, true, "LPVRG"},
        {"posted entry", true, posted, "JR", null, true, "LPRG"},
        {"void entries listed", true, null, "JR", 1, true, "LPG"},
        {"no log right", true, null, "JR", null, false, "PVRG"},
        {"an invoice", true, null, "IN", null, true, "LPG"},
        {"a transfer", true, null, "TR ", null, true, "LPG"},
        {"a vendor return", true, null, "VR", null, true, "LPG"},
        {"a payment", true, null, "PY", null, true, "LPVRG"},
    };
    for (const Case& c : cases) {
        // The log right is handed over as a callable rather than a value, so the rule itself
        // decides when to ask for it.
        const TLedgerMenu m = LedgerMenu(c.rows, c.posted, QLatin1String(c.operType), c.showVoid, [&] { return c.logRight; });
        QString enabled;
        // G stands for two flags that are expected to go together, so the letter is added if both
        // are on.
        for (const auto& [letter, on] : {std::pair{'L', m.Log}, std::pair{'P', m.Print}, std::pair{'V', m.Void},
                                         std::pair{'R', m.Reverse}, std::pair{'G', m.GoToSource && m.Grouped}})
            if (on)
                enabled += QLatin1Char(letter);
        EXPECT_EQ(enabled, QLatin1String(c.enabled)) << c.name;
    }
    // A letter or a decimal point makes an entry number invalid. Blank text is valid and means no
    // condition, and blanks around a number do no harm, so " 7 " passes.
    for (const char* bad : {"12a", "1.5", "x"})
        EXPECT_FALSE(EntryNumberValid(QLatin1String(bad))) << bad;
    for (const char* good : {"", " ", "12", " 7 "})
        EXPECT_TRUE(EntryNumberValid(QLatin1String(good))) << good;

    // The account view keeps its account filter's choice; the general view drops a custom filter.
    TLedgerValues values;
    // The values hold an account choice, a custom filter and an amount at once, so one object can
    // show what each kind of reset keeps and what it clears.
    values.AccountID = 5;
    values.AccountType = QStringLiteral("B");
    values.CustomFilter = QStringLiteral("x");
    values.Debit = Currency::FromInt(3);
    EXPECT_TRUE(HasOwnValues(values, true));
    TLedgerValues account = values;
    // With false, for the account view, the reset leaves account 5 in place but clears the amount
    // and the custom filter. HasOwnValues then answers false, since the account choice does not
    // count as a condition of its own in that view.
    ResetLedgerValues(account, false);
    EXPECT_EQ(account.AccountID.ToInt(), 5);
    EXPECT_FALSE(HasOwnValues(account, false));
    // With true, for the general view, the account goes too, so nothing is left that would mark
    // the view as filtered.
    ResetLedgerValues(values, true);
    EXPECT_TRUE(values.AccountID.IsNull());
    EXPECT_TRUE(values.CustomFilter.IsNull());
    EXPECT_FALSE(HasOwnValues(values, true));
}

// Adds the ledger window and its grids to the check register fixture. The helpers read what the
// grid's record set shows and compare it with queries run straight on the database, so the window
// is not checked against itself.
class MTLedgerWindowTest : public CheckRegisterTest {
protected:
    std::unique_ptr<TfrmMTLedger> Open()
    {
        // The window comes from the registry by its class name, so a missing registration fails
        // here. The cast gives null if the factory builds another class. The caller owns the
        // window, and destroying it matters to some tests, because that is when the settings are
        // written.
        const auto factory = WindowFactoryRegistry::Window(QStringLiteral("TfrmMTLedger"));
        EXPECT_TRUE(factory);
        return std::unique_ptr<TfrmMTLedger>(qobject_cast<TfrmMTLedger*>(factory(Main())));
    }
    // The current view decides which grid counts. Column and Select follow the same switch, so a
    // test has to change the page before it uses them on the account view.
    static lw::ui::DataGrid* Grid(const TfrmMTLedger& window) { return window.GeneralView() ? window.grdGenView : window.grdAccView; }
    static QStringList Column(const TfrmMTLedger& window, const char* field)
    {
        // Collects one field of the current view as text, row by row. A view that was not loaded
        // or an unknown field gives an empty list, and so callers check that the list has content
        // before they compare counts: zero matches out of zero lines would pass.
        QStringList values;
        lw::db::RecordSet* rows = window.Rows(window.GeneralView());
        const lw::db::Field* f = rows ? rows->FindField(QLatin1String(field)) : nullptr;
        for (int i = 0; f && i < rows->RecordCount(); ++i)
            values << rows->VisibleValue(i, f->Index()).ToString();
        return values;
    }
    // The first row whose field holds the value, selected; -1 when none.
    static int Select(TfrmMTLedger& window, const char* field, const QString& value)
    {
        // The position in Column is used as the grid's row number, so both must list the rows in
        // the same order. The match is on the whole text: "12" does not select a row holding
        // "112".
        const int row = int(Column(window, field).indexOf(value));
        if (row >= 0)
            Grid(window)->setCurrentIndex(Grid(window)->model()->index(row, 0));
        return row;
    }
    // The general view over the last 400 days, no other condition.
    void Wide(TfrmMTLedger& window)
    {
        // The reset comes first so that it cannot undo the dates set after it, and the load comes
        // last so that a single query sees the complete filter.
        window.ResetFilter();
        window.SetDateFrom(Variant::FromDate(Today() - 400));
        window.SetDateTo(Variant::FromDate(Today()));
        window.LoadLedger();
    }
    // The time of day is cut off, which leaves a whole day number. Ranges can then run from the
    // first day up to, but not including, the last day plus 1, and so take in entries written at
    // any hour.
    static lw::TDateTime Today() { return std::floor(lw::Today()); }
    int Entry(const char* description)
    {
        // Finds an entry of the demo data by its exact description. If several entries share it,
        // the lowest id is taken.
        return Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_GJ_HEADERS WHERE DESCRIPTION = :D"), {QString::fromLatin1(description)}).ToInt();
    }
    int EntryOfCheck(const char* number)
    {
        // The entry behind a check, found by the check's number. The tests use it instead of fixed
        // ids, so they do not depend on how the demo database numbers its entries.
        return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)})
            .ToInt();
    }
    // Runs the action through the application's event delivery, so errors reach the handler.
    static void Click(QAction* action)
    {
        // An action answers a shortcut event by activating itself, and sendEvent passes the event
        // through the application's notify. A direct call of trigger() goes round that path, and
        // an exception from the slot would come up in the test itself. Tests that expect an error
        // use this helper; the others use trigger().
        QShortcutEvent shortcut(QKeySequence(Qt::Key_F12), 0);
        QApplication::sendEvent(action, &shortcut);
    }
    bool SettingsExist()
    {
        // Reads through the data provider of the running session, so the test calls Start before
        // it asks.
        TEzRegistry registry(Manage().DataProvider());
        return registry.KeyExists(SettingsKey);
    }
};

TEST_F(MTLedgerWindowTest, AFirstStartShowsTodayAndTheSettingsComeBackNextTime)
{
    Start();
    // The key has to be missing at this point. If it were there already, the later check that
    // opening the window creates no key would prove nothing.
    ASSERT_FALSE(SettingsExist());
    auto window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMTLedger"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Master Transaction Ledger"));
    EXPECT_FALSE(HasOwnValues(window->GeneralValues(), true));
    EXPECT_EQ(window->ShowPosted(), 0);
    EXPECT_EQ(window->edtDateFrom->Value(), Today());
    EXPECT_EQ(window->edtDateTo->Value(), Today());
    EXPECT_FALSE(SettingsExist()) << "read without creating the key";
    EXPECT_TRUE(window->btnCustomFilter->isEnabled());
    EXPECT_TRUE(window->miCustomFilter->isEnabled());
    // The window is not shown in this test, so isVisible would be false for every child.
    // isVisibleTo tells whether the panel would appear if the window did.
    EXPECT_FALSE(window->pnlFiltered->isVisibleTo(window.get()));

    // Today's live lines: the payroll accrual and the reversal of the office chair.
    const int lines = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                            " WHERE H.STATUS = 1 AND H.ENTRY_DATE >= :F AND H.ENTRY_DATE < :T"),
                             {Today(), Today() + 1})
                          .ToInt();
    // Pins the demo data before the fixed figures below are used. If the data changes, this line
    // fails first and explains why the count text and the total of 420 no longer fit.
    ASSERT_EQ(lines, 4);
    EXPECT_EQ(window->Rows(true)->RecordCount(), lines);
    EXPECT_TRUE(Column(*window, "DESCRIPTION").contains(QStringLiteral("Payroll taxes accrued")));
    EXPECT_EQ(window->CountText(), QStringLiteral("Total Transactions Count: 4"));
    // Both sides give the same sum because the lines shown belong to complete entries, and in each
    // of those the debits equal the credits.
    EXPECT_EQ(window->DebitTotal(true), Currency::FromInt(420));
    EXPECT_EQ(window->CreditTotal(true), Currency::FromInt(420));
    // Newest entry first.
    const QStringList ids = Column(*window, "OPERATION_ID");
    // Greater or equal, not greater: the lines of one entry share its id, so the first and the
    // last row could carry the same number.
    EXPECT_GE(ids.first().toInt(), ids.last().toInt());

    window->SetCheckNumber(QStringLiteral("1001"));
    // click() emits the clicked signal as a user's click would, which setChecked does not do. The
    // window therefore takes up the new state through its own handler.
    window->rbPosted->click();
    EXPECT_EQ(window->ShowPosted(), 1);
    EXPECT_TRUE(window->pnlFiltered->isVisibleTo(window.get()));
    // Destroying the window is what saves the settings: the key was missing while it was open and
    // must exist right after.
    window.reset();
    ASSERT_TRUE(SettingsExist());

    window = Open();
    EXPECT_EQ(window->GeneralValues().CheckNumber.ToString(), QStringLiteral("1001"));
    EXPECT_EQ(window->ShowPosted(), 1);
    EXPECT_TRUE(window->rbPosted->isChecked());
    EXPECT_EQ(window->edtDateFrom->Value(), Today());
    // The values of the last call show that the restored check number was already in place when
    // the reopened window loaded its lines, and was not merely put back into the control
    // afterwards.
    EXPECT_EQ(LastValues(QStringLiteral("ae_mtl_filter")).value(QStringLiteral("check_number")).ToString(), QStringLiteral("1001"));
}

// Each case fills the dialog, then looks at three things: which conditions went to the procedure,
// whether the window marks itself as filtered, and what the grid shows. The range of 400 days
// stays the same throughout, so a difference in the rows comes from the condition alone.
TEST_F(MTLedgerWindowTest, TheSimpleFilterSendsWhatItsControlsHold)
{
    Start();
    auto window = Open();
    Wide(*window);
    const int landlord = Person("V-LANDLD");
    const int rentBill = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt();
    // One way of filling the dialog and its result. The names in sent must stand in the order in
    // which they were sent, because the lists are compared as they are. The check runs after the
    // dialog has closed and the grid is loaded.
    struct Case {
        const char* name;
        std::function<void(TfrmSimpleFilter&)> fill;
        QStringList sent;   // the filter's names sent (beyond dates, show_posted and the company)
        std::function<void()> check;
    };
    const QString proc = QStringLiteral("ae_mtl_filter");
    const Case cases[] = {
        {"nothing set: 0.001 is no amount condition", [](TfrmSimpleFilter&) {}, {}, [&] {
             // More than 20 lines show that the untouched amount fields did not narrow the result.
             EXPECT_GT(window->Rows(true)->RecordCount(), 20);
         }},
        {"a check number", [](TfrmSimpleFilter& d) { d.edtCheckNo->setText(QStringLiteral("1001")); }, {"check_number"}, [&] {
             const QStringList checks = Column(*window, "CHECK_NUMBER");
             // Without this line the next one would pass on an empty grid, as 0 matches equal 0
             // lines. An ASSERT leaves just the lambda it stands in, so the remaining cases still
             // run.
             ASSERT_FALSE(checks.isEmpty());
             EXPECT_EQ(checks.count(QStringLiteral("1001")), checks.size());
         }},
        {"a person with its kind", [&](TfrmSimpleFilter& d) { SetComboValue(d.cbPerson, landlord); }, {"person_id", "person_type"}, [&] {
             // The test sets the person's id and nothing else, so the kind V that is sent has to
             // come from the entry chosen in the combo box.
             EXPECT_EQ(LastValues(proc).value(QStringLiteral("person_type")).ToString(), QStringLiteral("V"));
             const QStringList names = Column(*window, "NAME");
             ASSERT_FALSE(names.isEmpty());
             EXPECT_EQ(names.count(QStringLiteral("Riverside Properties")), names.size());
         }},
        {"an entry with its grouped entries",
         [&](TfrmSimpleFilter& d) {
             // The number goes in first because the box for grouped entries is disabled while the
             // entry number is empty.
             d.edtEntryNo->setText(QString::number(rentBill));
             EXPECT_TRUE(d.cbxShowGroupedEntries->isEnabled());
             d.cbxShowGroupedEntries->setChecked(true);
         },
         {"entry_no", "show_grouped"}, [&] {
             // Several lines share one entry, and removeDuplicates keeps the first of each id in
             // its place. The bill for the rent is grouped with the entry of check 1001, and that
             // entry is listed ahead of it.
             QStringList ids = Column(*window, "OPERATION_ID");
             ids.removeDuplicates();
             EXPECT_EQ(ids, (QStringList{QString::number(EntryOfCheck("1001")), QString::number(rentBill)}));
         }},
        {"a debit amount", [](TfrmSimpleFilter& d) { d.edtDebit->SetValue(Currency::FromInt(1850)); }, {"debit"}, [&] {
             const QStringList debits = Column(*window, "DEBIT_AMOUNT");
             ASSERT_FALSE(debits.isEmpty());
             // The text is turned back into an amount before comparing, so the number of decimals
             // shown makes no difference.
             for (const QString& d : debits)
                 EXPECT_EQ(Variant(d).ToCurrency(), Currency::FromInt(1850));
         }},
        {"void entries only", [](TfrmSimpleFilter& d) { d.cbxShowVoid->setChecked(true); }, {"show_void"}, [&] {
             QStringList ids = Column(*window, "OPERATION_ID");
             ids.removeDuplicates();
             // The demo data holds one void entry within the range, so the list comes down to a
             // single id once its repeated lines are merged.
             EXPECT_EQ(ids, QStringList{QString::number(Entry("Payroll taxes accrued twice"))});
         }},
        {"an operation type", [](TfrmSimpleFilter& d) { SetComboValue(d.cbOperType, QStringLiteral("JR")); }, {"operation_type"}, [&] {
             const QStringList types = Column(*window, "OPER_TYPE");
             ASSERT_FALSE(types.isEmpty());
             EXPECT_EQ(types.count(QStringLiteral("JR")), types.size());
         }},
    };
    // Names that count as conditions. The dates, the posted state and the company go along with
    // each call and are left out of the comparison, while a condition sent by mistake, such as
    // account_type, is caught.
    const QStringList filterNames = {"account_id", "check_number", "ref_number", "person_id", "person_type", "entry_no", "show_grouped",
                                     "debit",      "credit",       "operation_type", "account_type", "custom_filter", "show_void"};
    for (const Case& c : cases) {
        // A QPointer turns null by itself when its object is deleted. It can therefore be read
        // after the click without touching a dialog that no longer exists.
        QPointer<QDialog> shown;
        // The handler has to be queued before the click. The dialog runs inside the click, and
        // control comes back to the test after the handler has closed it.
        Dialogs().Queue([&](QDialog& dialog) {
            shown = &dialog;
            auto& filter = static_cast<TfrmSimpleFilter&>(dialog);
            EXPECT_EQ(filter.windowTitle(), QStringLiteral("Simple Filter"));
            // The dialog opens with the values of the case before, so it is emptied first. The box
            // for void entries is unticked on its own, which keeps one case from leaking into the
            // next.
            filter.RemoveFilterClick();
            filter.cbxShowVoid->setChecked(false);
            c.fill(filter);
            filter.btnSetFilter->click();
        });
        window->btnSimpleFilter->click();
        EXPECT_TRUE(shown.isNull()) << c.name << ": the dialog is freed";
        QStringList sent;
        for (const QString& name : LastSent(proc))
            if (filterNames.contains(name))
                sent << name;
        EXPECT_EQ(sent, c.sent) << c.name;
        // The panel is visible exactly when a condition was sent. The date range by itself does
        // not mark the ledger as filtered, as the first case with its empty list shows.
        EXPECT_EQ(window->pnlFiltered->isVisibleTo(window.get()), !c.sent.isEmpty()) << c.name;
        c.check();
    }
    // The dialog comes with the view's values.
    Dialogs().Queue([&](QDialog& dialog) {
        auto& filter = static_cast<TfrmSimpleFilter&>(dialog);
        // The last case left the operation type JR behind, so the reopened dialog has to show it.
        // Either the text or the value of the combo box may prove it.
        EXPECT_TRUE(filter.cbOperType->currentText().contains(QStringLiteral("Journal"), Qt::CaseInsensitive)
                    || GetComboValue(filter.cbOperType).ToString() == QLatin1String("JR"));
        filter.btnCancel->click();
    });
    window->btnSimpleFilter->click();
    EXPECT_EQ(window->GeneralValues().OperationType.ToString(), QStringLiteral("JR"));
}

TEST_F(MTLedgerWindowTest, AnEntryNumberMustBeAnIntegerBeforeTheDialogCloses)
{
    Start();
    auto window = Open();
    Dialogs().Queue([&](QDialog& dialog) {
        auto& filter = static_cast<TfrmSimpleFilter&>(dialog);
        // The box for grouped entries follows the mere presence of text. With "12a" it is already
        // enabled, although that number will be refused when the dialog is about to close.
        EXPECT_FALSE(filter.cbxShowGroupedEntries->isEnabled());
        filter.edtEntryNo->setText(QStringLiteral("12a"));
        EXPECT_TRUE(filter.cbxShowGroupedEntries->isEnabled());
        filter.cbxShowGroupedEntries->setChecked(true);
        // Cancel goes through the same check as the filter button, so neither closes the dialog
        // while the number is invalid. The box count must grow by one each time, which shows that
        // each click brought its own warning and the text is not left over from the first.
        for (QPushButton* button : {filter.btnCancel, filter.btnSetFilter}) {
            const size_t before = Boxes().Shown().size();
            button->click();
            ASSERT_EQ(Boxes().Shown().size(), before + 1);
            EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
            EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Entry number should be integer."));
            EXPECT_EQ(filter.result(), 0) << "the dialog stays open";
        }
        // Emptying the field makes the number valid again, since blank means no condition, and it
        // also unticks the grouped box, which has no entry to work on. After that Cancel can close
        // the dialog.
        filter.edtEntryNo->clear();
        EXPECT_FALSE(filter.cbxShowGroupedEntries->isEnabled());
        EXPECT_FALSE(filter.cbxShowGroupedEntries->isChecked());
        filter.btnCancel->click();
    });
    window->btnSimpleFilter->click();
    EXPECT_TRUE(window->GeneralValues().EntryNo.IsNull());
}

TEST_F(MTLedgerWindowTest, TheAccountPageOpensTheAccountFilterAndEachChoiceLoadsItsLines)
{
    Start();
    auto window = Open();
    // The start date alone is moved. The end stays at today, the value a first start gives it.
    window->SetDateFrom(Variant::FromDate(Today() - 400));
    window->LoadLedger();
    // Counted before the page changes, so that the comparison after the Cancel shows that no
    // ledger query ran in between.
    const int generalCalls = Calls(QStringLiteral("ae_mtl_filter"));
    // With no account chosen yet, changing to the account page opens the dialog at once, so its
    // handler must be waiting before the page is switched.
    Dialogs().Queue([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Account Filter"));
        static_cast<TfrmAccountFilter&>(dialog).btnCancel->click();
    });
    window->pcMTLView->setCurrentIndex(1);
    EXPECT_FALSE(window->AccountFilterChosen());
    // A null set means this view has not been loaded. That differs from a load that finds no line,
    // which leaves a set with its fields and no records.
    EXPECT_EQ(window->Rows(false), nullptr);
    EXPECT_EQ(Calls(QStringLiteral("ae_mtl_filter")), generalCalls);
    EXPECT_TRUE(window->gbAccFilter->isVisibleTo(window.get()));
    EXPECT_FALSE(window->miPrint->isVisible());

    struct Case {
        int helpId;
        const char* account;   // the row's ACCOUNT; nullptr: the first row of the kind
        const char* field;     // every line shown has this value in it ...
        QString value;         // ... or, for NAME, a person of that kind
    };
    // One row of each sort: a whole kind of person, an account type, a single person and a single
    // account. The ids of the person and the account are looked up, since they depend on the
    // database.
    const Case cases[] = {
        {1, nullptr, "person_type", "V"},
        {5, "Bank", "account_type", "B"},
        {7, "Alder Street Bakery", "person_id", QString::number(Person("C-ALDER"))},
        {10, "1010 - Operating Checking", "account_id", QString::number(Account("1010"))},
    };
    for (const Case& c : cases) {
        Dialogs().Queue([&](QDialog& dialog) {
            auto& filter = static_cast<TfrmAccountFilter&>(dialog);
            lw::db::RecordSet* rows = filter.Rows();
            ASSERT_TRUE(rows);
            int found = 0;
            // Record numbers start at 1, so 0 is free to mean not found. The loop stops at the
            // first fitting row, which is what the case without an account text relies on.
            for (int i = 0; i < rows->RecordCount() && !found; ++i) {
                rows->SetRecNo(i + 1);
                if (rows->FieldByName(QStringLiteral("HELPID")).Value().ToInt() == c.helpId
                    && (!c.account || rows->FieldByName(QStringLiteral("ACCOUNT")).Value().ToString() == QLatin1String(c.account)))
                    found = i + 1;
            }
            ASSERT_GT(found, 0) << c.helpId;
            // MoveToRow is given the same number, counted from 1, that SetRecNo was given in the
            // search.
            filter.MoveToRow(found);
            filter.btnSetFilter->click();
        });
        window->btnAccountFilter->click();
        ASSERT_TRUE(window->AccountFilterChosen());
        EXPECT_EQ(LastValues(QStringLiteral("ae_mtl_filter")).value(QLatin1String(c.field)).ToString(), c.value) << c.helpId;
        ASSERT_TRUE(window->HasRows(false)) << c.helpId;
        if (c.helpId == 5) {
            for (const QString& type : Column(*window, "ACC_TYPE"))
                EXPECT_EQ(type, QStringLiteral("B"));
        } else if (c.helpId == 10) {
            for (const QString& name : Column(*window, "ACCOUNT_NAME"))
                EXPECT_EQ(name, QStringLiteral("1010 - Operating Checking"));
        } else if (c.helpId == 7) {
            for (const QString& name : Column(*window, "NAME"))
                EXPECT_EQ(name, QStringLiteral("Alder Street Bakery"));
        }
    }
    EXPECT_EQ(window->edtAccFilterName->text(), QStringLiteral("1010 - Operating Checking"));
    // Totals equal the shown lines, counted apart.
    const int64_t debits = Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(L.DEBIT), 0) AS INTEGER) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H"
                                                  " ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1 AND L.ACCOUNT_ID = :A"
                                                  " AND H.ENTRY_DATE >= :F AND H.ENTRY_DATE < :T"),
                                   {Account("1010"), Today() - 400, Today() + 1})
                                .ToInt64();
    // Amounts are stored as whole numbers scaled by 10000, so that 1850.00 is 18500000. The sum
    // from the query therefore has to go in through FromRaw; FromInt would give a total ten
    // thousand times too large.
    EXPECT_EQ(window->DebitTotal(false), Currency::FromRaw(debits));
    Currency shown;
    // A line that has no debit shows blank text here and is skipped, so the sum runs over the
    // amounts that are really displayed.
    for (const QString& debit : Column(*window, "DEBIT_AMOUNT"))
        if (!debit.isEmpty())
            shown += Variant(debit).ToCurrency();
    EXPECT_EQ(window->DebitTotal(false), shown);

    // Unticking a kind hides its rows; the headers stay; the ticks are kept for next time.
    Dialogs().Queue([](QDialog& dialog) {
        auto& filter = static_cast<TfrmAccountFilter&>(dialog);
        EXPECT_EQ(filter.lbFilter->item(3)->text(), QStringLiteral("All Employee"));
        // The codes stand in the order of the list items. Item 3, the employees, has code "4", and
        // item 0, unticked next, has code "1", which is the type the loop below must no longer
        // find.
        EXPECT_EQ(filter.Codes().mid(0, 6), (QStringList{"1", "2", "3", "4", "$", "?"}));
        filter.SetTicked(0, false);
        lw::db::RecordSet* rows = filter.Rows();
        bool vendor = false, header = false;
        for (int i = 0; i < rows->RecordCount(); ++i) {
            rows->SetRecNo(i + 1);
            const QString type = rows->FieldByName(QStringLiteral("TYPE")).Value().ToString();
            vendor = vendor || type == QLatin1String("1");
            header = header || type == QLatin1String("0");
        }
        EXPECT_FALSE(vendor);
        EXPECT_TRUE(header);
        // The dialog is left with Cancel and yet the ticks are checked in the settings afterwards:
        // they are stored either way, unlike the choice of a row.
        filter.btnCancel->click();
    });
    window->btnAccountFilter->click();
    {
        TEzRegistry registry(Manage().DataProvider());
        ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
        Variant digits;
        registry.ReadValue(QStringLiteral("AccFilter"), digits);
        // The first digit belongs to the unticked item and the next four to ticked ones. Only the
        // start is compared, so the number of items that follow is left open.
        EXPECT_TRUE(digits.ToString().startsWith(QStringLiteral("01111"))) << digits.ToString().toStdString();
    }
    Dialogs().Queue([](QDialog& dialog) {
        auto& filter = static_cast<TfrmAccountFilter&>(dialog);
        EXPECT_EQ(filter.lbFilter->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(filter.lbFilter->item(1)->checkState(), Qt::Checked);
        filter.btnCancel->click();
    });
    window->btnAccountFilter->click();
    // Back on the general page: print comes back, the account group goes.
    window->pcMTLView->setCurrentIndex(0);
    EXPECT_TRUE(window->miPrint->isVisible());
    EXPECT_FALSE(window->gbAccFilter->isVisibleTo(window.get()));
}

TEST_F(MTLedgerWindowTest, TheMenuFollowsTheRowAndTheLogRight)
{
    // The bookkeepers lose the log right.
    Exec(QStringLiteral("DELETE FROM AE_SE_GROUP_RIGHTS WHERE RIGHT_ID IN (SELECT ID FROM AE_SE_RIGHTS WHERE NAME = 'View Operation Log')"
                        " AND GROUP_ID IN (SELECT ID FROM AE_SE_GROUPS WHERE NAME = 'Bookkeepers')"));
    // The same steps run in two sessions. The right is taken from the group before the first
    // login, so the expected letters differ by L alone: the administrator keeps it, the bookkeeper
    // does not.
    for (const char* login : {"admin", "bookkeeper"}) {
        Start(QString::fromLatin1(login));
        auto window = Open();
        Wide(*window);
        const bool admin = QLatin1String(login) == QLatin1String("admin");
        struct Case {
            const char* field;
            QString value;
            const char* enabled;   // L log, P print, V void, R reverse, G go to source
        };
        // Three rows of the demo data stand for the rules tested above: an invoice, which can be
        // neither voided nor reversed here, a posted entry, which can be reversed but not voided,
        // and an unposted check, which allows both.
        const Case cases[] = {
            {"OPER_TYPE", "IN", "LPG"},
            {"OPERATION_ID", QString::number(Entry("Payroll taxes accrued")), "LPRG"},
            {"CHECK_NUMBER", "1002", "LPVRG"},
        };
        // The popup handler is called directly, as no menu is opened here. It works out the
        // actions for the row that is current at that moment, so a row has to be selected before
        // this runs.
        const auto enabled = [&] {
            window->pmGridPopup();
            QString letters;
            for (const auto& [letter, action] : {std::pair{'L', window->miOperationLog}, std::pair{'P', window->miPrint},
                                                 std::pair{'V', window->miVoid}, std::pair{'R', window->miReverse},
                                                 std::pair{'G', window->miGoToSource}})
                if (action->isEnabled())
                    letters += QLatin1Char(letter);
            return letters;
        };
        for (const Case& c : cases) {
            // If the row were missing, the selection would stay where it was and the menu would be
            // compared for the wrong entry, so the test stops here instead.
            ASSERT_GE(Select(*window, c.field, c.value), 0) << c.value.toStdString();
            QString expected = QLatin1String(c.enabled);
            if (!admin)
                expected.remove(QLatin1Char('L'));
            EXPECT_EQ(enabled(), expected) << login << " " << c.value.toStdString();
        }
        // Void entries listed: neither void nor reverse.
        window->ResetFilter();
        Dialogs().Queue([](QDialog& dialog) {
            auto& filter = static_cast<TfrmSimpleFilter&>(dialog);
            filter.cbxShowVoid->setChecked(true);
            filter.btnSetFilter->click();
        });
        window->btnSimpleFilter->click();
        ASSERT_GT(window->Rows(true)->RecordCount(), 0);
        // There are lines, so printing and going to the source stay on, while void and reverse are
        // off because the view lists void entries.
        EXPECT_EQ(enabled(), admin ? QStringLiteral("LPG") : QStringLiteral("PG"));
        // No line: nothing but the filters.
        window->SetCheckNumber(QStringLiteral("no such check"));
        window->LoadLedger();
        EXPECT_EQ(enabled(), QString());
        // The window goes before the session ends, because its destruction writes the settings and
        // needs the session's database for that.
        window.reset();
        LogOff();
    }
}

TEST_F(MTLedgerWindowTest, ALedgerWithNoLineShowsZeroTotalsAndNoCount)
{
    Start();
    auto window = Open();
    window->SetCheckNumber(QStringLiteral("no such check"));
    window->LoadLedger();
    EXPECT_FALSE(window->HasRows(true));
    // The load found nothing, but the set is there and knows its fields. Code that looks up a
    // column can still do so with no rows.
    ASSERT_TRUE(window->Rows(true));
    EXPECT_EQ(window->Rows(true)->RecordCount(), 0);
    EXPECT_TRUE(window->Rows(true)->FindField(QStringLiteral("OPERATION_ID")));
    EXPECT_EQ(window->DebitTotal(true), Currency());
    // With no line the count text is empty rather than a text with a zero.
    EXPECT_EQ(window->CountText(), QString());
    EXPECT_TRUE(window->btnRemoveFilter->isEnabled());
    // Removing the filter loads the ledger again with today's dates, for which the demo data has
    // lines, and the button switches itself off because nothing is left to remove.
    window->btnRemoveFilter->click();
    EXPECT_FALSE(window->btnRemoveFilter->isEnabled());
    EXPECT_TRUE(window->HasRows(true));
    // The window grabs as drawn (colours, ticks, footer) without fault.
    window->resize(1100, 420);
    // grab() paints the widget into a pixmap even if it was not shown, so the drawing code for
    // cells and footer really runs. The size leaves room for the rows and columns to be drawn.
    EXPECT_FALSE(window->grab().isNull());
}

TEST_F(MTLedgerWindowTest, VoidIsRefusedForDepositedAndClearedEntriesAndVoidsAfterYes)
{
    // An unposted payment that was deposited, and an unposted check that was cleared.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = NULL WHERE ID = :I"), {EntryOfCheck("5120")});
    Start();
    // A clearing refers to a reconciliation, so an existing one is taken from the demo data for
    // the row inserted next.
    const int reconciliation = Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'RA'")).ToInt();
    Exec(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID) VALUES (:O, :R)"), {EntryOfCheck("1002"), reconciliation});
    auto window = Open();
    Wide(*window);
    // Taken after the test has made its own changes, so a later difference can come from the
    // window alone.
    const QString digest = Digest();
    struct Case {
        const char* check;
        const char* text;
    };
    // Both refusals come without a question first, which is why no answer is queued. The box shown
    // last has to carry the reason and not the question whether to void.
    for (const Case& c : {Case{"5120", "You cannot void deposited operation."}, Case{"1002", "You cannot void cleared operation."}}) {
        ASSERT_GE(Select(*window, "CHECK_NUMBER", QLatin1String(c.check)), 0);
        window->miVoid->trigger();
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Void Operation"));
        EXPECT_EQ(Boxes().Last().Text, QLatin1String(c.text));
    }
    EXPECT_EQ(Digest(), digest);

    Exec(QStringLiteral("DELETE FROM AE_CLEARINGS WHERE OPERATION_ID = :O"), {EntryOfCheck("1002")});
    // Taken afresh, because the books have been changed by the test itself since the first digest.
    const QString uncleared = Digest();
    ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
    // The answer has to be queued before the action runs, since the question is asked and answered
    // within trigger().
    Boxes().QueueAnswer(mrNo);
    window->miVoid->trigger();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Do you really want to void selected operation?"));
    EXPECT_EQ(Boxes().Last().Buttons, mbYes | mbNo);
    EXPECT_EQ(Digest(), uncleared);
    // The row is selected again, so the second try does not depend on where the first one left the
    // current row.
    ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
    Boxes().QueueAnswer(mrYes);
    window->miVoid->trigger();
    // Status 0 marks the entry as void; live entries have 1. The entry stays in its table, but it
    // leaves the list because void entries are not being shown.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM AE_GJ_HEADERS WHERE ID = :I"), {EntryOfCheck("1002")}).ToInt(), 0);
    EXPECT_FALSE(Column(*window, "CHECK_NUMBER").contains(QStringLiteral("1002")));
    ExpectLedgerSound();
}

TEST_F(MTLedgerWindowTest, AReversedEntryIsRefusedAndReversingItsReversalRestoresIt)
{
    Start();
    auto window = Open();
    Wide(*window);
    const int original = Entry("Office chair filed as supplies");
    // The two entries point at each other: the original names its reversal in REVERSED_BY, and a
    // reversal names its original in REVERSAL_OF. The query further down uses the second link to
    // find the new entry.
    const int reversal = Scalar(QStringLiteral("SELECT REVERSED_BY FROM AE_GJ_HEADERS WHERE ID = :I"), {original}).ToInt();
    // A null would turn into 0 here, so this makes sure that the original has really been reversed
    // before the refusal is tested.
    ASSERT_GT(reversal, 0);
    const QString digest = Digest();
    ASSERT_GE(Select(*window, "OPERATION_ID", QString::number(original)), 0);
    Boxes().QueueAnswer(mrYes);
    window->miReverse->trigger();
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Reverse Entry"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot reverse this entry because it already has been reversed.\r\n"
                                                  "If you want to restore entry you should make reverse on its last reverse entry."));
    EXPECT_EQ(Digest(), digest);

    ASSERT_GE(Select(*window, "OPERATION_ID", QString::number(reversal)), 0);
    Boxes().QueueAnswer(mrYes);
    window->miReverse->trigger();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Do you really want to reverse selected entry?"));
    // The chain nets to the original on the supplies account.
    const int64_t net = Scalar(QStringLiteral("SELECT CAST(SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)) AS INTEGER) FROM AE_GJ_LINES L"
                                               " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1 AND L.ACCOUNT_ID = :A"
                                               " AND (H.ID IN (:O, :R) OR H.REVERSAL_OF = :R2)"),
                                {Account("5300"), original, reversal, reversal})
                             .ToInt64();
    // Worked through: the original puts 240 on the account, its reversal takes 240 away, and the
    // reversal of that puts 240 back, so 240 remains. Without the third entry the sum would be 0.
    EXPECT_EQ(Currency::FromRaw(net), Currency::FromInt(240));
    EXPECT_GT(window->Rows(true)->RecordCount(), 0);
    ExpectLedgerSound();
}

TEST_F(MTLedgerWindowTest, ClosedPeriodsAndFailuresLeaveTheBooksAsTheyWere)
{
    Start();
    auto window = Open();
    Wide(*window);
    const QString digest = Digest();
    // A failing procedure: the error reaches the handler, nothing is written.
    for (const char* procedure : {"ae_br_void_entry", "ae_br_reverse_entry"}) {
        // The hook is asked with the procedure's name and the number of the call. It makes the
        // first call of the named procedure fail and lets others pass, so the loading of the
        // ledger is not disturbed.
        FailHook = [procedure](const QString& name, int call) { return name == QLatin1String(procedure) && call == 1; };
        const bool isVoid = QLatin1String(procedure) == QLatin1String("ae_br_void_entry");
        ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
        Boxes().QueueAnswer(mrYes);
        // Sent as an event and not by trigger(), since the error has to arrive in the
        // application's handler, where Errors() collects it.
        Click(isVoid ? window->miVoid : window->miReverse);
        ASSERT_FALSE(Errors().isEmpty()) << procedure;
        EXPECT_TRUE(Errors().last().contains(QLatin1String(procedure))) << Errors().last().toStdString();
        EXPECT_EQ(Digest(), digest) << procedure;
    }
    // The hook must be gone before the second part, or a failing procedure could hide whether the
    // warning about the date stops the action.
    FailHook = {};
    // Closed periods: both stop at the fiscal-date warning.
    UseFiscalYears();
    Exec(QStringLiteral("UPDATE AE_FISCAL_PERIODS SET STATUS = 'C'"));
    // The fiscal years and the closed periods have been written since the first digest, so the
    // books are measured again from here.
    const QString closed = Digest();
    for (QAction* action : {window->miVoid, window->miReverse}) {
        ASSERT_GE(Select(*window, "CHECK_NUMBER", QStringLiteral("1002")), 0);
        action->trigger();
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Unavailable Date"));
    }
    EXPECT_EQ(Digest(), closed);
}

TEST_F(MTLedgerWindowTest, TheLogShowsTheEntrysRowsAndPrintSendsTheWindowsFilter)
{
    Start();
    // Switched on before the window opens, so that printing goes to the real report manager, which
    // is confirmed further down by the cast.
    UseRealReports();
    auto window = Open();
    Wide(*window);
    const int entry = EntryOfCheck("1001");
    ASSERT_GE(Select(*window, "OPERATION_ID", QString::number(entry)), 0);
    // The number of log rows is counted straight from the table, and must be above zero, or an
    // empty log window would pass as well.
    const int logRows = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CHANGE_LOG WHERE OPERATION_ID = :O"), {entry}).ToInt();
    ASSERT_GT(logRows, 0);
    Dialogs().Queue([&](QDialog& dialog) {
        auto& log = static_cast<TfrmOperLog&>(dialog);
        EXPECT_EQ(log.windowTitle(), QStringLiteral("Operation Log"));
        ASSERT_TRUE(log.Rows());
        EXPECT_EQ(log.Rows()->RecordCount(), logRows);
        // As the default button it answers the Enter key, so the log can be closed from the
        // keyboard.
        EXPECT_TRUE(log.btnClose->isDefault());
        log.btnClose->click();
    });
    window->miOperationLog->trigger();
    EXPECT_EQ(Dialogs().Shown().back().Title, QStringLiteral("Operation Log"));

    window->SetCheckNumber(QStringLiteral("1001"));
    // The condition has a leading blank and one before the closing bracket. The comparison below
    // expects it to arrive exactly like this, so nothing on the way may trim or rewrite it.
    const QString custom = QStringLiteral(" (gjd.DEBIT_AMOUNT IS NOT NULL )");
    window->SetCustomFilter(custom, QStringLiteral("OPERATION_ID DESC"));
    window->LoadLedger();
    ASSERT_TRUE(dynamic_cast<TReportManager*>(Manage().ReportManager()));
    // Printing starts here but ends later, in the event loop. The wait that follows gives up after
    // 200 rounds of up to 20 milliseconds each, so a report that does not run makes the test fail
    // instead of hang.
    Click(window->miPrint);
    // The report is built through the event loop.
    for (int i = 0; i < 200 && LastValues(QStringLiteral("de_report_master_transaction_ledger")).isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Errors are looked at first, so a report that failed while being built is named here and does
    // not just appear as a missing call.
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    const QHash<QString, Variant> sent = LastValues(QStringLiteral("de_report_master_transaction_ledger"));
    ASSERT_FALSE(sent.isEmpty()) << "the report's source ran";
    EXPECT_EQ(sent.value(QStringLiteral("check_number")).ToString(), QStringLiteral("1001"));
    EXPECT_EQ(sent.value(QStringLiteral("custom_filter")).ToString(), custom);
    // The report gets its dates as text in month, day, year order, not as day numbers.
    EXPECT_EQ(sent.value(QStringLiteral("dt_from")).ToString(), lw::FormatMDY(Today() - 400));
    EXPECT_EQ(sent.value(QStringLiteral("dt_to")).ToString(), lw::FormatMDY(Today()));
    EXPECT_EQ(sent.value(QStringLiteral("show_posted")).ToInt(), 0);
    // No account type may come along, because the printed page is the general view and no account
    // was chosen.
    EXPECT_FALSE(sent.contains(QStringLiteral("account_type")));
    // Built in a report window under the report's caption (this test has no MDI area to hold it).
    std::unique_ptr<QWidget> form;
    // With no parent to hold it, the form is found among the top-level widgets. The test takes it
    // over and frees it at the end.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TReportForm*>(widget))
            form.reset(widget);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Master Transaction Ledger"));
}

TEST_F(MTLedgerWindowTest, TheManagersEntryFilterAndInstanceTextsFilterAsTypedValues)
{
    Start();
    auto window = Open();
    // From here the window is driven through its interface, as a caller that does not know the
    // concrete class would do it. The window itself is used just to read the results.
    ILedgerWindow& remote = *window;
    const int rentBill = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'")).ToInt();
    // As the manager's ShowLedgerAt does it.
    remote.ShowFirstPage();
    remote.ResetFilter();
    remote.SetEntryNo(rentBill);
    // This has the effect of the dialog's box for grouped entries: the bill brings the entry of
    // its check along, so two ids are expected although one number was set.
    remote.SetEntryFilter(true);
    remote.SetDateFrom(Variant::FromDate(Today() - 60));
    remote.SetDateTo(Variant::FromDate(Today()));
    remote.LoadLedger();
    QStringList ids = Column(*window, "OPERATION_ID");
    ids.removeDuplicates();
    EXPECT_EQ(ids, (QStringList{QString::number(EntryOfCheck("1001")), QString::number(rentBill)}));
    EXPECT_EQ(window->edtDateFrom->Value(), Today() - 60);

    // Texts as the instance messages send them filter as the typed values do.
    remote.ResetFilter();
    // Dates and the amount are given as text this time. They have to be turned into the same
    // conditions as the typed values, or the two loads would show different lines.
    remote.SetDateFrom(lw::SerialToDate(Today() - 60).toString(QStringLiteral("MM/dd/yyyy")));
    remote.SetDateTo(lw::SerialToDate(Today()).toString(QStringLiteral("MM/dd/yyyy")));
    remote.SetCredit(QStringLiteral("1850.00"));
    remote.LoadLedger();
    const QStringList asTexts = Column(*window, "OPERATION_ID");
    remote.ResetFilter();
    remote.SetDateFrom(Variant::FromDate(Today() - 60));
    remote.SetDateTo(Variant::FromDate(Today()));
    remote.SetCredit(Currency::FromInt(1850));
    remote.LoadLedger();
    // Two empty lists would be equal as well, so the first load has to have found something.
    EXPECT_FALSE(asTexts.isEmpty());
    EXPECT_EQ(Column(*window, "OPERATION_ID"), asTexts);
}

TEST_F(MTLedgerWindowTest, TheProceduresRefuseForeignConditionsAndAnswerTheirSetsInOrder)
{
    Start();
    lw::db::RecordSetPtr set;
    Variant result;
    // The refusal comes from the procedure itself, without a window in between, so it holds for a
    // caller that passes its own condition text.
    EXPECT_EQ(lw::test::RaisedText([&] {
                  Gateway().OpenProc(set, QStringLiteral("ae_mtl_filter"), QStringLiteral("custom_filter"), {QStringLiteral("1=1")}, result);
              }),
              QStringLiteral("Custom filter: invalid condition."));
    // No line: the two totals first, then the empty lines.
    Gateway().OpenProc(set, QStringLiteral("ae_mtl_filter"), QStringLiteral("check_number"), {QStringLiteral("none")}, result);
    ASSERT_TRUE(set);
    // Two fields identify this first set as the totals. The lines have to be fetched as the next
    // set of the same call, and a reader that expects them first would get the totals instead.
    EXPECT_EQ(set->FieldCount(), 2);
    lw::db::RecordSetPtr next;
    Gateway().NextRecordset(set.get(), next);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->IsEmpty());
    EXPECT_TRUE(next->FindField(QStringLiteral("EFFECTING_ACCOUNT_TYPE")));
    // The report answers every line of the company, lines first.
    Gateway().OpenProc(set, QStringLiteral("de_report_master_transaction_ledger"), QStringLiteral("company_id"), {QStringLiteral("1")},
                       result);
    ASSERT_TRUE(set);
    // No dates were given, so the report covers the whole range, and its first set holds the
    // lines. That order is the reverse of the ledger's own procedure, where the totals come first.
    EXPECT_EQ(set->RecordCount(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1"))
                  .ToInt());
    // The account choices: every kind with its header.
    Gateway().OpenProc(set, QStringLiteral("ae_mtl_account_filter"), QString(), {}, result);
    ASSERT_TRUE(set);
    // A set keeps each kind once, however many persons or accounts there are. The value 0 belongs
    // to the header rows, which are counted apart.
    QSet<int> kinds;
    int headers = 0;
    for (set->First(); !set->Eof(); set->Next()) {
        kinds.insert(set->FieldByName(QStringLiteral("HELPID")).Value().ToInt());
        headers += set->FieldByName(QStringLiteral("TYPE")).Value().ToString() == QLatin1String("0") ? 1 : 0;
    }
    EXPECT_EQ(headers, 6);
    // Needs at least one customer, vendor, other person, employee and account in the demo data,
    // since a kind made of single rows is missing when it has none.
    EXPECT_EQ(kinds, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// ---- The custom filter through the ledger window ----

class MTLedgerCustomFilterTest : public MTLedgerWindowTest {
protected:
    using Fill = std::function<void(TfrmCustomFilter&)>;

    static void Choose(QComboBox* combo, const char* text)
    {
        // findText gives -1 for a missing text. The test fails there before the index is set,
        // because -1 would silently clear the choice. The text has to match exactly, including
        // upper and lower case.
        const int index = combo->findText(QLatin1String(text));
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
    }
    static void Condition(TfrmCustomFilter& dialog, const char* field, const char* condition)
    {
        // The field goes first: choosing one clears the condition, so the other order would lose
        // it.
        Choose(dialog.cbField, field);
        Choose(dialog.cbCondition, condition);
    }
    // Opens the dialog from the ledger's menu, starting from no choice, and sets the filter.
    static void Custom(TfrmMTLedger& window, const Fill& fill)
    {
        Dialogs().Queue([&](QDialog& dialog) {
            auto& filter = static_cast<TfrmCustomFilter&>(dialog);
            // The window keeps its dialog from one opening to the next, so the choices left from
            // the last time have to be cleared before the new ones are made.
            filter.btnRemoveFilterClick();
            fill(filter);
            filter.btnSetFilter->click();
            // A refused filter leaves the dialog open. The failure is reported with the text of
            // the last box, and Cancel then closes the dialog, because the call that opened it
            // would not return otherwise.
            EXPECT_FALSE(filter.isVisible()) << Boxes().Last().Text.toStdString();
            if (filter.isVisible())
                filter.btnCancel->click();
        });
        window.miCustomFilter->trigger();
    }
    static QStringList Sorted(QStringList list)
    {
        // Sorted as text, so "10" comes before "9". That does no harm, as both sides of a
        // comparison are sorted in the same way and repeated ids are kept.
        list.sort();
        return list;
    }
    // The entry of each live line of the last 400 days the condition over l (line) and h
    // (entry) finds, written apart from the ledger.
    QStringList LineEntries(const QString& condition)
    {
        QStringList ids;
        // The condition stands in brackets, so an OR inside it cannot reach past the status and
        // the dates. An entry is returned once for each of its lines that fits, which makes the
        // list comparable with the rows of the grid.
        lw::db::RecordSetPtr set = lw::test::Open(
            *FOwner, QStringLiteral("SELECT h.ID FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.STATUS = 1"
                                    " AND h.ENTRY_DATE >= :F AND h.ENTRY_DATE < :T AND (")
                         + condition + QLatin1Char(')'),
            {Today() - 400, Today() + 1});
        for (set->First(); !set->Eof(); set->Next())
            ids << set->Fields(0).Value().ToString();
        return Sorted(ids);
    }
    // A vendor check with a quote in its reference, written at noon of the day; its entry.
    int QuotedReferenceCheck(lw::TDateTime day)
    {
        Variant result;
        // The names are parted by semicolons and the values follow in the same order, so a name
        // added here needs its value in the same place. Adding 0.5 to the day gives noon.
        Gateway().ExecProc(QStringLiteral("ae_br_write_check"),
                           QStringLiteral("branch_id;login_id;type;bank_account_id;account_id;pay_to_the_order_id;check_number;"
                                          "reference_no;entry_date;amount;memo"),
                           {1, 1, QStringLiteral("V"), Account("1010"), Account("2100"), Person("V-OFFICE"), QStringLiteral("1077"),
                            QStringLiteral("O'Neil 7"), Variant::FromDate(day + 0.5), Currency::FromString(QStringLiteral("61.20")),
                            QStringLiteral("Toner")},
                           result);
        return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE REFERENCE_NO = :R"), {QStringLiteral("O'Neil 7")})
            .ToInt();
    }
};

TEST_F(MTLedgerCustomFilterTest, AQuotedReferenceAndWholeDaysFindTheirLines)
{
    Start();
    const lw::TDateTime day = Today() - 30;
    // Written before the window opens, so the first load over the wide range already includes it.
    const int check = QuotedReferenceCheck(day);
    ASSERT_GT(check, 0);
    ExpectLedgerSound();
    auto window = Open();
    Wide(*window);
    EXPECT_TRUE(window->btnCustomFilter->isEnabled());
    EXPECT_TRUE(window->miCustomFilter->isEnabled());

    Custom(*window, [](TfrmCustomFilter& d) {
        Condition(d, "Reference Number", "Equal to");
        d.edtRef->setText(QStringLiteral("O'Neil 7"));
    });
    // The quote is doubled in both places. The reference is looked for in the entry itself and,
    // for entries of type CR, also in the check register.
    EXPECT_EQ(LastValues(QStringLiteral("ae_mtl_filter")).value(QStringLiteral("custom_filter")).ToString(),
              QStringLiteral(" ((gjh.SOURCE_NUMBER = 'O''Neil 7' or (gjh.SOURCE_TYPE ='CR' and cr.REFERENCE_NO = 'O''Neil 7')))"));
    // The same id appears twice because both lines of the check, the bank side and the other
    // account, belong to the entry that was found.
    EXPECT_EQ(Column(*window, "OPERATION_ID"), (QStringList{QString::number(check), QString::number(check)}));
    EXPECT_TRUE(window->pnlFiltered->isVisibleTo(window.get()));

    // A day matches its lines whatever their time; its opposite every other line.
    Custom(*window, [&](TfrmCustomFilter& d) {
        Condition(d, "Entry Date", "Equal to");
        d.edtDate->SetValue(day);
    });
    const QStringList onTheDay = Sorted(Column(*window, "OPERATION_ID"));
    EXPECT_TRUE(onTheDay.contains(QString::number(check)));
    // The check was written at noon, so comparing with the plain day number would miss it. The
    // expected range runs from the day up to the start of the next one. The format with no
    // decimals writes the day as a plain whole number into the SQL.
    EXPECT_EQ(onTheDay, LineEntries(QStringLiteral("h.ENTRY_DATE >= %1 AND h.ENTRY_DATE < %2").arg(QString::number(day, 'f', 0), QString::number(day + 1, 'f', 0))));
    Custom(*window, [&](TfrmCustomFilter& d) {
        Condition(d, "Entry Date", "Not equal to");
        d.edtDate->SetValue(day);
    });
    const QStringList otherDays = Sorted(Column(*window, "OPERATION_ID"));
    EXPECT_FALSE(otherDays.contains(QString::number(check)));
    EXPECT_EQ(otherDays, LineEntries(QStringLiteral("h.ENTRY_DATE < %1 OR h.ENTRY_DATE >= %2").arg(QString::number(day, 'f', 0), QString::number(day + 1, 'f', 0))));
    // The two conditions divide the lines: none may be lost and none counted twice, so the two
    // sizes add up to the number of lines in the range.
    EXPECT_EQ(onTheDay.size() + otherDays.size(), LineEntries(QStringLiteral("1 = 1")).size());
}

TEST_F(MTLedgerCustomFilterTest, ConditionsJoinedByOrGiveTheUnionAndByAndTheIntersection)
{
    Start();
    auto window = Open();
    Wide(*window);
    // Builds the filling step for two joined conditions. The parts are captured by value, because
    // the returned function is stored in a case and runs after this call is over. The box for
    // multiple conditions is ticked first, as the add button is disabled without it, and the join
    // is chosen before the second add, since it becomes part of the entry being added.
    const auto multiple = [](bool orJoin, const std::function<void(TfrmCustomFilter&)>& first,
                             const std::function<void(TfrmCustomFilter&)>& second) {
        return [=](TfrmCustomFilter& d) {
            d.cbxMultiple->setChecked(true);
            first(d);
            d.btnAdd->click();
            (orJoin ? d.rbOr : d.rbAnd)->setChecked(true);
            second(d);
            d.btnAdd->click();
            EXPECT_EQ(d.lbMultiFilter->count(), 2);
        };
    };
    // The amount is typed with a thousands separator, which the dialog has to read as 1850. In the
    // stored form that is 18500000, the figure in the expected SQL.
    const auto rent = [](TfrmCustomFilter& d) {
        Condition(d, "Debit Amt", "Equal to");
        d.edtDebit->setText(QStringLiteral("1,850.00"));
    };
    const auto journal = [](TfrmCustomFilter& d) {
        Condition(d, "Source", "Equal to");
        SetComboValue(d.cbOperType, QStringLiteral("JR"));
    };
    const auto checking = [this](TfrmCustomFilter& d) {
        Condition(d, "Account No.", "Equal to");
        SetComboValue(d.cbAccount, Account("1010"));
    };
    const auto above = [](TfrmCustomFilter& d) {
        Condition(d, "Credit Amt", "Greater than");
        d.edtCredit->setText(QStringLiteral("500"));
    };
    // The same condition in two forms: the steps in the dialog, and SQL written by hand over the
    // tables. The amounts in the SQL are in stored form, so 500 becomes 5000000.
    struct Case {
        const char* name;
        Fill fill;
        QString sql;
    };
    const Case cases[] = {
        {"rent or journal", multiple(true, rent, journal), "l.DEBIT = 18500000 OR h.OPERATION_TYPE = 'JR'"},
        {"checking and above 500", multiple(false, checking, above),
         QStringLiteral("l.ACCOUNT_ID = %1 AND l.CREDIT > 5000000").arg(Account("1010"))},
    };
    for (const Case& c : cases) {
        Custom(*window, c.fill);
        const QStringList shown = Sorted(Column(*window, "OPERATION_ID"));
        EXPECT_FALSE(shown.isEmpty()) << c.name;
        EXPECT_EQ(shown, LineEntries(c.sql)) << c.name;
    }
    // The union is more than either part, the intersection less.
    EXPECT_LT(LineEntries(QStringLiteral("l.ACCOUNT_ID = %1 AND l.CREDIT > 5000000").arg(Account("1010"))).size(),
              LineEntries(QStringLiteral("l.ACCOUNT_ID = %1").arg(Account("1010"))).size());
    // Shows that the data can tell the joins apart: if no rent line lay outside the journal
    // entries, a wrong join might give the same list.
    EXPECT_GT(LineEntries(QStringLiteral("l.DEBIT = 18500000 OR h.OPERATION_TYPE = 'JR'")).size(),
              LineEntries(QStringLiteral("h.OPERATION_TYPE = 'JR'")).size());
}

TEST_F(MTLedgerCustomFilterTest, TheSortTextOrdersTheGridWhileTheCustomFilterHolds)
{
    Start();
    auto window = Open();
    Wide(*window);
    // Asking for an empty credit leaves lines that carry a debit, so the column used for sorting
    // is filled in the rows compared below.
    Custom(*window, [](TfrmCustomFilter& d) {
        Condition(d, "Credit Amt", "Empty");
        d.cbxSort->setChecked(true);
        Choose(d.cbSortField, "Debit Amt");
        d.rbDescending->setChecked(true);
    });
    EXPECT_EQ(window->Rows(true)->Sort().trimmed(), QStringLiteral("DEBIT_AMOUNT DESC"));
    // Read as amounts and not as text, since in text order "900" would stand above "1850" and a
    // correct order would look wrong.
    const auto debits = [&] {
        QVector<Currency> amounts;
        for (const QString& text : Column(*window, "DEBIT_AMOUNT"))
            amounts << Variant(text).ToCurrency();
        return amounts;
    };
    QVector<Currency> shown = debits();
    ASSERT_GT(shown.size(), 3);
    // Going through the list backwards has to give rising amounts, which means falling ones from
    // the top. The next line makes sure the amounts are not all equal, because then any order
    // would pass.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_LT(shown.last(), shown.first());
    // A refresh keeps the order; a simple filter drops the custom filter and its order.
    window->Refresh();
    EXPECT_EQ(debits(), shown);
    // The simple filter is set without changing anything in it, so losing the custom filter comes
    // from the use of this dialog and not from a new condition.
    Dialogs().Queue([](QDialog& dialog) { static_cast<TfrmSimpleFilter&>(dialog).btnSetFilter->click(); });
    window->btnSimpleFilter->click();
    EXPECT_TRUE(window->GeneralValues().CustomFilter.IsNull());
    EXPECT_TRUE(window->Rows(true)->Sort().isEmpty());
}

TEST_F(MTLedgerCustomFilterTest, TheDialogRefusesIncompleteConditionsAndKeepsItsChoices)
{
    Start();
    auto window = Open();
    Wide(*window);
    const int calls = Calls(QStringLiteral("ae_mtl_filter"));
    // Clicks and expects exactly one new warning. Counting the boxes matters, because the text of
    // an earlier warning could otherwise be taken for the new one.
    const auto refused = [](TfrmCustomFilter& d, QPushButton* button, const char* text) {
        const size_t before = Boxes().Shown().size();
        button->click();
        ASSERT_EQ(Boxes().Shown().size(), before + 1);
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
        EXPECT_EQ(Boxes().Last().Text, QLatin1String(text));
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    };
    Dialogs().Queue([&](QDialog& dialog) {
        auto& d = static_cast<TfrmCustomFilter&>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Custom Filter"));
        EXPECT_TRUE(d.btnSetFilter->isDefault());
        EXPECT_EQ(d.cbField->count(), 10);
        EXPECT_FALSE(d.lbMultiFilter->isEnabled());
        EXPECT_FALSE(d.cbSortField->isEnabled());
        EXPECT_EQ(d.edtDate->Value(), Today());
        // Choosing a field shows its editor and clears the condition.
        Condition(d, "Debit Amt", "Equal to");
        EXPECT_EQ(d.pnlValue->currentWidget(), d.edtDebit);
        EXPECT_EQ(d.cbCondition->count(), 8);
        Choose(d.cbField, "Check Number");
        EXPECT_EQ(d.pnlValue->currentWidget(), d.edtCheckNo);
        // The condition chosen for the amount does not carry over to the new field. That is why
        // setting the filter is refused a few lines down although a condition had been picked
        // before.
        EXPECT_EQ(d.cbCondition->currentIndex(), -1);
        // A text field offers one condition more than an amount: Contains, at the end of the list.
        EXPECT_EQ(d.cbCondition->count(), 9);
        EXPECT_EQ(d.cbCondition->itemText(8), QStringLiteral("Contains"));
        refused(d, d.btnSetFilter, "You should enter correct condition.");
        d.cbxMultiple->setChecked(true);
        EXPECT_TRUE(d.lbMultiFilter->isEnabled());
        // With multiple conditions on, the list counts and not the field above it, so an empty
        // list is refused with a text of its own.
        refused(d, d.btnSetFilter, "You should add conditions in multiple filter.");
        Choose(d.cbField, "Name");
        Choose(d.cbCondition, "Equal to");
        refused(d, d.btnAdd, "You should enter person name.");
        EXPECT_EQ(d.lbMultiFilter->count(), 0);
        // Changed choices, then Cancel.
        Condition(d, "Check Number", "Contains");
        d.edtCheckNo->setText(QStringLiteral("10"));
        d.btnAdd->click();
        d.rbOr->setChecked(true);
        Condition(d, "Entry No.", "Greater than");
        d.edtEntryNo->setText(QStringLiteral("3"));
        d.btnAdd->click();
        // The list shows wording for the user, with the join in front of the entry. The SQL that
        // belongs to it is kept apart in FragmentLines, so both have to be kept in step when an
        // entry is added or removed.
        EXPECT_EQ(d.lbMultiFilter->item(1)->text(), QStringLiteral(" OR 'Entry No.' > 3"));
        d.cbxSort->setChecked(true);
        d.rbDescending->setChecked(true);
        d.btnCancel->click();
    });
    window->miCustomFilter->trigger();
    EXPECT_EQ(Calls(QStringLiteral("ae_mtl_filter")), calls) << "Cancel returns nothing";
    EXPECT_TRUE(window->GeneralValues().CustomFilter.IsNull());
    // The dialog outlives its closing. Its address is kept so that the next opening can be checked
    // to bring back the same object.
    TfrmCustomFilter* kept = window->CustomFilterDialog();
    ASSERT_TRUE(kept);

    Dialogs().Queue([&](QDialog& dialog) {
        auto& d = static_cast<TfrmCustomFilter&>(dialog);
        EXPECT_EQ(&d, kept) << "one dialog for the window's life";
        // The choices survived the Cancel.
        EXPECT_EQ(d.cbField->currentText(), QStringLiteral("Entry No."));
        EXPECT_EQ(d.edtEntryNo->text(), QStringLiteral("3"));
        EXPECT_TRUE(d.cbxMultiple->isChecked());
        EXPECT_TRUE(d.rbDescending->isChecked());
        ASSERT_EQ(d.lbMultiFilter->count(), 2);
        // The entry number becomes a plain comparison, while a check number also has to limit the
        // source type to CR, because the column it is looked up in is not used for checks alone.
        EXPECT_EQ(d.FragmentLines(), (QStringList{"gjh.SOURCE_NUMBER LIKE'%10%' and gjh.SOURCE_TYPE ='CR'", " OR gjh.OPERATION_ID >3"}));
        // The first entry stays while another exists; the second goes.
        d.lbMultiFilter->setCurrentRow(0);
        // The first entry has no join in front of it. If it were removed while the second stays,
        // the condition would begin with OR.
        d.btnRemove->click();
        EXPECT_EQ(d.lbMultiFilter->count(), 2);
        d.lbMultiFilter->setCurrentRow(1);
        d.btnRemove->click();
        ASSERT_EQ(d.lbMultiFilter->count(), 1);
        EXPECT_EQ(d.lbMultiFilter->item(0)->text(), QStringLiteral("'Check Number' Contains '10'"));
        EXPECT_EQ(d.FragmentLines().size(), 1);
        // Remove Filter clears every choice and keeps the dialog open.
        d.btnRemoveFilter->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.cbField->currentIndex(), -1);
        EXPECT_EQ(d.cbCondition->currentIndex(), -1);
        EXPECT_TRUE(d.edtEntryNo->text().isEmpty());
        EXPECT_TRUE(d.edtCheckNo->text().isEmpty());
        // An empty amount is held as the special value NoAmount and not as zero, so zero remains
        // an amount that can be asked for.
        EXPECT_EQ(d.edtDebit->Value(), TfrmSimpleFilter::NoAmount);
        EXPECT_FALSE(d.cbxMultiple->isChecked());
        EXPECT_FALSE(d.btnAdd->isEnabled());
        EXPECT_FALSE(d.cbxSort->isChecked());
        EXPECT_TRUE(d.rbAscending->isChecked());
        EXPECT_EQ(d.cbSortField->currentIndex(), -1);
        EXPECT_EQ(d.lbMultiFilter->count(), 0);
        EXPECT_TRUE(d.FragmentLines().isEmpty());
        // Nothing chosen: no custom condition.
        d.btnSetFilter->click();
        // With no field chosen the dialog accepts and closes, giving an empty condition. This
        // differs from the refusal above, where a field was chosen without its condition.
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.ConditionFragment().isEmpty());
    });
    // The window is given a filter of its own first, so that its disappearance after the dialog
    // shows that the empty choice really replaced something.
    window->SetCustomFilter(QStringLiteral(" (gjd.DEBIT_AMOUNT IS NOT NULL)"), QStringLiteral("OPERATION_ID DESC"));
    window->miCustomFilter->trigger();
    EXPECT_TRUE(window->GeneralValues().CustomFilter.IsNull()) << "the filter was reset and no condition set";
    EXPECT_FALSE(LastSent(QStringLiteral("ae_mtl_filter")).contains(QStringLiteral("custom_filter")));
    EXPECT_FALSE(window->pnlFiltered->isVisibleTo(window.get()));
}

TEST_F(MTLedgerCustomFilterTest, AForeignConditionIsRefusedAndTheLedgerKeepsItsRows)
{
    Start();
    auto window = Open();
    Wide(*window);
    const QStringList before = Column(*window, "OPERATION_ID");
    const QString digest = Digest();
    window->SetCustomFilter(QStringLiteral(" (gjh.ENTRY_DATE = '01/01/2024'); DELETE FROM AE_GJ_LINES"), QStringLiteral("OPERATION_ID DESC"));
    // Setting the text does not raise the error; the refusal comes when the ledger is loaded. It
    // has to be caught by the application's handler, so the refresh is sent as an event.
    Click(window->miRefresh);
    ASSERT_FALSE(Errors().isEmpty());
    EXPECT_TRUE(Errors().last().contains(QStringLiteral("Custom filter: invalid condition."))) << Errors().last().toStdString();
    // The failed load must not empty the grid: the rows from the last good load stay on show, and
    // the digest confirms that no part of the text was carried out.
    EXPECT_EQ(Column(*window, "OPERATION_ID"), before);
    EXPECT_EQ(Digest(), digest);
}

}  // namespace
