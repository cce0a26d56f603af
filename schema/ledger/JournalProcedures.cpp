// Journal entries: add, read, post, void, reverse, undeposit, status and change log.
#include "schema/ledger/LedgerSupport.h"

#include "platform/core/DateTime.h"

namespace lw::schema::ledger {

namespace {

const char* const HeaderColumns =
    "SELECT h.ID, h.BRANCH_ID, h.ENTRY_DATE, h.POSTED_DATE, h.DESCRIPTION,"
    " CAST((SELECT COALESCE(SUM(l.DEBIT), 0) FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID) AS MONEY) AS AMOUNT,"
    " h.OPERATION_TYPE, h.SOURCE_TYPE, h.SOURCE_ID, h.SOURCE_NUMBER, h.SUBACCOUNT_TYPE, h.SUBACCOUNT_ID, h.STATUS,"
    " h.AUTOMATIC, h.REVERSED_BY, h.REVERSAL_OF FROM AE_GJ_HEADERS h";

// The live, unposted entries a posting request names.
QVector<Variant> EntriesToPost(ProcContext& ctx, int type, bool& known)
{
    known = true;
    QString where;
    QVector<Variant> values;
    switch (type) {
    case 0:
        where = QStringLiteral("h.ID = ?");
        values = {ctx.Param("operation_id")};
        break;
    case 1:
        where = QStringLiteral("h.BRANCH_ID = ? AND EXISTS (SELECT 1 FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID"
                               " AND l.ACCOUNT_ID = ?)");
        values = {ctx.Param("branch_id"), ctx.Param("account_id")};
        break;
    case 2:
        where = QStringLiteral("h.BRANCH_ID = ? AND h.ENTRY_DATE >= ? AND h.ENTRY_DATE < ?");
        // The last day counts whole.
        values = {ctx.Param("branch_id"), Variant::FromDate(DateToSerial(SerialToDate(ctx.Param("dt_from").ToDate()))),
                  Variant::FromDate(DateToSerial(SerialToDate(ctx.Param("dt_to").ToDate())) + 1)};
        break;
    default:
        known = false;
        return {};
    }
    const db::ResultTable t = ctx.Query(
        QStringLiteral("SELECT h.ID FROM AE_GJ_HEADERS h WHERE h.STATUS = 1 AND h.POSTED_DATE IS NULL AND ") + where
            + QStringLiteral(" ORDER BY h.ID"),
        values);
    QVector<Variant> ids;
    for (const QVector<Variant>& r : t.Rows)
        ids.append(r[0]);
    return ids;
}

// A new, unposted entry; the id, or -1 for an entry without a date or company, with a
// person of another kind or an unknown operation type.
void AddHeader(ProcContext& ctx)
{
    const Variant branch = ctx.Param("BRANCH_ID");
    if (NoDate(ctx, "ENTRY_DATE") || !KnownCompany(ctx, "BRANCH_ID")) {
        ctx.SetReturnValue(-1);
        return;
    }
    const QString subType = Text(ctx, "SUBACCOUNT_TYPE");
    if (!ctx.IsNull("SUBACCOUNT_ID") && PersonType(ctx, ctx.Param("SUBACCOUNT_ID")) != subType) {
        ctx.SetReturnValue(-1);
        return;
    }
    if (!ctx.IsNull("OPERATION_TYPE")
        && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_OPERATION_TYPES WHERE CODE = ?"), {ctx.Param("OPERATION_TYPE")}).ToInt() == 0) {
        ctx.SetReturnValue(-1);
        return;
    }
    // Entries are written unposted; posting needs the complete entry.
    const Variant id = InsertEntry(ctx, branch, ctx.Param("ENTRY_DATE"), ctx.Param("DESCRIPTION"), ctx.Param("SOURCE_ID"),
                                   ctx.Param("SOURCE_TYPE"), ctx.Param("SOURCE_NUMBER"), ctx.Param("OPERATION_TYPE"),
                                   ctx.Param("SUBACCOUNT_ID"), subType.isEmpty() ? Variant::Null() : Variant(subType));
    Log(ctx, id, QStringLiteral("Insert"), ctx.Param("LOGIN_ID"), ctx.Param("DESCRIPTION").ToString(),
        ctx.Param("PROC_NAME"));
    ctx.SetReturnValue(id);
}

// A line of an unposted, live entry: a debit when DEBIT_AMT is given, else a
// credit; -1 for a line without an amount, with both or a negative one, without a known
// account, on a cleared entry, or beyond the amount of the check whose entry it is.
void AddLine(ProcContext& ctx)
{
    const Variant op = ctx.Param("OPERATION_ID");
    const std::optional<Entry> entry = FindEntry(ctx, op);
    const QString subType = Text(ctx, "SUBACCOUNT_TYPE");
    const bool personOk = ctx.IsNull("SUBACCOUNT_ID") || PersonType(ctx, ctx.Param("SUBACCOUNT_ID")) == subType;
    const bool effectingOk = ctx.IsNull("EFFECTING_ACCT") || AccountExists(ctx, ctx.Param("EFFECTING_ACCT"));
    // One side per line, never negative; a zero line is allowed (a reconciliation
    // without a difference). A reversed entry or a reversal mirrors its pair and takes no line.
    const bool debit = !ctx.IsNull("DEBIT_AMT");
    const bool credit = !ctx.IsNull("CREDIT_AMT");
    const Currency amount = debit ? ctx.Param("DEBIT_AMT").ToCurrency() : credit ? ctx.Param("CREDIT_AMT").ToCurrency() : Currency();
    // A cleared draft keeps its lines: the reconciled balance must not move.
    if (!entry || !Adjustable(*entry) || entry->Posted() || Cleared(ctx, op) || !AccountExists(ctx, ctx.Param("ACCT_ID")) || !personOk
        || !effectingOk || debit == credit || amount < Currency() || !CheckAmountFollows(ctx, op, debit, amount)) {
        ctx.SetReturnValue(-1);
        return;
    }
    const int64_t newKey = InsertLine(ctx, op, ctx.Param("ACCT_ID"), ctx.Param("DESCRIPTION"), ctx.Param("DEBIT_AMT"), ctx.Param("CREDIT_AMT"),
               ctx.Param("SUBACCOUNT_ID"), subType.isEmpty() ? Variant::Null() : Variant(subType),
               ctx.Param("EFFECTING_ACCT"));
    ctx.SetReturnValue(Variant(int(newKey)));
}

void HeaderRecord(ProcContext& ctx)
{
    ctx.Select(QString::fromLatin1(HeaderColumns) + QStringLiteral(" WHERE h.ID = ?"), {ctx.Param("ID")});
}

void LineRecord(ProcContext& ctx)
{
    ctx.Select(QStringLiteral(
                   "SELECT ID, OPERATION_ID, ACCOUNT_ID, DESCRIPTION, EFFECTING_ACCOUNT_ID AS EFFECTING_ACCOUNT,"
                   " SUBACCOUNT_TYPE, SUBACCOUNT_ID, DEBIT AS DEBIT_AMOUNT, CREDIT AS CREDIT_AMOUNT"
                   " FROM AE_GJ_LINES WHERE ID = ?"),
               {ctx.Param("ID")});
}

// The number of adjustments that use the entry, on either side.
void OperationInAdjustment(ProcContext& ctx)
{
    const Variant op = ctx.Param("operation_id");
    ctx.SetReturnValue(ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS"
                                                 " WHERE STATUS = 1 AND (SOURCE_ENTRY_ID = ? OR DEST_ENTRY_ID = ?)"),
                                  {op, op}));
}

