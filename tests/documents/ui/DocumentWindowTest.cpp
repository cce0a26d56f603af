// The document window on the demo database with the real manager: naming and
// content, saving with its number, warnings, approving and re-opening with the
// journal, printing, and a save that fails part way.
#include "DocumentWindowFixture.h"

#include "shell/manage/Manage.h"
#include "shell/navigator/Navigator.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/frmNavigator.h"

#include "documents/model/Document.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/model/DocumentObjectProperty.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/DocumentDetailsDefinition.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/core/ObjectRepresentator.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionListener.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/db/StoredProc.h"
#include "support/core/TempProgramDir.h"
#include "support/db/RefusedWrites.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QMdiArea>

using lw::test::Boxes;

namespace {

const QString Approved = QStringLiteral("Document approved successfully.");
const QString ReOpened = QStringLiteral("Document re-opened successfully.");
// The texts of a refusal that brings no reason of its own. Where the database gives a reason, the
// box shows that instead.
const QString NotApproved = QStringLiteral("Document is not approved successfully.");
const QString NotReOpened = QStringLiteral("Document is not re-opened successfully.");
// Unlike the two refusals above, this one is shown as information with a warning icon and not as
// an execution error.
const QString Referred = QStringLiteral("Can't Re-Open document because it has approved documents that refer to it.");

// Two warnings, "A" and "B", and nothing else.
class TTwoWarnings : public TDocumentValidator {
public:
    TTwoWarnings() { SetDocumentClassName(QStringLiteral("CDEInvoice")); }
    int Validate(TEzAggregableObject* object) override
    {
        // The base class runs first, and the messages are added after it.
        TDocumentValidator::Validate(object);
        for (const char* text : {"A", "B"}) {
            TValidationMessage* message = AddMessage();
            message->SetKind(TValidationMessage::mkWarning);
            message->SetPropertyPath(QStringLiteral("Document.Number"));
            message->SetText(QString::fromLatin1(text));
        }
        // Warnings without an error flag: the window has to ask, and may go on when the answer is
        // Yes.
        return vfDone | vfWarnings;
    }
};

}  // namespace

TEST(DocumentWindowRules, WarningTextAndPrintableClasses)
{
    // The warnings are numbered from 1 in the order given, and the flag chooses the closing
    // question: false asks about saving, true about approving. The double space and the \n\r order
    // belong to the expected text.
    EXPECT_EQ(TfrmDocumentForm::WarningText({QStringLiteral("A"), QStringLiteral("B")}, false),
              QStringLiteral("There is list of  following warnings.\n\r\n\r1) A\n\r2) B\n\r\n\rDo you want to save this document? "));
    EXPECT_EQ(TfrmDocumentForm::WarningText({QStringLiteral("A")}, true),
              QStringLiteral("There is list of  following warnings.\n\r\n\r1) A\n\r\n\rDo you want to approve this document? "));
    for (const char* name : {"CDEBill", "CDEJournalEntry"})
        EXPECT_FALSE(TfrmDocumentForm::CanPrint(QString::fromLatin1(name))) << name;
    // The class name is compared with its case: "CDEbill" can be printed although "CDEBill"
    // cannot.
    for (const char* name : {"CDESO", "CDEInvoice", "CDEbill"})
        EXPECT_TRUE(TfrmDocumentForm::CanPrint(QString::fromLatin1(name))) << name;
}

