// The source documents dialog and the documents it builds, on the demo database.
#include "TransactionsFixture.h"

#include "transactions/payments/frmSourceDocuments.h"

#include "controls/combos/EZComboBoxEx.h"
#include "shell/manage/Manage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QLabel>

namespace {

// Checks how a new document is derived from an existing one, with its header links, a relation row
// back to the source and lines holding the quantities still open. Some tests go through the
// dialog: it is created for a target class, shown, given a customer and a row, accepted, and then
// asked for the built document, which the test owns from there on. Others hand a source straight
// to the builder. Results are read through dotted property paths, so header, relation and line
// values are checked the same way. Rows inserted or updated at the start of a test determine the
// open quantities it expects.
class SourceDocumentsTest : public TransactionsTest {
protected:
    // The dialog is held by the test itself, so it is destroyed when the test body ends, while the
    // fixture's FMain still exists.
    std::unique_ptr<TfrmSourceDocuments> Dialog(const QString& className)
    {
        return std::make_unique<TfrmSourceDocuments>(className, FMain.get());
    }
    // Selects the customer and the listed document with that number.
    static void Choose(TfrmSourceDocuments& dialog, int person, const QString& number)
    {
        // The person is set before the list is read, and the index found in the provider is used
        // as the row to select. A fatal assertion leaves only this helper, so after a failure the
        // calling test carries on with no row chosen.
        SetComboValue(dialog.Persons(), person);
        TObjectListProvider* provider = dialog.ListProvider();
        ASSERT_NE(provider, nullptr);
        for (int row = 0; row < provider->rowCount(); ++row) {
            if (provider->RowObject(row)->GetPropertyByName(QStringLiteral("Number"))->GetAsString() == number) {
                dialog.List()->SelectRow(row);
                return;
            }
        }
        FAIL() << "not listed: " << number.toStdString();
    }
    static Variant Value(TEzAggregableObject& object, const char* path)
    {
        // Follows every name but the last through object properties: "Document.Person" steps into
        // Document and then reads Person. A path without a dot skips the loop and reads from the
        // object itself.
        TEzAggregableObject* at = &object;
        const QStringList names = QString::fromLatin1(path).split(QLatin1Char('.'));
        for (int i = 0; i + 1 < names.size(); ++i)
            at = at->GetPropertyByName(names[i])->GetAsObject();
        TEzPropertyValue* value = at->GetPropertyByName(names.last());
        // A link to another object is reduced to that object's id, so callers can compare it
        // directly with ids read from the database.
        return value->Kind() == TEzPropertyValue::TKind::Object ? value->GetAsObject()->GetObjectID() : value->GetValue();
    }
};

TEST_F(SourceDocumentsTest, AnInvoiceIsBuiltFromTheSalesOrderWithTheOpenQuantities)
{
    Start();
    const int customer = Person("C-ALDER");
    // A second order: 10 ordered, 4 and 3.5 on approved invoices, 2 on an open one.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, DOC_STATUS_ID)"
                        " VALUES ('CDESO', 'SO-1002', 46000, :P, 1, 2)"),
         {customer});
    // MAX(ID) picks up the row just inserted, so each such query has to run before anything else
    // is added to the same table. The two ids differ in use: this one identifies the common
    // document row, while the order's lines hang on the DE_SOS id.
    const Variant soCommon = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_DOCUMENTS"));
    // The address is two spaces, not null, to exercise the blank case; the terms value 3 is
    // expected on the invoice later.
    Exec(QStringLiteral("INSERT INTO DE_SOS (DOCUMENT_ID, SHIP_TO_ADDRESS, TERMS_ID) VALUES (:D, '  ', 3)"), {soCommon});
    const Variant so = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_SOS"));
    // Quantities and money are stored in ten-thousandths.
    Exec(QStringLiteral("INSERT INTO DE_SO_LINES (SOID, QUANTITY, PRICE, TAX_CODE_ID) VALUES (:S, 100000, 125000, 1)"), {so});
    // The line holds 100000 / 10000 = 10 units at 125000 / 10000 = 12.5, and its id ties the
    // invoices below to it.
    const Variant soLine = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_SO_LINES"));
    // Status 2 is approved and 1 is open, so only 4 + 3.5 = 7.5 of the 9.5 invoiced units may
    // reduce the order.
    for (const auto& [quantity, status] : {std::pair{40000, 2}, std::pair{35000, 2}, std::pair{20000, 1}}) {
        Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, PERSON_ID, COMPANY_ID, DOC_STATUS_ID)"
                            " VALUES ('CDEInvoice', 'IN-X', :P, 1, :S)"),
             {customer, status});
        // Builds the chain document, invoice, line, each step finding its parent by the highest
        // id; reordering these inserts would attach a line to the wrong invoice.
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (DOCUMENT_ID) SELECT MAX(ID) FROM DE_DOCUMENTS"));
        Exec(QStringLiteral("INSERT INTO DE_INVOICE_LINES (INVOICE_ID, SO_LINE_ITEM_ID, QUANTITY) SELECT MAX(ID), :L, :Q FROM DE_INVOICES"),
             {soLine, quantity});
    }
    // Taken after the test's own inserts, so the comparison at the end measures only what the
    // dialog does.
    const QString before = LedgerDigest();
    const Variant documents = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS"));

    auto dialog = Dialog(QStringLiteral("CDEInvoice"));
    EXPECT_EQ(dialog->Info().SourceClasses, QStringList{QStringLiteral("CDESO")});
    EXPECT_EQ(dialog->Info().PersonClassName, QStringLiteral("CDECustomer"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
              QStringLiteral("Select source document to Invoice:"));
    // show returns at once, unlike a modal run, which lets the test pick a row and accept the
    // dialog itself.
    dialog->show();
    Choose(*dialog, customer, QStringLiteral("SO-1002"));
    dialog->done(QDialog::Accepted);
    // Accepting builds the document; taking it passes ownership to the test.
    std::unique_ptr<TEzAggregableObject> invoice = dialog->TakeDocument();
    ASSERT_NE(invoice, nullptr);

    EXPECT_EQ(Value(*invoice, "Document.Person").ToInt(), customer);
    // The new invoice starts as open even though its source order has status 2.
    EXPECT_EQ(Value(*invoice, "Document.DocStatus").ToInt(), 1);
    EXPECT_EQ(Value(*invoice, "Terms").ToInt(), 3);
    // A blank ship-to address becomes the customer's.
    EXPECT_FALSE(Value(*invoice, "ShipToAddress").ToString().trimmed().isEmpty());
    // Equality alone would also hold if both addresses were blank, hence the check before it.
    EXPECT_EQ(Value(*invoice, "ShipToAddress"), Value(*invoice, "CustomerAddress"));
    TEzAggregableObjectCollection* relations =
        invoice->GetPropertyByName(QStringLiteral("Document"))->GetAsObject()->GetPropertyByName(QStringLiteral("SrcRelations"))->GetAsCollection();
    ASSERT_EQ(relations->GetCount(), 1);
    EXPECT_EQ(Value(*relations->GetItem(0), "RelationType").ToInt(), 3);
    // The relation belongs to the new invoice, and its destination is the source order, given by
    // the common document id and not by the DE_SOS id.
    EXPECT_EQ(Value(*relations->GetItem(0), "DestinationDocument"), soCommon);
    TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    ASSERT_EQ(lines->GetCount(), 1);
    // The link to the order line is what lets later invoices count against that line's open
    // quantity.
    EXPECT_EQ(Value(*lines->GetItem(0), "SOLineItem"), soLine);
    // 10 - 4 - 3.5: the open invoice does not count, the fraction stays; a plain
    // number as a stored line's quantity, never money.
    EXPECT_EQ(Value(*lines->GetItem(0), "Quantity").ToCurrency(), Currency::FromString(QStringLiteral("2.5")));
    // The conversion above would accept a money value as well, so the stored type needs its own
    // check.
    EXPECT_EQ(Value(*lines->GetItem(0), "Quantity").Type(), VarType::Double);
    EXPECT_EQ(Value(*lines->GetItem(0), "Price").ToCurrency(), Currency::FromString(QStringLiteral("12.5")));
    EXPECT_EQ(Value(*lines->GetItem(0), "TaxCode").ToInt(), 1);

    // Nothing is stored until the document window saves.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS")), documents);
    EXPECT_EQ(LedgerDigest(), before);
}

