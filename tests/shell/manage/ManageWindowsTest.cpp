// The manager's editors, document windows, deletion and addresses, with scripted windows
// under the names the manager opens.
#include "ManageFixture.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/app/ModalRunner.h"
#include "support/core/Assertions.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using lw::test::Boxes;
using lw::test::Dialogs;
using lw::test::RaisedText;

namespace {

// Notes the name of each watched window that is asked to close.
class TCloseRecorder : public QObject {
public:
    // The log is held by reference, so the list must live as long as events can reach the
    // recorder. The recorder itself belongs to the parent passed in.
    TCloseRecorder(QStringList& log, QString name, QObject* parent) : QObject(parent), FLog(log), FName(std::move(name)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            FLog << FName;
        // False lets the event go on to the window, so being watched does not change whether the
        // window closes.
        return false;
    }

private:
    QStringList& FLog;
    QString FName;
};

using EditOperation = void (TManage::*)(TEzAggregableObject*, Variant&);

// One row ties an edit operation to what it must hand the window factory: the window name, the
// main form or null as owner, and the mode number. The test below loops over the rows, so a new
// editor is covered by adding one.
struct EditorCase {
    // Besides labelling failures, this text is compared with "EditCompany" to pick out the one
    // operation that passes a copy, so it has to match exactly.
    const char* Operation;
    EditOperation Edit;
    QStringList EditObjectNames;   // the names EditObject reaches the operation by
    const char* Window;
    bool MainOwner;
    int Mode;
};

// Window names may repeat: EditBranchItem and EditApprovedItem both open TfrmItem and are told
// apart by the mode, 1 against 0.
const EditorCase EditorCases[] = {
    {"EditVendor", &TManage::EditVendor, {"CDEVendor"}, "TfrmVendor", false, 0},
    {"EditCustomer", &TManage::EditCustomer, {"CDECustomer"}, "TfrmCustomer", false, 0},
    {"EditTaxJurisdiction", &TManage::EditTaxJurisdiction, {"CDETaxJurisdiction"}, "TfrmTaxJuris", true, 0},
    {"EditLocation", &TManage::EditLocation, {"CDELocation"}, "TfrmLocation", true, 0},
    {"EditTerms", &TManage::EditTerms, {"CDETerms"}, "TfrmTerms", true, 0},
    {"EditShipVia", &TManage::EditShipVia, {"CDEShipVia"}, "TfrmShipVia", true, 0},
    {"EditPayee", &TManage::EditPayee, {"CDEPayee"}, "TfrmPayee", false, 0},
    {"EditCustomerClass", &TManage::EditCustomerClass, {"CDECustomerClass"}, "TfrmCustomerClass", false, 0},
    {"EditBranchItem", &TManage::EditBranchItem, {"CDEItem", "CDEItemInfo", "BranchInventory"}, "TfrmItem", false, 1},
    {"EditApprovedItem", &TManage::EditApprovedItem, {"ApprovedInventory"}, "TfrmItem", false, 0},
    {"EditSalesTaxCode", &TManage::EditSalesTaxCode, {"CDETaxCode"}, "TfrmSalesTaxCode", false, 0},
    {"EditAccount", &TManage::EditAccount, {"CAEAccount", "CAEAccountInfo"}, "TfrmAccount", false, 0},
    {"EditCountry", &TManage::EditCountry, {"CDECountry"}, "TfrmCountry", false, 0},
    {"EditUom", &TManage::EditUom, {"CDEUom"}, "TfrmUOM", false, 0},
    {"EditCompany", &TManage::EditCompany, {"CDECompany"}, "TfrmCompany", false, 0},
    {"EditEmployee", &TManage::EditEmployee, {"CDEEmployee"}, "TfrmEmployee", false, 0},
};

// What a scripted editor was opened with.
struct EditorSeen {
    QString Window;
    QWidget* Owner = nullptr;
    TEzAggregableObject* Object = nullptr;
    // Read while the editor opens, so the test can check the id later without touching Object. For
    // the company editor, Object points to a copy whose lifetime the test does not control.
    Variant ObjectID;
    int Mode = -1;
};

// Puts a scripted dialog in place of the editors and logs the arguments each opening was given. A
// test has to call ScriptEditors itself; the test about unregistered editors runs without it.
class ManageEditorsTest : public ManageTest {
protected:
    // Every editor scripted as the editors are registered: a modal dialog whose OK answers
    // the saved id 77; anything else Null.
    void ScriptEditors()
    {
        // Collects each window name once, because TfrmItem stands in two rows and needs a single
        // factory.
        QStringList windows;
        for (const EditorCase& c : EditorCases)
            if (!windows.contains(QLatin1String(c.Window)))
                windows << QLatin1String(c.Window);
        for (const QString& window : windows)
            FEditors.push_back(std::make_unique<lw::test::ScopedModalFactory>(
                window, [this, window](QWidget* owner, TEzAggregableObject* object, int mode) {
                    // Logged before the dialog runs, so a cancelled editor leaves an entry too. A
                    // null object is logged with a Null id, since there is nothing to ask for one.
                    FSeen.push_back({window, owner, object, object ? object->GetObjectID() : Variant::Null(), mode});
                    QDialog editor(owner);
                    // The outcome comes from the results the test has queued, so one must be
                    // waiting for each opening.
                    return lw::ui::ModalRunner::Exec(editor) == QDialog::Accepted ? Variant(77) : Variant::Null();
                }));
    }

