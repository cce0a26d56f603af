// What the document templates give every document class: header fields that can
// be read, dates taken as typed, defaults filled from the chosen customer, vendor
// and item, and lines saved with the amounts they show.
#include "DocumentWindowFixture.h"

#include "documents/elements/DecorativeElement.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/elements/DecorativeElements.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/model/DocumentObjectProperty.h"
#include "objmodel/core/EZObject.h"
#include "platform/core/DateTime.h"
#include "platform/ui/widgets/DateEdit.h"
#include "support/core/TestDoubles.h"
#include "support/db/TestDatabase.h"
#include "controls/combos/EZButtonEdit.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Currency.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

// Drives document windows the way a user would and checks what they show, what the edited object
// holds and what reaches the database. Expected values are mostly read with SQL first, then the
// window is worked through its lookup boxes, grid and key events, or the object behind it is
// changed directly. Named finds a field's element and Choose picks an object in its lookup box,
// which sets off the filling of defaults. Tests that change a document start without validators
// before they open a window. The first test only measures, going through every document type at
// three window sizes.
TEST_F(DocumentWindowTest, EveryTemplatesHeaderFieldsAreAtLeastTheirFontsHeightAtEveryWindowSize)
{
    Start();
    // The class names come from the table of document types, so a type added there is tested
    // without a change to the loop.
    const QStringList classes =
        lw::test::Joined(*FOwner, QStringLiteral("SELECT DOC_CLASS_NAME FROM DE_DOC_TYPES ORDER BY ID")).split(QLatin1Char(','));
    // Guards against a short or empty list, with which the loop would pass having checked little
    // or nothing. A new document type means raising this number.
    ASSERT_EQ(classes.size(), 10);
    for (const QString& className : classes) {
        TfrmDocumentForm* window = OpenNew(className);
        TDocumentHeader* header = window->Document()->Header();
        QWidget* section = window->Decorator()->Section(0)->Control();
        for (const QSize size : {QSize(1024, 768), QSize(1280, 900), QSize(1600, 1200)}) {
            window->resize(size);
            // The new size reaches the fields through layout events; without processing them the
            // old positions would be measured.
            QApplication::processEvents();
            for (int i = 0; i < header->SubElementCount(); ++i) {
                // An element may have nothing shown for it, so both the lookup and its control can
                // be null, and such a field is skipped below.
                TDecorativeElement* shown = window->Decorator()->Find(header->GetSubElement(i));
                QWidget* control = shown ? shown->Control() : nullptr;
                // isVisibleTo asks whether the field would show along with the window, so only
                // fields hidden on purpose are left out, even if the window itself is not on
                // screen.
                if (!control || !control->isVisibleTo(window))
                    continue;
                const QString where = className + QLatin1Char(' ') + header->GetSubElement(i)->PropertyName() + QLatin1Char(' ')
                                      + QString::number(size.width());
                // A field lower than its font's height would cut off the text in it.
                EXPECT_GE(control->height(), control->fontMetrics().height()) << where.toStdString();
                // Not cut off by the section either.
                const QRect placed(control->mapTo(section, QPoint()), control->size());
                // The field's rectangle is first mapped into the section's coordinates, since its
                // own position is relative to its direct parent. It must lie entirely inside, not
                // merely overlap.
                EXPECT_TRUE(section->rect().contains(placed)) << where.toStdString();
            }
        }
        delete window;
    }
}