// The journal entry of a source document (the live one: restored counts, reversed not), Null when none.
void HeaderRecordId(ProcContext& ctx)
{
    ctx.SetReturnValue(ctx.Scalar(QStringLiteral(
                                      "SELECT ID FROM AE_GJ_HEADERS h WHERE SOURCE_ID = ? AND SOURCE_TYPE = ?"
                                      " AND %1 ORDER BY ID LIMIT 1").arg(LiveEntrySql(QStringLiteral("h"))),
                                  {ctx.Param("Source_ID"), Text(ctx, "Source_Type")}));
}

// Posts the named entries together: type 0 the entry operation_id, 1 every unposted
// entry of the company touching account_id, 2 those dated dt_from to dt_to. An
// unbalanced or incomplete entry among them posts nothing and answers -1; else the
// number posted.
void PostEntriesProcedure(ProcContext& ctx)
{
    const int type = ctx.Param("type").ToInt();
    if ((type == 0 && !FindEntry(ctx, ctx.Param("operation_id"))) || (type == 1 && ctx.IsNull("account_id"))
        || (type == 2 && (ctx.IsNull("dt_from") || ctx.IsNull("dt_to")))) {
        ctx.SetReturnValue(-1);
        return;
    }
    bool known = false;
    const QVector<Variant> ids = EntriesToPost(ctx, type, known);
    if (!known) {
        ctx.SetReturnValue(-1);
        return;
    }
    for (const Variant& id : ids)
        if (!EntryComplete(ctx, id)) {
            ctx.SetReturnValue(-1);
            return;
        }
    const Variant today = Variant::FromDate(Today());
    for (const Variant& id : ids) {
        ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = ? WHERE ID = ?"), {today, id});
        Log(ctx, id, QStringLiteral("Post"), ctx.Param("login_id"), QStringLiteral("Entry posted"), Variant::Null());
    }
    ctx.SetReturnValue(int(ids.size()));
}

