// The manager's transaction windows, registers and the way from an entry to its source,
// with scripted windows over the demo ledger.
#include "ManageFixture.h"

#include "engine/operations/AECheck.h"
#include "platform/ui/actions/Action.h"
#include "support/core/Assertions.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// Each name here gets a scripted factory in SetUp, so a request for it yields a TScriptedDialog
// and a record in FOpened. TfrmSourceDocuments is left out because only the entry-to-source test
// needs it and registers it there.
const QStringList TransactionWindows = {"TfrmWriteCheck",     "TfrmReceivePaymentsFromCustomer", "TfrmMakeDeposits",
                                        "TfrmPostEntries",    "TfrmBillEdit",                    "TfrmShowAdjustments",
                                        "TfrmApplyCustomerAgings"};

class ManageBankingTest : public ManageTest {
protected:
    void SetUp() override
    {
        ManageTest::SetUp();
        // No matching cleanup is needed: the registrations live in FForms, which
        // ManageTest::TearDown clears.
        ScriptForms(TransactionWindows);
    }
    Variant CheckID(const char* number)
    {
        // Tests name checks by their printed number, while the manager is called with the ID of
        // the register row, so the number is translated here.
        return Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)});
    }
    // A new entry of the demo company through the program's procedure.
    Variant Entry(const char* sourceType, const Variant& sourceId, const char* operationType, lw::TDateTime date)
    {
        // The result is the new entry's id, which the tests hand to OpenOperationSource. A null
        // sourceType is turned into a database null instead of being passed on as a null character
        // pointer.
        return Db().Call(QStringLiteral("ae_gjh_add"),
                         {{"@BRANCH_ID", 1}, {"@ENTRY_DATE", Variant::FromDate(date)}, {"@DESCRIPTION", "Source test"},
                          {"@SOURCE_ID", sourceId}, {"@SOURCE_TYPE", sourceType ? Variant(sourceType) : Variant::Null()},
                          {"@OPERATION_TYPE", operationType}, {"@LOGIN_ID", 1}, {"@PROC_NAME", "ae_gjh_add"}});
    }
    TScriptedRegister* Ledger()
    {
        // The open ledger is found by its object name, which lacks the leading T of the class
        // name. The result is null when no ledger is open, so callers must test it before use.
        return dynamic_cast<TScriptedRegister*>(Main()->FindMDIChild(QStringLiteral("frmMTLedger")));
    }
};

}  // namespace

TEST_F(ManageBankingTest, TheTransactionWindowsAreMadeForTheirIdsAndFreedAfterTheyClose)
{
    // The dialogs are modal, so the answer has to be queued before the call that shows the window.
    // Only the first is accepted; the window must be freed after either answer.
    Dialogs().QueueResult(QDialog::Accepted);
    Manage().ShowWriteCheck(41);
    Dialogs().QueueResult(QDialog::Rejected);
    Manage().ShowReceivePayments(42);
    Dialogs().QueueResult(QDialog::Rejected);
    Manage().ShowPostEntries();
    Dialogs().QueueResult(QDialog::Rejected);
    Manage().ShowAdjustments(QStringLiteral("43"));
    Dialogs().QueueResult(QDialog::Rejected);
    Manage().ShowBillDetails(44);

    ASSERT_EQ(FOpened.size(), 5u);
    const QStringList classes = {"TfrmWriteCheck", "TfrmReceivePaymentsFromCustomer", "TfrmPostEntries", "TfrmShowAdjustments",
                                 "TfrmBillEdit"};
    // The list runs parallel to classes. The third id is null because ShowPostEntries takes none.
    const QVector<Variant> ids = {41, 42, Variant::Null(), 43, 44};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FOpened[size_t(i)].ClassName, classes[i]);
        EXPECT_EQ(FOpened[size_t(i)].Owner, Main()) << i;
        EXPECT_EQ(FOpened[size_t(i)].ID, ids[i]) << i;
    }
    // ShowAdjustments was given the text "43"; the type is checked on its own to prove that the
    // window receives an integer and not the string.
    EXPECT_EQ(FOpened[3].ID.Type(), VarType::Int32);
    // TScriptedDialog sets no title of its own, so this one was put on from outside the window.
    EXPECT_EQ(Dialogs().Shown().back().Title, QStringLiteral("Bill Details"));
    // A window that failed while shown is freed too.
    Dialogs().Queue([](QDialog&) { throw lw::Exception(QStringLiteral("The adjustments cannot be read.")); });
    EXPECT_EQ(lw::test::RaisedText([&] { Manage().ShowAdjustments(45); }), QStringLiteral("The adjustments cannot be read."));
    // Each window that frees itself on close was freed once, by the manager.
    ASSERT_EQ(FMade.size(), 6);
    for (const QPointer<QWidget>& made : FMade)
        EXPECT_TRUE(made.isNull());
}

