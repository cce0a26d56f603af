// Deposit funds, make deposits and the bank reconciliation on the demo database.
#include "TransactionsFixture.h"

#include "transactions/banking/BankingSupport.h"
#include "transactions/banking/frmBankReconcilation.h"
#include "transactions/banking/frmDepositFunds.h"
#include "transactions/banking/frmMakeDeposits.h"
#include "transactions/payments/frmReceivePaymentsFromCustomer.h"

#include "controls/combos/EZComboBoxEx.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "shell/manage/Manage.h"
#include "support/ui/ScopedWindowFactory.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// The session is already open when a test body starts. Data is prepared through the ledger's own
// procedures where possible, so entries look as the program writes them, and direct SQL covers the
// states that are quicker to set by hand.
class BankingTest : public LoggedInTransactionsTest {
protected:
    // Hides the base version to answer text, because the combo ids and the registry's record
    // fields are compared as strings.
    QString Account(const char* number) { return TransactionsTest::Account(number).ToString(); }
    // A new account of the demo company.
    QString NewAccount(const char* number, const char* type)
    {
        // The id is read back by number, so the number must not be one the demo chart already has.
        Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID, STATUS, SYS_PLUS_SIDE)"
                            " VALUES (:N, :D, :T, 'D', 1, 1, 1)"),
             {QString::fromLatin1(number), QStringLiteral("Test ") + QLatin1String(number), QString::fromLatin1(type)});
        return Account(number);
    }
    Variant Call(const QString& proc, const QString& names, const QVector<Variant>& values, const char* output = nullptr)
    {
        Variant result;
        Gateway().ExecProc(proc, names, values, result);
        // Output parameters belong to the last procedure run through the gateway, so the named one
        // is fetched right after the call.
        return output ? Gateway().GetOutputParam(QString::fromLatin1(output)) : result;
    }
    // A general journal entry of one debit and one credit line (money in or out of a bank or cash account).
    Variant Entry(const QString& debit, const QString& credit, int amount, lw::TDateTime date)
    {
        // The header goes in first because both lines need its id.
        const Variant op = Call(QStringLiteral("ae_gjh_add"), QStringLiteral("BRANCH_ID;ENTRY_DATE;DESCRIPTION;OPERATION_TYPE;LOGIN_ID"),
                                {1, Variant::FromDate(date), QStringLiteral("Transfer"), QStringLiteral("JR"), 1});
        // The two lines carry the same amount and name each other's account as the effecting one,
        // which keeps the entry balanced. An amount of 0 is allowed and is used for a
        // reconciliation entry that moves no money.
        Call(QStringLiteral("ae_gjd_add"), QStringLiteral("OPERATION_ID;ACCT_ID;DEBIT_AMT;EFFECTING_ACCT;LOGIN_ID"),
             {op, debit, Currency::FromInt(amount), credit, 1});
        Call(QStringLiteral("ae_gjd_add"), QStringLiteral("OPERATION_ID;ACCT_ID;CREDIT_AMT;EFFECTING_ACCT;LOGIN_ID"),
             {op, credit, Currency::FromInt(amount), debit, 1});
        return op;
    }
    Variant Receive(const char* customer, const char* number, int amount, const QString& into)
    {
        // Answers the id of the check in the register, taken from the output parameter and not
        // from the procedure's result. Use EntryOfCheck to get from the number to the journal
        // entry.
        const Variant check = Call(QStringLiteral("ae_br_receive_payments"),
                                   QStringLiteral("CHECK_NUMBER;LOGIN_ID;BRANCH_ID;ENTRY_DATE;PAYER_ID;PAYER_TYPE;AMOUNT;PAYER_ACCOUNT_ID;EFFECTING_ACCOUNT"),
                                   {QString::fromLatin1(number), 1, 1, Variant::FromDate(lw::Today() - 1), Person(customer), QStringLiteral("C"),
                                    Currency::FromInt(amount), Account("1200"), into},
                                   "check_register_id");
        return check;
    }
    int DepositOf(const char* checkNumber)
    {
        // An adjustment of type 3 with status 1 ties a check's entry, the source, to the deposit's
        // entry, the destination. The undeposit test expects no such row to be left.
        return Scalar(QStringLiteral("SELECT DEST_ENTRY_ID FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND STATUS = 1 AND SOURCE_ENTRY_ID = :E"),
                      {EntryOfCheck(checkNumber)})
            .ToInt();
    }
    int BalanceCheck() { return Call(QStringLiteral("ae_balance_check"), QString(), {}).ToInt(); }

    static QStringList Column(TAECheckRegistry& registry, QString TAECheckRegistryRecord::*field)
    {
        // Reading moves the registry's current record and leaves it on the last one, so code that
        // needs a certain record has to go to it again.
        QStringList values;
        for (int i = 0; i < registry.GetRecordCount(); ++i) {
            registry.GoTo(i);
            values << registry.GetCurrentRecord()->*field;
        }
        return values;
    }
    static int Position(TAECheckRegistry& registry, const QString& checkNumber)
    {
        // Gives the row in the present order. Sorting changes it, so a position must be looked up
        // again after a sort. On a match the registry stays on that record.
        for (int i = 0; i < registry.GetRecordCount(); ++i) {
            registry.GoTo(i);
            if (registry.GetCurrentRecord()->CHECK_NUMBER == checkNumber)
                return i;
        }
        return -1;
    }
    static QStringList Ticked(TAECheckRegistry& registry)
    {
        // The numbers are sorted as text, so the answer can be compared whatever order the list is
        // in.
        QStringList ticked;
        for (int i = 0; i < registry.GetRecordCount(); ++i)
            if (registry.Selection(i)) {
                registry.GoTo(i);
                ticked << registry.GetCurrentRecord()->CHECK_NUMBER;
            }
        ticked.sort();
        return ticked;
    }
    static void Press(lw::ui::OwnerDataView* list, const QPoint& at)
    {
        // Sends just the press, straight to the viewport, in viewport coordinates as visualRect
        // gives them. The lists tick on the press, so no release is needed.
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
    }
    std::unique_ptr<TfrmDepositFunds> DepositFunds()
    {
        auto page = Make<TfrmDepositFunds>(QStringLiteral("TfrmDepositFunds"));
        // The test's unique_ptr owns the page. With the attribute left on, closing the page would
        // delete it a second time.
        page->setAttribute(Qt::WA_DeleteOnClose, false);
        // A fixed size gives rows and columns room, so the centre of a cell's rectangle is a point
        // that can be clicked.
        page->resize(1000, 500);
        page->show();
        return page;
    }
    std::unique_ptr<TfrmBankReconcilation> Reconciliation(const QString& account)
    {
        auto page = Make<TfrmBankReconcilation>(QStringLiteral("TfrmBankReconcilation"));
        page->setAttribute(Qt::WA_DeleteOnClose, false);
        page->resize(1000, 700);
        page->show();
        // An empty account leaves the page on the bank it chose by itself.
        if (!account.isEmpty())
            SelectComboID(page->cbBankAccount, account);
        return page;
    }
    // A bank account whose statement began at 100 (cleared), with a deposit of 50 and
    // a check of 30 since.
    QString StatementAccount()
    {
        // The parts are dated 40, 30, 5 and 4 days back. With the deposit and the check both
        // ticked, the cleared balance is 100 + 50 - 30 = 120, the figure the reconciliation tests
        // build on.
        const QString bank = NewAccount("1030", "B");
        const Variant opening = Entry(bank, Account("3100"), 100, lw::Today() - 40);
        const Variant ra = Entry(bank, Account("3100"), 0, lw::Today() - 30);
        // The entry is written as an ordinary journal entry of 0 and then turned into a
        // reconciliation by its type.
        Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET OPERATION_TYPE = 'RA' WHERE ID = :I"), {ra});
        // Both the opening entry and the reconciliation entry itself are cleared against the
        // latter, so neither is offered again and 100 becomes the beginning balance.
        for (const Variant& op : {opening, ra})
            Call(QStringLiteral("ae_br_clear_check"), QStringLiteral("operation_id;reconciliation_operation_id"), {op, ra});
        Entry(bank, Account("3100"), 50, lw::Today() - 5);
        Call(QStringLiteral("ae_br_write_check"),
             QStringLiteral("branch_id;login_id;type;bank_account_id;account_id;pay_to_the_order_id;check_number;to_print;entry_date;amount;memo"),
             {1, 1, QStringLiteral("V"), bank, Account("2100"), Person("V-OFFICE"), QStringLiteral("7001"), 0,
              Variant::FromDate(lw::Today() - 4), Currency::FromInt(30), QStringLiteral("Paper")});
        return bank;
    }
};

