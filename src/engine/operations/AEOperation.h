#pragma once

#include "engine/operations/AETransaction.h"

// A journal entry ("OP"): header, optional source document and person, and its
// owned lines. WriteOperation stores a balanced entry with all its lines or nothing.
class TAEOperation : public TAESourceItem {
public:
    explicit TAEOperation(TAEDataProvider* provider);
    ~TAEOperation() override;

    lw::TDateTime EntryDate() const { return FEntryDate; }
    void SetEntryDate(lw::TDateTime date) { FEntryDate = date; }
    lw::TDateTime PostedDate() const { return FPostedDate; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& text) { FDescription = text; }
    Currency Amount() const { return FAmount; }
    const QString& OperationType() const { return FOperationType; }
    void SetOperationType(const QString& type) { FOperationType = type; }
    // The document the entry comes from: a reference the caller keeps, or owned when
    // this entry made it (loaded, assigned, cloned) or the caller handed it over.
    TAESourceItem* Source() const { return FSource.Get(); }
    void SetSource(TAESourceItem* source) { FSource.SetBorrowed(source); }
    void SetSource(std::unique_ptr<TAESourceItem> source) { FSource.SetOwned(std::move(source)); }
    TAEPerson* Subaccount() const { return FSubaccount.Get(); }
    void SetSubaccount(TAEPerson* person) { FSubaccount.SetBorrowed(person); }
    void SetSubaccount(std::unique_ptr<TAEPerson> person) { FSubaccount.SetOwned(std::move(person)); }
    const Variant& SourceType() const { return FSourceType; }
    const Variant& SourceID() const { return FSourceID; }
    TAETransactionList& Transactions() { return FTransactions; }
    const TAETransactionList& Transactions() const { return FTransactions; }

    void Assign(const TAEObject& other) override;
    void Clear() override;   // Amount and OperationType keep their values
    std::unique_ptr<TAEObject> Clone() const override;
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;   // the header only

    // Debits less credits of the lines is exactly 0 (a line counts its Debit unless it is Null).
    bool IsBalanced() const;
    Currency GetDebitTotal() const;
    // Stores the entry and its lines in one transaction (its own, or the caller's).
    void WriteOperation();
    int IsInAdjustment() const;
    int Void() const;
    int Reverse() const;
    int Undeposit() const;
    // type 0 this entry, 1 the entries touching an account, 2 those of a date range.
    void PostEntries(int type, const Variant& accountId, lw::TDateTime firstDate, lw::TDateTime lastDate) const;
    lw::db::RecordSetPtr OpenNotPosted() const;
    void OpenLogInfo(lw::db::RecordSetPtr& dataSet) const;
    int GetStatus() const;
    void GetDepositOperationID(Variant& id) const;

private:
    lw::TDateTime FEntryDate = 0;
    lw::TDateTime FPostedDate = 0;
    QString FDescription;
    Currency FAmount;
    QString FOperationType;
    TAEField<TAESourceItem> FSource;
    TAEField<TAEPerson> FSubaccount;
    Variant FSourceType = Variant::Null();
    Variant FSourceID = Variant::Null();
    TAETransactionList FTransactions;
};
