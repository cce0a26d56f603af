/*
 * Supplies the kinds of person an entry can be booked for. Each kind's constructor fixes its type
 * code and fill procedure, and loading differs by kind: vendors and customers get a name and an
 * account, employees and payees no account. Copying goes through the shared Assign, which a kind
 * reaches after checking that the other object is of its own kind.
 */
#include "engine/operations/AEPerson.h"

#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"

TAEPerson::~TAEPerson() = default;

void TAEPerson::Assign(const TAEObject& other)
{
    const auto* person = dynamic_cast<const TAEPerson*>(&other);
    if (!person || person == this)
        return;
    // The base Assign runs the virtual Clear, so a person assigned to itself has to be turned away
    // before this, and an account the other lacks stays empty here. The account is cloned because
    // each person owns its own.
    TAEObject::Assign(other);
    FName = person->FName;
    if (person->FAccount)
        FAccount = person->FAccount->CloneAccount();
}

void TAEPerson::Clear()
{
    TAEObject::Clear();
    FName.clear();
    FAccount.reset();
}

lw::db::RecordSetPtr TAEPerson::OpenPersonList() const
{
    return Open(QStringLiteral("ae_op_getlist"), QStringLiteral("type"), {TypeCode()});
}

void TAEPerson::LoadWithAccount(const lw::db::RecordSet& dataSet)
{
    // This also drops the loaded flag, which Load sets again afterwards. The new account gets its
    // id but is not loaded.
    Clear();
    FAccount = std::make_unique<TAEAccount>(Provider());
    FAccount->SetObjectID(ColumnText(dataSet, "ACCOUNT"));
    FName = ColumnText(dataSet, "NAME");
}

TAEEmployee::TAEEmployee(TAEDataProvider* provider) : TAEPerson(provider)
{
    SetKind(QStringLiteral("E"), QStringLiteral("Employee"), QStringLiteral("ae_employee_detail"));
}

void TAEEmployee::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    SetName(ColumnText(dataSet, "NAME"));
}

TAEVendor::TAEVendor(TAEDataProvider* provider) : TAEPerson(provider)
{
    SetKind(QStringLiteral("V"), QStringLiteral("Vendor"), QStringLiteral("ae_vendor_detail"));
}

lw::db::RecordSetPtr TAEVendor::OpenAgingSummary(const Variant& companyId, lw::TDateTime date) const
{
    // The date travels as text made by FormatMDY; the caller narrows the report by company and
    // date, not by vendor.
    return Open(QStringLiteral("de_report_ap_aging_summary"), QStringLiteral("current_date;persons; person_type;company_id;"),
                {lw::FormatMDY(date), QStringLiteral("ALL"), QStringLiteral("0"), companyId});
}

TAEPayee::TAEPayee(TAEDataProvider* provider) : TAEPerson(provider)
{
    SetKind(QStringLiteral("O"), QStringLiteral("Payee"), QStringLiteral("ae_payee_detail"));
}

void TAEPayee::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    SetName(ColumnText(dataSet, "NAME"));
    FCity = ColumnText(dataSet, "CITY");
    FPostalCode = ColumnText(dataSet, "POSTAL_CODE");
    FLocationID = ColumnText(dataSet, "LOCATION_ID");
    FAddress = ColumnText(dataSet, "ADDRESS");
    const Variant terms = Column(dataSet, "TERMS_ID");
    FTermsID = terms.IsEmptyOrNull() ? terms : Variant(terms.ToString());
}

TAECustomer::TAECustomer(TAEDataProvider* provider) : TAEPerson(provider)
{
    SetKind(QStringLiteral("C"), QStringLiteral("Customer"), QStringLiteral("ae_customer_detail"));
}

lw::db::RecordSetPtr TAECustomer::OpenAgingSummary(const Variant& companyId, lw::TDateTime date) const
{
    return Open(QStringLiteral("de_report_ar_aging_summary"), QStringLiteral("current_date;sales_person;customers;company_id;"),
                {lw::FormatMDY(date), QStringLiteral("ALL"), QStringLiteral("ALL"), companyId});
}
