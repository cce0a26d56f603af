/*
 * Stores a bill with its expense items, journal entry and optional schedule through stored
 * procedures, and reads it back. AddBill comes first for a new bill, because the later calls pass
 * its ObjectID. WriteBillOpen then opens the journal operation and keeps its id in FOperationID,
 * which WriteBillDetail sends with each line. A loaded bill gets that id from its row instead.
 */
#include "engine/operations/AEBill.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEDataProvider.h"

// The payable account exists from the start, so LoadFromDataSet can set its id without a check.
TAEBill::TAEBill(TAEDataProvider* provider) : TAESourceItem(provider), FPersonAccount(std::make_unique<TAEAccount>(provider))
{
    SetKind(QString::fromLatin1(lw::codes::BillSource), QStringLiteral("Bill"), QStringLiteral("ae_bill_header_get_by_id"));
}

TAEBill::~TAEBill() = default;

void TAEBill::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    SetNumber(ColumnText(dataSet, "NUMBER"));
    // Trimmed so that a padded column value still matches the one-letter codes.
    const QString type = ColumnText(dataSet, "PERSON_TYPE").trimmed();
    std::unique_ptr<TAEPerson> person;
    if (type == QLatin1String("V"))
        person = std::make_unique<TAEVendor>(Provider());
    else if (type == QLatin1String("O"))
        person = std::make_unique<TAEPayee>(Provider());
    // With another type the person stays null, and SetOwned below still replaces the earlier one.
    // Calls that need a person then raise through NeedPerson.
    if (person)
        person->SetObjectID(ColumnText(dataSet, "PERSON_ID"));
    FPerson.SetOwned(std::move(person));
    FPersonAccount->SetObjectID(ColumnText(dataSet, "PERSON_ACCOUNT_ID"));
    const Variant date = Column(dataSet, "ENTRY_DATE");
    FEntryDate = date.IsEmptyOrNull() ? 0 : date.ToDate();
    const Variant amount = Column(dataSet, "AMOUNT");
    FAmount = amount.IsEmptyOrNull() ? Currency() : amount.ToCurrency();
    FReferenceNo = ColumnText(dataSet, "REFERENCE_NO");
    const Variant term = Column(dataSet, "TERM_ID");
    FTermID = term.IsEmptyOrNull() ? Variant::Null() : Variant(term.ToString());
    FDescription = ColumnText(dataSet, "DESCRIPTION");
    const Variant status = Column(dataSet, "STATUS");
    FStatus = status.IsEmptyOrNull() ? 0 : status.ToInt();
    const Variant operation = Column(dataSet, "OPERATION_ID");
    FOperationID = operation.IsEmptyOrNull() ? 0 : operation.ToInt();
    const Variant task = Column(dataSet, "TASK_ID");
    if (task.IsEmptyOrNull()) {
        FScheduledTask.reset();
    } else {
        // The schedule is loaded into a local first, so if Load raises, the bill keeps the
        // schedule it had.
        auto loaded = std::make_unique<TAEScheduledTask>(Provider());
        loaded->SetObjectID(task.ToString());
        loaded->Load();
        FScheduledTask = std::move(loaded);
    }
}

// The operation name becomes the start of the message, as in "Add Bill: Person is not properly
// initialized."
void TAEBill::NeedPerson(const QString& operation) const
{
    if (!Person())
        throw lw::Exception(operation + QStringLiteral(": Person is not properly initialized."));
}

void TAEBill::AddBill()
{
    NeedPerson(QStringLiteral("Add Bill"));
    if (!FPersonAccount || FPersonAccount->ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("Add Bill: PersonAccount is not properly initialized."));
    // The schedule is stored before the header because its id goes into TASK_ID. The person and
    // account checks come earlier still, so a bill refused by them leaves no schedule behind.
    if (FScheduledTask)
        FScheduledTask->AddTask();
    TAEDataProvider& gateway = Gateway();
    const Variant result = Exec(
        QStringLiteral("ae_bill_header_add"),
        QStringLiteral("BRANCH_ID; NUMBER; ENTRY_DATE; PERSON_ID; PERSON_TYPE; PERSON_ACCOUNT_ID;TERM_ID; REFERENCE_NO; AMOUNT;"
                       " DESCRIPTION; TASK_ID"),
        {gateway.BranchID(), Number(), Variant::FromDate(FEntryDate), Person()->ObjectID(), Person()->TypeCode(),
         FPersonAccount->ObjectID(), FTermID, FReferenceNo, FAmount, FDescription,
         FScheduledTask ? Variant(FScheduledTask->ObjectID()) : Variant::Null()});
    SetObjectID(result.ToString());
    if (ObjectID() == QLatin1String("-1"))
        throw lw::Exception(QStringLiteral("Add Bill: stored procedure 'ae_bill_header_add' error."));
    // Reading the stored header back replaces the fields, and Person becomes an object the bill
    // owns with just its id set. A caller should not expect Person() to be the object it passed
    // in.
    Load();
}