TEST_F(DocumentWindowTest, AStoredAndANewInvoiceAreNamedAndFilledForTheirWindow)
{
    // A fixed id makes the window's name predictable: the form's name, the class and 42 give
    // frmDocumentFormCDEInvoice42. A new document has no id, so its name ends with the class.
    const Variant stored = StoredInvoice("C-CEDAR", 42);
    Start();
    SetGenerator(QStringLiteral("CDEInvoice"), QStringLiteral("INV-***"), 7);

    TfrmDocumentForm* edit = OpenStored(QStringLiteral("CDEInvoice"), stored);
    EXPECT_EQ(edit->objectName(), QStringLiteral("frmDocumentFormCDEInvoice42"));
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("Edit Invoice"));
    EXPECT_EQ(edit->StatusText(), QStringLiteral("Current"));
    EXPECT_TRUE(edit->isVisible());
    // Document windows are top-level and not children of the main window, which is why other tests
    // look for them among the application's top-level widgets.
    EXPECT_TRUE(edit->isWindow());
    EXPECT_GE(edit->minimumWidth(), 640);
    EXPECT_EQ(Edited(edit)->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->GetCount(), 2);
    // The stored invoice does have a number, T-C-CEDAR, but NumberText stays empty for it. For a
    // new document it gives the generator's number, as the save-and-new test shows.
    EXPECT_TRUE(edit->NumberText().isEmpty());

    TfrmDocumentForm* created = OpenNew(QStringLiteral("CDEInvoice"));
    EXPECT_EQ(created->objectName(), QStringLiteral("frmDocumentFormCDEInvoice"));
    EXPECT_EQ(created->windowTitle(), QStringLiteral("New Invoice"));
    TEzAggregableObject* common = Common(created);
    EXPECT_EQ(common->GetPropertyByName(QStringLiteral("Date"))->GetValue().ToDate(), lw::Today());
    // The company of a new document is that of the logged-in employee, compared by id because the
    // two objects are separate.
    EXPECT_EQ(common->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()->GetObjectID(),
              Manage().CurrentEmployee()->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()->GetObjectID());
    EXPECT_EQ(common->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString(), QStringLiteral("CDEInvoice"));
    // The three stars of the mask become three digits, so 7 is written as 007.
    EXPECT_EQ(common->GetPropertyByName(QStringLiteral("Number"))->GetAsString(), QStringLiteral("INV-007"));
    // A document that is not stored yet has nothing to print, though its class has a report.
    EXPECT_FALSE(Enabled(created, "aPrint"));
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(DocumentWindowTest, EveryDocumentClassOpensNewAndStoredWithContent)
{
    Start();
    // One row per document class: the table of its header, the number of a demo document, and the
    // title that follows "New " or "Edit ". A new class needs a demo document with at least one
    // line to pass here.
    struct Case { const char* ClassName; const char* Table; const char* Number; const char* Title; };
    const Case cases[] = {
        {"CDEPO", "DE_POS", "PO-1001", "Purchase Order"},
        {"CDESO", "DE_SOS", "SO-1001", "Sales Order"},
        {"CDEInvoice", "DE_INVOICES", "IN-1001", "Invoice"},
        {"CDEPOReceipt", "DE_PO_RECEIPTS", "RC-1001", "Receipt"},
        {"CDEJournalEntry", "DE_JOURNAL_ENTRIES", "JE-1001", "Journal Entry"},
        {"CDEReturnPO", "DE_RETURN_POS", "RP-1001", "Return PO"},
        {"CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", "RR-1001", "Return PO Receipt"},
        {"CDEReturnSO", "DE_RETURN_SOS", "RS-1001", "Return SO"},
        {"CDEBill", "DE_BILLS", "BL-1001", "Bill"},
        {"CDECreditMemo", "DE_CREDIT_MEMOS", "CM-1001", "Credit Memo"},
    };
    for (const Case& c : cases) {
        const QString className = QString::fromLatin1(c.ClassName);
        TfrmDocumentForm* created = OpenNew(className);
        // Reported before the assertion on the document, so that a failed opening shows its cause
        // and not just a missing document.
        for (const QString& error : Errors())
            ADD_FAILURE() << c.ClassName << " " << error.toStdString();
        ASSERT_TRUE(created->Document()) << c.ClassName;
        EXPECT_EQ(created->windowTitle(), QStringLiteral("New ") + QLatin1String(c.Title)) << c.ClassName;
        EXPECT_EQ(created->Document()->DetailCount(), 1) << c.ClassName;
        EXPECT_EQ(created->Decorator()->SectionCount(), 3) << c.ClassName;
        TfrmDocumentForm* stored = OpenStored(className, HeaderOf(c.Table, c.Number));
        EXPECT_EQ(stored->windowTitle(), QStringLiteral("Edit ") + QLatin1String(c.Title)) << c.ClassName;
        EXPECT_FALSE(stored->StatusText().isEmpty()) << c.ClassName;
        TEzAggregableObject* header = Edited(stored);
        // Most classes keep their lines in "Details". A receipt has a property of its own name,
        // and a journal entry keeps them one level down, in its operation.
        const QString lines = className == QLatin1String("CDEPOReceipt")      ? QStringLiteral("POReceiptDetails")
                              : className == QLatin1String("CDEJournalEntry") ? QStringLiteral("Operation.Transactions")
                                                                              : QStringLiteral("Details");
        TEzAggregableObject* owner = lines.startsWith(QLatin1String("Operation"))
                                         ? header->GetPropertyByName(QStringLiteral("Operation"))->GetAsObject()
                                         : header;
        // The last part of the path names the collection: "Operation.Transactions" gives
        // "Transactions", and "Details" stays as it is.
        EXPECT_GT(owner->GetPropertyByName(lines.section(QLatin1Char('.'), -1))->GetAsCollection()->GetCount(), 0)
            << c.ClassName;
        // Painting shows every line's lookups through their representations.
        stored->grab();
        // Both windows go before the next class, so that just one pair is open at a time.
        delete created;
        delete stored;
    }
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(DocumentWindowTest, SaveAndCloseStoresTheDocumentAdvancesTheNumberAndRefreshesTheMainWindow)
{
    StartWithoutValidators();
    SetGenerator(QStringLiteral("CDEInvoice"), QStringLiteral("INV-***"), 7);

    TfrmDocumentForm* untouched = OpenNew(QStringLiteral("CDEInvoice"));
    // Nothing was entered or saved, so closing must not ask the main window to refresh.
    untouched->close();
    RunDeletes();
    EXPECT_EQ(Refreshes(), 0);

    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    FillInvoice(window, "C-CEDAR", {{2, 10}, {1, 5}});
    Trigger(window, "aSaveAndClose");

    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Refreshes(), 1);
    // The document was saved as INV-007 with the value 7, and the same save moved the generator on
    // to 8.
    EXPECT_EQ(GeneratorValue(QStringLiteral("CDEInvoice")).ToInt(), 8);
    const Variant common = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'INV-007'"));
    ASSERT_FALSE(common.IsEmptyOrNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COMPANY_ID FROM DE_DOCUMENTS WHERE ID = :Id"), {common}).ToInt(), 1);
    // The total is worked out from the lines entered in the window: 2 x 10 + 1 x 5 = 25.
    // FillInvoice sets no total itself.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TOTAL_AMOUNT FROM DE_DOCUMENTS WHERE ID = :Id"), {common}).ToCurrency(),
              Currency::FromInt(25));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES l JOIN DE_INVOICES i ON i.ID = l.INVOICE_ID"
                                    " WHERE i.DOCUMENT_ID = :Id"),
                     {common})
                  .ToInt(),
              2);
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(DocumentWindowTest, WarningsAreListedAndNoSavesNothing)
{
    StartWithoutValidators();
    // Has to follow StartWithoutValidators, which clears the validators. The two warnings are then
    // the only messages the window can find.
    RegisterDocumentValidator<TTwoWarnings>(QStringLiteral("CDEInvoice"));
    const int documents = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt();
    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    FillInvoice(window, "C-CEDAR", {{1, 5}});

    // The answer is queued beforehand because the box is shown and answered inside Trigger.
    Boxes().QueueAnswer(mrNo);
    Trigger(window, "aSaveAndClose");
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Text,
              QStringLiteral("There is list of  following warnings.\n\r\n\r1) A\n\r2) B\n\r\n\rDo you want to save this document? "));
    EXPECT_EQ(Boxes().Last().Icon, mtWarning);
    EXPECT_EQ(Boxes().Last().Buttons, MsgDlgButtons(mbYes | mbNo));

    // The approval goes through the same check and ends in its own question; No stops it as well.
    Boxes().QueueAnswer(mrNo);
    Trigger(window, "aFinalize");
    EXPECT_TRUE(Boxes().Last().Text.endsWith(QStringLiteral("\n\r\n\rDo you want to approve this document? ")));

    ASSERT_FALSE(window.isNull());
    // After two answers of No the window is still open and no row has been added, not even the one
    // an approval would store first.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents);

    // Yes lets the same document through, so the earlier refusals left it fit for saving.
    Boxes().QueueAnswer(mrYes);
    Trigger(window, "aSaveAndClose");
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents + 1);
}

