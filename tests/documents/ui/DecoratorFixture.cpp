/*
 * Supplies the decorator tests with template XML, stored invoices and a window to show them in.
 * SetUp builds the database, provider, host window and decorator; StoredInvoice then saves an
 * invoice and returns its id, and Open loads that id into a fresh object, binds a document to it
 * and decorates the panel. The lookups search the document's element tree first and then ask the
 * decorator for the matching widget, so they need an open document. Teardown releases the objects
 * in the order of their dependence, users before what they use.
 */
#include "DecoratorFixture.h"

#include "documents/elements/DecorativeElement.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/elements/DocumentElementClasses.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/validators/DocumentValidator.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/Exception.h"
#include "schema/ledger/Documents.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

namespace {

const QString TemplateDir = QStringLiteral(LW_DATA_DIR "/DocumentTemplates/");

QString Value(const char* name, const QString& value)
{
    // Both arguments are filled in one pass, so a "%1" inside the value stays as it is. Escaping
    // lets a value hold markup characters: "a<b" is written as "a&lt;b".
    return QStringLiteral("<ENTITY Name=\"%1\" Type=\"Simple\" Value=\"%2\"/>").arg(QLatin1String(name), value.toHtmlEscaped());
}

QString SubElements(const QStringList& items)
{
    // Without items the whole set is left out, not written as an empty one.
    if (items.isEmpty())
        return QString();
    return QStringLiteral("<ENTITYSET Name=\"SubElements\" Type=\"ObjectSet\" ClassName=\"TSubElement\">")
           + items.join(QString()) + QStringLiteral("</ENTITYSET>");
}

QString PropertyContent(const char* name, int order, const QString& layout, bool visible, const QStringList& subs = {})
{
    // The layout and the sub-elements are finished XML and are joined as they are; passing them
    // through Value would escape their tags. The name serves as the caption too.
    return QStringLiteral("<ENTITY Name=\"Property\" Type=\"Object\">") + Value("PropertyName", QLatin1String(name))
           + Value("Caption", QLatin1String(name)) + Value("OrderIndex", QString::number(order)) + layout
           + Value("Visible", visible ? QStringLiteral("True") : QStringLiteral("False")) + SubElements(subs)
           + QStringLiteral("</ENTITY>");
}

QString Item(const char* className, const QString& body)
{
    return QStringLiteral("<ENTITY Type=\"Object\">") + Value("ElementClassName", QLatin1String(className)) + body
           + QStringLiteral("</ENTITY>");
}

}  // namespace

