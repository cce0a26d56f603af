/*
 * Builds and runs the customer editor dialog on top of TPersonEditor, which supplies the name,
 * address and terms controls that are laid out here beside the customer's own. The data is split
 * between two objects: EditedObject() holds the customer's own fields, Person() holds the links
 * for terms, account and master customer. LoadKind copies both objects into the controls and
 * WriteKind copies the controls back, so a new field needs a line in each. The tax code drives the
 * jurisdiction combo, and the credit limit box drives the amount field. CheckFields gathers the
 * current input into a plain value struct and lets CheckCustomer decide whether to refuse it.
 */
#include "masterdata/frmCustomer.h"

#include "masterdata/CustFields.h"

#include "controls/EZComboBoxEx.h"
#include "controls/EditHistoryButton.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "platform/ui/CurrencyEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TPersonEditor::TSpec CustomerSpec{"CDECustomer", "LWCustomerObject", "New Customer", "Edit Customer", "Customer Code",
                                        "Status=1", true};

// Accepts a null object and gives an empty string for it. Value and Flag below dereference the
// object directly, so their callers must pass a real one.
QString Text(TEzAggregableObject* object, const char* name)
{
    return object ? object->GetPropertyByName(QString::fromLatin1(name))->GetAsString() : QString();
}

Variant Value(TEzAggregableObject* object, const char* name)
{
    return object->GetPropertyByName(QString::fromLatin1(name))->GetValue();
}

// An unset property reads as false, and any non-zero integer as true, so a check box can be loaded
// without a separate null test.
bool Flag(TEzAggregableObject* object, const char* name)
{
    const Variant v = Value(object, name);
    return !v.IsEmptyOrNull() && v.ToInt() != 0;
}

