/*
 * Takes document forms through their whole life: XML templates become a tree of header, detail
 * sections and footer, the tree is bound to a business object, values are edited through its
 * elements, and the result is validated and saved. Templates come either from the demo files or
 * from small string builders that assemble XML by hand. Each form follows the same order: load,
 * Bind, edit through an element's value, then Validate or Save. Outcomes are compared in the
 * elements themselves, in the working copy that Bind makes and in the database rows, because an
 * edit reaches the bound object and the tables only on Save.
 */
#include "DocumentsFixture.h"

#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailFooter.h"
#include "documents/elements/DocumentElementClasses.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/model/DocumentObjectProperty.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "documents/model/DocumentView.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "schema/ledger/Documents.h"

#include "support/core/TestEnvironment.h"
#include "support/db/RefusedWrites.h"

#include <QFile>
#include <QLocale>

namespace {

// The data directory is a string literal macro joined at compile time. The trailing slash matters,
// since Load and the tests append a bare file name to it.
const QString TemplateDir = QStringLiteral(LW_DATA_DIR "/DocumentTemplates/");

// Records which element showed which value, in order.
struct TViewLog {
    // One "Name=text" entry per DisplayValue call. Several views write to the same list, which
    // makes the order across different elements visible.
    QStringList Entries;
};

// A view that hooks itself onto its element when constructed and afterwards writes to the log
// instead of a screen. It keeps a bare pointer and a reference, so both the element and the log
// have to outlive every notification.
class TRecordingView : public TDocumentView {
public:
    TRecordingView(TDocumentElement* element, TViewLog& log) : FElement(element), FLog(log) { element->AddView(this); }
    void DisplayValue() override
    {
        // An expression element has its own display text, formatted or "Error", which can differ
        // from the stored value. Other elements log the plain text of their value, and an element
        // without a value logs an empty text.
        auto* expression = dynamic_cast<TDocumentExpressionProperty*>(FElement);
        TEzPropertyValue* value = FElement->GetValue();
        const QString text = expression ? expression->ShownText() : value ? value->GetValue().ToString() : QString();
        FLog.Entries << FElement->PropertyName() + QLatin1Char('=') + text;
    }

private:
    TDocumentElement* FElement;
    TViewLog& FLog;
};

// Element content for hand-written templates.
QString Layout()
{
    // Two entities are opened here and closed together in the return statement. The measures and
    // flags are arbitrary but present, because a template without a "Layout" object is refused at
    // load.
    QString xml = QStringLiteral("<ENTITY Name=\"Element\" Type=\"Object\"><ENTITY Name=\"Layout\" Type=\"Object\">");
    for (const char* name : {"Left", "Top", "Height", "Width"})
        xml += QStringLiteral("<ENTITY Name=\"%1\" Type=\"Simple\" Value=\"1\"/>").arg(QLatin1String(name));
    for (const char* name : {"akLeft", "akTop", "akRight", "akBottom", "Autosize"})
        xml += QStringLiteral("<ENTITY Name=\"%1\" Type=\"Simple\" Value=\"False\"/>").arg(QLatin1String(name));
    return xml + QStringLiteral("</ENTITY></ENTITY>");
}

// Wraps ready-made element entities into the set that the loader walks for children.
// PropertyContent nests through it as well, so trees of any depth can be built.
QString SubElements(const QStringList& items)
{
    // Without items the whole set is left out instead of being written empty. Templates with an
    // empty header or footer load that way too.
    if (items.isEmpty())
        return QString();
    return QStringLiteral("<ENTITYSET Name=\"SubElements\" Type=\"ObjectSet\" ClassName=\"TSubElement\">") + items.join(QString())
           + QStringLiteral("</ENTITYSET>");
}

QString PropertyContent(const QString& name, const QString& source = QString(), const QStringList& subs = {})
{
    // Both values are filled in by a single arg call, so a "%2" inside the name would not be
    // replaced in turn. The name also serves as the caption. Layout and children are appended
    // after the substitution and are not touched by it.
    return QStringLiteral("<ENTITY Name=\"Property\" Type=\"Object\"><ENTITY Name=\"PropertyName\" Type=\"Simple\" Value=\"%1\"/>"
                          "<ENTITY Name=\"PropertySource\" Type=\"Simple\" Value=\"%2\"/>"
                          "<ENTITY Name=\"Caption\" Type=\"Simple\" Value=\"%1\"/>")
               .arg(name, source)
           + Layout() + SubElements(subs) + QStringLiteral("</ENTITY>");
}

// Builds a calculated element. The outer "Property" object holds the expression and a second
// "Property" inside it holds name, caption and layout, which is the nesting the other element
// kinds use too.
QString Expression(const QString& name, const QString& text)
{
    // The expression text lands unescaped in a double-quoted attribute, so it must not contain
    // double quotes, "<" or "&". Single quotes are fine, as in Sum(Details, 'Quantity').
    return QStringLiteral("<ENTITY Type=\"Object\"><ENTITY Name=\"ElementClassName\" Type=\"Simple\" "
                          "Value=\"TDocumentExpressionProperty\"/><ENTITY Name=\"Property\" Type=\"Object\">"
                          "<ENTITY Name=\"Expression\" Type=\"Simple\" Value=\"%1\"/>")
               .arg(text)
           + PropertyContent(name) + QStringLiteral("</ENTITY></ENTITY>");
}

// Builds a plain editable element. Its type is String whatever the property, which is enough for
// tests that look at structure and dependencies.
QString Simple(const QString& name)
{
    return QStringLiteral("<ENTITY Type=\"Object\"><ENTITY Name=\"ElementClassName\" Type=\"Simple\" "
                          "Value=\"TDocumentSimpleProperty\"/><ENTITY Name=\"Property\" Type=\"Object\">"
                          "<ENTITY Name=\"Type\" Type=\"Simple\" Value=\"String\"/>")
           + PropertyContent(name) + QStringLiteral("</ENTITY></ENTITY>");
}

// Assembles a whole invoice template with one section over "Details". The optional detailSource
// becomes that section's PropertySource, which lets a test make the section itself depend on
// another element.
QString Template(const QStringList& header, const QStringList& lines, const QStringList& footer,
                 const QString& detailSource = QString())
{
    return QStringLiteral("<ENTITY Type=\"Object\"><ENTITY Name=\"Document\" Type=\"Object\">"
                          "<ENTITY Name=\"ClassName\" Type=\"Simple\" Value=\"CDEInvoice\"/>"
                          "<ENTITY Name=\"DocumentName\" Type=\"Simple\" Value=\"Invoice\"/>"
                          "<ENTITY Name=\"Header\" Type=\"Object\">")
           + Layout() + SubElements(header)
           + QStringLiteral("</ENTITY><ENTITYSET Name=\"Details\" Type=\"ObjectSet\" ClassName=\"TDetail\">"
                            "<ENTITY Type=\"Object\"><ENTITY Name=\"Detail\" Type=\"Object\">")
           + PropertyContent(QStringLiteral("Details"), detailSource, lines)
           + QStringLiteral("</ENTITY></ENTITY></ENTITYSET><ENTITY Name=\"Footer\" Type=\"Object\">") + Layout()
           + SubElements(footer) + QStringLiteral("</ENTITY></ENTITY></ENTITY>");
}

// Fixture for the tests below: demo data, one company, a collection provider for the lookups, and
// helpers to load templates, store invoices and find elements.
class DocumentTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below work on its connection and
        // provider.
        DocumentsTest::SetUp();
        // Displayed amounts follow the default locale, so it is pinned here. Otherwise expected
        // texts such as "$56.75" would depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        RegisterDocumentElementClasses();
        // Registered validators outlive a single test. Clearing them both here and in TearDown
        // keeps the validator of one test from being picked up by another that expects none.
        UnregisterDocumentValidators();
        lw::schema::AddDocumentDemoData(Connection());
        // The customers, vendors and employees inserted later refer to this company by the key 1.
        Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Harbor Lane')"));
        FCollections = std::make_unique<TTestCollectionProvider>(Provider());
        // The provider receives a bare pointer while FCollections keeps the ownership.
        Provider()->SetCollectionProvider(FCollections.get());
    }
    void TearDown() override
    {
        UnregisterDocumentValidators();
        // Detached before the object is destroyed, so the provider is never left with a dangling
        // pointer. The base tear-down comes last, mirroring SetUp.
        Provider()->SetCollectionProvider(nullptr);
        FCollections.reset();
        DocumentsTest::TearDown();
    }

    // Accepts either a file name below TemplateDir or the XML itself, told apart by a leading "<".
    // Errors from loading pass through to the caller, and the half-built document is freed by its
    // unique_ptr.
    std::unique_ptr<TDocument> Load(const QString& fileOrXml)
    {
        auto document = std::make_unique<TDocument>(Provider(), FCollections.get());
        if (fileOrXml.startsWith(QLatin1Char('<'))) {
            TDOMObject dom;
            dom.LoadXML(fileOrXml);
            document->LoadFromEntity(*dom.Root());
        } else {
            document->LoadFromFile(TemplateDir + fileOrXml);
        }
        return document;
    }

    // A stored invoice: number INV-1, terms Net 30, lines (quantity, price) taxed at 8.25%.
    Variant StoredInvoice(const QVector<std::pair<int, const char*>>& lines)
    {
        // Built directly on the object model, without a form, so a test starts from rows that no
        // document code has touched.
        auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
        Set(*invoice, "Document.Number", "INV-1");
        Set(*invoice, "Document.$ClassName", "CDEInvoice");
        Set(*invoice, "TermsID", 3);
        TEzAggregableObjectCollection* details = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        for (const auto& [quantity, price] : lines) {
            TEzAggregableObject* line = details->AddNew();
            Set(*line, "Quantity", Currency::FromInt(quantity));
            // The price travels as text into Currency, so 26.75 is never rounded through a
            // floating-point number.
            Set(*line, "Price", Currency::FromString(QString::fromLatin1(price)));
            Set(*line, "TaxCodeID", 1);
        }
        invoice->Save(0);
        // Only the key leaves this method. The object that wrote the rows is destroyed here, so
        // whatever a test sees afterwards through Open was read back from the database.
        return invoice->GetObjectID();
    }
    std::unique_ptr<TEzAggregableObject> Open(const Variant& id)
    {
        // A new object that is given nothing but the key; its values come from the stored rows.
        // Every call yields a separate object.
        auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
        invoice->SetObjectID(id);
        return invoice;
    }

    // The path may cross links, as "Document.Number" does. It has to exist on the object, because
    // the property found is used without a check.
    static void Set(TEzAggregableObject& object, const char* path, const Variant& value)
    {
        GetPropertyByPath(&object, QString::fromLatin1(path))->SetValue(value);
    }
    // Depth-first search that tests the scope itself before its children and stops at the first
    // match. An empty class name accepts any element kind. A name that occurs more than once needs
    // a narrower scope to reach the later one.
    static TDocumentElement* Find(TDocumentElement* scope, const QString& name, const QString& className = QString())
    {
        if (scope->PropertyName() == name && (className.isEmpty() || scope->ClassName() == className))
            return scope;
        for (int i = 0; i < scope->SubElementCount(); ++i)
            if (TDocumentElement* found = Find(scope->GetSubElement(i), name, className))
                return found;
        return nullptr;
    }
    // Searches the header, then the sections in order, then the footer, and answers nullptr if
    // none has the name. "TaxAmount" exists both in the lines section and in the footer, so this
    // overload would stop before the footer's one.
    static TDocumentElement* Find(TDocument& document, const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (TDocumentElement* e = Find(document.Header(), n))
            return e;
        for (int i = 0; i < document.DetailCount(); ++i)
            if (TDocumentElement* e = Find(document.GetDetail(i), n))
                return e;
        return Find(document.Footer(), n);
    }
    // A table name cannot be a bound parameter, so it is pasted into the statement. Callers pass
    // literals only.
    int64_t Count(const char* table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).ToInt64(); }

    std::unique_ptr<TTestCollectionProvider> FCollections;
};