TEST_F(SourceDocumentsTest, TheDemoOrderFullyInvoicedGivesLinesOfNothingOpen)
{
    Start();
    auto dialog = Dialog(QStringLiteral("CDEInvoice"));
    dialog->show();
    Choose(*dialog, Person("C-ALDER"), QStringLiteral("SO-1001"));
    dialog->done(QDialog::Accepted);
    std::unique_ptr<TEzAggregableObject> invoice = dialog->TakeDocument();
    ASSERT_NE(invoice, nullptr);
    TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    // Lines with nothing left open are kept with a quantity of zero, not dropped, so all three are
    // expected.
    ASSERT_EQ(lines->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Value(*lines->GetItem(i), "Quantity").ToCurrency(), Currency());
        // The text form must be a bare "0", without a currency symbol or decimals.
        EXPECT_EQ(lines->GetItem(i)->GetPropertyByName(QStringLiteral("Quantity"))->GetAsString(), QStringLiteral("0"));
    }
}

// The demo's open order through the dialog: its lines take the open quantities, as
// plain numbers.
TEST_F(SourceDocumentsTest, AnInvoiceFromTheOpenDemoOrderTakesItsOpenQuantities)
{
    Start();
    auto dialog = Dialog(QStringLiteral("CDEInvoice"));
    dialog->show();
    Choose(*dialog, Person("C-ALDER"), QStringLiteral("SO-1000"));
    dialog->done(QDialog::Accepted);
    std::unique_ptr<TEzAggregableObject> invoice = dialog->TakeDocument();
    ASSERT_NE(invoice, nullptr);
    TEzAggregableObjectCollection* built = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    ASSERT_EQ(built->GetCount(), 2);
    // This test changes no rows, so 4 and 2 come from the demo data as it stands; the order of the
    // lines matters.
    EXPECT_EQ(Value(*built->GetItem(0), "Quantity"), Variant(4.0));
    EXPECT_EQ(Value(*built->GetItem(1), "Quantity"), Variant(2.0));
}

