// The receive payments window on the demo database: single and split payments, the
// checks before writing, failures that write nothing and keep what was typed.
#include "TransactionsFixture.h"

#include "transactions/banking/BankingSupport.h"
#include "transactions/payments/frmReceivePaymentsFromCustomer.h"

#include "controls/combos/EZComboBoxEx.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "shell/manage/Manage.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// The tests type into the payment window through its own controls, click OK, and judge the outcome
// by the last message box, by whether the window is still visible, and by the database. An
// unchanged AllTablesDigest stands for "nothing was written". After a save that goes through, the
// number of receipts, BalanceCheck and BooksAgree are used to show that the register and the
// journal match.
class ReceivePaymentsTest : public LoggedInTransactionsTest {
protected:
    // Hides the base class helper of the same name to hand back the account id as text, the form
    // that SelectComboID takes and that ComboID is compared with.
    QString Account(const char* number) { return TransactionsTest::Account(number).ToString(); }
    // An id of -1 opens the window for a new payment; the read-only test at the end passes the id
    // of a stored check instead. The caller owns the window, so it is destroyed when the
    // unique_ptr goes.
    std::unique_ptr<TfrmReceivePaymentsFromCustomer> NewWindow()
    {
        std::unique_ptr<TfrmReceivePaymentsFromCustomer> window(TfrmReceivePaymentsFromCustomer::CreateByID(FMain.get(), -1));
        window->cbxStayOpen->setChecked(false);   // the flag is kept between windows
        // Several tests tell a refused save from a written one by isVisible, which is false for a
        // window that was not shown to begin with.
        window->show();
        return window;
    }
    // A payer of the demo by code, the Cash/Bank account by number.
    static void Fill(TfrmReceivePaymentsFromCustomer& w, int payer, const QString& account, const char* number, const char* amount)
    {
        SelectComboID(w.cbAccount, account);
        SelectComboID(w.cbPayer, QString::number(payer));
        w.edtCheckNumber->setText(QString::fromLatin1(number));
        // The register is later expected to hold "R-9", so the blanks around the text have to be
        // gone by the time it is stored.
        w.edtReferenceNo->setText(QStringLiteral(" R-9 "));
        w.edtAmount->SetValue(Currency::FromString(QString::fromLatin1(amount)));
        w.mmDescription->setPlainText(QStringLiteral("On account"));
    }
    // Adds one split row: the customer goes through the window's own ChooseCustomer, the amount
    // straight into the table. A null amount stores a null VALUE, which is not the same as a zero.
    static void AddRow(TfrmReceivePaymentsFromCustomer& w, int customer, const char* amount)
    {
        lw::db::MemTable& rows = *w.SplitRows();
        rows.Append();
        // ChooseCustomer is given no row, so it works on the current one. It has to come after
        // Append and before Post.
        w.ChooseCustomer(QString::number(customer));
        rows.FieldByName(QStringLiteral("VALUE")).SetValue(amount ? Variant(Currency::FromString(QString::fromLatin1(amount))) : Variant::Null());
        rows.Post();
    }
    // A failed ASSERT leaves just this helper, not the test that called it. The test would then
    // run on with split still off, so look at this failure first when later ones follow it.
    void TurnSplitOn(TfrmReceivePaymentsFromCustomer& w)
    {
        ASSERT_FALSE(w.cbxSplit->isHidden());
        w.cbxSplit->click();
    }
    // The demo data has a register of its own, so tests compare this with a count taken at their
    // start and not with a fixed number.
    int Receipts() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER WHERE KIND = 'R'")).ToInt(); }
    // Runs the balance procedure of the database and returns what it puts in the output argument.
    // The tests here expect 0 after a written payment.
    int BalanceCheck()
    {
        Variant result;
        Gateway().ExecProc(QStringLiteral("ae_balance_check"), QString(), {}, result);
        return result.ToInt();
    }
};

