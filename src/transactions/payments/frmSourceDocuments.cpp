/*
 * Lets the user pick a person and one of that person's documents, then builds a new document of
 * the requested class from it. A table of rules says, for each destination class, which source it
 * comes from, which header fields and line fields are carried over and how the quantity is found.
 * The dialog asks the builder for the allowed source classes and captions, lists the matching
 * documents, and on acceptance has the builder create the document, which the caller then collects
 * with TakeDocument. Property names are resolved at run time through small helpers that throw when
 * a name does not fit the object.
 */
#include "transactions/payments/frmSourceDocuments.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/grids/ObjListViewAdapter.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/evaluator/BusinessMethods.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Selects the extra header work in FillHeader. None adds nothing to the common fields, Invoice and
// CustomerCompanyShipTo share FillCustomer and differ only in the ship-to address, and Vendor runs
// FillVendor.
enum class THeader { None, Invoice, CustomerCompanyShipTo, Vendor };

// How each kind is made from its source.
struct TBuildRule {
    // The class to create. It is the key RuleFor searches by, and FillHeader also writes it to the
    // common record and asks for the next number under it.
    const char* Destination;
    const char* Source;          // the common record's collection holding the source
    // ID of the relation type stored between the new document and its source. FillVendor searches
    // for the value 2 used by the CDEPOReceipt rule, so the two must stay in step.
    int RelationType;
    THeader Header;
    const char* SourceLines;
    const char* DestinationLines;
    const char* LineLink;        // the new line's link to its source line
    QVector<const char*> Values; // copied as they are
    QVector<const char*> Links;  // linked to the same object
    const char* Quantity;        // the new line's quantity field
    // Open quantity: the source line's dependent lines, their document link and
    // quantity; none copies the source line's "Quantity".
    const char* Dependents;
    // Leads from a dependent line to its own document, whose status decides whether the line
    // counts.
    const char* DependentDocument;
    const char* DependentQuantity;
    // Unit and ratio from the source line's own source line.
    const char* UomLine;
    const char* UomLink;
    const char* RatioField;
};

// Entries are filled by position, so a new field in TBuildRule shifts every rule. Each rule finds
// its quantity in one of two ways: CDEReturnPO and CDEReturnSO list Quantity among the copied
// values, have no dependents and take the unit from the line before the source; the other four
// name dependents and get the open quantity. CDECreditMemo calls its quantity Qty, which is why
// the destination field is part of the rule.
const TBuildRule Rules[] = {
    {"CDEPOReceipt", "CDEPO", 2, THeader::None, "Details", "POReceiptDetails", "POLineItem", {"Cost"}, {},
     "Quantity", "ReceiptLineItems", "POReceipt", "Quantity", nullptr, nullptr, nullptr},
    {"CDEInvoice", "CDESO", 3, THeader::Invoice, "Details", "Details", "SOLineItem", {"Price"}, {"TaxCode"},
     "Quantity", "InvoiceDetail", "Invoice", "Quantity", nullptr, nullptr, nullptr},
    {"CDEReturnPO", "CDEPOReceipt", 4, THeader::Vendor, "POReceiptDetails", "Details", "POReceiptLineItem",
     {"Quantity", "Cost"}, {}, "Quantity", nullptr, nullptr, nullptr, "POLineItem", "PurchaseUom", "PurchaseUomRatio"},
    {"CDEReturnPOReceipt", "CDEReturnPO", 5, THeader::None, "Details", "Details", "ReturnPOLineItem", {"Cost"}, {},
     "Quantity", "ReturnPOReceiptLineItems", "ReturnPOReceipt", "Quantity", nullptr, nullptr, nullptr},
    {"CDEReturnSO", "CDEInvoice", 6, THeader::CustomerCompanyShipTo, "Details", "Details", "InvoiceLineItem",
     {"Quantity", "Price"}, {"TaxCode"}, "Quantity", nullptr, nullptr, nullptr, "SOLineItem", "SaleUom", "SaleUomRatio"},
    {"CDECreditMemo", "CDEReturnSO", 7, THeader::CustomerCompanyShipTo, "Details", "Details", "ReturnSOLineItem",
     {"Price"}, {"TaxCode"}, "Qty", "CreditMemoLineItem", "CreditMemo", "Qty", nullptr, nullptr, nullptr},
};

