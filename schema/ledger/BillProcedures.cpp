// Bills with their expense items and journal entry, and the scheduled tasks that repeat them.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"

namespace lw::schema::ledger {

namespace {

// Shared by the add and update procedures, so both take the same fields with the same defaults.
// ValidTask and TaskValues read these parameters by name; a new field must be added here, in
// TaskValues and in both SQL statements.
const QVector<lw::db::ParamDef> TaskParams()
{
    return {InParam("@DESCRIPTION", FieldType::String, Variant::Null()),
            InParam("@START_DATE", FieldType::DateTime, Variant::Null()),
            InParam("@END_DATE", FieldType::DateTime, Variant::Null()),
            InParam("@PERIOD_TYPE", FieldType::String, Variant::Null()),
            InParam("@PERIOD_NUMBERS", FieldType::String, Variant::Null()),
            InParam("@PERIOD_EVERY", FieldType::Integer, Variant::Null()),
            InParam("@WRITE_CHECK", FieldType::Boolean, false),
            InParam("@BANK_ACCOUNT_ID", FieldType::Integer, Variant::Null())};
}

// A schedule needs a start, an end not before it, a period and a positive step; a
// check written when due needs its bank account.
bool ValidTask(ProcContext& ctx)
{
    // The start date and the period are tested first because the checks below compare against the
    // start.
    if (NoDate(ctx, "START_DATE") || Text(ctx, "PERIOD_TYPE").isEmpty() || !DateInRange(ctx.Param("END_DATE")))
        return false;
    // An end date of zero means no end, like null. An end equal to the start passes, which gives a
    // schedule of a single day.
    if (!ctx.IsNull("END_DATE") && ctx.Param("END_DATE").ToDate() != 0
        && ctx.Param("END_DATE").ToDate() < ctx.Param("START_DATE").ToDate())
        return false;
    // Only a negative step is refused; a missing step or zero passes.
    if (!ctx.IsNull("PERIOD_EVERY") && ctx.Param("PERIOD_EVERY").ToInt() < 0)
        return false;
    // A bank account that is given must exist even when no check is to be written.
    if (!ctx.IsNull("BANK_ACCOUNT_ID") && !AccountExists(ctx, ctx.Param("BANK_ACCOUNT_ID")))
        return false;
    // A missing bank account is refused only together with WRITE_CHECK; a task that writes no
    // check may leave it out.
    return !(ctx.Param("WRITE_CHECK").ToBool() && ctx.IsNull("BANK_ACCOUNT_ID"));
}

// The values in the column order of the INSERT in ScheduledTaskAdd and the SET list in
// ScheduledTaskUpdate; they are bound by position, so the three must change together. Only the
// first letter of the period type is stored, so "Monthly" becomes "M".
QVector<Variant> TaskValues(ProcContext& ctx)
{
    return {ctx.Param("DESCRIPTION"), ctx.Param("START_DATE"), ctx.Param("END_DATE"),
            Text(ctx, "PERIOD_TYPE").left(1), ctx.Param("PERIOD_NUMBERS"), ctx.Param("PERIOD_EVERY"),
            ctx.Param("WRITE_CHECK").ToBool(), ctx.Param("BANK_ACCOUNT_ID")};
}

// A null or empty id is answered without a query, so callers can pass a parameter on as it came.
bool BillExists(ProcContext& ctx, const Variant& id)
{
    return !id.IsEmptyOrNull() && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BILLS WHERE ID = ?"), {id}).ToInt() > 0;
}

// Works as BillExists does. Callers for which a task is optional test for null themselves first,
// because null counts as missing here.
bool TaskExists(ProcContext& ctx, const Variant& id)
{
    return !id.IsEmptyOrNull()
        && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SCHEDULED_TASKS WHERE ID = ?"), {id}).ToInt() > 0;
}

// The bill's live entry, when it has one.
std::optional<Entry> BillEntry(ProcContext& ctx, const Variant& billId)
{
    // The bill points to one entry at most through OPERATION_ID, which stays null until BillOpen
    // sets it.
    const std::optional<Entry> entry =
        FindEntry(ctx, ctx.Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_BILLS WHERE ID = ?"), {billId}));
    // A voided entry counts as no entry. This is what lets BillOpen enter such a bill again and
    // keeps BillHeaderUpdate from changing the voided entry.
    if (entry && entry->Voided())
        return std::nullopt;
    return entry;
}

// A bill's STATUS over AE_BILLS b LEFT JOIN AE_GJ_HEADERS h (its entry): 0 no entry
// yet, 3 its entry voided or reversed (a restored entry is open again), 2 paid (the
// live vendor payments settling the entry, as their source, cover the bill's amount
// and the entry's total, so a line added after payment opens it again), else 1 open.
QString BillStatusSql()
{
    // The order of the cases matters, since the first that holds wins: a bill with a voided entry
    // is 3 even if payments cover it. For a bill of 100 with payments of 100 the status is 2; a
    // further debit line of 20 raises the larger total to 120 and the status goes back to 1. A
    // bill with amount 0 never becomes 2. The first arg fills %1, the lowest marker, though %2
    // comes earlier in the text.
    return QStringLiteral("CASE WHEN h.ID IS NULL THEN 0 WHEN NOT %2 THEN 3"
                          " WHEN b.AMOUNT > 0 AND (SELECT COALESCE(SUM(a.AMOUNT), 0) FROM AE_ADJUSTMENTS a"
                          " WHERE a.SOURCE_ENTRY_ID = h.ID AND a.STATUS = 1 AND a.ADJUSTMENT_TYPE = %1) >= MAX(b.AMOUNT,"
                          " (SELECT COALESCE(SUM(l.DEBIT), 0) FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID)) THEN 2 ELSE 1 END")
        .arg(codes::VendorPaymentAdjustment)
        .arg(ledger::LiveEntrySql(QStringLiteral("h")));
}

// STATUS: 0 not entered in the journal yet, 1 open, 2 paid (the payments settling
// its entry, as their source, cover its amount), 3 voided.
void BillHeaderGetById(ProcContext& ctx)
{
    // The left join keeps a bill without an entry, which the status needs for its 0. The aliases b
    // and h must stay, because the text from BillStatusSql refers to them. An unknown id gives no
    // row.
    ctx.Select(QStringLiteral(
                   "SELECT b.ID, b.BRANCH_ID, b.NUMBER, b.PERSON_TYPE, b.PERSON_ID, b.PERSON_ACCOUNT_ID,"
                   " b.ENTRY_DATE, b.AMOUNT, b.REFERENCE_NO, b.TERM_ID, b.DESCRIPTION, b.TASK_ID, b.OPERATION_ID,"
                   " %1 AS STATUS"
                   " FROM AE_BILLS b LEFT JOIN AE_GJ_HEADERS h ON h.ID = b.OPERATION_ID WHERE b.ID = ?")
                   .arg(BillStatusSql()),
               {ctx.Param("ID")});
}

// A bill of a vendor or payee on a payable account; the id, or -1.
void BillHeaderAdd(ProcContext& ctx)
{
    const QString type = Text(ctx, "PERSON_TYPE");
    // The type passed in must be "V" or "O" and also match the person's own record, so a customer
    // cannot be billed as a vendor. A missing amount is allowed, a negative one is not, and a task
    // is checked only when given.
    if ((type != QLatin1String("V") && type != QLatin1String("O")) || PersonType(ctx, ctx.Param("PERSON_ID")) != type
        || !AccountExists(ctx, ctx.Param("PERSON_ACCOUNT_ID")) || NoDate(ctx, "ENTRY_DATE") || !KnownCompany(ctx, "BRANCH_ID")
        || (!ctx.IsNull("AMOUNT") && ctx.Param("AMOUNT").ToCurrency() < Currency())
        || (!ctx.IsNull("TASK_ID") && !TaskExists(ctx, ctx.Param("TASK_ID")))) {
        ctx.SetReturnValue(-1);
        return;
    }
    // A missing amount is stored as zero. OPERATION_ID is not set, so the new bill has status 0
    // until BillOpen makes its entry.
    const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_BILLS (BRANCH_ID, NUMBER, ENTRY_DATE, PERSON_ID, PERSON_TYPE, PERSON_ACCOUNT_ID,"
                               " TERM_ID, REFERENCE_NO, AMOUNT, DESCRIPTION, TASK_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ctx.Param("BRANCH_ID"), ctx.Param("NUMBER"), ctx.Param("ENTRY_DATE"), ctx.Param("PERSON_ID"), type,
                 ctx.Param("PERSON_ACCOUNT_ID"), ctx.Param("TERM_ID"), ctx.Param("REFERENCE_NO"),
                 ctx.IsNull("AMOUNT") ? Variant(Currency()) : Variant(ctx.Param("AMOUNT").ToCurrency()),
                 ctx.Param("DESCRIPTION"), ctx.Param("TASK_ID")});
    ctx.SetReturnValue(Variant(int(newKey)));
}

// An expense item of a bill whose entry is not posted yet.
void BillExpenseItemAdd(ProcContext& ctx)
{
    const Variant bill = ctx.Param("BILL_ID");
    // The existence test comes first, so BillEntry is asked only about a bill that is there. A
    // bill with no entry, or with a voided one, gives nullopt here.
    const std::optional<Entry> entry = BillExists(ctx, bill) ? BillEntry(ctx, bill) : std::nullopt;
    // Items may be added before the bill is entered and while its entry is unposted; a posted
    // entry closes the list. An amount of zero passes, null or a negative one does not.
    if (!BillExists(ctx, bill) || (entry && entry->Posted()) || !AccountExists(ctx, ctx.Param("ACCOUNT_ID"))
        || ctx.IsNull("AMOUNT") || ctx.Param("AMOUNT").ToCurrency() < Currency()) {
        ctx.SetReturnValue(-1);
        return;
    }
    // Only the item row is written: the bill's AMOUNT and the lines of its journal entry are not
    // changed by it.
    const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_BILL_EXPENSE_ITEMS (BILL_ID, ACCOUNT_ID, AMOUNT, DESCRIPTION)"
                               " VALUES (?, ?, ?, ?)"),
                {bill, ctx.Param("ACCOUNT_ID"), ctx.Param("AMOUNT").ToCurrency(), ctx.Param("DESCRIPTION")});
    ctx.SetReturnValue(Variant(int(newKey)));
}

