/*
 * Edits an employee together with its person, address and login, for users who pass the
 * administrator test. The constructor adds its own controls to the inherited ones, loads companies
 * and logins, then fills the fields from an existing row or sets defaults for a new one. Accepting
 * runs the inherited save and, when users edited their own record, brings the logged-in employee
 * and the gateway into line. The login's changes travel outside the row's save, and a login or key
 * taken along the way is given back when the edit fails or is cancelled.
 */
#include "masterdata/people/frmEmployee.h"

#include "masterdata/company/CustFields.h"
#include "masterdata/people/EmployeeRules.h"
#include "masterdata/people/frmAddLogin.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "controls/manager/ManageUtils.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TPersonEditor::TSpec EmployeeSpec{"CDEEmployee", "FEmployee", "Add Employee", "Edit Employee", "", "Status>=0", true};
// Must equal the stored group name exactly: IsAdmin compares with ==, so a difference in case or
// spacing makes the test fail.
const QString AdminGroup = QStringLiteral("Accounting Admins");

// The name has to be a property of the object, since the result of the lookup is used directly.
void Set(TEzAggregableObject* object, const char* name, const Variant& value)
{
    object->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
}

// A value at the end of a path, read on a fresh copy of the employee's row so that the
// employee object itself gains no linked objects.
QString EmployeePath(TEZDataProvider* provider, const Variant& id, const QString& path)
{
    // The empty answer is meaningful to both callers: it cannot equal AdminGroup in IsAdmin, and
    // in WriteProperties it matches no user name that has text.
    if (!provider || id.IsEmptyOrNull())
        return QString();
    auto copy = TEzAggregableObject::Create(provider, QStringLiteral("CDEEmployee"));
    copy->SetObjectID(id);
    QString text;
    Manage()->GetPathValue(copy.get(), path, text);
    return text;
}

// Lets the caption's & shortcut move the focus to the control. QFormLayout does this itself for a
// text and a widget, but not for a row that is a layout, such as the login with its button; a
// label made here can also be kept and disabled later.
QLabel* Buddy(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(control);
    return label;
}

}  // namespace

// Takes only the key from the object passed in and looks the group up through a separate copy, so
// values changed in the editor but not yet saved do not affect the answer. No employee, or one
// without a key, counts as not an administrator.
bool TfrmEmployee::IsAdmin(TEzAggregableObject* employee)
{
    if (!employee)
        return false;
    const Variant id = employee->GetObjectID();
    if (id.IsEmptyOrNull())
        return false;
    // The employee with key 1 is an administrator whatever its login's group is, so the group is
    // not even read for it.
    if (id.ToInt() == 1)
        return true;
    return EmployeePath(Manage()->DataProvider(), id, QStringLiteral("User.Group.Name")) == AdminGroup;
}

