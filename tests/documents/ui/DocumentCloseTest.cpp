// Closing a document window with entries not saved: by its frame, the main window's
// Close All, log off and the program's exit; each answer of the question.
#include "DocumentWindowFixture.h"
#include "support/core/ScopedLocale.h"

#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"

#include "objmodel/core/EZDataProvider.h"

#include "documents/elements/DecorativeElements.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "controls/grids/LVEditingHelper.h"
#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/model/DocumentProperty.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/validators/ValidationMessage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "platform/ui/widgets/BalloonHint.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "controls/grids/LVEditor.h"
#include "platform/ui/actions/ActionManager.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>


using lw::test::Boxes;

namespace {

// The trailing space belongs to the text: the tests compare it with a box's text by exact
// equality, so trimming it here would make every such check fail.
const QString SaveQuestion = QStringLiteral("Do you want to save this document? ");

}  // namespace

// Adds two counters to the window fixture: documents that reached the database and save questions
// that were put to the user. A close is judged by both, together with a QPointer to the window
// that turns null once the window is destroyed.
class DocumentClose : public DocumentWindowTest {
protected:
    // Counts by the number INV-007, so a document stored under another number would go unnoticed.
    // The result is read afresh from the database on each call.
    int Stored() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS WHERE NUMBER = 'INV-007'")).ToInt(); }
    // Runs through all the boxes recorded so far, not just those since the last call. Expected
    // values are therefore running totals: three cancelled attempts give 3, and one more question
    // gives 4.
    int Questions() const
    {
        int asked = 0;
        for (const auto& box : Boxes().Shown())
            asked += box.Text == SaveQuestion;
        return asked;
    }
};

// Covers both kinds of untouched document, a new one and a stored one, then shows the opposite
// with a single key typed into the stored one.
TEST_F(DocumentClose, AnUntouchedDocumentClosesWithoutAQuestion)
{
    Start();
    QPointer<TfrmDocumentForm> fresh = OpenNew(QStringLiteral("CDEBill"));
    QPointer<TfrmDocumentForm> stored = OpenStored(QStringLiteral("CDEBill"), HeaderOf("DE_BILLS", "BL-1001"));
    ASSERT_TRUE(fresh && stored);
    // Reading lookups while painting must not count as a change, or the close below would ask.
    stored->grab();   // painted: every line's lookups read
    EXPECT_TRUE(fresh->close());
    EXPECT_TRUE(stored->close());
    // The pointers are checked only after pending deletions have run, as a closed window may still
    // exist until then.
    RunDeletes();
    EXPECT_TRUE(fresh.isNull());
    EXPECT_TRUE(stored.isNull());
    EXPECT_TRUE(Boxes().Shown().empty());

    // One key typed into its memo, and it asks; No leaves the stored bill as it was.
    const Variant memo = Scalar(QStringLiteral("SELECT b.MEMO FROM DE_BILLS b JOIN DE_DOCUMENTS d ON d.ID = b.DOCUMENT_ID WHERE d.NUMBER = 'BL-1001'"));
    stored = OpenStored(QStringLiteral("CDEBill"), HeaderOf("DE_BILLS", "BL-1001"));
    auto* typed = stored->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(typed);
    typed->setFocus();
    QTest::keyClicks(typed, "x");
    // The answer has to be queued before the close, because the question is put while close() is
    // still running.
    Boxes().QueueAnswer(mrNo);
    stored->close();
    RunDeletes();
    EXPECT_TRUE(stored.isNull());
    EXPECT_EQ(Boxes().Last().Text, SaveQuestion);
    // The same query ran before the window was opened, so equal values prove that the typed x
    // never reached the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT b.MEMO FROM DE_BILLS b JOIN DE_DOCUMENTS d ON d.ID = b.DOCUMENT_ID WHERE d.NUMBER = 'BL-1001'")), memo);
}

// Runs one close for each row of the table: the answer given, whether the save is made to fail,
// whether the window should be gone, and how many documents should be stored.
TEST_F(DocumentClose, EachAnswerToTheQuestionDoesWhatItSays)
{
    StartWithoutValidators();
    struct Case {
        const char* name;
        int answer;
        bool failSave;
        bool closed;
        int stored;
    };
    const Case cases[] = {
        {"cancel keeps it", mrCancel, false, false, 0},
        {"no discards it", mrNo, false, true, 0},
        {"a failing save keeps it", mrYes, true, false, 0},
        {"yes saves it", mrYes, false, true, 1},
    };
    // The order of the cases matters. The only one that stores a document comes last; placed
    // earlier, its row would still be counted by Stored() in the cases expecting 0.
    for (const Case& c : cases) {
        QPointer<TfrmDocumentForm> window = NewCedarInvoice();
        // Remembers how many boxes came before. With 2 recorded so far, the question of this close
        // is entry 2, whatever boxes may follow it.
        const size_t shown = Boxes().Shown().size();
        // Switched on only once the invoice is filled and off again after the close, so that the
        // failure hits this save and not the next case.
        FailIncrement = c.failSave;
        Boxes().QueueAnswer(c.answer);
        window->close();
        RunDeletes();
        FailIncrement = false;
        // Stops here if no box appeared, since the next checks index the list at that position.
        ASSERT_GT(Boxes().Shown().size(), shown) << c.name;
        EXPECT_EQ(Boxes().Shown()[shown].Text, SaveQuestion) << c.name;
        EXPECT_EQ(Boxes().Shown()[shown].Buttons, mbYes | mbNo | mbCancel) << c.name;
        EXPECT_EQ(window.isNull(), c.closed) << c.name;
        EXPECT_EQ(Stored(), c.stored) << c.name;
        // Removes the window that a cancel or a failed save left open. Where the close succeeded
        // the pointer is already null, and deleting null does nothing.
        delete window.data();
        RunDeletes();
    }
    EXPECT_EQ(Errors().size(), 1);   // the failing save reached the handler
}

