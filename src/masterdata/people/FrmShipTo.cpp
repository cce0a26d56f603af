/*
 * Edits a copy of one ship-to and hands the accepted input back to the customer's record. The
 * constructor arranges the widgets inherited from the person editor, adds the tax combos, and then
 * fills everything either from the owner's prefill or from the copy. The checks and the code test
 * work on the copy, and Store writes nothing. TakeInto later reads the same widgets again and
 * writes them into the customer's record, so the dialog must still exist at that point.
 */
#include "masterdata/people/FrmShipTo.h"

#include "masterdata/company/CustFields.h"
#include "masterdata/people/ShipToOwner.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The status condition ends up in the filter of the state list, which CountryChanged builds.
const TPersonEditor::TSpec ShipToSpec{"CDEShipTo", "FShipTo", "New Ship To", "Edit Ship To", "Ship to Code", "Status>=1", true};

}  // namespace

TFrmShipTo::TFrmShipTo(QWidget* parent, IShipToOwner& owner, bool isNew, TEzAggregableObject* shipTo)
    : TPersonEditor(parent, nullptr, ShipToSpec), FOwner(owner)
{
    setObjectName(QStringLiteral("FrmShipTo"));
    if (shipTo)
        EditCopyOf(*shipTo, isNew);
    // The base set a caption while it was given no row, so it is set again here from isNew.
    setWindowTitle(QString::fromLatin1(isNew ? ShipToSpec.NewCaption : ShipToSpec.EditCaption));
    // A ship-to has no pages, terms or custom fields of its own.
    delete CustomFields;
    // Must be null after the delete: the base tests this pointer before it uses the custom fields,
    // for example in Validate.
    CustomFields = nullptr;
    cbTerm->hide();
    Pages->hide();
    DiscontinuedCheckBox = new QCheckBox(QStringLiteral("Acti&ve"), this);
    DiscontinuedCheckBox->setObjectName(QStringLiteral("DiscontinuedCheckBox"));
    // Has to be set before AddBottomRow, which puts ActiveBox into the layout.
    ActiveBox = DiscontinuedCheckBox;
    cbTaxCode = NewCombo("cbTaxCode", {{QStringLiteral("Code"), QStringLiteral("Description")}, QStringLiteral("Code"),
                                       QStringLiteral("Status =1"), {}, {}, false});
    cbUrisdiction = NewCombo("cbUrisdiction", {{QStringLiteral("PayableTo")}, QStringLiteral("PayableTo"), {}, {}, {}, false});
    // Countries not retired (Status 1 and above), unlike the customer's own list.
    cbCountry->SetCollection(nullptr);
    // Replaces the base's "Status=1": a country with status 2 is listed here but not there.
    cbCountry->EZCollectionSettings().SetFilterStr(QStringLiteral("Status>=1"));
    cbCountry->SetCollection(FCountries.get());

    auto* layout = new QVBoxLayout(this);
    AddNameRows(layout, QStringLiteral("Ship To:"), QStringLiteral("&Code:"));
    auto* middle = new QHBoxLayout;
    auto* contact = NewContactForm(QStringLiteral("&Phone:"), QStringLiteral("F&ax:"));
    // Page -1 tells the e-mail check not to turn a page, as the page control is hidden here.
    contact->addRow(QStringLiteral("&E-mail:"), WithButton(EMailEdit, "EMailButton", [this] { EMailClicked(-1); }));
    contact->addRow(QStringLiteral("&Web address:"), WithButton(URLEdit, "URLButton", [this] { Manage()->OpenURL(URLEdit->text()); }));
    contact->addRow(QStringLiteral("&Tax Code:"), cbTaxCode);
    contact->addRow(QStringLiteral("Tax &Juris.:"), cbUrisdiction);
    middle->addLayout(contact, 1);
    middle->addWidget(AddressInformation(this, QStringLiteral("Addre&ss:")), 1);
    layout->addLayout(middle, 1);
    AddBottomRow(layout);   // ActiveBox is DiscontinuedCheckBox

    FJurisdictions = Manage()->GetCollection(QStringLiteral("CDETaxJurisdiction"));
    cbUrisdiction->SetCollection(FJurisdictions.get());
    // At this point the history button works on the copy; TakeInto attaches it to the customer's
    // record.
    EditHistoryButton->AttachObject(EditedObject());
    EditHistoryButton->RecordEdit(Manage()->UserName());
    FTaxCodes = Manage()->GetCollection(QStringLiteral("CDETaxCode"));
    cbTaxCode->SetCollection(FTaxCodes.get());
    connect(cbTaxCode, &TEZComboBoxEx::Changed, this, &TFrmShipTo::TaxCodeChanged);
    if (isNew)
        PrefillFromCustomer();
    else
        LoadShipTo();
    setFixedSize(640, 340);
    CenterOnMainWindow();
}