TEST_F(DocumentTest, DemoTemplatesLoadAsTheirDocuments)
{
    // The file name is derived from the class name, for example "Bill.xml" for CDEBill, so a
    // renamed template file would already fail here.
    auto invoice = Load(TDocument::TemplateFileName(QStringLiteral("CDEInvoice")));
    EXPECT_EQ(invoice->DocumentClassName(), QStringLiteral("CDEInvoice"));
    EXPECT_EQ(invoice->DocumentName(), QStringLiteral("Invoice"));
    ASSERT_EQ(invoice->DetailCount(), 1);
    TDocumentDetail* lines = invoice->GetDetail(0);
    EXPECT_EQ(lines->PropertyName(), QStringLiteral("Details"));
    ASSERT_NE(lines->FindDetailFooter(), nullptr);
    // Each property element carries its validator element first (not saved, watching the property).
    TDocumentElement* quantity = Find(*invoice, "Quantity");
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->GetSubElement(0)->ClassName(), QStringLiteral("TDocumentValidatorElement"));
    EXPECT_FALSE(quantity->GetSubElement(0)->Persistent());
    // The static_cast relies on the class name compared just above.
    EXPECT_EQ(static_cast<TDocumentValidatorElement*>(quantity->GetSubElement(0))->WatchedProperty(), QStringLiteral("Quantity"));
    EXPECT_TRUE(invoice->Header()->Visible());
    EXPECT_TRUE(invoice->Header()->Layout().akLeft && invoice->Header()->Layout().akTop);

    auto bill = Load(TDocument::TemplateFileName(QStringLiteral("CDEBill")));
    EXPECT_EQ(TDocument::TemplateFileName(QStringLiteral("CDEBill")), QStringLiteral("Bill.xml"));
    EXPECT_EQ(bill->DocumentClassName(), QStringLiteral("CDEBill"));
    EXPECT_NE(Find(*bill, "Memo"), nullptr);
}