// Calls CheckReceivePayment directly, without a window. The cases start from one valid input and
// spoil it; a case that spoils two things proves the order, because the message must be that of
// the earlier check.
TEST_F(ReceivePaymentsTest, TheChecksBeforeWritingComeInOrderAndEachStopsTheWrite)
{
    TReceivePaymentInput ok;
    ok.HasPayer = true;
    // Has to differ from the Get From id below (4 against 9). The two "same Get From account"
    // cases make them equal on purpose.
    ok.AccountID = QStringLiteral("4");
    ok.AccountStatus = 1;
    ok.GetFromID = QStringLiteral("9");
    ok.GetFromStatus = 1;
    ok.CheckNumber = QStringLiteral("12");
    ok.Amount = Currency::FromInt(5);
    ok.Date = lw::Today();
    // Examples of the order: with payer and account both missing the payer is reported, and with a
    // check number of two blanks and a zero amount the number is reported. An amount of 0.009 is
    // refused as less than a cent. An inactive Get From account is refused even when the field is
    // hidden, while using the same account twice is refused only when the field is shown.
    const struct Case {
        const char* name;
        std::function<void(TReceivePaymentInput&)> change;
        const char* message;   // nullptr: accepted
    } cases[] = {
        {"valid", [](TReceivePaymentInput&) {}, nullptr},
        {"no payer before no account", [](TReceivePaymentInput& i) { i.HasPayer = false; i.AccountID.clear(); },
         "Please choose from whom you are receiving payment"},
        {"no account", [](TReceivePaymentInput& i) { i.AccountID.clear(); }, "Please choose bank/cash account."},
        {"split needs no payer nor account", [](TReceivePaymentInput& i) { i.Split = true; i.HasPayer = false; }, nullptr},
        {"inactive Cash/Bank", [](TReceivePaymentInput& i) { i.AccountStatus = 0; i.CheckNumber.clear(); },
         "Cannot save changes.\r\nYou can not choose inactive account in 'Cash/Bank'."},
        {"inactive Get From, hidden or not", [](TReceivePaymentInput& i) { i.GetFromStatus = 0; },
         "Cannot save changes.\r\nYou can not choose inactive account in 'Get From Account'."},
        {"blank check number", [](TReceivePaymentInput& i) { i.CheckNumber = QStringLiteral("  "); i.Amount = Currency(); },
         "Please enter check number."},
        {"amount below a cent", [](TReceivePaymentInput& i) { i.Amount = Currency::FromString(QStringLiteral("0.009")); },
         "Please enter check amount."},
        {"no date", [](TReceivePaymentInput& i) { i.Date = 0; }, "Cannot save changes.\r\nYou should select correct date."},
        {"same Get From account shown", [](TReceivePaymentInput& i) { i.GetFromVisible = true; i.GetFromID = i.AccountID; },
         "Cannot save changes.\r\nYou cannot choose the same account in 'Get from Account'."},
        {"same Get From account hidden", [](TReceivePaymentInput& i) { i.GetFromID = i.AccountID; }, nullptr},
        {"split row without customer first", [](TReceivePaymentInput& i) { i.Split = true; i.RowWithoutCustomer = i.RowWithoutAmount = true; },
         "Cannot save changes.\r\nYou should fill 'Receive From' column."},
        {"split row without amount", [](TReceivePaymentInput& i) { i.Split = true; i.RowWithoutAmount = true; },
         "Cannot save changes.\r\nYou should fill 'Amount' column correctly."},
    };
    for (const Case& c : cases) {
        // A fresh copy for the case, so that what one case changes does not reach the next.
        TReceivePaymentInput input = ok;
        c.change(input);
        const std::optional<QString> refusal = CheckReceivePayment(input);
        // No refusal and a null message both become "(accepted)", so a single comparison serves
        // both outcomes and a failure prints the message that came instead.
        EXPECT_EQ(refusal.value_or(QStringLiteral("(accepted)")), c.message ? QString::fromLatin1(c.message) : QStringLiteral("(accepted)"))
            << c.name;
    }
}

