// The write check window on the demo database: the checks before writing, the two
// write paths, a failing line that writes nothing, stay open, view and edit modes.
#include "TransactionsFixture.h"

#include "transactions/banking/BankingSupport.h"
#include "transactions/checks/WriteCheckRules.h"
#include "transactions/checks/frmWriteCheck.h"

#include "controls/combos/EZComboBoxEx.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "shell/manage/Manage.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// Helpers for driving the real window and reading the result back from the database. The tests
// fill controls and grid rows, press OK, then compare register rows and ledger lines with the demo
// data's account numbers.
class WriteCheckTest : public LoggedInTransactionsTest {
protected:
    // Hides the fixture's version to return the ID as text, which is the form the combo helpers
    // take. ChooseAccount needs a number, so its callers add toInt().
    QString Account(const char* number) { return TransactionsTest::Account(number).ToString(); }
    int Employee(const char* lastName)
    {
        return Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = :N"), {QString::fromLatin1(lastName)}).ToInt();
    }
    // Builds the window for a new check, -1 standing for no existing one. The caller owns it. It
    // is shown without a modal loop, so a test can press OK and then use isVisible() to tell a
    // save that closed the window from a refusal that left it open.
    std::unique_ptr<TfrmWriteCheck> NewWindow()
    {
        std::unique_ptr<TfrmWriteCheck> window(TfrmWriteCheck::CreateByID(FMain.get(), -1));
        window->cbxStayOpen->setChecked(false);   // the flag is kept between windows
        window->show();
        return window;
    }
    // Pass a null amount for an employee or payee: their amount field is disabled and takes its
    // value from the grid rows. A vendor check has no grid, so its amount is entered here.
    void Fill(TfrmWriteCheck& w, int person, const char* bank, const char* number, const char* amount)
    {
        SelectComboID(w.cbAccount, Account(bank));
        SelectComboID(w.cbPayTo, QString::number(person));
        w.edtCheckNo->setText(QString::fromLatin1(number));
        w.edtReferenceNo->setText(QStringLiteral("R-7"));
        w.edtMemo->setPlainText(QStringLiteral("Test check"));
        if (amount)
            w.edtAmount->SetValue(Currency::FromString(QString::fromLatin1(amount)));
    }
    // The order matters: Append makes the row that ChooseAccount and the two field writes fill in,
    // and Post completes it. A row left unposted is a separate case, covered by the test that
    // types into the cell.
    void AddRow(TfrmWriteCheck& w, const char* account, const char* amount, const char* description)
    {
        lw::db::MemTable& rows = *w.Rows();
        rows.Append();
        w.ChooseAccount(Account(account).toInt());
        rows.FieldByName(QStringLiteral("VALUE")).SetValue(Currency::FromString(QString::fromLatin1(amount)));
        rows.FieldByName(QStringLiteral("DESCRIPTION")).SetValue(QString::fromLatin1(description));
        rows.Post();
    }
    int Checks() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER")).ToInt(); }
    // Describes an entry as text so that a whole posting fits in one comparison. A line without a
    // debit counts as a credit. Sorting on "DEBIT IS NOT NULL" puts credits first because false
    // sorts before true, and the ID then keeps debits in the order written. Missing values become
    // '-', so "C 1010 - -" is a credit to 1010 with no effecting account and no person type.
    QString Lines(const Variant& operation)
    {
        // "side account effecting person" per line, credit first.
        return lw::test::Joined(*FOwner,
                                QStringLiteral("SELECT CASE WHEN l.DEBIT IS NULL THEN 'C' ELSE 'D' END || ' ' || a.ACCOUNT"
                                               " || ' ' || COALESCE(e.ACCOUNT, '-') || ' ' || COALESCE(l.SUBACCOUNT_TYPE, '-')"
                                               " FROM AE_GJ_LINES l JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                               " LEFT JOIN CHART_OF_ACCOUNTS e ON e.ACCOUNT_ID = l.EFFECTING_ACCOUNT_ID"
                                               " WHERE l.OPERATION_ID = :O ORDER BY l.DEBIT IS NOT NULL, l.ID"),
                                {operation});
    }
};

