#pragma once

#include "engine/operations/AEEntryLine.h"
#include "engine/operations/AEPerson.h"
#include "engine/operations/AEScheduledTask.h"

// A vendor's or payee's bill ("BE") with its expense items, its journal entry and an
// optional schedule; Clone stays abstract.
class TAEBill : public TAESourceItem {
public:
    explicit TAEBill(TAEDataProvider* provider);
    ~TAEBill() override;

    // A vendor or payee: a reference the caller keeps, or owned when the bill read it.
    TAEPerson* Person() const { return FPerson.Get(); }
    void SetPerson(TAEPerson* person) { FPerson.SetBorrowed(person); }
    void SetPerson(std::unique_ptr<TAEPerson> person) { FPerson.SetOwned(std::move(person)); }
    // The payable account; owned, made by the constructor.
    TAEAccount* PersonAccount() const { return FPersonAccount.get(); }
    lw::TDateTime EntryDate() const { return FEntryDate; }
    void SetEntryDate(lw::TDateTime date) { FEntryDate = date; }
    Currency Amount() const { return FAmount; }
    void SetAmount(Currency amount) { FAmount = amount; }
    const QString& ReferenceNo() const { return FReferenceNo; }
    void SetReferenceNo(const QString& text) { FReferenceNo = text; }
    const Variant& TermID() const { return FTermID; }
    void SetTermID(const Variant& id) { FTermID = id; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& text) { FDescription = text; }
    int Status() const { return FStatus; }
    // Owned, or none.
    TAEScheduledTask* ScheduledTask() const { return FScheduledTask.get(); }
    void SetScheduledTask(std::unique_ptr<TAEScheduledTask> task) { FScheduledTask = std::move(task); }
    int OperationID() const { return FOperationID; }

    void Assign(const TAEObject&) override {}
    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;   // no clearing first

    void AddBill();
    void AddExpenseItem(int accountId, const Variant& description, Currency amount) const;
    void WriteBillOpen();
    void WriteBillDetail(const TAEEntryLine& line) const;
    lw::db::RecordSetPtr OpenExpenseItems() const;
    void UpdateBill() const;
    bool IsPaid() const;
    void LinkSchedule(const TAEScheduledTask& task) const;
    // Stores the given schedule for the stored bill (nullptr: removes the bill's).
    // The bill's own ScheduledTask field does not change.
    void SetSchedule(TAEScheduledTask* task) const;

private:
    void NeedPerson(const QString& operation) const;

    TAEField<TAEPerson> FPerson;
    std::unique_ptr<TAEAccount> FPersonAccount;
    lw::TDateTime FEntryDate = 0;
    Currency FAmount;
    QString FReferenceNo;
    Variant FTermID = Variant::Null();
    QString FDescription;
    int FStatus = 0;
    std::unique_ptr<TAEScheduledTask> FScheduledTask;
    int FOperationID = 0;
};