// Throws instead of returning null, so the helpers below can be chained without checks and a
// misspelt name in a rule is reported by name when the document is built.
TEzPropertyValue& Property(TEzAggregableObject& object, const QString& name)
{
    TEzPropertyValue* value = object.GetPropertyByName(name);
    if (!value)
        throw lw::Exception(QStringLiteral("Property \"%1\" not found.").arg(name));
    return *value;
}

// The returned reference is borrowed from the owning object and must not outlive it.
TEzAggregableObject& Linked(TEzAggregableObject& object, const QString& name)
{
    TEzAggregableObject* linked = Property(object, name).GetAsObject();
    if (!linked)
        throw lw::Exception(QStringLiteral("Property \"%1\" is not an object.").arg(name));
    return *linked;
}

TEzAggregableObjectCollection& Lines(TEzAggregableObject& object, const QString& name)
{
    TEzAggregableObjectCollection* lines = Property(object, name).GetAsCollection();
    if (!lines)
        throw lw::Exception(QStringLiteral("Property \"%1\" is not a collection.").arg(name));
    return *lines;
}

Variant ValueOf(TEzAggregableObject& object, const QString& name)
{
    return Property(object, name).GetValue();
}

// The property must have the same name on both objects, which is a condition for everything listed
// in a rule's Values.
void CopyValue(TEzAggregableObject& to, TEzAggregableObject& from, const QString& name)
{
    Property(to, name).SetValue(ValueOf(from, name));
}

// Only the ID of the object behind the property changes; the property must already yield an
// object, or Linked throws.
void Link(TEzAggregableObject& object, const QString& name, const Variant& id)
{
    Linked(object, name).SetLinkedObjectID(id);
}

// Both objects end up referring to the same linked object; nothing is duplicated. The name must
// exist on both sides.
void CopyLink(TEzAggregableObject& to, TEzAggregableObject& from, const QString& name)
{
    Link(to, name, Linked(from, name).GetObjectID());
}

Currency QuantityOf(const Variant& value)
{
    // A quantity never filled in counts as zero, so the sums and the subtraction need no special
    // case.
    return value.IsEmptyOrNull() ? Currency() : value.ToCurrency();
}

// The quantity the approved dependent lines already took; the sum stays exact, as
// quantities may hold fractions.
Currency HandledQuantity(TEzAggregableObject& sourceLine, const TBuildRule& rule)
{
    Currency handled;
    TEzAggregableObjectCollection& dependents = Lines(sourceLine, QString::fromLatin1(rule.Dependents));
    for (int i = 0; i < dependents.GetCount(); ++i) {
        TEzAggregableObject& line = *dependents.GetItem(i);
        TEzAggregableObject& document = Linked(line, QString::fromLatin1(rule.DependentDocument));
        // The status belongs to the common record, so the path runs from the line to its document,
        // on to Document and then to DocStatus.
        TEzAggregableObject& status = Linked(Linked(document, QStringLiteral("Document")), QStringLiteral("DocStatus"));
        // Lines of documents in any other status take nothing from the open quantity, so the same
        // quantity can be offered again until one of them is approved.
        if (ValueOf(status, QStringLiteral("Description")).ToString() == QLatin1String("Approved"))
            handled += QuantityOf(ValueOf(line, QString::fromLatin1(rule.DependentQuantity)));
    }
    return handled;
}