namespace {

// Chooses the object of that id through the element's own lookup box.
void Choose(TfrmDocumentForm* window, TDocumentElement* element, const Variant& id)
{
    // Only elements that show an object have a lookup box; for others the cast gives null. The
    // assertion then leaves this helper alone, and the calling test goes on.
    auto* shown = dynamic_cast<TObjectDecorativeElement*>(window->Decorator()->Find(element));
    ASSERT_NE(shown, nullptr) << element->PropertyName().toStdString();
    // Has to come before the collection is read, as the choices are taken from the prepared
    // lookup.
    shown->PrepareLookup();
    TEzAggregableObjectCollection* choices = shown->Edit()->Collection();
    ASSERT_NE(choices, nullptr);
    for (int i = 0; i < choices->GetCount(); ++i)
        if (choices->GetItem(i)->GetObjectID().Equals(id)) {
            shown->Edit()->SelectObject(choices->GetItem(i));
            // Lets whatever the selection has posted finish, so that callers can check the filled
            // fields at once.
            QApplication::processEvents();
            return;
        }
    // Reached only when no choice has that id. It records a failure but does not stop the test.
    ADD_FAILURE() << "no object " << id.ToString().toStdString() << " to choose for " << element->PropertyName().toStdString();
}

// Compares whole property names of the section's direct elements and returns the first match, or
// null. A name such as Document.Person is compared as one string, not followed as a path.
TDocumentElement* Named(TDocumentElement* section, const char* name)
{
    for (int i = 0; i < section->SubElementCount(); ++i)
        if (section->GetSubElement(i)->PropertyName() == QLatin1String(name))
            return section->GetSubElement(i);
    return nullptr;
}

// Takes the id from the linked object itself and not from a separate id property. The link must
// name an existing object property, as nothing is checked on the way.
Variant LinkedID(TEzAggregableObject* object, const char* link)
{
    return object->GetPropertyByName(QString::fromLatin1(link))->GetAsObject()->GetObjectID();
}

}  // namespace