TEST_F(DocumentTest, BindingWorksOnACopyOfNewAndStoredInvoices)
{
    auto document = Load(QStringLiteral("invoice.xml"));
    auto fresh = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    document->Bind(fresh.get());
    // Stops the test if Bind used the caller's object directly, since the comparisons between copy
    // and original below would then mean nothing.
    ASSERT_NE(document->WorkingCopy(), fresh.get());
    EXPECT_EQ(document->GetDetail(0)->BoundClassName(), QStringLiteral("CDEInvoiceDetail"));
    Find(*document, "Document.Number")->GetValue()->SetValue("INV-9");
    EXPECT_EQ(GetPropertyByPath(document->WorkingCopy(), QStringLiteral("Document.Number"))->GetValue().ToString(),
              QStringLiteral("INV-9"));
    EXPECT_TRUE(GetPropertyByPath(fresh.get(), QStringLiteral("Document.Number"))->GetValue().IsEmptyOrNull());
    // The lookup of a master link lists every object of the linked class by default.
    auto* shipVia = static_cast<TDocumentObjectProperty*>(Find(*document, "ShipVia"));
    EXPECT_FALSE(shipVia->IsNamedCollection());
    EXPECT_EQ(shipVia->SourceObjectCollection(), QStringLiteral("Classes.CDEShipVia"));
    // The customer's lookup offers the company's active customers only, not every person.
    auto* customer = static_cast<TDocumentObjectProperty*>(Find(*document, "Document.Person"));
    EXPECT_EQ(customer->SourceObjectCollection(), QStringLiteral("Collections.ActivCustomers"));
    auto* terms = static_cast<TDocumentObjectProperty*>(Find(*document, "Terms"));
    EXPECT_TRUE(terms->IsNamedCollection());
    ASSERT_NE(terms->GetSourceCollection(), nullptr);
    // The three entries are the terms present after the set-up; this test adds none. The invoice
    // stored below uses the third of them.
    EXPECT_EQ(terms->GetSourceCollection()->GetCount(), 3);

    const Variant id = StoredInvoice({{2, "10"}});
    auto stored = Open(id);
    auto again = Load(QStringLiteral("invoice.xml"));
    again->Bind(stored.get());
    EXPECT_EQ(Find(*again, "Document.Number")->GetValue()->GetValue().ToString(), QStringLiteral("INV-1"));
    Find(*again, "Document.Number")->GetValue()->SetValue("INV-2");
    Find(*again, "CustomerAddress")->GetValue()->SetValue("12 Alder St");
    terms->SelectObject(nullptr);   // nothing chosen: nothing changes
    // The edit to INV-2 has so far reached only the working copy. The object that was bound still
    // answers with the stored number.
    EXPECT_EQ(GetPropertyByPath(stored.get(), QStringLiteral("Document.Number"))->GetValue().ToString(), QStringLiteral("INV-1"));
    again->Save();
    // No WHERE clause is needed: the first form was bound to a new invoice and never saved, so the
    // table holds a single document.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NUMBER FROM DE_DOCUMENTS")).ToString(), QStringLiteral("INV-2"));
}

