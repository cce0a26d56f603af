/*
 * Edits one company with its parent, two addresses and logo on top of a shared editor dialog,
 * which supplies the edited object. Load copies that object into the controls; for a save,
 * WriteProperties puts the trimmed entries back into it and Store writes it to the database with
 * what depends on it. A state combo lists the locations of the country chosen beside it, so a
 * country has to be set before its state. The dialog holds the collections and the combos only
 * point at them, which is why the destructor detaches them.
 */
#include "masterdata/company/frmCompany.h"

#include "masterdata/company/CompanyRules.h"
#include "masterdata/lists/EditorCombos.h"
#include "masterdata/company/frmImageEditor.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ManageUtils.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "objmodel/settings/EzRegistrySettingSource.h"
#include "objmodel/settings/SettingKey.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using lw::ui::NewEdit;

namespace {

// The country a new address starts with and the fallback when none is selected. It is matched by
// text against the country rows; without a row of this name the combo stays unselected.
const QString UnitedStates = QStringLiteral("United States");
// The settings key above the companies' own keys; Store uses it with the old name when a rename
// moves a company's settings.
const QString CompaniesKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies");

// Reaches the collections kept as properties of an object, such as a country's Locations or a
// company's BranchItems.
TEzAggregableObjectCollection* Details(TEzAggregableObject* object, const char* name)
{
    return object->GetPropertyByName(QString::fromLatin1(name))->GetAsCollection();
}

void Set(TEzAggregableObject* object, const char* name, const Variant& value)
{
    object->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
}

// The country row of that name; nullptr when none.
TEzAggregableObject* CountryNamed(TEzAggregableObjectCollection* countries, const QString& name)
{
    // The comparison is exact, including case, and the first match wins. A null collection counts
    // as an empty one.
    for (int i = 0; countries && i < countries->GetCount(); ++i)
        if (countries->GetItem(i)->Text("Name") == name)
            return countries->GetItem(i);
    return nullptr;
}

// Gives the state combo the locations of the country now selected. With no country, or a name
// without a row, the combo gets no collection at all.
void CountryChanged(const TAddressGroup& group)
{
    TEzAggregableObject* country = CountryNamed(group.Countries, group.Country->currentText());
    group.State->SetCollection(country ? Details(country, "Locations") : nullptr);
}

}  // namespace