    // Openings in the order they happened. The test reads them by position, so it clears the list
    // before each row of the table.
    std::vector<EditorSeen> FSeen;
    // The registrations are scoped objects. Keeping them in the fixture makes them last for the
    // whole test instead of ending with ScriptEditors.
    std::vector<std::unique_ptr<lw::test::ScopedModalFactory>> FEditors;
};

}  // namespace

// Each row opens its window 2 + n times, n being its number of EditObject names, and FSeen is then
// read by position: 0 is the accepted edit of a row, 1 the cancelled edit of a new object, the
// rest are the calls by name. EditVendor gives 3 entries, EditBranchItem 2 + 3 = 5.
TEST_F(ManageEditorsTest, EachEditOperationOpensItsEditorWithItsOwnerAndModeAndAnswersTheIdOnlyOnOK)
{
    ScriptEditors();
    // One company row serves all the editors, since the scripts record the pointer and the id and
    // do not look at the class.
    const auto row = Object(QStringLiteral("CDECompany"), 1);
    for (const EditorCase& c : EditorCases) {
        SCOPED_TRACE(c.Operation);
        FSeen.clear();
        // OK with a row; cancel of a new object over a stale id; each EditObject name.
        Variant result;
        Dialogs().QueueResult(QDialog::Accepted);
        (Manage().*c.Edit)(row.get(), result);
        EXPECT_EQ(result, Variant(77));
        // Starts from a leftover id, so the Null below shows that cancelling overwrites the result
        // and does not merely leave it alone.
        Variant stale = 12;
        Dialogs().QueueResult(QDialog::Rejected);
        (Manage().*c.Edit)(nullptr, stale);
        EXPECT_TRUE(stale.IsNull());
        // A call by name must reach the same window with the same owner and mode as the direct
        // call, so its openings go through the same checks below.
        for (const QString& name : c.EditObjectNames) {
            Variant viaName = 12;
            Dialogs().QueueResult(QDialog::Rejected);
            Manage().EditObject(name, row.get(), viaName);
            EXPECT_TRUE(viaName.IsNull()) << name.toStdString();
        }

        // A wrong count ends the test here, because the loop below gives a meaning to each index.
        ASSERT_EQ(FSeen.size(), 2 + size_t(c.EditObjectNames.size()));
        for (size_t i = 0; i < FSeen.size(); ++i) {
            const EditorSeen& seen = FSeen[i];
            EXPECT_EQ(seen.Window, QLatin1String(c.Window)) << i;
            EXPECT_EQ(seen.Owner, c.MainOwner ? static_cast<QWidget*>(Main()) : nullptr) << i;
            EXPECT_EQ(seen.Mode, c.Mode) << i;
            // Index 1 is the call made with nullptr, so there is no object to compare and no id.
            if (i == 1) {
                EXPECT_EQ(seen.Object, nullptr);
                continue;
            }
            // The company editor gets a copy of the row; the others the row itself.
            ASSERT_NE(seen.Object, nullptr) << i;
            // qstrcmp answers 0 on a match, so the right side is false for EditCompany alone and
            // demands a different pointer there. The id check that follows shows that the copy
            // still stands for the same row.
            EXPECT_EQ(seen.Object == row.get(), qstrcmp(c.Operation, "EditCompany") != 0) << i;
            EXPECT_EQ(seen.ObjectID, Variant(1)) << i;
        }
    }
}