TEST_F(DocumentTest, AChangeOnlyInTheCommonRecordOrALineOfAStoredDocumentIsSaved)
{
    // Two lines are needed, so that one can be changed and the other deleted within the same save.
    const Variant id = StoredInvoice({{2, "10"}, {1, "26.75"}});
    auto invoice = Open(id);
    auto document = Load(QStringLiteral("invoice.xml"));
    document->Bind(invoice.get());
    // The number belongs to the linked common record, so no column of the invoice's own header row
    // changes. Save must notice the change regardless.
    Find(*document, "Document.Number")->GetValue()->SetValue("INV-7");
    document->Save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NUMBER FROM DE_DOCUMENTS")).ToString(), QStringLiteral("INV-7"));

    TEzAggregableObjectCollection* lines = document->GetDetail(0)->Value()->GetAsCollection();
    // The second line is changed before the first is deleted, because the deletion moves it from
    // index 1 to index 0.
    Set(*lines->GetItem(1), "Price", Currency::FromString(QStringLiteral("30")));
    lines->Delete(0);
    document->Save();
    // One remaining row proves two things: the deleted line is gone, and the changed one was
    // updated in place instead of being inserted again.
    EXPECT_EQ(Count("DE_INVOICE_LINES"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PRICE FROM DE_INVOICE_LINES")).ToCurrency(), Currency::FromInt(30));
    EXPECT_EQ(Count("DE_INVOICES"), 1);
}

TEST_F(DocumentTest, LookupsChosenOnAStoredInvoiceAreSavedAndOfferTheDocumentsKindOfPerson)
{
    // People of three kinds are added, so a lookup that ignored the kind would also offer Birch
    // Supply and Ida.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, COMPANY_ID) VALUES ('Ada', 1), ('Grace', 1)"));
    Exec(QStringLiteral("INSERT INTO V_VENDORS (NAME, COMPANY_ID) VALUES ('Birch Supply', 1)"));
    Exec(QStringLiteral("INSERT INTO V_EMPLOYEES (NAME, COMPANY_ID) VALUES ('Ida', 1)"));
    const Variant id = StoredInvoice({{2, "10"}});
    // The customer is set directly in the table and before Open, so the invoice already has a
    // person when the form is bound.
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET PERSON_ID = (SELECT ID FROM AE_PERSONS WHERE NAME = 'Ada')"));
    auto invoice = Open(id);
    auto document = Load(QStringLiteral("invoice.xml"));
    document->Bind(invoice.get());
    // Finds the first object whose property has the given text. The loop condition also covers a
    // null collection, which then counts as not found.
    const auto named = [](TEzAggregableObjectCollection* collection, const QString& property, const QString& text) {
        for (int i = 0; collection && i < collection->GetCount(); ++i)
            if (GetPropertyByPath(collection->GetItem(i), property)->GetValue().ToString() == text)
                return collection->GetItem(i);
        // The cast gives this return the same type as the one in the loop, which a lambda with a
        // deduced return type requires.
        return static_cast<TEzAggregableObject*>(nullptr);
    };

    // New terms: the owner's key follows at once (validators and methods read it) and is saved.
    auto* terms = static_cast<TDocumentObjectProperty*>(Find(*document, "Terms"));
    TEzAggregableObject* due = named(terms->GetSourceCollection(), QStringLiteral("Name"), QStringLiteral("Due on receipt"));
    ASSERT_NE(due, nullptr);
    terms->SelectObject(due);
    EXPECT_EQ(GetPropertyByPath(document->WorkingCopy(), QStringLiteral("TermsID"))->GetValue(), due->GetObjectID());
    document->Save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TERMS_ID FROM DE_INVOICES")), due->GetObjectID());

    // Another customer and an address edit: both are saved.
    auto* customer = static_cast<TDocumentObjectProperty*>(Find(*document, "Document.Person"));
    TEzAggregableObjectCollection* customers = customer->GetSourceCollection();
    ASSERT_NE(customers, nullptr);
    QStringList offered;
    for (int i = 0; i < customers->GetCount(); ++i)
        offered << GetPropertyByPath(customers->GetItem(i), QStringLiteral("Name"))->GetValue().ToString();
    // The comparison covers order and completeness: exactly the two customers, Ada before Grace.
    EXPECT_EQ(offered, QStringList({"Ada", "Grace"}));
    TEzAggregableObject* grace = named(customers, QStringLiteral("Name"), QStringLiteral("Grace"));
    customer->SelectObject(grace);
    Find(*document, "CustomerAddress")->GetValue()->SetValue("7 Elm St");
    EXPECT_EQ(GetPropertyByPath(document->WorkingCopy(), QStringLiteral("Document.PersonID"))->GetValue(), grace->GetObjectID());
    document->Save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERSON_ID FROM DE_DOCUMENTS")), grace->GetObjectID());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CUSTOMER_ADDRESS FROM DE_INVOICES")).ToString(), QStringLiteral("7 Elm St"));
    // The terms chosen before the first save must survive the second one, which changes only the
    // customer and the address.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TERMS_ID FROM DE_INVOICES")), due->GetObjectID());

    // A bill's lookup offers vendors.
    auto bill = Load(QStringLiteral("Bill.xml"));
    auto fresh = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEBill"));
    bill->Bind(fresh.get());
    EXPECT_EQ(static_cast<TDocumentObjectProperty*>(Find(*bill, "Document.Person"))->SourceObjectCollection(),
              QStringLiteral("Collections.ActivVendors"));
}