TEST_F(DocumentWindowTest, ApprovingPostsTheInvoiceOnceAndReOpeningVoidsItsEntry)
{
    const Variant invoice = StoredInvoice("C-CEDAR");
    StartWithoutValidators();
    // Journal entries point to the common record through SOURCE_ID and not to the invoice's own
    // header, so the entries are looked up with this id.
    const Variant common = Scalar(QStringLiteral("SELECT DOCUMENT_ID FROM DE_INVOICES WHERE ID = :Id"), {invoice});
    // The customer's arrears as the report procedure gives them. A customer without a row counts
    // as zero, which is what the test expects before the approval and after each re-opening.
    const auto aging = [this] {
        lw::db::StoredProc proc(*FOwner);
        proc.SetProcedureName(QStringLiteral("de_report_ar_aging_summary"));
        proc.Refresh();
        lw::db::RecordSetPtr set = proc.Open();
        for (set->First(); !set->Eof(); set->Next())
            if (set->FieldByName(QStringLiteral("PERSON_CODE")).Value().ToString() == QLatin1String("C-CEDAR"))
                return set->FieldByName(QStringLiteral("TOTAL_ARREARS")).Value().ToCurrency();
        return Currency();
    };
    // Live means status 1 and posted. An entry voided by a re-opening no longer counts, though its
    // row may remain.
    const auto liveEntries = [&] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE SOURCE_ID = :Id AND SOURCE_TYPE = 'IN'"
                                     " AND STATUS = 1 AND POSTED_DATE IS NOT NULL"),
                      {common})
            .ToInt();
    };
    EXPECT_EQ(aging(), Currency());

    QPointer<TfrmDocumentForm> window = OpenStored(QStringLiteral("CDEInvoice"), invoice);
    Trigger(window, "aFinalize");
    EXPECT_EQ(Boxes().Last().Text, Approved);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Action Information"));
    // Success is shown with the warning icon too. What sets it apart from a refusal is the title.
    EXPECT_EQ(Boxes().Last().Icon, mtWarning);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DOC_STATUS_ID FROM DE_DOCUMENTS WHERE ID = :Id"), {common}).ToInt(), 2);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Approved"));
    // An approved document is read-only, so everything that would save or approve it again is off,
    // while re-opening and printing are on.
    for (const char* action : {"aSaveAndClose", "aSaveAndNew", "aFinalize", "aFinalizeandCloseWindow"})
        EXPECT_FALSE(Enabled(window, action)) << action;
    EXPECT_TRUE(Enabled(window, "aReOpen"));
    EXPECT_TRUE(Enabled(window, "aPrint"));
    EXPECT_TRUE(window->Decorator()->ReadOnly());
    // The approval brings the whole invoice into the arrears: from 0 to 25.
    EXPECT_EQ(aging(), Currency::FromInt(25));
    EXPECT_EQ(liveEntries(), 1);

    Trigger(window, "aReOpen");
    EXPECT_EQ(Boxes().Last().Text, ReOpened);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Current"));
    EXPECT_FALSE(window->Decorator()->ReadOnly());
    EXPECT_EQ(liveEntries(), 0);
    EXPECT_EQ(aging(), Currency());

    // A second round shows that re-opening left nothing behind: one live entry and arrears of 25,
    // not two entries and 50.
    Trigger(window, "aFinalize");
    EXPECT_EQ(liveEntries(), 1);
    EXPECT_EQ(aging(), Currency::FromInt(25));
    Trigger(window, "aReOpen");
    EXPECT_EQ(liveEntries(), 0);
    EXPECT_EQ(UnbalancedEntries(), 0);

    window->close();
    RunDeletes();
    // Two approvals and two re-openings add up to a single refresh by the time the window has
    // closed.
    EXPECT_EQ(Refreshes(), 1);
}