// Follows one order through two rounds of defaults, from the customer to the header and from the
// item to the line, and after each round overrides a filled value to see that the override holds.
TEST_F(DocumentWindowTest, ASalesOrderFillsFromItsCustomerAndItsLineFromTheItemAndStaysEditable)
{
    const Variant customer = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER'"));
    const Variant shipTo = Scalar(QStringLiteral("SELECT SHIP_TO_DEFAULT_ID FROM AE_CUSTOMERS WHERE ID = :Id"), {customer});
    // Without a default ship-to the comparison of the second address would mean nothing.
    ASSERT_FALSE(shipTo.IsEmptyOrNull());
    // Gives the customer known terms, shipping and tax values before the window opens. Terms 3
    // differ from the terms 1 chosen later, so the default and the user's choice can be told
    // apart.
    Exec(QStringLiteral("UPDATE AE_PERSONS SET TERMS_ID = 3 WHERE ID = :Id"), {customer});
    Exec(QStringLiteral("UPDATE AE_CUSTOMERS SET SHIP_VIA_ID = 1, TAX_JURISDICTION_ID = 1 WHERE ID = :Id"), {customer});
    // Builds the address as street, city and postal code joined by a comma and a space, the same
    // form in which the document's address fields hold it.
    const auto addressOf = [&](const Variant& person) {
        return Scalar(QStringLiteral("SELECT a.ADDRESS_LINE || ', ' || a.CITY || ', ' || a.POSTAL_CODE FROM AE_PERSONS p"
                                     " JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID WHERE p.ID = :Id"),
                      {person})
            .ToString();
    };
    StartWithoutValidators();

    TfrmDocumentForm* window = OpenNew(QStringLiteral("CDESO"));
    TDocument* document = window->Document();
    Choose(window, Named(document->Header(), "Document.Person"), customer);
    TEzAggregableObject* order = Edited(window);
    EXPECT_EQ(order->GetPropertyByName(QStringLiteral("CustomerAddress"))->GetAsString(), addressOf(customer));
    EXPECT_EQ(order->GetPropertyByName(QStringLiteral("ShipToAddress"))->GetAsString(), addressOf(shipTo));
    // Two empty strings would be equal too, so this makes sure that the comparison above had an
    // address to compare.
    EXPECT_FALSE(addressOf(shipTo).isEmpty());
    EXPECT_EQ(LinkedID(order, "Terms").ToInt(), 3);
    EXPECT_EQ(LinkedID(order, "ShipVia").ToInt(), 1);
    EXPECT_EQ(LinkedID(order, "TaxJurisdiction").ToInt(), 1);
    // What was filled is only a default: the user's own terms stay.
    Choose(window, Named(document->Header(), "Terms"), 1);
    // The terms filled from the customer were 3; the later choice of 1 has to replace them.
    EXPECT_EQ(LinkedID(order, "Terms").ToInt(), 1);

    // A line: the item brings its sell price and its sell unit.
    TEzAggregableObject* line = order->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->AddNew();
    // The line was added straight to the collection, so the window must be redrawn before the grid
    // has a row to click.
    window->Decorator()->DisplayAll();
    // Section 0 is the header and section 1 the lines.
    auto* grid = dynamic_cast<TDocumentDetailsDecorativeElement*>(window->Decorator()->Section(1));
    ASSERT_NE(grid, nullptr);
    // The user clicks the line's item cell.
    lw::ui::OwnerDataView* rows = grid->ListView();
    const QPoint at = rows->visualRect(rows->model()->index(0, 0)).center();
    // Press and release are sent to the viewport, with the position given in its coordinates,
    // because that is where an item view receives its mouse events.
    QMouseEvent press(QEvent::MouseButtonPress, at, rows->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, rows->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rows->viewport(), &release);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The item is chosen through the section's element, which works on the bound line. If the
    // click had not bound this line, the choice would not land on it.
    ASSERT_EQ(document->GetDetail(0)->BoundObject(), line);
    const Variant consult = Scalar(QStringLiteral("SELECT ID FROM DE_ITEMS WHERE NUMBER = 'CONSULT'"));
    Choose(window, Named(document->GetDetail(0), "Item"), consult);
    EXPECT_TRUE(LinkedID(line, "Item").Equals(consult));
    // The price was never set by the test, so 120 can only have come from the chosen item.
    EXPECT_EQ(line->GetPropertyByName(QStringLiteral("Price"))->GetValue().ToCurrency(), Currency::FromInt(120));
    // CONSULT is sold by the hour.
    const Variant sellUnit = Scalar(QStringLiteral("SELECT ID FROM DE_UOMS WHERE NAME = 'Hour'"));
    EXPECT_FALSE(sellUnit.IsEmptyOrNull());
    EXPECT_TRUE(LinkedID(line, "SaleUom").Equals(sellUnit));
    // Like the terms above, the filled price is only a start: 110 must stay and not be put back to
    // 120.
    line->GetPropertyByName(QStringLiteral("Price"))->SetValue(Currency::FromInt(110));
    EXPECT_EQ(line->GetPropertyByName(QStringLiteral("Price"))->GetValue().ToCurrency(), Currency::FromInt(110));
    delete window;
}

// Sales kinds are checked with a customer and purchase kinds with a vendor. The table also names
// the address property, as it differs between the two groups.
TEST_F(DocumentWindowTest, EveryKindMadeForACustomerOrVendorFillsItsAddressFromThePersonChosen)
{
    StartWithoutValidators();
    // The class, the person it is made for and the field of that person's address.
    struct Kind { const char* ClassName; const char* Person; const char* Address; };
    const Kind kinds[] = {{"CDESO", "C-BIRCH", "CustomerAddress"},      {"CDEInvoice", "C-BIRCH", "CustomerAddress"},
                          {"CDEReturnSO", "C-BIRCH", "CustomerAddress"}, {"CDECreditMemo", "C-BIRCH", "CustomerAddress"},
                          {"CDEPO", "V-OFFICE", "VendorAddress"},        {"CDEReturnPO", "V-OFFICE", "VendorAddress"}};
    for (const auto& k : kinds) {
        const Variant person = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :Code"), {QString::fromLatin1(k.Person)});
        const QString expected = Scalar(QStringLiteral("SELECT a.ADDRESS_LINE || ', ' || a.CITY || ', ' || a.POSTAL_CODE FROM AE_PERSONS p"
                                                       " JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID WHERE p.ID = :Id"),
                                        {person})
                                     .ToString();
        // An empty expected address would match a field that was never filled.
        ASSERT_FALSE(expected.isEmpty()) << k.Person;
        TfrmDocumentForm* window = OpenNew(QString::fromLatin1(k.ClassName));
        Choose(window, Named(window->Document()->Header(), "Document.Person"), person);
        EXPECT_EQ(Edited(window)->GetPropertyByName(QString::fromLatin1(k.Address))->GetAsString(), expected) << k.ClassName;
        delete window;
    }
    // Checked once after all kinds, so an error raised in any of the windows fails the test.
    EXPECT_TRUE(Errors().isEmpty());
}