TEST_F(DocumentTest, StoringALineValueRecomputesItsDependentsInRegistrationOrder)
{
    const Variant id = StoredInvoice({{2, "10"}, {1, "26.75"}});
    auto invoice = Open(id);
    auto document = Load(QStringLiteral("invoice.xml"));
    document->Bind(invoice.get());
    TDocumentDetail* section = document->GetDetail(0);
    TEzAggregableObjectCollection* lines = section->Value()->GetAsCollection();
    ASSERT_EQ(lines->GetCount(), 2);
    section->BindToLine(lines->GetItem(0));   // as the grid does for the current row

    // Declared before the views that refer to it, so it is destroyed after them.
    TViewLog log;
    std::vector<std::unique_ptr<TRecordingView>> views;
    for (const char* name : {"Amount", "Subtotal", "Document.TotalAmount"})
        views.push_back(std::make_unique<TRecordingView>(Find(*document, name), log));
    // The two tax elements share a name, so each is looked up in its own scope: the line's in the
    // section, the document's in the footer.
    views.push_back(std::make_unique<TRecordingView>(Find(section, QStringLiteral("TaxAmount")), log));
    views.push_back(std::make_unique<TRecordingView>(Find(document->Footer(), QStringLiteral("TaxAmount")), log));

    TDocumentElement* quantity = Find(section, QStringLiteral("Quantity"));
    quantity->GetValue()->SetValue(Currency::FromInt(3));   // what the decorator's StoreValue does
    // Storing a value and notifying the dependents are separate steps, and a caller that skips the
    // second leaves the displays stale. Nothing is logged for "Quantity" itself, as no view is
    // attached to it.
    quantity->NotifyDependents(0);
    // 3 x 10 = 30 (tax 2.48), 26.75 (tax 2.21): subtotal 56.75, tax 4.69, total 61.44.
    // Registration order: the section's footer sorts before the lines (it has no OrderIndex), and a
    // footer element sorts before those added earlier (the sort runs before it reads its own).
    EXPECT_EQ(log.Entries, (QStringList{"Subtotal=$56.75", "Amount=$30.00", "TaxAmount=$2.48", "Document.TotalAmount=$61.44",
                                        "TaxAmount=$4.69"}));
    // Tax is rounded per line and then added up: 30 x 8.25% = 2.475 gives 2.48, 26.75 x 8.25% =
    // 2.206875 gives 2.21, together 4.69. Taxing the subtotal of 56.75 once would give 4.68 and a
    // total of 61.43.
    EXPECT_EQ(GetPropertyByPath(document->WorkingCopy(), QStringLiteral("Document.TotalAmount"))->GetValue().ToCurrency(),
              Currency::FromString(QStringLiteral("61.44")));
    document->Save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TOTAL_AMOUNT FROM DE_DOCUMENTS")).ToCurrency(), Currency::FromString(QStringLiteral("61.44")));
    // The first line went from 2 to 3 and the second stayed at 1, so the sum of 4 shows that the
    // edited quantity was stored along with the total.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(QUANTITY) FROM DE_INVOICE_LINES")).ToCurrency(), Currency::FromInt(4));
}

