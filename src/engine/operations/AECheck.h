#pragma once

#include "engine/operations/AEEntryLine.h"
#include "engine/operations/AEPerson.h"

// A check register entry ("CR"): a written check or a received payment.
class TAECheck : public TAESourceItem {
public:
    explicit TAECheck(TAEDataProvider* provider);
    ~TAECheck() override;

    // The payee of a written check or the payer of a received one; owned. The check
    // takes the person, the bank and the effecting account over; storing the check
    // (WriteCheck, ReceiveCheck) frees them, so a caller keeps no pointer to them.
    TAEPerson* Origin() const { return FOrigin.get(); }
    void SetOrigin(std::unique_ptr<TAEPerson> person) { FOrigin = std::move(person); }
    TAEAccount* BankAccount() const { return FBankAccount.get(); }
    void SetBankAccount(std::unique_ptr<TAEAccount> account) { FBankAccount = std::move(account); }
    TAEAccount* EffectingAccount() const { return FEffectingAccount.get(); }
    void SetEffectingAccount(std::unique_ptr<TAEAccount> account) { FEffectingAccount = std::move(account); }

    const QString& ReferenceNo() const { return FReferenceNo; }
    void SetReferenceNo(const QString& text) { FReferenceNo = text; }
    lw::TDateTime EntryDate() const { return FEntryDate; }
    void SetEntryDate(lw::TDateTime date) { FEntryDate = date; }
    lw::TDateTime DepositedDate() const { return FDepositedDate; }
    Currency Amount() const { return FAmount; }
    void SetAmount(Currency amount) { FAmount = amount; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& text) { FDescription = text; }
    // 0 not to print, 1 to print, 2 printed.
    int ToPrint() const { return FToPrint; }
    void SetToPrint(int toPrint) { FToPrint = toPrint; }
    const QString& PersonType() const { return FPersonType; }
    int OperationID() const { return FOperationID; }
    const QString& OperationType() const { return FOperationType; }

    void Assign(const TAEObject& other) override;
    void Clear() override;
    std::unique_ptr<TAEObject> Clone() const override;
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;

    void WriteCheck();
    void ReceiveCheck();
    void WriteCheckOpen();
    void WriteCheckDetail(const TAEEntryLine& line);
    lw::db::RecordSetPtr OpenWriteCheckEntries() const;
    void EditCheck() const;
    void Deposit(lw::TDateTime date) const;
    void VoidCheck() const;
    int UndepositCheck() const;
    void GetNewNumber(QString& number) const;
    void GetNewNumberWithSupposition(const QString& supposedNumbers, QString& number) const;

private:
    // Origin, BankAccount and the loaded Origin.Account, or the texts of the operation.
    void CheckLinks(const QString& operation, bool needAccount);

    std::unique_ptr<TAEPerson> FOrigin;
    std::unique_ptr<TAEAccount> FBankAccount;
    std::unique_ptr<TAEAccount> FEffectingAccount;
    QString FReferenceNo;
    lw::TDateTime FEntryDate = 0;
    lw::TDateTime FDepositedDate = 0;
    Currency FAmount;
    QString FDescription;
    int FToPrint = 0;
    QString FPersonType;
    int FOperationID = 0;
    QString FOperationType;
};

// An invoice as the source of a journal entry ("IN"): an id and a number.
class TAEInvoice : public TAESourceItem {
public:
    explicit TAEInvoice(TAEDataProvider* provider);
    void Assign(const TAEObject& other) override;
    std::unique_ptr<TAEObject> Clone() const override;
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override { Clear(); }
};

// A receipt as the source of a journal entry ("RC"); Clone stays abstract.
class TAEReceipt : public TAESourceItem {
public:
    explicit TAEReceipt(TAEDataProvider* provider);
    void Assign(const TAEObject&) override {}
    void LoadFromDataSet(const lw::db::RecordSet&) override {}
};