TEST_F(ManageBankingTest, DepositsAnswerTheirFlagAndAgingsWithNothingToApplyAreNotShown)
{
    // Both flag values are tried with the same Rejected result, which shows that the answer comes
    // from the window's ResultFlag and not from how the dialog was closed.
    for (const bool flag : {true, false}) {
        TScriptedDialog::DepositsFlag = flag;
        Dialogs().QueueResult(QDialog::Rejected);
        EXPECT_EQ(Manage().ShowMakeDeposits(7), flag);
    }
    EXPECT_EQ(FOpened.back().ID, Variant(7));

    const lw::TDateTime date = lw::DateToSerial(QDate(2026, 3, 1));
    // With nothing unapplied, HasUnappliedInterest is false even after loading. No dialog result
    // is queued, because the window must be made and asked but not shown.
    TScriptedDialog::Unapplied = false;
    const size_t shown = Dialogs().Shown().size();
    EXPECT_FALSE(Manage().ShowApplyCustomerAgings(QStringLiteral("ALL"), QStringLiteral("12;"), date));
    EXPECT_EQ(Dialogs().Shown().size(), shown);
    // The window that was made but not shown has to be freed as well.
    EXPECT_TRUE(FMade.back().isNull());
    EXPECT_EQ(FOpened.back().List1, QStringLiteral("ALL"));
    EXPECT_EQ(FOpened.back().List2, QStringLiteral("12;"));
    EXPECT_EQ(FOpened.back().Date, date);

    // HasUnappliedInterest also needs Loaded, so this part passes only if LoadInterests was called
    // before the question. The dialog is rejected and the answer is still true: it tells that the
    // window was shown, not that it was accepted.
    TScriptedDialog::Unapplied = true;
    Dialogs().QueueResult(QDialog::Rejected);
    EXPECT_TRUE(Manage().ShowApplyCustomerAgings(QStringLiteral("ALL"), QStringLiteral("ALL"), date));
    EXPECT_EQ(Dialogs().Shown().size(), shown + 1);
}

TEST_F(ManageBankingTest, ACheckShowsInTheWindowOfItsKindOrNotAtAll)
{
    // The two demo checks differ in kind: 1001 has operation type PY and opens the write window,
    // 3317 has PR and opens the receive window.
    const Variant written = CheckID("1001");
    const Variant received = CheckID("3317");
    Dialogs().QueueResult(QDialog::Rejected);
    EXPECT_TRUE(Manage().ShowCheckDetail(written.ToInt()));
    Dialogs().QueueResult(QDialog::Rejected);
    EXPECT_TRUE(Manage().ShowCheckDetail(received.ToInt()));
    ASSERT_EQ(FOpened.size(), 2u);
    EXPECT_EQ(FOpened[0].ClassName, QStringLiteral("TfrmWriteCheck"));
    EXPECT_EQ(FOpened[0].CheckType, QStringLiteral("PY"));
    EXPECT_EQ(FOpened[0].CheckID, written.ToString());
    EXPECT_EQ(FOpened[0].Mode, 0);
    EXPECT_EQ(FOpened[1].ClassName, QStringLiteral("TfrmReceivePaymentsFromCustomer"));
    EXPECT_EQ(FOpened[1].CheckType, QStringLiteral("PR"));

    // Editing by number: the edit mode, the modal result.
    Dialogs().QueueResult(QDialog::Accepted);
    // The argument is the ID of the register row, the same value ShowCheckDetail takes. What comes
    // back is the dialog's result code, where ShowCheckDetail answers true or false.
    EXPECT_EQ(Manage().ShowWriteCheckByNumber(written.ToInt()), int(QDialog::Accepted));
    EXPECT_EQ(FOpened.back().Mode, 1);
    EXPECT_EQ(FOpened.back().CheckID, written.ToString());

    // Another kind of entry: nothing, silently.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET OPERATION_TYPE = 'JR' WHERE ID = (SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :C)"),
         {written});
    // The count taken before the call lets the test tell a silent refusal from one that shows a
    // message. FOpened stays at 3: two detail windows and the edit window.
    const size_t boxes = Boxes().Shown().size();
    EXPECT_FALSE(Manage().ShowCheckDetail(written.ToInt()));
    EXPECT_EQ(FOpened.size(), 3u);
    EXPECT_EQ(Boxes().Shown().size(), boxes);

    // A check that is not there.
    EXPECT_FALSE(Manage().ShowCheckDetail(999999));
    ASSERT_EQ(Boxes().Shown().size(), boxes + 1);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Error"));
    EXPECT_EQ(Boxes().Last().Icon, mtError);
    EXPECT_EQ(Boxes().Last().Buttons, lw::MsgDlgButtons(mbOK));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot not show check detail information.\n"
                                                  "AEObject: Cannot fill object with data. Object not found.\r\nClass: Check\r\nID: 999999"));
}