// Needs the Person and Company links already set on the document's common record, since both
// addresses are read through them and not from the source.
void FillCustomer(TEzAggregableObject& document, TEzAggregableObject& source, const TBuildRule& rule)
{
    for (const char* link : {"TaxJurisdiction", "ShipVia", "Terms"})
        CopyLink(document, source, QString::fromLatin1(link));
    TEzAggregableObject& common = Linked(document, QStringLiteral("Document"));
    const QString customerAddress = TBusinessMethods::PersonAddress(&Linked(common, QStringLiteral("Person")));
    Property(document, QStringLiteral("CustomerAddress")).SetValue(customerAddress);
    if (rule.Header == THeader::Invoice) {
        const QString shipTo = ValueOf(source, QStringLiteral("ShipToAddress")).ToString();
        // A ship-to address of spaces alone counts as blank and is replaced by the customer's
        // address. Otherwise the text is stored as it was, untrimmed.
        Property(document, QStringLiteral("ShipToAddress")).SetValue(shipTo.trimmed().isEmpty() ? customerAddress : shipTo);
    } else {
        // The other customer documents, CDEReturnSO and CDECreditMemo, are shipped to the company
        // itself, so its billing address is used.
        const QString companyAddress =
            ValueOf(Linked(Linked(common, QStringLiteral("Company")), QStringLiteral("BillAddress")), QStringLiteral("AddressLine"))
                .ToString();
        Property(document, QStringLiteral("ShipToAddress")).SetValue(companyAddress);
    }
}

// Reads person and company through the new document's common record, so FillHeader has to link
// them first. The source receipt is needed only to find its order's terms.
void FillVendor(TEzAggregableObject& document, TEzAggregableObject& source)
{
    TEzAggregableObject& common = Linked(document, QStringLiteral("Document"));
    TEzAggregableObject& person = Linked(common, QStringLiteral("Person"));
    TEzAggregableObject& company = Linked(common, QStringLiteral("Company"));
    Property(document, QStringLiteral("VendorAddress")).SetValue(TBusinessMethods::PersonAddress(&person));
    Property(document, QStringLiteral("VendorName")).SetValue(ValueOf(person, QStringLiteral("Name")));
    Property(document, QStringLiteral("BillToAddress"))
        .SetValue(ValueOf(Linked(company, QStringLiteral("BillAddress")), QStringLiteral("AddressLine")));
    Property(document, QStringLiteral("BillToName")).SetValue(ValueOf(company, QStringLiteral("Name")));
    // The terms of the purchase order the receipt was made from.
    TEzAggregableObject& receiptCommon = Linked(source, QStringLiteral("Document"));
    // The receipt has no order link of its own used here; the order is found through the relation
    // that FillHeader writes when a receipt is built. That relation names the receipt's order as
    // its destination document.
    TEzAggregableObjectCollection& relations = Lines(receiptCommon, QStringLiteral("SrcRelations"));
    for (int i = 0; i < relations.GetCount(); ++i) {
        TEzAggregableObject& relation = *relations.GetItem(i);
        // A row of older data may name no type: it is not the order's.
        const Variant type = Linked(relation, QStringLiteral("RelationType")).GetObjectID();
        if (type.IsEmptyOrNull() || type.ToInt() != 2)
            continue;
        // Keeps only relations in which the receipt itself is the source side, so the destination
        // side is the document it was made from.
        if (Linked(relation, QStringLiteral("SourceDocument")).GetObjectID() != receiptCommon.GetObjectID())
            continue;
        TEzAggregableObjectCollection& orders = Lines(Linked(relation, QStringLiteral("DestinationDocument")), QStringLiteral("CDEPO"));
        // Without a matching order Terms is left untouched; with several, the last one found wins.
        if (orders.GetCount() > 0)
            CopyLink(document, *orders.GetItem(0), QStringLiteral("Terms"));
    }
}

// Fills the common record first and the class-specific fields last. The new document shares person
// and company with its source but gets its own number, today's date and status 1.
void FillHeader(TEzAggregableObject& document, TEzAggregableObject& source, const TBuildRule& rule)
{
    TEzAggregableObject& common = Linked(document, QStringLiteral("Document"));
    TEzAggregableObject& sourceCommon = Linked(source, QStringLiteral("Document"));
    const QString className = QString::fromLatin1(rule.Destination);
    int number = 0;
    QString numberText;
    // Without a manager no number is drawn and the Number property receives an empty text.
    if (IManage* manage = Manage())
        manage->NextNumber(className, number, numberText);
    Property(common, QStringLiteral("$ClassName")).SetValue(className);
    Property(common, QStringLiteral("Number")).SetValue(numberText);
    Property(common, QStringLiteral("Date")).SetValue(Variant::FromDate(lw::Today()));
    CopyLink(common, sourceCommon, QStringLiteral("Person"));
    CopyLink(common, sourceCommon, QStringLiteral("Company"));
    Link(common, QStringLiteral("DocStatus"), 1);
    // The names read backwards: the relation is added to the new document's SrcRelations, and its
    // DestinationDocument is the document it was made from. FillVendor follows the same direction,
    // so both must change together.
    TEzAggregableObject& relation = *Lines(common, QStringLiteral("SrcRelations")).AddNew();
    Link(relation, QStringLiteral("RelationType"), rule.RelationType);
    Link(relation, QStringLiteral("DestinationDocument"), sourceCommon.GetObjectID());

    // Comes after the Person and Company links above because both functions read addresses through
    // them.
    if (rule.Header == THeader::Invoice || rule.Header == THeader::CustomerCompanyShipTo)
        FillCustomer(document, source, rule);
    else if (rule.Header == THeader::Vendor)
        FillVendor(document, source);
}