// Runs the same payment for a customer and for an employee. They differ in the Get From field:
// hidden for the customer, whose credit goes to 1200, and shown for the employee, where 5400 is
// picked.
TEST_F(ReceivePaymentsTest, APaymentWritesOneReceiptAndOneEntryFromThePayersAccount)
{
    const int before = Receipts();
    const struct Case {
        const char* payer;
        const char* from;   // the account credited
    } cases[] = {{"C-DOGWD", "1200"}, {"", "5400"}};   // "": the employee Priya Raman
    for (const Case& c : cases) {
        const int payer = *c.payer ? Person(c.payer)
                                   : Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Raman'")).ToInt();
        // Opened as the receive-payments command does; OK writes and closes.
        Dialogs().Queue([&](QDialog& dialog) {
            // A cast to a reference throws when another kind of dialog turns up, so the handler
            // cannot go on with the wrong window.
            auto& w = dynamic_cast<TfrmReceivePaymentsFromCustomer&>(dialog);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Receive Payments"));
            w.cbxStayOpen->setChecked(false);
            Fill(w, payer, Account("1050"), "881", "125.40");
            // An empty payer code marks the employee, so the right side is true for the customer
            // and the field is expected to be hidden just there.
            EXPECT_EQ(!w.cbAccountEP->isHidden(), !*c.payer) << c.from;
            SelectComboID(w.cbAccountEP, Account(c.from));
            w.btnOK->click();
        });
        // The queued handler runs inside this call, which returns after the dialog has closed.
        // That is why the handler may hold references to payer and to the case, and why it must be
        // queued first.
        Manage().ShowReceivePaymentsForCheck(nullptr);
        // The pointer difference is the index of the case: one dialog shown after the first case,
        // two after the second.
        ASSERT_EQ(Dialogs().Shown().size(), size_t(&c - cases + 1));
        EXPECT_EQ(Dialogs().Shown().back().Result, int(QDialog::Accepted));
        // The receipt just written is taken to be the one with the highest operation id; the
        // queries below look at that operation alone.
        const Variant op = Scalar(QStringLiteral("SELECT MAX(OPERATION_ID) FROM AE_CHECK_REGISTER"));
        // Joined into text, AMOUNT shows the stored whole number and not a currency value. It
        // counts ten-thousandths: 125.40 x 10000 = 1254000.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT TO_PRINT || '|' || REFERENCE_NO || '|' || AMOUNT FROM AE_CHECK_REGISTER WHERE OPERATION_ID = :O"), {op})
                      .ToString(),
                  QStringLiteral("0|R-9|1254000"));
        // One debit to the Cash/Bank account and one credit to the payer's side, both for the full
        // amount. A third line would mean the payment was broken up.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE OPERATION_ID = :O"), {op}).ToInt(), 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = :O AND ACCOUNT_ID = :A"), {op, Account("1050")})
                      .ToCurrency(),
                  Currency::FromString(QStringLiteral("125.40")));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = :O AND ACCOUNT_ID = :A"), {op, Account(c.from)})
                      .ToCurrency(),
                  Currency::FromString(QStringLiteral("125.40")))
            << c.from;
        EXPECT_EQ(BalanceCheck(), 0);
        EXPECT_TRUE(BooksAgree());
    }
    EXPECT_EQ(Receipts(), before + 2);
}

// Walks one window through three refusals, mending one thing at a time, and then through a payment
// that is written. The digest shows that none of the refusals left anything behind.
TEST_F(ReceivePaymentsTest, TheWindowChecksBeforeItWritesAndStaysOpen)
{
    const int priya = Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Raman'")).ToInt();
    auto w = NewWindow();
    // Taken once the window is open, so that the comparison covers the clicks on OK and not the
    // opening.
    const QString digest = AllTablesDigest();
    w->btnOK->click();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please choose from whom you are receiving payment"));
    // An employee is chosen here because Get From has to be visible for the same-account refusal
    // further down. The empty check number stops this attempt before that check is reached.
    Fill(*w, priya, Account("1050"), "", "10");
    w->btnOK->click();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please enter check number."));
    w->edtCheckNumber->setText(QStringLiteral("77"));
    // The account already chosen as Cash/Bank. With the check number now filled in, this is the
    // one thing left to refuse.
    SelectComboID(w->cbAccountEP, Account("1050"));
    w->btnOK->click();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot save changes.\r\nYou cannot choose the same account in 'Get from Account'."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(AllTablesDigest(), digest);

    // A customer's Get From is hidden: the same account there is no reason to refuse.
    SelectComboID(w->cbPayer, QString::number(Person("C-ALDER")));
    EXPECT_TRUE(w->cbAccountEP->isHidden());
    // Boxes().Last() would still return the earlier refusal, so the number of boxes is compared to
    // show that no new one came up.
    const size_t boxes = Boxes().Shown().size();
    w->btnOK->click();
    EXPECT_EQ(Boxes().Shown().size(), boxes);
    // Stay open is off, so the window closing is the sign that the payment was written.
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(AllTablesDigest(), digest);
}