// For the vendor the exception comes before the result is touched, so the 5 survives. EditEmployee
// sets Null first, so its exception leaves Null behind.
TEST_F(ManageEditorsTest, AnUnregisteredEditorRaisesItsNameAndOnlyTheEmployeeEditorClearsTheResultFirst)
{
    lw::test::ScopedAbsentWindow noVendor(QStringLiteral("TfrmVendor"));
    lw::test::ScopedAbsentWindow noEmployee(QStringLiteral("TfrmEmployee"));
    Variant result = 5;
    EXPECT_EQ(RaisedText([&] { Manage().EditObject(QStringLiteral("CDEVendor"), nullptr, result); }),
              QStringLiteral("No window is registered under the name \"TfrmVendor\"."));
    EXPECT_EQ(result, Variant(5));
    EXPECT_EQ(RaisedText([&] { Manage().EditEmployee(nullptr, result); }),
              QStringLiteral("No window is registered under the name \"TfrmEmployee\"."));
    EXPECT_TRUE(result.IsNull());

    // A name outside the table does nothing.
    result = 5;
    // CDEVendors is one letter longer than the listed CDEVendor. TfrmVendor is still absent, so a
    // match by prefix would raise here; names have to match as a whole.
    Manage().EditObject(QStringLiteral("CDEVendors"), nullptr, result);
    EXPECT_EQ(result, Variant(5));
}

// ---------------------------------------------------------------- documents

TEST_F(ManageTest, ANewDependentDocumentOpensOnlyFromTheChosenSource)
{
    // CDEInvoice is a dependent type: with no row given, OpenDocument shows the source window
    // first, and a document window follows if a source is accepted there. The test goes through
    // this once cancelled and once accepted.
    ScriptForms({"TfrmSourceDocuments"});
    ScriptDocuments();
    Variant result = 3;
    Dialogs().QueueResult(QDialog::Rejected);
    Manage().OpenDocument(nullptr, QStringLiteral("CDEInvoice"), result);
    EXPECT_TRUE(FDocuments.empty());
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_EQ(FOpened[0].ArgClassName, QStringLiteral("CDEInvoice"));
    EXPECT_EQ(FOpened[0].Owner, nullptr);

    // Filled in while the source dialog is up. The address is kept for comparison and must not be
    // followed later, as the dialog that held the object is gone by then.
    const TEzAggregableObject* chosen = nullptr;
    Dialogs().Queue([&chosen](QDialog& dialog) {
        // The cast relies on the source window being the fixture's scripted dialog, so
        // TfrmSourceDocuments has to be scripted before this runs.
        chosen = static_cast<TScriptedDialog&>(dialog).Document.get();
        dialog.accept();
    });
    Manage().OpenDocument(nullptr, QStringLiteral("CDEInvoice"), result);
    ASSERT_EQ(FDocuments.size(), 1u);
    // The document window must get the very object the source dialog held, not a copy of it.
    EXPECT_EQ(FDocuments[0].Object, chosen);
    EXPECT_EQ(FDocuments[0].ClassName, QStringLiteral("CDEInvoice"));
    // A new document is booked to the company the employee works in.
    EXPECT_EQ(FDocuments[0].BranchID, Variant(1));
    // OpenDocument leaves the result alone on both paths: this is still the 3 set before the
    // cancelled call.
    EXPECT_EQ(result, Variant(3));
    // Both source dialogs are gone.
    for (const QPointer<QWidget>& made : FMade)
        if (made) {
            EXPECT_STRNE(made->metaObject()->className(), "TScriptedDialog");
        }
}

