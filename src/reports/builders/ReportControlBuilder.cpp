/*
 * Sets up the parameter panel of a TReportFrame for different kinds of report, writing straight to
 * the frame's widgets. The date step puts in defaults, the kind step captions and fills the
 * lookups, the load step copies the caller's values over those defaults, and the arrange step
 * settles the rows and the height. Loading therefore belongs after the dates and the fills, which
 * would otherwise replace the caller's choices. Each lookup is built in the same sequence:
 * ResetLookup, then its settings, then Fill with a collection whose ownership passes to the box.
 */
#include "reports/builders/ReportControlBuilder.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ReportParameters.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/DateEdit.h"
#include "reports/filters/FilterCombos.h"
#include "reports/windows/ReportFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

namespace {

// Used as the extra entry of a lookup; it is the item Fill selects in the boxes that have it.
const QString All = QStringLiteral("All");

// Clears what a fill sets, so a lookup is shaped from scratch.
void ResetLookup(TEZComboBoxEx* combo, const QStringList& extraItems)
{
    // Must come before a lookup's own settings, because the display properties set earlier are
    // emptied here.
    combo->SetExtraItems(extraItems);
    combo->EZCollectionSettings().SetDisplayProperties({});
    // The collections arrive as released raw pointers, so the box has to destroy them; without
    // this flag nobody would.
    combo->EZCollectionSettings().SetDestroyCollection(true);
}

// Shows the collection (the box owns it) with its first item selected.
void Fill(TEZComboBoxEx* combo, TEzAggregableObjectCollection* collection)
{
    // Comes after the display, search and sort settings in each lookup here, so the box already
    // knows how to present the objects when it receives them.
    combo->SetCollection(collection);
    combo->setCurrentIndex(0);
}

}  // namespace

// The frame is used without a null check and must outlive the builder. The parameters may be null,
// in which case the Load methods leave the defaults in place.
TReportFrameControlBuilder::TReportFrameControlBuilder(TReportFrame* frame, std::shared_ptr<IReportParameters> parameters)
    : FFrame(frame), FParameters(std::move(parameters))
{
}

IReportControl* TReportFrameControlBuilder::GetReportControl()
{
    // The caller gets the frame itself as an interface and no ownership of it.
    return FFrame;
}

void TReportFrameControlBuilder::ShowControl()
{
    FFrame->show();
}

// The date editor starts at the current moment; a builder that loads the caller's values replaces
// it later through SetDateTo.
void TReportFrameControlBuilder::ShowDateTo()
{
    FFrame->pnlDateTo->show();
    FFrame->edtDateTo->SetValue(lw::Now());
}

void TReportFrameControlBuilder::ShowDateRange()
{
    FFrame->pnlDateFrom->show();
    // Subtracting 30 goes back 30 days, so a panel opened on 31 March starts at 1 March.
    FFrame->edtDateFrom->SetValue(lw::Now() - 30);
    ShowDateTo();
}

void TReportFrameControlBuilder::Caption(QLabel* label, QWidget* captionPanel, QWidget* lookupPanel, const QString& caption)
{
    label->setText(caption);
    // Measured in the label's own font, so the panel follows the font in use. The string is
    // measured as passed, with its ampersand counted in the width.
    const int width = label->fontMetrics().horizontalAdvance(caption);
    label->resize(width, label->height());
    // The fixed width keeps the caption panel exactly as wide as the text.
    captionPanel->setFixedWidth(width);
    captionPanel->show();
    lookupPanel->show();
}

void TReportFrameControlBuilder::PersonCaption(const QString& caption)
{
    Caption(FFrame->lblPerson, FFrame->pnlPersonCaption, FFrame->pnlPerson, caption);
}

void TReportFrameControlBuilder::ItemCaption(const QString& caption)
{
    Caption(FFrame->lblItem, FFrame->pnlItemCaption, FFrame->pnlItem, caption);
}

// All person kinds come from the one CDEPerson collection, and the class filter picks the kind:
// "CDECustomer" gives the filter $ClassName= 'CDECustomer'. With tree set, the persons are also
// nested through SubPersons and ParentPerson.
void TReportFrameControlBuilder::PersonLookup(TEZComboBoxEx* combo, const QString& className, bool tree)
{
    ResetLookup(combo, {All});
    combo->EZCollectionSettings().SetDisplayProperties({QStringLiteral("Number"), QStringLiteral("Name")});
    // The class name goes between the quotes unescaped, so it must not contain a quote itself.
    FilterLookup(combo, QStringLiteral("$ClassName= '%1'").arg(className));
    if (tree)
        ShowLookupAsTree(combo, QStringLiteral("SubPersons"), QStringLiteral("ParentPerson"));
    // Persons are shown by number and name but looked up by ObjectID, so a caller's person ID can
    // be matched to an entry.
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    SortLookupBy(combo, QStringLiteral("Number"));
    Fill(combo, ManagedCollection(QStringLiteral("CDEPerson")));
}