TEST_F(BankingTest, AmountTextsHaveTwoDecimalsAfterRoundingToCents)
{
    // 12.257 shows the rounding to cents, 1200 that no thousands separator is put in, and -3.1
    // that the sign stands after the dollar sign.
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "$12.50"}, {"12", "$12.00"}, {"12.25", "$12.25"}, {"12.257", "$12.26"}, {"1200", "$1200.00"}, {"-3.1", "$-3.10"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(CurrencyAmountText(Currency::FromString(QString::fromLatin1(amount))), QString::fromLatin1(text)) << amount;
    EXPECT_EQ(PlainAmountText(Currency::FromString(QStringLiteral("7.5"))), QStringLiteral("7.50"));
}

TEST_F(BankingTest, AllAccountsListsTheUndepositedItemsOfEveryCashAccount)
{
    // A second cash account with one receipt shows that the list for all accounts goes beyond the
    // account the demo receipts are in.
    const QString petty = NewAccount("1060", "C");
    Receive("C-BIRCH", "6001", 45, petty);
    auto page = DepositFunds();
    EXPECT_TRUE(page->cbAccount->itemText(0).startsWith(QStringLiteral("<All Accounts>")));
    EXPECT_FALSE(page->Registry()->Filter()->HasAccount());
    EXPECT_EQ(page->Registry()->Filter()->ShowFlags, 633u);
    // Sorted here to compare the contents alone; the order on the page is checked separately below
    // on a fresh reading.
    QStringList all = Column(*page->Registry(), &TAECheckRegistryRecord::CHECK_NUMBER);
    all.sort();
    EXPECT_EQ(all, (QStringList{"2207", "5140", "6001", "7731"}));
    // Newest check numbers first.
    EXPECT_EQ(Column(*page->Registry(), &TAECheckRegistryRecord::CHECK_NUMBER).first(), QStringLiteral("7731"));
    SelectComboID(page->cbAccount, petty);
    EXPECT_EQ(Column(*page->Registry(), &TAECheckRegistryRecord::CHECK_NUMBER), QStringList{"6001"});
}

