/*
 * Drives the details grid of an opened invoice the way a user does and checks what becomes of its
 * lines, its painted cells and its balloons. A test stores an invoice, opens it with a template,
 * acts through the grid's actions, sent key and mouse events or direct EndEdit calls, then reads
 * the line collection, the selected row or grabbed pixels. Since the editing controller posts its
 * updates, RunPosted usually stands between an action and its checks. Tests about messages also
 * register the rules validator before the Open whose document is to use it. One set of editors
 * serves the lines of the grid in turn, so a control found by name belongs to whichever line is
 * selected.
 */
#include "DecoratorFixture.h"

#include "controls/combos/EZButtonEdit.h"
#include "controls/combos/frmEZCollectionLookup.h"
#include "controls/grids/LVEditingHelper.h"
#include "controls/grids/LVEditor.h"
#include "documents/elements/DecorativeElements.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/DocumentDetailsDefinition.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/widgets/BalloonHint.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "platform/ui/widgets/TemplateColor.h"
#include "support/core/TempProgramDir.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace {

// An invoice needs a number and at least one line; a line needs a quantity of
// at least one (an error) and a price (a warning). Marks what it finds.
class TLineRulesValidator : public TDocumentValidator {
public:
    // Registration passes just the type and a name, so the validator itself says which document
    // class and document it belongs to.
    TLineRulesValidator()
    {
        SetDocumentClassName(QStringLiteral("CDEInvoice"));
        SetDocumentName(QStringLiteral("Invoice"));
    }
    // Starts from the base class's flags and ors its own in, so ten failing lines return the same
    // vfErrors bit as one. The messages, not the result, tell how many failures there were.
    int Validate(TEzAggregableObject* invoice) override
    {
        int flags = TDocumentValidator::Validate(invoice);
        // With a line given, the message refers to that line and the path is read from it
        // ("Quantity"). With null, the path starts at the invoice ("Document.Number"). The flags
        // are captured by reference, so each call adds to the result.
        const auto add = [&](int kind, const QString& path, const QString& title, TEzAggregableObject* line) {
            TValidationMessage* m = AddMessage();
            m->SetKind(kind);
            m->SetPropertyPath(path);
            m->SetTitle(title);
            m->SetText(title + QStringLiteral(" text"));
            if (line)
                m->SetObjectReference(line->GetReference());
            // The mark goes on the object the path belongs to. Painting and underlining depend on
            // it, while the balloon takes its words from the message.
            MarkProperty(line ? line : invoice, path, false);
            flags |= kind == TValidationMessage::mkError ? vfErrors : vfWarnings;
        };
        if (GetPropertyByPath(invoice, QStringLiteral("Document.Number"))->GetValue().ToString().isEmpty())
            add(TValidationMessage::mkError, QStringLiteral("Document.Number"), QStringLiteral("No Number"), nullptr);
        if (GetPropertyByPath(invoice, QStringLiteral("CustomerAddress"))->GetValue().ToString().isEmpty())
            add(TValidationMessage::mkWarning, QStringLiteral("CustomerAddress"), QStringLiteral("No Address"), nullptr);
        TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        if (lines->GetCount() == 0) {
            // Built by hand rather than through add: this message has a title but no text, and no
            // property is marked.
            TValidationMessage* m = AddMessage();
            m->SetKind(TValidationMessage::mkError);
            m->SetPropertyPath(QStringLiteral("Details"));
            m->SetTitle(QStringLiteral("No Lines"));
            flags |= vfErrors;
        }
        for (int i = 0; i < lines->GetCount(); ++i) {
            TEzAggregableObject* line = lines->GetItem(i);
            // The limit is inclusive: a quantity of 1 passes and 0 fails. The price below is
            // tested for being empty, so a price of zero gives no warning.
            if (line->GetPropertyByName(QStringLiteral("Quantity"))->GetValue().ToCurrency() < Currency::FromInt(1))
                add(TValidationMessage::mkError, QStringLiteral("Quantity"), QStringLiteral("Small Quantity"), line);
            if (line->GetPropertyByName(QStringLiteral("Price"))->GetValue().IsEmptyOrNull())
                add(TValidationMessage::mkWarning, QStringLiteral("Price"), QStringLiteral("No Price"), line);
        }
        return flags;
    }
};