namespace tpl {

QString Layout(int left, int top, int width, int height, const char* anchors, const char* align)
{
    const QString a = QLatin1String(anchors);
    // Each letter of anchors switches on one side, in upper case only: "LT" gives True for akLeft
    // and akTop and False for akRight and akBottom.
    auto flag = [&](char c) { return a.contains(QLatin1Char(c)) ? QStringLiteral("True") : QStringLiteral("False"); };
    return QStringLiteral("<ENTITY Name=\"Element\" Type=\"Object\"><ENTITY Name=\"Layout\" Type=\"Object\">")
           + Value("Left", QString::number(left)) + Value("Top", QString::number(top))
           + Value("Height", QString::number(height)) + Value("Width", QString::number(width))
           + Value("akLeft", flag('L')) + Value("akTop", flag('T')) + Value("akRight", flag('R'))
           + Value("akBottom", flag('B')) + Value("Autosize", QStringLiteral("False"))
           + Value("Align", QLatin1String(align)) + QStringLiteral("</ENTITY></ENTITY>");
}

QString Simple(const char* name, const char* type, int order, const QString& layout, bool visible)
{
    // Two nested entities are both called Property: the outer one carries the type, the inner one
    // from PropertyContent carries name, caption, order and layout.
    return Item("TDocumentSimpleProperty", QStringLiteral("<ENTITY Name=\"Property\" Type=\"Object\">")
                                               + Value("Type", QLatin1String(type))
                                               + PropertyContent(name, order, layout, visible) + QStringLiteral("</ENTITY>"));
}

QString Object(const char* name, int order, const QString& layout, bool visible)
{
    // Here the outer entity is ObjectProperty, and the object is displayed by its Name.
    return Item("TDocumentObjectProperty", QStringLiteral("<ENTITY Name=\"ObjectProperty\" Type=\"Object\">")
                                               + Value("DisplayProperty", QStringLiteral("Name"))
                                               + PropertyContent(name, order, layout, visible) + QStringLiteral("</ENTITY>"));
}

QString Expression(const char* name, const char* expression, int order, const QString& layout)
{
    // The expression goes through Value, so operators such as < can be used in it. Expressions
    // built here are visible in every case.
    return Item("TDocumentExpressionProperty", QStringLiteral("<ENTITY Name=\"Property\" Type=\"Object\">")
                                                   + Value("Expression", QLatin1String(expression))
                                                   + PropertyContent(name, order, layout, true) + QStringLiteral("</ENTITY>"));
}

QString StaticText(const char* caption, int color, int height, const QString& layout, const QStringList& subs)
{
    // This height is a value of the text itself, separate from the height inside layout.
    return Item("TDocumentStaticTextElement", QStringLiteral("<ENTITY Name=\"StaticText\" Type=\"Object\">")
                                                  + Value("Caption", QLatin1String(caption))
                                                  + Value("Color", QString::number(color))
                                                  + Value("Height", QString::number(height)) + layout + SubElements(subs)
                                                  + QStringLiteral("</ENTITY>"));
}

QString DetailFooter(const QStringList& totals)
{
    return Item("TDocumentDetailFooter", Layout(0, 0, 100, 18) + SubElements(totals));
}

QString Document(const QString& headerLayout, const QStringList& header, const QString& detailLayout,
                 const QStringList& lines, const QString& footerLayout, const QStringList& footer)
{
    // Builds a template with exactly one detail, bound to Details. The line columns are its
    // sub-elements, just as the header and footer items are those of their sections.
    return QStringLiteral("<ENTITY Type=\"Object\"><ENTITY Name=\"Document\" Type=\"Object\">")
           + Value("ClassName", QStringLiteral("CDEInvoice")) + Value("DocumentName", QStringLiteral("Invoice"))
           + QStringLiteral("<ENTITY Name=\"Header\" Type=\"Object\">") + headerLayout + SubElements(header)
           + QStringLiteral("</ENTITY><ENTITYSET Name=\"Details\" Type=\"ObjectSet\" ClassName=\"TDetail\">"
                            "<ENTITY Type=\"Object\"><ENTITY Name=\"Detail\" Type=\"Object\">")
           + PropertyContent("Details", 0, detailLayout, true, lines)
           + QStringLiteral("</ENTITY></ENTITY></ENTITYSET><ENTITY Name=\"Footer\" Type=\"Object\">") + footerLayout
           + SubElements(footer) + QStringLiteral("</ENTITY></ENTITY></ENTITY>");
}

}  // namespace tpl

void DecoratorTest::SetUp()
{
    // The tests compare texts such as "$17.00", so the number and currency format must not depend
    // on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    OpenDatabase();
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
    RegisterDocumentElementClasses();
    // The validators are registered globally; clearing them here and in TearDown keeps them from
    // passing between tests.
    UnregisterDocumentValidators();
    lw::schema::AddDocumentDemoData(Connection());
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Harbor Lane')"));
    FCollections = std::make_unique<TDecoratorCollections>(Provider());
    // The provider gets a plain pointer while the fixture keeps ownership, so TearDown takes it
    // back before the collections are destroyed.
    Provider()->SetCollectionProvider(FCollections.get());

    FHost = std::make_unique<QWidget>();
    FHost->resize(800, 520);
    // The host owns the panel as its Qt parent and deletes it, which is why FPanel is not released
    // separately.
    FPanel = new QWidget(FHost.get());
    FPanel->setGeometry(0, 0, 800, 520);
    FHost->show();
    FDecorator = std::make_unique<TDocumentDecorator>(FPanel, Provider());
}

void DecoratorTest::TearDown()
{
    CloseDocument();
    // The decorator works on the panel, so it has to go before the host that deletes the panel.
    FDecorator.reset();
    FHost.reset();
    UnregisterDocumentValidators();
    Provider()->SetCollectionProvider(nullptr);
    FCollections.reset();
    FProvider.reset();
}

void DecoratorTest::CloseDocument()
{
    // Widgets are cleared while the document's elements still exist, and the document goes before
    // the invoice it is bound to. With nothing open this does no harm, so Open and TearDown can
    // both call it.
    if (FDecorator)
        FDecorator->Clear();
    FDocument.reset();
    FInvoice.reset();
}