// Lines put into a document without the grid (as a document made from another one gets
// them) are stored with the amounts their expressions compute.
TEST_F(DocumentWindowTest, EveryKindStoresEachLinesAmountAsQuantityTimesPrice)
{
    // Key is the column that links a line to its header. Quantity and Price hold property names,
    // which vary: purchase kinds use Cost for the price, and the credit memo uses Qty for the
    // quantity.
    struct Case { const char* ClassName; const char* Table; const char* Number; const char* Lines; const char* Key; const char* Quantity; const char* Price; };
    const Case cases[] = {
        {"CDEPO", "DE_POS", "PO-1001", "DE_PO_LINES", "POID", "Quantity", "Cost"},
        {"CDESO", "DE_SOS", "SO-1001", "DE_SO_LINES", "SOID", "Quantity", "Price"},
        {"CDEInvoice", "DE_INVOICES", "IN-1001", "DE_INVOICE_LINES", "INVOICE_ID", "Quantity", "Price"},
        {"CDEPOReceipt", "DE_PO_RECEIPTS", "RC-1001", "DE_PO_RECEIPT_LINES", "RECEIPT_ID", "Quantity", "Cost"},
        {"CDEReturnPO", "DE_RETURN_POS", "RP-1001", "DE_RETURN_PO_LINES", "RETURN_POID", "Quantity", "Cost"},
        {"CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", "RR-1001", "DE_RETURN_PO_RECEIPT_LINES", "RETURN_PO_RECEIPT_ID", "Quantity", "Cost"},
        {"CDEReturnSO", "DE_RETURN_SOS", "RS-1001", "DE_RETURN_SO_LINES", "RETURN_SOID", "Quantity", "Price"},
        {"CDECreditMemo", "DE_CREDIT_MEMOS", "CM-1001", "DE_CREDIT_MEMO_LINES", "CREDIT_MEMO_ID", "Qty", "Price"},
    };
    StartWithoutValidators();
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.Table);
        // Takes the person from an existing document of the same kind, which ensures one that
        // suits it. A table name cannot be a bound parameter, so it is put into the text, while
        // the number is bound.
        const Variant person = Scalar(QStringLiteral("SELECT d.PERSON_ID FROM %1 h JOIN DE_DOCUMENTS d ON d.ID = h.DOCUMENT_ID"
                                                     " WHERE d.NUMBER = :Number").arg(table),
                                      {QString::fromLatin1(c.Number)});
        QPointer<TfrmDocumentForm> window = OpenNew(QString::fromLatin1(c.ClassName));
        // Nothing is chosen through a lookup here, so the linked object and the separate id
        // property are both set by hand and have to agree.
        Common(window)->GetPropertyByName(QStringLiteral("Person"))->GetAsObject()->SetObjectID(person);
        Common(window)->GetPropertyByName(QStringLiteral("PersonID"))->SetValue(person);
        // The purchase receipt is the one kind in the table whose lines are under another property
        // name.
        const QString linesName = c.ClassName == QLatin1String("CDEPOReceipt") ? QStringLiteral("POReceiptDetails") : QStringLiteral("Details");
        TEzAggregableObjectCollection* lines = Edited(window)->GetPropertyByName(linesName)->GetAsCollection();
        // Two lines with different products, 3 times 7 and 2 times 5, so that amounts swapped or
        // taken from the wrong line would show. The amount itself is never set.
        for (const auto& [quantity, price] : {std::pair{3, 7}, std::pair{2, 5}}) {
            TEzAggregableObject* line = lines->AddNew();
            line->GetPropertyByName(QString::fromLatin1(c.Quantity))->SetValue(Currency::FromInt(quantity));
            line->GetPropertyByName(QString::fromLatin1(c.Price))->SetValue(Currency::FromInt(price));
        }
        Trigger(window, "aSaveAndClose");
        RunDeletes();
        // The document just saved is the newest in its table, so it has the highest id.
        const Variant header = Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table));
        // The first arg call fills only the table and the key column. The third marker stays open
        // for the row offset: 0 reads the first line added, which is 21, and 1 the second, which
        // is 10.
        const QString amounts = QStringLiteral("SELECT AMOUNT FROM %1 WHERE %2 = :Id ORDER BY ID LIMIT 1 OFFSET %3")
                                    .arg(QLatin1String(c.Lines), QLatin1String(c.Key));
        EXPECT_EQ(Scalar(amounts.arg(0), {header}).ToCurrency(), Currency::FromInt(21)) << c.ClassName;
        EXPECT_EQ(Scalar(amounts.arg(1), {header}).ToCurrency(), Currency::FromInt(10)) << c.ClassName;
    }
    // Reports each error with its text, which says more than a failed check for an empty list.
    for (const QString& error : Errors())
        ADD_FAILURE() << error.toStdString();
}