// Tries the three ways out in turn against one changed invoice, cancelling each, then logs off
// once more and answers yes.
TEST_F(DocumentClose, ACancelStopsCloseAllLogOffAndExit)
{
    StartWithoutValidators();
    // Opened from a list, as the main window knows its document windows.
    const Variant id = StoredInvoice("C-CEDAR");
    std::unique_ptr<TEzAggregableObject> listed = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEInvoice"));
    listed->SetObjectID(id);
    Variant result;
    Manage().OpenDocument(listed.get(), QStringLiteral("CDEInvoice"), result);
    // Needed before first() is called below, which must not be used on an empty list.
    ASSERT_EQ(Manage().DocumentWindows().size(), 1);
    QPointer<TfrmDocumentForm> window = qobject_cast<TfrmDocumentForm*>(Manage().DocumentWindows().first());
    ASSERT_TRUE(window);
    FillInvoice(window, "C-CEDAR", {{3, 5}});
    // A lambda that queries on every call, so the count taken at the end shows the table after the
    // save.
    const auto lines = [&] { return Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES WHERE INVOICE_ID = :Id"), {id}).ToInt(); };
    // One cancel for each attempt that follows: Close All, log off and the main window's close.
    for (int i = 0; i < 3; ++i)
        Boxes().QueueAnswer(mrCancel);
    EXPECT_FALSE(Main()->CloseAll());   // what the Window menu's Close All runs (enabled with a page open)
    Main()->ActionManager()->FindAction(QStringLiteral("aLogOff"))->Execute();
    EXPECT_FALSE(Main()->close());
    // Lets any deletion already scheduled take place first. Without this, a window wrongly closed
    // could still look alive in the check below.
    RunDeletes();
    // Exactly one question for each attempt; a path that asked twice or not at all would change
    // the total.
    EXPECT_EQ(Questions(), 3);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(Manage().LoggedOff());
    // A refused log off must leave the main window usable, so its create action has to be enabled
    // still.
    EXPECT_TRUE(Main()->ActionManager()->FindAction(QStringLiteral("aCreateInvoice"))->Enabled());

    // Saved, the document no longer asks: log off closes it.
    Boxes().QueueAnswer(mrYes);
    Main()->ActionManager()->FindAction(QStringLiteral("aLogOff"))->Execute();
    RunDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(Manage().LoggedOff());
    EXPECT_EQ(lines(), 3);
    // The three cancelled questions and the one answered with yes.
    EXPECT_EQ(Questions(), 4);
}

namespace {

// An error on every line of a quantity below one, about that line's quantity.
class TSmallQuantities : public TDocumentValidator {
public:
    TSmallQuantities() { SetDocumentClassName(QStringLiteral("CDEInvoice")); }
    // Keeps the flags the base class returns and adds vfErrors to them for each small quantity, so
    // neither result hides the other. With no lines the loop adds nothing.
    int Validate(TEzAggregableObject* invoice) override
    {
        int flags = TDocumentValidator::Validate(invoice);
        TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        for (int i = 0; i < lines->GetCount(); ++i) {
            TEzAggregableObject* line = lines->GetItem(i);
            // The limit itself passes: a quantity of 1 is skipped here, while 0 goes on to get a
            // message.
            if (line->GetPropertyByName(QStringLiteral("Quantity"))->GetValue().ToDouble() >= 1)
                continue;
            TValidationMessage* message = AddMessage();
            message->SetKind(TValidationMessage::mkError);
            message->SetPropertyPath(QStringLiteral("Quantity"));
            message->SetTitle(QStringLiteral("Small Quantity"));
            // The property path alone would fit every line; the reference says which of them the
            // message is about.
            message->SetObjectReference(line->GetReference());
            MarkProperty(line, QStringLiteral("Quantity"), false);
            flags |= vfErrors;
        }
        return flags;
    }
};

}  // namespace

// A save that validation stops shows its errors on the failing line, selected for it; a
// blank line just added is no line: it is neither validated nor stored.
TEST_F(DocumentClose, ASaveStoppedByAnErrorShowsTheFailingLineAndOnlyRealLinesAreStored)
{
    StartWithoutValidators();
    RegisterDocumentValidator<TSmallQuantities>(QStringLiteral("CDEInvoice"));
    // The mask and the start value 7 give the number INV-007, by which the stored lines are looked
    // up at the end.
    SetGenerator(QStringLiteral("CDEInvoice"), QStringLiteral("INV-***"), 7);
    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    // Each pair is quantity and price. The first line passes with quantity 1, and the second, in
    // row 1, fails with 0.
    FillInvoice(window, "C-CEDAR", {{1, 5}, {0, 3}});
    auto* grid = static_cast<TDocumentDetailsDecorativeElement*>(
        window->Decorator()->Find(window->Document()->GetDetail(0)));
    lw::ui::OwnerDataView* rows = grid->ListView();
    // Clicks the centre of the row's first cell. visualRect gives viewport coordinates, so the
    // viewport has to be the target of the click, and the events are then processed so that the
    // selection takes effect.
    const auto click = [&](int row) {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(grid->ListProvider()->index(row, 0)).center());
        QApplication::processEvents();
    };
    click(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);   // a blank line
    QApplication::processEvents();
    // The two filled lines and the blank one.
    ASSERT_EQ(grid->ListProvider()->ItemCount(), 3);
    // Moves away from the failing line first, so that finding row 1 selected later can only be the
    // work of the stopped save.
    click(0);

    Trigger(window, "aSaveAndClose");
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    // The errors must appear in the window itself, without a message box.
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_EQ(grid->EditingHelper()->SelectedRow(), 1);
    TDocumentDetail* section = window->Document()->GetDetail(0);
    TDocumentProperty* quantity = nullptr;
    // Finds the section's element for the quantity, which leads both to its validator's balloon
    // and, further down, to its edit.
    for (int i = 0; i < section->SubElementCount(); ++i)
        if (auto* property = dynamic_cast<TDocumentProperty*>(section->GetSubElement(i)))
            if (property->PropertyName() == QLatin1String("Quantity"))
                quantity = property;
    ASSERT_TRUE(quantity);
    auto* balloon = static_cast<TValidatorDecorativeElement*>(window->Decorator()->Find(quantity->ValidatorElement()))->Balloon();
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Title(), QStringLiteral("Small Quantity"));

    // Put right, the two typed lines are stored and the blank one is not.
    auto* typed = qobject_cast<QLineEdit*>(window->Decorator()->Find(quantity)->Control());
    ASSERT_TRUE(typed);
    typed->setFocus();
    // With the old text selected, the typed 2 replaces it instead of being added to it.
    typed->selectAll();
    QTest::keyClicks(typed, "2");
    QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);   // a blank line again
    QApplication::processEvents();
    // Three again, not four: the blank line from before must not remain beside the new one.
    ASSERT_EQ(grid->ListProvider()->ItemCount(), 3);
    Trigger(window, "aSaveAndClose");
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES l JOIN DE_INVOICES i ON i.ID = l.INVOICE_ID"
                                    " JOIN DE_DOCUMENTS d ON d.ID = i.DOCUMENT_ID WHERE d.NUMBER = 'INV-007'"))
                  .ToInt(),
              2);
}