TEST_F(DocumentWindowTest, ReOpenIsRefusedForAPaidInvoiceAndForAnOrderWithAnApprovedInvoice)
{
    const Variant invoice = StoredInvoice("C-CEDAR");
    StartWithoutValidators();
    QPointer<TfrmDocumentForm> window = OpenStored(QStringLiteral("CDEInvoice"), invoice);
    Trigger(window, "aFinalize");
    ASSERT_EQ(Boxes().Last().Text, Approved);
    // A payment applied to the invoice's entry.
    const Variant entry = Scalar(QStringLiteral("SELECT h.ID FROM AE_GJ_HEADERS h JOIN DE_INVOICES i ON i.DOCUMENT_ID = h.SOURCE_ID"
                                                " WHERE i.ID = :Id AND h.SOURCE_TYPE = 'IN' AND h.STATUS = 1"),
                                 {invoice});
    // Any other live entry will do as the payment, so the one with the lowest id is taken.
    const Variant payment = Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_GJ_HEADERS WHERE STATUS = 1 AND ID <> :Id"), {entry});
    lw::db::StoredProc add(*FOwner);
    add.SetProcedureName(QStringLiteral("ae_adjustment_add"));
    // The parameters are addressed by name after Refresh, so it has to come once the procedure's
    // name is set.
    add.Refresh();
    add.ParamByName(QStringLiteral("@SOURCE_ENTRY_ID")).Value = payment;
    add.ParamByName(QStringLiteral("@DEST_ENTRY_ID")).Value = entry;
    // Part of the 25 is enough: an applied amount of 10 already keeps the invoice from being
    // re-opened.
    add.ParamByName(QStringLiteral("@AMOUNT")).Value = Currency::FromInt(10);
    add.ParamByName(QStringLiteral("@ADJUSTMENT_TYPE")).Value = 1;
    add.ParamByName(QStringLiteral("@BRANCH_ID")).Value = QStringLiteral("1");
    add.ExecProc();
    // The refusal below would mean nothing if the payment had not been applied, so the test stops
    // here without it.
    ASSERT_GT(add.ReturnValue().ToInt(), 0);

    Trigger(window, "aReOpen");
    EXPECT_EQ(Boxes().Last().Text, NotReOpened);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Action Execution Error"));
    EXPECT_EQ(Boxes().Last().Icon, mtError);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Approved"));
    // The refused re-opening must leave the entry live and not voided half way.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM AE_GJ_HEADERS WHERE ID = :Id"), {entry}).ToInt(), 1);

    // The demo sales order, approved, with its invoice approved too.
    TfrmDocumentForm* order = OpenStored(QStringLiteral("CDESO"), HeaderOf("DE_SOS", "SO-1001"));
    // The action is enabled for an approved order. The documents that refer to it are checked when
    // it runs, not when the window opens.
    ASSERT_TRUE(Enabled(order, "aReOpen"));
    Trigger(order, "aReOpen");
    EXPECT_EQ(Boxes().Last().Text, Referred);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Action Information"));
    EXPECT_EQ(Boxes().Last().Icon, mtWarning);
    EXPECT_EQ(order->StatusText(), QStringLiteral("Approved"));
}

TEST_F(DocumentWindowTest, ARefusedApproveIsReportedReloadsAndASaveAfterItAdvancesAgain)
{
    // The manager finds its procedures by the names in this table, so from here on approving runs
    // the one that answers 0.
    Exec(QStringLiteral("UPDATE AE_BS_METHODS SET DB_NAME = 'test_perform_action_refuses' WHERE NAME = 'PerformAction'"));
    StartWithoutValidators();
    QPointer<TfrmDocumentForm> window = NewCedarInvoice();

    ASSERT_NO_FATAL_FAILURE(ExpectApprovalRefused(window, NotApproved));
    EXPECT_FALSE(Common(window)->GetObjectID().IsEmptyOrNull());   // reloaded from its stored row
    // Approving saves first, and that save stays although the approval is refused: the document
    // has its row and the generator went from 7 to 8.
    EXPECT_EQ(GeneratorValue(QStringLiteral("CDEInvoice")).ToInt(), 8);

    Trigger(window, "aSaveAndClose");
    EXPECT_TRUE(window.isNull());
    // The second save moves the generator again, from 8 to 9, although the document keeps INV-007.
    // The skipped number is expected here, and the count below shows that the row was updated and
    // not added a second time.
    EXPECT_EQ(GeneratorValue(QStringLiteral("CDEInvoice")).ToInt(), 9);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS WHERE NUMBER = 'INV-007'")).ToInt(), 1);
}

TEST_F(DocumentWindowTest, AutoCommitApprovesEverySaveAndReportsOnlyARefusal)
{
    StartWithoutValidators();
    // Enters a journal entry of two lines, saves it and hands back the window's pointer, which is
    // null once the window has closed.
    const auto journalEntry = [this](Currency debit, Currency credit) {
        QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEJournalEntry"));
        // This class is approved with each save, so the separate approve actions are off.
        EXPECT_TRUE(window->AutoCommit());
        EXPECT_FALSE(Enabled(window, "aFinalize"));
        EXPECT_FALSE(Enabled(window, "aFinalizeandCloseWindow"));
        EXPECT_FALSE(Enabled(window, "aPrint"));
        TEzAggregableObject* operation = Edited(window)->GetPropertyByName(QStringLiteral("Operation"))->GetAsObject();
        operation->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("Owner's draw"));
        TEzAggregableObjectCollection* lines = operation->GetPropertyByName(QStringLiteral("Transactions"))->GetAsCollection();
        // The first line gets the debit on account 3000, the second the credit on 1010. The other
        // side of each line is left unset.
        const std::pair<const char*, Currency> sides[] = {{"DebitAmount", debit}, {"CreditAmount", credit}};
        const char* accounts[] = {"3000", "1010"};
        for (int i = 0; i < 2; ++i) {
            TEzAggregableObject* line = lines->AddNew();
            line->GetPropertyByName(QStringLiteral("AccountID"))
                ->SetValue(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"),
                                  {QString::fromLatin1(accounts[i])}));
            line->GetPropertyByName(QString::fromLatin1(sides[i].first))->SetValue(sides[i].second);
        }
        // The lines were added to the object directly, so the controls have to be brought up to
        // date, as FillInvoice does.
        window->Decorator()->Decorate(window->Document());
        window->Decorator()->DisplayAll();
        Trigger(window, "aSaveAndClose");
        return window;
    };

    EXPECT_TRUE(journalEntry(Currency::FromInt(100), Currency::FromInt(100)).isNull());
    // An approval that comes with saving is silent when it succeeds, unlike one started with
    // aFinalize.
    EXPECT_TRUE(Boxes().Shown().empty());
    // The count is for the whole database, so it also shows that the entry was posted just once.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE SOURCE_TYPE = 'JR' AND STATUS = 1"
                                    " AND POSTED_DATE IS NOT NULL")).ToInt(),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS WHERE CLASS_NAME = 'CDEJournalEntry'"
                                    " AND DOC_STATUS_ID = 2")).ToInt(),
              1);

    // Debits and credits that differ: the approval is refused, and said so.
    const int saved = Refreshes();
    // Debits of 100 against credits of 90. The document is still saved, so the window closes and
    // the main window refreshes once more; what fails is the approval, and the box gives the
    // reason.
    EXPECT_TRUE(journalEntry(Currency::FromInt(100), Currency::FromInt(90)).isNull());
    EXPECT_EQ(Refreshes(), saved + 1);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("The document's debits and credits differ."));
    // The refused entry must not stay behind as a live one that does not balance.
    EXPECT_EQ(UnbalancedEntries(), 0);
}