// Despite the name, the key is the bill's id: it returns all items of that bill in the order they
// were added, each with its own ID in the last column.
void BillExpenseItemGetById(ProcContext& ctx)
{
    ctx.Select(QStringLiteral(
                   "SELECT i.ACCOUNT_ID, a.ACCOUNT, i.AMOUNT AS VALUE, i.DESCRIPTION, a.TYPE AS ACC_TYPE, i.ID"
                   " FROM AE_BILL_EXPENSE_ITEMS i JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = i.ACCOUNT_ID"
                   " WHERE i.BILL_ID = ? ORDER BY i.ID"),
               {ctx.Param("bill_id")});
}

// The bill's journal entry (type "BE", the bill its source); its id, or -1 for a
// missing bill or one that has a live entry already.
void BillOpen(ProcContext& ctx)
{
    const Variant bill = ctx.Param("bill_id");
    const QString type = Text(ctx, "person_type");
    // BillEntry leaves out voided entries, so a bill whose entry was voided can be opened again,
    // while one with a live entry is refused. The person may be left out; when given, it must be a
    // vendor or payee of the type passed in.
    if (!BillExists(ctx, bill) || BillEntry(ctx, bill) || NoDate(ctx, "entry_date") || !KnownCompany(ctx, "branch_id")
        || (!ctx.IsNull("person_id") && (PersonType(ctx, ctx.Param("person_id")) != type
                                         || (type != QLatin1String("V") && type != QLatin1String("O"))))) {
        ctx.SetReturnValue(-1);
        return;
    }
    // The entry comes first because the bill and the log both need its id. The bill's id is stored
    // as the entry's source, so the two refer to each other.
    const Variant op = InsertEntry(ctx, ctx.Param("branch_id"), ctx.Param("entry_date"), ctx.Param("memo"), bill,
                                   QString::fromLatin1(codes::BillSource), ctx.Param("bill_number"), QString::fromLatin1(codes::BillOperation),
                                   ctx.Param("person_id"), type.isEmpty() ? Variant::Null() : Variant(type));
    // This replaces the id of an earlier voided entry, so from here on the bill's status follows
    // the new entry.
    ctx.Execute(QStringLiteral("UPDATE AE_BILLS SET OPERATION_ID = ? WHERE ID = ?"), {op, bill});
    Log(ctx, op, QStringLiteral("Insert"), ctx.Param("login_id"), QStringLiteral("Bill entered"), ctx.ProcName());
    // The id returned is what BillDetail takes as operation_id to add lines to the entry.
    ctx.SetReturnValue(op);
}