// A null picture gives empty bytes, which WriteProperties stores as Null. LogoFromBytes is the
// reverse and expects the same BMP format, so the two have to change together.
QByteArray LogoBytes(const QImage& logo)
{
    QByteArray bytes;
    if (logo.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

// Empty bytes, or bytes that cannot be read as a picture, give a null image, which ShowLogo shows
// as no logo.
QImage LogoFromBytes(const QByteArray& bytes)
{
    QImage image;
    if (!bytes.isEmpty())
        image.loadFromData(bytes, "BMP");
    return image;
}

// Builds one address box; the constructor calls it for both addresses. The prefix goes into the
// object names, so "Bill" gives edtBillAddress and cbBillState, by which findChild can reach the
// controls.
TAddressGroup TfrmCompany::NewAddressGroup(QWidget* parent, const QString& title, const QString& prefix, int zipLength,
                                           TEzAggregableObjectCollection* countries)
{
    TAddressGroup g;
    g.Countries = countries;
    g.Box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(g.Box);
    g.Address = new QPlainTextEdit(g.Box);
    g.Address->setObjectName(QStringLiteral("edt%1Address").arg(prefix));
    g.Address->setFixedHeight(54);
    // Tab moves on to the city instead of being typed into the address.
    g.Address->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Addre&ss:"), g.Address);
    g.City = NewEdit(g.Box, QStringLiteral("edt%1City").arg(prefix), 255);
    form->addRow(QStringLiteral("C&ity:"), g.City);
    g.State = new TEZComboBoxEx(g.Box);
    g.State->setObjectName(QStringLiteral("cb%1State").arg(prefix));
    SetupCombo(g.State, {{QStringLiteral("LocationCode"), QStringLiteral("Name")}, QStringLiteral("LocationCode"), {}, {}, {}, false});
    form->addRow(QStringLiteral("S&tate/Province:"), g.State);
    g.Zip = NewEdit(g.Box, QStringLiteral("edt%1Zip").arg(prefix), zipLength);
    form->addRow(QStringLiteral("&Zip code:"), g.Zip);
    g.County = NewEdit(g.Box, QStringLiteral("edt%1County").arg(prefix), 100);
    form->addRow(QStringLiteral("Count&y:"), g.County);
    g.Country = new QComboBox(g.Box);
    g.Country->setObjectName(QStringLiteral("cb%1Country").arg(prefix));
    QStringList names;
    for (int i = 0; countries && i < countries->GetCount(); ++i)
        names << countries->GetItem(i)->Text("Name");
    // Sorting separates the combo's order from the collection's, so a combo index is no index into
    // the countries and the row is looked up by name.
    names.sort(Qt::CaseInsensitive);
    g.Country->addItems(names);
    // Adding entries to an empty combo selects the first. Clearing that makes the later choice of
    // the default country a real change, which sends the signal even when it is the first entry.
    g.Country->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Co&untry:"), g.Country);
    // The lambda holds a copy of the group's pointers, so the connection has to come after the
    // controls are created, and before the default country is set so that its states are filled
    // in.
    QObject::connect(g.Country, &QComboBox::currentTextChanged, g.Box, [g] { CountryChanged(g); });
    g.Country->setCurrentText(UnitedStates);
    return g;
}

// Fills the controls from an address; a null address leaves the defaults. The address has no
// country of its own: it is reached through the location.
void TfrmCompany::LoadAddress(TAddressGroup& group, TEzAggregableObject* address)
{
    if (!address)
        return;
    TEzAggregableObject* location = address->Linked("Location");
    // A linked location without an id is an empty one and counts as none.
    const bool located = location && !location->GetObjectID().IsEmptyOrNull();
    if (located) {
        const QString country = location->Linked("Country")->Text("Name");
        // A country missing from the list leaves the present choice alone.
        if (group.Country->findText(country) >= 0)
            group.Country->setCurrentText(country);
    }
    group.Address->setPlainText(address->Text("AddressLine"));
    group.City->setText(address->Text("City"));
    // Set after the country, whose change replaces the state combo's collection; the other way
    // round the state would be looked up among the wrong country's locations.
    SetComboValue(group.State, located ? location->GetObjectID() : Variant::Null());
    group.Zip->setText(address->Text("PostalCode"));
    group.County->setText(address->Text("County"));
    if (group.Country->currentIndex() < 0)
        group.Country->setCurrentText(UnitedStates);
}

// Only the location's id is stored, and the country follows from it. A country chosen without a
// state is therefore not kept.
void TfrmCompany::SaveAddress(const TAddressGroup& group, TEzAggregableObject* address)
{
    address->Linked("Location")->SetLinkedObjectID(GetComboValue(group.State));
    Set(address, "AddressLine", group.Address->toPlainText().trimmed());
    Set(address, "City", group.City->text().trimmed());
    Set(address, "PostalCode", group.Zip->text().trimmed());
    Set(address, "County", group.County->text().trimmed());
}

TfrmCompany::TfrmCompany(QWidget* owner, TEzAggregableObject* row)
    : TEditorDialog(owner, QStringLiteral("CDECompany"), row, TCloseStyle::KeepOpen, QStringLiteral("FCompany"))
{
    setObjectName(QStringLiteral("frmCompany"));
    FCountries = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECountry"));
    // Loaded now because NewAddressGroup walks the countries to fill its combos. The companies are
    // only created here and handed to the parent combo further down.
    FCountries->Load();
    FCompanies = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECompany"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* general = new QFormLayout;
    edtName = NewEdit(this, QStringLiteral("edtName"), 100);
    general->addRow(QStringLiteral("Company &Name"), edtName);
    edtDescription = NewEdit(this, QStringLiteral("edtDescription"), 1000);
    general->addRow(QStringLiteral("&Description"), edtDescription);
    edtPhone = NewEdit(this, QStringLiteral("edtPhone"), 25);
    general->addRow(QStringLiteral("&Phone:"), edtPhone);
    edtFax = NewEdit(this, QStringLiteral("edtFax"), 25);
    general->addRow(QStringLiteral("F&ax:"), edtFax);
    // Puts an edit and its "..." button into one row; the slot is a member of this class, called
    // when the button is clicked.
    const auto withButton = [this](QLineEdit* edit, const char* name, void (TfrmCompany::*slot)()) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        auto* button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedWidth(28);
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
        return row;
    };
    // A row of an edit and its button: the caption's mnemonic goes to the edit.
    const auto caption = [this](const char* text, QLineEdit* edit) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(edit);
        return label;
    };
    edtURL = NewEdit(this, QStringLiteral("edtURL"), 255);
    general->addRow(caption("&Web address:", edtURL), withButton(edtURL, "btnURL", &TfrmCompany::UrlClicked));
    edtEMail = NewEdit(this, QStringLiteral("edtEMail"), 255);
    general->addRow(caption("&E-mail:", edtEMail), withButton(edtEMail, "btnEMail", &TfrmCompany::MailClicked));
    cbParent = new TEZComboBoxEx(this);
    cbParent->setObjectName(QStringLiteral("cbParent"));
    SetupCombo(cbParent, {{QStringLiteral("Name"), QStringLiteral("BillAddress.City"), QStringLiteral("BillAddress.Location.LocationCode"),
                           QStringLiteral("BillAddress.Location.Country.Name")},
                          QStringLiteral("Name"), {}, {}, {}, true});
    cbParent->EZCollectionSettings().SetAggregationPaths(
        {QStringLiteral("BillAddress.City"), QStringLiteral("BillAddress.Location.Country.Name")});
    general->addRow(QStringLiteral("&Parent Company"), cbParent);
    top->addLayout(general, 1);

    auto* logoBox = new QVBoxLayout;
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // A fixed frame without scaling: a larger picture shows its upper left part and is cut off at
    // the right and the bottom.
    imgLogo->setFixedSize(207, 67);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logoBox->addWidget(imgLogo);
    btnLogo = new QPushButton(QStringLiteral("&Select Logo..."), this);
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    connect(btnLogo, &QPushButton::clicked, this, &TfrmCompany::LogoClicked);
    logoBox->addWidget(btnLogo);
    logoBox->addStretch();
    top->addLayout(logoBox);
    layout->addLayout(top);

    auto* addresses = new QHBoxLayout;
    // Both groups share the one collection of countries, but each has its own state combo and so
    // its own choice of country.
    FBill = NewAddressGroup(this, QStringLiteral("Bill to address"), QStringLiteral("Bill"), 6, FCountries.get());
    FShip = NewAddressGroup(this, QStringLiteral("Ship to address"), QStringLiteral("Ship"), 9, FCountries.get());
    addresses->addWidget(FBill.Box);
    addresses->addWidget(FShip.Box);
    layout->addLayout(addresses);

    auto* bottom = new QHBoxLayout;
    btnEditHistory = new TEditHistoryButton(this);
    btnEditHistory->setObjectName(QStringLiteral("btnEditHistory"));
    bottom->addWidget(btnEditHistory);
    bottom->addStretch();
    bottom->addWidget(NewOkCancel(this, "btnOK"));
    layout->addLayout(bottom);

    cbParent->SetCollection(FCompanies.get());
    // Connected before Load, which is why Load has to block the combo's signals while it sets the
    // stored parent.
    connect(cbParent, &TEZComboBoxEx::Changed, this, &TfrmCompany::ParentChanged);
    // Runs last, when the controls it fills, the state combos and the companies behind the parent
    // combo are in place.
    Load();
    resize(760, 470);
    CenterOnMainWindow();
}