// Only shapes the box. The caller runs ResetLookup before it and Fill after it, which leaves room
// to add a filter in between, as the check register does.
void TReportFrameControlBuilder::AccountLookup(TEZComboBoxEx* combo)
{
    combo->EZCollectionSettings().SetDisplayProperties({QStringLiteral("AccountNumber"), QStringLiteral("Description")});
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    SortLookupBy(combo, QStringLiteral("AccountNumber"));
    combo->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
    UseAccountTypeColors(combo);
    ShowLookupAsTree(combo, QStringLiteral("SubAccounts"), QStringLiteral("ParentAccount"));
}

// The listed objects are not the documents themselves: each one leads to its document through the
// Document property, so display, search and sort all use paths that begin there. An ID is matched
// against the document's ObjectID, not that of the listed object.
void TReportFrameControlBuilder::DocumentLookup(TEZComboBoxEx* combo, const QString& className)
{
    ResetLookup(combo, {});
    combo->EZCollectionSettings().SetAggregationPaths({QStringLiteral("Document")});
    combo->EZCollectionSettings().SetDisplayProperties({QStringLiteral("Document.Number")});
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("Document.ObjectID"));
    SortLookupBy(combo, QStringLiteral("Document.Number"));
    Fill(combo, ManagedCollection(className));
}

// Returns a collection the caller must take over; here Fill gives it to the box. Without a manager
// it throws, and since this happens before Fill runs, the box keeps its settings but receives no
// new collection.
TEzAggregableObjectCollection* TReportFrameControlBuilder::ManagedCollection(const QString& name)
{
    IManage* manage = Manage();
    if (!manage)
        throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(name));
    return manage->GetCollection(name).release();
}

// Builds a separate collection from the data provider instead of asking the manager for one, so it
// needs both the manager and its provider and throws if either is missing.
TEzAggregableObjectCollection* TReportFrameControlBuilder::AllObjects(const QString& className)
{
    IManage* manage = Manage();
    if (!manage || !manage->DataProvider())
        throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(className));
    auto collection = TEzAggregableObjectCollection::Create(manage->DataProvider(), className);
    // The smart pointer still owns the collection while it loads, so an exception from the load
    // does not leak it.
    collection->Load();
    return collection.release();
}

// With no parameters the lookup stays on the item Fill selected.
void TReportFrameControlBuilder::LoadObjectID()
{
    if (FParameters)
        FFrame->SetObjectID(FParameters->GetObjectID());
}

void TReportFrameControlBuilder::LoadDateToAndPerson()
{
    if (!FParameters)
        return;
    FFrame->SetDateTo(FParameters->GetDateTo());
    const Variant person = FParameters->GetPersonID();
    // An unassigned person means the caller chose none, so the first entry, "All" in the person
    // lookups, stays selected.
    if (!person.IsUnassigned())
        FFrame->SetPersonID(person);
}

// Takes both ends of the date range as well as the deposit, since this panel shows a from-date
// too.
void TReportFrameControlBuilder::LoadDeposits()
{
    if (!FParameters)
        return;
    FFrame->SetDateFrom(FParameters->GetDateFrom());
    FFrame->SetDateTo(FParameters->GetDateTo());
    FFrame->SetObjectID(FParameters->GetObjectID());
}

// The height is left alone, as the frame keeps both rows.
void TReportFrameControlBuilder::ArrangeTwoRows()
{
    FFrame->barSecond->show();
}

void TReportFrameControlBuilder::ArrangeOneRow()
{
    // The new height is derived from the current one, so this may run only once per frame. With a
    // height of 90 and a row of 40 the first call gives 50 and a second would give 10.
    FFrame->SetHeight(FFrame->GetHeight() - TReportFrame::FirstRowHeight);
}

// Takes away the first row's height after hiding that row. As in ArrangeOneRow, a repeated call
// would shrink the frame again.
void TReportFrameControlBuilder::ArrangeSecondRowOnly()
{
    FFrame->barFirst->hide();
    FFrame->barSecond->show();
    FFrame->SetHeight(FFrame->GetHeight() - TReportFrame::FirstRowHeight);
}

void TReportDateToSingleControlBuilder::ArrangeControls()
{
    Frame().barSecond->hide();
    ArrangeOneRow();
}