// Adds a line to a bill's entry, after checking that some bill points to that entry now. An entry
// of another kind, or a voided one that BillOpen has since replaced, is refused with -1.
void BillDetail(ProcContext& ctx)
{
    const bool ofBill =
        ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BILLS WHERE OPERATION_ID = ?"), {ctx.Param("operation_id")}).ToInt()
        > 0;
    ctx.SetReturnValue(ofBill ? AddOpenEntryLine(ctx, ctx.Param("person_id"), ctx.Param("person_type")) : -1);
}

// Number and date of a bill; its entry's date follows while unposted (a posted
// entry keeps its date: a new date is refused).
void BillHeaderUpdate(ProcContext& ctx)
{
    const Variant bill = ctx.Param("BILL_ID");
    const std::optional<Entry> entry = BillExists(ctx, bill) ? BillEntry(ctx, bill) : std::nullopt;
    // For a posted entry the dates are compared, so a call that repeats the old date passes and
    // can still change the bill's number.
    if (!BillExists(ctx, bill) || NoDate(ctx, "ENTRY_DATE")
        || (entry && entry->Posted() && entry->EntryDate.ToDate() != ctx.Param("ENTRY_DATE").ToDate())) {
        ctx.SetReturnValue(-1);
        return;
    }
    ctx.Execute(QStringLiteral("UPDATE AE_BILLS SET NUMBER = ?, ENTRY_DATE = ? WHERE ID = ?"),
                {ctx.Param("NUMBER"), ctx.Param("ENTRY_DATE"), bill});
    // The entry takes over the number as well as the date. Once it is posted neither is touched,
    // so a later change of number stays on the bill alone and the entry keeps the old one.
    if (entry && !entry->Posted())
        ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET ENTRY_DATE = ?, SOURCE_NUMBER = ? WHERE ID = ?"),
                    {ctx.Param("ENTRY_DATE"), ctx.Param("NUMBER"), entry->Id});
    ctx.SetReturnValue(0);
}