// The collections are members and go before the child widgets, which the base class deletes later.
// Detaching the three combos first keeps them from pointing at destroyed collections.
TfrmCompany::~TfrmCompany()
{
    for (TEZComboBoxEx* combo : {cbParent, FBill.State, FShip.State})
        combo->SetCollection(nullptr);
}

QWidget* TfrmCompany::FirstEdit() const
{
    return edtName;
}

// A new company skips the field part and keeps the defaults, such as the country of its addresses.
// The edit history, the logo entries and the logo are handled for new and existing companies
// alike.
void TfrmCompany::Load()
{
    TEzAggregableObject* company = EditedObject();
    FHadObjectID = !IsNew();
    setWindowTitle(IsNew() ? QStringLiteral("Add Company") : QStringLiteral("Edit Company"));
    if (!IsNew()) {
        {
            // Without the block the stored parent would count as a choice of the user, and
            // ParentChanged would run before FPreviousParent is known.
            QSignalBlocker block(cbParent);
            SetComboValue(cbParent, company->GetPropertyByName(QStringLiteral("ParentCompanyID"))->GetValue());
        }
        FPreviousParent = GetComboValue(cbParent);
        // The name as loaded, which Store compares with the entered one to see whether the
        // settings key has to move. It stays empty for a new company.
        FStoredName = company->Text("Name");
        edtName->setText(FStoredName);
        edtDescription->setText(company->Text("Description"));
        edtPhone->setText(company->Text("Phone"));
        edtFax->setText(company->Text("Fax"));
        edtURL->setText(company->Text("URL"));
        edtEMail->setText(company->Text("Email"));
        LoadAddress(FBill, company->Linked("BillAddress"));
        LoadAddress(FShip, company->Linked("ShipAddress"));
    }
    btnEditHistory->AttachObject(company);
    btnEditHistory->RecordEdit(Manage()->UserName());
    CompleteLogos();
    const Variant logo = company->GetPropertyByName(QStringLiteral("Logotype"))->GetValue();
    // The logo is stored as text with one character per byte. Latin-1 maps the byte 255 to one
    // character and back, where UTF-8 would make two bytes of it and spoil the picture.
    FLogo = logo.IsEmptyOrNull() ? QImage() : LogoFromBytes(logo.ToString().toLatin1());
    ShowLogo();
}

