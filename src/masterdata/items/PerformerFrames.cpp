// The money side of an item: purchase and sales data, the service and the inventory frames.
#include "masterdata/items/PerformerFrames.h"

#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ManageUtils.h"
#include "controls/manager/ValidationException.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/CurrencyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

TEzPropertyValue* Property(TEzAggregableObject* object, const char* name)
{
    return object->GetPropertyByName(QString::fromLatin1(name));
}

// Tells a stored object from a missing or not yet stored one. The frames use it to decide between
// stored values and defaults, and to skip links that lead nowhere.
bool HasID(TEzAggregableObject* object)
{
    return object && !object->GetObjectID().IsEmptyOrNull();
}

// Points the object's link at another object, stored or not.
void PointAt(TEzAggregableObject* object, const char* link, TEzAggregableObject* target)
{
    // The link is set through the target's reference instead of its ID, so a target that has no ID
    // yet can be linked too.
    object->PropertyChanged(QString::fromLatin1(link), *target->GetReference());
}

// Empties a link by giving it a Null ID; if Linked returns no object there is nothing to empty.
void Clear(TEzAggregableObject* object, const char* link)
{
    if (TEzAggregableObject* linked = object->Linked(link))
        linked->SetLinkedObjectID(Variant::Null());
}

// "Cannot Save. The "<field>" cannot be blank." asking to choose or to specify.
QString Blank(const QString& field, bool choose)
{
    // Combos ask the user to choose, edits to specify. Both %1 marks take the same field name.
    return choose ? QStringLiteral("Cannot Save. The \"%1\" cannot be blank.\r\nPlease choose a \"%1\"").arg(field)
                  : QStringLiteral("Cannot Save. The \"%1\" cannot be blank.\r\n Please specify a \"%1\"").arg(field);
}

// The "-" and "," keys do not reach a price edit.
class TNoMinusFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning true stops the event before the edit sees it; false lets it through. Only key
        // presses whose text is exactly one of the two characters are held back, so digits, the
        // decimal point and editing keys work as usual.
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        return text == QLatin1String("-") || text == QLatin1String(",");
    }
};

// noMinus is set for the sales price and the service rate but not for the purchase cost, whose
// sign is checked in TFramePerfomerInfo::Validate.
lw::ui::CurrencyEdit* NewMoneyEdit(QWidget* parent, const char* name, bool noMinus)
{
    auto* edit = new lw::ui::CurrencyEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(14);
    // The edit is the filter's parent, so Qt deletes the filter together with it.
    if (noMinus)
        edit->installEventFilter(new TNoMinusFilter(edit));
    return edit;
}

// Builds the combo without a collection. The owning frame attaches one later and has to detach it
// before the collection is released.
TEZComboBoxEx* NewAccountCombo(QWidget* parent, const char* name)
{
    auto* combo = new TEZComboBoxEx(parent);
    combo->setObjectName(QString::fromLatin1(name));
    SetupCombo(combo, {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"), QString(),
                       QStringLiteral("ParentAccount"), QStringLiteral("SubAccounts"), false});
    ColorByAccountType(combo, QStringLiteral("AccountType"));
    return combo;
}

// Fetches the chart of accounts and narrows it when a filter is given; an empty filter leaves it
// as fetched. The caller must keep the result for as long as a combo uses it, since the combos are
// given only a plain pointer.
IManage::TOwnedCollection Accounts(const QString& filter)
{
    IManage::TOwnedCollection accounts = Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts"));
    if (!filter.isEmpty()) {
        accounts->SetFilter(filter);
        accounts->ApplyFilter();
    }
    return accounts;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setFixedHeight(40);
    // Cuts the tail of the text after each change, so pasted text is limited too: 260 characters
    // become the first 255.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        if (memo->toPlainText().size() > 255) {
            // Without the block, setPlainText would emit textChanged and call this handler from
            // within itself.
            const QSignalBlocker block(memo);
            memo->setPlainText(memo->toPlainText().left(255));
        }
    });
    return memo;
}

}  // namespace