void TReportPostedControlBuilder::BuildKindControls()
{
    Frame().pnlShowPosted->show();
}

void TReportDatesPostedControlBuilder::BuildKindControls()
{
    // The inherited step resolves to an empty body at present; calling it keeps this builder in
    // line if the dates builder gains controls of its own.
    TReportDatesControlBuilder::BuildKindControls();
    Frame().pnlShowPosted->show();
}

// Both lookups are filled at once, sales persons as a flat list and customers as a tree, while the
// checkbox starts ticked with the customer lookup disabled.
void TReportCustomerSOAControlBuilder::BuildKindControls()
{
    TReportFrame& frame = Frame();
    PersonCaption(QStringLiteral("&Sales Person:"));
    ItemCaption(QStringLiteral("&Customer:"));
    frame.cbxUseItem->setText(QStringLiteral("&Use Sales Person"));
    frame.cbxUseItem->setChecked(true);
    // 110 pixels as laid out, wider when the caption needs more in this font.
    const int width = std::max(110, frame.cbxUseItem->sizeHint().width());
    // Comes after setText, because the size hint depends on the new caption. A hint of 96 gives a
    // box of 110 and a panel of 112; a hint of 130 gives 130 and 132.
    frame.cbxUseItem->resize(width, frame.cbxUseItem->height());
    frame.pnlUseItem->setFixedWidth(width + 2);
    frame.pnlUseItem->show();
    PersonLookup(frame.cbPerson, QStringLiteral("CDEEmployee"), false);
    PersonLookup(frame.cbItem, QStringLiteral("CDECustomer"), true);
    // Matches the ticked checkbox: the panel opens on the sales person, so the customer cannot be
    // chosen yet.
    frame.cbItem->setEnabled(false);
}

void TReportAccountReportControlBuilder::BuildKindControls()
{
    ItemCaption(QStringLiteral("&Account:"));
    TEZComboBoxEx* combo = Frame().cbItem;
    // No "All" entry, so the panel opens on a single account; LoadObjectID may then select the
    // caller's.
    ResetLookup(combo, {});
    AccountLookup(combo);
    Fill(combo, ManagedCollection(QStringLiteral("collections.ChartOfAccounts")));
}

// LoadParameters is not overridden for this kind, so the panel opens on "All" and the default
// dates whatever the caller passed.
void TReportDatesVendorsControlBuilder::BuildKindControls()
{
    PersonCaption(QStringLiteral("&Vendor:"));
    PersonLookup(Frame().cbPerson, QStringLiteral("CDEVendor"), false);
}

void TReportChecksControlBuilder::BuildKindControls()
{
    ItemCaption(QStringLiteral("&Check:"));
    TEZComboBoxEx* combo = Frame().cbItem;
    ResetLookup(combo, {All});
    combo->EZCollectionSettings().SetDisplayProperties({QStringLiteral("Number"), QStringLiteral("RefNumber")});
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    SortLookupBy(combo, QStringLiteral("Number"));
    UseAccountTypeColors(combo);
    // Checks are loaded through the data provider by class name, not taken from the manager's
    // collections.
    Fill(combo, AllObjects(QStringLiteral("CAECheck")));
}

void TReportCheckRegisterControlBuilder::BuildKindControls()
{
    ItemCaption(QStringLiteral("&Account:"));
    TEZComboBoxEx* combo = Frame().cbItem;
    ResetLookup(combo, {All});
    AccountLookup(combo);
    combo->EZCollectionSettings().SetFullDataRefresh(false);
    // Read left to right by the object-model filter, as written.
    FilterLookup(combo, QStringLiteral("AccountType='B' or AccountType='C' and Status=1"));
    Fill(combo, ManagedCollection(QStringLiteral("collections.ChartOfAccounts")));
}

void TReportDepositsControlBuilder::BuildKindControls()
{
    ItemCaption(QStringLiteral("&Deposit:"));
    TEZComboBoxEx* combo = Frame().cbItem;
    ResetLookup(combo, {All});
    // Names the path the lookup follows from a deposit to its person; the displayed
    // Operation.Person.Name is read along it.
    combo->EZCollectionSettings().SetAggregationPaths({QStringLiteral("Operation.Person")});
    combo->EZCollectionSettings().SetDisplayProperties(
        {QStringLiteral("Operation.SourceNumber"), QStringLiteral("Operation.Person.Name"), QStringLiteral("OperationDescription")});
    // The ID searched for is the deposit's own, although its number and name are read through
    // Operation.
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    combo->EZCollectionSettings().SetSortProperty(QStringLiteral("Operation.SourceNumber"));
    UseAccountTypeColors(combo);
    Fill(combo, AllObjects(QStringLiteral("CDEDeposit")));
}