TEST_F(BankingTest, OnlyAClickInTheTickCellTicksAndSortingKeepsTheTicks)
{
    auto page = DepositFunds();
    TAECheckRegistry& registry = *page->Registry();
    const int row = Position(registry, QStringLiteral("5140"));
    // Column 4 lies outside the tick cell in column 0, so a press there must leave the row
    // unticked.
    const QModelIndex name = page->lvChecks->model()->index(row, 4);
    Press(page->lvChecks, page->lvChecks->visualRect(name).center());
    EXPECT_TRUE(Ticked(registry).isEmpty());
    const QModelIndex tick = page->lvChecks->model()->index(row, 0);
    Press(page->lvChecks, page->lvChecks->visualRect(tick).center());
    EXPECT_EQ(Ticked(registry), QStringList{"5140"});
    EXPECT_EQ(page->lblCountValue->text(), QStringLiteral("1"));
    EXPECT_EQ(page->lblBalance->text(), QStringLiteral("$600.00"));

    // Sorting twice by the same column turns the order round. A tick remembered by row index would
    // end up on another check.
    page->SortByColumn(5);   // Amount
    page->SortByColumn(5);
    EXPECT_EQ(Ticked(registry), QStringList{"5140"});
    EXPECT_EQ(page->lvChecks->HeaderImage(5), 1);
    page->SelectAll();
    page->SortByColumn(1);
    EXPECT_EQ(Ticked(registry).size(), registry.GetRecordCount());
    // Checks 5140 and 7731 come to 1,050.50 in the deposit test, of which 5140 is 600. That leaves
    // 450.50 for 7731 and 85.00 for check 2207.
    EXPECT_EQ(page->lblBalance->text(), QStringLiteral("$1,135.50"));
    // The second half of the rule: after unticking, a sort must not bring old ticks back.
    page->UnselectAll();
    page->SortByColumn(2);
    EXPECT_TRUE(Ticked(registry).isEmpty());
    EXPECT_EQ(page->lblCountValue->text(), QStringLiteral("0"));
}

TEST_F(BankingTest, DepositingTwoTickedChecksIsOneDepositEntryAllOrNothing)
{
    auto page = DepositFunds();
    TAECheckRegistry& registry = *page->Registry();
    for (const char* number : {"5140", "7731"})
        page->ToggleRow(Position(registry, QString::fromLatin1(number)));
    // Ticks are not stored, so the digest taken after them still describes the untouched database.
    const QString digest = AllTablesDigest();
    const int deposits = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'")).ToInt();

    // The second deposit mark fails: nothing is written and the dialog stays for another try.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_check_deposit") && call == 2; };
    // The handler is queued before the button is clicked because the dialog is modal: the click
    // returns only after the handler has finished with it.
    Dialogs().Queue([&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMakeDeposits&>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Make Deposits"));
        EXPECT_EQ(d.Checks()->RecordCount(), 2);
        EXPECT_EQ(d.edtAmount->text(), QStringLiteral("1050.50"));
        // No bank account is chosen yet, so this press ends at the message and does not use up a
        // call of the watched procedure.
        d.btnOK->click();
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please choose bank account"));
        SelectComboID(d.cbAccount, Account("1010"));
        d.mmDescription->setPlainText(QStringLiteral("Friday deposit"));
        // Call 1 marks the first check and call 2 fails. The equal digest below shows that the
        // entry and the first mark were rolled back as well.
        d.btnOK->click();
        EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("frmMakeDeposits: DepositCheck: "))) << Boxes().Last().Text.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(AllTablesDigest(), digest);
        // The call count goes on rising, but without a hook nothing fails, so the same dialog with
        // the same input now succeeds.
        FailHook = {};
        d.btnOK->click();
    });
    page->btnOk->click();
    // One dialog in all: the failed attempt kept it open, and no second one was shown for the
    // retry.
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Dialogs().Shown()[0].Result, int(QDialog::Accepted));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'")).ToInt(), deposits + 1);
    const Variant entry = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT'"));
    // The bank gets one debit for the whole sum, 600.00 + 450.50, and the undeposited account one
    // credit of the same size. The checks are told apart by the two adjustments counted below.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = :E AND ACCOUNT_ID = :A"), {entry, Account("1010")})
                  .ToCurrency(),
              Currency::FromString(QStringLiteral("1050.50")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = :E AND ACCOUNT_ID = :A"), {entry, Account("1050")})
                  .ToCurrency(),
              Currency::FromString(QStringLiteral("1050.50")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND STATUS = 1 AND DEST_ENTRY_ID = :E"), {entry})
                  .ToInt(),
              2);
    // The page has reloaded its registry after the dialog was accepted, leaving the one check that
    // was not ticked.
    EXPECT_EQ(Column(registry, &TAECheckRegistryRecord::CHECK_NUMBER), QStringList{"2207"});
    EXPECT_EQ(page->lblCountValue->text(), QStringLiteral("0"));
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(BankingTest, AReceiptThatIsNoCheckReachesTheDialogWithoutAnID)
{
    // Money reaches the undeposited account by a plain journal entry, so there is no row in the
    // check register to take an id from.
    Entry(Account("1050"), Account("4100"), 20, lw::Today());
    auto page = DepositFunds();
    page->SelectAll();
    Dialogs().Queue([](QDialog& dialog) {
        lw::db::MemTable& rows = *dynamic_cast<TfrmMakeDeposits&>(dialog).Checks();
        QStringList ids;
        for (rows.First(); !rows.Eof(); rows.Next())
            ids << rows.FieldByName(QStringLiteral("ID")).AsString();
        // Four rows are expected: the three demo checks with their ids and the journal entry, for
        // which -1 stands in.
        EXPECT_EQ(ids.count(QStringLiteral("-1")), 1) << ids.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ids.size(), 4);
        // Rejecting is enough, as only the rows handed to the dialog matter here.
        dialog.reject();
    });
    page->DepositChecks();
    EXPECT_EQ(Dialogs().Shown().size(), 1u);
}