// Rebuilds the rows while keeping the user's choice. Row i stands for relation i, which
// ChosenRelation relies on, so the rows must not be sorted or skipped. With relations EA and BX
// and BX chosen at row 1, removing EA puts BX at row 0, and it stays chosen because it is found by
// its data, not by its row.
void RefillRelationCombo(QComboBox* combo, TEzAggregableObjectCollection* relations)
{
    const QVariant chosen = combo->currentData();
    // Clearing and refilling would otherwise report changes of the current row that the user did
    // not make.
    const QSignalBlocker block(combo);
    combo->clear();
    for (int i = 0; relations && i < relations->GetCount(); ++i) {
        TEzAggregableObject* relation = relations->GetItem(i);
        TEzAggregableObject* unit = relation->Linked("Uom");
        // A relation without a unit still gets a row, with empty text, so that row numbers and
        // relation indexes keep matching. With a unit, code EA and name Each give "EA, Each".
        const QString text = unit ? Property(unit, "Code")->GetAsString() + QStringLiteral(", ") + Property(unit, "Name")->GetAsString()
                                  : QString();
        // The relation's address is stored as a number and serves only for comparison in findData.
        // It is never turned back into a pointer, so an address left over from a removed relation
        // does no harm here.
        combo->addItem(text, QVariant::fromValue(quintptr(relation)));
    }
    // If nothing was chosen before, or the chosen relation is gone, the first row is taken; an
    // empty list gives -1, which the Validate methods refuse.
    const int index = chosen.isValid() ? combo->findData(chosen) : -1;
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

// Maps the current row back to its relation by index, so the combo has to be refilled whenever the
// relations change. No selection, no collection or a row beyond its end gives nullptr, which the
// Save methods take as "leave the link alone".
TEzAggregableObject* ChosenRelation(QComboBox* combo, TEzAggregableObjectCollection* relations)
{
    const int index = combo->currentIndex();
    return relations && index >= 0 && index < relations->GetCount() ? relations->GetItem(index) : nullptr;
}

// ---------------------------------------------------------------- TFramePerfomerInfo

TFramePerfomerInfo::TFramePerfomerInfo(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : TObjectEditFRame(owner, object, window)
{
    // The constructor only builds the controls. CreateEmbedded adds the collections and then fills
    // in the values.
    setObjectName(QStringLiteral("FramePerfomerInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* purchase = new QGroupBox(QStringLiteral("Purchase Information"), this);
    auto* p = new QFormLayout(purchase);
    PurchaseMemo = NewMemo(purchase, "PurchaseMemo");
    p->addRow(QStringLiteral("Description on Purc&hase Transaction:"), PurchaseMemo);
    PurchsaCostEdit = NewMoneyEdit(purchase, "PurchsaCostEdit", false);
    p->addRow(QStringLiteral("&Cost (per smallest UOM):"), PurchsaCostEdit);
    // The caption fits an inventory item; the service frame replaces it through
    // SETACOOUNTNAMELABEL.
    lblAccount = new QLabel(QStringLiteral("COGS Acc&ount:"), purchase);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    cbPurchAccount = NewAccountCombo(purchase, "cbPurchAccount");
    p->addRow(lblAccount, cbPurchAccount);
    cbPreferredVendor = new TEZComboBoxEx(purchase);
    cbPreferredVendor->setObjectName(QStringLiteral("cbPreferredVendor"));
    SetupCombo(cbPreferredVendor, {{QStringLiteral("Person.Number"), QStringLiteral("Person.Name")}, QStringLiteral("Person.Number"), QString(), QString(),
                                   QString(), false});
    cbPreferredVendor->EZCollectionSettings().SetSorted(false);
    p->addRow(QStringLiteral("Preferred &Vendor:"), cbPreferredVendor);
    cbPurchaseUomRelation = new QComboBox(purchase);
    cbPurchaseUomRelation->setObjectName(QStringLiteral("cbPurchaseUomRelation"));
    p->addRow(QStringLiteral("Pu&rchase Uom:"), cbPurchaseUomRelation);
    layout->addWidget(purchase);
    auto* sales = new QGroupBox(QStringLiteral("Sales Information"), this);
    auto* s = new QFormLayout(sales);
    SellMemo = NewMemo(sales, "SellMemo");
    s->addRow(QStringLiteral("Descri&ption on Sales Transaction:"), SellMemo);
    SellPriceEdit = NewMoneyEdit(sales, "SellPriceEdit", true);
    s->addRow(QStringLiteral("Sa&les Price (per smallest UOM):"), SellPriceEdit);
    cbSellAccount = NewAccountCombo(sales, "cbSellAccount");
    s->addRow(QStringLiteral("&Income Account:"), cbSellAccount);
    cbSellUomRelation = new QComboBox(sales);
    cbSellUomRelation->setObjectName(QStringLiteral("cbSellUomRelation"));
    s->addRow(QStringLiteral("S&ell Uom:"), cbSellUomRelation);
    layout->addWidget(sales);
}

TFramePerfomerInfo::~TFramePerfomerInfo()
{
    // The combos are child widgets and outlive this class's members during destruction, so each
    // must let go of its collection before the members are released.
    cbPurchAccount->SetCollection(nullptr);
    cbSellAccount->SetCollection(nullptr);
    cbPreferredVendor->SetCollection(nullptr);
}

// Builds the frame inside a host group box, which becomes its parent and so deletes it, and which
// must already have a layout. The relations are only borrowed from the caller and have to outlive
// the frame. Note the order of the two account types: sales first, then purchase.
TFramePerfomerInfo* TFramePerfomerInfo::CreateEmbedded(QGroupBox* host, TEzAggregableObject* object,
                                                       TEzAggregableObjectCollection* relations, const QString& salesType,
                                                       const QString& purchaseType, IItemWindow* window)
{
    auto* frame = new TFramePerfomerInfo(host, object, window);
    host->layout()->addWidget(frame);
    frame->FRelations = relations;
    // The type goes into the filter text as it is: "X" gives AccountType='X' and Status>=1.
    frame->FPurchaseAccounts = Accounts(QStringLiteral("AccountType='") + purchaseType + QStringLiteral("' and Status>=1"));
    frame->FSellAccounts = Accounts(QStringLiteral("AccountType= '") + salesType + QStringLiteral("' and Status>=1"));
    frame->FVendors = Manage()->GetCollection(QStringLiteral("collections.ActivVendors"));
    frame->cbPurchAccount->SetCollection(frame->FPurchaseAccounts.get());
    frame->cbSellAccount->SetCollection(frame->FSellAccounts.get());
    frame->cbPreferredVendor->SetCollection(frame->FVendors.get());
    // Comes last because Fill selects accounts and vendor by ID in the collections attached above
    // and reads FRelations for the unit rows.
    frame->Fill();
    return frame;
}

// Copies the stored data into the controls. A link without an ID leaves its account or vendor
// combo as it is, so defaults selected by the surrounding frame survive a later REFILL, while
// memos, amounts and units are set anew.
void TFramePerfomerInfo::Fill()
{
    TEzAggregableObject* info = EditableObject();
    PurchaseMemo->setPlainText(Property(info, "PurchaseDescription")->GetAsString());
    SellMemo->setPlainText(Property(info, "SellDescription")->GetAsString());
    const bool stored = HasID(info);
    const Variant cost = Property(info, "PurchaseCost")->GetValue();
    const Variant price = Property(info, "SellPrice")->GetValue();
    // An object that is not stored yet shows zero whatever the property holds, and so does a Null
    // amount. Validate then refuses the cost until the user enters one above zero.
    PurchsaCostEdit->SetValue(!stored || cost.IsEmptyOrNull() ? lw::Currency() : cost.ToCurrency());
    SellPriceEdit->SetValue(!stored || price.IsEmptyOrNull() ? lw::Currency() : price.ToCurrency());
    // Dropping the selection first makes the refill below start at the first row instead of
    // carrying over an earlier choice.
    cbPurchaseUomRelation->setCurrentIndex(-1);
    cbSellUomRelation->setCurrentIndex(-1);
    RefillRelationCombo(cbPurchaseUomRelation, FRelations);
    RefillRelationCombo(cbSellUomRelation, FRelations);
    if (TEzAggregableObject* account = info->Linked("PurchaseAccount"); HasID(account))
        SetComboValue(cbPurchAccount, account->GetObjectID());
    if (TEzAggregableObject* account = info->Linked("SellAccount"); HasID(account))
        SetComboValue(cbSellAccount, account->GetObjectID());
    if (TEzAggregableObject* vendor = info->Linked("PreferredVendor"); HasID(vendor))
        SetComboValue(cbPreferredVendor, vendor->GetObjectID());
    // Compares IDs, not addresses, because the linked relation need not be the same object in
    // memory as the one in FRelations. A link without an ID, or one that is not found, leaves the
    // first row selected.
    const auto selectRelation = [&](QComboBox* combo, const char* link) {
        TEzAggregableObject* relation = info->Linked(link);
        for (int i = 0; HasID(relation) && FRelations && i < FRelations->GetCount(); ++i)
            if (FRelations->GetItem(i)->GetObjectID().Equals(relation->GetObjectID()))
                combo->setCurrentIndex(i);
    };
    selectRelation(cbPurchaseUomRelation, "PurchaseUomRelation");
    selectRelation(cbSellUomRelation, "SellUomRelation");
}

void TFramePerfomerInfo::HandleMessage(const QString& name, TMessageParams& params)
{
    if (name == QLatin1String("SETACOOUNTNAMELABEL"))
        lblAccount->setText(params.Text1);
    else if (name == QLatin1String("REFILL"))
        Fill();
    else if (name == QLatin1String("REFRESHUOMRELATION")) {
        // Sent after the item's units change; the refill keeps each choice whose relation still
        // exists.
        RefillRelationCombo(cbPurchaseUomRelation, FRelations);
        RefillRelationCombo(cbSellUomRelation, FRelations);
    }
}

// Checks the fields in their order on the form and stops at the first fault, by exception, so the
// method never returns false. The cost must be above zero, while the sales price may be zero: a
// cost of 0 is refused, a price of 0 passes, and -1 is refused for both.
bool TFramePerfomerInfo::Validate()
{
    // Moves the focus to the faulty control and throws, so it does not return and the checks after
    // it can rely on the earlier ones. Blank or wrong amounts raise EValidationException, missing
    // choices lw::Exception; a caller has to deal with both.
    const auto refuse = [](QWidget* focus, const QString& text, bool validation) {
        focus->setFocus();
        if (validation)
            throw EValidationException(text);
        throw lw::Exception(text);
    };
    // Blank text is tested before the value, so that an empty edit is reported as blank and not as
    // zero.
    if (PurchsaCostEdit->text().trimmed().isEmpty())
        refuse(PurchsaCostEdit, Blank(QStringLiteral("Cost"), false), true);
    if (PurchsaCostEdit->Value() == lw::Currency())
        refuse(PurchsaCostEdit, QStringLiteral("Cannot Save. The \"Cost\" cannot be zero.\r\n Please specify a \"Cost\""), true);
    if (PurchsaCostEdit->Value() < lw::Currency())
        refuse(PurchsaCostEdit, QStringLiteral("Cannot Save. The \"Cost\" cannot be less than zero.\r\n Please specify a \"Cost\""), true);
    if (GetComboValue(cbPurchAccount).IsEmptyOrNull())
        refuse(cbPurchAccount, Blank(QStringLiteral("Account"), true), false);
    if (GetComboValue(cbPreferredVendor).IsEmptyOrNull())
        refuse(cbPreferredVendor, Blank(QStringLiteral("Prefered Vendor"), true), false);
    if (cbPurchaseUomRelation->currentIndex() < 0)
        refuse(cbPurchaseUomRelation, Blank(QStringLiteral("Purchase Uom"), true), false);
    if (SellPriceEdit->text().trimmed().isEmpty())
        refuse(SellPriceEdit, Blank(QStringLiteral("Sales Price"), false), true);
    if (SellPriceEdit->Value() < lw::Currency())
        refuse(SellPriceEdit,
               QStringLiteral("Cannot Save. The \"Sales Price\" cannot be less than zero.\r\n Please specify a \"Sales Price\""), true);
    if (GetComboValue(cbSellAccount).IsEmptyOrNull())
        refuse(cbSellAccount, Blank(QStringLiteral("Income Account"), true), false);
    if (cbSellUomRelation->currentIndex() < 0)
        refuse(cbSellUomRelation, Blank(QStringLiteral("Sell Uom"), true), false);
    return true;
}

// Writes the controls back without checking them, so Validate has to run first; the service and
// inventory frames call it just before.
bool TFramePerfomerInfo::Save()
{
    TEzAggregableObject* info = EditableObject();
    Property(info, "PurchaseCost")->SetValue(PurchsaCostEdit->Value());
    Property(info, "PurchaseDescription")->SetValue(PurchaseMemo->toPlainText());
    Property(info, "SellDescription")->SetValue(SellMemo->toPlainText());
    Property(info, "SellPrice")->SetValue(SellPriceEdit->Value());
    // Units are linked through PointAt, as a relation added in the same session may have no ID
    // yet. Accounts and vendor come from collections and are linked by ID.
    if (TEzAggregableObject* relation = ChosenRelation(cbPurchaseUomRelation, FRelations))
        PointAt(info, "PurchaseUomRelation", relation);
    if (TEzAggregableObject* relation = ChosenRelation(cbSellUomRelation, FRelations))
        PointAt(info, "SellUomRelation", relation);
    // An empty choice leaves the stored link as it is instead of clearing it; the same holds for
    // the vendor and the sales account.
    if (const Variant id = GetComboValue(cbPurchAccount); !id.IsEmptyOrNull())
        info->Linked("PurchaseAccount")->SetLinkedObjectID(id);
    if (const Variant id = GetComboValue(cbPreferredVendor); !id.IsEmptyOrNull())
        info->Linked("PreferredVendor")->SetLinkedObjectID(id);
    if (const Variant id = GetComboValue(cbSellAccount); !id.IsEmptyOrNull())
        info->Linked("SellAccount")->SetLinkedObjectID(id);
    return true;
}

// ---------------------------------------------------------------- TFrameCDEServiceItem

TFrameCDEServiceItem::TFrameCDEServiceItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : TObjectEditFRame(owner, object, window)
{
    setObjectName(QStringLiteral("FrameCDEServiceItem"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    Group = new QGroupBox(QStringLiteral("Service Information"), this);
    auto* group = new QVBoxLayout(Group);
    outer->addWidget(Group);
    auto* ratePanel = new QWidget(Group);
    ratePanel->setObjectName(QStringLiteral("RatePanel"));
    auto* rate = new QVBoxLayout(ratePanel);
    rate->setContentsMargins(0, 0, 0, 0);
    cbPerfomer = new QCheckBox(QStringLiteral("&This Service is Perfomed by the 3rd Party"), ratePanel);
    cbPerfomer->setObjectName(QStringLiteral("cbPerfomer"));
    rate->addWidget(cbPerfomer);
    group->addWidget(ratePanel);
    AccountPanel = new QWidget(Group);
    AccountPanel->setObjectName(QStringLiteral("AccountPanel"));
    auto* account = new QFormLayout(AccountPanel);
    account->setContentsMargins(0, 0, 0, 0);
    cbAccount = NewAccountCombo(AccountPanel, "cbAccount");
    account->addRow(QStringLiteral("&Account:"), cbAccount);
    RateEdit = NewMoneyEdit(AccountPanel, "RateEdit", true);
    account->addRow(QStringLiteral("&Rate:"), RateEdit);
    chboxIsTaxable = new QCheckBox(QStringLiteral("Is Ta&xable"), AccountPanel);
    chboxIsTaxable->setObjectName(QStringLiteral("chboxIsTaxable"));
    account->addRow(QString(), chboxIsTaxable);
    group->addWidget(AccountPanel);
    // clicked is emitted only for the user's own clicks, not for setChecked, so Fill can set the
    // box without starting the handler and arranges the panels itself.
    connect(cbPerfomer, &QCheckBox::clicked, this, &TFrameCDEServiceItem::cbPerfomerClick);
    Fill();
}

TFrameCDEServiceItem::~TFrameCDEServiceItem()
{
    // The combo is deleted after FAccounts, so it must give up its pointer first.
    cbAccount->SetCollection(nullptr);
}

// Sets up the frame for one of two ways to price a service: an account with a rate, or the
// embedded purchase and sales frame. A stored PerformerInfo decides for the second and is looked
// at before Account. The embedded frame is built in either case, so that ticking the box only has
// to show it.
void TFrameCDEServiceItem::Fill()
{
    TEzAggregableObject* service = EditableObject();
    const Variant taxable = Property(service, "IsTaxable")->GetValue();
    // A Null flag leaves the box as it stands.
    if (!taxable.IsEmptyOrNull())
        chboxIsTaxable->setChecked(taxable.ToBool());
    // The assignment below releases the previous collection on a REFILL, so the combo has to let
    // go of it beforehand.
    cbAccount->SetCollection(nullptr);
    FAccounts = Accounts(QStringLiteral("Status>=1"));
    cbAccount->SetCollection(FAccounts.get());
    // The units belong to the parent item, not to the service. Without a parent there are no
    // relations, and the unit combos of the embedded frame stay empty.
    TEzAggregableObject* parent = service->Linked("$Parent");
    TEzAggregableObjectCollection* relations = parent ? Property(parent, "UomRelations")->GetAsCollection() : nullptr;
    // Each Fill builds a new embedded frame, and the old one would otherwise remain in the group
    // box. Pointers to the old frame or its controls are invalid after a REFILL.
    delete Perfomer;
    Perfomer = TFramePerfomerInfo::CreateEmbedded(Group, service->Linked("PerformerInfo"), relations, QStringLiteral("I"),
                                                  QStringLiteral("X"), Window());
    Perfomer->hide();
    const bool isNew = !HasID(service);
    // Preselects the company's default accounts in the embedded frame, so they are ready if the
    // user ticks the box. This is done for a new service and for one that so far has only an
    // account.
    const auto selectDefaults = [this] {
        SetComboValue(Perfomer->cbPurchAccount, CompanyDefaultAccount(QStringLiteral("Expense")));
        SetComboValue(Perfomer->cbSellAccount, CompanyDefaultAccount(QStringLiteral("Sales Income")));
    };
    if (isNew) {
        cbPerfomer->setChecked(false);
        AccountPanel->show();
        RateEdit->SetValue(lw::Currency());
        selectDefaults();
    } else if (HasID(service->Linked("PerformerInfo"))) {
        cbPerfomer->setChecked(true);
        AccountPanel->hide();
        Perfomer->show();
    } else if (HasID(service->Linked("Account"))) {
        const Variant rate = Property(service, "Rate")->GetValue();
        RateEdit->SetValue(rate.IsEmptyOrNull() ? lw::Currency() : rate.ToCurrency());
        cbPerfomer->setChecked(false);
        Perfomer->hide();
        SetComboValue(cbAccount, service->Linked("Account")->GetObjectID());
        selectDefaults();
    }
    // Hidden widgets take no room in a Qt layout, so the height is measured after the panels have
    // been shown or hidden. The window is fitted afterwards, once this frame has its new size.
    setFixedHeight(sizeHint().height());
    if (Window())
        Window()->FitHeight();
}

// Switches between the two panels on a click. Unticking the box also sets the rate to zero, so a
// rate entered earlier has to be typed again.
void TFrameCDEServiceItem::cbPerfomerClick()
{
    if (cbPerfomer->isChecked()) {
        AccountPanel->hide();
        Perfomer->show();
    } else {
        AccountPanel->show();
        Perfomer->hide();
        RateEdit->SetValue(lw::Currency());
    }
    setFixedHeight(sizeHint().height());
    Window()->FitHeight();
}

void TFrameCDEServiceItem::Load()
{
    // The embedded frame is built with the caption for an inventory item; for a service its
    // purchase account is an expense account. HandleMessage passes the message on to the embedded
    // frame.
    Broadcast(QStringLiteral("SETACOOUNTNAMELABEL"), QStringLiteral("Expense Acc&ount:"));
}

void TFrameCDEServiceItem::HandleMessage(const QString& name, TMessageParams& params)
{
    if (name == QLatin1String("REFILL"))
        Fill();
    // On REFILL this is already the frame that Fill has just built, so it is filled a second time.
    // The default accounts stay selected, since its Fill touches an account combo only when the
    // link has an ID.
    if (Perfomer)
        Perfomer->HandleMessage(name, params);
}

bool TFrameCDEServiceItem::Validate()
{
    // With the box ticked, only the embedded frame counts; the hidden account and rate are not
    // looked at.
    if (cbPerfomer->isChecked())
        return Perfomer->Validate();
    if (GetComboValue(cbAccount).IsEmptyOrNull()) {
        cbAccount->setFocus();
        throw EValidationException(Blank(QStringLiteral("Account"), true));
    }
    if (RateEdit->text().trimmed().isEmpty()) {
        RateEdit->setFocus();
        throw EValidationException(Blank(QStringLiteral("Rate"), false));
    }
    return true;
}

// Stores one way of pricing and clears the link of the other. Fill tells the two apart by which
// link has an ID, so leaving both set would bring the service back with the box ticked even after
// the user had unticked it.
bool TFrameCDEServiceItem::Save()
{
    TEzAggregableObject* service = EditableObject();
    Property(service, "IsTaxable")->SetValue(chboxIsTaxable->isChecked() ? 1 : 0);
    Property(service, "Rate")->SetValue(RateEdit->Value());
    if (cbPerfomer->isChecked()) {
        // Validate throws before anything is written to the performer data, and before the account
        // link is cleared.
        Perfomer->Validate();
        Perfomer->Save();
        Clear(service, "Account");
    } else {
        service->Linked("Account")->SetLinkedObjectID(GetComboValue(cbAccount));
        Clear(service, "PerformerInfo");
    }
    return true;
}

// ---------------------------------------------------------------- TFrameCDEInventoryItem

TFrameCDEInventoryItem::TFrameCDEInventoryItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : TObjectEditFRame(owner, object, window)
{
    setObjectName(QStringLiteral("FrameCDEInventoryItem"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    Group = new QGroupBox(QStringLiteral("Inventory Information"), this);
    auto* group = new QVBoxLayout(Group);
    outer->addWidget(Group);
    auto* top = new QWidget(Group);
    top->setObjectName(QStringLiteral("TopPanel"));
    auto* form = new QFormLayout(top);
    form->setContentsMargins(0, 0, 0, 0);
    UPCEdit = new QLineEdit(top);
    UPCEdit->setObjectName(QStringLiteral("UPCEdit"));
    UPCEdit->setMaxLength(16);
    form->addRow(QStringLiteral("&UPC:"), UPCEdit);
    cbInventory = new TEZComboBoxEx(top);
    cbInventory->setObjectName(QStringLiteral("cbInventory"));
    SetupCombo(cbInventory, {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("Description"), QString(),
                             QString(), QString(), false});
    ColorByAccountType(cbInventory, QStringLiteral("AccountType"));
    form->addRow(QStringLiteral("Inventory &Account:"), cbInventory);
    cbStockUOMRelation = new QComboBox(top);
    cbStockUOMRelation->setObjectName(QStringLiteral("cbStockUOMRelation"));
    form->addRow(QStringLiteral("Stoc&k Uom:"), cbStockUOMRelation);
    group->addWidget(top);

    TEzAggregableObject* inventory = object;
    UPCEdit->setText(Property(inventory, "UPC")->GetAsString());
    TEzAggregableObject* parent = inventory->Linked("$Parent");
    // Borrowed from the parent item and shared with the embedded frame, so the parent item has to
    // outlive both. Without a parent all unit combos stay empty and Validate refuses the item.
    FRelations = parent ? Property(parent, "UomRelations")->GetAsCollection() : nullptr;
    RefillRelationCombo(cbStockUOMRelation, FRelations);
    // Unlike the service frame, this one always shows its purchase and sales part, as an inventory
    // item has no other way to be priced here.
    Perfomer = TFramePerfomerInfo::CreateEmbedded(Group, inventory->Linked("PerformerInfo"), FRelations, QStringLiteral("I"),
                                                  QStringLiteral("S"), window);
    Perfomer->show();
    FAccounts = Accounts(QStringLiteral("AccountType='G' and Status>=1"));
    // Attached before any value is set, because SetComboValue below selects by ID among these
    // accounts.
    cbInventory->SetCollection(FAccounts.get());
    // Only a new item gets default purchase and sales accounts; for a stored one, whatever
    // CreateEmbedded filled in stands.
    if (!HasID(inventory)) {
        SetComboValue(Perfomer->cbPurchAccount, CompanyDefaultAccount(QStringLiteral("COGS")));
        SetComboValue(Perfomer->cbSellAccount, CompanyDefaultAccount(QStringLiteral("Sales Income")));
    }
    TEzAggregableObject* account = inventory->Linked("InventoryAssetsAccount");
    // Here the default also applies to a stored item whose inventory account is missing, not just
    // to a new one.
    SetComboValue(cbInventory, HasID(account) ? account->GetObjectID() : CompanyDefaultAccount(QStringLiteral("Inventory Asset")));
    // Looks the stored unit up by ID, as the linked object need not be the one in FRelations. If
    // it has no ID or is not found, the first row chosen by the refill remains.
    if (TEzAggregableObject* stock = inventory->Linked("StockUomRelation"); HasID(stock))
        for (int i = 0; FRelations && i < FRelations->GetCount(); ++i)
            if (FRelations->GetItem(i)->GetObjectID().Equals(stock->GetObjectID()))
                cbStockUOMRelation->setCurrentIndex(i);
    setFixedHeight(sizeHint().height());
}

TFrameCDEInventoryItem::~TFrameCDEInventoryItem()
{
    // The combo is deleted after FAccounts, so it is detached while the collection still exists.
    cbInventory->SetCollection(nullptr);
}

void TFrameCDEInventoryItem::Load()
{
    Broadcast(QStringLiteral("SETACOOUNTNAMELABEL"), QStringLiteral("COGS Acc&ount:"));
}

void TFrameCDEInventoryItem::HandleMessage(const QString& name, TMessageParams& params)
{
    // The embedded frame gets every message first, which refreshes its own two unit combos. The
    // stock unit combo belongs to this frame and is refilled separately below.
    Perfomer->HandleMessage(name, params);
    if (name == QLatin1String("REFRESHUOMRELATION"))
        RefillRelationCombo(cbStockUOMRelation, FRelations);
}

// Checks this frame's own fields before the embedded frame's, so a missing inventory account or
// stock unit is reported ahead of any fault in cost or price. Faults arrive as exceptions with the
// focus already set.
bool TFrameCDEInventoryItem::Validate()
{
    if (GetComboValue(cbInventory).IsEmptyOrNull()) {
        cbInventory->setFocus();
        throw EValidationException(Blank(QStringLiteral("Inventory Account"), true));
    }
    if (cbStockUOMRelation->currentIndex() < 0) {
        cbStockUOMRelation->setFocus();
        throw EValidationException(Blank(QStringLiteral("Stock UOM"), true));
    }
    return Perfomer->Validate();
}

bool TFrameCDEInventoryItem::Save()
{
    TEzAggregableObject* inventory = EditableObject();
    Property(inventory, "UPC")->SetValue(UPCEdit->text());
    // Writes the combo's value even if it is empty, so this relies on Validate having refused an
    // empty inventory account.
    inventory->Linked("InventoryAssetsAccount")->SetLinkedObjectID(GetComboValue(cbInventory));
    // Linked by reference and not by ID, so that a unit relation that is not stored yet can serve
    // as the stock unit.
    if (TEzAggregableObject* relation = ChosenRelation(cbStockUOMRelation, FRelations))
        PointAt(inventory, "StockUomRelation", relation);
    // Checked again here, so bad cost or price input throws before the performer data is written;
    // the UPC, inventory account and stock unit are already set by then.
    Perfomer->Validate();
    Perfomer->Save();
    return true;
}

void RegisterPerformerFrames()
{
    // A frame made through the registry has only its controls. The service and inventory frames
    // use CreateEmbedded instead, which also supplies accounts, vendors and units.
    FrameRegistry::Register(QStringLiteral("TFramePerfomerInfo"), [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
        return new TFramePerfomerInfo(owner, object, window);
    });
    FrameRegistry::Register(QStringLiteral("TFrameCDEServiceItem"), [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
        return new TFrameCDEServiceItem(owner, object, window);
    });
    FrameRegistry::Register(QStringLiteral("TFrameCDEInventoryItem"),
                            [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
                                return new TFrameCDEInventoryItem(owner, object, window);
                            });
}