// 1 when the bill is paid (STATUS 2 of ae_bill_header_get_by_id), else 0.
void BillHeaderIsPaid(ProcContext& ctx)
{
    // Uses the same status SQL as BillHeaderGetById, so the two cannot disagree on what paid
    // means.
    const Variant status = ctx.Scalar(
        QStringLiteral("SELECT %1 FROM AE_BILLS b LEFT JOIN AE_GJ_HEADERS h ON h.ID = b.OPERATION_ID"
                       " WHERE b.ID = ?").arg(BillStatusSql()),
        {ctx.Param("BILL_ID")});
    // An unknown bill gives a null status and is answered with 0, the same as an unpaid one.
    ctx.SetReturnValue(!status.IsEmptyOrNull() && status.ToInt() == 2 ? 1 : 0);
}

// Ties a bill to a scheduled task, or takes it off its schedule when TASK_ID is null. A task id
// that is given must exist, otherwise the bill stays as it was and the answer is -1.
void BillHeaderSetSchedule(ProcContext& ctx)
{
    if (!BillExists(ctx, ctx.Param("BILL_ID")) || (!ctx.IsNull("TASK_ID") && !TaskExists(ctx, ctx.Param("TASK_ID")))) {
        ctx.SetReturnValue(-1);
        return;
    }
    ctx.Execute(QStringLiteral("UPDATE AE_BILLS SET TASK_ID = ? WHERE ID = ?"),
                {ctx.Param("TASK_ID"), ctx.Param("BILL_ID")});
    ctx.SetReturnValue(0);
}