// Tests the rules alone, with no window: each case breaks a valid input in one or two places and
// names the message that must come back. Where two things are broken, the expected message shows
// which check runs first.
TEST_F(WriteCheckTest, TheChecksBeforeWritingComeInOrder)
{
    // The input that passes every check. Its bank account is 4 and its only row uses account 9;
    // they must differ, since a row on the bank account is refused.
    TWriteCheckInput ok;
    ok.CheckNumber = QStringLiteral("2001");
    ok.AccountID = QStringLiteral("4");
    ok.AccountStatus = 1;
    ok.PersonClass = QStringLiteral("CDEEmployee");
    ok.PersonID = QStringLiteral("12");
    ok.Amount = Currency::FromInt(50);
    ok.Date = lw::Today();
    ok.Rows = {{QStringLiteral("5400 - Wages"), 9, Currency::FromInt(50), QStringLiteral("E")}};
    const QString cannot = QStringLiteral("Cannot save changes.\r\n");
    // Makes a change that sets only the account type of the first row. The inner lambda copies the
    // pointer because it outlives this call; a reference to the parameter would dangle.
    const auto type = [](const char* code) { return [code](TWriteCheckInput& i) { i.Rows[0].AccType = QString::fromLatin1(code); }; };
    // Pairs of cases mark the limits: 0.0099 is refused as no amount while 0.01 passes, and type P
    // is accepted for an employee but refused for a payee. The vendor case puts bank account 4 in
    // the row and still passes, because rows are checked only for the other person classes.
    const struct Case {
        const char* name;
        std::function<void(TWriteCheckInput&)> change;
        const char* message;   // nullptr: accepted
    } cases[] = {
        {"valid", [](TWriteCheckInput&) {}, nullptr},
        {"empty number before all", [](TWriteCheckInput& i) { i.CheckNumber.clear(); i.AccountID.clear(); }, "Check number cannot be empty."},
        {"no bank account", [](TWriteCheckInput& i) { i.AccountID.clear(); i.PersonClass.clear(); }, "You should select account number."},
        {"inactive account", [](TWriteCheckInput& i) { i.AccountStatus = 0; }, "You can not choose inactive account."},
        {"no person", [](TWriteCheckInput& i) { i.PersonClass.clear(); i.Amount = Currency(); },
         "You should select person to whom is payment is to made."},
        {"0.0099", [](TWriteCheckInput& i) { i.Amount = Currency::FromString(QStringLiteral("0.0099")); }, "You should enter the amount of payment."},
        {"0.01", [](TWriteCheckInput& i) { i.Amount = Currency::FromString(QStringLiteral("0.01")); }, nullptr},
        {"no date", [](TWriteCheckInput& i) { i.Date = 0; }, "You should select correct date."},
        {"empty account row before the rest", [](TWriteCheckInput& i) { i.Rows[0].Account.clear(); i.Rows[0].Value = Variant::Null(); },
         "You should fill 'Account' column."},
        {"employee on payable", type("P"), nullptr},
        {"employee on receivable", type("R"), "You can not choose the 'Payable' or 'Receivable' Account for Payee."},
        {"payee on payable", [](TWriteCheckInput& i) { i.PersonClass = QStringLiteral("CDEPayee"); i.Rows[0].AccType = QStringLiteral("P"); },
         "You can not choose the 'Payable' or 'Receivable' Account for Payee."},
        {"payee on receivable", [](TWriteCheckInput& i) { i.PersonClass = QStringLiteral("CDEPayee"); i.Rows[0].AccType = QStringLiteral("R"); },
         "You can not choose the 'Payable' or 'Receivable' Account for Payee."},
        {"row amount cleared", [](TWriteCheckInput& i) { i.Rows[0].Value = Variant::Null(); }, "You should fill 'Amount' column correctly."},
        {"bank account in the grid", [](TWriteCheckInput& i) { i.Rows[0].AccountID = 4; }, "You cannot add the same account as bank account into grid."},
        {"a vendor's grid is not looked at", [](TWriteCheckInput& i) { i.PersonClass = QStringLiteral("CDEVendor"); i.Rows[0].AccountID = 4; },
         nullptr},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's damage cannot carry over into the next.
        TWriteCheckInput input = ok;
        c.change(input);
        const std::optional<TWriteCheckRefusal> refusal = CheckWriteCheck(input);
        // An empty result means accepted. Both sides are turned into text, so one comparison
        // covers acceptance and refusal, and a mismatch prints the message that did come back.
        EXPECT_EQ(refusal ? refusal->Text : QStringLiteral("(accepted)"), c.message ? cannot + QString::fromLatin1(c.message) : QStringLiteral("(accepted)"))
            << c.name;
    }
}