TEST_F(BankingTest, DepositDetailsListTheChecksAndPrintTheDeposit)
{
    const int deposit = DepositOf("3317");
    Dialogs().Queue([&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMakeDeposits&>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Deposit Details"));
        ASSERT_EQ(d.Checks()->RecordCount(), 1);
        d.Checks()->First();
        EXPECT_EQ(d.Checks()->FieldByName(QStringLiteral("CHECK_NUMBER")).AsString(), QStringLiteral("3317"));
        EXPECT_EQ(d.Checks()->FieldByName(QStringLiteral("SOURCE")).AsString(), QStringLiteral("Deposit"));
        // Here the amount carries a dollar sign, while the dialog for a new deposit shows it
        // without one, as in 1050.50.
        EXPECT_EQ(d.edtAmount->text(), QStringLiteral("$1200.00"));
        EXPECT_EQ(ComboID(d.cbAccount), Account("1010"));
        EXPECT_FALSE(d.cbAccount->isEnabled());
        EXPECT_TRUE(d.btnUndeposit->isEnabled());
        // The print goes to the recording report manager; the report and the deposit's id are
        // checked after the dialog has closed.
        d.btnPrint->click();
        d.btnCancel->click();
    });
    // Reached from the deposit's journal entry.
    Manage().TManage::OpenOperationSource(deposit, false);
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(ShownReports(), QStringList{QStringLiteral("Banking|de_deposit_detail|%1").arg(deposit)});

    // A posted deposit offers no undeposit.
    Dialogs().Queue([](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMakeDeposits&>(dialog);
        EXPECT_FALSE(d.btnUndeposit->isEnabled());
        // The menu item's state is worked out per row by this method, so it is run before the item
        // is looked at.
        d.UpdateRowState();
        EXPECT_FALSE(d.miUndepositCheck->isEnabled());
        d.btnCancel->click();
    });
    // False tells the caller that nothing was changed and no list has to be reloaded.
    EXPECT_FALSE(Manage().ShowMakeDeposits(DepositOf("5120")));
}