class DetailsGrid : public DecoratorTest {
protected:
    int Selected() const { return Grid()->EditingHelper()->SelectedRow(); }
    // Ctrl+key pressed in the focused editor, as the shortcut machinery delivers it.
    void PressInEditor(QWidget* editor, Qt::Key key)
    {
        // Qt first offers a key as a ShortcutOverride; a widget that accepts it gets the key press
        // itself instead of a shortcut taking it. The press is therefore sent only after
        // acceptance, and an editor that ignores the override receives nothing.
        QKeyEvent override(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        QApplication::sendEvent(editor, &override);
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        if (override.isAccepted())
            QApplication::sendEvent(editor, &press);
        RunPosted();
    }
    void ChooseTaxCode(int id)
    {
        // Chooses without opening the lookup window. PrepareLookup comes before the collection is
        // read. An id that is not in the collection selects nothing and reports nothing, so the
        // caller's own checks have to notice it.
        auto* shown = static_cast<TObjectDecorativeElement*>(Shown("TaxCode"));
        shown->PrepareLookup();
        TEzAggregableObjectCollection* codes = shown->Edit()->Collection();
        for (int i = 0; i < codes->GetCount(); ++i)
            if (codes->GetItem(i)->GetObjectID().ToInt() == id)
                shown->Edit()->SelectObject(codes->GetItem(i));
    }
    // The grid column the element's control edits (-1 for none).
    int ColumnOf(const char* name) const
    {
        // Matches by control pointer, because the editors know their widgets and not the
        // template's names. The element must be shown, as its control is read without a test for
        // null.
        TLVEditingHelper* editing = Grid()->EditingHelper();
        for (int c = 0; c < editing->Editors().Count(); ++c)
            if (editing->Editors().GetEditor(c)->EditControl() == Shown(name)->Control())
                return c;
        return -1;
    }
    // The focused editor's line edit.
    static QLineEdit* FocusedEdit() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Grabs the viewport, without the header, so that image pixels and the rectangles from Cell
    // share one origin.
    QImage GrabRows() const { return Grid()->ListView()->viewport()->grab().toImage(); }
    QRect Cell(int row, int column) const
    {
        return Grid()->ListView()->visualRect(Grid()->ListProvider()->index(row, column));
    }
    static int RedPixels(const QImage& image, const QRect& rect)
    {
        // Counts exact pure red only; blended edge pixels do not count. QRect's bottom and right
        // are inclusive, hence the <=: a cell 21 high from y 0 covers 0 to 20.
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                red += image.pixelColor(x, y) == QColor(Qt::red);
        return red;
    }
};

// Three visible line properties (one computed) and an invisible one.
QString ThreeColumns()
{
    using namespace tpl;
    // Quantity, Amount and Price become columns 0, 1 and 2, and the tests below use these indexes.
    // The footer's total lands under column 1.
    return Document(Layout(0, 0, 800, 100, "LT", "Top"), {}, Layout(0, 0, 10, 10, "LT", "Client"),
                    {Simple("Quantity", "String", 1, Layout(0, 0, 80, 21)),
                     Expression("Amount", "Quantity * Price", 2, Layout(0, 0, 100, 21)),
                     Simple("Price", "Money", 3, Layout(0, 0, 100, 21)),
                     Simple("TaxAmount", "Integer", 4, Layout(0, 0, 60, 21), false),
                     DetailFooter({Expression("Subtotal", "Sum(Details, 'Quantity * Price')", 1, Layout(0, 0, 100, 18))})},
                    Layout(0, 0, 800, 60, "LT", "Bottom"), {});
}

}  // namespace