// Every report that prints a logo has an entry for this company, shown unless said otherwise.
void TfrmCompany::CompleteLogos()
{
    TEzAggregableObjectCollection* logos = Details(EditedObject(), "CompanyLogotypes");
    // The reports that already have an entry are collected first, so existing entries keep their
    // setting and loading again adds no duplicates.
    QVector<Variant> present;
    for (int i = 0; i < logos->GetCount(); ++i)
        present.append(logos->GetItem(i)->GetPropertyByName(QStringLiteral("ReportID"))->GetValue());
    auto reports = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CRPTDefinition"));
    reports->Load();
    for (int i = 0; i < reports->GetCount(); ++i) {
        TEzAggregableObject* report = reports->GetItem(i);
        const Variant flag = report->GetPropertyByName(QStringLiteral("IsLogotype"))->GetValue();
        // Only a flag of exactly 1 marks a report that prints a logo; an empty flag counts as no.
        if (flag.IsEmptyOrNull() || flag.ToInt() != 1)
            continue;
        const Variant id = report->GetObjectID();
        if (std::any_of(present.begin(), present.end(), [&](const Variant& v) { return v.Equals(id); }))
            continue;
        // Added to the company's collection in memory only; the entry is stored when the company
        // is saved.
        TEzAggregableObject* entry = logos->AddNew();
        entry->Linked("Report")->SetLinkedObjectID(id);
        Set(entry, "IsShowed", 1);
    }
}

void TfrmCompany::ShowLogo()
{
    // An empty pixmap clears the label, so a removed logo does not stay on screen.
    imgLogo->setPixmap(FLogo.isNull() ? QPixmap() : QPixmap::fromImage(FLogo));
}

// Leaves the decision to GuardParent, which gets the combo, the earlier parent, the name of the
// check for cycles and the text of a refusal.
void TfrmCompany::ParentChanged()
{
    GuardParent(cbParent, FPreviousParent, QStringLiteral("CheckCyclicCompany"), QStringLiteral("You cannot choose this Company"));
}

void TfrmCompany::UrlClicked()
{
    Manage()->OpenURL(edtURL->text().trimmed());
}