QCheckBox* NewBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// The order matters: controls first, then layout, then collections, then signals, and loading
// last. The base constructor has already run, so controls such as PhoneEdit and Pages can be used
// here though they are not created here.
TfrmCustomer::TfrmCustomer(QWidget* owner, TEzAggregableObject* row) : TPersonEditor(owner, row, CustomerSpec)
{
    setObjectName(QStringLiteral("frmCustomer"));
    ActiveBox = NewBox(this, "StatusCheckBox", "Acti&ve");
    PhoneEdit->setMaxLength(14);
    FaxEdit->setMaxLength(14);
    cbMasterCustomer = NewCombo("cbMasterCustomer", {{QStringLiteral("Number"), QStringLiteral("Name")}, QStringLiteral("Number"),
                                                     QStringLiteral("$ClassName='CDECustomer' and Status=1"), QStringLiteral("ParentPerson"),
                                                     QStringLiteral("SubPersons"), true});
    UseAreaCheckBox = NewBox(this, "UseAreaCheckBox", "Us&e area code");
    CreditEdit = new lw::ui::CurrencyEdit(this);
    CreditEdit->setObjectName(QStringLiteral("CreditEdit"));
    CreditEdit->setMaxLength(12);
    CreditEdit->setAlignment(Qt::AlignRight);
    // Routes the field's key presses through eventFilter below, which drops the characters a limit
    // may not contain.
    CreditEdit->installEventFilter(this);
    SICEdit = NewEdit("SICEdit", 4);
    cbShipVia = NewCombo("cbShipVia", {{QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status =1"),
                                       {}, {}, true});
    ckbCreditLimit = NewBox(this, "ckbCreditLimit", "&Use Credit Limit");
    ckbUseCreditLock = NewBox(this, "ckbUseCreditLock", "Credit Loc&k");
    EINEdit = NewEdit("EINEdit", 11);
    POCheckBox = NewBox(this, "POCheckBox", "PO &Required ");
    cbUrisdiction = NewCombo("cbUrisdiction", {{QStringLiteral("PayableTo")}, QStringLiteral("PayableTo"), {}, {}, {}, false});
    cbAccount = NewCombo("cbAccount", {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
                                       QStringLiteral("AccountType='R' and Status =1"), {}, {}, false});
    ColorByAccountType(cbAccount, QStringLiteral("AccountType"));
    cbCustomerClass = NewCombo("cbCustomerClass", {{QStringLiteral("Code"), QStringLiteral("Description")}, QStringLiteral("Description"),
                                                   {}, {}, {}, true});
    cbTaxCode = NewCombo("cbTaxCode", {{QStringLiteral("Code"), QStringLiteral("Description")}, QStringLiteral("Code"),
                                       QStringLiteral("Status =1"), {}, {}, false});

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Custom&er:"), NameEdit);
    top->addRow(QStringLiteral("C&ode:"), NumberEdit);
    top->addRow(QStringLiteral("&Master Customer#:"), cbMasterCustomer);
    layout->addLayout(top);

    auto* info = new QWidget(Pages);
    auto* infoLayout = new QHBoxLayout(info);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("&First Name:"), FirstNameEdit);
    names->addRow(QStringLiteral("&Last Name:"), LastNameEdit);
    names->addRow(QStringLiteral("P&hone:"), PhoneEdit);
    names->addRow(QStringLiteral("Fa&x:"), FaxEdit);
    names->addRow(QString(), UseAreaCheckBox);
    infoLayout->addLayout(names, 1);
    auto* addressBox = new QGroupBox(QStringLiteral("Address Information:"), info);
    auto* address = new QFormLayout(addressBox);
    address->addRow(QStringLiteral("Add&ress:"), AddressMemo);
    address->addRow(QStringLiteral("C&ity:"), CityEdit);
    address->addRow(QStringLiteral("S&tate/Province:"), cbState);
    address->addRow(QStringLiteral("&Zip code:"), ZipEdit);
    address->addRow(QStringLiteral("Count&y:"), CountyEdit);
    address->addRow(QStringLiteral("Co&untry:"), cbCountry);
    infoLayout->addWidget(addressBox, 1);
    Pages->addTab(info, QStringLiteral("A&ddress Info"));

    FShipToPage = new QWidget(Pages);
    FShipToPage->setObjectName(QStringLiteral("ShipToPage"));
    // Constructing the layout with the page as its parent installs it and gives the page
    // ownership, so no pointer needs to be kept.
    new QVBoxLayout(FShipToPage);
    Pages->addTab(FShipToPage, QStringLiteral("&Ship To Records"));

    auto* credit = new QWidget(Pages);
    auto* creditForm = new QFormLayout(credit);
    creditForm->addRow(QStringLiteral("&Terms:"), cbTerm);
    creditForm->addRow(QStringLiteral("Credit &Limit:"), CreditEdit);
    creditForm->addRow(QStringLiteral("S&IC:"), SICEdit);
    creditForm->addRow(QStringLiteral("S&hip Via:"), cbShipVia);
    creditForm->addRow(QString(), ckbCreditLimit);
    creditForm->addRow(QString(), ckbUseCreditLock);
    Pages->addTab(credit, QStringLiteral("&Credit Information"));

    auto* options = new QWidget(Pages);
    auto* optionsLayout = new QHBoxLayout(options);
    auto* optionsForm = new QFormLayout;
    // The lambda reads the address when the button is clicked, so it opens what is typed at that
    // moment and not the loaded value.
    optionsForm->addRow(QStringLiteral("&Web address:"), WithButton(URLEdit, "URLButton", [this] { Manage()->OpenURL(URLEdit->text()); }));
    optionsForm->addRow(QStringLiteral("E-ma&il:"), WithButton(EMailEdit, "EMailButton", [this] { EMailClicked(3); }));
    optionsForm->addRow(QStringLiteral("EI&N:"), EINEdit);
    optionsForm->addRow(QString(), POCheckBox);
    optionsForm->addRow(QStringLiteral("Tax &Jurisdiction:"), cbUrisdiction);
    optionsForm->addRow(QStringLiteral("&Account:"), cbAccount);
    optionsForm->addRow(QStringLiteral("C&ustomer Class:"), cbCustomerClass);
    optionsForm->addRow(QStringLiteral("&Tax Code:"), cbTaxCode);
    optionsLayout->addLayout(optionsForm, 1);
    optionsLayout->addWidget(CustomFields, 1);
    Pages->addTab(options, QStringLiteral("O&ptions"));
    layout->addWidget(Pages, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ActiveBox);
    bottom->addWidget(EditHistoryButton);
    bottom->addStretch();
    bottom->addWidget(NewOkCancel(this, "btnOK"));
    layout->addLayout(bottom);

    // Each combo gets a plain pointer from get(), while the F member keeps ownership of the
    // collection. Replacing or releasing one of these members while the dialog is in use would
    // pull the list from under its combo.
    FMasters = Manage()->GetCollection(QStringLiteral("CDEPerson"));
    cbMasterCustomer->SetCollection(FMasters.get());
    FShipVias = Manage()->GetCollection(QStringLiteral("CDEShipVia"));
    cbShipVia->SetCollection(FShipVias.get());
    FJurisdictions = Manage()->GetCollection(QStringLiteral("collections.ActiveTaxJurisdictions"));
    cbUrisdiction->SetCollection(FJurisdictions.get());
    FAccounts = Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts"));
    cbAccount->SetCollection(FAccounts.get());
    FClasses = Manage()->GetCollection(QStringLiteral("CDECustomerClass"));
    cbCustomerClass->SetCollection(FClasses.get());
    FTaxCodes = Manage()->GetCollection(QStringLiteral("CDETaxCode"));
    cbTaxCode->SetCollection(FTaxCodes.get());
    // These connections exist before LoadObject runs, so setting values during loading can trigger
    // the handlers. LoadKind blocks the signals of the two combos where that matters.
    connect(cbTaxCode, &TEZComboBoxEx::Changed, this, &TfrmCustomer::TaxCodeChanged);
    connect(ckbCreditLimit, &QCheckBox::toggled, this, &TfrmCustomer::UpdateCreditEdit);
    connect(cbMasterCustomer, &TEZComboBoxEx::Changed, this, &TfrmCustomer::MasterChanged);
    Pages->setCurrentIndex(0);
    // Loading has to wait until this point because LoadKind writes to the controls made above and
    // selects entries in combos that need their collections first.
    LoadObject();
    setFixedSize(700, 480);
    CenterOnMainWindow();
}