TEST_F(DetailsGrid, ColumnsComeFromTheVisibleLinePropertiesAndComputedCellsAreGray)
{
    RegisterDocumentValidator<TLineRulesValidator>(QStringLiteral("TLineRulesValidator"));
    Open(StoredInvoice({{"0", "10"}, {"2", "3"}}), ThreeColumns());
    // Four properties are in the template, but the invisible TaxAmount gets no column.
    ASSERT_EQ(Grid()->Definition()->ColumnCount(), 3);
    EXPECT_EQ(Grid()->ListView()->header()->count(), 3);
    EXPECT_TRUE(Grid()->Definition()->GetColumn(1)->Calculated());
    // 0 * 10 + 2 * 3 = 6.
    EXPECT_EQ(Grid()->FooterBar()->PanelText(1), QStringLiteral("$6.00"));   // under the second column
    EXPECT_EQ(Grid()->ListView()->sizeHintForRow(0), 21);

    FDocument->Validate();
    // The computed value of line 0 carries a mark too: its cell still gets no zigzag.
    TEzAggregableObject* line = Lines()->GetItem(0);
    // The validator has no rule for Amount, so the mark is set by hand. Without it the check for
    // no red in column 1 would pass for lack of a mark.
    line->GetPropertyByName(QStringLiteral("Amount"))->SetFlags(TDocumentValidator::InvalidMark);
    // With no line selected, no editor covers a cell and no selection colour gets into the pixels
    // compared below.
    Grid()->ListView()->SelectRow(-1);
    RunPosted();
    const QImage rows = GrabRows();
    EXPECT_EQ(rows.pixelColor(Cell(1, 1).center()), lw::ui::TemplateColor(lw::ui::clBtnFace));
    // Sampled two pixels in from the corner, to stay off the cell's border and its text.
    EXPECT_EQ(rows.pixelColor(Cell(1, 0).topRight() + QPoint(-2, 2)), lw::ui::TemplateColor(lw::ui::clWindow));
    // The exact size of the zigzag does not matter here, so a threshold is used instead of a fixed
    // count.
    EXPECT_GT(RedPixels(rows, Cell(0, 0)), 10);    // line 0's quantity is invalid
    EXPECT_EQ(RedPixels(rows, Cell(0, 1)), 0);     // the computed column never
    EXPECT_EQ(RedPixels(rows, Cell(1, 0)) + RedPixels(rows, Cell(1, 2)), 0);   // line 1 is clean

    // A failing line shows a balloon per failing field; a clean line none.
    SelectLine(0);
    // The way from a name to its balloon: the property owns a validator element, and the decorator
    // finds the decorative element made for it. The same balloon serves every line, so its state
    // follows the selected one.
    auto balloon = [&](const char* name) {
        auto* property = static_cast<TDocumentProperty*>(Element(name));
        return static_cast<TValidatorDecorativeElement*>(FDecorator->Find(property->ValidatorElement()))->Balloon();
    };
    EXPECT_EQ(balloon("Quantity")->MessageKind(), lw::ui::BalloonHint::Warning);
    EXPECT_EQ(balloon("Quantity")->Title(), QStringLiteral("Small Quantity"));
    EXPECT_TRUE(balloon("Quantity")->isVisible());
    SelectLine(1);
    EXPECT_FALSE(balloon("Quantity")->isVisible());
    EXPECT_FALSE(balloon("Price")->isVisible());
}

