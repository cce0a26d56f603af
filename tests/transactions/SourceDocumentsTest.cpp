// The source documents dialog and the documents it builds, on the demo database.
#include "TransactionsFixture.h"

#include "transactions/frmSourceDocuments.h"

#include "controls/EZComboBoxEx.h"
#include "shell/Manage.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "objmodel/ObjectListProvider.h"
#include "platform/ui/OwnerDataView.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QLabel>

namespace {

// Each test sets up or picks an order, accepts the dialog and inspects the document it hands over.
// That document lives in memory, so its properties are read through Value, while the stored tables
// are read with SQL.
class SourceDocumentsTest : public TransactionsTest {
protected:
    std::unique_ptr<TfrmSourceDocuments> Dialog(const QString& className)
    {
        // The caller's unique_ptr is local to the test body, so the dialog is destroyed before
        // TearDown ends the session it works in.
        return std::make_unique<TfrmSourceDocuments>(className, FMain.get());
    }
    // Selects the customer and the listed document with that number.
    static void Choose(TfrmSourceDocuments& dialog, int person, const QString& number)
    {
        // The customer comes first because the provider's rows searched below are the documents
        // listed for that choice.
        SetComboValue(dialog.Persons(), person);
        TObjectListProvider* provider = dialog.ListProvider();
        // A fatal check in a helper leaves only the helper. The test body goes on, with the
        // failure already recorded.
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
        // Walks a dotted path. For "Document.Person" the loop steps into the Document object and
        // the last name, Person, is read from there; a single name such as "Terms" skips the loop.
        TEzAggregableObject* at = &object;
        const QStringList names = QString::fromLatin1(path).split(QLatin1Char('.'));
        for (int i = 0; i + 1 < names.size(); ++i)
            at = at->GetPropertyByName(names[i])->GetAsObject();
        TEzPropertyValue* value = at->GetPropertyByName(names.last());
        // A property that refers to an object answers with that object's id, so references can be
        // compared directly with ids read from the tables.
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
    // The order has two ids: soCommon for its DE_DOCUMENTS row and so for its DE_SOS row. The
    // invoice's relation is checked against the first, while the order line hangs on the second.
    // MAX(ID) picks up the row inserted just before.
    const Variant soCommon = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_DOCUMENTS"));
    // The address is two spaces, neither null nor empty, so that the blank test has to trim. Terms
    // 3 is looked for again on the invoice.
    Exec(QStringLiteral("INSERT INTO DE_SOS (DOCUMENT_ID, SHIP_TO_ADDRESS, TERMS_ID) VALUES (:D, '  ', 3)"), {soCommon});
    const Variant so = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_SOS"));
    // Quantities and money are stored in ten-thousandths.
    Exec(QStringLiteral("INSERT INTO DE_SO_LINES (SOID, QUANTITY, PRICE, TAX_CODE_ID) VALUES (:S, 100000, 125000, 1)"), {so});
    const Variant soLine = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_SO_LINES"));
    // Stored 40000 and 35000 are 4 and 3.5 with status 2, and 20000 is 2 with status 1. Counting
    // the last one as well would leave 0.5 open instead of 2.5.
    for (const auto& [quantity, status] : {std::pair{40000, 2}, std::pair{35000, 2}, std::pair{20000, 1}}) {
        Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, PERSON_ID, COMPANY_ID, DOC_STATUS_ID)"
                            " VALUES ('CDEInvoice', 'IN-X', :P, 1, :S)"),
             {customer, status});
        // The inserts of a pass build on each other through MAX(ID): document, then invoice, then
        // invoice line. Changing their order would tie a line to the wrong invoice.
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (DOCUMENT_ID) SELECT MAX(ID) FROM DE_DOCUMENTS"));
        Exec(QStringLiteral("INSERT INTO DE_INVOICE_LINES (INVOICE_ID, SO_LINE_ITEM_ID, QUANTITY) SELECT MAX(ID), :L, :Q FROM DE_INVOICES"),
             {soLine, quantity});
    }
    // Taken after the setup inserts and before the dialog exists, so any later difference comes
    // from building the invoice.
    const QString before = LedgerDigest();
    const Variant documents = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS"));

    auto dialog = Dialog(QStringLiteral("CDEInvoice"));
    EXPECT_EQ(dialog->Info().SourceClasses, QStringList{QStringLiteral("CDESO")});
    EXPECT_EQ(dialog->Info().PersonClassName, QStringLiteral("CDECustomer"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
              QStringLiteral("Select source document to Invoice:"));
    dialog->show();
    Choose(*dialog, customer, QStringLiteral("SO-1002"));
    // Accepting is what builds the document, so it has to come before TakeDocument, which passes
    // ownership to the test.
    dialog->done(QDialog::Accepted);
    std::unique_ptr<TEzAggregableObject> invoice = dialog->TakeDocument();
    ASSERT_NE(invoice, nullptr);

    EXPECT_EQ(Value(*invoice, "Document.Person").ToInt(), customer);
    // Status 1 is the one the open invoice above was given. The order itself has status 2, so the
    // status is not copied from the source.
    EXPECT_EQ(Value(*invoice, "Document.DocStatus").ToInt(), 1);
    EXPECT_EQ(Value(*invoice, "Terms").ToInt(), 3);
    // A blank ship-to address becomes the customer's.
    EXPECT_FALSE(Value(*invoice, "ShipToAddress").ToString().trimmed().isEmpty());
    EXPECT_EQ(Value(*invoice, "ShipToAddress"), Value(*invoice, "CustomerAddress"));
    // The relations belong to the nested Document object, not to the invoice, hence the two steps.
    TEzAggregableObjectCollection* relations =
        invoice->GetPropertyByName(QStringLiteral("Document"))->GetAsObject()->GetPropertyByName(QStringLiteral("SrcRelations"))->GetAsCollection();
    ASSERT_EQ(relations->GetCount(), 1);
    EXPECT_EQ(Value(*relations->GetItem(0), "RelationType").ToInt(), 3);
    EXPECT_EQ(Value(*relations->GetItem(0), "DestinationDocument"), soCommon);
    TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    ASSERT_EQ(lines->GetCount(), 1);
    // This link to the order line is what later invoices are counted by: the setup rows above use
    // the same reference in SO_LINE_ITEM_ID.
    EXPECT_EQ(Value(*lines->GetItem(0), "SOLineItem"), soLine);
    // 10 - 4 - 3.5: the open invoice does not count, the fraction stays.
    EXPECT_EQ(Value(*lines->GetItem(0), "Quantity").ToCurrency(), Currency::FromString(QStringLiteral("2.5")));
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
    // Lines with nothing left to invoice are kept with quantity zero and not dropped. The count is
    // a fatal check because the loop below indexes three items.
    ASSERT_EQ(lines->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Value(*lines->GetItem(i), "Quantity").ToCurrency(), Currency());
}