TEST_F(BankingTest, UndepositingTheLastCheckClosesTheDetailsAndReportsAChange)
{
    const int deposit = DepositOf("3317");
    Dialogs().Queue([](QDialog& dialog) {
        // The answer must be waiting before the click, since the question is asked and answered
        // inside it.
        Boxes().QueueAnswer(lw::mrOk);
        dynamic_cast<TfrmMakeDeposits&>(dialog).btnUndeposit->click();
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You are about to undeposit selected check.\r\nDo you really want to do this?"));
        QApplication::processEvents();   // the empty deposit closes
        EXPECT_FALSE(dialog.isVisible());
    });
    // True is the reverse of the cancelled case: the caller learns that the deposit was changed.
    EXPECT_TRUE(Manage().ShowMakeDeposits(deposit));
    // Undepositing has to undo two things, the date on the check and the active link to the
    // deposit entry.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT DEPOSITED_DATE FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '3317'")).IsEmptyOrNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND STATUS = 1 AND SOURCE_ENTRY_ID = :E"),
                     {EntryOfCheck("3317")})
                  .ToInt(),
              0);
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(BankingTest, AClearedDepositRefusesBothUndeposits)
{
    const int deposit = DepositOf("3317");
    // A row in AE_CLEARINGS is what makes an entry cleared. The deposit serves as its own
    // reconciliation, which spares the test a real one.
    Exec(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID) VALUES (:D, :D2)"), {deposit, deposit});
    const QString digest = AllTablesDigest();
    Dialogs().Queue([](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMakeDeposits&>(dialog);
        d.Undeposit();
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Undeposit"));
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You cannot undeposit cleared entry."));
        d.UndepositCheck();
        // Both refusals use the same text, so the number of boxes is what proves that the second
        // method raised its own.
        EXPECT_EQ(Boxes().Shown().size(), 2u);
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You cannot undeposit cleared entry."));
        d.btnCancel->click();
    });
    EXPECT_FALSE(Manage().ShowMakeDeposits(deposit));
    EXPECT_EQ(AllTablesDigest(), digest);
}

TEST_F(BankingTest, TheDepositsListTakesTheAccountsKindOfMoneyIn)
{
    auto page = Reconciliation(Account("1010"));
    EXPECT_EQ(page->Deposits()->Filter()->ShowFlags, 628u);
    EXPECT_EQ(page->Payments()->Filter()->ShowFlags, 626u);
    // The earlier statement cleared the opening capital and a deposit, the later one
    // check 1005 (120) and its bank charge (12).
    EXPECT_EQ(page->BeginningBalance(), Currency::FromInt(25768));
    EXPECT_EQ(page->lbBeginningBalance->text(), QStringLiteral("$25,768.00"));
    EXPECT_EQ(ComboID(page->cbAccount), Account("3100"));
    // The 1050 account holds undeposited receipts, so the filter changes with the account and the
    // list shows the waiting checks instead of deposits.
    SelectComboID(page->cbBankAccount, Account("1050"));
    EXPECT_EQ(page->Deposits()->Filter()->ShowFlags, 625u);
    QStringList waiting = Column(*page->Deposits(), &TAECheckRegistryRecord::CHECK_NUMBER);
    waiting.sort();
    EXPECT_EQ(waiting, (QStringList{"2207", "5140", "7731"}));
}

TEST_F(BankingTest, ADepositsRowWithoutDepositsCountsMinusItsAmount)
{
    // A deposits figure wins over the amount, so 50 and 9 give 50. Without one the amount counts
    // negative, so 25 gives -25, and two nulls give 0 and not null.
    const struct {
        Variant deposits, amount;
        int expected;
    } cases[] = {{Currency::FromInt(50), Currency::FromInt(9), 50}, {Variant::Null(), Currency::FromInt(25), -25},
                 {Variant::Null(), Variant::Null(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmBankReconcilation::DepositRowAmount(c.deposits, c.amount), Currency::FromInt(c.expected)) << c.expected;
}

TEST_F(BankingTest, ABalancedStatementReconcilesWithoutAQuestion)
{
    const QString bank = StatementAccount();
    auto page = Reconciliation(bank);
    EXPECT_EQ(page->BeginningBalance(), Currency::FromInt(100));
    EXPECT_FALSE(page->btnReconcileNow->isEnabled());
    ASSERT_EQ(page->Deposits()->GetRecordCount(), 1);
    ASSERT_EQ(page->Payments()->GetRecordCount(), 1);
    // The first argument picks the list, true for deposits and false for payments; the second is
    // the row in it.
    page->ToggleRow(true, 0);
    page->ToggleRow(false, 0);
    // 100 at the start plus the deposit of 50 less the check of 30 makes 120, so the difference is
    // zero.
    page->ceEndingBalance->SetValue(Currency::FromInt(120));
    // Called directly so that the totals are current before they are read, whatever the edit does
    // on a value set by code.
    page->RecomputeTotals();
    EXPECT_EQ(page->Totals().Cleared, Currency::FromInt(120));
    EXPECT_EQ(page->Totals().Difference, Currency());
    EXPECT_TRUE(page->btnReconcileNow->isEnabled());
    // A day other than today, so that the entry date checked below can only come from the date
    // field.
    const lw::TDateTime statement = lw::Today() - 2;
    page->dtpTo->SetValue(statement);
    page->btnReconcileNow->click();
    // With no difference there is nothing to ask, and the reconciliation goes straight through.
    EXPECT_TRUE(Boxes().Shown().empty());
    const Variant ra = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'RA'"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = :I"), {ra}).ToDate(), statement);
    // The deposit, the check and the reconciliation entry itself, which is cleared against its own
    // id just as StatementAccount does it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE RECONCILIATION_ID = :I"), {ra}).ToInt(), 3);
    EXPECT_EQ(page->Deposits()->GetRecordCount(), 0);
    EXPECT_EQ(page->Payments()->GetRecordCount(), 0);
    // The ending balance of this statement is the beginning of the next one.
    EXPECT_EQ(page->BeginningBalance(), Currency::FromInt(120));
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(BankingTest, ThePanelFollowsATypedEndingBalanceAsReconcileNowUsesIt)
{
    const QString bank = StatementAccount();
    auto page = Reconciliation(bank);
    page->SelectAll();   // cleared: 100 + 50 - 30
    page->ceEndingBalance->setFocus();
    // Selects the old figure so that the typed one replaces it and is not added to it.
    page->ceEndingBalance->selectAll();
    QTest::keyClicks(page->ceEndingBalance, QStringLiteral("125.5"));
    // Still in the edit: the panel already shows the typed figure.
    EXPECT_EQ(page->lvBalance->item(0, 1)->text(), QStringLiteral("$125.50"));
    // Row 0 is the ending balance, row 1 the cleared balance and row 2 the difference: 125.50 -
    // 120.00 = 5.50.
    EXPECT_EQ(page->lvBalance->item(1, 1)->text(), QStringLiteral("$120.00"));
    EXPECT_EQ(page->lvBalance->item(2, 1)->text(), QStringLiteral("$5.50"));
    const QString digest = AllTablesDigest();
    Boxes().QueueAnswer(lw::mrCancel);
    // A mouse click and not a call of click(), so the button is reached the way the user reaches
    // it while the figure is still in the edit.
    QTest::mouseClick(page->btnReconcileNow, Qt::LeftButton);
    EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("a difference of $5.50."))) << Boxes().Last().Text.toStdString();
    EXPECT_EQ(page->lvBalance->item(2, 1)->text(), QStringLiteral("$5.50"));
    // Cancelling the question must leave the database as it was.
    EXPECT_EQ(AllTablesDigest(), digest);
}

