#pragma once

#include "engine/operations/AEObject.h"

// An account of the chart of accounts ("ACC").
class TAEAccount : public TAEObject {
public:
    explicit TAEAccount(TAEDataProvider* provider);
    ~TAEAccount() override;

    // Owned; only its ObjectID is set when read.
    TAEAccount* ParentAccount() const { return FParentAccount.get(); }
    const QString& Account() const { return FAccount; }
    const QString& Description() const { return FDescription; }
    const QString& PlusSide() const { return FPlusSide; }
    const QString& SystemAccount() const { return FSystemAccount; }
    int OpenBalanceRequired() const { return FOpenBalanceRequired; }
    const QString& AccountType() const { return FAccountType; }
    const QString& BankName() const { return FBankName; }
    const QString& Address() const { return FAddress; }
    const QString& Phone() const { return FPhone; }
    const QString& RoutingNumber() const { return FRoutingNumber; }
    const QString& BankAccountNumber() const { return FBankAccountNumber; }
    const QString& FederalTaxID() const { return FFederalTaxID; }

    void Assign(const TAEObject& other) override;   // the base Assign only
    void Clear() override;                           // frees ParentAccount; the texts stay
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;
    std::unique_ptr<TAEObject> Clone() const override;
    std::unique_ptr<TAEAccount> CloneAccount() const;

    // The balance at a date; raises without ObjectID or when the database answers Null.
    Currency GetAccountBalance(lw::TDateTime date) const;
    // The opening (reconciled) balance of the gateway's company.
    Currency GetAccountOpeningBalance() const;

private:
    std::unique_ptr<TAEAccount> FParentAccount;
    QString FAccount;
    QString FDescription;
    QString FPlusSide;
    QString FSystemAccount;
    int FOpenBalanceRequired = 0;
    QString FAccountType;
    QString FBankName;
    QString FAddress;
    QString FPhone;
    QString FRoutingNumber;
    QString FBankAccountNumber;
    QString FFederalTaxID;
};