// The whole body is a function try block, so an unexpected lw::Exception ends the test with its
// own message as the failure text.
TEST_F(DocumentTest, DataLayerFailureShowsErrorAndStoresNull)
try {
    const Variant id = StoredInvoice({{1, "10"}});
    // Plants a recognizable old amount. The column holds ten-thousandths, so 12345 reads as 1.2345
    // and would show up if the failed calculation left the stored value standing.
    Exec(QStringLiteral("UPDATE DE_INVOICE_LINES SET TAX_AMOUNT = 12345"));
    // Switched on only after the invoice is stored, so the failure cannot disturb the preparation.
    lw::test::FailEveryCall(*Db().Catalog(), QStringLiteral("de_tax_calculate"));   // the line's tax code cannot be read
    auto invoice = Open(id);
    auto document = Load(QStringLiteral("invoice.xml"));
    document->Bind(invoice.get());
    TDocumentDetail* section = document->GetDetail(0);
    section->BindToLine(section->Value()->GetAsCollection()->GetItem(0));
    auto* tax = static_cast<TDocumentExpressionProperty*>(Find(section, QStringLiteral("TaxAmount")));
    EXPECT_TRUE(tax->GetValue()->GetValue().IsNull());   // not the old 1.2345, not the text
    EXPECT_TRUE(tax->Failed());
    EXPECT_EQ(tax->ShownText(), QStringLiteral("Error"));
    auto* total = static_cast<TDocumentExpressionProperty*>(Find(*document, "Document.TotalAmount"));
    // Called for its effect: the expression is evaluated here, so that the text asked for next
    // belongs to that result. The total shows "Error" although the failure arose in a line's tax,
    // so a failure carries over to the expressions that build on it.
    total->GetValue();
    EXPECT_EQ(total->ShownText(), QStringLiteral("Error"));

    // Missing data is no failure: a line without a quantity shows empty.
    auto* amount = static_cast<TDocumentExpressionProperty*>(Find(section, QStringLiteral("Amount")));
    Find(section, QStringLiteral("Quantity"))->GetValue()->SetValue(Variant::Null());
    EXPECT_TRUE(amount->GetValue()->GetValue().IsNull());
    EXPECT_FALSE(amount->Failed());
    EXPECT_EQ(amount->ShownText(), QString());
} catch (const lw::Exception& e) {
    FAIL() << e.Message().toStdString();
}

TEST_F(DocumentTest, DependencyCyclesFailBindingButChainsThroughASectionAreAccepted)
{
    struct Case {
        QStringList Header;
        QStringList Footer;
        QString DetailSource;
        const char* Cycle;   // nullptr: binds
    };
    // The first case closes its loop across header and footer, the second is an element that reads
    // itself. In the third, ShipToAddress needs TaxAmount and TaxAmount needs Subtotal, but no
    // path leads back, so it binds.
    const Case cases[] = {
        {{Expression("CustomerAddress", "ShipToAddress + 'a'")}, {Expression("ShipToAddress", "CustomerAddress + 'b'")},
         QString(), "\"CustomerAddress\" -> \"ShipToAddress\" -> \"CustomerAddress\""},
        {{Expression("Subtotal", "Subtotal + 1")}, {}, QString(), "\"Subtotal\" -> \"Subtotal\""},
        {{Simple("CustomerAddress"), Expression("ShipToAddress", "CustomerAddress + TaxAmount")},
         {Expression("TaxAmount", "Subtotal")}, QString(), nullptr},
        // Subtotal -> Details -> Subtotal: a section stops the change.
        {{Expression("Subtotal", "Sum(Details, 'Quantity')")}, {}, QStringLiteral("Subtotal"), nullptr},
    };
    // Every case gets its own document and invoice, because a failed Bind must not influence the
    // next case.
    for (const Case& c : cases) {
        auto document = Load(Template(c.Header, {Simple("Quantity")}, c.Footer, c.DetailSource));
        auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
        if (!c.Cycle) {
            // Caught inside the loop, so that one failing case is reported and the remaining ones
            // still run.
            try {
                document->Bind(invoice.get());
            } catch (const lw::Exception& e) {
                ADD_FAILURE() << e.Message().toStdString();
            }
            continue;
        }
        try {
            document->Bind(invoice.get());
            ADD_FAILURE() << "no error for " << c.Cycle;
        } catch (const lw::Exception& e) {
            // The message has to spell out the whole path, starting and ending with the same
            // element, so that a template's author can find the loop.
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Cycle))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("cycle"))) << e.Message().toStdString();
        }
    }
}

