// The apply customer agings dialog and the adjustments window on the demo database.
#include "TransactionsFixture.h"

#include "transactions/payments/frmApplyCustomerAgings.h"
#include "transactions/payments/frmShowAdjustments.h"

#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the apply agings dialog and the adjustments window against the demo database and checks
// what they leave in the ledger. The fixture posts overdue invoices, opens the dialog with its
// interest rows loaded and ticks rows through the dialog's own table; the tests then click OK and
// compare digests, entry counts and message boxes. Invoices and terms that a dialog should show
// have to be written before it is opened, since its rows are loaded at that point. The adjustments
// tests load one ledger entry at a time, or open the window through the manager with scripted
// dialog handlers.
class AgingsTest : public TransactionsTest {
protected:
    // A customer's approved invoice on Net 30 terms, dated days ago, on the books.
    int LateInvoice(const char* customer, const char* number, int amount, int daysAgo)
    {
        // Counting back from today keeps the invoice equally late whatever day the tests run: 90
        // gives a date ninety days ago.
        const lw::TDateTime date = lw::Today() - daysAgo;
        // Three records have to agree: the document, its invoice row carrying the terms, and the
        // ledger entry that points back to the document through SOURCE_ID.
        Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT, DOC_STATUS_ID)"
                            " VALUES ('CDEInvoice', :N, :D, :P, 1, :A, 2)"),
             {QString::fromLatin1(number), date, Person(customer), Currency::FromInt(amount)});
        // The insert hands back no id, so the newest one is read; it is the right one as long as
        // ids grow and nothing else adds a document in between.
        const Variant document = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_DOCUMENTS"));
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (DOCUMENT_ID, TERMS_ID) VALUES (:D, 3)"), {document});
        // The header call fills entry, which ties both ledger lines to it; line only receives the
        // results of the two line calls and is not read.
        Variant entry, line;
        Gateway().ExecProc(QStringLiteral("ae_gjh_add"),
                           QStringLiteral("BRANCH_ID;ENTRY_DATE;DESCRIPTION;SOURCE_ID;SOURCE_TYPE;SOURCE_NUMBER;OPERATION_TYPE;LOGIN_ID"),
                           {1, Variant::FromDate(date), QStringLiteral("Invoice"), document, QStringLiteral("IN"),
                            QString::fromLatin1(number), QStringLiteral("IN"), 1},
                           entry);
        // The debit to 1200 names the customer as its subaccount, while the credit to 4100 below
        // has none. Both carry the same amount, so an invoice of 200 posts 200 against 200.
        Gateway().ExecProc(QStringLiteral("ae_gjd_add"), QStringLiteral("OPERATION_ID;ACCT_ID;DEBIT_AMT;SUBACCOUNT_ID;SUBACCOUNT_TYPE;LOGIN_ID"),
                           {entry, Account("1200"), Currency::FromInt(amount), Person(customer), QStringLiteral("C"), 1}, line);
        Gateway().ExecProc(QStringLiteral("ae_gjd_add"), QStringLiteral("OPERATION_ID;ACCT_ID;CREDIT_AMT;LOGIN_ID"),
                           {entry, Account("4100"), Currency::FromInt(amount), 1}, line);
        return document.ToInt();
    }
    // Prepare must come before LoadInterests, which fills the rows from the filters and the date.
    // Terms changed after this returns are not reflected in the amounts already loaded.
    std::unique_ptr<TfrmApplyCustomerAgings> Dialog(const QString& customers = QStringLiteral("ALL"))
    {
        auto dialog = Make<TfrmApplyCustomerAgings>(QStringLiteral("TfrmApplyCustomerAgings"));
        dialog->Prepare(QStringLiteral("ALL"), customers, lw::Today());
        dialog->LoadInterests();
        dialog->show();
        return dialog;
    }
    // Leaves the table's cursor on the row it finds, and callers depend on that to read or edit
    // the row. On false the cursor has run past the last row.
    static bool Locate(lw::db::MemTable& table, const char* number)
    {
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName(QStringLiteral("INVOICE_NUMBER")).AsString() == QLatin1String(number))
                return true;
        return false;
    }
    // Ticks the row through an ordinary edit and post at the cursor Locate has set. A failed
    // assertion returns from this helper alone, so the calling test goes on.
    static void Select(lw::db::MemTable& table, const char* number)
    {
        ASSERT_TRUE(Locate(table, number)) << number;
        table.Edit();
        table.FieldByName(QStringLiteral("SELECTED")).SetValue(true);
        table.Post();
    }
    // Counts entries of type AI in the whole ledger, so tests compare it with a count taken
    // earlier.
    int InterestEntries() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'AI'")).ToInt(); }
};

TEST(AgingIdList, ListTextsAreCleanedAsTheProcedureTakesThem)
{
    // Blanks go and a closing semicolon is added where it is missing, so "7; 9" becomes "7;9;".
    // The exact word ALL and the empty text pass unchanged; lower case "all" is treated as an
    // ordinary item and becomes "all;".
    const std::pair<const char*, const char*> cases[] = {
        {"ALL", "ALL"}, {"", ""}, {"7; 9", "7;9;"}, {"7;9;", "7;9;"}, {" 12 ", "12;"}, {"all", "all;"}};
    for (const auto& [text, sent] : cases)
        EXPECT_EQ(AgingIdList(QString::fromLatin1(text)), QString::fromLatin1(sent)) << text;
}