// Makes one new line for each source line, in the same order. A line whose quantity is already
// used up is still added, with quantity 0.
void FillLines(TEzAggregableObject& document, TEzAggregableObject& source, const TBuildRule& rule)
{
    TEzAggregableObjectCollection& sourceLines = Lines(source, QString::fromLatin1(rule.SourceLines));
    TEzAggregableObjectCollection& lines = Lines(document, QString::fromLatin1(rule.DestinationLines));
    for (int i = 0; i < sourceLines.GetCount(); ++i) {
        TEzAggregableObject& sourceLine = *sourceLines.GetItem(i);
        TEzAggregableObject& line = *lines.AddNew();
        // This link lets a later build find the new line among the source line's dependents and
        // subtract its quantity.
        Link(line, QString::fromLatin1(rule.LineLink), sourceLine.GetObjectID());
        for (const char* value : rule.Values)
            CopyValue(line, sourceLine, QString::fromLatin1(value));
        for (const char* link : rule.Links)
            CopyLink(line, sourceLine, QString::fromLatin1(link));
        // The source line is asked for the line it came from, and unit and ratio are taken there:
        // a CDEReturnPO line goes through the receipt line to its POLineItem and reads PurchaseUom
        // and PurchaseUomRatio.
        if (rule.UomLine) {
            TEzAggregableObject& origin = Linked(sourceLine, QString::fromLatin1(rule.UomLine));
            Link(line, QStringLiteral("Uom"), Linked(origin, QString::fromLatin1(rule.UomLink)).GetObjectID());
            Property(line, QStringLiteral("Ratio")).SetValue(ValueOf(origin, QString::fromLatin1(rule.RatioField)));
        }
        if (rule.Dependents) {
            // With 10 on the source line, approved dependents of 3 and 2.5 and an unapproved one
            // of 4, the handled sum is 5.5 and the new line gets 4.5.
            const Currency open = QuantityOf(ValueOf(sourceLine, QStringLiteral("Quantity"))) - HandledQuantity(sourceLine, rule);
            // A plain number, as a stored line's quantity reads: never money.
            Property(line, QString::fromLatin1(rule.Quantity)).SetValue(Variant(open.ToDouble()));
        }
    }
}

// The comparison is exact, including case. The pointer refers to the static table and stays valid
// for the whole run; null means the class cannot be built from a source.
const TBuildRule* RuleFor(const QString& className)
{
    for (const TBuildRule& rule : Rules)
        if (className == QLatin1String(rule.Destination))
            return &rule;
    return nullptr;
}

}  // namespace