TEST_F(SourceDocumentsTest, OkWithoutARowWarnsAndStaysOpen)
{
    Start();
    const struct {
        const char* ClassName;
        const char* Warning;
    } cases[] = {{"CDEInvoice", "You should select sale order."},
                 {"CDEReturnPO", "You should select purchase order."},
                 {"CDECreditMemo", "You should select sale order."}};
    for (const auto& c : cases) {
        auto dialog = Dialog(QString::fromLatin1(c.ClassName));
        dialog->show();
        // Row -1 selects nothing, which clears a row the dialog may have chosen when it was shown.
        dialog->List()->SelectRow(-1);
        dialog->done(QDialog::Accepted);
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Warning")) << c.ClassName;
        EXPECT_EQ(lw::test::Boxes().Last().Text, QString::fromLatin1(c.Warning)) << c.ClassName;
        EXPECT_TRUE(dialog->isVisible()) << c.ClassName;
        // The refused OK built no document, so there is none to take.
        EXPECT_EQ(dialog->TakeDocument(), nullptr);
    }
}

TEST_F(SourceDocumentsTest, AKindNotMadeFromASourceBuildsNothing)
{
    Start();
    // The row only has to be a valid object. The result hangs on the class name asked for, for
    // which the builder answers null.
    std::unique_ptr<TEzAggregableObject> row =
        TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEDocument"));
    EXPECT_EQ(TDependedDocumentsBuilder().BuildDocument(QStringLiteral("CDEBill"), *row), nullptr);
}

TEST_F(SourceDocumentsTest, TheDialogIsRegistered)
{
    Start();
    QWidget* window = MakeWidget(QStringLiteral("TfrmSourceDocuments"));
    // The cast goes sideways from the widget to the interface. It gives null both when the
    // registry made nothing and when the window lacks the interface.
    EXPECT_NE(dynamic_cast<ISourceDocumentsDialog*>(window), nullptr);
    delete window;
}

}  // namespace