TfrmEmployee::TfrmEmployee(QWidget* owner, TEzAggregableObject* row) : TPersonEditor(owner, row, EmployeeSpec)
{
    setObjectName(QStringLiteral("frmEmployee"));
    // The person editor's parts an employee has not.
    for (QWidget* unused : std::initializer_list<QWidget*>{NameEdit, NumberEdit, cbTerm})
        unused->hide();
    // Unlike the three widgets above, which are only hidden and stay usable through their
    // pointers, these two are destroyed. Their pointers are cleared at once so that no code is
    // left holding a dangling address.
    delete CustomFields;
    CustomFields = nullptr;
    delete EditHistoryButton;
    EditHistoryButton = nullptr;
    // Tests the logged-in employee, not the one being edited. On refusal the constructor returns
    // before any of this class's own controls exist, so Opened() has to be asked before the dialog
    // is used; accept() does so first.
    if (!IsAdmin(Manage()->CurrentEmployee())) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You haven't got enough rights for this operation!"),
                                 mtWarning, mbOK, std::nullopt, this);
        SetOpened(false);
        return;
    }

    ActiveBox = new QCheckBox(QStringLiteral("E&nabled"), this);
    ActiveBox->setObjectName(QStringLiteral("cbxActive"));
    // The default for a new employee; LoadEmployee replaces it with the stored flag for an
    // existing one.
    ActiveBox->setChecked(true);
    cbxAdmin = new QCheckBox(QStringLiteral("Employee is &Administrator"), this);
    cbxAdmin->setObjectName(QStringLiteral("cbxAdmin"));
    const std::pair<QWidget*, const char*> names[] = {
        {FirstNameEdit, "edtFirstName"}, {LastNameEdit, "edtLastName"}, {PhoneEdit, "edtPhone"}, {FaxEdit, "edtFax"},
        {URLEdit, "edtURL"},             {EMailEdit, "edtEMail"},       {AddressMemo, "edtAddress"}, {CityEdit, "edtCity"},
        {ZipEdit, "edtZip"},             {CountyEdit, "edtCounty"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
    PhoneEdit->setMaxLength(25);
    FaxEdit->setMaxLength(25);
    CityEdit->setMaxLength(255);
    CountyEdit->setMaxLength(100);
    auto* edtDescription = NewEdit("edtDescription", 255);
    cbCompany = NewCombo("cbCompany", {{QStringLiteral("Name"), QStringLiteral("BillAddress.City"), QStringLiteral("BillAddress.Location.LocationCode"),
                                        QStringLiteral("BillAddress.Location.Country.Name")},
                                       QStringLiteral("Name"), {}, {}, {}, false});
    cbLogin = NewCombo("cbLogin", {{QStringLiteral("LoginName"), QStringLiteral("UserName")}, QStringLiteral("LoginName"), {}, {}, {}, false});
    btnAddLogin = new QPushButton(QStringLiteral("Add &Login..."), this);
    btnAddLogin->setObjectName(QStringLiteral("btnAddLogin"));
    connect(btnAddLogin, &QPushButton::clicked, this, &TfrmEmployee::btnAddLoginClick);
    edtPasswd = NewEdit("edtPasswd", 128);
    edtPasswd2 = NewEdit("edtPasswd2", 128);
    edtOldPasswd = NewEdit("edtOldPasswd", 128);
    // The handler only raises the flag, so typing a character and erasing it again still counts as
    // a change when CheckFields passes the flag on.
    for (QLineEdit* edit : {edtPasswd, edtPasswd2, edtOldPasswd}) {
        edit->setEchoMode(QLineEdit::Password);
        // The edits start empty and are filled by the user only.
        connect(edit, &QLineEdit::textChanged, this, [this] { FPasswordModified = true; });
    }

    auto* layout = new QVBoxLayout(this);
    auto* flags = new QHBoxLayout;
    flags->addWidget(ActiveBox);
    flags->addWidget(cbxAdmin);
    flags->addStretch();
    layout->addLayout(flags);

    auto* tsMain = new QWidget(Pages);
    tsMain->setObjectName(QStringLiteral("tsMain"));
    auto* mainLayout = new QHBoxLayout(tsMain);
    auto* names1 = new QFormLayout;
    names1->addRow(QStringLiteral("&First Name:"), FirstNameEdit);
    names1->addRow(QStringLiteral("&Last Name:"), LastNameEdit);
    names1->addRow(QStringLiteral("&Description:"), edtDescription);
    names1->addRow(QStringLiteral("&Phone:"), PhoneEdit);
    names1->addRow(QStringLiteral("F&ax:"), FaxEdit);
    names1->addRow(QStringLiteral("&Web address:"), WithButton(URLEdit, "btnURL", [this] { Manage()->OpenURL(URLEdit->text()); }));
    names1->addRow(QStringLiteral("&E-mail:"), WithButton(EMailEdit, "btnEMail", [this] { EMailButtonClick(); }));
    names1->addRow(QStringLiteral("Working &Company:"), cbCompany);
    mainLayout->addLayout(names1, 1);
    auto* gbAddress = new QGroupBox(QStringLiteral("Address"), tsMain);
    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    auto* address = new QFormLayout(gbAddress);
    address->addRow(QStringLiteral("Co&untry:"), cbCountry);
    address->addRow(QStringLiteral("Addre&ss:"), AddressMemo);
    address->addRow(QStringLiteral("C&ity:"), CityEdit);
    address->addRow(QStringLiteral("S&tate/Province:"), cbState);
    address->addRow(QStringLiteral("&Zip code:"), ZipEdit);
    address->addRow(QStringLiteral("Count&y:"), CountyEdit);
    mainLayout->addWidget(gbAddress, 1);
    // The order of the two addTab calls must agree with EmployeeAddressPage and EmployeeLogonPage,
    // which are used as tab indexes when loading and checking.
    Pages->addTab(tsMain, QStringLiteral("Address Information"));

    auto* tsLogon = new QWidget(Pages);
    tsLogon->setObjectName(QStringLiteral("tsLogon"));
    auto* logon = new QFormLayout(tsLogon);
    auto* loginRow = new QHBoxLayout;
    loginRow->addWidget(cbLogin, 1);
    loginRow->addWidget(btnAddLogin);
    FLoginLabel = Buddy(QStringLiteral("&Login:"), cbLogin, tsLogon);
    logon->addRow(FLoginLabel, loginRow);
    logon->addRow(Buddy(QStringLiteral("&Password:"), edtPasswd, tsLogon), edtPasswd);
    logon->addRow(Buddy(QStringLiteral("&Retype Password:"), edtPasswd2, tsLogon), edtPasswd2);
    FOldPasswdLabel = Buddy(QStringLiteral("&Old Password:"), edtOldPasswd, tsLogon);
    logon->addRow(FOldPasswdLabel, edtOldPasswd);
    // Off by default because a new employee has no earlier password to confirm. LoadEmployee turns
    // the label and the edit on for an existing one, and CheckFields reports the edit's state to
    // the rules.
    FOldPasswdLabel->setEnabled(false);
    edtOldPasswd->setEnabled(false);
    Pages->addTab(tsLogon, QStringLiteral("Logon Information"));
    layout->addWidget(Pages, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(NewOkCancel(this, "btnOK"));
    layout->addLayout(bottom);

    // LoadEmployee has to come after both lists are in place, because it selects the company and
    // the login by key.
    FCompanies = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECompany"));
    FCompanies->Load();
    cbCompany->SetCollection(FCompanies.get());
    ReloadLogins();
    LoadEmployee();
    setMinimumWidth(640);
    CenterOnMainWindow();
}

// The combo lets go of the old collection before FLogins is replaced; otherwise it would still
// point at a list that the assignment discards. Callers that need a particular login select it
// again afterwards.
void TfrmEmployee::ReloadLogins()
{
    cbLogin->SetCollection(nullptr);
    FLogins = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDEUser"));
    FLogins->Load();
    cbLogin->SetCollection(FLogins.get());
}

// Compares trimmed names without regard to case, so " JSmith " finds "jsmith". The first match
// wins, and with no match the combo is left as it was.
void TfrmEmployee::SelectLoginByUserName(const QString& userName)
{
    for (int i = 0; i < FLogins->GetCount(); ++i) {
        TEzAggregableObject* login = FLogins->GetItem(i);
        if (login->Text("UserName").trimmed().compare(userName.trimmed(), Qt::CaseInsensitive) == 0) {
            SetComboValue(cbLogin, login->GetObjectID());
            return;
        }
    }
}

bool TfrmEmployee::IsOwnEmployee() const
{
    TEzAggregableObject* current = Manage()->CurrentEmployee();
    // A new row is never the user's own, and without a logged-in employee the answer is no.
    return !IsNew() && current && EditedObject()->GetObjectID().Equals(current->GetObjectID());
}

void TfrmEmployee::LoadEmployee()
{
    try {
        TEzAggregableObject* employee = EditedObject();
        if (IsNew()) {
            // A new employee starts in the gateway's current branch, when there is a gateway, and
            // on the logon page, since its key will come from the login chosen there.
            if (TAEDataProvider* gateway = Manage()->Gateway())
                SetComboValue(cbCompany, gateway->BranchID().toInt());
            Pages->setCurrentIndex(EmployeeLogonPage);
            return;
        }
        Pages->setCurrentIndex(EmployeeAddressPage);
        cbxAdmin->setChecked(IsAdmin(employee));
        ActiveBox->setChecked(employee->Flag("Enabled"));
        TEzAggregableObject* person = Person();
        SetComboValue(cbCompany, person->GetPropertyByName(QStringLiteral("CompanyID"))->GetValue());
        FirstNameEdit->setText(employee->Text("FirstName"));
        LastNameEdit->setText(employee->Text("LastName"));
        findChild<QLineEdit*>(QStringLiteral("edtDescription"))->setText(employee->Text("Description"));
        LoadContacts(person);
        TEzAggregableObject* address = Address();
        SelectCountryOf(address, cbCountry, cbState);
        LoadAddress(address);
        // An employee keeps its login: only the password and the flag change.
        FLoginLabel->setEnabled(false);
        cbLogin->setEnabled(false);
        btnAddLogin->setEnabled(false);
        FOldPasswdLabel->setEnabled(true);
        edtOldPasswd->setEnabled(true);
        // The employee's own key serves as the login's value because the two share one id, as
        // WriteProperties sets up for new employees.
        SetComboValue(cbLogin, employee->GetObjectID());
    } catch (const lw::EAbort&) {
        // An abort goes on to the caller without a message. The handler below shows other library
        // errors and lets the dialog open with whatever was filled in so far.
        throw;
    } catch (const lw::Exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error Fiill with Data :"), e.Message(), mtWarning, mbOK, std::nullopt, this);
    }
}

// Cancelling changes nothing. After success the new login is selected and its id remembered, so
// that reject() can drop it. The button is then disabled, which leaves at most one added login to
// undo.
void TfrmEmployee::btnAddLoginClick()
{
    TfrmAddLogin dialog(this);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    ReloadLogins();
    SelectLoginByUserName(dialog.GetLogin());
    FLoginAdded = true;
    FAddedUserID = GetComboValue(cbLogin);
    btnAddLogin->setEnabled(false);
}

void TfrmEmployee::EMailButtonClick()
{
    const QString mail = EMailEdit->text().trimmed();
    if (!mail.isEmpty() && IsValidEMail(mail))
        Manage()->OpenMailTo(QStringLiteral("mailto:") + mail);
    else
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("E-mail is invalid!"), mtWarning, mbOK, std::nullopt, this);
}

// Collects the form into plain values and leaves the verdict to CheckEmployee. The logon page is
// brought up before the checks and the address page after them.
void TfrmEmployee::CheckFields()
{
    Pages->setCurrentIndex(EmployeeLogonPage);
    TEmployeeValues v;
    const Variant login = GetComboValue(cbLogin);
    v.HasLogin = !login.IsEmptyOrNull();
    v.LoginSelectable = cbLogin->isEnabled();
    if (v.HasLogin) {
        auto probe = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEEmployee"));
        const Variant answer = probe->CallMethod(QStringLiteral("LoginIsUnique"), QStringLiteral("LoginID"), {login})->GetValue();
        // Only an answer of 0 means the login is taken; a null answer counts as unique.
        v.LoginUnique = answer.IsEmptyOrNull() || answer.ToInt() != 0;
    }
    v.PasswordModified = FPasswordModified;
    v.OldPasswordEnabled = edtOldPasswd->isEnabled();
    v.OldPassword = edtOldPasswd->text();
    v.Password = edtPasswd->text();
    v.Retyped = edtPasswd2->text();
    v.FirstName = FirstNameEdit->text();
    v.EMail = EMailEdit->text();
    TEzAggregableObject* company = cbCompany->GetSelectedObject();
    v.HasCompany = company && !GetComboValue(cbCompany).IsEmptyOrNull();
    if (company) {
        const Variant status = company->GetPropertyByName(QStringLiteral("Status"))->GetValue();
        // A company is inactive only when its status is 0; a null status counts as active.
        v.CompanyActive = status.IsEmptyOrNull() || status.ToInt() != 0;
    }
    if (const auto refusal = CheckEmployee(v))
        RefuseWith(*refusal);
    Pages->setCurrentIndex(EmployeeAddressPage);
}

// Before the transaction: the login's change (at once for another user, at log off for
// the user's own), a new employee's key, then the values.
void TfrmEmployee::WriteProperties()
{
    TEzAggregableObject* login = cbLogin->GetSelectedObject();
    // No login chosen reads as empty names.
    const QString loginName = login ? login->Text("LoginName").trimmed() : QString();
    QString userName = login ? login->Text("UserName").trimmed() : QString();
    // A login without a user name goes by its login name, both in the comparison with the user's
    // own name and as the person's Number.
    if (userName.isEmpty())
        userName = loginName;
    TEzAggregableObject* current = Manage()->CurrentEmployee();
    const QString own = EmployeePath(Provider(), current ? current->GetObjectID() : Variant::Null(), QStringLiteral("User.UserName"));
    const QString password = edtPasswd->text().trimmed();
    const QString oldPassword = edtOldPasswd->text().trimmed();
    TEzAggregableObject* employee = EditedObject();
    if (userName.compare(own.trimmed(), Qt::CaseInsensitive) != 0) {
        login->CallMethod(QStringLiteral("UpdateUser"), QStringLiteral("Password;OldPassword;IsAdmin"),
                          {password, oldPassword, cbxAdmin->isChecked() ? 1 : 0});
        // The row's copy of the flag the login now has; the save must not write back the old one.
        Set(employee, "IsAdmin", cbxAdmin->isChecked());
    } else {
        // The user's own login is not touched now: old and new password and the administrator flag
        // wait in the manager. The row's IsAdmin is left alone in this branch, as the flag travels
        // with the pending login.
        Manage()->SetPendingLogin({loginName, userName, oldPassword, password, cbxAdmin->isChecked()});
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You've changed active user. You must relogin to apply changes."),
                                 mtWarning, mbOK, std::nullopt, this);
    }
    FUserName = userName;

    if (IsNew()) {
        // The list is read again after the login was dealt with, so the id is taken from fresh
        // rows and found by user name.
        ReloadLogins();
        SelectLoginByUserName(userName);
        // An employee's key is its login's user id.
        FBoundUserID = GetComboValue(cbLogin);
        // Employee and person get the same key: user id 42 gives employee 42 and person 42.
        // FBoundUserID keeps it so that accept() can release it if the save fails.
        employee->SetExplicitObjectID(FBoundUserID);
        Person()->SetExplicitObjectID(FBoundUserID);
        Set(employee, "LoginName", loginName);
    }
    // Kept in a field because accept() needs the same company after the save, for the logged-in
    // employee and the gateway.
    FChosenCompany = GetComboValue(cbCompany);
    TEzAggregableObject* person = Person();
    SetLink(employee, "CompanyLevel", FChosenCompany);
    const QString firstName = FirstNameEdit->text().trimmed();
    Set(person, "FirstName", firstName);
    // The person's Name repeats the first name, since this dialog hides the edit for it.
    Set(person, "Name", firstName);
    Set(person, "LastName", LastNameEdit->text().trimmed());
    Set(person, "Phone", PhoneEdit->text().trimmed());
    Set(person, "Fax", FaxEdit->text().trimmed());
    Set(person, "URL", URLEdit->text().trimmed());
    Set(person, "EMail", EMailEdit->text().trimmed());
    Set(person, "Description", findChild<QLineEdit*>(QStringLiteral("edtDescription"))->text().trimmed());
    WriteAddress(Address(), AddressMemo, CityEdit, ZipEdit, CountyEdit, cbState, true);
    // One check box drives three values that must agree: ticked gives Enabled true, Status 1 and
    // Active true; cleared gives false, 0 and false. Status 0 still meets the Status>=0 in
    // EmployeeSpec.
    const bool enabled = ActiveBox->isChecked();
    Set(employee, "Enabled", enabled);
    Set(employee, "Status", enabled ? 1 : 0);
    Set(person, "Active", enabled);
    Set(person, "Number", userName);
    Set(person, "$ClassName", QStringLiteral("CDEEmployee"));
    // The company is stored on the person as text besides the employee's CompanyLevel link;
    // LoadEmployee selects the combo from this copy.
    Set(person, "CompanyID", FChosenCompany.ToString());
}

