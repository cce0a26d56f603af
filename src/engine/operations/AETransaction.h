#pragma once

#include "engine/operations/AEAccount.h"
#include "engine/operations/AEPerson.h"

// One line of a journal entry ("TR"): debits or credits one account.
class TAETransaction : public TAESourceItem {
public:
    explicit TAETransaction(TAEDataProvider* provider);
    ~TAETransaction() override;

    // Made by the constructor; a caller may put an account of its own in its place
    // (borrowed, e.g. two lines sharing two accounts) or hand one over.
    TAEAccount* Account() const { return FAccount.Get(); }
    void SetAccount(TAEAccount* account) { FAccount.SetBorrowed(account); }
    void SetAccount(std::unique_ptr<TAEAccount> account) { FAccount.SetOwned(std::move(account)); }
    TAEAccount* EffectingAccount() const { return FEffectingAccount.Get(); }
    void SetEffectingAccount(TAEAccount* account) { FEffectingAccount.SetBorrowed(account); }
    void SetEffectingAccount(std::unique_ptr<TAEAccount> account) { FEffectingAccount.SetOwned(std::move(account)); }
    // The person the line is booked for: a reference the caller keeps.
    TAEPerson* Subaccount() const { return FSubaccount.Get(); }
    void SetSubaccount(TAEPerson* person) { FSubaccount.SetBorrowed(person); }
    void SetSubaccount(std::unique_ptr<TAEPerson> person) { FSubaccount.SetOwned(std::move(person)); }

    // Currency, or Null for the other side; a new line has both Null.
    const Variant& Debit() const { return FDebit; }
    void SetDebit(const Variant& value) { FDebit = value; }
    const Variant& Credit() const { return FCredit; }
    void SetCredit(const Variant& value) { FCredit = value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& text) { FDescription = text; }

    void Assign(const TAEObject& other) override;
    // Clears (does not free) the accounts; Debit and Credit become 0.
    void Clear() override;
    std::unique_ptr<TAEObject> Clone() const override;
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;

private:
    TAEField<TAEAccount> FAccount;
    TAEField<TAEAccount> FEffectingAccount;
    TAEField<TAEPerson> FSubaccount;
    Variant FDebit = Variant::Null();
    Variant FCredit = Variant::Null();
    QString FDescription;
};

// The owned lines of an entry, in the order they were added.
class TAETransactionList {
public:
    explicit TAETransactionList(TAEDataProvider* provider) : FProvider(provider) {}

    TAETransaction* Add();
    void Assign(const TAETransactionList& other);
    void Clear();
    void Delete(int index);
    int Count() const { return int(FItems.size()); }
    TAETransaction* Items(int index) const;

private:
    TAEDataProvider* FProvider;
    std::vector<std::unique_ptr<TAETransaction>> FItems;
};