TEST_F(ManageBankingTest, TheBankingCommandsOpenNewChecksAndPostEntries)
{
    // The commands are run through the main window's actions, so the link from action to manager
    // is tested too. Each one opens a modal window and uses up one queued result.
    for (const char* command : {"aWriteCheck", "aReceivePayments", "aPostEntries"}) {
        Dialogs().QueueResult(QDialog::Rejected);
        Main()->FindAction(QLatin1String(command))->Execute();
    }
    ASSERT_EQ(FOpened.size(), 3u);
    EXPECT_EQ(FOpened[0].ClassName, QStringLiteral("TfrmWriteCheck"));
    // The factory fills CheckID only from a check it was given, so an empty text means no check,
    // or one without an id.
    EXPECT_EQ(FOpened[0].CheckID, QString());
    EXPECT_EQ(FOpened[1].ClassName, QStringLiteral("TfrmReceivePaymentsFromCustomer"));
    EXPECT_EQ(FOpened[2].ClassName, QStringLiteral("TfrmPostEntries"));
}

TEST_F(ManageBankingTest, ARegisterIsOneWindowBroughtToTheFront)
{
    // All four factories are registered up front, but TfrmARAgingSummary is opened only after the
    // check register has been closed.
    for (const char* name : {"TfrmCheckRegister", "TfrmMTLedger", "TfrmARAgingSummary", "TfrmAdvancedSearch"})
        ScriptRegister(QLatin1String(name));
    const int children = int(Main()->MdiArea()->subWindowList().size());   // the start page's navigator
    QWidget* first = Manage().ShowCheckRegister();
    Manage().ShowMasterTransactionLedger();
    Manage().ShowAdvancedSearch();
    // Another window must be in front at this point, otherwise the activation checked below would
    // prove nothing.
    EXPECT_NE(Main()->MdiArea()->activeSubWindow()->widget(), first);
    EXPECT_EQ(Manage().ShowCheckRegister(), first);
    EXPECT_EQ(Main()->MdiArea()->activeSubWindow()->widget(), first);
    EXPECT_EQ(first->objectName(), QStringLiteral("frmCheckRegister"));
    EXPECT_TRUE(first->isVisible());
    // Four Show calls but three windows: the second ShowCheckRegister returned the existing one
    // without going to the factory.
    ASSERT_EQ(FOpened.size(), 3u);
    EXPECT_EQ(FOpened[0].Owner, Main());
    EXPECT_EQ(Main()->MdiArea()->subWindowList().size(), children + 3);

    // Closed, it is gone; asked again, a new one is made.
    first->parentWidget()->close();
    // The deletion is only posted on close. No event loop runs here to carry it out, so it is
    // flushed by hand before FMade is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FMade.front().isNull());
    EXPECT_NE(Manage().ShowARAgingSummary(), nullptr);
    EXPECT_NE(Manage().ShowCheckRegister(), nullptr);
    // Three windows from before, the aging summary and the newly made check register.
    EXPECT_EQ(FOpened.size(), 5u);
}