// Combos are set only where a value is stored. The tax code must be handled before the
// jurisdiction, because it decides whether a jurisdiction can be selected at all.
void TfrmCustomer::LoadKind()
{
    TEzAggregableObject* customer = EditedObject();
    TEzAggregableObject* person = Person();
    EINEdit->setText(Text(customer, "EIN"));
    const Variant limit = Value(customer, "CreditLimit");
    CreditEdit->SetValue(limit.IsEmptyOrNull() ? lw::Currency() : limit.ToCurrency());
    SICEdit->setText(Text(customer, "SIC"));
    POCheckBox->setChecked(Flag(customer, "PORequired"));
    UseAreaCheckBox->setChecked(Flag(customer, "UseAreaCode"));
    ckbCreditLimit->setChecked(Flag(customer, "UseCreditLimit"));
    ckbUseCreditLock->setChecked(Flag(customer, "UseCreditLock"));
    {
        // Without the block, selecting the stored master would run MasterChanged and its check
        // before FPreviousMaster has been set for this record.
        QSignalBlocker block(cbMasterCustomer);
        const Variant master = Value(person, "ParentPersonID");
        if (!master.IsEmptyOrNull())
            SetComboValue(cbMasterCustomer, master);
    }
    // Taken after the stored master is selected, so MasterChanged has the loaded choice to pass on
    // as the previous one.
    FPreviousMaster = GetComboValue(cbMasterCustomer);
    const Variant account = Value(person, "AccountID");
    if (!account.IsEmptyOrNull())
        SetComboValue(cbAccount, account);
    const Variant shipVia = Value(customer, "ShipViaID");
    if (!shipVia.IsEmptyOrNull())
        SetComboValue(cbShipVia, shipVia);
    const Variant customerClass = Value(customer, "CustomerClassID");
    if (!customerClass.IsEmptyOrNull())
        SetComboValue(cbCustomerClass, customerClass);
    const Variant taxCode = Value(customer, "TaxCodeID");
    {
        // The signal is held back so that TaxCodeChanged runs once, through the direct call below,
        // whether or not the index really changes here.
        QSignalBlocker block(cbTaxCode);
        if (taxCode.IsEmptyOrNull()) {
            // A customer without a tax code is shown with the first entry of the list. WriteKind
            // stores whatever is selected, so saving without touching the combo gives the customer
            // that code.
            if (cbTaxCode->count() > 0)
                cbTaxCode->setCurrentIndex(0);
        } else {
            SetComboValue(cbTaxCode, taxCode);
        }
    }
    TaxCodeChanged();
    const Variant jurisdiction = Value(customer, "TaxJurisdictionID");
    // TaxCodeChanged has just enabled or disabled this combo. With a non-taxable code a stored
    // jurisdiction is left unselected, and the next save clears it.
    if (cbUrisdiction->isEnabled() && !jurisdiction.IsEmptyOrNull())
        SetComboValue(cbUrisdiction, jurisdiction);
    // The toggled signal fires only on a real change. Loading false into an unchecked box emits
    // nothing, so the enabled state is set here directly.
    UpdateCreditEdit();
    // An object without an ID starts with a zero limit, whatever its CreditLimit property held
    // when it was read above.
    if (customer->GetObjectID().IsEmptyOrNull())
        CreditEdit->SetValue(lw::Currency());
}