TEST_F(DetailsGrid, HeaderMessagesShowAsBalloonsAndUnderlineTheValue)
{
    RegisterDocumentValidator<TLineRulesValidator>(QStringLiteral("TLineRulesValidator"));
    Open(StoredInvoice({{"1", "10"}}));
    // The test makes no StoreAll call between emptying the edit and validating, yet expects the
    // empty number to be found.
    Control<QLineEdit>("Document.Number")->clear();
    FDocument->Validate();
    // Validate produces messages and marks; DisplayAll is what brings them to the balloons and
    // fonts checked next.
    FDecorator->DisplayAll();
    auto balloon = [&](const char* name) {
        auto* property = static_cast<TDocumentProperty*>(Element(name));
        return static_cast<TValidatorDecorativeElement*>(FDecorator->Find(property->ValidatorElement()))->Balloon();
    };
    lw::ui::BalloonHint* number = balloon("Document.Number");
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->MessageKind(), lw::ui::BalloonHint::Warning);   // an error shows the warning icon
    EXPECT_EQ(number->Title(), QStringLiteral("No Number"));
    EXPECT_EQ(number->Text(), QStringLiteral("No Number text"));
    EXPECT_EQ(number->Timer().interval(), 5000);
    EXPECT_TRUE(Control<QLineEdit>("Document.Number")->font().underline());
    EXPECT_FALSE(Control<TEZButtonEdit>("Terms")->font().underline());
    // The stored invoice is given a number, terms and lines but no address, so this warning
    // appears without any editing.
    lw::ui::BalloonHint* address = balloon("CustomerAddress");
    EXPECT_EQ(address->MessageKind(), lw::ui::BalloonHint::Information);   // a warning
    // Restarting with an interval of 0 makes the timer fire on the next pass of the event loop,
    // which spares the test the five seconds. The address balloon's timer is left alone.
    number->Timer().start(0);   // its time is up
    RunPosted();
    EXPECT_FALSE(number->isVisible());
    EXPECT_TRUE(address->isVisible());   // several at once, each on its own time

    FDecorator->SetReadOnly(true);
    FDecorator->DisplayAll();
    // Looking at the sections is enough: in Qt a disabled parent disables the widgets inside it.
    for (int i = 0; i < FDecorator->SectionCount(); ++i)
        EXPECT_FALSE(FDecorator->Section(i)->Control()->isEnabled()) << i;
}

TEST_F(DetailsGrid, AnAddedLineStaysOnlyWhenSomethingIsChosenInIt)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    SelectLine(1);
    QWidget* quantity = Shown("Quantity")->Control();
    quantity->setFocus();
    PressInEditor(quantity, Qt::Key_A);   // "Add" from inside an editor
    // Two stored lines and the new one, which is selected at index 2.
    ASSERT_EQ(Lines()->GetCount(), 3);
    EXPECT_EQ(Selected(), 2);
    // Left without a choice: an edit ends in it, then one in line 1.
    Grid()->EndEdit(2);
    SelectLine(1);
    Grid()->EndEdit(1);
    EXPECT_EQ(Lines()->GetCount(), 2);
    // The grid must also forget the removed line, or a later end of an edit would work on a line
    // that no longer exists.
    EXPECT_EQ(Grid()->PendingLine(), nullptr);

    Grid()->AddAction()->trigger();
    RunPosted();
    ASSERT_EQ(Lines()->GetCount(), 3);
    // The choice comes before the edit ends, so by then the line has content and is no longer one
    // to drop.
    ChooseTaxCode(3);
    Grid()->EndEdit(2);
    // Edits in the stored lines now delete nothing.
    SelectLine(0);
    Grid()->EndEdit(0);
    SelectLine(1);
    Grid()->EndEdit(1);
    // Ended twice in the same row on purpose: a pending line still remembered after the choice
    // would show up here as a missing line.
    Grid()->EndEdit(1);
    EXPECT_EQ(Lines()->GetCount(), 3);
}