// Every kind but the invoice, from the demo chains: its header links, one relation row
// of its pair's type and a line per source line with the open quantity. A source line's
// approved dependents take their quantity; the changes below make them fractional.
TEST_F(SourceDocumentsTest, EachKindIsBuiltFromItsSourceWithItsRelationAndOpenQuantities)
{
    Start();
    // Looks the id up by document number, so the cases can name their sources as text.
    const auto documentOf = [this](const char* number) {
        return Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = :N"), {QString::fromLatin1(number)});
    };
    // Quantities are stored in ten-thousandths: 7.5 of the 10 boxes received, 3 returned
    // and 1 of them back, 0.25 of the returned box credited.
    Exec(QStringLiteral("UPDATE DE_PO_RECEIPT_LINES SET QUANTITY = 75000 WHERE QUANTITY = 100000"));
    Exec(QStringLiteral("UPDATE DE_RETURN_PO_LINES SET QUANTITY = 30000"));
    Exec(QStringLiteral("UPDATE DE_CREDIT_MEMO_LINES SET QTY = 2500"));
    // Approving these dependents makes their quantities count: 10 - 7.5 leaves 2.5 to receive, 3 -
    // 1 leaves 2 to take back, and 1 - 0.25 leaves 0.75 to credit. RP-1001 is not approved here,
    // and the receipt line is expected with its full 7.5 although 3 are on that return.
    for (const char* number : {"RC-1001", "RR-1001", "CM-1001"})
        Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET DOC_STATUS_ID = 2 WHERE NUMBER = :N"), {QString::fromLatin1(number)});
    const Variant vendor = Person("V-OFFICE"), customer = Person("C-ALDER");
    // Goods returned by a customer go to the company, so sales returns and credit memos are
    // expected to carry the company's billing address as their ship-to address.
    const QString companyAddress = Scalar(QStringLiteral("SELECT a.ADDRESS_LINE FROM COMPANY c JOIN DE_ADDRESSES a ON a.ID = c.BILL_ADDRESS_ID WHERE c.ID = 1")).ToString();

    const struct {
        const char* ClassName;
        const char* Source;
        // The expected type of the single relation row; it differs for every pair of source and
        // target.
        int RelationType;
        Variant Person;
        // Dotted paths with their expected values, in addition to the person, company and status
        // checked for every case. An empty list means there is nothing more to compare.
        QVector<std::pair<const char*, Variant>> Header;
        // Takes the common document id as :D and goes through the kind's own table, because lines
        // refer to that table's id.
        const char* SourceLines;   // the source's line ids, in order
        // The collection property differs by kind: a receipt uses POReceiptDetails, the others
        // Details.
        const char* Lines;
        // The property on a built line that points back to its source line.
        const char* LineLink;
        // Credit memo lines call their quantity Qty, the other kinds Quantity.
        const char* QuantityField;
        // Written as Currency prints them, without symbol or trailing zeros. The length of the
        // list is also the expected number of lines, so a fully used line still needs its "0".
        QStringList Quantities;
    } cases[] = {
        {"CDEPOReceipt", "PO-1001", 2, vendor, {},
         "SELECT ID FROM DE_PO_LINES WHERE POID = (SELECT ID FROM DE_POS WHERE DOCUMENT_ID = :D) ORDER BY ID", "POReceiptDetails",
         "POLineItem", "Quantity", {"2.5", "0"}},
        // The terms are the purchase order's, found through the receipt's own relation.
        {"CDEReturnPO", "RC-1001", 4, vendor, {{"Terms", 3}, {"VendorName", QStringLiteral("Northwest Office Supply")}},
         "SELECT ID FROM DE_PO_RECEIPT_LINES WHERE RECEIPT_ID = (SELECT ID FROM DE_PO_RECEIPTS WHERE DOCUMENT_ID = :D) ORDER BY ID", "Details",
         "POReceiptLineItem", "Quantity", {"7.5", "4"}},
        {"CDEReturnPOReceipt", "RP-1001", 5, vendor, {},
         "SELECT ID FROM DE_RETURN_PO_LINES WHERE RETURN_POID = (SELECT ID FROM DE_RETURN_POS WHERE DOCUMENT_ID = :D) ORDER BY ID", "Details",
         "ReturnPOLineItem", "Quantity", {"2"}},
        {"CDEReturnSO", "IN-1001", 6, customer,
         {{"Terms", 3}, {"ShipVia", 2}, {"TaxJurisdiction", 1}, {"ShipToAddress", companyAddress}},
         "SELECT ID FROM DE_INVOICE_LINES WHERE INVOICE_ID = (SELECT ID FROM DE_INVOICES WHERE DOCUMENT_ID = :D) ORDER BY ID", "Details",
         "InvoiceLineItem", "Quantity", {"2", "1", "3"}},
        {"CDECreditMemo", "RS-1001", 7, customer, {{"Terms", 3}, {"ShipToAddress", companyAddress}},
         "SELECT ID FROM DE_RETURN_SO_LINES WHERE RETURN_SOID = (SELECT ID FROM DE_RETURN_SOS WHERE DOCUMENT_ID = :D) ORDER BY ID", "Details",
         "ReturnSOLineItem", "Qty", {"0.75"}},
    };
    for (const auto& c : cases) {
        // All cases share the same assertions, so the class name is added to each failure message.
        SCOPED_TRACE(c.ClassName);
        const Variant source = documentOf(c.Source);
        // The source is passed as a common CDEDocument with just its id set, whatever its kind;
        // the builder has to find the kind's own data from there.
        std::unique_ptr<TEzAggregableObject> selected =
            TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEDocument"));
        selected->SetObjectID(source);
        // Calls the builder directly, leaving out the dialog and its customer and row selection.
        std::unique_ptr<TEzAggregableObject> made = TDependedDocumentsBuilder().BuildDocument(QString::fromLatin1(c.ClassName), *selected);
        ASSERT_NE(made, nullptr);

        EXPECT_EQ(Value(*made, "Document.Person"), c.Person);
        EXPECT_EQ(Value(*made, "Document.Company").ToInt(), 1);
        EXPECT_EQ(Value(*made, "Document.DocStatus").ToInt(), 1);
        for (const auto& [path, expected] : c.Header)
            EXPECT_EQ(Value(*made, path), expected) << path;
        TEzAggregableObjectCollection* relations =
            made->GetPropertyByName(QStringLiteral("Document"))->GetAsObject()->GetPropertyByName(QStringLiteral("SrcRelations"))->GetAsCollection();
        ASSERT_EQ(relations->GetCount(), 1);
        EXPECT_EQ(Value(*relations->GetItem(0), "RelationType").ToInt(), c.RelationType);
        EXPECT_EQ(Value(*relations->GetItem(0), "DestinationDocument"), source);

        TEzAggregableObjectCollection* lines = made->GetPropertyByName(QString::fromLatin1(c.Lines))->GetAsCollection();
        // Stops on a wrong count, since the lists below are compared position by position.
        ASSERT_EQ(lines->GetCount(), c.Quantities.size());
        QStringList links, quantities;
        for (int i = 0; i < lines->GetCount(); ++i) {
            links << Value(*lines->GetItem(i), c.LineLink).ToString();
            quantities << Value(*lines->GetItem(i), c.QuantityField).ToCurrency().ToString();
        }
        // Ids are joined in line order and compared with the source query's order, so lines must
        // be built by ascending source line id, none skipped or repeated.
        EXPECT_EQ(links.join(QLatin1Char(',')),
                  lw::test::Joined(*FOwner, QLatin1String(c.SourceLines), {source}));
        EXPECT_EQ(quantities, c.Quantities);
    }

    // A receipt whose relation row names no type still gives a return, without the order's terms.
    Exec(QStringLiteral("UPDATE DE_DOC_RELATIONS SET RELATION_TYPE_ID = NULL"));
    // Clearing the relation types has to come after the loop, whose purchase return case finds its
    // terms through the receipt's typed relation. The same receipt is used again here, so the only
    // difference is the missing type.
    std::unique_ptr<TEzAggregableObject> receipt = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEDocument"));
    receipt->SetObjectID(documentOf("RC-1001"));
    std::unique_ptr<TEzAggregableObject> made;
    // The result is declared outside the macro because it is needed after the statement: a
    // document must still come back, with its terms empty instead of 3.
    EXPECT_NO_THROW(made = TDependedDocumentsBuilder().BuildDocument(QStringLiteral("CDEReturnPO"), *receipt));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Value(*made, "Terms").IsEmptyOrNull());
}