void TfrmEmployee::Store()
{
    EditedObject()->Save(0);
}

void TfrmEmployee::accept()
{
    if (!Opened())
        return;
    // Asked before saving, because the answer depends on IsNew() and the row's key, which a save
    // may change.
    const bool own = IsOwnEmployee();
    if (Save()) {
        if (own) {
            // The employee's row took the company with the save; the logged-in
            // employee object and the gateway follow it.
            TEzAggregableObject* current = Manage()->CurrentEmployee();
            SetLink(current, "Company", FChosenCompany);
            SetLink(current, "CompanyLevel", FChosenCompany);
            if (TAEDataProvider* gateway = Manage()->Gateway())
                gateway->SetBranchID(FChosenCompany.ToString());
        }
        Manage()->UpdateStatusBar();
        QDialog::accept();
        return;
    }
    // The rolled-back employee frees the key its login reserved for it.
    if (IsNew() && !FBoundUserID.IsEmptyOrNull()) {
        try {
            EditedObject()->CallMethod(QStringLiteral("Release"), QStringLiteral("employee_id"), {FBoundUserID});
        } catch (const lw::Exception&) {
        }
        // Cleared whether or not the release worked, so a later failed attempt does not release
        // the same key twice. The dialog stays open for another try.
        FBoundUserID = Variant::Null();
    }
}

// Cancelling takes back a login added from this dialog. The flag is lowered first so that the drop
// is tried once only, and an error is shown without keeping the dialog open.
void TfrmEmployee::reject()
{
    if (FLoginAdded) {
        FLoginAdded = false;
        try {
            // The user may have picked another login since, so the added one is selected again by
            // its id before the selected object is dropped.
            SetComboValue(cbLogin, FAddedUserID);
            if (TEzAggregableObject* login = cbLogin->GetSelectedObject())
                login->CallMethod(QStringLiteral("DropLogin"), QString(), {});
        } catch (const lw::Exception& e) {
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), e.Message(), mtWarning, mbOK, std::nullopt, this);
        }
    }
    QDialog::reject();
}