TEST_F(ManageBankingTest, AnEntryOpensTheWindowOfItsSource)
{
    ScriptRegister(QStringLiteral("TfrmMTLedger"));
    ScriptForms({"TfrmSourceDocuments"});
    ScriptDocuments();
    const lw::TDateTime day = lw::DateToSerial(QDate(2026, 2, 10));
    const Variant check = CheckID("1001");
    // Entries refer to the shared document id, while the document window opens with the invoice's
    // own ID. Both are read so that the cases can give one and expect the other; the order below
    // works the same way.
    const Variant invoiceDocument = Scalar(QStringLiteral("SELECT MIN(DOCUMENT_ID) FROM DE_INVOICES"));
    const Variant invoice = Scalar(QStringLiteral("SELECT ID FROM DE_INVOICES WHERE DOCUMENT_ID = :D"), {invoiceDocument});
    const Variant orderDocument = Scalar(QStringLiteral("SELECT MIN(DOCUMENT_ID) FROM DE_POS"));
    const Variant order = Scalar(QStringLiteral("SELECT ID FROM DE_POS WHERE DOCUMENT_ID = :D"), {orderDocument});

    struct Case {
        const char* SourceType;
        Variant SourceID;
        const char* OperationType;
        bool LedgerOnly;
        QString Opened;   // "ledger", a window class, or "document <class> <id>"
        Variant OpenedID;
    };
    // For example, an entry with source type IN and the invoice's document id must open CDEInvoice
    // with the invoice's ID, but the same entry with LedgerOnly set must go to the ledger. The XX
    // rows have a source type that selects no window, so the operation type or the document
    // decides: DT opens the deposits window, and BE with an order's document id opens the order.
    const Case cases[] = {
        {"CR", check, "PY", false, "TfrmWriteCheck", Variant::Null()},
        {"BE", 17, "BE", false, "TfrmBillEdit", 17},
        {"PR", check, "PR", false, "ledger", {}},
        {"CC", Variant::Null(), "JR", false, "ledger", {}},
        {"IN", invoiceDocument, "IN", false, "document CDEInvoice", invoice},
        {"JR", orderDocument, "JR", false, "document CDEPO", order},
        {"XX", Variant::Null(), "DT", false, "TfrmMakeDeposits", Variant()},   // the entry's own id
        {"XX", orderDocument, "BE", false, "document CDEPO", order},
        {nullptr, Variant::Null(), "JR", false, "ledger", {}},
        {"IN", invoiceDocument, "IN", true, "ledger", {}},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1/%2/%3").arg(QLatin1String(c.SourceType ? c.SourceType : "-"),
                                                             QLatin1String(c.OperationType), QString::number(c.LedgerOnly));
        SCOPED_TRACE(label.toStdString());
        // The fraction 0.4375 of a day is 10:30 in the morning. It gives the entry a time, so that
        // the ledger's start date can be seen to drop it.
        const Variant entry = Entry(c.SourceType, c.SourceID, c.OperationType, day + 0.4375);
        FOpened.clear();
        FDocuments.clear();
        if (TScriptedRegister* ledger = Ledger())
            ledger->Calls.clear();
        // Only the Tfrm cases show a modal dialog. A result queued for a ledger or document case
        // would be left over for a later one.
        if (c.Opened.startsWith(QLatin1String("Tfrm")))
            Dialogs().QueueResult(QDialog::Rejected);

        Manage().OpenOperationSource(entry, c.LedgerOnly);

        if (c.Opened == QLatin1String("ledger")) {
            ASSERT_NE(Ledger(), nullptr);
            // The whole list is compared, so the order counts: the old filter is cleared before
            // the entry number is set, and loading comes last. The range runs from the entry's day
            // at midnight to the fixed time in FNow.
            EXPECT_EQ(Ledger()->Calls, (QStringList{"ShowFirstPage", "ResetFilter", "EntryNo " + entry.ToString(), "EntryFilter 1",
                                                    "DateFrom 02/10/2026", "DateTo 03/14/2026 15:09:26", "LoadLedger"}));
        } else if (c.Opened.startsWith(QLatin1String("document"))) {
            ASSERT_EQ(FDocuments.size(), 1u);
            EXPECT_EQ(QStringLiteral("document ") + FDocuments[0].ClassName, c.Opened);
            EXPECT_EQ(FDocuments[0].ID, c.OpenedID);
        } else {
            ASSERT_EQ(FOpened.size(), 1u);
            EXPECT_EQ(FOpened[0].ClassName, c.Opened);
            // The check window is handed a check object, so its id is found in CheckID and the
            // OpenedID of that row is not compared. For the others an unassigned OpenedID stands
            // for the entry's own id, which differs from a null one.
            if (c.Opened == QLatin1String("TfrmWriteCheck"))
                EXPECT_EQ(FOpened[0].CheckID, check.ToString());
            else
                EXPECT_EQ(FOpened[0].ID, c.OpenedID.IsUnassigned() ? entry : c.OpenedID);
        }
        // Each case must start without a ledger from the one before, so the windows are closed and
        // their posted deletions carried out at once.
        Main()->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ManageBankingTest, ASourceDocumentThatNamesNoDocumentIsAClearError)
{
    ScriptDocuments();
    const Variant document = Scalar(QStringLiteral("SELECT MIN(DOCUMENT_ID) FROM DE_POS"));
    const Variant entry = Entry("PO", document, "JR", lw::Today());
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET CLASS_NAME = NULL WHERE ID = :D"), {document});
    EXPECT_EQ(lw::test::RaisedText([&] { Manage().OpenOperationSource(entry, false); }),
              QStringLiteral("The source document %1 names no document class.").arg(document.ToString()));
    // The document belongs to a row of DE_POS, so naming the invoice class leaves it with a class
    // for which no object can be found. That is a different error from having no class at all.
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET CLASS_NAME = 'CDEInvoice' WHERE ID = :D"), {document});
    EXPECT_EQ(lw::test::RaisedText([&] { Manage().OpenOperationSource(entry, false); }),
              QStringLiteral("The source document %1 has no CDEInvoice.").arg(document.ToString()));
    // Both errors must come before any document window is made.
    EXPECT_TRUE(FDocuments.empty());
}