void TDependedDocumentsBuilder::GetDocumentInfo(TEZDataProvider* provider, const QString& className, TDocumentInfo& info) const
{
    // Only the source classes are cleared. When no relation type leads to the class, the names in
    // info keep whatever the caller passed in.
    info.SourceClasses.clear();
    std::unique_ptr<TEzAggregableObjectCollection> relations =
        TEzAggregableObjectCollection::Create(provider, QStringLiteral("CDEDocRelationType"));
    relations->Load();
    std::unique_ptr<TEzAggregableObjectCollection> classes =
        TEzAggregableObjectCollection::Create(provider, QStringLiteral("CAEClassDispatch"));
    for (int i = 0; i < relations->GetCount(); ++i) {
        TEzAggregableObject& relation = *relations->GetItem(i);
        TEzAggregableObject& destination = Linked(relation, QStringLiteral("DestDocType"));
        // A relation type counts when its destination class is the requested one. Each match adds
        // a source class, while the document and person names are overwritten, so the last match
        // supplies them.
        if (ValueOf(destination, QStringLiteral("DocClassName")).ToString() != className)
            continue;
        info.SourceClasses << ValueOf(Linked(relation, QStringLiteral("SrcDocType")), QStringLiteral("DocClassName")).ToString();
        info.DocumentName = ValueOf(destination, QStringLiteral("DocName")).ToString();
        info.PersonClassName = ValueOf(destination, QStringLiteral("PersonClassName")).ToString();
        std::unique_ptr<TEzAggregableObject> personClass =
            TEzAggregableObject::Create(provider, QStringLiteral("CAEClassDispatch"));
        // Setting the ID points the new object at the dispatch record of the person class, whose
        // Description then serves as the readable kind of person.
        personClass->SetObjectID(provider->GetClassID(info.PersonClassName));
        info.PersonKind = ValueOf(*personClass, QStringLiteral("Description")).ToString();
    }
}

// Returns null when no rule exists for the class and throws when the selected record lacks the
// expected source. The caller owns the result; if filling fails halfway, the partly built document
// is released with the exception.
std::unique_ptr<TEzAggregableObject> TDependedDocumentsBuilder::BuildDocument(const QString& className,
                                                                              TEzAggregableObject& selected) const
{
    const TBuildRule* rule = RuleFor(className);
    if (!rule)
        return nullptr;
    // The selected object is the common record; the specific document hangs in its collection
    // named after the source class, and the first item is used.
    TEzAggregableObjectCollection& sources = Lines(selected, QString::fromLatin1(rule->Source));
    if (sources.GetCount() == 0)
        throw lw::Exception(QStringLiteral("The document has no %1.").arg(QLatin1String(rule->Source)));
    TEzAggregableObject& source = *sources.GetItem(0);
    // Created on the provider of the selected record, so the new document and the objects it links
    // to share one provider.
    std::unique_ptr<TEzAggregableObject> document = TEzAggregableObject::Create(selected.Provider(), className);
    FillHeader(*document, source, *rule);
    FillLines(*document, source, *rule);
    return document;
}

// ---------------------------------------------------------------- the dialog