// A state without a country is ignored, because the state list is built from the country.
// CountryChanged is called directly so that the list is filled before the state is looked up in
// it.
void TFrmShipTo::SelectCountryAndState(const Variant& country, const Variant& state)
{
    if (country.IsEmptyOrNull())
        return;
    SetComboValue(cbCountry, country);
    CountryChanged(cbCountry, cbState, FStates);
    if (!state.IsEmptyOrNull())
        SetComboValue(cbState, state);
}

// A new record starts from the customer window's current input (not its code).
void TFrmShipTo::PrefillFromCustomer()
{
    // Only a ship-to without an id takes a code. Validate tests the same condition before it moves
    // the generator on.
    if (EditedObject()->GetObjectID().IsEmptyOrNull())
        TakeNextCode();
    const TShipToPrefill from = FOwner.ShipToPrefill();
    NameEdit->setText(from.Name);
    FirstNameEdit->setText(from.FirstName);
    LastNameEdit->setText(from.LastName);
    PhoneEdit->setText(from.Phone);
    FaxEdit->setText(from.Fax);
    URLEdit->setText(from.URL);
    EMailEdit->setText(from.EMail);
    CityEdit->setText(from.City);
    ZipEdit->setText(from.Zip);
    CountyEdit->setText(from.County);
    AddressMemo->setPlainText(from.Address);
    DiscontinuedCheckBox->setChecked(true);
    SelectCountryAndState(from.Country, from.State);
    {
        // Keeps the selection from running TaxCodeChanged through the signal; it is called once
        // below, after the jurisdiction is set.
        QSignalBlocker block(cbTaxCode);
        if (!from.TaxCode.IsEmptyOrNull())
            SetComboValue(cbTaxCode, from.TaxCode);
    }
    if (!from.Jurisdiction.IsEmptyOrNull())
        SetComboValue(cbUrisdiction, from.Jurisdiction);
    // Runs after both combos are filled, so a jurisdiction taken over with a code that is not
    // taxable is cleared again.
    TaxCodeChanged();
}

void TFrmShipTo::LoadShipTo()
{
    TEzAggregableObject* shipTo = EditedObject();
    const Variant status = shipTo->Value("Status");
    // Ticked for a record without an id and for any status other than 0; an empty status on a
    // stored record leaves it clear. A status of 2 shows as ticked, and WriteTo then writes 1.
    DiscontinuedCheckBox->setChecked(shipTo->GetObjectID().IsEmptyOrNull() || (!status.IsEmptyOrNull() && status.ToInt() != 0));
    LoadPerson(Person());
    TEzAggregableObject* address = Address();
    LoadAddress(address);
    const Variant jurisdiction = shipTo->Value("TaxJurisdictionID");
    if (!jurisdiction.IsEmptyOrNull())
        SetComboValue(cbUrisdiction, jurisdiction);
    SelectCountryOf(address, cbCountry, cbState);
    const Variant taxCode = shipTo->Value("TaxCodeID");
    if (!taxCode.IsEmptyOrNull()) {
        QSignalBlocker block(cbTaxCode);
        SetComboValue(cbTaxCode, taxCode);
    }
    // Needed even when the record has no tax code, since this call is what disables the
    // jurisdiction combo.
    TaxCodeChanged();
}