// Follows one stored purchase order through two requests. It has two ids: the row is opened by
// DE_POS.ID, while its company is stored in DE_DOCUMENTS under DOCUMENT_ID, so the test looks up
// both.
TEST_F(ManageTest, AStoredDocumentOpensOnceBookedToItsOwnCompanyAndCloseAllClosesIt)
{
    ScriptDocuments();
    // New documents are booked to company 1. A second company with another id makes sure that the
    // branch checked below comes from the stored document and not from that default.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Second Street Branch')"));
    const Variant branch = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY"));
    const Variant document = Scalar(QStringLiteral("SELECT MIN(DOCUMENT_ID) FROM DE_POS"));
    const Variant header = Scalar(QStringLiteral("SELECT ID FROM DE_POS WHERE DOCUMENT_ID = :D"), {document});
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET COMPANY_ID = :C WHERE ID = :D"), {branch, document});
    const auto row = Object(QStringLiteral("CDEPO"), header);

    Variant result;
    Manage().OpenDocument(row.get(), QStringLiteral("CDEPO"), result);
    QWidget* other = new QWidget;   // another window comes to the front meanwhile
    FMade << other;
    other->show();
    // Asks for the same order through the other entry point. The open window must be found again,
    // so the count of documents stays at 1.
    Manage().EditObject(QStringLiteral("CDEPO"), row.get(), result);
    ASSERT_EQ(FDocuments.size(), 1u);
    // The window works on an object of its own and not on the caller's row, though both carry the
    // header's id.
    EXPECT_NE(FDocuments[0].Object, row.get());
    EXPECT_EQ(FDocuments[0].ID, header);
    EXPECT_EQ(FDocuments[0].BranchID, branch);
    ASSERT_EQ(Manage().DocumentWindows().size(), 1);
    QWidget* window = Manage().DocumentWindows().front();
    // The name joins a fixed prefix, the class and the header id; for header 5, say, it would be
    // frmDocumentFormCDEPO5.
    EXPECT_EQ(window->objectName(), QStringLiteral("frmDocumentFormCDEPO") + header.ToString());

    // Two new documents of a class share one name: the second request fronts the first.
    Manage().EditObject(QStringLiteral("CDEPO"), nullptr, result);
    Manage().OpenDocument(nullptr, QStringLiteral("CDEPO"), result);
    // One stored order plus one new one makes 2: the second request for a new order added nothing.
    ASSERT_EQ(FDocuments.size(), 2u);
    EXPECT_EQ(FDocuments[1].BranchID, Variant(1));
    EXPECT_EQ(Manage().DocumentWindows().size(), 2);

    Main()->CloseAll();
    // A widget released with deleteLater goes when its DeferredDelete event is handled. No event
    // loop runs here, so the test sends these events itself before it reads the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Manage().DocumentWindows().isEmpty());
}

// The two commands show both routes: the purchase order opens straight away, while the invoice
// goes to the source window and, cancelled there, adds no document.
TEST_F(ManageTest, TheCreateCommandsOpenNewDocuments)
{
    ScriptForms({"TfrmSourceDocuments"});
    ScriptDocuments();
    Main()->FindAction(QStringLiteral("aCreatePurchaseOrder"))->Execute();
    // A result is queued for the invoice alone, because the purchase order shows no source dialog
    // that would use it up.
    Dialogs().QueueResult(QDialog::Rejected);
    Main()->FindAction(QStringLiteral("aCreateInvoice"))->Execute();
    ASSERT_EQ(FDocuments.size(), 1u);
    EXPECT_EQ(FDocuments[0].ClassName, QStringLiteral("CDEPO"));
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_EQ(FOpened[0].ArgClassName, QStringLiteral("CDEInvoice"));
}

