// The bill dialog on the demo database, and the rules of its OK.
#include "TransactionsFixture.h"

#include "transactions/payments/BillRules.h"
#include "transactions/payments/frmBillEdit.h"

#include "controls/combos/EZComboBoxEx.h"
#include "engine/operations/AEBill.h"
#include "engine/operations/AEScheduledTask.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Checks the rules behind the bill dialog's OK, then the dialog itself on the demo database. The
// rule tests pass plain values and compare the refusal texts. The dialog tests fill a new bill
// through its controls and its lines table, click OK, and read the stored bill, ledger lines and
// schedule back with SQL. Start has to run before a dialog is made, and a refused or failed OK is
// expected to leave the dialog open.
Currency Money(const char* text)
{
    return Currency::FromString(QString::fromLatin1(text));
}

TEST(BillRules, OkIsRefusedWithTheFirstMissingValue)
{
    // A bill that passes the rules: it has a number, a person, a date, one complete line and an
    // amount due, and it is not scheduled, so its period is not asked about.
    const TBillValues good{.Number = QStringLiteral("B-1"), .HasPerson = true, .Date = 46000,
                           .Lines = {{7, Money("10")}}, .AmountDue = Money("10"), .Period = QLatin1Char('D')};
    EXPECT_FALSE(BillRefusal(good));
    const QString prefix = QStringLiteral("Cannot save changes.\r\n");
    struct Case { const char* name; std::function<void(TBillValues&)> change; const char* text; };
    // A number made of blanks counts as missing. The two schedule cases switch scheduling on
    // without choosing a day, which weekly and monthly periods both refuse.
    const Case cases[] = {
        {"number", [](auto& v) { v.Number = QStringLiteral(" "); }, "You should enter bill number."},
        {"person", [](auto& v) { v.HasPerson = false; }, "You should select person to whom is bill is to made."},
        {"payee account", [](auto& v) { v.NeedsPayerAccount = true; }, "You should select account payable."},
        {"date", [](auto& v) { v.Date = 0; }, "You should enter correct number."},
        {"account", [](auto& v) { v.Lines.push_back({Variant::Null(), Money("5")}); }, "You should fill 'Account' column."},
        {"amount", [](auto& v) { v.Lines.push_back({8, Variant::Null()}); }, "You should fill 'Amount' column correctly."},
        {"amount due", [](auto& v) { v.AmountDue = Currency(); }, "You should enter the amount due."},
        {"week days", [](auto& v) { v.Scheduled = true; v.Period = QLatin1Char('W'); }, "You should select day(s) of a week."},
        {"month days", [](auto& v) { v.Scheduled = true; v.Period = QLatin1Char('M'); }, "You should select day(s) of a month."},
    };
    for (const Case& c : cases) {
        // Starting from a fresh copy of the good bill keeps one case's change out of the next, so
        // the refusal can be traced to that change.
        TBillValues v = good;
        c.change(v);
        const std::optional<QString> refusal = BillRefusal(v);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(*refusal, prefix + QString::fromLatin1(c.text)) << c.name;
    }
    // Positions are written counting from 1, with two digits and a semicolon after each: the first
    // and fifth flags give "01;05;".
    EXPECT_EQ(PeriodNumbersText({true, false, false, false, true, false, false}), QStringLiteral("01;05;"));
    // A single expense line lends its account to the credit line. With two lines, 7 and 8, no one
    // account can stand for both and the result is null.
    EXPECT_EQ(CreditLineEffectiveAccount({{7, Money("1")}}).ToInt(), 7);
    EXPECT_TRUE(CreditLineEffectiveAccount({{7, Money("1")}, {8, Money("1")}}).IsNull());
}

