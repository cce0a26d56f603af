/*
 * Builds the vendor editor on top of the shared person editor, adding a payables account, an EIN,
 * a ship via and a second address for payments. The constructor creates and lays out the controls,
 * attaches the collections that feed the combos, and loads the object last. LoadKind and WriteKind
 * mirror each other: each value is read from and written to the same object, either the person or
 * the vendor. The payment state combo depends on the payment country, so its list is renewed
 * through CountryChanged before a state is selected.
 */
#include "masterdata/people/frmVendor.h"

#include "masterdata/company/CustFields.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TPersonEditor::TSpec VendorSpec{"CDEVendor", "LWVendorObject", "New Vendor", "Edit Vendor", "Vendor Code", "Status=1", true};

}  // namespace

TfrmVendor::TfrmVendor(QWidget* owner, TEzAggregableObject* row) : TPersonEditor(owner, row, VendorSpec)
{
    setObjectName(QStringLiteral("frmVendor"));
    ActiveBox = new QCheckBox(QStringLiteral("Acti&ve"), this);
    ActiveBox->setObjectName(QStringLiteral("DiscontinuedCheckBox"));
    // The filter limits the choice to accounts of type P with status 1, the only ones this combo
    // offers for a vendor.
    cbAccount = NewCombo("cbAccount", {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
                                       QStringLiteral("AccountType='P' and Status =1"), {}, {}, false});
    ColorByAccountType(cbAccount, QStringLiteral("AccountType"));
    EINEdit = NewEdit("EINEdit", 11);
    // The last setting gives this combo a blank entry, which lets the user remove a ship via
    // again; WriteKind relies on that entry being at index 0.
    cbShipVia = NewCombo("cbShipVia", {{QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status =1"),
                                       {}, {}, true});
    PayAddressMemo = new QPlainTextEdit(this);
    PayAddressMemo->setObjectName(QStringLiteral("PayAddressMemo"));
    // Tab moves on to the next field instead of putting a tab character into the address.
    PayAddressMemo->setTabChangesFocus(true);
    PayAddressMemo->setFixedHeight(48);
    PayCityEdit = NewEdit("PayCityEdit", 128);
    PayZipEdit = NewEdit("PayZipEdit", 9);
    PayCountyEdit = NewEdit("PayCountyEdit", 64);
    cbPayCountry = NewCombo("cbPayCountry", {{QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1"), {}, {}, false});
    // This combo gets no collection here: its list depends on the country, and CountryChanged
    // supplies it through FPayStates.
    cbPayState = NewCombo("cbPayState", {{QStringLiteral("LocationCode"), QStringLiteral("Name")}, QStringLiteral("LocationCode"), {}, {}, {}, false});

    auto* layout = new QVBoxLayout(this);
    AddNameRows(layout, QStringLiteral("Ve&ndor:"));

    auto* info = new QWidget(Pages);
    auto* infoLayout = new QVBoxLayout(info);
    auto* names = NewContactForm();
    infoLayout->addLayout(names);
    infoLayout->addWidget(AddressInformation(info, QStringLiteral("A&ddress:")));
    Pages->addTab(info, QStringLiteral("&Address Info"));

    auto* terms = new QWidget(Pages);
    auto* termsLayout = new QHBoxLayout(terms);
    auto* termsForm = new QFormLayout;
    termsForm->addRow(QStringLiteral("&Terms:"), cbTerm);
    termsForm->addRow(QStringLiteral("A&ccount:"), cbAccount);
    termsForm->addRow(QStringLiteral("&EIN:"), EINEdit);
    termsForm->addRow(QStringLiteral("Ship &Via:"), cbShipVia);
    termsForm->addRow(QStringLiteral("&Web address:"), WithButton(URLEdit, "URLButton", [this] { Manage()->OpenURL(URLEdit->text()); }));
    termsForm->addRow(QStringLiteral("E-&mail:"), WithButton(EMailEdit, "EMailButton", [this] { EMailClicked(1); }));
    termsLayout->addLayout(termsForm, 1);
    auto* pay = new QVBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Copy from Address Info >>"), terms);
    copy->setObjectName(QStringLiteral("CopyButton"));
    connect(copy, &QPushButton::clicked, this, &TfrmVendor::CopyButtonClick);
    pay->addWidget(copy);
    pay->addWidget(AddressBox(terms, QStringLiteral("Send Payment To"), QStringLiteral("A&ddress:"), PayAddressMemo, PayCityEdit,
                              QStringLiteral("State/Provin&ce:"), cbPayState, PayZipEdit, PayCountyEdit, cbPayCountry));
    pay->addStretch();
    termsLayout->addLayout(pay, 1);
    Pages->addTab(terms, QStringLiteral("&Payment/Order terms"));

    AddCustomFieldsPage(QStringLiteral("Option&s"));
    layout->addWidget(Pages, 1);

    AddBottomRow(layout);

    // The payment address has its own country and state collections, kept in members because the
    // combos work on the plain pointers and do not own them.
    FPayCountries = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECountry"));
    FPayCountries->Load();
    cbPayCountry->SetCollection(FPayCountries.get());
    FAccounts = Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts"));
    cbAccount->SetCollection(FAccounts.get());
    FShipVias = Manage()->GetCollection(QStringLiteral("CDEShipVia"));
    cbShipVia->SetCollection(FShipVias.get());
    // A change of the payment country by the user renews the state list; LoadKind and
    // CopyButtonClick make the same call themselves.
    connect(cbPayCountry, &TEZComboBoxEx::Changed, this, [this] { CountryChanged(cbPayCountry, cbPayState, FPayStates); });
    Pages->setCurrentIndex(0);
    // Loading comes after the collections are attached, because LoadKind selects values in these
    // combos by their ids.
    LoadObject();
    setFixedSize(640, 520);
    CenterOnMainWindow();
}

void TfrmVendor::LoadKind()
{
    TEzAggregableObject* vendor = EditedObject();
    EINEdit->setText(vendor->Text("EIN"));
    TEzAggregableObject* pay = vendor->Linked("SendPaymentToAddress");
    PayAddressMemo->setPlainText(pay->Text("AddressLine"));
    PayCityEdit->setText(pay->Text("City"));
    PayZipEdit->setText(pay->Text("PostalCode"));
    PayCountyEdit->setText(pay->Text("County"));
    TEzAggregableObject* location = pay->Linked("Location");
    // An address without a stored location has neither country nor state, and both combos then
    // stay as they are.
    if (location && !location->GetObjectID().IsEmptyOrNull()) {
        SetComboValue(cbPayCountry, location->GetPropertyByName(QStringLiteral("CountryID"))->GetValue());
        // The order matters: the country is selected first, then its states are listed, and only
        // then can the stored state be found in the list.
        CountryChanged(cbPayCountry, cbPayState, FPayStates);
        SetComboValue(cbPayState, location->GetObjectID());
    }
    // The account belongs to the person while the ship via belongs to the vendor, and WriteKind
    // keeps to the same split.
    const Variant account = Person()->GetPropertyByName(QStringLiteral("AccountID"))->GetValue();
    if (!account.IsEmptyOrNull())
        SetComboValue(cbAccount, account);
    const Variant shipVia = vendor->GetPropertyByName(QStringLiteral("ShipViaID"))->GetValue();
    if (!shipVia.IsEmptyOrNull())
        SetComboValue(cbShipVia, shipVia);
}

void TfrmVendor::CopyButtonClick()
{
    // The copy is taken from the controls, not from the stored address, so text typed but not yet
    // saved comes along. Only the payment controls change here; the object is written on a save.
    PayCityEdit->setText(CityEdit->text());
    PayZipEdit->setText(ZipEdit->text());
    PayCountyEdit->setText(CountyEdit->text());
    PayAddressMemo->setPlainText(AddressMemo->toPlainText());
    const Variant country = GetComboValue(cbCountry);
    // With no country on the first page the payment country is deselected too, so a copy also
    // clears an earlier choice.
    if (country.IsEmptyOrNull())
        cbPayCountry->setCurrentIndex(-1);
    else
        SetComboValue(cbPayCountry, country);
    // Called in both cases, so that the state list already fits the copied country when the state
    // is selected below.
    CountryChanged(cbPayCountry, cbPayState, FPayStates);
    const Variant state = GetComboValue(cbState);
    if (state.IsEmptyOrNull())
        cbPayState->setCurrentIndex(-1);
    else
        SetComboValue(cbPayState, state);
}

void TfrmVendor::CheckFields()
{
    TVendorValues values;
    // The assignment fills only the inherited person part of the values; the vendor's own flags
    // follow one by one.
    static_cast<TPersonValues&>(values) = PersonValues();
    // The check learns only whether something is selected, not which entry it is.
    values.HasAccount = !GetComboValue(cbAccount).IsEmptyOrNull();
    values.HasPayCountry = !GetComboValue(cbPayCountry).IsEmptyOrNull();
    values.HasPayState = !GetComboValue(cbPayState).IsEmptyOrNull();
    if (const auto refusal = CheckVendor(values))
        RefuseWith(*refusal);
}

void TfrmVendor::WriteKind()
{
    TEzAggregableObject* vendor = EditedObject();
    vendor->GetPropertyByName(QStringLiteral("EIN"))->SetValue(Stored(EINEdit));
    // Index 0 is the blank entry and -1 means no selection; both write Null and so clear the link.
    // From index 1 on, the id of the selected entry is linked.
    SetLink(Person(), "Terms", cbTerm->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbTerm));
    SetLink(vendor, "ShipVia", cbShipVia->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbShipVia));
    // Unlike the terms and the ship via, an empty account is not written as Null, so an existing
    // account link is kept.
    const Variant account = GetComboValue(cbAccount);
    if (!account.IsEmptyOrNull())
        SetLink(Person(), "Account", account);
    WriteAddress(vendor->Linked("SendPaymentToAddress"), PayAddressMemo, PayCityEdit, PayZipEdit, PayCountyEdit, cbPayState, true);
}

void TfrmVendor::CheckUniqueness()
{
    // The generator advances only after the check has returned, so a check that ends in an
    // exception uses up no code.
    CheckNumber(QStringLiteral("Cannot Save. The \"Code\" already exists.\r\nPlease specify a new \"Code\""));
    AdvanceGenerator();
}