// Quantities and prices come as text to keep their decimals exact: {"2", "2.3333"} stores the
// amount 4.6666. Every invoice gets terms 3 and every line tax code 1, which tests rely on.
Variant DecoratorTest::StoredInvoice(const QVector<std::pair<const char*, const char*>>& lines)
{
    auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    GetPropertyByPath(invoice.get(), QStringLiteral("Document.Number"))->SetValue(QStringLiteral("INV-1"));
    GetPropertyByPath(invoice.get(), QStringLiteral("Document.$ClassName"))->SetValue(QStringLiteral("CDEInvoice"));
    GetPropertyByPath(invoice.get(), QStringLiteral("TermsID"))->SetValue(3);
    TEzAggregableObjectCollection* details = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    for (const auto& [quantity, price] : lines) {
        TEzAggregableObject* line = details->AddNew();
        line->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(Currency::FromString(QLatin1String(quantity)));
        line->GetPropertyByName(QStringLiteral("Price"))->SetValue(Currency::FromString(QLatin1String(price)));
        line->GetPropertyByName(QStringLiteral("TaxCodeID"))->SetValue(1);
        line->GetPropertyByName(QStringLiteral("Amount"))
            ->SetValue(Currency::FromString(QLatin1String(quantity)) * Currency::FromString(QLatin1String(price)));
    }
    invoice->Save(0);
    // Only the id outlives this method; the object itself is dropped, so a test sees what was
    // saved.
    return invoice->GetObjectID();
}

void DecoratorTest::Open(const Variant& invoiceId, const QString& fileOrXml)
{
    CloseDocument();
    // A new object with just the id set reads its values from the database, so SQL run between
    // StoredInvoice and Open takes effect.
    FInvoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    FInvoice->SetObjectID(invoiceId);
    FDocument = std::make_unique<TDocument>(Provider(), FCollections.get());
    // A leading '<' marks template XML; anything else is taken as a file name in the template
    // folder.
    if (fileOrXml.startsWith(QLatin1Char('<'))) {
        TDOMObject dom;
        dom.LoadXML(fileOrXml);
        FDocument->LoadFromEntity(*dom.Root());
    } else {
        FDocument->LoadFromFile(TemplateDir + fileOrXml);
    }
    // The order matters: the elements need their object before the decorator builds editors for
    // them, and the editors must exist before DisplayAll fills them.
    FDocument->Bind(FInvoice.get());
    FDecorator->Decorate(FDocument.get());
    FDecorator->DisplayAll();
    RunPosted();
}

namespace {

TDocumentElement* FindIn(TDocumentElement* scope, const QString& name, const char* className)
{
    // The scope itself is tested before its children, depth first, and the first match wins. A
    // null className accepts any class.
    if (scope->PropertyName() == name && (!className || scope->ClassName() == QLatin1String(className)))
        return scope;
    for (int i = 0; i < scope->SubElementCount(); ++i)
        if (TDocumentElement* found = FindIn(scope->GetSubElement(i), name, className))
            return found;
    return nullptr;
}

}  // namespace

// Searches header, details and footer in that order. A name used in both a line and the footer,
// such as TaxAmount, therefore finds the line's element; FooterText reaches the other.
TDocumentElement* DecoratorTest::Element(const char* name, const char* className) const
{
    const QString n = QString::fromLatin1(name);
    if (TDocumentElement* e = FindIn(FDocument->Header(), n, className))
        return e;
    for (int i = 0; i < FDocument->DetailCount(); ++i)
        if (TDocumentElement* e = FindIn(FDocument->GetDetail(i), n, className))
            return e;
    return FindIn(FDocument->Footer(), n, className);
}

QString DecoratorTest::FooterText(const char* name) const
{
    TDocumentElement* element = FindIn(FDocument->Footer(), QString::fromLatin1(name), nullptr);
    TDecorativeElement* shown = element ? FDecorator->Find(element) : nullptr;
    auto* edit = shown ? qobject_cast<QLineEdit*>(shown->Control()) : nullptr;
    // A missing element, one without a widget and a control that is no line edit all give this
    // text, so a comparison fails readably instead of crashing.
    return edit ? edit->text() : QStringLiteral("(not shown)");
}

TDecorativeElement* DecoratorTest::Shown(const char* name, const char* className) const
{
    TDocumentElement* element = Element(name, className);
    return element ? FDecorator->Find(element) : nullptr;
}

TEzAggregableObjectCollection* DecoratorTest::Lines() const
{
    // Takes the collection from the first detail, the only one that Document writes.
    return FDocument->GetDetail(0)->GetValue()->GetAsCollection();
}

TDocumentDetailsDecorativeElement* DecoratorTest::Grid() const
{
    // Section 1 is expected to be the details grid; for any other kind of element the cast gives
    // null.
    return dynamic_cast<TDocumentDetailsDecorativeElement*>(FDecorator->Section(1));
}

void DecoratorTest::SelectLine(int row)
{
    Grid()->ListView()->SelectRow(row);
    // Lets work posted by the selection finish before the caller looks for the line's editors.
    RunPosted();
}

void DecoratorTest::RunPosted()
{
    // Handling one event can post another, so several passes are made; the fixed count keeps the
    // loop finite even if events keep coming.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}