// Voids a live entry that is neither deposited, cleared nor used in an adjustment; -1 otherwise.
void VoidEntryProcedure(ProcContext& ctx)
{
    ctx.SetReturnValue(VoidEntry(ctx, ctx.Param("operation_id"), ctx.Param("login_id"), ctx.ProcName())
                           ? 0
                           : -1);
}

// Writes the reversing entry (dated today): its id; -2 when already reversed, -1 when it cannot be.
void ReverseEntryProcedure(ProcContext& ctx)
{
    ctx.SetReturnValue(ReverseEntry(ctx, ctx.Param("operation_id"), ctx.Param("login_id"), ctx.ProcName()));
}

// Undoes a whole deposit: every entry in it goes back undeposited. -1 when the
// entry is no live deposit or the deposit is cleared.
void UndepositDeposit(ProcContext& ctx)
{
    const Variant deposit = ctx.Param("operation_id");
    const std::optional<Entry> entry = FindEntry(ctx, deposit);
    const bool cleared =
        ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?"), {deposit})
            .ToInt()
        > 0;
    const db::ResultTable sources = ctx.Query(QStringLiteral(
        "SELECT DISTINCT SOURCE_ENTRY_ID FROM AE_ADJUSTMENTS WHERE DEST_ENTRY_ID = ? AND ADJUSTMENT_TYPE = 3 AND STATUS = 1"),
        {deposit});
    bool undepositable = !sources.Rows.isEmpty();
    for (const QVector<Variant>& s : sources.Rows)
        undepositable = undepositable && StatusOf(ctx, s[0]) == StatusDeposited;
    if (!entry || entry->Voided() || cleared || !undepositable) {
        ctx.SetReturnValue(-1);
        return;
    }
    for (const QVector<Variant>& s : sources.Rows)
        if (!UndepositEntry(ctx, s[0], ctx.Param("login_id"), ctx.ProcName()))
            ctx.Raise(QStringLiteral("Entry %1 could not be taken out of its deposit.").arg(s[0].ToString()));
    ctx.SetReturnValue(0);
}

// Takes one deposited entry out of its deposit; -1 when it is not deposited or the deposit is cleared.
void UndepositEntryProcedure(ProcContext& ctx)
{
    ctx.SetReturnValue(
        UndepositEntry(ctx, ctx.Param("operation_id"), ctx.Param("login_id"), ctx.ProcName()) ? 0 : -1);
}

// 0 none, 1 deposited, 2 cleared, 3 deposited in a cleared deposit; the deposit's entry in deposit_operation_id.
void OperationStatus(ProcContext& ctx)
{
    Variant deposit;
    const EntryStatus status = StatusOf(ctx, ctx.Param("operation_id"), &deposit);
    ctx.SetParam("deposit_operation_id", deposit);
    ctx.SetReturnValue(int(status));
}

// The live entries of the company not posted yet, with their source document.
void NotPostedEntries(ProcContext& ctx)
{
    ctx.Select(QStringLiteral(
                   "SELECT COALESCE(h.SOURCE_TYPE, h.OPERATION_TYPE) AS SOURCE, h.ENTRY_DATE, h.ID AS OPERATION_ID,"
                   " CAST((SELECT COALESCE(SUM(l.DEBIT), 0) FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID)"
                   " AS MONEY) AS AMOUNT, c.CHECK_NUMBER, h.SUBACCOUNT_ID, h.DESCRIPTION"
                   " FROM AE_GJ_HEADERS h LEFT JOIN AE_CHECK_REGISTER c ON c.OPERATION_ID = h.ID"
                   " WHERE h.STATUS = 1 AND h.POSTED_DATE IS NULL AND h.BRANCH_ID = ?"
                   " ORDER BY h.ENTRY_DATE, h.ID"),
               {ctx.Param("branch_id")});
}

// The entry's change log, oldest first, with the employee who acted.
void LogGetInfo(ProcContext& ctx)
{
    ctx.Select(QStringLiteral(
                   "SELECT g.ACTION, e.LOGIN_NAME AS USER_NAME, e.FIRST_NAME, e.LAST_NAME, g.DESCRIPTION,"
                   " g.INSERTED_WITH, g.LOGGED_AT FROM AE_CHANGE_LOG g LEFT JOIN V_EMPLOYEES e ON e.ID = g.LOGIN_ID"
                   " WHERE g.OPERATION_ID = ? ORDER BY g.ID"),
               {ctx.Param("operation_id")});
}

}  // namespace

void RegisterJournalProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(
        QStringLiteral("ae_gjh_add"),
        {InParam("@BRANCH_ID", FieldType::Integer, Variant::Null()), InParam("@ENTRY_DATE", FieldType::DateTime, Variant::Null()),
         InParam("@DESCRIPTION", FieldType::String, Variant::Null()), InParam("@AUTOMATIC", FieldType::Integer, 1),
         InParam("@POSTED_DATE", FieldType::DateTime, Variant::Null()), InParam("@SOURCE_ID", FieldType::Integer, Variant::Null()),
         InParam("@SOURCE_TYPE", FieldType::String, Variant::Null()), InParam("@SOURCE_NUMBER", FieldType::String, Variant::Null()),
         InParam("@OPERATION_TYPE", FieldType::String, Variant::Null()), InParam("@AMOUNT", FieldType::Currency, Variant::Null()),
         InParam("@SUBACCOUNT_ID", FieldType::Integer, Variant::Null()), InParam("@SUBACCOUNT_TYPE", FieldType::String, Variant::Null()),
         InParam("@STATUS", FieldType::Integer, 1), InParam("@LOGIN_ID", FieldType::Integer, Variant::Null()),
         InParam("@PROC_NAME", FieldType::String, Variant::Null())},
        AddHeader);

    catalog.Register(
        QStringLiteral("ae_gjd_add"),
        {InParam("@OPERATION_ID", FieldType::Integer, Variant::Null()), InParam("@ACCT_ID", FieldType::Integer, Variant::Null()),
         InParam("@DESCRIPTION", FieldType::String, Variant::Null()), InParam("@DEBIT_AMT", FieldType::Currency, Variant::Null()),
         InParam("@CREDIT_AMT", FieldType::Currency, Variant::Null()), InParam("@SUBACCOUNT_ID", FieldType::Integer, Variant::Null()),
         InParam("@SUBACCOUNT_TYPE", FieldType::String, Variant::Null()), InParam("@EFFECTING_ACCT", FieldType::Integer, Variant::Null()),
         InParam("@STATUS", FieldType::Integer, 1), InParam("@LOGIN_ID", FieldType::Integer, Variant::Null()),
         InParam("@PROC_NAME", FieldType::String, Variant::Null())},
        AddLine);

    catalog.Register(QStringLiteral("ae_gjh_record"), {InParam("@ID", FieldType::Integer, Variant::Null())}, HeaderRecord);

    catalog.Register(QStringLiteral("ae_gjd_record"), {InParam("@ID", FieldType::Integer, Variant::Null())}, LineRecord);

    catalog.Register(QStringLiteral("ae_gjh_oper_in_adj"), {InParam("@operation_id", FieldType::Integer, Variant::Null())},
                     OperationInAdjustment);

    catalog.Register(
        QStringLiteral("ae_get_header_record_ID"),
        {InParam("@Source_ID", FieldType::Integer, Variant::Null()), InParam("@Source_Type", FieldType::String, Variant::Null())},
        HeaderRecordId);

    catalog.Register(QStringLiteral("ae_br_post_entries"),
                     {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
                      InParam("@type", FieldType::Integer, 0), InParam("@operation_id", FieldType::Integer, Variant::Null()),
                      InParam("@account_id", FieldType::Integer, Variant::Null()),
                      InParam("@dt_from", FieldType::DateTime, Variant::Null()), InParam("@dt_to", FieldType::DateTime, Variant::Null())},
                     PostEntriesProcedure);

    catalog.Register(QStringLiteral("ae_br_void_entry"),
                     {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
                      InParam("@operation_id", FieldType::Integer, Variant::Null())},
                     VoidEntryProcedure);

    catalog.Register(
        QStringLiteral("ae_br_reverse_entry"),
        {InParam("@login_id", FieldType::Integer, Variant::Null()), InParam("@operation_id", FieldType::Integer, Variant::Null())},
        ReverseEntryProcedure);

    catalog.Register(QStringLiteral("ae_br_undeposit"),
                     {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
                      InParam("@operation_id", FieldType::Integer, Variant::Null())},
                     UndepositDeposit);

    catalog.Register(
        QStringLiteral("ae_br_undeposit_entry"),
        {InParam("@login_id", FieldType::Integer, Variant::Null()), InParam("@operation_id", FieldType::Integer, Variant::Null())},
        UndepositEntryProcedure);

    catalog.Register(QStringLiteral("ae_operation_status"),
                     {InParam("@operation_id", FieldType::Integer, Variant::Null()),
                      InOutParam("@deposit_operation_id", FieldType::Integer, Variant::Null())},
                     OperationStatus);

    catalog.Register(QStringLiteral("ae_gjh_get_not_posted"), {InParam("@branch_id", FieldType::Integer, Variant::Null())},
                     NotPostedEntries);

    catalog.Register(QStringLiteral("ae_log_get_info"), {InParam("@operation_id", FieldType::Integer, Variant::Null())}, LogGetInfo);
}

}  // namespace lw::schema::ledger