// A bookkeeper picks an item and types its quantity: the choice keeps the line and
// focuses the next column of the same line, never a new line (the last column stays).
TEST_F(DetailsGrid, AChoiceKeepsTheLineAndGoesOnToTheNextColumn)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    TLVEditingHelper* editing = Grid()->EditingHelper();
    // Counts the choices that really went on to a later column, for the check after the loop.
    int moved = 0;
    for (int i = 0; i < Grid()->ChildCount(); ++i) {
        auto* object = dynamic_cast<TObjectDecorativeElement*>(Grid()->GetChild(i));
        int column = -1;
        // For a child that is no object element the pointer is null, the loop does not run and the
        // column stays -1, so the child is skipped.
        for (int c = 0; object && c < editing->Editors().Count(); ++c)
            if (editing->Editors().GetEditor(c)->EditControl() == object->Control())
                column = c;
        if (column < 0)
            continue;
        SelectLine(1);
        editing->SetCurrentColumn(column);
        object->PrepareLookup();
        TEzAggregableObjectCollection* choices = object->Edit()->Collection();
        if (!choices || choices->GetCount() == 0)
            continue;   // nothing to choose in this fixture
        object->Edit()->SelectObject(choices->GetItem(choices->GetCount() - 1));
        RunPosted();
        const int next = editing->NextColumn(column, true, false);
        EXPECT_EQ(Lines()->GetCount(), 2) << column;
        EXPECT_EQ(Selected(), 1) << column;
        // When NextColumn gives nothing further right, the column must stay: from column 2, a next
        // of 3 expects 3, but a next of 0 or -1 expects 2.
        EXPECT_EQ(editing->CurrentColumn(), next > column ? next : column) << column;
        moved += next > column;
    }
    // Without this, a fixture with nothing to choose would skip every pass and the test would pass
    // unproven.
    EXPECT_GE(moved, 1);   // the tax code, before the amount
}

TEST_F(DetailsGrid, EditsInOtherLinesAfterAChoiceDeleteNoStoredLine)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    // The pointers are kept because a count alone cannot tell a stored line from the added one:
    // losing one and keeping the other could still add up.
    TEzAggregableObject* first = Lines()->GetItem(0);
    TEzAggregableObject* second = Lines()->GetItem(1);
    SelectLine(1);
    Grid()->AddAction()->trigger();
    RunPosted();
    ChooseTaxCode(3);
    SelectLine(0);
    Grid()->EndEdit(0);
    SelectLine(1);
    Grid()->EndEdit(1);
    Grid()->EndEdit(1);
    // Asserted, since the two reads below need these lines to exist. Two are stored and the third
    // was kept by its choice.
    ASSERT_EQ(Lines()->GetCount(), 3);
    EXPECT_EQ(Lines()->GetItem(0), first);
    EXPECT_EQ(Lines()->GetItem(1), second);
}

TEST_F(DetailsGrid, ALineAddedToAnEmptyGridStays)
{
    Open(StoredInvoice({}));
    Grid()->AddAction()->trigger();
    RunPosted();
    ASSERT_EQ(Lines()->GetCount(), 1);
    // Both edits end in the added line's own row, and there is no other line to leave for, so the
    // blank line stays.
    Grid()->EndEdit(0);
    Grid()->EndEdit(0);
    EXPECT_EQ(Lines()->GetCount(), 1);
}