TEST_F(DocumentWindowTest, ARefusedApproveShowsItsReason)
{
    // The company's sales income account belongs to no company: the invoice has none to post to.
    Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET COMPANY_ID = NULL WHERE TYPE = 'I'"));
    StartWithoutValidators();
    QPointer<TfrmDocumentForm> window = NewCedarInvoice();

    // The reason from the database takes the place of the general text that
    // ARefusedApproveIsReportedReloadsAndASaveAfterItAdvancesAgain gets.
    ASSERT_NO_FATAL_FAILURE(ExpectApprovalRefused(window, QStringLiteral("The document's company has no account of type \"Sales income\".")));
    // The document itself is stored by now and has an id, so a journal header left over from the
    // refused approval would be found here.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE SOURCE_TYPE = 'IN' AND SOURCE_ID = :D"),
                     {Common(window)->GetObjectID()})
                  .ToInt(),
              0);
}

TEST_F(DocumentWindowTest, AClassWithoutADocumentTypeNeitherApprovesOnSaveNorReOpens)
{
    // The invoice's relation type names the sales order type, and the demo invoice's relation row names that type.
    const QString soTypes = QStringLiteral("SELECT r.ID FROM DE_DOC_RELATION_TYPES r JOIN DE_DOC_TYPES t ON t.ID = r.SRC_DOC_TYPE_ID"
                                           " WHERE t.DOC_CLASS_NAME = 'CDESO'");
    // The rows go in the order of their references: first the relations let go of the relation
    // types, then those types are deleted, and last the document types they name.
    Exec(QStringLiteral("UPDATE DE_DOC_RELATIONS SET RELATION_TYPE_ID = NULL WHERE RELATION_TYPE_ID IN (%1)").arg(soTypes));
    Exec(QStringLiteral("DELETE FROM DE_DOC_RELATION_TYPES WHERE ID IN (%1)").arg(soTypes));
    Exec(QStringLiteral("DELETE FROM DE_DOC_TYPES WHERE DOC_CLASS_NAME IN ('CDEJournalEntry', 'CDESO')"));
    Start();
    TfrmDocumentForm* entry = OpenNew(QStringLiteral("CDEJournalEntry"));
    // Approving on save is a setting of the document type. Without one the journal entry falls
    // back to a plain save, so aFinalize is enabled, the opposite of what the auto-commit test
    // finds.
    EXPECT_FALSE(entry->AutoCommit());
    EXPECT_FALSE(entry->AllowUncommit());
    EXPECT_TRUE(Enabled(entry, "aFinalize"));
    TfrmDocumentForm* order = OpenStored(QStringLiteral("CDESO"), HeaderOf("DE_SOS", "SO-1001"));
    EXPECT_EQ(order->StatusText(), QStringLiteral("Approved"));
    // The order is still approved, but without its type nothing allows the re-opening.
    EXPECT_FALSE(Enabled(order, "aReOpen"));
}

TEST_F(DocumentWindowTest, PrintOpensTheReportOfTheCommonRecordWhereTheClassHasOne)
{
    Start();
    // The class can be printed, but this document is new. The next two are stored, but their
    // classes have no report.
    EXPECT_FALSE(Enabled(OpenNew(QStringLiteral("CDESO")), "aPrint"));
    EXPECT_FALSE(Enabled(OpenStored(QStringLiteral("CDEBill"), HeaderOf("DE_BILLS", "BL-1001")), "aPrint"));
    EXPECT_FALSE(Enabled(OpenStored(QStringLiteral("CDEJournalEntry"), HeaderOf("DE_JOURNAL_ENTRIES", "JE-1001")), "aPrint"));

    const Variant order = HeaderOf("DE_SOS", "SO-1001");
    const Variant common = Scalar(QStringLiteral("SELECT DOCUMENT_ID FROM DE_SOS WHERE ID = :Id"), {order});
    // The report takes the id of the common record. If the two ids were equal, the address below
    // could not show which of them was passed.
    ASSERT_NE(order.ToInt(), common.ToInt());
    QPointer<TfrmDocumentForm> window = OpenStored(QStringLiteral("CDESO"), order);
    ASSERT_TRUE(Enabled(window, "aPrint"));
    Trigger(window, "aPrint");
    // The document window steps aside so that the report in the main window can be seen.
    EXPECT_TRUE(window->isMinimized());
    auto* navigator = qobject_cast<TfrmNavigator*>(Main()->FindMDIChild(QStringLiteral("frmNavigator")));
    ASSERT_TRUE(navigator);
    const QString url = QStringLiteral("acc://ledgerwick/CDESO.rpt?ObjectID=") + common.ToString();
    // The navigation may still be pending or already be done when this runs, and either is
    // accepted.
    EXPECT_TRUE(navigator->Navigator()->PendingURL == url || navigator->Navigator()->History().contains(url))
        << navigator->Navigator()->PendingURL.toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char(';')).toStdString();
}