TEST_F(BankingTest, ADifferenceIsPostedOnlyAfterTheQuestionAndToAnotherAccount)
{
    const QString bank = StatementAccount();
    auto page = Reconciliation(bank);
    page->SelectAll();
    // 5 more than the 120 that the ticked rows give.
    page->ceEndingBalance->SetValue(Currency::FromInt(125));
    page->RecomputeTotals();
    const QString digest = AllTablesDigest();
    Boxes().QueueAnswer(lw::mrCancel);
    page->ReconcileNow();
    EXPECT_EQ(Boxes().Last().Text,
              QStringLiteral("Your account is not reconciled because of a difference of $5.00. To accept and post this difference click the "
                             "OK button. To resolve the difference yourself, click the Cancel button and continue the reconciliation."));
    EXPECT_EQ(AllTablesDigest(), digest);
    // Two choices are refused even after OK: no account, and the bank being reconciled, where the
    // difference would be posted against itself.
    for (const QString& post : {QString(), bank}) {
        if (post.isEmpty())
            page->cbAccount->setCurrentIndex(-1);
        else
            SelectComboID(page->cbAccount, post);
        Boxes().QueueAnswer(lw::mrOk);
        page->ReconcileNow();
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot reconcile.\r\nYou should select the account to post the difference to."));
        EXPECT_EQ(AllTablesDigest(), digest);
    }
    SelectComboID(page->cbAccount, Account("3100"));
    Boxes().QueueAnswer(lw::mrOk);
    page->ReconcileNow();
    const Variant ra = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'RA'"));
    // The statement is 5 higher than the books, so the bank is debited 5 and its balance rises
    // from 120 to 125.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = :I AND ACCOUNT_ID = :A"), {ra, bank}).ToCurrency(),
              Currency::FromInt(5));
    EXPECT_EQ(page->BeginningBalance(), Currency::FromInt(125));
    EXPECT_EQ(BalanceCheck(), 0);
    EXPECT_TRUE(BooksAgree());
}