class BillEditTest : public TransactionsTest {
protected:
    // Fills the dialog for the vendor V-LANDLD and shows it without saving. Every line is posted
    // to the table before the next is appended, so OK finds finished rows.
    std::unique_ptr<TfrmBillEdit> NewBill(const char* number, std::initializer_list<std::pair<const char*, const char*>> lines)
    {
        auto dialog = Make<TfrmBillEdit>(QStringLiteral("TfrmBillEdit"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edtBillNumber"))->setText(QString::fromLatin1(number));
        SetComboValue(dialog->findChild<TEZComboBoxEx*>(QStringLiteral("cbPayTo")), Person("V-LANDLD"));
        lw::db::MemTable& rows = *dialog->Lines();
        for (const auto& [account, amount] : lines) {
            rows.Append();
            rows.FieldByName(QStringLiteral("ACCOUNT_ID")).SetValue(Account(account));
            rows.FieldByName(QStringLiteral("VALUE")).SetValue(Money(amount));
            rows.FieldByName(QStringLiteral("DESCRIPTION")).SetValue(QStringLiteral("Line ") + QLatin1String(account));
            rows.Post();
        }
        dialog->show();
        return dialog;
    }
    // The click is handled before this returns, so callers can check the window and the database
    // straight away.
    static void Ok(QWidget& window) { window.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); }
    // The effective account of the bill's credit line.
    Variant CreditLineEffective(const char* number)
    {
        // A bill's entry has debit lines as well; their CREDIT is null, and that condition leaves
        // the credit line.
        return Scalar(QStringLiteral("SELECT L.EFFECTING_ACCOUNT_ID FROM AE_GJ_LINES L JOIN AE_BILLS B ON B.OPERATION_ID = L.OPERATION_ID"
                                     " WHERE B.NUMBER = :N AND L.CREDIT IS NOT NULL"),
                      {QString::fromLatin1(number)});
    }
};

TEST_F(BillEditTest, ANewBillIsStoredWithItsEntryAndTheCreditLineNamesTheOnlyExpense)
{
    Start();
    {
        // The block ends the first dialog's life before the second one is opened.
        auto one = NewBill("RP-1", {{"5100", "900"}});
        Ok(*one);
        EXPECT_FALSE(one->isVisible());
    }
    // One expense line of 900 on 5100 makes 5100 the effective account of the credit line. RP-2
    // adds 40 on 5200, so below the value is null and two expense items are stored.
    EXPECT_EQ(CreditLineEffective("RP-1").ToInt(), Account("5100").ToInt());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AMOUNT FROM AE_BILLS WHERE NUMBER = 'RP-1'")).ToCurrency(), Money("900"));
    {
        auto two = NewBill("RP-2", {{"5100", "900"}, {"5200", "40"}});
        Ok(*two);
    }
    EXPECT_TRUE(CreditLineEffective("RP-2").IsNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BILL_EXPENSE_ITEMS I JOIN AE_BILLS B ON B.ID = I.BILL_ID WHERE B.NUMBER = 'RP-2'"))
                  .ToInt(),
              2);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(BillEditTest, SchedulesAreCheckedStoredAndRemoved)
{
    Start();
    {
        auto weekly = NewBill("RP-3", {{"5100", "900"}});
        weekly->findChild<QCheckBox*>(QStringLiteral("cbxScheduleBill"))->setChecked(true);
        // Weekly without a chosen day is refused, and the dialog stays open, so the same bill can
        // go on with another period.
        weekly->findChild<QRadioButton*>(QStringLiteral("rgPeriod1"))->setChecked(true);
        Ok(*weekly);
        EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Cannot save changes.\r\nYou should select day(s) of a week."));
        EXPECT_TRUE(weekly->isVisible());
        weekly->findChild<QRadioButton*>(QStringLiteral("rgPeriod3"))->setChecked(true);
        Ok(*weekly);
        EXPECT_FALSE(weekly->isVisible());
    }
    // The task's id is kept here because the last check needs it to look for the schedule after it
    // has been removed.
    const Variant task = Scalar(QStringLiteral("SELECT TASK_ID FROM AE_BILLS WHERE NUMBER = 'RP-3'"));
    ASSERT_FALSE(task.IsEmptyOrNull());
    // PERIOD_NUMBERS may be null, and joining a null would make the whole text null; COALESCE
    // turns it into the empty end of "Y|1|".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERIOD_TYPE || '|' || PERIOD_EVERY || '|' || COALESCE(PERIOD_NUMBERS, '') FROM AE_SCHEDULED_TASKS"
                                    " WHERE ID = :T"),
                     {task})
                  .ToString(),
              QStringLiteral("Y|1|"));
    // Opened as stored, unchecked: the schedule goes.
    const int bill = Scalar(QStringLiteral("SELECT ID FROM AE_BILLS WHERE NUMBER = 'RP-3'")).ToInt();
    auto stored = TfrmBillEdit::CreateByID(nullptr, bill);
    auto* scheduled = stored->findChild<QCheckBox*>(QStringLiteral("cbxScheduleBill"));
    EXPECT_TRUE(scheduled->isChecked());
    EXPECT_EQ(stored->Lines()->RecordCount(), 1);
    // Clearing the box changes nothing by itself; the stored task goes when OK saves the bill.
    scheduled->setChecked(false);
    stored->show();
    Ok(*stored);
    EXPECT_FALSE(stored->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SCHEDULED_TASKS WHERE ID = :T"), {task}).ToInt(), 0);
}

TEST_F(BillEditTest, AFailingLineLeavesNothingOfTheBillAndTheDialogOpen)
{
    Start();
    // Two lines are needed, because the failure below strikes on the second one.
    auto dialog = NewBill("RP-4", {{"5100", "900"}, {"5200", "40"}});
    const QString before = LedgerDigest();
    // By the second detail call the first line has already been sent, so the unchanged digest
    // shows that the whole save was undone and not just the failing line.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_bill_detail") && call == 2; };
    Ok(*dialog);
    EXPECT_EQ(LedgerDigest(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
    // The text goes on with the error's own message, so its beginning is compared and not the
    // whole.
    EXPECT_TRUE(lw::test::Boxes().Last().Text.startsWith(QStringLiteral("Cannot add bill.\r\n")));
    // Both lines are still in the dialog, so the user can try again without typing them anew.
    EXPECT_EQ(dialog->Lines()->RecordCount(), 2);
}

}  // namespace