// Looks up the chosen code's IsTaxable property and enables the jurisdiction combo to match. With
// no code selected it returns early and leaves the combo as it was.
void TfrmCustomer::TaxCodeChanged()
{
    const Variant id = GetComboValue(cbTaxCode);
    if (id.IsEmptyOrNull())
        return;
    auto code = TEzAggregableObject::Create(Provider(), QStringLiteral("CDETaxCode"));
    code->SetObjectID(id);
    const Variant taxable = Value(code.get(), "IsTaxable");
    const bool isTaxable = !taxable.IsEmptyOrNull() && taxable.ToBool();
    // The selection is dropped as well as disabled, because CheckFields and WriteKind read the
    // combo's value even when it is disabled. Switching back to a taxable code does not bring the
    // old choice back.
    if (!isTaxable)
        cbUrisdiction->setCurrentIndex(-1);
    cbUrisdiction->setEnabled(isTaxable);
}

// Disabling the field keeps its amount. If 500 is entered and the box is then unchecked, WriteKind
// still stores 500, with UseCreditLimit false.
void TfrmCustomer::UpdateCreditEdit()
{
    CreditEdit->setEnabled(ckbCreditLimit->isChecked());
}

// The person is passed and not the customer, since the ParentPerson link is stored on the person.
void TfrmCustomer::MasterChanged()
{
    GuardParent(cbMasterCustomer, FPreviousMaster, QStringLiteral("CheckCyclicPerson"),
                QStringLiteral("You cannot choose this Master Customer"), Person());
}

// No negative limits and no group separators typed.
bool TfrmCustomer::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key before the field sees it. Other keys and other watched
    // objects go on to the base class filter.
    if (watched == CreditEdit && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == QLatin1String("-") || text == QLatin1String(","))
            return true;
    }
    return TPersonEditor::eventFilter(watched, event);
}

void TfrmCustomer::Validate()
{
    TPersonEditor::Validate();
    // This editor advances its generator before the code is tested.
    AdvanceGenerator();
}

void TfrmCustomer::CheckFields()
{
    TCustomerValues values;
    // Assigning through a base reference fills just the TPersonValues part of the struct; the
    // customer's own fields follow below.
    static_cast<TPersonValues&>(values) = PersonValues();
    // The limit is passed as the typed text, not as the parsed currency that WriteKind stores, so
    // the check sees exactly what was entered.
    values.CreditLimit = CreditEdit->text();
    values.HasAccount = !GetComboValue(cbAccount).IsEmptyOrNull();
    values.HasTaxCode = !GetComboValue(cbTaxCode).IsEmptyOrNull();
    values.JurisdictionEnabled = cbUrisdiction->isEnabled();
    values.HasJurisdiction = !GetComboValue(cbUrisdiction).IsEmptyOrNull();
    if (const auto refusal = CheckCustomer(values))
        RefuseWith(*refusal);
}

// Plain values are set by property name on the customer, while references go through SetLink on
// whichever object holds them. Passing the wrong one of the two would address a different object's
// link.
void TfrmCustomer::WriteKind()
{
    TEzAggregableObject* customer = EditedObject();
    TEzAggregableObject* person = Person();
    const auto set = [customer](const char* name, const Variant& value) {
        customer->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
    };
    set("EIN", Stored(EINEdit));
    set("SIC", Stored(SICEdit));
    set("CreditLimit", CreditEdit->Value());
    set("UseAreaCode", UseAreaCheckBox->isChecked());
    set("UseCreditLimit", ckbCreditLimit->isChecked());
    set("UseCreditLock", ckbUseCreditLock->isChecked());
    set("PORequired", POCheckBox->isChecked());
    // Both index -1 (nothing selected) and index 0 store Null; index 3, for example, stores that
    // entry's value. The ship via and master customer combos follow the same rule.
    SetLink(person, "Terms", cbTerm->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbTerm));
    SetLink(customer, "ShipVia", cbShipVia->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbShipVia));
    const Variant account = GetComboValue(cbAccount);
    // An empty account combo leaves the existing link alone, unlike the terms above, so an account
    // can be replaced here but not removed.
    if (!account.IsEmptyOrNull())
        SetLink(person, "Account", account);
    // A jurisdiction cleared by a non-taxable code is cleared in the database too.
    SetLink(customer, "TaxJurisdiction", GetComboValue(cbUrisdiction));
    SetLink(person, "ParentPerson", cbMasterCustomer->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbMasterCustomer));
    // Index 0 counts as a real choice here, in contrast to the combos tested with "< 1". With
    // nothing selected the stored class stays as it is.
    if (cbCustomerClass->currentIndex() >= 0)
        SetLink(customer, "CustomerClass", GetComboValue(cbCustomerClass));
    SetLink(customer, "TaxCode", GetComboValue(cbTaxCode));
}

void TfrmCustomer::CheckUniqueness()
{
    CheckNumber(QStringLiteral("Cannot Save. The \"Code\" is already exists.\r\nPlease specify a new \"Code\""));
}