TEST_F(AgingsTest, ARowShowsWhatIsLeftAndAnAmountOutsideItIsReset)
{
    Start();
    // The charge of 10 is set before anything is applied or loaded. With 4 applied next, 10 - 4
    // leaves the 6 expected in both columns below.
    Exec(QStringLiteral("UPDATE DE_TERMS SET LATE_PAY_TYPE = 1, LATE_CHARGE = :C WHERE ID = 3"), {Currency::FromInt(10)});
    Variant applied;
    Gateway().ExecProc(QStringLiteral("ae_br_apply_AR_aging_simplified"),
                       QStringLiteral("ENTRY_DATE; BRANCH_ID; INVOICE_ID; INVOICE_NUMBER; CUSTOMER_ID; AMOUNT; LOGIN_ID"),
                       {Variant::FromDate(lw::Today()), 1, Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'")),
                        QStringLiteral("IN-1001"), Person("C-ALDER"), Currency::FromInt(4), 1},
                       applied);
    ASSERT_GT(applied.ToInt(), 0);
    auto dialog = Dialog();
    lw::db::MemTable& table = *dialog->Agings();
    ASSERT_TRUE(Locate(table, "IN-1001"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("UNAPPLIED_AGING")).AsCurrency(), Currency::FromInt(6));
    EXPECT_EQ(table.FieldByName(QStringLiteral("APPLY_AMT")).AsCurrency(), Currency::FromInt(6));
    // What may be applied lies above 0 and up to the 6 that is left. Values of 0, -1 and 7 fall
    // outside and go back to 6, while 2.5 stays as entered.
    const std::pair<const char*, const char*> entered[] = {{"0", "6"}, {"-1", "6"}, {"7", "6"}, {"2.5", "2.5"}};
    for (const auto& [amount, kept] : entered) {
        // The amount is corrected as part of posting, so the field is compared after Post and not
        // after SetValue.
        table.Edit();
        table.FieldByName(QStringLiteral("APPLY_AMT")).SetValue(Currency::FromString(QString::fromLatin1(amount)));
        table.Post();
        EXPECT_EQ(table.FieldByName(QStringLiteral("APPLY_AMT")).AsCurrency(), Currency::FromString(QString::fromLatin1(kept))) << amount;
    }
    // No row can be added.
    EXPECT_ANY_THROW(table.Append());
}

// An empty selection is no error: the dialog closes, and the apply procedure is not called even
// once.
TEST_F(AgingsTest, OkWithNothingSelectedAppliesNothing)
{
    Start();
    auto dialog = Dialog();
    dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_EQ(Calls(QStringLiteral("ae_br_apply_AR_aging_simplified")), 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AgingsTest, TheSelectedRowsAreAppliedTogetherOrNotAtAll)
{
    Start();
    // A second invoice is needed so that a failure can strike after one row has already gone
    // through.
    LateInvoice("C-BIRCH", "IN-0990", 200, 90);
    const int before = InterestEntries();
    const QString ledger = LedgerDigest();
    {
        // The second row is refused and the user does not go on: neither stays.
        auto dialog = Dialog();
        Select(*dialog->Agings(), "IN-1001");
        Select(*dialog->Agings(), "IN-0990");
        // The hook refuses the second call of the apply procedure. The first row has been applied
        // by then, so an unchanged digest shows that its entry was taken back too.
        FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_apply_AR_aging_simplified") && call == 2; };
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(LedgerDigest(), ledger);
        // Locate also puts the cursor on IN-0990, so the next line reads that row's tick and not
        // another's.
        EXPECT_TRUE(Locate(*dialog->Agings(), "IN-0990"));
        EXPECT_TRUE(dialog->Agings()->FieldByName(QStringLiteral("SELECTED")).AsBoolean());
        // The hook has to be cleared before the second click. The ticks are still in place, so the
        // same dialog can apply both rows without selecting them again.
        FailHook = {};
        // Both now: two balanced interest entries, each with its interest adjustment.
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(InterestEntries(), before + 2);
    // The count covers the whole table, so the expected 2 also relies on the demo data holding no
    // active adjustment of type 5.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 5 AND STATUS = 1")).ToInt(), 2);
    // The inner query keeps the AI entries whose debits and credits differ, and the outer one
    // expects none. A line fills one side and leaves the other null, hence the COALESCE.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT L.OPERATION_ID FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                    " WHERE H.OPERATION_TYPE = 'AI' GROUP BY L.OPERATION_ID"
                                    " HAVING SUM(COALESCE(L.DEBIT, 0)) <> SUM(COALESCE(L.CREDIT, 0))) u"))
                  .ToInt(),
              0);
}