TEST_F(SourceDocumentsTest, EveryDemoRelationNamesThePairOfItsTwoKinds)
{
    Start();
    // The total fixes the base for the joined count below; only both together show that no
    // relation is left out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOC_RELATIONS")).ToInt(), 6);
    // The inner joins drop a relation whose type is missing or whose type names other kinds than
    // its two documents, which would bring the count below 6. DOCUMENT_ID is the document made and
    // DESTINATION_DOCUMENT_ID its source, so the type's source side is matched to the destination
    // document.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOC_RELATIONS r"
                                    " JOIN DE_DOCUMENTS made ON made.ID = r.DOCUMENT_ID"
                                    " JOIN DE_DOCUMENTS src ON src.ID = r.DESTINATION_DOCUMENT_ID"
                                    " JOIN DE_DOC_RELATION_TYPES t ON t.ID = r.RELATION_TYPE_ID"
                                    " JOIN DE_DOC_TYPES s ON s.ID = t.SRC_DOC_TYPE_ID AND s.DOC_CLASS_NAME = src.CLASS_NAME"
                                    " JOIN DE_DOC_TYPES d ON d.ID = t.DEST_DOC_TYPE_ID AND d.DOC_CLASS_NAME = made.CLASS_NAME"))
                  .ToInt(),
              6);
}