TEST_F(WriteCheckTest, AVendorCheckIsOneRegisterRowAndOneEntryFromTheBank)
{
    const int before = Checks();
    // Queued before the window is opened, because the call below returns only once the dialog is
    // done. The steps here therefore run while it is up, and the checks on the database come
    // after.
    Dialogs().Queue([&](QDialog& dialog) {
        auto& w = dynamic_cast<TfrmWriteCheck&>(dialog);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Write Check"));
        // 250 is the height without the grid; with the grid shown the other tests expect 417.
        EXPECT_EQ(w.height(), 250);
        w.cbxStayOpen->setChecked(false);
        w.edtCheckNo->setText(QStringLiteral("12345678901"));
        EXPECT_EQ(w.edtCheckNo->text(), QStringLiteral("1234567890"));   // the field takes ten
        Fill(w, Person("V-OFFICE"), "1010", "2001", "146.75");
        EXPECT_TRUE(w.grdTrans->isHidden());
        w.btnOK->click();
    });
    Manage().ShowWriteCheckForCheck(nullptr);
    // An assertion that stops the test, since the next line indexes the first entry.
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Dialogs().Shown()[0].Result, int(QDialog::Accepted));
    EXPECT_EQ(Checks(), before + 1);
    const Variant op = EntryOfCheck("2001");
    // The amount comes out in its stored form, in ten-thousandths: 146.75 * 10000 = 1467500. The
    // leading 1 shows that a new check is marked for printing unless the box is cleared.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TO_PRINT || '|' || REFERENCE_NO || '|' || AMOUNT || '|' || DESCRIPTION FROM AE_CHECK_REGISTER"
                                    " WHERE CHECK_NUMBER = '2001'"))
                  .ToString(),
              QStringLiteral("1|R-7|1467500|Test check"));
    // The debit is expected on the account held in the vendor's own record, so it is looked up
    // rather than written out here.
    const QString payable = Scalar(QStringLiteral("SELECT a.ACCOUNT FROM AE_PERSONS p JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = p.ACCOUNT_ID"
                                                  " WHERE p.CODE = 'V-OFFICE'"))
                                .ToString();
    // Keeps only side and account of the first two lines. From "C 1010 x y,D 2000 x y" the first
    // part gives "C 1010", and the text after the comma gives "D 2000". The effecting account and
    // person type are not compared.
    EXPECT_EQ(Lines(op).section(QLatin1Char(' '), 0, 1) + QLatin1Char(',') + Lines(op).section(QLatin1Char(','), 1).section(QLatin1Char(' '), 0, 1),
              QStringLiteral("C 1010,D ") + payable);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(WriteCheckTest, AnEmployeeOrPayeeCheckIsACreditAndADebitPerRow)
{
    // Each debit names bank account 1010 as its effecting account and ends in E for the employee
    // or O for the payee. The credit names 5300 when that is the only row, and '-' when there are
    // two debits.
    const struct Case {
        const char* number;
        bool payee;
        int rows;
        const char* lines;
    } cases[] = {
        {"2101", false, 2, "C 1010 - -,D 5400 1010 E,D 5300 1010 E"},
        {"2102", true, 1, "C 1010 5300 -,D 5300 1010 O"},
    };
    for (const Case& c : cases) {
        auto w = NewWindow();
        Fill(*w, c.payee ? Person("O-ELLIS") : Employee("Raman"), "1010", c.number, nullptr);
        EXPECT_FALSE(w->grdTrans->isHidden());
        EXPECT_EQ(w->height(), 417);
        EXPECT_FALSE(w->edtAmount->isEnabled());
        if (c.rows == 2)
            AddRow(*w, "5400", "300", "Wages");
        AddRow(*w, "5300", "25.50", "Stamps");
        // The total follows the rows without anyone typing it: 300 + 25.50 = 325.50, or 25.50 for
        // the single row.
        EXPECT_EQ(w->edtAmount->Value(), c.rows == 2 ? Currency::FromString(QStringLiteral("325.50")) : Currency::FromString(QStringLiteral("25.50")));
        w->btnOK->click();
        // The window closes on success because NewWindow cleared the stay open box.
        EXPECT_FALSE(w->isVisible()) << c.number;
        EXPECT_EQ(Lines(EntryOfCheck(c.number)), QString::fromLatin1(c.lines)) << c.number;
    }
    EXPECT_TRUE(BooksAgree());
}