// Saved from the tool bar while the price edit still has the focus: the typed price counts,
// typed as the user's locale writes it.
TEST_F(DocumentClose, AnAmountTypedJustBeforeTheSaveIsTheOneSaved)
{
    StartWithoutValidators();
    // The three spellings stand for the same amount. Only the German locale takes a comma as its
    // decimal separator, so 9,5 there must be stored as 9.5 too.
    const struct {
        const char* locale;
        const char* typed;
    } cases[] = {{"en_US.UTF-8", "9.5"}, {"C.UTF-8", "9.5"}, {"de_DE.UTF-8", "9,5"}};
    for (const auto& c : cases) {
        // Set before the window is created, so that the price edit is built and filled under this
        // locale as well.
        lw::test::ScopedLocale locale(c.locale);
        QPointer<TfrmDocumentForm> window = NewCedarInvoice();
        auto* grid = static_cast<TDocumentDetailsDecorativeElement*>(window->Decorator()->Find(window->Document()->GetDetail(0)));
        grid->ListView()->SelectRow(0);
        // Several rounds, because handling one event can post others that the editors depend on.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QLineEdit* price = nullptr;
        // Stops at the first editor whose control is a currency edit and takes that for the price.
        for (int e = 0; e < grid->EditingHelper()->Editors().Count() && !price; ++e)
            if (auto* edit = qobject_cast<lw::ui::CurrencyEdit*>(grid->EditingHelper()->Editors().GetEditor(e)->EditControl()))
                price = edit;
        ASSERT_TRUE(price) << c.locale;
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, c.typed);
        // No Tab or click comes between the typing and this, so the save itself has to take over
        // the text still being edited.
        Trigger(window, "aSaveAndClose");
        EXPECT_TRUE(window.isNull()) << c.locale;
        // The line just stored is the newest one.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PRICE FROM DE_INVOICE_LINES ORDER BY ID DESC LIMIT 1")).ToCurrency(),
                  Currency::FromString(QStringLiteral("9.5")))
            << c.locale;
    }
}