// First a write that fails in the database, then the same window and the same values again with
// the failure removed.
TEST_F(ReceivePaymentsTest, AFailedWriteKeepsEveryValueAndTheWindowOpen)
{
    auto w = NewWindow();
    const QString digest = AllTablesDigest();
    // The hook is given the name of a procedure and the number of the call, and returning true
    // makes that call fail. The number is ignored here, so the receipt procedure fails however
    // often it is tried.
    FailHook = [](const QString& procedure, int) { return procedure == QLatin1String("ae_br_receive_payments"); };
    // NewWindow turned this off. It is needed on here so that the window is still there after the
    // second, successful click.
    w->cbxStayOpen->setChecked(true);
    Fill(*w, Person("C-CEDAR"), Account("1050"), "4410", "80");
    w->btnOK->click();
    // Only the fixed beginning is compared; the rest of the text comes from the error itself.
    EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("frmReceivePaymentsFromCustomer: FormClose: "))) << Boxes().Last().Text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtCheckNumber->text(), QStringLiteral("4410"));
    EXPECT_EQ(w->edtAmount->Value(), Currency::FromInt(80));
    EXPECT_EQ(ComboID(w->cbPayer), QString::number(Person("C-CEDAR")));
    EXPECT_EQ(AllTablesDigest(), digest);

    // Stay open after a written payment: cleared for the next one, account kept.
    FailHook = {};
    // Nothing is typed again before this click, so its success also proves that the values kept
    // after the failure were complete.
    w->btnOK->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->edtCheckNumber->text().isEmpty());
    EXPECT_EQ(w->edtAmount->Value(), Currency());
    // No selected object means that no payer is chosen, in contrast to the account, which the next
    // payment takes over.
    EXPECT_EQ(w->cbPayer->GetSelectedObject(), nullptr);
    EXPECT_EQ(ComboID(w->cbAccount), Account("1050"));
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ReceivePaymentsTest, SplitIsOfferedOnlyWhenTheUserEnabledIt)
{
    // The window is a temporary and is destroyed at the end of this statement, before the setting
    // is changed below.
    EXPECT_FALSE(NewWindow()->cbxSplit->isHidden());   // the demo user has it
    // Zero and a missing value must both count as "not enabled". The zero comes first because the
    // UPDATE needs the row that the second pass deletes. The list type is spelled out because it
    // cannot be deduced from a string and a nullptr together.
    for (const char* value : std::initializer_list<const char*>{"0", nullptr}) {
        if (value)
            Exec(QStringLiteral("UPDATE AE_RG_VALUES SET DATA_VALUE = 0 WHERE NAME = 'EnableSplit'"));
        else
            Exec(QStringLiteral("DELETE FROM AE_RG_VALUES WHERE NAME = 'EnableSplit'"));
        // Opened after the setting was changed; a window opened earlier would say nothing about
        // the new value.
        auto w = NewWindow();
        EXPECT_TRUE(w->cbxSplit->isHidden()) << (value ? "false" : "missing");
        EXPECT_FALSE(w->cbPayer->isHidden());
        EXPECT_TRUE(w->grdMultiple->isHidden());
    }
}

