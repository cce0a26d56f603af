/*
 * Holds a task's schedule, set by a caller or filled from a row, and sends it to the database.
 * AddTask gives the object its id, which UpdateTask and DeleteTask send as TASK_ID, so those two
 * need a task that was added or given an id before.
 */
#pragma once

#include "engine/operations/AEAccount.h"

// The recurrence of a bill ("ST"); the database interprets the period fields.
class TAEScheduledTask : public TAEObject {
public:
    explicit TAEScheduledTask(TAEDataProvider* provider);
    ~TAEScheduledTask() override;

    const Variant& StartDate() const { return FStartDate; }
    void SetStartDate(const Variant& date) { FStartDate = date; }
    const Variant& EndDate() const { return FEndDate; }
    void SetEndDate(const Variant& date) { FEndDate = date; }
    const Variant& Description() const { return FDescription; }
    void SetDescription(const Variant& text) { FDescription = text; }
    QChar PeriodType() const { return FPeriodType; }
    void SetPeriodType(QChar type) { FPeriodType = type; }
    const QString& PeriodNumbers() const { return FPeriodNumbers; }
    void SetPeriodNumbers(const QString& numbers) { FPeriodNumbers = numbers; }
    int PeriodEvery() const { return FPeriodEvery; }
    void SetPeriodEvery(int every) { FPeriodEvery = every; }
    bool WriteCheck() const { return FWriteCheck; }
    void SetWriteCheck(bool writeCheck) { FWriteCheck = writeCheck; }
    // Owned, made by the constructor; set by the caller.
    TAEAccount* BankAccount() const { return FBankAccount.get(); }

    void LoadFromDataSet(const lw::db::RecordSet& dataSet) override;   // no clearing first

    void AddTask();
    void UpdateTask() const;
    void DeleteTask() const;

private:
    // Shared by AddTask and UpdateTask, so both write the same fields in the same order.
    QVector<Variant> Values() const;

    // Both dates go to the database as Null until they are set; a load turns an empty column into
    // the zero date instead.
    Variant FStartDate = Variant::Null();
    Variant FEndDate = Variant::Null();
    Variant FDescription = Variant::Null();
    // A null QChar means no period type is set.
    QChar FPeriodType;
    QString FPeriodNumbers;
    int FPeriodEvery = 0;
    bool FWriteCheck = false;
    std::unique_ptr<TAEAccount> FBankAccount;
};