TEST_F(DetailsGrid, DeleteUpdatesTheTotalsAtOnceAndNoElementStaysOnAFreedLine)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    EXPECT_EQ(FooterText("Document.TotalAmount"), QStringLiteral("$17.32"));
    SelectLine(1);
    QWidget* quantity = Shown("Quantity")->Control();
    quantity->setFocus();
    PressInEditor(quantity, Qt::Key_D);
    EXPECT_EQ(Lines()->GetCount(), 1);
    EXPECT_EQ(FooterText("Document.TotalAmount"), QStringLiteral("$10.82"));   // before any posted update

    // The only line, never stored, deleted: the line elements go back to the blank line.
    RegisterDocumentValidator<TLineRulesValidator>(QStringLiteral("TLineRulesValidator"));
    Open(StoredInvoice({}));
    Grid()->AddAction()->trigger();
    RunPosted();
    Grid()->DeleteAction()->trigger();
    RunPosted();
    EXPECT_EQ(Lines()->GetCount(), 0);
    TDocumentDetail* section = FDocument->GetDetail(0);
    // With no line left, the section is bound to its prototype, so the line elements still have a
    // live object to read and write.
    EXPECT_EQ(section->BoundObject(), section->LinePrototype());
    // StoreAll, Validate and DisplayAll go over the elements again; one still bound to the deleted
    // line would touch freed memory here.
    FDecorator->StoreAll();
    FDocument->Validate();
    FDecorator->DisplayAll();
    // The message about missing lines has the path "Details", so it shows at the section's own
    // validator element and not at a property's.
    auto* details = static_cast<TValidatorDecorativeElement*>(FDecorator->Find(section->ValidatorElement()));
    EXPECT_EQ(details->Balloon()->Title(), QStringLiteral("No Lines"));
    EXPECT_TRUE(details->Balloon()->isVisible());
}

TEST_F(DetailsGrid, HeaderClicksChangeNothing)
{
    Open(StoredInvoice({{"2", "10"}, {"1", "3"}}));
    TEzAggregableObject* first = Lines()->GetItem(0);
    QHeaderView* header = Grid()->ListView()->header();
    // Five pixels into the second section and halfway down, clear of the edge where a header
    // starts a resize.
    const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &release);
    RunPosted();
    EXPECT_EQ(Grid()->ListProvider()->RowObject(0), first);
    EXPECT_FALSE(Grid()->Definition()->GetColumn(1)->Sorted());
}

TEST_F(DetailsGrid, ACellThatCannotBePaintedIsEmptyAndReportedOnce)
{
    QStringList reports;
    // The handler writes into the local list by reference, so it must be replaced before this test
    // returns.
    auto previous = lw::ui::Application::SetExceptionHandler(
        [&](const std::exception& e) { reports << QString::fromUtf8(e.what()); });
    Open(StoredInvoice({{"1", "10"}}), ThreeColumns());
    // Changed after opening, so that the template loads normally and the failure comes from
    // painting the Price cell.
    Grid()->Definition()->GetColumn(2)->SetObjectProperty(QStringLiteral("NoSuchPrice"));
    GrabRows();
    // The second painting meets the same failure again, which must not add a second report.
    GrabRows();
    RunPosted();
    // Put back before the assertion, because a failed ASSERT returns at once and would leave a
    // handler that refers to a dead list.
    lw::ui::Application::SetExceptionHandler(previous);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("NoSuchPrice"))) << reports[0].toStdString();
}

TEST_F(DetailsGrid, ATotalWithoutItsColumnFailsWithTheListIndexError)
{
    using namespace tpl;
    // Quantity is the only column, at index 0, while the total belongs under the second one as in
    // ThreeColumns. Decorating therefore asks for index 1 and fails.
    const QString xml = Document(
        Layout(0, 0, 800, 100, "LT", "Top"), {}, Layout(0, 0, 10, 10, "LT", "Client"),
        {Simple("Quantity", "String", 1, Layout(0, 0, 80, 21)),
         DetailFooter({Expression("Subtotal", "Sum(Details, 'Quantity * Price')", 1, Layout(0, 0, 100, 18))})},
        Layout(0, 0, 800, 60, "LT", "Bottom"), {});
    try {
        Open(StoredInvoice({{"1", "10"}}), xml);
        // Reached only if Open does not throw; the text says the template was decorated after all.
        FAIL() << "decorated";
    } catch (const lw::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (1)"));
    }
}