// Covers an amount still being edited when OK is pressed: the first press must take the typed
// value into the row and the total, then save, with no complaint about an empty amount.
TEST_F(WriteCheckTest, TheFirstOKAfterTheOnlyAmountIsTypedSaves)
{
    auto w = NewWindow();
    ShowActive(*w);
    Fill(*w, Employee("Raman"), "1010", "2150", nullptr);
    // No Post follows, on purpose: the row is still being edited when the button is pressed.
    w->Rows()->Append();
    w->ChooseAccount(Account("5300").toInt());
    TypeInCell(*w->grdTrans, 0, QStringLiteral("Amount"), QStringLiteral("25.50"));
    // Sends press and release events to the button, as a user's mouse would; click() would skip
    // them and call the button directly.
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    // The text after << is evaluated only when the check fails, so Last() is not asked for a box
    // when none was shown.
    EXPECT_TRUE(Boxes().Shown().empty()) << Boxes().Last().Text.toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AMOUNT FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '2150'")).ToCurrency(),
              Currency::FromString(QStringLiteral("25.50")));
    EXPECT_TRUE(BooksAgree());
}

TEST_F(WriteCheckTest, AFailingLineWritesNothingWarnsAndKeepsTheEntries)
{
    auto w = NewWindow();
    Fill(*w, Employee("Raman"), "1010", "2201", nullptr);
    AddRow(*w, "5400", "300", "Wages");
    AddRow(*w, "5300", "20", "Stamps");
    // A row whose amount is not above 0 keeps the row, empty.
    AddRow(*w, "5200", "-4", "Refund");
    w->btnOK->click();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot save changes.\r\nYou should fill 'Amount' column correctly."));
    // Removes the refused refund row, leaving two good rows worth 300 + 20.
    w->Rows()->Last();
    w->Rows()->Delete();

    // Taken after the refused attempt and just before the failing one, so any difference later
    // comes from the failed write alone.
    const QString digest = AllTablesDigest();
    // Fails on call 2 rather than the first, so part of the check has already been processed when
    // the error comes. The equal digest below then shows that this part was undone too.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_write_check_ep_detail") && call == 2; };
    w->btnOK->click();
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
    EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("Cannot save changes.\r\n")));
    EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("failed on purpose"))) << Boxes().Last().Text.toStdString();
    EXPECT_EQ(AllTablesDigest(), digest);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Rows()->RecordCount(), 2);
    EXPECT_EQ(w->edtCheckNo->text(), QStringLiteral("2201"));
    EXPECT_EQ(w->edtAmount->Value(), Currency::FromInt(320));

    // With the failure lifted, the same window saves on the next OK without anything being entered
    // again, and the number 2201 is still free to use.
    FailHook = {};
    w->btnOK->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Lines(EntryOfCheck("2201")), QStringLiteral("C 1010 - -,D 5400 1010 E,D 5300 1010 E"));
    EXPECT_TRUE(BooksAgree());
}