TEST_F(ManageTest, EveryCreateCommandAsksForANewDocumentOfItsClass)
{
    ScriptForms({"TfrmSourceDocuments"});
    ScriptDocuments();
    const std::pair<const char*, const char*> commands[] = {
        {"aCreatePurchaseOrder", "CDEPO"},   {"aCreatePOReceipt", "CDEPOReceipt"},   {"aCreateSalesOrder", "CDESO"},
        {"aCreateInvoice", "CDEInvoice"},    {"aCreateReturnSO", "CDEReturnSO"},     {"aCreateCreditMemo", "CDECreditMemo"},
        {"aCreateReturnPO", "CDEReturnPO"},  {"aCreateReturnPOReceipt", "CDEReturnPOReceipt"}, {"aCreateBill", "CDEBill"},
    };
    for (const auto& [action, className] : commands) {
        // Both lists grow from one command to the next, so each pass compares with the counts
        // taken just before its own command.
        const std::size_t documents = FDocuments.size(), sources = FOpened.size();
        // The route is read from the document types table, where INDEPENDENT = 0 marks a type that
        // needs a source. The test therefore follows the data and needs no list of its own.
        const bool dependent =
            Scalar(QStringLiteral("SELECT INDEPENDENT FROM DE_DOC_TYPES WHERE DOC_CLASS_NAME = :C"), {Variant(QString::fromLatin1(className))})
                .Equals(0);
        // A dependent type first asks for its source: cancelled here.
        if (dependent)
            Dialogs().QueueResult(QDialog::Rejected);
        Main()->FindAction(QLatin1String(action))->Execute();
        if (dependent) {
            ASSERT_EQ(FOpened.size(), sources + 1) << action;
            EXPECT_EQ(FOpened.back().ArgClassName, QLatin1String(className)) << action;
            EXPECT_EQ(FDocuments.size(), documents) << action;
        } else {
            ASSERT_EQ(FDocuments.size(), documents + 1) << action;
            EXPECT_EQ(FDocuments.back().ClassName, QLatin1String(className)) << action;
            // A new document reaches its window without an id; it would have one if a stored
            // document had been opened by mistake.
            EXPECT_TRUE(FDocuments.back().ID.IsEmptyOrNull()) << action;
        }
    }
}

// Both recorders write to one list, so the order of its entries is the order in which the windows
// were asked to close.
TEST_F(ManageTest, CloseAllClosesTheDocumentWindowsBeforeTheFrameChildren)
{
    ScriptDocuments();
    QStringList closed;
    Variant result;
    Manage().OpenDocument(nullptr, QStringLiteral("CDEPO"), result);
    ASSERT_EQ(Manage().DocumentWindows().size(), 1);
    // Parented to the main form and not to the watched window, so deleting that window does not
    // take the recorder with it.
    Manage().DocumentWindows().front()->installEventFilter(new TCloseRecorder(closed, QStringLiteral("document"), Main()));
    auto* child = new QWidget;
    child->installEventFilter(new TCloseRecorder(closed, QStringLiteral("child"), Main()));
    // The recorder sits on the inner widget. QMdiSubWindow passes its own closing on to that
    // widget, so closing the subwindow is noted as well.
    Main()->MdiArea()->addSubWindow(child)->show();
    Main()->CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // At least two, because a window may be asked to close more than once. What counts is that the
    // document's entry comes first.
    ASSERT_GE(closed.size(), 2);
    EXPECT_EQ(closed.first(), QStringLiteral("document"));
    EXPECT_TRUE(closed.contains(QStringLiteral("child")));
}

// ---------------------------------------------------------------- deletion

namespace {

// What one destroyer was created with and how often Delete was called on it. It is kept outside
// the destroyer, so the test can read it after the manager has let the destroyer go.
struct DestroyerLog {
    QString ClassName;
    Variant ID;
    bool Release = false;
    QString Caption;
    int Deletes = 0;
};

// Gives fixed answers to CanDelete and Delete and counts the deletions without touching the
// database. It writes through a reference to its log entry, so that entry has to stay in place
// while the destroyer is in use.
class TScriptedDestroyer : public IObjectDestroyer {
public:
    TScriptedDestroyer(DestroyerLog& log, bool canDelete, bool deleted) : FLog(log), FCanDelete(canDelete), FDeleted(deleted) {}
    bool CanDelete() override { return FCanDelete; }
    bool Delete() override
    {
        ++FLog.Deletes;
        return FDeleted;
    }

private:
    DestroyerLog& FLog;
    bool FCanDelete;
    bool FDeleted;
};

}  // namespace