// One task by its id; an unknown id gives an empty result and no error value.
void ScheduledTaskGetById(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT ID, DESCRIPTION, START_DATE, END_DATE, PERIOD_TYPE, PERIOD_NUMBERS,"
                              " PERIOD_EVERY, WRITE_CHECK, BANK_ACCOUNT_ID FROM AE_SCHEDULED_TASKS WHERE ID = ?"),
               {ctx.Param("ID")});
}

// Stores a new schedule and returns its id, or -1 when ValidTask refuses it. No bill uses the task
// until BillHeaderSetSchedule or BillHeaderAdd ties one to it.
void ScheduledTaskAdd(ProcContext& ctx)
{
    if (!ValidTask(ctx)) {
        ctx.SetReturnValue(-1);
        return;
    }
    const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_SCHEDULED_TASKS (DESCRIPTION, START_DATE, END_DATE, PERIOD_TYPE, PERIOD_NUMBERS,"
                               " PERIOD_EVERY, WRITE_CHECK, BANK_ACCOUNT_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                TaskValues(ctx));
    ctx.SetReturnValue(Variant(int(newKey)));
}

// Overwrites the whole task: a field left out of the call takes its default, so an old description
// becomes null and WRITE_CHECK false. Callers must send every field they want to keep.
void ScheduledTaskUpdate(ProcContext& ctx)
{
    if (!TaskExists(ctx, ctx.Param("TASK_ID")) || !ValidTask(ctx)) {
        ctx.SetReturnValue(-1);
        return;
    }
    // The task id is appended after the shared values because the marker in the WHERE clause is
    // the last one.
    ctx.Execute(QStringLiteral("UPDATE AE_SCHEDULED_TASKS SET DESCRIPTION = ?, START_DATE = ?, END_DATE = ?,"
                               " PERIOD_TYPE = ?, PERIOD_NUMBERS = ?, PERIOD_EVERY = ?, WRITE_CHECK = ?,"
                               " BANK_ACCOUNT_ID = ? WHERE ID = ?"),
                TaskValues(ctx) + QVector<Variant>{ctx.Param("TASK_ID")});
    ctx.SetReturnValue(0);
}

// Deletes a task; the bills it repeated keep no schedule.
void ScheduledTaskDelete(ProcContext& ctx)
{
    if (!TaskExists(ctx, ctx.Param("TASK_ID"))) {
        ctx.SetReturnValue(-1);
        return;
    }
    // The bills are released before the task goes, so that none points to a task that no longer
    // exists. The bills themselves and their entries stay.
    ctx.Execute(QStringLiteral("UPDATE AE_BILLS SET TASK_ID = NULL WHERE TASK_ID = ?"), {ctx.Param("TASK_ID")});
    ctx.Execute(QStringLiteral("DELETE FROM AE_SCHEDULED_TASKS WHERE ID = ?"), {ctx.Param("TASK_ID")});
    ctx.SetReturnValue(0);
}

}  // namespace