namespace {

// A key pressed and released on the widget, as the keyboard sends it.
void Key(QWidget* target, int key, const QString& text = QString())
{
    // sendEvent delivers directly and returns once the widget has handled the key, so no event
    // loop is needed between keys.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Sends one key for each character. A digit gets its own key code, for instance 7 becomes Key_0
// plus 7, and anything else is sent as the slash key, so the text should hold only digits and
// slashes.
void Type(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        Key(target, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Slash, QString(c));
}

}  // namespace

// Types a valid date and then an impossible one into the same field, so that the first serves as
// the value the second must leave alone.
TEST_F(DocumentWindowTest, ADateTypedIntoADocumentIsTheDocumentsDateAndAnImpossibleOneIsRefused)
{
    StartWithoutValidators();
    TfrmDocumentForm* window = OpenNew(QStringLiteral("CDEJournalEntry"));
    auto* shown = window->Decorator()->Find(Named(window->Document()->Header(), "Document.Date"));
    auto* date = shown ? qobject_cast<lw::ui::DateEdit*>(shown->Control()) : nullptr;
    // The element's control may be the date edit itself or a widget that contains it; both are
    // accepted.
    if (!date && shown)
        date = shown->Control()->findChild<lw::ui::DateEdit*>();
    ASSERT_NE(date, nullptr);
    // Reads the document's own value on each call, apart from the text shown, since the two differ
    // after a refused date.
    const auto stored = [&] { return Common(window)->GetPropertyByName(QStringLiteral("Date"))->GetValue().ToDate(); };

    // Typing starts at the first character, so the whole date is entered from its beginning.
    Key(date, Qt::Key_Home);
    Type(date, QStringLiteral("11/15/2026"));
    // Leaving the field by Tab is what hands the typed text over to the document.
    Key(date, Qt::Key_Tab);
    EXPECT_EQ(date->text(), QStringLiteral("11/15/2026"));
    EXPECT_EQ(stored(), lw::DateToSerial(QDate(2026, 11, 15)));

    // The Tab before may have moved the focus away, so it is brought back before typing again.
    date->setFocus();
    Key(date, Qt::Key_Home);
    Type(date, QStringLiteral("02/31/2026"));
    Key(date, Qt::Key_Tab);
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Please, enter the correct date."));
    // The refused text stays in the field to be corrected, while the document keeps the last valid
    // date, November 15.
    EXPECT_EQ(date->text(), QStringLiteral("02/31/2026"));
    EXPECT_EQ(stored(), lw::DateToSerial(QDate(2026, 11, 15)));
    delete window;
}