// The bill must already have its id, from AddBill or a load.
void TAEBill::AddExpenseItem(int accountId, const Variant& description, Currency amount) const
{
    ExecOrRaise(QStringLiteral("Add Bill"), QStringLiteral("ae_bill_expense_item_add"), QStringLiteral("BILL_ID; ACCOUNT_ID; AMOUNT; DESCRIPTION"),
                {ObjectID(), accountId, amount, description});
}

void TAEBill::WriteBillOpen()
{
    NeedPerson(QStringLiteral("WriteBillOpen"));
    TAEDataProvider& gateway = Gateway();
    const Variant result = ExecOrRaise(QStringLiteral("WriteBillOpen"), QStringLiteral("ae_br_bill_open"),
        QStringLiteral("branch_id; login_id; bill_id; bill_number; person_id; person_type;reference_no; entry_date; amount; memo"),
        {gateway.BranchID(), gateway.LoginID(), ObjectID(), Number(), Person()->ObjectID(), Person()->TypeCode(), FReferenceNo,
         Variant::FromDate(FEntryDate), FAmount, FDescription});
    // WriteBillDetail depends on this id, so the opening has to come before any line.
    FOperationID = result.ToInt();
}

void TAEBill::WriteBillDetail(const TAEEntryLine& line) const
{
    // A line without a person sends Null for both person id and type, so such lines work on a bill
    // that has no person.
    if (line.WithPerson)
        NeedPerson(QStringLiteral("WriteBillDetail"));
    TAEDataProvider& gateway = Gateway();
    // The side is sent as a one-letter text made from the enum's character value.
    ExecOrRaise(QStringLiteral("WriteBillDetail"), QStringLiteral("ae_br_bill_detail"),
        QStringLiteral("branch_id; login_id; operation_id; person_id; person_type;plus_side; account_id; eff_account_id; amount;"
                       " description"),
        {gateway.BranchID(), gateway.LoginID(), FOperationID, line.WithPerson ? Variant(Person()->ObjectID()) : Variant::Null(),
         line.WithPerson ? Variant(Person()->TypeCode()) : Variant::Null(), QString(QChar::fromLatin1(char(line.PlusSide))),
         line.AccountID, line.EffectingAccountID, line.Amount, line.Description});
}

lw::db::RecordSetPtr TAEBill::OpenExpenseItems() const
{
    return Open(QStringLiteral("ae_bill_expense_item_get_by_id"), QStringLiteral("bill_id"), {ObjectID()});
}

// Sends just the number and the entry date; a changed amount, term or description is not stored by
// this call.
void TAEBill::UpdateBill() const
{
    ExecOrRaise(QStringLiteral("Update Bill"), QStringLiteral("ae_bill_header_update"), QStringLiteral("BILL_ID; NUMBER; ENTRY_DATE"),
                {ObjectID(), Number(), Variant::FromDate(FEntryDate)});
}

bool TAEBill::IsPaid() const
{
    const Variant result = Exec(QStringLiteral("ae_bill_header_is_paid"), QStringLiteral("BILL_ID;"), {ObjectID()});
    // Null, empty and 0 all read as not paid.
    return !result.IsEmptyOrNull() && result.ToInt() != 0;
}

// Ties a stored schedule to a stored bill, so both need their ids beforehand.
void TAEBill::LinkSchedule(const TAEScheduledTask& task) const
{
    ExecOrRaise(QString(), QStringLiteral("ae_bill_header_set_schedule"), QStringLiteral("BILL_ID; TASK_ID"),
                {ObjectID(), task.ObjectID()});
}

// The bill's own FScheduledTask decides between adding, updating and deleting, so the bill should
// be loaded first, and loaded again before another call. If it holds schedule 7, the given task
// takes id 7 and is updated, and the header's link stays valid. If it holds none, the task is
// added and linked.
void TAEBill::SetSchedule(TAEScheduledTask* task) const
{
    if (!task) {
        // Removing the schedule of a bill that has none is no error.
        if (FScheduledTask)
            FScheduledTask->DeleteTask();
        return;
    }
    if (FScheduledTask) {
        // The stored schedule keeps its id.
        task->SetObjectID(FScheduledTask->ObjectID());
        task->UpdateTask();
        return;
    }
    // Adding comes first because LinkSchedule sends the id the task has after it.
    task->AddTask();
    LinkSchedule(*task);
}