TEST_F(SourceDocumentsTest, OkWithoutARowWarnsAndStaysOpen)
{
    Start();
    const struct {
        const char* ClassName;
        // Compared word for word, so a change in the dialog's wording must be repeated here.
        const char* Warning;
    } cases[] = {{"CDEInvoice", "You should select sale order."},
                 {"CDEReturnPO", "You should select purchase order."},
                 {"CDECreditMemo", "You should select sale order."}};
    for (const auto& c : cases) {
        auto dialog = Dialog(QString::fromLatin1(c.ClassName));
        dialog->show();
        // Row -1 clears the selection, so accepting finds no source to build from.
        dialog->List()->SelectRow(-1);
        dialog->done(QDialog::Accepted);
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning")) << c.ClassName;
        EXPECT_EQ(lw::test::Boxes().Last().Text, QString::fromLatin1(c.Warning)) << c.ClassName;
        // Accepting without a row is refused: the dialog stays on screen so the user can still
        // choose, and there is no document to take.
        EXPECT_TRUE(dialog->isVisible()) << c.ClassName;
        EXPECT_EQ(dialog->TakeDocument(), nullptr);
    }
}

TEST_F(SourceDocumentsTest, AKindNotMadeFromASourceBuildsNothing)
{
    Start();
    std::unique_ptr<TEzAggregableObject> row =
        TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEDocument"));
    // An unsupported target class gives null instead of throwing, so callers have to test the
    // result before using it.
    EXPECT_EQ(TDependedDocumentsBuilder().BuildDocument(QStringLiteral("CDEBill"), *row), nullptr);
}

TEST_F(SourceDocumentsTest, TheDialogIsRegistered)
{
    Start();
    // Creates the window by its class name alone, then checks that it offers the interface through
    // which other code can use it. The pointer is a plain one, so the test deletes the window
    // itself.
    QWidget* window = MakeWidget(QStringLiteral("TfrmSourceDocuments"));
    EXPECT_NE(dynamic_cast<ISourceDocumentsDialog*>(window), nullptr);
    delete window;
}

}  // namespace