TEST_F(WriteCheckTest, StayOpenClearsForTheNextCheckAndTheLastBankAccountIsKept)
{
    auto w = NewWindow();
    // Reverses what NewWindow set, since this test needs the window to survive the save.
    w->cbxStayOpen->setChecked(true);
    w->cbxToPrint->setChecked(false);
    Fill(*w, Employee("Raman"), "1020", "2301", nullptr);
    AddRow(*w, "5400", "10", "Wages");
    w->btnOK->click();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT TO_PRINT FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '2301'")).ToInt(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->edtCheckNo->text().isEmpty());
    // Only requires a new number, not a particular one.
    EXPECT_NE(w->edtCheckNo->text(), QStringLiteral("2301"));
    EXPECT_TRUE(w->edtReferenceNo->text().isEmpty());
    EXPECT_TRUE(w->edtMemo->toPlainText().isEmpty());
    EXPECT_EQ(w->cbPayTo->GetSelectedObject(), nullptr);
    EXPECT_EQ(w->edtAmount->Value(), Currency());
    EXPECT_TRUE(w->Rows()->IsEmpty());
    EXPECT_EQ(w->lBalance->text(), QStringLiteral("$0.00"));
    // The bank account is the one choice carried over to the next check, along with the cleared
    // print box; payee, amount, rows and texts start empty.
    EXPECT_EQ(ComboID(w->cbAccount), Account("1020"));
    EXPECT_FALSE(w->cbxToPrint->isChecked());
    EXPECT_FALSE(w->grdTrans->isHidden());
    // Destroyed before the next window is built, so the account found there cannot come from a
    // window still open.
    w.reset();

    // Reopened: the account used last, with its balance.
    w = NewWindow();
    EXPECT_EQ(ComboID(w->cbAccount), Account("1020"));
    EXPECT_FALSE(w->lBalance->text().isEmpty());
    // Unlike the stay open flag, the print box is not remembered: it was cleared above and is
    // ticked again in a new window.
    EXPECT_TRUE(w->cbxToPrint->isChecked());
    w.reset();
    // An account the combo does not offer (no bank account) selects none.
    {
        // Overwrites the remembered account directly. The block ends the registry object before
        // the next window is opened and reads the setting.
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Check"), false));
        registry.WriteValue(QStringLiteral("LastAccount"), Account("4100"));
    }
    w = NewWindow();
    EXPECT_EQ(w->cbAccount->GetSelectedObject(), nullptr);
}