TEST_F(AgingsTest, ARefusedRowAnsweredNoLeavesNothingInTheDatabase)
{
    Start();
    LateInvoice("C-BIRCH", "IN-0990", 200, 90);
    auto dialog = Dialog();
    Select(*dialog->Agings(), "IN-1001");
    Select(*dialog->Agings(), "IN-0990");
    // The second row asks for more than is left by the time it is applied.
    Exec(QStringLiteral("UPDATE DE_TERMS SET LATE_PAY_TYPE = 1, LATE_CHARGE = :C WHERE ID = 3"), {Currency::FromString("0.01")});
    // Taken after the terms have changed, so that a difference could come only from the click on
    // OK.
    const QString ledger = LedgerDigest();
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled.
    lw::test::Boxes().QueueAnswer(mrNo);
    dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Error occured while applying aging. Do you want to continue?"));
    EXPECT_EQ(LedgerDigest(), ledger);
    EXPECT_TRUE(dialog->isVisible());
}

// The result tells whether there was something to offer, not whether the user accepted: C-CEDAR
// has no rows and gives false, while the second call gives true although its dialog is rejected.
TEST_F(AgingsTest, TheManagerAnswersFalseWhenNothingIsLeftToApply)
{
    Start();
    EXPECT_FALSE(::Manage()->ShowApplyCustomerAgings(QStringLiteral("ALL"), QString::number(Person("C-CEDAR")) + QLatin1Char(';'),
                                                      lw::Today()));
    lw::test::Dialogs().QueueResult(QDialog::Rejected);
    EXPECT_TRUE(::Manage()->ShowApplyCustomerAgings(QStringLiteral("ALL"), QStringLiteral("ALL"), lw::Today()));
}

using AdjustmentsTest = TransactionsTest;

TEST_F(AdjustmentsTest, AnEntrysAdjustmentsShowInTheirStateColours)
{
    Start();
    auto window = Make<TfrmShowAdjustments>(QStringLiteral("TfrmShowAdjustments"));
    // The same window is loaded three times in this test, so each load also has to replace the
    // rows and the id of the one before.
    window->LoadOperation(EntryOfCheck("1005"));
    lw::ui::DataGrid& grid = *window->Grid();
    ASSERT_EQ(grid.model()->rowCount(), 1);
    // Column 9 of the grid holds the state text, the same text StatusColor takes to choose a
    // colour.
    EXPECT_EQ(grid.model()->index(0, 9).data().toString(), QStringLiteral("Unapplied"));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("edtOperationID"))->text(), QString::number(EntryOfCheck("1005")));
    const struct {
        const char* status;
        QColor color;
    } colours[] = {{"Active", QColor(128, 0, 0)}, {"Deleted", QColor(128, 128, 128)}, {"Unapplied", QColor(0, 128, 0)}};
    for (const auto& c : colours)
        EXPECT_EQ(TfrmShowAdjustments::StatusColor(QString::fromLatin1(c.status)), c.color) << c.status;

    // A voided entry's adjustments are "Deleted".
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = :Id"), {EntryOfCheck("1003")});
    // The state is worked out on loading, so the entry has to be loaded after its header's status
    // was set to 0.
    window->LoadOperation(EntryOfCheck("1003"));
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->index(1, 9).data().toString(), QStringLiteral("Deleted"));

    // An entry without adjustments: an empty grid and its id.
    const int rent = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Owner''s opening capital'")).ToInt();
    window->LoadOperation(rent);
    // Despite its name, rent holds the id of the opening capital entry, which has no adjustments.
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("edtOperationID"))->text(), QString::number(rent));
}

TEST_F(AdjustmentsTest, ShowAdjustmentsOpensASecondWindowForTheRowsEntry)
{
    Start();
    const int payment = EntryOfCheck("1003");
    QString second;
    // Handlers run while a dialog is open, so they are queued ahead of whatever opens it. The
    // outer one picks row 0, queues the handler for the inner window, triggers the action and then
    // closes its own window so that ShowAdjustments can return.
    lw::test::Dialogs().Queue([&](QDialog& first) {
        auto* window = qobject_cast<TfrmShowAdjustments*>(&first);
        ASSERT_TRUE(window);
        window->Grid()->setCurrentIndex(window->Grid()->model()->index(0, 0));
        // Queued before the trigger below, since the second window opens and closes inside that
        // call.
        lw::test::Dialogs().Queue([&](QDialog& inner) {
            second = inner.findChild<QLineEdit*>(QStringLiteral("edtOperationID"))->text();
            inner.reject();
        });
        window->findChild<QAction*>(QStringLiteral("miShowAdjustments"))->trigger();
        first.reject();
    });
    ::Manage()->ShowAdjustments(payment);
    // Row 0 is expected to belong to the lowest source entry linked to the payment, and the second
    // window must show that entry's id and not the payment's.
    const Variant bill = Scalar(QStringLiteral("SELECT MIN(SOURCE_ENTRY_ID) FROM AE_ADJUSTMENTS WHERE DEST_ENTRY_ID = :P"), {payment});
    EXPECT_EQ(second, bill.ToString());
    EXPECT_EQ(lw::test::Dialogs().Shown().size(), 2u);
}

}  // namespace