// The manager asks first and creates a destroyer after a Yes. CanDelete then picks the route: true
// leads to Delete, false to the deletion window. The factory captures canDelete and deleted by
// reference and copies them into each destroyer, so changing them between calls steers the next
// one.
TEST_F(ManageTest, DeletionAsksThenDeletesTheMasterOrShowsWhatHoldsIt)
{
    ScriptForms({"TfrmObjectDelete"});
    std::vector<DestroyerLog> made;
    bool canDelete = true;
    bool deleted = true;
    lw::test::ScopedDestroyerFactory destroyers(
        QStringLiteral("TObjectDestroyer"), [&](TEzAggregableObject* object, bool release, const QString& caption) {
            made.push_back({object->Row()->ClassName(), object->GetObjectID(), release, caption});
            return std::make_unique<TScriptedDestroyer>(made.back(), canDelete, deleted);
        });
    const Variant account = Scalar(QStringLiteral("SELECT MIN(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS"));
    // The caller passes the CAEAccountInfo detail, but the factory must be given the CAEAccount
    // with the same id.
    const auto info = Object(QStringLiteral("CAEAccountInfo"), account);
    // The detail is read-only: it is deleted as its account.
    EXPECT_NE(RaisedText([&] { Exec(QStringLiteral("DELETE FROM V_ACCOUNT_INFO WHERE ACCOUNT_ID = :A"), {account}); }),
              QStringLiteral("(nothing raised)"));

    Boxes().QueueAnswer(mrNo);
    EXPECT_FALSE(Manage().DeleteObject(info.get(), QStringLiteral("Account"), true));
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Question"));
    EXPECT_EQ(Boxes().Last().Text,
              QStringLiteral("Selected Account will be deleted.\nDo you really want to delete selected Account?"));
    EXPECT_EQ(Boxes().Last().Icon, mtConfirmation);
    EXPECT_EQ(Boxes().Last().Buttons, lw::MsgDlgButtons(mbYes | mbNo));
    // After a No the manager stops before it asks for a destroyer.
    EXPECT_TRUE(made.empty());

    // Nothing holds it: the destroyer's own answer, on the account the detail stands for.
    for (const bool answer : {true, false}) {
        deleted = answer;
        Boxes().QueueAnswer(mrYes);
        EXPECT_EQ(Manage().DeleteObject(info.get(), QStringLiteral("Account"), true), answer);
    }
    // Three calls so far but two destroyers, since the first call was answered No.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].ClassName, QStringLiteral("CAEAccount"));
    EXPECT_EQ(made[0].ID, account);
    EXPECT_TRUE(made[0].Release);
    EXPECT_EQ(made[0].Caption, QStringLiteral("Account"));
    // Delete was called here although the answer was false: the refusal comes from the destroyer
    // itself and not from a skipped call.
    EXPECT_EQ(made[1].Deletes, 1);
    EXPECT_TRUE(FOpened.empty());

    // Something holds it: the deletion window decides; the destroyer deletes nothing itself.
    canDelete = false;
    const auto vendor = Object(QStringLiteral("CDEVendor"), Scalar(QStringLiteral("SELECT MIN(ID) FROM V_VENDORS")));
    // On this route the answer is the window's: accepted gives true, rejected gives false. The
    // flag deleted is still false from the loop above, so a true cannot come from the destroyer.
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        Boxes().QueueAnswer(mrYes);
        Dialogs().QueueResult(result);
        EXPECT_EQ(Manage().DeleteObject(vendor.get(), QStringLiteral("Vendor"), false), result == QDialog::Accepted);
    }
    ASSERT_EQ(FOpened.size(), 2u);
    EXPECT_TRUE(FOpened[0].HasDestroyer);
    EXPECT_FALSE(FOpened[0].ViewOnly);
    EXPECT_EQ(FOpened[0].Owner, nullptr);
    EXPECT_EQ(made.back().ClassName, QStringLiteral("CDEVendor"));
    EXPECT_EQ(made.back().Deletes, 0);
}

