#pragma once

#include "engine/operations/AEAccount.h"

// Base of the four kinds of person; the kinds' Clone makes one of their own kind.
class TAEPerson : public TAEObject {
public:
    explicit TAEPerson(TAEDataProvider* provider) : TAEObject(provider) {}
    ~TAEPerson() override;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    // The person's receivable or payable account; owned.
    TAEAccount* Account() const { return FAccount.get(); }
    void SetAccount(std::unique_ptr<TAEAccount> account) { FAccount = std::move(account); }

    void Assign(const TAEObject& other) override;
    void Clear() override;
    // The persons of this kind (ID, CODE, NAME first); the caller owns the set.
    lw::db::RecordSetPtr OpenPersonList() const;

protected:
    // Assign only from a person of the same kind (or a descendant).
    template <class Kind>
    void AssignKind(const TAEObject& other)
    {
        if (&other != this && dynamic_cast<const Kind*>(&other))
            TAEPerson::Assign(other);
    }
    template <class Kind>
    std::unique_ptr<TAEObject> CloneKind() const
    {
        auto copy = std::make_unique<Kind>(Provider());
        copy->Assign(*this);
        return copy;
    }
    // Clear, then the account (its id from ACCOUNT) and the name: vendors and customers.
    void LoadWithAccount(const lw::db::RecordSet& dataSet);

private:
    QString FName;
    std::unique_ptr<TAEAccount> FAccount;
};

class TAEEmployee : public TAEPerson {
public:
    explicit TAEEmployee(TAEDataProvider* provider);
    void Assign(const TAEObject& other) override { AssignKind<TAEEmployee>(other); }
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;   // the name only
    std::unique_ptr<TAEObject> Clone() const override { return CloneKind<TAEEmployee>(); }
};

class TAEVendor : public TAEPerson {
public:
    explicit TAEVendor(TAEDataProvider* provider);
    void Assign(const TAEObject& other) override { AssignKind<TAEVendor>(other); }
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override { LoadWithAccount(dataSet); }
    std::unique_ptr<TAEObject> Clone() const override { return CloneKind<TAEVendor>(); }
    // The A/P aging summary of a company at a date; the caller owns the set.
    lw::db::RecordSetPtr OpenAgingSummary(const Variant& companyId, lw::TDateTime date) const;
};

class TAEPayee : public TAEPerson {
public:
    explicit TAEPayee(TAEDataProvider* provider);
    const QString& City() const { return FCity; }
    const QString& PostalCode() const { return FPostalCode; }
    const QString& LocationID() const { return FLocationID; }
    const QString& Address() const { return FAddress; }
    const Variant& TermsID() const { return FTermsID; }

    void Assign(const TAEObject& other) override { AssignKind<TAEPayee>(other); }
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;   // no clearing, no account
    std::unique_ptr<TAEObject> Clone() const override { return CloneKind<TAEPayee>(); }

private:
    QString FCity;
    QString FPostalCode;
    QString FLocationID;
    QString FAddress;
    Variant FTermsID;
};

class TAECustomer : public TAEPerson {
public:
    explicit TAECustomer(TAEDataProvider* provider);
    void Assign(const TAEObject& other) override { AssignKind<TAECustomer>(other); }
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override { LoadWithAccount(dataSet); }
    std::unique_ptr<TAEObject> Clone() const override { return CloneKind<TAECustomer>(); }
    // The A/R aging summary of a company at a date; the caller owns the set.
    lw::db::RecordSetPtr OpenAgingSummary(const Variant& companyId, lw::TDateTime date) const;
};