// The company's reconciliation offers an entry of no company, never one of another company,
// and reconciling what it offers keeps the books.
TEST_F(BankingTest, AnEntryOfNoCompanyIsOfferedAndOneOfAnotherCompanyIsNot)
{
    const QString bank = StatementAccount();
    // The amounts 7 and 9 differ from each other and from 50, so a wrongly offered entry would
    // also upset the total.
    const Variant noCompany = Entry(bank, Account("3100"), 7, lw::Today() - 3);
    const Variant otherCompany = Entry(bank, Account("3100"), 9, lw::Today() - 3);
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET BRANCH_ID = NULL WHERE ID = :I"), {noCompany});
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET BRANCH_ID = (SELECT MIN(ID) FROM COMPANY WHERE ID <> 1) WHERE ID = :I"), {otherCompany});
    // With no second company in the demo the subquery would give null. The entry would then count
    // as one of no company, and the test would prove nothing.
    ASSERT_FALSE(Scalar(QStringLiteral("SELECT BRANCH_ID FROM AE_GJ_HEADERS WHERE ID = :I"), {otherCompany}).IsNull());
    auto page = Reconciliation(bank);
    const QStringList deposits = Column(*page->Deposits(), &TAECheckRegistryRecord::OPERATION_ID);
    EXPECT_TRUE(deposits.contains(noCompany.ToString())) << deposits.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(deposits.contains(otherCompany.ToString())) << deposits.join(QLatin1Char(',')).toStdString();
    // The deposit of 50 from StatementAccount and the entry of 7.
    EXPECT_EQ(deposits.size(), 2);
    page->SelectAll();   // cleared: 100 + 50 + 7 - 30
    page->ceEndingBalance->SetValue(Currency::FromInt(127));
    page->RecomputeTotals();
    page->btnReconcileNow->click();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = :I"), {noCompany}).ToInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = :I"), {otherCompany}).ToInt(), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(BankingTest, AFailedReconciliationChangesNothingAndKeepsTheTicks)
{
    const QString bank = StatementAccount();
    auto page = Reconciliation(bank);
    page->SelectAll();
    page->ceEndingBalance->SetValue(Currency::FromInt(120));
    page->RecomputeTotals();
    const QString digest = AllTablesDigest();
    // StatementAccount has already cleared two entries, so the count stands at 2 and the hook
    // fails call 4. The first clearing of this run succeeds, and its work has to be rolled back.
    const int before = Calls(QStringLiteral("ae_br_clear_check"));
    FailHook = [before](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_clear_check") && call == before + 2; };
    page->btnReconcileNow->click();
    // Fatal on purpose, because the next line reads the first error.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("failed on purpose"))) << Errors()[0].toStdString();
    EXPECT_EQ(AllTablesDigest(), digest);
    // One deposit and one payment are still ticked, so the user can try again without starting
    // over.
    EXPECT_EQ(Ticked(*page->Deposits()).size() + Ticked(*page->Payments()).size(), 2);
    EXPECT_EQ(page->Totals().Cleared, Currency::FromInt(120));
}

TEST_F(BankingTest, OnlyLiveEntriesAreOfferedSoReconcilingTheRestSucceeds)
{
    // Check 1002 reversed; check 1003 reversed and restored by reversing its reversal.
    const auto reverse = [&](const Variant& entry) { return Call(QStringLiteral("ae_br_reverse_entry"), QStringLiteral("login_id;operation_id"), {1, entry}); };
    const int reversed = EntryOfCheck("1002");
    const Variant reversal = reverse(reversed);
    const int restored = EntryOfCheck("1003");
    // The inner call reverses the check's entry and the outer one reverses that reversal. The two
    // cancel each other, and the original is live again.
    const Variant restoring = reverse(reverse(restored));
    ASSERT_GT(reversal.ToInt(), 0);
    ASSERT_GT(restoring.ToInt(), 0);
    // The nested call kept only the last id. The id of the first reversal is read back from the
    // original entry, which still points to it.
    const QString restoredReversal = Scalar(QStringLiteral("SELECT REVERSED_BY FROM AE_GJ_HEADERS WHERE ID = :I"), {restored}).ToString();

    auto page = Reconciliation(Account("1010"));
    QStringList listed = Column(*page->Deposits(), &TAECheckRegistryRecord::OPERATION_ID) +
                         Column(*page->Payments(), &TAECheckRegistryRecord::OPERATION_ID);
    // Four entries must be missing: check 1002 and its reversal, then the reversal of 1003 and the
    // entry that undid it. Entry 1003 itself has to stay.
    for (const QString& gone : {QString::number(reversed), reversal.ToString(), restoredReversal, restoring.ToString()})
        EXPECT_FALSE(listed.contains(gone)) << gone.toStdString();
    EXPECT_TRUE(listed.contains(QString::number(restored)));
    EXPECT_EQ(Position(*page->Payments(), QStringLiteral("1002")), -1);

    page->btnSelectAll->click();
    // Taking the cleared total as the ending balance makes the difference zero, so no question
    // comes up whatever the demo's amounts are.
    page->ceEndingBalance->SetValue(page->Totals().Cleared);
    page->RecomputeTotals();
    ASSERT_TRUE(page->btnReconcileNow->isEnabled());
    page->btnReconcileNow->click();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page->Deposits()->GetRecordCount() + page->Payments()->GetRecordCount(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = :I"), {restored}).ToInt(), 1);
    // The restored entry still has REVERSED_BY set, so it is the one row this query may find.
    // Clearing one of the other four would raise the count.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS K JOIN AE_GJ_HEADERS H ON H.ID = K.OPERATION_ID"
                                    " WHERE H.REVERSED_BY IS NOT NULL OR H.REVERSAL_OF IS NOT NULL"))
                  .ToInt(),
              1);   // the restored original only
    EXPECT_TRUE(BooksAgree());

    // The check register still lists the reversed check: it is not cleared, only never to be.
    TAECheckRegistry all(&Gateway());
    // A registry filtered by the account alone, without the limits the reconciliation page puts on
    // its lists.
    all.Filter()->SetEnabled(true);
    all.Filter()->SetAccount(Account("1010"));
    all.Open();
    EXPECT_NE(Position(all, QStringLiteral("1002")), -1);
}