TEST_F(DetailsGrid, ClearingWithAFocusedEditorEndsNoEditOnTheFreedDocument)
{
    int endEdits = 0;
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    SelectLine(1);
    // Takes the place of the grid's own handler and is set after the line is selected, so just the
    // ends of edits caused by closing are counted.
    Grid()->EditingHelper()->SetOnEndEdit([&](TLVEditingHelper*, int, QWidget*, int) { ++endEdits; });
    Shown("Quantity")->Control()->setFocus();
    // Asserted because the case depends on it: removing a focused widget makes it lose focus,
    // which is when an edit could end. Without focus the count of 0 would prove nothing.
    ASSERT_TRUE(Shown("Quantity")->Control()->hasFocus());
    CloseDocument();   // Clear, then the document goes
    // An end of edit that was posted rather than called would arrive here, after the document is
    // gone, and still be counted.
    RunPosted();
    EXPECT_EQ(endEdits, 0);
    EXPECT_TRUE(FPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

// The way a bookkeeper chooses: through the lookup window, by a click, a double click or
// Enter. The line stays, no line is added, and the next column of the line is entered.
TEST_F(DetailsGrid, AChoiceInTheLookupWindowKeepsTheLineAndEntersTheNextColumn)
{
    lw::test::TempProgramDir program;   // the lookup's columns
    QFile::copy(QStringLiteral(LW_DATA_DIR "/ListDefinition.xml"), program.FilePath(QStringLiteral("ListDefinition.xml")));
    Open(StoredInvoice({{"1", "10"}}));
    TLVEditingHelper* editing = Grid()->EditingHelper();
    const int column = ColumnOf("TaxCode");
    const int next = editing->NextColumn(column, true, false);
    // There must be a later column to enter, or the check of the current column below would mean
    // nothing.
    ASSERT_GT(next, column);
    for (const char* way : {"click", "double click", "Enter"}) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);   // no double click spans two choices
        // The previous way left the editing in the next column, so the line is selected afresh for
        // each.
        SelectLine(0);
        TEZButtonEdit* edit = static_cast<TObjectDecorativeElement*>(Shown("TaxCode"))->Edit();
        edit->showPopup();   // its arrow
        RunPosted();
        // The window may be deleted when it closes. The guarded pointer then turns null, and the
        // check after the choice accepts both a deleted and a hidden window.
        QPointer<TfrmEZCollectionLookup> lookup = edit->Lookup();
        ASSERT_TRUE(lookup && lookup->isVisible()) << way;
        lw::ui::OwnerDataView* list = lookup->List();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // Read while the lookup is open, for comparison with the line's tax code at the end. All
        // three ways take row 0, so from the second pass on the line already holds this code and
        // must still move on.
        TEzAggregableObject* chosen = lookup->ListProvider()->RowObject(0);
        if (QByteArray(way) == "Enter") {
            QTest::keyClick(list, Qt::Key_Home);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        }
        if (QByteArray(way) == "double click") {
            // Its second press lands on what lay under the closed lookup: the grid below its line.
            QWidget* rows = Grid()->ListView()->viewport();
            const QPoint at = rows->mapFromGlobal(list->viewport()->mapToGlobal(first.center()));
            // The spot has to be inside the grid but on no row; otherwise the presses would just
            // select a line and not try the empty area, where no line may be added.
            ASSERT_TRUE(rows->rect().contains(at) && !Grid()->ListView()->indexAt(at).isValid());
            QTest::mousePress(rows, Qt::LeftButton, {}, at);
            QTest::mouseDClick(rows, Qt::LeftButton, {}, at);
        }
        RunPosted();
        EXPECT_TRUE(lookup.isNull() || !lookup->isVisible()) << way;
        EXPECT_EQ(Lines()->GetCount(), 1) << way;
        EXPECT_EQ(Selected(), 0) << way;
        EXPECT_EQ(editing->CurrentColumn(), next) << way;
        auto* entered = qobject_cast<QLineEdit*>(editing->Editors().GetEditor(next)->EditControl());
        ASSERT_TRUE(entered) << way;
        EXPECT_EQ(entered->selectedText(), entered->text()) << way;   // typing replaces it
        EXPECT_EQ(Lines()->GetItem(0)->GetPropertyByName(QStringLiteral("TaxCode"))->GetAsObject()->GetObjectID(),
                  chosen->GetObjectID())
            << way;
    }
}