void TfrmCompany::MailClicked()
{
    // The trimmed text is both checked and sent, so a blank pasted around the address does no
    // harm.
    const QString mail = edtEMail->text().trimmed();
    if (IsValidEMail(mail))
        Manage()->OpenMailTo(QStringLiteral("mailto:") + mail);
    else
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("E-mail is invalid!"), mtWarning, mbOK, std::nullopt, this);
}

// Cancel keeps the old picture. An accepted one goes into FLogo and reaches the company only in
// WriteProperties, whereas the report entries are changed at once.
void TfrmCompany::LogoClicked()
{
    TfrmImageEditor editor(this);
    editor.SetPicture(FLogo);
    if (lw::ui::ModalRunner::Exec(editor) != QDialog::Accepted)
        return;
    FLogo = editor.Picture();
    TEzAggregableObjectCollection* logos = Details(EditedObject(), "CompanyLogotypes");
    // Accepting a picture turns the logo on for every report entry, including those where it had
    // been switched off.
    for (int i = 0; i < logos->GetCount(); ++i)
        Set(logos->GetItem(i), "IsShowed", 1);
    ShowLogo();
}

void TfrmCompany::Validate()
{
    // Filled by position: name, e-mail, then the two states and the two countries, billing before
    // shipping each time. The flags are plain booleans, so a swapped pair would compile unnoticed.
    const TCompanyValues values{edtName->text(),
                                edtEMail->text(),
                                !GetComboValue(FBill.State).IsEmptyOrNull(),
                                !GetComboValue(FShip.State).IsEmptyOrNull(),
                                FBill.Country->currentIndex() >= 0,
                                FShip.Country->currentIndex() >= 0};
    // The rule answers with one refusal at most; its control is found by object name to take the
    // focus.
    if (const auto refusal = CheckCompany(values))
        Refuse(refusal->Text, findChild<QWidget*>(QString::fromLatin1(refusal->Focus)));
}

// Moves the entries into the object in memory and saves nothing; that is left to Store.
void TfrmCompany::WriteProperties()
{
    TEzAggregableObject* company = EditedObject();
    Set(company, "Name", edtName->text().trimmed());
    Set(company, "Description", edtDescription->text().trimmed());
    Set(company, "Phone", edtPhone->text().trimmed());
    Set(company, "Fax", edtFax->text().trimmed());
    Set(company, "URL", edtURL->text().trimmed());
    Set(company, "Email", edtEMail->text().trimmed());
    const QByteArray logo = LogoBytes(FLogo);
    // The picture's bytes, one character each (the data layer keeps them as they are).
    Set(company, "Logotype", logo.isEmpty() ? Variant::Null() : Variant(QString::fromLatin1(logo)));
    SaveAddress(FBill, company->Linked("BillAddress"));
    SaveAddress(FShip, company->Linked("ShipAddress"));
    // Written through the link, while Load reads the same parent from ParentCompanyID.
    company->Linked("ParentCompany")->SetLinkedObjectID(GetComboValue(cbParent));
    Set(company, "Status", 1);
    // An existing company without branch items gets them now. A new company always goes in, even
    // when a failed save left items behind, because its name may have changed since.
    if (IsNew() || Details(company, "BranchItems")->GetCount() == 0)
        AddBranchItems();
}

// The branch inventory first, then the approved inventory; a retry after a refusal
// renames the ones it added before.
void TfrmCompany::AddBranchItems()
{
    TEzAggregableObjectCollection* items = Details(EditedObject(), "BranchItems");
    const QString name = edtName->text().trimmed();
    // One row per root item. For a company named "North" they give the numbers "BI:North" and
    // "AI:North" and descriptions such as "Branch Inventory for: North".
    const struct {
        int IsBranch;
        const char* Number;
        const char* Description;
    } roots[] = {{1, "BI:", "Branch Inventory for: "}, {0, "AI:", "Approved Inventory for: "}};
    for (const auto& r : roots) {
        TEzAggregableObject* entry = nullptr;
        // Looks for an entry of the same kind that has no id yet, one added by an earlier try.
        // Entries that have an id are never picked, so their numbers are not rewritten.
        for (int i = 0; i < items->GetCount() && !entry; ++i)
            if (items->GetItem(i)->GetPropertyByName(QStringLiteral("IsBranchInv"))->GetValue().ToInt() == r.IsBranch
                && items->GetItem(i)->GetObjectID().IsEmptyOrNull())
                entry = items->GetItem(i);
        if (!entry) {
            entry = items->AddNew();
            Set(entry, "IsBranchInv", r.IsBranch);
        }
        // Number and description belong to the entry's $Parent object; the entry itself only
        // carries the branch flag.
        TEzAggregableObject* item = entry->Linked("$Parent");
        Set(item, "$ClassName", QStringLiteral("CDEBranchItem"));
        Set(item, "Number", QLatin1String(r.Number) + name);
        Set(item, "Description", QLatin1String(r.Description) + name);
    }
}