TEST_F(DocumentWindowTest, AFailingLineLeavesNothingAndTheSameSaveSucceedsOnceTheFaultIsGone)
{
    StartWithoutValidators();
    SetGenerator(QStringLiteral("CDEInvoice"), QStringLiteral("INV-***"), 7);
    // Counted before the failing save, so that the checks below find any row it leaves, in the
    // documents or in the lines.
    const int documents = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt();
    const int lines = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES")).ToInt();
    // The condition meets the 5.00 line alone: amounts are stored in ten-thousandths, so 5 is
    // 50000 and the 10.00 line is 100000. The save thus fails at a line, after work on the
    // document has begun.
    lw::test::RefuseWrites(*FOwner, QStringLiteral("DE_INVOICE_LINES"), QStringLiteral("INSERT"), QStringLiteral("NEW.PRICE = 50000"),
                           QStringLiteral("line refused"));
    // The settings tree has read the generator: a rolled-back save must not leave it ahead.
    const auto treeValue = [this] {
        // Goes down the manager's settings tree one key at a time. GeneratorValue reads the
        // database instead, and the test compares both, since a rollback undoes the rows but not
        // by itself what is held in memory.
        TSettingKey* key = Manage().SharedSettings();
        for (const char* part : {"Companies", "Harbor Lane Consulting", "Generators", "CDEInvoice"})
            key = key->GetKey(QString::fromLatin1(part));
        return key->GetValue(QStringLiteral("Value"))->GetAsVariant().ToInt();
    };
    // Also makes sure that the tree holds the value before the save, without which a stale one
    // could not be noticed.
    ASSERT_EQ(treeValue(), 7);
    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    FillInvoice(window, "C-CEDAR", {{2, 10}, {1, 5}});

    Trigger(window, "aSaveAndClose");
    // A failed save keeps the window open with its document, so the user can try again.
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(treeValue(), 7);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().contains(QStringLiteral("line refused"))) << Errors().first().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES")).ToInt(), lines);
    // The stored generator is back at 7 as well: the number has not been used and must stay
    // available.
    EXPECT_EQ(GeneratorValue(QStringLiteral("CDEInvoice")).ToInt(), 7);
    EXPECT_EQ(Refreshes(), 0);

    // Only the fault is removed. The window and its document are the same, so the retry shows that
    // the failed save did not leave them believing they were stored.
    lw::test::AllowWrites(*FOwner, QStringLiteral("DE_INVOICE_LINES"), QStringLiteral("INSERT"));
    Trigger(window, "aSaveAndClose");
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents + 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICES i JOIN DE_DOCUMENTS d ON d.ID = i.DOCUMENT_ID"
                                    " WHERE d.NUMBER = 'INV-007'")).ToInt(),
              1);
    // Both lines are written again, including any that went in before the first failure and was
    // rolled back.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES")).ToInt(), lines + 2);
    EXPECT_EQ(GeneratorValue(QStringLiteral("CDEInvoice")).ToInt(), 8);
    EXPECT_EQ(treeValue(), 8);
    // An advance that a later step of its transaction takes back.
    Manage().DataProvider()->BeginTrans();
    // Inside the transaction the generator moves on from 8. After the rollback the tree must show
    // 8 again, here without any window taking part.
    Manage().IncrementGenerator(QStringLiteral("CDEInvoice"));
    Manage().DataProvider()->RollbackTrans();
    EXPECT_EQ(treeValue(), 8);
}

TEST_F(DocumentWindowTest, AFailingIncrementLeavesNoDocument)
{
    StartWithoutValidators();
    const int documents = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt();
    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    FillInvoice(window, "C-CEDAR", {{1, 5}});
    // Set after the window is open and filled, so that the failure falls into the save and not
    // into the preparation.
    FailIncrement = true;
    Trigger(window, "aSaveAndClose");
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("The generator cannot be advanced.")});
    // The document and the step of the generator stand or fall together: a document kept here
    // would leave its number to be given out again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents);

    FailIncrement = false;
    // The same window saves once the generator works, so the failure left nothing that blocks it.
    Trigger(window, "aSaveAndClose");
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents + 1);
}

TEST_F(DocumentWindowTest, AMissingTemplateIsReportedAndLeavesOnlyClosing)
{
    // Stands in for the program folder of the demo data, and is set up before Start. Just the list
    // definitions are copied, so the document templates cannot be found.
    lw::test::TempProgramDir program;
    QFile::copy(QStringLiteral(LW_DATA_DIR "/ListDefinition.xml"), program.FilePath(QStringLiteral("ListDefinition.xml")));
    Start();
    const int documents = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt();
    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().contains(QStringLiteral("invoice.xml"))) << Errors().first().toStdString();
    EXPECT_TRUE(window->isVisible());
    // The window is shown without a document, so code that runs on it has to allow for null here.
    EXPECT_EQ(window->Document(), nullptr);
    // With no document there is nothing to save, approve, re-open or print. Closing is what
    // remains, and it neither stores a row nor refreshes the main window.
    for (const char* action : {"aSaveAndClose", "aSaveAndNew", "aFinalize", "aFinalizeandCloseWindow", "aReOpen", "aPrint"})
        EXPECT_FALSE(Enabled(window, action)) << action;
    window->close();
    RunDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")).ToInt(), documents);
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(DocumentWindowTest, TheListsOpenAStoredDocumentOnACopyAndTheMenuMakesANewOne)
{
    Start();
    // Plays the part of an object in a list: the test owns it and lends it to EditObject as a
    // plain pointer.
    std::unique_ptr<TEzAggregableObject> listed = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEBill"));
    listed->SetObjectID(HeaderOf("DE_BILLS", "BL-1001"));
    Variant result;
    Manage().EditObject(QStringLiteral("CDEBill"), listed.get(), result);
    TfrmDocumentForm* bill = nullptr;
    // EditObject hands back no window, so it is found by its name: the form's name, the class and
    // the header id.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmDocumentFormCDEBill") + HeaderOf("DE_BILLS", "BL-1001").ToString())
            bill = qobject_cast<TfrmDocumentForm*>(w);
    ASSERT_TRUE(bill);
    listed.reset();   // the list's object goes; the window keeps its own
    EXPECT_EQ(bill->windowTitle(), QStringLiteral("Edit Bill"));

    // An order needs no source document (an invoice asks for one first).
    Main()->ActionManager()->FindAction(QStringLiteral("aCreatePurchaseOrder"))->Execute();
    bool made = false;
    // All top-level windows are looked through, and one that matches is enough. It has to be
    // visible as well, since a window that was merely created would not do.
    for (QWidget* w : QApplication::topLevelWidgets())
        made |= w->objectName() == QLatin1String("frmDocumentFormCDEPO") && w->isVisible();
    EXPECT_TRUE(made);
}