TEST_F(BankingTest, TicksSurviveSortingAndSelectAll)
{
    auto page = Reconciliation(Account("1010"));
    TAECheckRegistry& payments = *page->Payments();
    ASSERT_GE(payments.GetRecordCount(), 3);
    page->ToggleRow(false, Position(payments, QStringLiteral("1003")));
    // Unlike the deposit page, this list ticks on a press in column 3 too, outside the tick cell.
    const QModelIndex row = page->lvPayments->model()->index(Position(payments, QStringLiteral("1002")), 3);
    Press(page->lvPayments, page->lvPayments->visualRect(row).center());   // a click anywhere on a row ticks it
    // Twice by column 4 reverses the order and column 1 then mixes it again, so ticks tied to row
    // numbers would not survive.
    for (int column : {4, 4, 1})
        page->SortByColumn(false, column);
    EXPECT_EQ(Ticked(payments), (QStringList{"1002", "1003"}));
    EXPECT_EQ(page->Totals().PaymentCount, 2);
    page->SelectAll();
    // The lists are sorted separately, and sorting one must leave the ticks of the other alone.
    page->SortByColumn(false, 2);
    page->SortByColumn(true, 4);
    EXPECT_EQ(Ticked(payments).size(), payments.GetRecordCount());
    EXPECT_EQ(Ticked(*page->Deposits()).size(), page->Deposits()->GetRecordCount());
    page->UnselectAll();
    EXPECT_FALSE(page->btnReconcileNow->isEnabled());
}

TEST_F(BankingTest, WithoutTheRightToReconcileTheButtonStaysDisabled)
{
    // Removed before the second login, so the bookkeeper's session starts without the right. Start
    // then replaces the administrator's session made in SetUp.
    Exec(QStringLiteral("DELETE FROM AE_SE_GROUP_RIGHTS WHERE GROUP_ID = (SELECT ID FROM AE_SE_GROUPS WHERE NAME = 'Bookkeepers')"
                        " AND RIGHT_ID IN (SELECT ID FROM AE_SE_RIGHTS WHERE NAME = 'Reconcile now')"));
    Start(QStringLiteral("bookkeeper"));
    auto page = Reconciliation(Account("1010"));
    page->SelectAll();
    EXPECT_FALSE(page->btnReconcileNow->isEnabled());
    // Only what leads to a reconciliation is locked, namely the button and the account for the
    // difference. Looking at an entry remains possible.
    EXPECT_TRUE(page->btnGoToCheck->isEnabled());
    EXPECT_FALSE(page->cbAccount->isEnabled());
}

TEST_F(BankingTest, GoToCheckOpensTheWindowOfTheRowsKind)
{
    lw::test::ScopedFactory<lw::test::kinds::Form> writeCheck(QStringLiteral("TfrmWriteCheck"), [](lw::controls::WindowArgs args) {
        auto* stand = new QDialog(args.Owner);
        stand->setWindowTitle(QStringLiteral("Write Checks ") + args.ID.ToString());
        return stand;
    });
    auto page = Reconciliation(Account("1010"));
    // Takes the first row whose description starts with the kind, selects it by a press and
    // answers the title of the window that opened. If no row fits, the text returned makes the
    // failed comparison readable.
    const auto open = [&](lw::ui::OwnerDataView* list, TAECheckRegistry& registry, const QString& kind) {
        for (int i = 0; i < registry.GetRecordCount(); ++i) {
            registry.GoTo(i);
            if (registry.GetCurrentRecord()->OPR_DESC.startsWith(kind)) {
                Press(list, list->visualRect(list->model()->index(i, 1)).center());
                // Queued before the button is clicked, because the window runs modally and has to
                // be closed from within.
                Dialogs().Queue([](QDialog& dialog) { dialog.reject(); });
                page->btnGoToCheck->click();
                return Dialogs().Shown().back().Title;
            }
        }
        return QStringLiteral("(no row)");
    };
    // The window is opened with the check's id in the register, not with the id of its journal
    // entry.
    const Variant rent = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1001'"));
    // open stops at the first matching payment, so this order decides which check is opened; check
    // 1001 is the one expected.
    page->SortByColumn(false, 2);
    EXPECT_EQ(open(page->lvPayments, *page->Payments(), QStringLiteral("Payment Made")), QStringLiteral("Write Checks ") + rent.ToString());
    EXPECT_EQ(open(page->lvDeposits, *page->Deposits(), QStringLiteral("Deposit")), QStringLiteral("Deposit Details"));
    // Received payments wait on the 1050 account, so the page has to change to it before such a
    // row can be found.
    SelectComboID(page->cbBankAccount, Account("1050"));
    EXPECT_EQ(open(page->lvDeposits, *page->Deposits(), QStringLiteral("Payment Received")), QStringLiteral("Receive Payments Details"));
}

}  // namespace
