/*
 * Sets up the application manager's objects over one connection and decides whether the login may
 * use the program. LoadProviders works in a fixed order: data model, collections, gateway,
 * security, employee, settings, then the access check, each step using what earlier ones stored in
 * the manager. Only when it allows the login does CreateBusinessRule run, which first has a
 * company created if no branch is set. Objects are handed over as they are made, so those made
 * before a refusal or an exception stay with the manager.
 */
#include "shell/start/AccountingLoader.h"

#include "shell/manage/LedgerwickCollectionProvider.h"
#include "shell/manage/Manage.h"

#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEBusinessRule.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/security/ASLogicElementSecurity.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistrySettingSource.h"
#include "objmodel/settings/SettingKey.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MessageBox.h"

#include <QFile>

namespace {

// Reads the list definitions from the program's folder as UTF-8. A file that cannot be opened
// throws, and nothing here catches it, so the whole load stops.
QString ReadListDefinitions()
{
    const QString path = lw::ProgramDir() + QStringLiteral("/ListDefinition.xml");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

bool HasCompany(TEZDataProvider* provider)
{
    auto companies = TEzAggregableObjectCollection::Create(provider, TManage::CompanyClass);
    companies->Load();
    return companies->GetCount() > 0;
}

}  // namespace

bool TAccountingLoader::Load()
{
    return LoadProviders() && CreateBusinessRule();
}

bool TAccountingLoader::LoadProviders()
{
    TManage& manage = *TManage::Instance();

    auto provider = std::make_unique<TEZDataProvider>(FConnection);
    provider->LoadMetadata();
    provider->LoadRepresentations(ReadListDefinitions());
    // Kept because the manager takes ownership on the next line; moving the owner leaves the
    // object at the same address.
    TEZDataProvider* model = provider.get();
    manage.SetDataProvider(std::move(provider));

    auto collections = std::make_unique<TLedgerwickCollectionProvider>(model);
    // The model gets a plain pointer, while the manager owns the collection provider.
    model->SetCollectionProvider(collections.get());
    manage.SetCollectionProvider(std::move(collections));

    manage.SetGateway(std::make_unique<TAEDataProvider>(FConnection));
    TAEDataProvider& gateway = *manage.Gateway();
    manage.SetSecurity(std::make_unique<TAEApplicationSecurity>(gateway));
    TAEApplicationSecurity& security = *manage.Security();
    // The login has to be set before the employee number is asked for.
    security.SetLogin(manage.UserName());
    const int employeeId = security.EmployeeID();

    auto employee = TEzAggregableObject::Create(model, QStringLiteral("CDEEmployee"));
    employee->SetObjectID(QString::number(employeeId));
    manage.SetCurrentEmployee(std::move(employee));
    TEzAggregableObject& current = *manage.CurrentEmployee();

    // A login without an employee record has nothing to read: it is refused below.
    if (employeeId >= 0) {
        const QString branchField = TManage::BranchField(current);
        // The choice is offered only when there is something to choose from. With no company at
        // all the branch stays unset, and EnsureCompany deals with it later.
        if (current.GetPropertyByName(branchField)->GetValue().IsNull() && HasCompany(model))
            manage.ShowOptions(1);  // the company choice; cancelling it ends the program
        // Read again rather than reused from the test above, because the options dialog may have
        // set it.
        gateway.SetBranchID(current.GetPropertyByName(branchField)->GetValue().ToString());
        const Variant grouped = TManage::FieldOrNull(current, QStringLiteral("ShowGrouped"));
        // Null leaves the gateway's own grouping setting unchanged.
        if (!grouped.IsNull())
            gateway.SetShowGroup(grouped.ToBool());
    }
    gateway.SetLoginID(QString::number(employeeId));

    const QString settingsPath = TManage::InstallKey;
    // Two trees with the same path and section, one from the server root and one from the current
    // user's. They are in place before the access check, so a refused login has them too.
    manage.SetSettings(std::make_unique<TSettingKey>(std::make_unique<TEzRegistrySettingSource>(model, QStringLiteral("HKEY_SERVER")),
                                                     settingsPath, QStringLiteral("Settings")),
                       std::make_unique<TSettingKey>(std::make_unique<TEzRegistrySettingSource>(model, QStringLiteral("HKEY_CURRENT_USER")),
                                                     settingsPath, QStringLiteral("Settings")));

    // Employee 1 skips the area check but still has to pass the two checks below. A negative
    // number fails at once, without asking for the area.
    bool allowed = employeeId >= 0 && (employeeId == 1 || security.AccountingArea()->IsAllowed());
    if (allowed) {
        // The employee editor stores 1 for an enabled employee and 0 for a disabled one;
        // a Null status (never set) passes.
        const Variant status = TManage::FieldOrNull(current, QStringLiteral("Status"));
        // A Status of 0 refuses; 1 or Null goes on to the last check.
        allowed = status.IsNull() || !status.Equals(Variant(0));
    }
    if (allowed) {
        // An unanswered check denies: Null and empty are refusals like 0.
        const Variant answer = current.CallMethod(QStringLiteral("IsAllowed"), QString(), {Variant::Null()})->GetValue();
        allowed = !answer.IsEmptyOrNull() && !(answer.ToString().isEmpty()) && !answer.Equals(Variant(0));
    }
    if (!allowed) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"),
                                 QStringLiteral("You have no access to accounting application! Contact your system administrator"),
                                 mtError, mbOK);
        return false;
    }
    return true;
}

bool TAccountingLoader::CreateBusinessRule()
{
    // Still empty here when the employee has no branch, as in a new database without companies.
    if (TManage::Instance()->Gateway()->BranchID().isEmpty())
        EnsureCompany();
    TManage& manage = *TManage::Instance();
    // Comes last because the rule works on the data provider that LoadProviders stored.
    manage.SetBusinessRule(std::make_unique<TAEBusinessRule>(manage.DataProvider()));
    return true;
}

// Makes sure that a company exists. A newly created one becomes the branch of both the gateway and
// the current employee.
bool TAccountingLoader::EnsureCompany()
{
    TManage& manage = *TManage::Instance();
    if (HasCompany(manage.DataProvider()))
        return true;
    lw::ui::MessageBox::Show(QStringLiteral("Warning"),
                             QStringLiteral("There are no companies. You should create at least one company."), mtWarning, mbOK);
    // The editor fills this in when a company is saved; if it is still empty afterwards, none was
    // created.
    Variant id = Variant::Null();
    manage.EditObject(QStringLiteral("CDECompany"), nullptr, id);
    if (id.IsEmptyOrNull()) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"),
                                 QStringLiteral("You should create at least one company. Program will be closed."), mtWarning, mbOK);
        lw::Screen().Terminate(QString(), 0);
    }
    // The gateway was given its branch before this company existed, so it is told separately from
    // the employee record.
    manage.Gateway()->SetBranchID(id.ToString());
    TEzAggregableObject& employee = *manage.CurrentEmployee();
    employee.GetPropertyByName(TManage::BranchField(employee))->SetValue(id);
    // The employee's Company object is pointed at the new company too, so that it agrees with the
    // branch field.
    if (TEzAggregableObject* company = employee.GetPropertyByName(QStringLiteral("Company"))->GetAsObject())
        company->SetObjectID(id);
    // Stores the branch with the employee, so the next login finds it set.
    employee.Save(0);
    return true;
}