// The same deletion window opens, but view-only. When the factory throws, the message goes to the
// handler that fills FErrors and the caller gets false instead of an exception.
TEST_F(ManageTest, DependenciesShowInViewModeAndAFailureReachesTheHandlerOnce)
{
    ScriptForms({"TfrmObjectDelete"});
    bool raise = false;
    std::vector<bool> releases;
    lw::test::ScopedDestroyerFactory destroyers(
        QStringLiteral("TObjectDestroyer"),
        [&](TEzAggregableObject*, bool release, const QString&) -> std::unique_ptr<IObjectDestroyer> {
            if (raise)
                throw lw::Exception(QStringLiteral("Dependencies cannot be read."));
            releases.push_back(release);
            // Static because the destroyer keeps a reference to it after the lambda has returned.
            // This test does not read it.
            static DestroyerLog log;
            return std::make_unique<TScriptedDestroyer>(log, false, false);
        });
    const auto vendor = Object(QStringLiteral("CDEVendor"), Scalar(QStringLiteral("SELECT MIN(ID) FROM V_VENDORS")));
    Dialogs().QueueResult(QDialog::Accepted);
    EXPECT_TRUE(Manage().ShowDependencies(vendor.get(), QStringLiteral("Vendor")));
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_TRUE(FOpened[0].ViewOnly);
    EXPECT_EQ(releases, std::vector<bool>{false});

    raise = true;
    EXPECT_FALSE(Manage().ShowDependencies(vendor.get(), QStringLiteral("Vendor")));
    // Comparing the whole list shows that the message arrived once and not twice.
    EXPECT_EQ(FErrors, QStringList{"Dependencies cannot be read."});
}

// ---------------------------------------------------------------- addresses

TEST_F(ManageTest, OnlyWebAddressesOpenAndMailAddressesAddNoFields)
{
    struct Case {
        const char* Text;
        const char* Opened;   // nullptr: refused
    };
    const Case cases[] = {
        {"www.Example.com/Docs/Index.html", "http://www.example.com/Docs/Index.html"},
        {"HTTPS://Example.com/A", "https://example.com/A"},
        {"  http://Shop.Example.org:8080/Cart?id=7  ", "http://shop.example.org:8080/Cart?id=7"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        // Characters outside a URL's set are encoded; its escapes and delimiters stay.
        {"www.example.com/Price List 2024.pdf", "http://www.example.com/Price%20List%202024.pdf"},
        {"example.com/a\"b\"/{c}|d?q=x y#top", "http://example.com/a%22b%22/%7Bc%7D%7Cd?q=x%20y#top"},
        {"example.com/100% sure/a%2Fb", "http://example.com/100%25%20sure/a%2Fb"},
        {"example.com/caf\u00e9", "http://example.com/caf%C3%A9"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"C:\\Tools\\x.exe http://a.b", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        FShellOpened.clear();
        // Boxes pile up over the loop, so each row is checked against the count taken before its
        // call.
        const size_t boxes = Boxes().Shown().size();
        Manage().OpenURL(QString::fromUtf8(c.Text));
        if (c.Opened) {
            ASSERT_EQ(FShellOpened.size(), 1) << c.Text;
            // The encoded form is compared because a decoded one could hide the difference that
            // matters: in "100% sure" the percent sign starts no escape and becomes %25, while the
            // escape in a%2Fb stays as it is.
            EXPECT_EQ(QString::fromLatin1(FShellOpened[0].toEncoded()), QLatin1String(c.Opened)) << c.Text;
            EXPECT_EQ(Boxes().Shown().size(), boxes) << c.Text;
        } else {
            EXPECT_TRUE(FShellOpened.isEmpty()) << c.Text;
            ASSERT_EQ(Boxes().Shown().size(), boxes + 1) << c.Text;
            EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
            // The warning quotes the text as it was passed in, even when it is empty.
            EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Cannot open web address \"%1\".").arg(QString::fromUtf8(c.Text)));
        }
    }

    FShellOpened.clear();
    Manage().OpenMailTo(QStringLiteral("a.b@c.org"));
    Manage().OpenMailTo(QStringLiteral("a@c.org?bcc=x@evil.org&attach=/etc/passwd"));
    ASSERT_EQ(FShellOpened.size(), 2);
    EXPECT_EQ(FShellOpened[0].toString(), QStringLiteral("mailto:a.b@c.org"));
    EXPECT_EQ(FShellOpened[1].scheme(), QStringLiteral("mailto"));
    // The question mark does not start a query, so bcc and attach do not become fields of the
    // mail. The whole text ends up as the address in the path.
    EXPECT_FALSE(FShellOpened[1].hasQuery());
    EXPECT_EQ(FShellOpened[1].path(), QStringLiteral("a@c.org?bcc=x@evil.org&attach=/etc/passwd"));
}