// Entered by Tab, a cell's text is selected: the digits typed replace it. Ctrl+A in a
// cell is still the grid's "Add".
TEST_F(DetailsGrid, ACellEnteredByTabTakesTheTypedDigitsInPlaceOfItsText)
{
    Open(StoredInvoice({{"1", "75"}}));
    SelectLine(0);
    QWidget* quantity = Shown("Quantity")->Control();
    quantity->setFocus();
    RunPosted();
    QTest::keyClick(quantity, Qt::Key_Tab);
    RunPosted();
    QLineEdit* price = FocusedEdit();
    ASSERT_TRUE(price);
    ASSERT_EQ(price, Shown("Price")->Control());
    EXPECT_EQ(price->selectedText(), price->text());
    // Typed over the selected text, so the price becomes 8; without the selection the digit would
    // join the old 75.
    QTest::keyClicks(price, "8");
    QTest::keyClick(price, Qt::Key_Down);   // to a new line: the typed price stays in its own
    RunPosted();
    ASSERT_EQ(Lines()->GetCount(), 2);
    EXPECT_EQ(Lines()->GetItem(0)->GetPropertyByName(QStringLiteral("Price"))->GetValue().ToCurrency(), Currency::FromInt(8));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(FocusedEdit(), price);
    SelectLine(0);

    Shown("Quantity")->Control()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    RunPosted();
    EXPECT_EQ(Lines()->GetCount(), 2);
}

// A blank line just added goes when another line is chosen; one with something in it
// stays. The grid's menu reaches the line being edited, whose cells its editors cover.
TEST_F(DetailsGrid, ABlankAddedLineGoesAndTheMenuDeletesTheEditedLine)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    SelectLine(1);
    QWidget* quantity = Shown("Quantity")->Control();
    quantity->setFocus();
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    RunPosted();
    ASSERT_EQ(Lines()->GetCount(), 3);
    ASSERT_EQ(Selected(), 2);
    // Row 0 is not being edited, so no editor covers its cell and the click reaches the grid
    // itself.
    const QRect first = Grid()->ListView()->visualRect(Grid()->ListProvider()->index(0, 0));
    QTest::mouseClick(Grid()->ListView()->viewport(), Qt::LeftButton, {}, first.center());
    RunPosted();
    EXPECT_EQ(Lines()->GetCount(), 2);
    EXPECT_EQ(Selected(), 0);

    // Typed into, the added line is a line.
    SelectLine(1);
    Shown("Quantity")->Control()->setFocus();
    QTest::keyClick(Shown("Quantity")->Control(), Qt::Key_A, Qt::ControlModifier);
    RunPosted();
    // The control is looked up by name again and now stands in the added line, so the digit
    // becomes that line's quantity.
    QTest::keyClicks(Shown("Quantity")->Control(), "4");
    SelectLine(0);
    ASSERT_EQ(Lines()->GetCount(), 3);

    // Right-clicked in the edited line's quantity: the grid's menu, whose Delete removes that line.
    SelectLine(2);
    QWidget* editor = Shown("Quantity")->Control();
    const QPoint inside = editor->rect().center();
    // Sent to the editor and not to the grid: a line edit has a context menu of its own by
    // default, and the grid's must appear in its place.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, editor->mapToGlobal(inside));
    QApplication::sendEvent(editor, &rightClick);
    // The menu is open while the test goes on, so it can be fetched as the active popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions().contains(Grid()->DeleteAction()));
    // Clicked at its place in the menu rather than triggered, so the entry has to be visible and
    // enabled as well. Of the three lines, the edited one goes.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Grid()->DeleteAction()).center());
    RunPosted();
    EXPECT_EQ(Lines()->GetCount(), 2);
}
