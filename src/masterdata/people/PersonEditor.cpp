/*
 * Provides what the dialogs for records with a linked person and address have in common. The
 * constructor creates the edits, combos and collections but does not lay them out: a derived
 * dialog arranges them with the helpers here and supplies ActiveBox. LoadObject fills the widgets
 * from the edited object, Validate starts the checks, and WriteProperties puts the input back into
 * the object. A new record's code number is kept from TakeNextCode until AdvanceGenerator, which
 * puts the next value into FSettings, and Store saves that along with the object. State lists
 * depend on the chosen country, so the country is always handled first.
 */
#include "masterdata/people/PersonEditor.h"

#include "masterdata/company/CustFields.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "controls/bars/ImageFactory.h"
#include "controls/manager/ManageUtils.h"
#include "controls/manager/ValidationException.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistrySettingSource.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString CompaniesKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies");

// The name must be a property the object has, as the result is used directly.
void Set(TEzAggregableObject* object, const char* name, const Variant& value)
{
    object->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
}

}  // namespace

TPersonEditor::TPersonEditor(QWidget* owner, TEzAggregableObject* row, const TSpec& spec)
    : TEditorDialog(owner, QString::fromLatin1(spec.ClassName), row, TCloseStyle::CloseQuery, QString::fromLatin1(spec.DiagnosticsName)),
      FSpec(spec)
{
    setWindowTitle(QString::fromLatin1(IsNew() ? spec.NewCaption : spec.EditCaption));
    if (const QList<QIcon>* images = TImageFactory::Instance().ImageList()) {
        const int index = TImageFactory::Instance().GetImageIndex(QString::fromLatin1(spec.ClassName));
        // The index is tested against both ends of the list; a class without an image keeps the
        // default window icon.
        if (index >= 0 && index < images->size())
            setWindowIcon(images->at(index));
    }
    NameEdit = NewEdit("NameEdit", 128);
    NumberEdit = NewEdit("NumberEdit", 64);
    FirstNameEdit = NewEdit("FirstNameEdit", 128);
    LastNameEdit = NewEdit("LastNameEdit", 128);
    PhoneEdit = NewEdit("PhoneEdit", 16);
    FaxEdit = NewEdit("FaxEdit", 16);
    URLEdit = NewEdit("URLEdit", 255);
    EMailEdit = NewEdit("EMailEdit", 255);
    AddressMemo = new QPlainTextEdit(this);
    AddressMemo->setObjectName(QStringLiteral("AddressMemo"));
    // Tab moves on to the next field instead of putting a tab character into the address.
    AddressMemo->setTabChangesFocus(true);
    AddressMemo->setFixedHeight(48);
    CityEdit = NewEdit("CityEdit", 128);
    ZipEdit = NewEdit("ZipEdit", 9);
    CountyEdit = NewEdit("CountyEdit", 64);
    cbCountry = NewCombo("cbCountry", {{QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1"), {}, {}, false});
    cbState = NewCombo("cbState", {{QStringLiteral("LocationCode"), QStringLiteral("Name")}, QStringLiteral("LocationCode"), {}, {}, {}, false});
    cbTerm = NewCombo("cbTerm", {{QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1"), {}, {}, true});
    // Created without pages; a derived dialog adds its own, and AddCustomFieldsPage adds the one
    // for CustomFields.
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    CustomFields = new TCustomFields(this);
    CustomFields->setObjectName(QStringLiteral("CustomFields"));
    EditHistoryButton = new TEditHistoryButton(this);
    EditHistoryButton->setObjectName(QStringLiteral("EditHistoryButton"));

    FCountries = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECountry"));
    FCountries->Load();
    cbCountry->SetCollection(FCountries.get());
    FTerms = Manage()->GetCollection(QStringLiteral("CDETerms"));
    cbTerm->SetCollection(FTerms.get());
    // A lambda supplies the combos and the collection, because CountryChanged takes them as
    // arguments and can so serve a second address as well.
    connect(cbCountry, &TEZComboBoxEx::Changed, this, [this] { CountryChanged(cbCountry, cbState, FStates); });
    connect(FirstNameEdit, &QLineEdit::editingFinished, this, &TPersonEditor::NameExit);
    connect(LastNameEdit, &QLineEdit::editingFinished, this, &TPersonEditor::NameExit);
}

TPersonEditor::~TPersonEditor()
{
    // Qt deletes the child combos only after this class's members are destroyed, so the
    // collections held here go first. Detaching now keeps the combos from pointing at them in
    // between.
    for (TEZComboBoxEx* combo : findChildren<TEZComboBoxEx*>())
        combo->SetCollection(nullptr);
}

TEzAggregableObject* TPersonEditor::Person() const
{
    return EditedObject()->Linked("Person");
}

TEzAggregableObject* TPersonEditor::Address() const
{
    TEzAggregableObject* person = Person();
    // Null when there is no person, so a caller need not test the person separately.
    return person ? person->Linked("Address") : nullptr;
}

QLineEdit* TPersonEditor::NewEdit(const char* name, int maxLength)
{
    return lw::ui::NewEdit(this, name, maxLength);
}

TEZComboBoxEx* TPersonEditor::NewCombo(const char* name, const TComboSetup& setup)
{
    auto* combo = new TEZComboBoxEx(this);
    combo->setObjectName(QString::fromLatin1(name));
    SetupCombo(combo, setup);
    return combo;
}

QWidget* TPersonEditor::WithButton(QLineEdit* edit, const char* buttonName, std::function<void()> clicked)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    auto* button = new QPushButton(QStringLiteral("..."), box);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setFixedWidth(26);
    // A click leaves the focus in the edit, and Tab does not stop at the button.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    row->addWidget(button);
    return box;
}

QFormLayout* TPersonEditor::AddNameRows(QVBoxLayout* layout, const QString& nameCaption, const QString& codeCaption)
{
    auto* top = new QFormLayout;
    top->addRow(nameCaption, NameEdit);
    top->addRow(codeCaption, NumberEdit);
    layout->addLayout(top);
    return top;
}

QFormLayout* TPersonEditor::NewContactForm(const QString& phoneCaption, const QString& faxCaption)
{
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("&First Name:"), FirstNameEdit);
    names->addRow(QStringLiteral("&Last Name:"), LastNameEdit);
    names->addRow(phoneCaption, PhoneEdit);
    names->addRow(faxCaption, FaxEdit);
    return names;
}

// Takes every widget as an argument, so a dialog with a second address can build the same box from
// its own edits. AddressInformation is the call for the address held here.
QGroupBox* TPersonEditor::AddressBox(QWidget* parent, const QString& title, const QString& addressCaption, QPlainTextEdit* memo,
                                     QLineEdit* city, const QString& stateCaption, TEZComboBoxEx* state, QLineEdit* zip, QLineEdit* county,
                                     TEZComboBoxEx* country)
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    form->addRow(addressCaption, memo);
    form->addRow(QStringLiteral("C&ity:"), city);
    form->addRow(stateCaption, state);
    form->addRow(QStringLiteral("&Zip code:"), zip);
    form->addRow(QStringLiteral("Count&y:"), county);
    form->addRow(QStringLiteral("Co&untry:"), country);
    return box;
}

QGroupBox* TPersonEditor::AddressInformation(QWidget* parent, const QString& addressCaption)
{
    return AddressBox(parent, QStringLiteral("Address Information:"), addressCaption, AddressMemo, CityEdit,
                      QStringLiteral("S&tate/Province:"), cbState, ZipEdit, CountyEdit, cbCountry);
}

void TPersonEditor::AddCustomFieldsPage(const QString& caption)
{
    auto* options = new QWidget(Pages);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(CustomFields);
    Pages->addTab(options, caption);
}

void TPersonEditor::AddBottomRow(QVBoxLayout* layout)
{
    auto* bottom = new QHBoxLayout;
    // ActiveBox is not created in this class's constructor, so the derived dialog must have set it
    // before this call.
    bottom->addWidget(ActiveBox);
    bottom->addWidget(EditHistoryButton);
    bottom->addStretch();
    bottom->addWidget(NewOkCancel(this, "btnOK"));
    layout->addLayout(bottom);
}

// Empty when there is no current employee or it has no company. The name goes into the settings
// keys built in SelectDefaultAccount and SetGeneratorValue.
QString TPersonEditor::CompanyName() const
{
    TEzAggregableObject* employee = Manage()->CurrentEmployee();
    TEzAggregableObject* company = employee ? employee->Linked("Company") : nullptr;
    return company ? company->Text("Name") : QString();
}

// Rebuilds a state list for the country now selected. The caller owns the collection through
// states, and the combo only points at it, so the two must be replaced together.
void TPersonEditor::CountryChanged(TEZComboBoxEx* country, TEZComboBoxEx* state, std::unique_ptr<TEzAggregableObjectCollection>& states)
{
    // Detached first, because the next assignment destroys the collection the combo was showing.
    state->SetCollection(nullptr);
    states = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDELocation"));
    const Variant id = GetComboValue(country);
    // Without a country there is nothing to filter by: the new collection is dropped and the state
    // combo stays detached.
    if (id.IsEmptyOrNull()) {
        states.reset();
        return;
    }
    // For country id 5 and a state filter of "Status>=1" the condition becomes "CountryID=5 and
    // Status>=1". It is set before the collection is attached.
    SetupCombo(state, {{QStringLiteral("LocationCode"), QStringLiteral("Name")}, QStringLiteral("LocationCode"),
                       QStringLiteral("CountryID=") + id.ToString() + QStringLiteral(" and ") + QString::fromLatin1(FSpec.StateFilter),
                       {}, {}, false});
    states->Load();
    state->SetCollection(states.get());
}

void TPersonEditor::SelectCountryOf(TEzAggregableObject* address, TEZComboBoxEx* country, TEZComboBoxEx* state)
{
    TEzAggregableObject* location = address->Linked("Location");
    // An address without a stored location leaves both combos as they are.
    if (!location || location->GetObjectID().IsEmptyOrNull())
        return;
    // The country is read from the location, since WriteAddress stores only the location and no
    // country.
    const Variant countryId = location->GetPropertyByName(QStringLiteral("CountryID"))->GetValue();
    // The address's own pair is refreshed by a direct call. Any other pair depends on the dialog
    // having connected the country combo's Changed signal to its own refresh.
    if (!countryId.IsEmptyOrNull()) {
        SetComboValue(country, countryId);
        // The state list follows the country before the state is chosen.
        if (country == cbCountry)
            CountryChanged(cbCountry, cbState, FStates);
        else
            emit country->Changed();
    }
    SetComboValue(state, location->GetObjectID());
}

void TPersonEditor::LoadObject()
{
    try {
        TEzAggregableObject* object = EditedObject();
        EditHistoryButton->AttachObject(object);
        EditHistoryButton->RecordEdit(Manage()->UserName());
        // Null in a dialog that has removed the custom fields, as the ship-to dialog does.
        if (CustomFields)
            CustomFields->SetObject(object);
        TEzAggregableObject* person = Person();
        LoadPerson(person);
        TEzAggregableObject* address = Address();
        LoadAddress(address);
        const Variant status = object->GetPropertyByName(QStringLiteral("Status"))->GetValue();
        // A new record starts ticked. A stored one is ticked for any status except empty or 0.
        ActiveBox->setChecked(IsNew() || (!status.IsEmptyOrNull() && status.ToInt() != 0));
        if (IsNew()) {
            // Must follow LoadPerson, which also sets NumberEdit and would overwrite the new code
            // with the record's own number.
            TakeNextCode();
            SelectDefaultAccount();
        }
        SelectCountryOf(address, cbCountry, cbState);
        const Variant terms = person->GetPropertyByName(QStringLiteral("TermsID"))->GetValue();
        if (!terms.IsEmptyOrNull())
            SetComboValue(cbTerm, terms);
        // Called last, so the derived dialog's own loading finds the shared widgets already
        // filled.
        LoadKind();
    } catch (const lw::EAbort&) {
        // An abort goes on to the caller without a message. Other errors caught below are shown,
        // and the method then returns with whatever was filled so far.
        throw;
    } catch (const lw::Exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error Fiill with Data :"), e.Message(), mtWarning, mbOK, std::nullopt, this);
    }
}

// Separate from LoadObject because the ship-to dialog calls it, and LoadAddress, from its own
// loading.
void TPersonEditor::LoadPerson(TEzAggregableObject* person)
{
    NameEdit->setText(person->Text("Name"));
    NumberEdit->setText(person->Text("Number"));
    FirstNameEdit->setText(person->Text("FirstName"));
    LastNameEdit->setText(person->Text("LastName"));
    LoadContacts(person);
}

void TPersonEditor::LoadContacts(TEzAggregableObject* person)
{
    PhoneEdit->setText(person->Text("Phone"));
    FaxEdit->setText(person->Text("Fax"));
    URLEdit->setText(person->Text("URL"));
    EMailEdit->setText(person->Text("EMail"));
}

// Fills only the texts; the country and the state are chosen by SelectCountryOf.
void TPersonEditor::LoadAddress(TEzAggregableObject* address)
{
    AddressMemo->setPlainText(address->Text("AddressLine"));
    CityEdit->setText(address->Text("City"));
    ZipEdit->setText(address->Text("PostalCode"));
    CountyEdit->setText(address->Text("County"));
}

void TPersonEditor::TakeNextCode()
{
    int number = 0;
    QString text;
    Manage()->NextNumber(QString::fromLatin1(FSpec.ClassName), number, text);
    NumberEdit->setText(text);
    // The text is what the user sees and may change, while the number is kept to work out the
    // generator's next value.
    FGeneratorNumber = number;
}

// A new person's account from the company's settings; a missing or unreadable one leaves none.
void TPersonEditor::SelectDefaultAccount()
{
    // A kind without an account combo or without a label for its default account has nothing to
    // preselect.
    TEZComboBoxEx* combo = AccountCombo();
    if (!combo || DefaultAccountLabel().isEmpty())
        return;
    try {
        // A key of its own, apart from FSettings, so reading the default account gives Store
        // nothing to save.
        TSettingKey root(std::make_unique<TEzRegistrySettingSource>(Provider(), QStringLiteral("HKEY_SERVER")), CompaniesKey,
                         CompanyName());
        TSettingKey* label = root.GetKey(QStringLiteral("DefaultAccount"))->GetKey(DefaultAccountLabel());
        const QString id = label->GetValue(QStringLiteral("Account ID"))->GetAsString().trimmed();
        // The setting holds the id as text: "12" selects the account with id 12, and blank text
        // selects none.
        if (!id.isEmpty())
            SetComboValue(combo, id.toInt());
    } catch (const lw::Exception&) {
    }
}

void TPersonEditor::NameExit()
{
    // Runs when the first or last name edit is left or Enter is pressed in it. ComposeName also
    // gets the present full name, not just the two parts.
    NameEdit->setText(ComposeName(NameEdit->text(), FirstNameEdit->text(), LastNameEdit->text()));
}

bool TPersonEditor::CheckEMailEdit(QLineEdit* edit, int page)
{
    const QString text = edit->text().trimmed();
    // An empty address counts as correct, as the e-mail is optional here.
    if (text.isEmpty() || IsValidEMail(text))
        return true;
    // The page is turned before the focus is set, because an edit on a hidden page cannot show it.
    // A negative page means there is none to turn to.
    if (page >= 0)
        Pages->setCurrentIndex(page);
    edit->setFocus();
    lw::ui::MessageBox::Show(windowTitle(), QStringLiteral("The \"E-mail\" is incorrect.\r\n Please specify a \"E-mail\""),
                             mtInformation, mbOK, std::nullopt, this);
    return false;
}

void TPersonEditor::EMailClicked(int page)
{
    // An empty edit passes the check too, and then opens a plain "mailto:" without an address.
    if (CheckEMailEdit(EMailEdit, page))
        Manage()->OpenMailTo(QStringLiteral("mailto:") + EMailEdit->text().trimmed());
}

TPersonValues TPersonEditor::PersonValues() const
{
    // The values are matched by position, so their order must follow the fields of TPersonValues.
    // The texts go in as typed, without trimming.
    return {NameEdit->text(), NumberEdit->text(), !GetComboValue(cbCountry).IsEmptyOrNull(), !GetComboValue(cbState).IsEmptyOrNull(),
            EMailEdit->text()};
}

void TPersonEditor::RefuseWith(const TPersonRefusal& refusal)
{
    // The page comes first here too, so that the widget to focus is visible when Refuse gets it.
    if (refusal.Page >= 0)
        Pages->setCurrentIndex(refusal.Page);
    // The refusal names its widget by object name. The names given to NewEdit and NewCombo must
    // therefore match those used in the rules; for an unknown name findChild returns null and no
    // widget is passed.
    Refuse(refusal.Text, findChild<QWidget*>(QString::fromLatin1(refusal.Focus)));
}

void TPersonEditor::Validate()
{
    // Design mode of the custom fields is ended before the input is checked.
    if (CustomFields && CustomFields->DesignMode())
        CustomFields->ToggleDesign();
    CheckFields();
}

QString TPersonEditor::Stored(const QLineEdit* edit) const
{
    // With Trim set, " Main St " is stored as "Main St"; without it the spaces stay. The address
    // memo does not come through here and has its own switch in WriteAddress.
    return FSpec.Trim ? edit->text().trimmed() : edit->text();
}

void TPersonEditor::SetLink(TEzAggregableObject* object, const char* link, const Variant& id)
{
    // An empty choice is written as Null, so clearing a combo also clears the link. The link
    // itself must exist on the object.
    object->Linked(link)->SetLinkedObjectID(id.IsEmptyOrNull() ? Variant::Null() : id);
}

void TPersonEditor::WriteAddress(TEzAggregableObject* address, QPlainTextEdit* memo, QLineEdit* city, QLineEdit* zip, QLineEdit* county,
                                 TEZComboBoxEx* state, bool trimMemo)
{
    Set(address, "AddressLine", trimMemo ? memo->toPlainText().trimmed() : memo->toPlainText());
    Set(address, "City", Stored(city));
    Set(address, "PostalCode", Stored(zip));
    Set(address, "County", Stored(county));
    const Variant location = GetComboValue(state);
    // Unlike SetLink, an empty state choice leaves the stored location untouched.
    if (!location.IsEmptyOrNull())
        address->Linked("Location")->SetLinkedObjectID(location);
}

void TPersonEditor::WriteProperties()
{
    WritePerson(Person());
    Set(EditedObject(), "Status", ActiveBox->isChecked() ? 1 : 0);
    // The shared values are already in the object when the derived dialog adds its own.
    WriteKind();
}

// Writes to the person it is given, not to Person(), so that the ship-to dialog can also fill the
// customer's record with it.
void TPersonEditor::WritePerson(TEzAggregableObject* person)
{
    Set(person, "Name", Stored(NameEdit));
    Set(person, "Number", Stored(NumberEdit));
    Set(person, "FirstName", Stored(FirstNameEdit));
    Set(person, "LastName", Stored(LastNameEdit));
    Set(person, "Phone", Stored(PhoneEdit));
    Set(person, "Fax", Stored(FaxEdit));
    Set(person, "URL", Stored(URLEdit));
    Set(person, "EMail", Stored(EMailEdit));
    // Marks the person with the class of the record it belongs to, "CDEShipTo" for a ship-to.
    Set(person, "$ClassName", QString::fromLatin1(FSpec.ClassName));
    const Variant company = CompanyID();
    // The company id is written as text, or as Null when there is none.
    Set(person, "CompanyID", company.IsEmptyOrNull() ? Variant::Null() : Variant(company.ToString()));
    // The country is not written, since it follows from the location. The address lines keep their
    // spaces and line breaks as typed.
    WriteAddress(person->Linked("Address"), AddressMemo, CityEdit, ZipEdit, CountyEdit, cbState, false);
}

void TPersonEditor::CheckNumber(const QString& text)
{
    // The question goes to the person object and not to the edit, so the number must have been
    // written into the object before this call.
    const Variant answer = Person()->CallMethod(QStringLiteral("NumberIsUnique"), QString(), {})->GetValue();
    // Only an answer of 0 refuses the number; an empty answer lets it pass.
    if (!answer.IsEmptyOrNull() && answer.ToInt() == 0)
        Refuse(text, NumberEdit);
}

void TPersonEditor::AdvanceGenerator()
{
    // Applies only to a new record that took a number: after 41 the generator is set to 42. An
    // edited record leaves the generator alone.
    if (IsNew() && FGeneratorNumber != -1)
        SetGeneratorValue(QString::fromLatin1(FSpec.GeneratorKey), FGeneratorNumber + 1);
}

void TPersonEditor::SetGeneratorValue(const QString& key, int value)
{
    // A failure in the settings is dropped here, so it does not keep the person from being saved.
    try {
        // Created on first use and then reused, so several generators set in one OK share a single
        // Save in Store.
        if (!FSettings)
            FSettings = std::make_unique<TSettingKey>(std::make_unique<TEzRegistrySettingSource>(Provider(), QStringLiteral("HKEY_SERVER")),
                                                      CompaniesKey, CompanyName());
        FSettings->GetKey(QStringLiteral("Generators"))->GetKey(key)->GetValue(QStringLiteral("Value"))->SetAsVariant(value);
    } catch (const lw::Exception&) {
    }
}

// The person with its kind, address, links, custom values and edit log, then the
// settings: one transaction, opened by the base.
void TPersonEditor::Store()
{
    // The object goes first, so if its save throws, the settings are not saved either.
    EditedObject()->Save(0);
    // FSettings exists only if a generator value was set; otherwise there is nothing more to save.
    if (FSettings)
        FSettings->Save();
}