// The edit is passed along so that a refusal can point at the name.
void TfrmCompany::CheckUniqueness()
{
    CheckUnique(QStringLiteral("NameIsUnique"), QStringLiteral("Company name must be unique"), edtName);
}

// In the save's transaction: the company with its addresses, logo entries and root items,
// a new company's settings, and the move of its settings key when its name changed.
void TfrmCompany::Store()
{
    TEzAggregableObject* company = EditedObject();
    // Asked before Save, because afterwards a new company can have its id and would look like an
    // existing one.
    const bool hadID = !company->GetObjectID().IsEmptyOrNull();
    // Comes before the defaults and the settings key, so a failing save leaves both untouched.
    company->Save(0);
    if (!hadID)
        company->CallMethod(QStringLiteral("GenerateDefaults"), QString(), {});
    const QString name = edtName->text().trimmed();
    if (RenamesSettings(FStoredName, name)) {
        // The key is opened under the old name and then renamed: changing "North" to "North East"
        // moves what was stored for "North" and does not start an empty key.
        TSettingKey key(std::make_unique<TEzRegistrySettingSource>(Provider(), QStringLiteral("HKEY_SERVER")), CompaniesKey,
                        FStoredName.trimmed());
        key.Rename(name);
    }
    // The manager numbers by its company's name: a renamed current company is read again.
    if (TEzAggregableObject* employee = Manage()->CurrentEmployee())
        if (TEzAggregableObject* current = employee->Linked("Company");
            current && !current->GetObjectID().IsEmptyOrNull() && current->GetObjectID().Equals(company->GetObjectID()))
            current->Save(1);
}

// Joins the XML of the dialog's objects and collections into one text for diagnosis. Parts that
// are null are left out, so it also works on a half-filled company.
QString TfrmCompany::GetDBInfo()
{
    TEzObjectDebugInfoBuilder builder(objectName());
    QString all, text;
    const auto object = [&](TEzAggregableObject* o, const char* name) {
        // Cleared for each object, so a null one adds nothing instead of repeating the text before
        // it.
        text.clear();
        if (o)
            builder.GetObjectXML(o, QString::fromLatin1(name), text);
        all += text;
    };
    const auto collection = [&](TEzAggregableObjectCollection* c, const char* name) {
        text.clear();
        if (c)
            builder.GetCollectionXML(c, QString::fromLatin1(name), text);
        all += text;
    };
    TEzAggregableObject* company = EditedObject();
    collection(FCompanies.get(), "FCompanies");
    object(company, "FCompany");
    object(company->Linked("BillAddress"), "FBillAddress");
    object(company->Linked("ShipAddress"), "FShipAddress");
    collection(FBill.State->Collection(), "FBillStates");
    collection(FShip.State->Collection(), "FShipStates");
    // The selected country is not kept in a field, so its row is found again by the combo's text.
    object(CountryNamed(FCountries.get(), FBill.Country->currentText()), "FBillCountry");
    object(CountryNamed(FCountries.get(), FShip.Country->currentText()), "FShipCountry");
    TEzAggregableObjectCollection* items = Details(company, "BranchItems");
    // Only the last branch item is shown, with its $Parent. With no items both stay null and add
    // nothing.
    TEzAggregableObject* last = items->GetCount() > 0 ? items->GetItem(items->GetCount() - 1) : nullptr;
    object(last ? last->Linked("$Parent") : nullptr, "FItem");
    object(last, "FBranchItem");
    return all;
}