TEST_F(DocumentTest, BrokenTemplatesFailWithClearErrors)
{
    struct Case {
        QString Xml;
        const char* Message;
    };
    // Each pass makes the tree so far the only child of a new element. Forty passes around the
    // leaf give 41 nested elements, clearly beyond the limit of 32.
    QString deep = Simple("Leaf");
    for (int i = 0; i < 40; ++i)
        deep = QStringLiteral("<ENTITY Type=\"Object\"><ENTITY Name=\"ElementClassName\" Type=\"Simple\" "
                              "Value=\"TDocumentSimpleProperty\"/><ENTITY Name=\"Property\" Type=\"Object\">"
                              "<ENTITY Name=\"Type\" Type=\"Simple\" Value=\"String\"/>")
               + PropertyContent(QStringLiteral("L%1").arg(i), QString(), {deep}) + QStringLiteral("</ENTITY></ENTITY>");
    QString noLayout = Template({Simple("A")}, {}, {});
    // Every layout in the template is renamed, and the XML stays well-formed. What fails is the
    // lookup of the required object, not the parser.
    noLayout.replace(QStringLiteral("<ENTITY Name=\"Layout\" Type=\"Object\">"), QStringLiteral("<ENTITY Name=\"Lay\" Type=\"Object\">"));
    QString noFooter = Template({}, {}, {});
    noFooter.replace(QStringLiteral("Name=\"Footer\""), QStringLiteral("Name=\"Foot\""));
    QString unknown = Template({Simple("A")}, {}, {});
    // TDocumentProperty exists as a C++ class, which the validation test below casts to, but it is
    // not a kind of element that a template may create.
    unknown.replace(QStringLiteral("Value=\"TDocumentSimpleProperty\""), QStringLiteral("Value=\"TDocumentProperty\""));
    const Case cases[] = {
        {noLayout, "the object \"Layout\" is missing in \"Element\""},
        {noFooter, "the object \"Footer\" is missing in \"Document\""},
        {unknown, "Cannot Create Element Instance Unknown Class: TDocumentProperty"},
        {Template({deep}, {}, {}), "nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        try {
            // The document returned is dropped at once; only the exception matters. Reaching the
            // next statement means that the broken template was accepted.
            Load(c.Xml);
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const lw::Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Message))) << e.Message().toStdString();
        }
    }
    // The file is named.
    const QString path = lw::test::TestRoot() + QStringLiteral("/broken.xml");
    {
        // The inner block closes the file, so its content is written out before it is loaded.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noFooter.toUtf8());
    }
    // LoadFromFile is called directly, since the helper Load would put the template directory in
    // front of this path.
    auto document = std::make_unique<TDocument>(Provider(), FCollections.get());
    try {
        document->LoadFromFile(path);
        ADD_FAILURE();
    } catch (const lw::Exception& e) {
        // The prefix carries the bare file name without its directory, followed by the cause.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Document template broken.xml: "))) << e.Message().toStdString();
    }
    // Mended, the same file loads: a template is parsed again once its file changes.
    {
        // The same path is used on purpose: a result remembered from the first attempt would fail
        // again here.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Template({}, {Simple("Quantity")}, {}).toUtf8());
    }
    auto mended = std::make_unique<TDocument>(Provider(), FCollections.get());
    mended->LoadFromFile(path);
    EXPECT_EQ(mended->DetailCount(), 1);
    // Without "Document" the document stays empty.
    auto empty = Load(QStringLiteral("<ENTITY Type=\"Object\"/>"));
    EXPECT_EQ(empty->DetailCount(), 0);
    EXPECT_TRUE(empty->DocumentClassName().isEmpty());
}

// An invoice must have a number; each line a quantity of at least one.
class TTestInvoiceValidator : public TDocumentValidator {
public:
    TTestInvoiceValidator()
    {
        SetDocumentClassName(QStringLiteral("CDEInvoice"));
        SetDocumentName(QStringLiteral("Invoice"));
    }
    int Validate(TEzAggregableObject* invoice) override
    {
        // The base class's flags are the starting point, and each problem found is combined into
        // them with OR, so several kinds can be reported in one result.
        int flags = TDocumentValidator::Validate(invoice);
        if (GetPropertyByPath(invoice, QStringLiteral("Document.Number"))->GetValue().IsEmptyOrNull()) {
            // No object reference is set here, as the message concerns the invoice itself and its
            // path starts there.
            TValidationMessage* m = AddMessage();
            m->SetKind(TValidationMessage::mkError);
            m->SetPropertyPath(QStringLiteral("Document.Number"));
            m->SetTitle(QStringLiteral("Invalid Number"));
            flags |= vfErrors;
        }
        TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        for (int i = 0; i < lines->GetCount(); ++i) {
            if (lines->GetItem(i)->GetPropertyByName(QStringLiteral("Quantity"))->GetValue().ToCurrency() >= Currency::FromInt(1))
                continue;
            TValidationMessage* m = AddMessage();
            // The path "Quantity" fits every line alike, so the reference is what ties the warning
            // to one of them. The form uses it to show the message only while that line is bound.
            m->SetObjectReference(lines->GetItem(i)->GetReference());
            m->SetKind(TValidationMessage::mkWarning);
            m->SetPropertyPath(QStringLiteral("Quantity"));
            m->SetTitle(QStringLiteral("Small Quantity"));
            flags |= vfWarnings;
        }
        return flags;
    }
};