TEST_F(DocumentWindowTest, SaveAndNewStoresAndStartsTheNextDocumentInTheSameWindow)
{
    StartWithoutValidators();
    QPointer<TfrmDocumentForm> window = NewCedarInvoice();
    Trigger(window, "aSaveAndNew");
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS WHERE NUMBER = 'INV-007'")).ToInt(), 1);
    // The name carries no id, so the window stands for a new document again and not for the
    // invoice just stored.
    EXPECT_EQ(window->objectName(), QStringLiteral("frmDocumentFormCDEInvoice"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("New Invoice"));
    // The save moved the generator from 7 to 8, and the next document took its number from there.
    EXPECT_EQ(window->NumberText(), QStringLiteral("INV-008"));
    EXPECT_EQ(Edited(window)->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->GetCount(), 0);
    // Without an id the next save adds a row. Had the id been kept, it would overwrite the stored
    // invoice.
    EXPECT_TRUE(Common(window)->GetObjectID().IsEmptyOrNull());
    window->close();
    RunDeletes();
    // One refresh for the invoice stored; the empty document that followed it adds none when it is
    // closed.
    EXPECT_EQ(Refreshes(), 1);
}

namespace {

// Goes through the element and everything below it, parents before children, and adds to the list
// it is given. An element that is a lookup itself is searched further too.
void CollectObjectProperties(TDocumentElement* element, std::vector<TDocumentObjectProperty*>& found)
{
    if (auto* property = dynamic_cast<TDocumentObjectProperty*>(element))
        found.push_back(property);
    for (int i = 0; i < element->SubElementCount(); ++i)
        CollectObjectProperties(element->GetSubElement(i), found);
}

// The classes whose templates the lookup tests open. A class left out here is not checked by them.
const char* const TemplateClasses[] = {"CDEPO",       "CDESO",       "CDEInvoice",         "CDEPOReceipt",
                                       "CDEJournalEntry", "CDEReturnPO", "CDEReturnPOReceipt", "CDEReturnSO",
                                       "CDEBill",     "CDECreditMemo"};

// Every lookup of the document's header and lines.
std::vector<TDocumentObjectProperty*> Lookups(TDocument& document)
{
    // The pointers belong to the document, so they are good only while its window exists.
    std::vector<TDocumentObjectProperty*> lookups;
    CollectObjectProperties(document.Header(), lookups);
    for (int i = 0; i < document.DetailCount(); ++i)
        CollectObjectProperties(document.GetDetail(i), lookups);
    return lookups;
}

}  // namespace

TEST_F(DocumentWindowTest, EveryLookupOfEveryTemplateHasItsListAndShowsItsObjects)
{
    Start();
    for (const char* className : TemplateClasses) {
        TfrmDocumentForm* window = OpenNew(QString::fromLatin1(className));
        ASSERT_TRUE(window->Document()) << className;
        const std::vector<TDocumentObjectProperty*> lookups = Lookups(*window->Document());
        // Without this a template in which no lookup was found would pass, since the loop would
        // have nothing to check.
        ASSERT_FALSE(lookups.empty()) << className;
        for (TDocumentObjectProperty* lookup : lookups) {
            TEzAggregableObjectCollection* offered = lookup->GetSourceCollection();
            ASSERT_TRUE(offered) << className << " " << lookup->PropertyName().toStdString();
            TObjListDefRes list;
            try {
                list.Load(offered->ClassName());
            } catch (const std::exception& e) {
                // A missing list definition is recorded and the loop goes on, so one run names all
                // the lookups concerned.
                ADD_FAILURE() << className << " " << lookup->PropertyName().toStdString() << ": "
                              << lw::ExceptionMessage(e).toStdString();
            }
            // An empty collection has no object to show, so just its list definition is checked.
            if (offered->GetCount() > 0) {
                QString text;
                Manage().DataProvider()->Representator()->GetRepresentation(offered->GetItem(0), text);
                // A text that is empty or starts with a bracket does not count as a proper
                // representation of the object.
                EXPECT_FALSE(text.isEmpty() || text.startsWith(QLatin1Char('[')))
                    << className << " " << lookup->PropertyName().toStdString() << " " << text.toStdString();
            }
        }
        delete window;
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

// A document's person and item lookups offer the active ones of the user's company
// (company 1): not the inactive Elm Row Florist or ribbon, not the second company's Pike Place Roasters.
TEST_F(DocumentWindowTest, EveryPersonAndItemLookupOffersTheActiveOnesOfTheUsersCompany)
{
    // These three checks make sure that the demo data holds something to leave out: an inactive
    // customer, one of another company and an inactive item. Without them the test could pass
    // while nothing was being filtered.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM V_CUSTOMERS WHERE NAME = 'Elm Row Florist'")).ToInt(), 0);
    ASSERT_NE(Scalar(QStringLiteral("SELECT COMPANY_ID FROM V_CUSTOMERS WHERE NAME = 'Pike Place Roasters'")).ToInt(), 1);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT STATUS FROM DE_ITEMS WHERE NUMBER = 'RIBBON-T'")).ToInt(), 0);
    // Sorted as text, as the offered ids are below, so both sides compare equal whatever order the
    // database gives.
    const auto ids = [&](const char* sql) {
        QStringList list = lw::test::Joined(*FOwner, QString::fromLatin1(sql)).split(QLatin1Char(','), Qt::SkipEmptyParts);
        list.sort();
        return list;
    };
    // The expected ids come straight from the tables, past the lists under test. The sources
    // differ in detail: persons use ACTIVE where the others use STATUS, and branch items are not
    // offered as items.
    const QHash<QString, QStringList> expected = {
        {QStringLiteral("CDECustomer"), ids("SELECT ID FROM V_CUSTOMERS WHERE COMPANY_ID = 1 AND STATUS = 1")},
        {QStringLiteral("CDEVendor"), ids("SELECT ID FROM V_VENDORS WHERE COMPANY_ID = 1 AND STATUS = 1")},
        {QStringLiteral("CDEPerson"), ids("SELECT ID FROM AE_PERSONS WHERE COMPANY_ID = 1 AND ACTIVE = 1")},
        {QStringLiteral("CDEItem"), ids("SELECT ID FROM DE_ITEMS WHERE COMPANY_ID = 1 AND STATUS = 1"
                                        " AND CLASS_NAME <> 'CDEBranchItem'")}};
    Start();
    QHash<QString, int> checked;
    for (const char* className : TemplateClasses) {
        TfrmDocumentForm* window = OpenNew(QString::fromLatin1(className));
        ASSERT_TRUE(window->Document()) << className;
        for (TDocumentObjectProperty* lookup : Lookups(*window->Document())) {
            TEzAggregableObjectCollection* offered = lookup->GetSourceCollection();
            ASSERT_TRUE(offered) << className << " " << lookup->PropertyName().toStdString();
            // Lookups of other classes, such as terms or tax codes, are not part of this rule.
            if (!expected.contains(offered->ClassName()))
                continue;
            QStringList shown;
            for (int i = 0; i < offered->GetCount(); ++i)
                shown << offered->GetItem(i)->GetObjectID().ToString();
            shown.sort();
            // The whole lists are compared, so an entry that is missing fails just like one that
            // should not be offered.
            EXPECT_EQ(shown, expected.value(offered->ClassName()))
                << className << " " << lookup->PropertyName().toStdString() << " offers "
                << shown.join(QLatin1Char(',')).toStdString();
            // Counted so that the checks after the loop notice a template that has lost its
            // lookup, which the comparison alone would pass over.
            ++checked[offered->ClassName()];
        }
        delete window;
    }
    // Sales documents name customers, purchase ones vendors, orders items, journal lines any person.
    EXPECT_EQ(checked.value(QStringLiteral("CDECustomer")), 4);
    // Customers, vendors and persons are counted exactly, so a template with one more such lookup
    // needs its number changed here. For items a minimum is enough.
    EXPECT_EQ(checked.value(QStringLiteral("CDEVendor")), 5);
    EXPECT_GE(checked.value(QStringLiteral("CDEItem")), 2);
    EXPECT_EQ(checked.value(QStringLiteral("CDEPerson")), 1);   // the journal entry's line
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

namespace {

// Counts the reads of tax codes: the objects and their rules.
class TTaxCodeReads : public lw::db::ConnectionListener {
public:
    void ExecuteComplete(const lw::db::TraceEntry& entry, const lw::db::DatabaseError*) override
    {
        // The two kinds are counted apart: the rules by their procedure, the objects by the
        // general read procedure when its first value names the tax code class.
        if (entry.ProcName == QLatin1String("de_tax_calculate"))
            ++Rules;
        else if (entry.ProcName == QLatin1String("ae_bs_GetObjectData") && entry.Values.value(0).ToString() == QLatin1String("CDETaxCode"))
            ++Objects;
    }
    int Rules = 0;
    int Objects = 0;
};

}  // namespace

TEST_F(DocumentWindowTest, AnOpenInvoiceReadsEachTaxCodeItShowsOnce)
{
    const Variant stored = StoredInvoice("C-CEDAR");   // two lines of tax code 2
    // A third line with the other tax code. With three lines and two codes, a read per line and a
    // read per code give different counts.
    Exec(QStringLiteral("INSERT INTO DE_INVOICE_LINES (INVOICE_ID, QUANTITY, PRICE, TAX_CODE_ID, AMOUNT, TAX_AMOUNT)"
                        " VALUES (:Invoice, 1, :Price, 1, :Amount, 0)"),
         {stored, Currency::FromInt(7), Currency::FromInt(7)});
    Start();
    TTaxCodeReads reads;
    // Added after the log-in and before the window opens, so the count covers what the window
    // reads and nothing earlier.
    Manage().Connection()->AddListener(&reads);
    TfrmDocumentForm* window = OpenStored(QStringLiteral("CDEInvoice"), stored);
    auto* grid = static_cast<TDocumentDetailsDecorativeElement*>(window->Decorator()->Find(window->Document()->GetDetail(0)));
    ASSERT_TRUE(grid);
    // The column is found by its property name and not by a fixed position, so the template may
    // order its columns freely.
    int taxCode = -1;
    for (int i = 0; i < grid->Definition()->ColumnCount(); ++i)
        if (grid->Definition()->ColumnProperty(i)->PropertyName() == QLatin1String("TaxCode"))
            taxCode = i;
    QStringList shown;
    // The first two rows share tax code 2, shown as NON, and the third has code 1, shown as TAX.
    for (int row = 0; row < 3; ++row)
        shown << grid->CellText(row, taxCode);
    // The first painting may still read rules, so it is done before the counters are set back to
    // zero.
    window->grab();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("NON"), QStringLiteral("NON"), QStringLiteral("TAX")}));
    EXPECT_EQ(reads.Objects, 2);   // the lines of one code share its text
    // Painted again, every tax cell and total is taxed at the rules read.
    reads.Objects = reads.Rules = 0;
    // Two more paintings must do with what is in memory. A read per cell would show up here as a
    // count above zero.
    for (int paint = 0; paint < 2; ++paint)
        window->grab();
    // The listener is a local object that the connection knows by its address, so it is taken off
    // before it goes out of scope.
    Manage().Connection()->RemoveListener(&reads);
    EXPECT_EQ(reads.Objects + reads.Rules, 0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}