// Sales persons are the CDEEmployee objects, listed flat after "All".
void TReportDateToSalesPersonsControlBuilder::BuildKindControls()
{
    PersonCaption(QStringLiteral("&Sales Person:"));
    PersonLookup(Frame().cbPerson, QStringLiteral("CDEEmployee"), false);
}

void TReportDateToCustomersControlBuilder::BuildKindControls()
{
    PersonCaption(QStringLiteral("&Customer:"));
    PersonLookup(Frame().cbPerson, QStringLiteral("CDECustomer"), true);
}

void TReportCreditLimitControlBuilder::BuildKindControls()
{
    TReportFrame& frame = Frame();
    PersonCaption(QStringLiteral("&Customer:"));
    // Makes room for the checkbox that is moved into this panel next to the lookup.
    frame.pnlPerson->setFixedWidth(600);
    QCheckBox* box = frame.cbxShowPosted;
    box->setParent(frame.pnlPerson);
    // QRect::right() is the last pixel inside the combo, so adding 1 reaches its outer edge and 5
    // more leaves a gap. A combo at 0 with width 200 has right 199, which puts the box at 205.
    box->setGeometry(frame.cbPerson->geometry().right() + 1 + 5, box->y(), 400, box->height());
    box->setText(QStringLiteral("With balances below credit limit only"));
    // Needed because Qt hides a widget when its parent changes.
    box->show();
    PersonLookup(frame.cbPerson, QStringLiteral("CDECustomer"), true);
}

void TReportDateToVendorsControlBuilder::BuildKindControls()
{
    PersonCaption(QStringLiteral("&Vendor:"));
    PersonLookup(Frame().cbPerson, QStringLiteral("CDEVendor"), false);
}

void TReportDateToPayeesControlBuilder::BuildKindControls()
{
    PersonCaption(QStringLiteral("&Payee:"));
    PersonLookup(Frame().cbPerson, QStringLiteral("CDEPayee"), false);
}

// Generates BuildDocumentControls for one document kind. The class name must be a string literal,
// as QStringLiteral requires, and the caption must be Latin-1 text.
#define LW_DOCUMENT_CONTROLS(Name, caption, className)                                                                \
    void Name::BuildDocumentControls()                                                                                \
    {                                                                                                                 \
        ItemCaption(QString::fromLatin1(caption));                                                                                     \
        DocumentLookup(Frame().cbItem, QStringLiteral(className));                                                    \
    }

// Each name here needs a matching class declaration in the header. These lookups have no "All"
// entry, so a document report opens on one document.
LW_DOCUMENT_CONTROLS(TReportPOControlBuilder, "&Purchase Order:", "CDEPO")
LW_DOCUMENT_CONTROLS(TReportSOControlBuilder, "&Sales Order:", "CDESO")
LW_DOCUMENT_CONTROLS(TReportInvoiceControlBuilder, "&Invoice:", "CDEInvoice")
LW_DOCUMENT_CONTROLS(TReportReceiptControlBuilder, "&Receipt:", "CDEPOReceipt")
LW_DOCUMENT_CONTROLS(TReportReturnPOControlBuilder, "&Return PO:", "CDEReturnPO")
LW_DOCUMENT_CONTROLS(TReportReturnPOReceiptControlBuilder, "&Return PO Receipt:", "CDEReturnPOReceipt")
LW_DOCUMENT_CONTROLS(TReportReturnSOControlBuilder, "&Return SO:", "CDEReturnSO")
LW_DOCUMENT_CONTROLS(TReportCreditMemoControlBuilder, "&Credit Memo:", "CDECreditMemo")

#undef LW_DOCUMENT_CONTROLS

void TReportReceiptPaymentControlBuilder::BuildDocumentControls()
{
    // Written out by hand because a payment's properties are read from the listed object itself,
    // not through Document.
    ItemCaption(QStringLiteral("&Payment:"));
    TEZComboBoxEx* combo = Frame().cbItem;
    combo->resize(160, combo->height());
    ResetLookup(combo, {});
    combo->EZCollectionSettings().SetDisplayProperties(
        {QStringLiteral("CustomerNumber"), QStringLiteral("Number"), QStringLiteral("Amount")});
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    // Sorting by customer number keeps the payments of one customer together.
    SortLookupBy(combo, QStringLiteral("CustomerNumber"));
    Fill(combo, ManagedCollection(QStringLiteral("CDEReceiptPayment")));
}