// Only a taxable code takes a jurisdiction; none selected takes none either.
void TFrmShipTo::TaxCodeChanged()
{
    // A temporary tax code object is pointed at the chosen id just to read its flag. With no id
    // the flag is not read and the code counts as not taxable.
    auto code = TEzAggregableObject::Create(Provider(), QStringLiteral("CDETaxCode"));
    const Variant id = GetComboValue(cbTaxCode);
    bool taxable = false;
    if (!id.IsEmptyOrNull()) {
        code->SetObjectID(id);
        taxable = code->Flag("IsTaxable");
    }
    if (!taxable)
        cbUrisdiction->setCurrentIndex(-1);
    // CheckFields passes this enabled state on to the rules as JurisdictionEnabled.
    cbUrisdiction->setEnabled(taxable);
}

void TFrmShipTo::Validate()
{
    // The field checks run first. After them, a taken code number of 41 sets the customer's
    // ship-to generator to 42.
    TPersonEditor::Validate();
    // Advanced before the code is tested, and kept when the test refuses it; the
    // customer writes it with its own save.
    if (EditedObject()->GetObjectID().IsEmptyOrNull() && GeneratorNumber() != -1)
        FOwner.SetShipToGenerator(GeneratorNumber() + 1);
}

void TFrmShipTo::CheckFields()
{
    TShipToValues values;
    // Fills the part shared with other persons by assigning to the base struct; the three ship-to
    // values are added below.
    static_cast<TPersonValues&>(values) = PersonValues();
    values.HasTaxCode = !GetComboValue(cbTaxCode).IsEmptyOrNull();
    values.JurisdictionEnabled = cbUrisdiction->isEnabled();
    values.HasJurisdiction = !GetComboValue(cbUrisdiction).IsEmptyOrNull();
    if (const auto refusal = CheckShipTo(values))
        RefuseWith(*refusal);
}

void TFrmShipTo::WriteProperties()
{
    WriteTo(*EditedObject());
}

// Serves both the edited copy and the customer's record, so it must work on its parameter and not
// on EditedObject() or Person(), which belong to the copy.
void TFrmShipTo::WriteTo(TEzAggregableObject& shipTo)
{
    shipTo.GetPropertyByName(QStringLiteral("Status"))->SetValue(DiscontinuedCheckBox->isChecked() ? 1 : 0);
    SetLink(&shipTo, "TaxCode", GetComboValue(cbTaxCode));
    WritePerson(shipTo.Linked("Person"));
    // None chosen clears it.
    SetLink(&shipTo, "TaxJurisdiction", GetComboValue(cbUrisdiction));
}

// The record itself is written only now, so nothing of a refused OK reaches it; a
// copy (the one edited) cannot stand in for it: a copy's row has no person part.
void TFrmShipTo::TakeInto(TEzAggregableObject& shipTo)
{
    WriteTo(shipTo);
    // The button is moved to the customer's record before the edit is recorded; otherwise the
    // entry would go to the copy.
    EditHistoryButton->AttachObject(&shipTo);
    EditHistoryButton->RecordEdit(Manage()->UserName());
}

void TFrmShipTo::CheckUniqueness()
{
    CheckNumber(QStringLiteral("Cannot Save. The \"Code\" is already exists.\r\nPlease specify a new \"Code\""));
}

QString TFrmShipTo::GetDBInfo()
{
    TEzObjectDebugInfoBuilder builder(objectName());
    QString person, shipTo;
    // Without a linked person its part stays empty and the report holds only the ship-to.
    if (TEzAggregableObject* p = Person())
        builder.GetObjectXML(p, QStringLiteral("FPerson"), person);
    builder.GetObjectXML(EditedObject(), QStringLiteral("FShipTo"), shipTo);
    return person + shipTo;
}