TfrmSourceDocuments::TfrmSourceDocuments(const QString& className, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                         | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint)
    , FClassName(className)
{
    setObjectName(QStringLiteral("frmSourceDocuments"));
    setWindowTitle(QStringLiteral("Select Source Document"));
    setFixedSize(556, 400);

    lPersonType = new QLabel(this);
    lPersonType->setObjectName(QStringLiteral("lPersonType"));
    cbPersons = new TEZComboBoxEx(this);
    cbPersons->setObjectName(QStringLiteral("cbPersons"));
    lPersonType->setBuddy(cbPersons);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lvList = new lw::ui::OwnerDataView(this);
    lvList->setObjectName(QStringLiteral("lvList"));
    FAdapter = std::make_unique<TObjListViewAdapter>(lvList);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row takes the same path as OK, so both pass the selection check in done.
    connect(lvList, &lw::ui::OwnerDataView::RowActivated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(lPersonType);
    personRow->addWidget(cbPersons, 1);
    layout->addLayout(personRow);
    layout->addWidget(lblDescription);
    layout->addWidget(lvList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    IManage* manage = Manage();
    TEZDataProvider* provider = manage ? manage->DataProvider() : nullptr;
    FListDef = std::make_unique<TObjListDefRes>();
    FListDef->Load(QStringLiteral("CDEDocument"));
    // Has to come before the captions and the person filter below, which are all composed from
    // FInfo.
    FBuilder.GetDocumentInfo(provider, className, FInfo);
    lPersonType->setText(QStringLiteral("&") + FInfo.PersonKind);
    lblDescription->setText(QStringLiteral("Select source document to ") + FInfo.DocumentName + QStringLiteral(":"));

    TEZCollectionSettings& settings = cbPersons->EZCollectionSettings();
    settings.SetDisplayProperties({QStringLiteral("Number"), QStringLiteral("Name")});
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    settings.SetSortProperty(QStringLiteral("Number"));
    // Persons carry "Active" where other lists carry "Status".
    settings.SetFilterStr(QStringLiteral("$ClassName= '") + FInfo.PersonClassName + QStringLiteral("' and Active<>0"));
    settings.SetFiltered(true);
    settings.SetDestroyCollection(true);
    cbPersons->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
    // The combo box receives a raw pointer, as release gives up ownership here;
    // SetDestroyCollection above makes the combo box responsible for freeing it.
    if (manage)
        cbPersons->SetCollection(manage->GetCollection(QStringLiteral("collections.ActivPersonsWithDocuments")).release());
    if (cbPersons->count() > 0)
        cbPersons->setCurrentIndex(0);
    // Connected only after the first person is selected, so that selection does not load the list
    // as well; the explicit call below does the first load.
    connect(cbPersons, &TEZCustomComboBoxEx::Changed, this, &TfrmSourceDocuments::LoadDocuments);
    LoadDocuments();
}

TfrmSourceDocuments::~TfrmSourceDocuments()
{
    // The view lets go of the model before the provider goes.
    lvList->setModel(nullptr);
    // The provider refers to the list definition and to a collection of the selected person, so it
    // goes while both still exist.
    FListProvider.reset();
}

void TfrmSourceDocuments::LoadDocuments()
{
    TEzAggregableObject* person = cbPersons->GetSelectedObject();
    // Without a selected person the list stays as it was.
    if (!person)
        return;
    TEzAggregableObjectCollection& documents = Lines(*person, QStringLiteral("Documents"));
    // Only the first source class is offered, even if several relation types lead to the requested
    // class. For a source class CDESO the filter reads DocStatusID=2 and $ClassName='CDESO'.
    documents.SetFilter(QStringLiteral("DocStatusID=2 and $ClassName='") + FInfo.SourceClasses.value(0) + QStringLiteral("'"));
    // A provider per collection: the person's documents are another collection.
    lvList->setModel(nullptr);
    // The assignment destroys the previous provider, which is why the view had to drop its model
    // first.
    FListProvider = std::make_unique<TObjectListProvider>(documents.Provider(), nullptr, nullptr, &documents);
    FAdapter->Attach(FListProvider.get());
    FListProvider->SetListDef(FListDef.get());
    // The collection belongs to the person, who may be selected again, so the provider must leave
    // it alive.
    FListProvider->SetKeepCollection(true);
    FListProvider->SetShowAsTree(false);
    FListProvider->SetDataHandler(TObjectListProvider::TDataHandler::List);
}

// Accepting and rejecting both end here, so this is the one place where a selection is checked and
// the document built. Cancelling goes straight to the base class and builds nothing.
void TfrmSourceDocuments::done(int result)
{
    if (result == QDialog::Accepted) {
        const int row = lvList->SelectedRow();
        TEzAggregableObject* selected = FListProvider && row >= 0 ? FListProvider->RowObject(row) : nullptr;
        if (!selected) {
            QString kind;
            if (FInfo.PersonClassName == QLatin1String("CDEVendor"))
                kind = QStringLiteral("purchase order");
            else if (FInfo.PersonClassName == QLatin1String("CDECustomer"))
                kind = QStringLiteral("sale order");
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should select ") + kind + QStringLiteral("."),
                                     lw::mtWarning, lw::mbOK, std::nullopt, this);
            // Returning without the base call keeps the dialog open for another choice.
            return;
        }
        // Built before the dialog closes: if building throws, the base call is not reached. A
        // class without a rule gives null, and the dialog still closes as accepted, so the caller
        // has to test the result.
        FBuiltDocument = FBuilder.BuildDocument(FClassName, *selected);
    }
    QDialog::done(result);
}

std::unique_ptr<TEzAggregableObject> TfrmSourceDocuments::TakeDocument()
{
    // Ownership moves to the caller, so a second call returns null, as does a call after
    // cancelling.
    return std::move(FBuiltDocument);
}