// Switches split on and off again and checks both directions: the single-payment values go when it
// is turned on, the rows go when it is turned off, and the account outlives both.
TEST_F(ReceivePaymentsTest, TogglingSplitClearsWhatWasTyped)
{
    auto w = NewWindow();
    Fill(*w, Person("C-ALDER"), Account("1050"), "12", "30");
    TurnSplitOn(*w);
    EXPECT_TRUE(w->cbPayer->isHidden());
    // With split on, the amount is the total of the rows and is not typed.
    EXPECT_FALSE(w->edtAmount->isEnabled());
    EXPECT_FALSE(w->grdMultiple->isHidden());
    EXPECT_EQ(w->height(), 370);
    EXPECT_TRUE(w->edtCheckNumber->text().isEmpty());
    EXPECT_EQ(w->edtAmount->Value(), Currency());
    // Gives the second click something to clear; without a row, the IsEmpty check below would
    // prove nothing.
    AddRow(*w, Person("C-ALDER"), "5");
    w->cbxSplit->click();
    EXPECT_EQ(w->height(), 244);
    EXPECT_TRUE(w->SplitRows()->IsEmpty());
    EXPECT_EQ(ComboID(w->cbAccount), Account("1050"));
}

// Follows one shared check through a refused row, a correction, a failure halfway and a successful
// save. The same window is used throughout, so the rows have to survive the first three.
TEST_F(ReceivePaymentsTest, ASplitCheckIsOneReceiptPerRowAllOrNothing)
{
    const int before = Receipts();
    auto w = NewWindow();
    const QString digest = AllTablesDigest();
    // Comes before the check number and the texts are typed, because toggling split clears the
    // check number and the amount.
    TurnSplitOn(*w);
    w->edtCheckNumber->setText(QStringLiteral("9001"));
    w->edtReferenceNo->setText(QStringLiteral("LOT-4"));
    w->mmDescription->setPlainText(QStringLiteral("Shared check"));
    AddRow(*w, Person("C-ALDER"), "10");
    AddRow(*w, Person("C-BIRCH"), "-3");   // not above 0: no amount
    AddRow(*w, Person("C-CEDAR"), "30");
    // The negative row does not count toward the total: 10 + 30 = 40, where a plain sum would give
    // 37.
    EXPECT_EQ(w->edtAmount->Value(), Currency::FromInt(40));
    w->btnOK->click();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot save changes.\r\nYou should fill 'Amount' column correctly."));
    w->SplitRows()->RecNo();
    // Edit changes the current row, so the table is first moved to the customer whose amount was
    // refused.
    w->SplitRows()->Locate(QStringLiteral("CUSTOMER_ID"), QString::number(Person("C-BIRCH")));
    w->SplitRows()->Edit();
    w->SplitRows()->FieldByName(QStringLiteral("VALUE")).SetValue(Currency::FromInt(20));
    w->SplitRows()->Post();
    // A row with neither customer nor amount goes when posted.
    w->SplitRows()->Append();
    w->SplitRows()->Post();
    EXPECT_EQ(w->SplitRows()->RecordCount(), 3);
    // Posting the corrected row brings it into the total: 10 + 20 + 30 = 60.
    EXPECT_EQ(w->edtAmount->Value(), Currency::FromInt(60));

    // The second receipt fails: none of the three is written, the rows stay.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_receive_payments") && call == 2; };
    w->btnOK->click();
    EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("frmReceivePaymentsFromCustomer: FormClose: ")));
    // The first receipt had already gone through the procedure when the second call failed, so an
    // equal digest shows that it was rolled back too.
    EXPECT_EQ(AllTablesDigest(), digest);
    EXPECT_EQ(w->SplitRows()->RecordCount(), 3);
    EXPECT_TRUE(w->isVisible());

    FailHook = {};
    w->btnOK->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Receipts(), before + 3);
    // Number, reference, date and description are joined and counted as distinct values; a result
    // of 1 means the receipts of the check agree in these four.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT CHECK_NUMBER || REFERENCE_NO || ENTRY_DATE || DESCRIPTION) FROM AE_CHECK_REGISTER"
                                    " WHERE CHECK_NUMBER = '9001'"))
                  .ToInt(),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '9001'")).ToCurrency(), Currency::FromInt(60));
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ReceivePaymentsTest, ADefaultBranchRowIsWrittenUnderItsCustomersCompany)
{
    // Sets up a second company with one customer of its own, so that a single split check can hold
    // rows for two companies.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Harbor Lane North')"));
    const Variant north = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY"));
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) VALUES (:C, 'N-FIR', 'Fir Lane Cafe', :A)"),
         {north, Account("1200")});
    Gateway().SetShowGroup(true);   // the customer list takes in the other company
    const QString own = Gateway().BranchID();
    // The failing run comes first. It leaves nothing in the register, so the queries after the
    // loop meet only the receipts of the second run.
    for (const bool fail : {true, false}) {
        FailHook = [fail](const QString& procedure, int) { return fail && procedure == QLatin1String("ae_br_receive_payments"); };
        auto w = NewWindow();
        TurnSplitOn(*w);
        w->edtCheckNumber->setText(QStringLiteral("3030"));
        AddRow(*w, Person("N-FIR"), "15");
        AddRow(*w, Person("C-ALDER"), "5");
        EXPECT_EQ(w->SplitRows()->FieldByName(QStringLiteral("BRANCH_ID")).AsString(), own);
        w->btnOK->click();
        // Writing for another company must not leave the session working in it. This is checked
        // after the failure as well, where a switch back placed after the write would be skipped.
        EXPECT_EQ(Gateway().BranchID(), own) << fail;
    }
    // Receipt and journal header are written as two records, joined here by the operation id. Both
    // must carry the customer's company, or the entry would be split between two sets of books.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT r.BRANCH_ID || '|' || h.BRANCH_ID FROM AE_CHECK_REGISTER r JOIN AE_GJ_HEADERS h ON h.ID = r.OPERATION_ID"
                                    " WHERE r.SUBACCOUNT_ID = :P"),
                     {Person("N-FIR")})
                  .ToString(),
              north.ToString() + QLatin1Char('|') + north.ToString());
    // The other row of the same check stays in the user's own company, so the change of company
    // for one row does not spill over to its neighbour.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BRANCH_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '3030' AND SUBACCOUNT_ID = :P"),
                     {Person("C-ALDER")})
                  .ToString(),
              own);
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ReceivePaymentsTest, F3PicksACustomerThroughTheLookupKeysDialog)
{
    auto w = NewWindow();
    TurnSplitOn(*w);
    // The pick is written into the current row, so one has to exist before the key is pressed. It
    // is left unposted, and its fields are read in that state.
    w->SplitRows()->Append();
    Dialogs().Queue([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lookup Keys"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    // The lookup dialog opens and closes inside that call, which is why its handler is queued
    // beforehand.
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(w->grdMultiple, &f3);
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    // Positioned on the first customer by name.
    EXPECT_EQ(w->SplitRows()->FieldByName(QStringLiteral("CUSTOMER_ID")).AsString(), QString::number(Person("C-ALDER")));
    EXPECT_EQ(w->SplitRows()->FieldByName(QStringLiteral("CUSTOMER")).AsString(),
              QString::number(Person("C-ALDER")) + QStringLiteral(" - Alder Street Bakery"));
}

// Opens a receipt of the demo data by its register id and checks that the window shows the stored
// values and cannot write.
TEST_F(ReceivePaymentsTest, AReceivedPaymentIsShownReadOnly)
{
    const int check = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '5140'")).ToInt();
    std::unique_ptr<TfrmReceivePaymentsFromCustomer> w(TfrmReceivePaymentsFromCustomer::CreateByID(FMain.get(), check));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Receive Payments Details"));
    // The window is not shown by this test. isHidden still works, as it reports whether the button
    // itself was hidden, while isVisible would also be false because of an unshown parent.
    EXPECT_TRUE(w->btnOK->isHidden());
    EXPECT_EQ(w->edtCheckNumber->text(), QStringLiteral("5140"));
    EXPECT_TRUE(w->edtCheckNumber->isReadOnly());
    EXPECT_EQ(w->edtAmount->Value(), Currency::FromInt(600));
    EXPECT_EQ(ComboID(w->cbPayer), QString::number(Person("C-CEDAR")));
    EXPECT_EQ(ComboID(w->cbAccount), Account("1050"));
}

}  // namespace