TEST_F(DocumentTest, ValidationMessagesLandOnTheirElements)
{
    // The first line has quantity 0 and so earns the validator's warning; the second, with 2,
    // passes.
    const Variant id = StoredInvoice({{0, "10"}, {2, "10"}});
    auto invoice = Open(id);
    auto document = Load(QStringLiteral("invoice.xml"));
    document->Bind(invoice.get());
    // A result of 1 without further bits is the answer when there is nothing to complain about.
    EXPECT_EQ(document->Validate(), 1);   // no validator registered for the class
    EXPECT_EQ(document->CurrentValidator(), nullptr);

    RegisterDocumentValidator<TTestInvoiceValidator>(QStringLiteral("TTestInvoiceValidator"));
    // A new document is loaded and bound after the registration, and the checks from here on use
    // only this one.
    auto checked = std::make_unique<TDocument>(Provider(), FCollections.get());
    checked->LoadFromFile(TemplateDir + QStringLiteral("invoice.xml"));
    checked->Bind(invoice.get());
    TDocumentDetail* section = checked->GetDetail(0);
    TEzAggregableObjectCollection* lines = section->Value()->GetAsCollection();
    auto* number = static_cast<TDocumentProperty*>(Find(*checked, "Document.Number"))->ValidatorElement();
    auto* quantity = static_cast<TDocumentProperty*>(Find(section, QStringLiteral("Quantity")))->ValidatorElement();
    // The number is still INV-1, so there is no error bit (2). The line with quantity 0 adds the
    // warning bit (4).
    EXPECT_EQ(checked->Validate(), 1 | 4);   // warnings alone stay off the elements
    EXPECT_EQ(quantity->MessageKind(), 0);

    // Cleared in the working copy only; the bound invoice keeps INV-1. The error bit below
    // therefore shows that validation reads the copy with the user's edits.
    Find(*checked, "Document.Number")->GetValue()->SetValue(Variant::Null());
    section->BindToLine(lines->GetItem(0));
    EXPECT_EQ(checked->Validate(), 1 | 2 | 4);
    EXPECT_EQ(number->MessageKind(), 1);
    EXPECT_EQ(number->MessageTitle(), QStringLiteral("Invalid Number"));
    EXPECT_EQ(quantity->MessageKind(), 2);   // the message about line 0 while line 0 is shown
    section->BindToLine(lines->GetItem(1));
    // Switching the line does not need another validation run: the element picks its message anew
    // from those already collected.
    quantity->CollectMessage();
    EXPECT_EQ(quantity->MessageKind(), 0);   // ... and not on line 1
}

TEST_F(DocumentTest, SaveIsOneTransactionAndAFailedSaveLeavesNothingHalfStored)
{
    // A line of a negative quantity cannot be inserted.
    lw::test::RefuseWrites(Connection(), QStringLiteral("DE_INVOICE_LINES"), QStringLiteral("INSERT"), QStringLiteral("NEW.QUANTITY < 0"),
                           QStringLiteral("negative quantity"));
    auto fresh = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    auto document = Load(QStringLiteral("invoice.xml"));
    document->Bind(fresh.get());
    Find(*document, "Document.Number")->GetValue()->SetValue("INV-5");
    TEzAggregableObjectCollection* lines = document->GetDetail(0)->Value()->GetAsCollection();
    // The valid line comes first, so the refusal can strike when other rows of the same save are
    // already written and have to be undone.
    for (int quantity : {2, -1}) {
        TEzAggregableObject* line = lines->AddNew();
        Set(*line, "Quantity", Currency::FromInt(quantity));
        Set(*line, "Price", Currency::FromInt(10));
    }
    EXPECT_THROW(document->Save(), lw::Exception);
    // The failed save must also end the transaction it opened, or the next save would run inside a
    // dead one.
    EXPECT_FALSE(Connection().InTransaction());
    EXPECT_EQ(Count("DE_DOCUMENTS"), 0);
    EXPECT_EQ(Count("DE_INVOICES"), 0);
    EXPECT_EQ(Count("DE_INVOICE_LINES"), 0);

    // The same form is corrected and saved again. This works only if the failed attempt did not
    // leave the objects marked as stored, for then their rows would not be inserted now.
    Set(*lines->GetItem(1), "Quantity", Currency::FromInt(1));
    document->Save();
    EXPECT_EQ(Count("DE_DOCUMENTS"), 1);
    EXPECT_EQ(Count("DE_INVOICES"), 1);
    EXPECT_EQ(Count("DE_INVOICE_LINES"), 2);
    // Row counts alone would not reveal wrong keys. The join follows both lines to their invoice
    // and on to its common record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES l JOIN DE_INVOICES i ON i.ID = l.INVOICE_ID "
                                    "JOIN DE_DOCUMENTS d ON d.ID = i.DOCUMENT_ID WHERE d.NUMBER = 'INV-5'")).ToInt(), 2);

    // Inside the caller's transaction the save joins it: the caller's rollback undoes it.
    auto other = Load(QStringLiteral("invoice.xml"));
    other->Bind(fresh.get());
    Find(*other, "Document.Number")->GetValue()->SetValue("INV-6");
    Provider()->BeginTrans();
    other->Save();
    // A save that finds a transaction already open must leave the commit to whoever began it.
    EXPECT_TRUE(Connection().InTransaction());
    Provider()->RollbackTrans();
    EXPECT_EQ(Count("DE_DOCUMENTS"), 1);
}

}  // namespace