TEST_F(WriteCheckTest, AWrittenCheckIsShownReadOnlyWithPrintOnlyWhenItIsToPrint)
{
    const struct Case {
        const char* number;
        int toPrint;
        bool grid;
    } cases[] = {{"1002", 1, true}, {"1004", 0, false}};
    for (const Case& c : cases) {
        // Sets the flag explicitly, so the case does not depend on how the demo data happens to
        // mark the check.
        Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = :P WHERE CHECK_NUMBER = :N"), {c.toPrint, QString::fromLatin1(c.number)});
        std::unique_ptr<TfrmWriteCheck> w(TfrmWriteCheck::CreateByID(FMain.get(), CheckID(c.number)));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Check Details"));
        // The window is never shown here, so isVisible() would be false for every control.
        // isHidden() still tells which ones were hidden deliberately.
        EXPECT_EQ(w->btnOK->isHidden(), c.toPrint == 0) << c.number;
        EXPECT_EQ(w->btnOK->text(), QStringLiteral("&Print"));
        EXPECT_EQ(w->edtCheckNo->text(), QString::fromLatin1(c.number));
        EXPECT_TRUE(w->edtCheckNo->isReadOnly());
        EXPECT_FALSE(w->cbAccount->isEnabled());
        EXPECT_FALSE(w->cbxToPrint->isEnabled());
        EXPECT_EQ(ComboID(w->cbAccount), Account("1010"));
        EXPECT_EQ(w->grdTrans->isHidden(), !c.grid) << c.number;
        EXPECT_EQ(w->height(), c.grid ? 417 : 250);
    }
    std::unique_ptr<TfrmWriteCheck> wages(TfrmWriteCheck::CreateByID(FMain.get(), CheckID("1002")));
    EXPECT_EQ(ComboID(wages->cbPayTo), QString::number(Employee("Oyelaran")));
    // Stops the test if the row is missing, because the next line reads a field from it.
    ASSERT_EQ(wages->Rows()->RecordCount(), 1);
    EXPECT_TRUE(wages->Rows()->FieldByName(QStringLiteral("ACCOUNT")).AsString().startsWith(QStringLiteral("5400 - ")));
    EXPECT_EQ(wages->edtAmount->Value(), Currency::FromInt(1400));
}

TEST_F(WriteCheckTest, EditModeChangesTheHeaderAndNothingElse)
{
    // The ID is looked up first, as the number it is found by changes to 1002A during the test.
    const int id = CheckID("1002");
    // Gathers the register columns that an edit must leave alone. It is run before and after, by
    // ID, so the changed number does not matter.
    const auto others = [&] {
        return Scalar(QStringLiteral("SELECT AMOUNT || '|' || TO_PRINT || '|' || SUBACCOUNT_ID || '|' || BANK_ACCOUNT FROM AE_CHECK_REGISTER WHERE ID = :I"),
                      {id})
            .ToString();
    };
    const QString before = others();
    const QString lines = Lines(EntryOfCheck("1002"));
    // Yesterday with no time of day: floor drops the fraction of the date value. A whole day can
    // be compared exactly with the date read back.
    const lw::TDateTime day = std::floor(lw::Today()) - 1;
    Dialogs().Queue([&](QDialog& dialog) {
        auto& w = dynamic_cast<TfrmWriteCheck&>(dialog);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit Check Details"));
        // Passes if the amount is disabled or read-only; either one keeps the user from changing
        // it.
        EXPECT_FALSE(w.edtAmount->isEnabled() && !w.edtAmount->isReadOnly());
        EXPECT_FALSE(w.cbxToPrint->isEnabled());
        EXPECT_FALSE(w.cbPayTo->isEnabled());
        w.edtCheckNo->setText(QStringLiteral("1002A"));
        w.edtReferenceNo->setText(QStringLiteral("PAY-12"));
        w.edtDate->SetValue(day);
        w.edtMemo->setPlainText(QStringLiteral("Wages, week 50"));
        w.btnOK->click();
    });
    EXPECT_EQ(Manage().ShowWriteCheckByNumber(id), int(QDialog::Accepted));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CHECK_NUMBER || '|' || REFERENCE_NO || '|' || DESCRIPTION FROM AE_CHECK_REGISTER WHERE ID = :I"), {id})
                  .ToString(),
              QStringLiteral("1002A|PAY-12|Wages, week 50"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_CHECK_REGISTER WHERE ID = :I"), {id}).ToDate(), day);
    EXPECT_EQ(others(), before);
    // The entry is now found under the new number and its lines are the same as before, so the
    // edit did not post the check again with other accounts.
    EXPECT_EQ(Lines(EntryOfCheck("1002A")), lines);
    EXPECT_TRUE(BooksAgree());
}

}  // namespace