// Registers the procedures for bills and their schedules. A bill is built up in steps: its header,
// its expense items, its journal entry and then the entry's lines, each step using an id returned
// by an earlier one.
void RegisterBillProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_bill_header_get_by_id"), {InParam("@ID", FieldType::Integer, Variant::Null())}, BillHeaderGetById);

    catalog.Register(
        QStringLiteral("ae_bill_header_add"),
        {InParam("@BRANCH_ID", FieldType::Integer, Variant::Null()), InParam("@NUMBER", FieldType::String, Variant::Null()),
         InParam("@ENTRY_DATE", FieldType::DateTime, Variant::Null()), InParam("@PERSON_ID", FieldType::Integer, Variant::Null()),
         InParam("@PERSON_TYPE", FieldType::String, Variant::Null()), InParam("@PERSON_ACCOUNT_ID", FieldType::Integer, Variant::Null()),
         InParam("@TERM_ID", FieldType::Integer, Variant::Null()), InParam("@REFERENCE_NO", FieldType::String, Variant::Null()),
         InParam("@AMOUNT", FieldType::Currency, Variant::Null()), InParam("@DESCRIPTION", FieldType::String, Variant::Null()),
         InParam("@TASK_ID", FieldType::Integer, Variant::Null())},
        BillHeaderAdd);

    // All parameters default to null, but only the description may really be left out; the handler
    // refuses the call without the other three.
    catalog.Register(QStringLiteral("ae_bill_expense_item_add"),
                     {InParam("@BILL_ID", FieldType::Integer, Variant::Null()), InParam("@ACCOUNT_ID", FieldType::Integer, Variant::Null()),
                      InParam("@AMOUNT", FieldType::Currency, Variant::Null()),
                      InParam("@DESCRIPTION", FieldType::String, Variant::Null())},
                     BillExpenseItemAdd);

    // The parameter is named in lower case here, as the handler reads it, unlike the other expense
    // item procedure.
    catalog.Register(QStringLiteral("ae_bill_expense_item_get_by_id"), {InParam("@bill_id", FieldType::Integer, Variant::Null())},
                     BillExpenseItemGetById);

    // The entry date and the branch are the entry's own and are checked again by the handler; they
    // are not copied from the bill.
    catalog.Register(
        QStringLiteral("ae_br_bill_open"),
        {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
         InParam("@bill_id", FieldType::Integer, Variant::Null()), InParam("@bill_number", FieldType::String, Variant::Null()),
         InParam("@person_id", FieldType::Integer, Variant::Null()), InParam("@person_type", FieldType::String, Variant::Null()),
         InParam("@reference_no", FieldType::String, Variant::Null()), InParam("@entry_date", FieldType::DateTime, Variant::Null()),
         InParam("@amount", FieldType::Currency, Variant::Null()), InParam("@memo", FieldType::String, Variant::Null())},
        BillOpen);

    // The handler itself reads the entry and the person; the line is made by AddOpenEntryLine,
    // which gets the whole context and sets the result.
    catalog.Register(
        QStringLiteral("ae_br_bill_detail"),
        {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
         InParam("@operation_id", FieldType::Integer, Variant::Null()), InParam("@person_id", FieldType::Integer, Variant::Null()),
         InParam("@person_type", FieldType::String, Variant::Null()), InParam("@plus_side", FieldType::String, Variant::Null()),
         InParam("@account_id", FieldType::Integer, Variant::Null()), InParam("@eff_account_id", FieldType::Integer, Variant::Null()),
         InParam("@amount", FieldType::Currency, Variant::Null()), InParam("@description", FieldType::String, Variant::Null())},
        BillDetail);

    catalog.Register(QStringLiteral("ae_bill_header_update"),
                     {InParam("@BILL_ID", FieldType::Integer, Variant::Null()), InParam("@NUMBER", FieldType::String, Variant::Null()),
                      InParam("@ENTRY_DATE", FieldType::DateTime, Variant::Null())},
                     BillHeaderUpdate);

    catalog.Register(QStringLiteral("ae_bill_header_is_paid"), {InParam("@BILL_ID", FieldType::Integer, Variant::Null())},
                     BillHeaderIsPaid);

    // Leaving out @TASK_ID is not an error: its null default removes the schedule from the bill.
    catalog.Register(QStringLiteral("ae_bill_header_set_schedule"),
                     {InParam("@BILL_ID", FieldType::Integer, Variant::Null()), InParam("@TASK_ID", FieldType::Integer, Variant::Null())},
                     BillHeaderSetSchedule);

    catalog.Register(QStringLiteral("ae_scheduled_task_get_by_id"), {InParam("@ID", FieldType::Integer, Variant::Null())},
                     ScheduledTaskGetById);

    catalog.Register(QStringLiteral("ae_scheduled_task_add"), TaskParams(), ScheduledTaskAdd);

    // The same parameters as for adding, with the task's id in front, so the two lists cannot
    // drift apart.
    catalog.Register(QStringLiteral("ae_scheduled_task_update"),
                     QVector<lw::db::ParamDef> {InParam("@TASK_ID", FieldType::Integer, Variant::Null())} + TaskParams(),
                     ScheduledTaskUpdate);

    catalog.Register(QStringLiteral("ae_scheduled_task_delete"), {InParam("@TASK_ID", FieldType::Integer, Variant::Null())},
                     ScheduledTaskDelete);
}

}  // namespace lw::schema::ledger
