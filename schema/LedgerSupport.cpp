/*
 * Provides the common steps on journal entries: finding and checking them, writing headers and
 * lines, and taking an entry back by voiding it, reversing it or removing it from a deposit. All
 * state is in the database, reached through the ProcContext; adjustments link entries to each
 * other, and clearings pin them. An entry is built header first, since its lines need the ID that
 * InsertEntry returns. The functions that take entries back check first, then release the links,
 * then change the ledger, and write the change log last. Rows with STATUS 0 stay in the tables but
 * no longer count.
 */
#include "schema/LedgerCodes.h"
#include "schema/LedgerSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

namespace lw::schema::ledger {

// Gives nothing for a null ID as well as for an unknown one. Voided entries are found too, so a
// caller that needs a live entry must test Voided() itself.
std::optional<Entry> FindEntry(ProcContext& ctx, const Variant& id)
{
    if (id.IsEmptyOrNull())
        return std::nullopt;
    const db::ResultTable t = ctx.Query(QStringLiteral(
        "SELECT ID, BRANCH_ID, ENTRY_DATE, POSTED_DATE, STATUS, REVERSED_BY, REVERSAL_OF, OPERATION_TYPE"
        " FROM AE_GJ_HEADERS WHERE ID = ?"), {id});
    if (t.Rows.isEmpty())
        return std::nullopt;
    const QVector<Variant>& r = t.Rows.first();
    // The indexes follow the column order of the SELECT above, so a column added or moved there
    // must be matched here.
    Entry e;
    e.Id = r[0];
    e.BranchId = r[1];
    e.EntryDate = r[2];
    e.PostedDate = r[3];
    e.Status = r[4].ToInt();
    e.ReversedBy = r[5];
    e.ReversalOf = r[6];
    e.OperationType = r[7].IsEmptyOrNull() ? QString() : r[7].ToString();
    return e;
}

// A null ID counts as a missing account and is answered without a query.
bool AccountExists(ProcContext& ctx, const Variant& id)
{
    return !id.IsEmptyOrNull()
        && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {id}).ToInt() > 0;
}

// An empty result covers a null ID, an unknown person and a person without a type. The type is
// trimmed so that padding in the column does not spoil comparisons with the bare code.
QString PersonType(ProcContext& ctx, const Variant& id)
{
    if (id.IsEmptyOrNull())
        return QString();
    const Variant type = ctx.Scalar(QStringLiteral("SELECT PERSON_TYPE FROM AE_PERSONS WHERE ID = ?"), {id});
    return type.IsEmptyOrNull() ? QString() : type.ToString().trimmed();
}

// The name is that of the procedure parameter. Day serial 0 counts as no date, just like null and
// a date outside the range.
bool NoDate(ProcContext& ctx, const char* name)
{
    const Variant v = ctx.Param(QLatin1String(name));
    return v.IsEmptyOrNull() || v.ToDate() == 0 || !DateInRange(v);
}

// Null passes, so an optional date can be checked directly; a required one goes through NoDate,
// which rejects null itself.
bool DateInRange(const Variant& date)
{
    // Day serials of 01/01/1753 and of the end of 12/31/9999.
    constexpr double First = -53690;
    // The upper bound is exclusive so that times on the last day still pass: 2958465.75, 18:00 on
    // 12/31/9999, is in range, while 2958466 is not.
    constexpr double Last = 2958466;
    return date.IsEmptyOrNull() || (date.ToDate() >= First && date.ToDate() < Last);
}

// The name is that of the parameter holding the company ID, not the name of a company. A null ID
// is unknown.
bool KnownCompany(ProcContext& ctx, const char* name)
{
    const Variant id = ctx.Param(QLatin1String(name));
    return !id.IsEmptyOrNull() && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE ID = ?"), {id}).ToInt() > 0;
}

// A null parameter and one made of blanks both come back as an empty string, so callers need only
// one test.
QString Text(ProcContext& ctx, const char* name)
{
    const Variant v = ctx.Param(QLatin1String(name));
    return v.IsEmptyOrNull() ? QString() : v.ToString().trimmed();
}

// Writes only the header, marked automatic and live, with no posting date. A caller that wants a
// posted entry must set POSTED_DATE afterwards, as ReverseEntry and UndepositEntry do.
Variant InsertEntry(ProcContext& ctx, const Variant& branchId, const Variant& entryDate, const Variant& description,
                    const Variant& sourceId, const Variant& sourceType, const Variant& sourceNumber,
                    const Variant& operationType, const Variant& subaccountId, const Variant& subaccountType)
{
    ctx.Execute(QStringLiteral(
                    "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, AUTOMATIC, SOURCE_ID, SOURCE_TYPE,"
                    " SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE, STATUS)"
                    " VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1)"),
                {branchId, entryDate, description, sourceId, sourceType, sourceNumber, operationType, subaccountId,
                 subaccountType});
    // Must be read before any other insert, which would replace the last ID.
    return Variant(int(ctx.LastInsertId()));
}

namespace {

// The account's balance over its live entries, with the change, still fits in money
// (every balance query then answers).
bool BalanceStaysInRange(ProcContext& ctx, const Variant& accountId, Currency change)
{
    // The sum itself is thrown away: the answer lies in whether the query raises an exception. Any
    // lw::Exception from it counts as out of range.
    try {
        // UNION ALL keeps equal amounts apart. With a plain UNION, two lines of 50 and a change of
        // 50 would sum to 50 instead of 150.
        ctx.Scalar(QStringLiteral("SELECT MONEY_SUM(V) AS B FROM (SELECT COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0) AS V"
                                  " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                  " WHERE l.ACCOUNT_ID = ? AND h.STATUS = 1 UNION ALL SELECT ?)"),
                   {accountId, RawMoney(change)});
        return true;
    } catch (const lw::Exception&) {
        return false;
    }
}

}  // namespace

// Writes one side only: a debit that is not null wins and the credit is then ignored. The unused
// side is stored as NULL, not zero, because UndepositEntry tells debit lines from credit lines by
// that. The effecting account is the account on the other side, as the calls in UndepositEntry
// show.
void InsertLine(ProcContext& ctx, const Variant& operationId, const Variant& accountId, const Variant& description,
                const Variant& debit, const Variant& credit, const Variant& subaccountId, const Variant& subaccountType,
                const Variant& effectingAccountId)
{
    const bool isDebit = !debit.IsEmptyOrNull();
    const Currency amount = isDebit ? debit.ToCurrency() : credit.ToCurrency();
    // Balances are counted as debit minus credit, so a credit of 40 is checked as a change of -40.
    if (!BalanceStaysInRange(ctx, accountId, isDebit ? amount : -amount))
        ctx.Raise(QStringLiteral("The line would take the balance of account %1 outside the money range.").arg(accountId.ToString()));
    ctx.Execute(QStringLiteral(
                    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DESCRIPTION, DEBIT, CREDIT, SUBACCOUNT_ID,"
                    " SUBACCOUNT_TYPE, EFFECTING_ACCOUNT_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {operationId, accountId, description, isDebit ? Variant(debit.ToCurrency()) : Variant::Null(),
                 isDebit ? Variant::Null() : Variant(credit.ToCurrency()), subaccountId,
                 subaccountType.IsEmptyOrNull() ? Variant::Null() : Variant(subaccountType.ToString().trimmed()),
                 effectingAccountId});
}

// Debits minus credits, so a positive result means that credits are lacking. An entry without
// lines gives zero and a line count of 0, since the aggregate query returns a row even then. The
// lineCount pointer may be null.
Currency EntryDifference(ProcContext& ctx, const Variant& operationId, int* lineCount)
{
    const db::ResultTable t = ctx.Query(QStringLiteral(
        "SELECT CAST(COALESCE(SUM(DEBIT), 0) AS MONEY) AS D, CAST(COALESCE(SUM(CREDIT), 0) AS MONEY) AS C, COUNT(*) AS N"
        " FROM AE_GJ_LINES WHERE OPERATION_ID = ?"), {operationId});
    const QVector<Variant>& r = t.Rows.first();
    if (lineCount)
        *lineCount = r[2].ToInt();
    return r[0].ToCurrency() - r[1].ToCurrency();
}

// In a balanced entry the debits alone give its size, so the credits are not read. No lines give
// zero.
Currency EntryDebitTotal(ProcContext& ctx, const Variant& operationId)
{
    return ctx.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(DEBIT), 0) AS MONEY) AS D FROM AE_GJ_LINES WHERE OPERATION_ID = ?"),
                      {operationId})
        .ToCurrency();
}

// The line count is needed because an entry without lines also has a difference of zero. A debit
// of 100 with credits of 60 and 40 passes: three lines, difference zero.
bool EntryComplete(ProcContext& ctx, const Variant& operationId)
{
    int lines = 0;
    const Currency difference = EntryDifference(ctx, operationId, &lines);
    return lines >= 2 && difference == Currency();
}

// A null procName falls back to the name of the running procedure. A null login stays NULL instead
// of turning into login 0.
void Log(ProcContext& ctx, const Variant& operationId, const QString& action, const Variant& loginId,
         const QString& description, const Variant& procName)
{
    ctx.Execute(QStringLiteral("INSERT INTO AE_CHANGE_LOG (OPERATION_ID, ACTION, LOGIN_ID, DESCRIPTION, INSERTED_WITH, LOGGED_AT)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {operationId, action, loginId.IsEmptyOrNull() ? Variant::Null() : Variant(loginId.ToInt()), description,
                 procName.IsEmptyOrNull() ? Variant(ctx.ProcName()) : procName, Variant::FromDate(Now())});
}

// The entry's own clearing is tested first and wins, so a cleared entry reports StatusCleared even
// if it is in a deposit, and the deposit ID then stays null. The output pointer is optional and is
// reset at the start, so no earlier value survives an early return.
EntryStatus StatusOf(ProcContext& ctx, const Variant& operationId, Variant* depositOperationId)
{
    if (depositOperationId)
        *depositOperationId = Variant::Null();
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?"), {operationId}).ToInt() > 0)
        return StatusCleared;
    // Both the link and the deposit must be live, so an entry whose deposit was voided counts as
    // not deposited. If several links qualify, the one with the lowest ID is taken.
    const Variant deposit = ctx.Scalar(QStringLiteral(
        "SELECT a.DEST_ENTRY_ID FROM AE_ADJUSTMENTS a JOIN AE_GJ_HEADERS d ON d.ID = a.DEST_ENTRY_ID"
        " WHERE a.SOURCE_ENTRY_ID = ? AND a.ADJUSTMENT_TYPE = 3 AND a.STATUS = 1 AND d.STATUS = 1 ORDER BY a.ID LIMIT 1"), {operationId});
    if (deposit.IsEmptyOrNull())
        return StatusNone;
    if (depositOperationId)
        *depositOperationId = deposit;
    const bool depositCleared =
        ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?"), {deposit}).ToInt() > 0;
    return depositCleared ? StatusDepositCleared : StatusDeposited;
}

// Counts live links of every adjustment type, with the entry on either end.
bool InAdjustment(ProcContext& ctx, const Variant& operationId)
{
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND (SOURCE_ENTRY_ID = ? OR DEST_ENTRY_ID = ?)"),
                      {operationId, operationId})
               .ToInt()
        > 0;
}

// Adds up three counts, any of which pins the entry: clearings that name it as the entry or as the
// reconciliation, live deposit links on either end, and its being an undeposit correction. The
// numbered parameter ?1 lets one bound value serve all five places. VoidEntry and ReverseEntry
// refuse pinned entries.
bool Pinned(ProcContext& ctx, const Variant& operationId)
{
    // An undeposit's correction is pinned too: undoing it would count the deposit twice.
    return ctx.Scalar(QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?1 OR RECONCILIATION_ID = ?1)"
                          " + (SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE = %1"
                          " AND (SOURCE_ENTRY_ID = ?1 OR DEST_ENTRY_ID = ?1))"
                          " + (SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE ID = ?1 AND OPERATION_TYPE = '%2')")
                          .arg(codes::DepositAdjustment)
                          .arg(QLatin1String(codes::Undeposit)),
                      {operationId})
               .ToInt()
        > 0;
}

// Neither half of a reversal pair qualifies: voiding one of them alone would leave the other
// without its counterpart.
bool Adjustable(const Entry& entry)
{
    return !entry.Voided() && entry.ReversedBy.IsEmptyOrNull() && entry.ReversalOf.IsEmptyOrNull();
}

// Debit total less the live adjustments of the given types: 500 with 200 and 100 applied leaves
// 200 open. asSource chooses which end of the link the entry must be on. typesSql becomes part of
// the statement text, so it must be a ready comma-separated list of type codes.
Currency OpenAmount(ProcContext& ctx, const Variant& operationId, bool asSource, const QString& typesSql)
{
    return ctx.Scalar(QStringLiteral(
                          "SELECT CAST((SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES WHERE OPERATION_ID = ?1)"
                          " - (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE STATUS = 1"
                          " AND ADJUSTMENT_TYPE IN (%1) AND %2 = ?1) AS MONEY) AS A")
                          .arg(typesSql, asSource ? QStringLiteral("SOURCE_ENTRY_ID") : QStringLiteral("DEST_ENTRY_ID")),
                      {operationId})
        .ToCurrency();
}

namespace {

// Voiding or reversing an entry opens again what it paid or what paid it.
void UnapplyPayments(ProcContext& ctx, const Variant& operationId)
{
    // The links are switched off, not deleted. OpenAmount counts only STATUS 1, so the amounts
    // become open again at once. Deposit links are left out because Pinned has already turned such
    // entries away.
    ctx.Execute(QStringLiteral("UPDATE AE_ADJUSTMENTS SET STATUS = 0 WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%1, %2, %3)"
                               " AND (SOURCE_ENTRY_ID = ?1 OR DEST_ENTRY_ID = ?1)")
                    .arg(codes::CustomerPaymentAdjustment)
                    .arg(codes::VendorPaymentAdjustment)
                    .arg(codes::InterestAdjustment),
                {operationId});
}

}  // namespace

// Returns false, with nothing changed, when the entry is missing, voided, part of a reversal or
// pinned. The lines stay in place; the header's STATUS 0 takes them out of the balances.
bool VoidEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName)
{
    const std::optional<Entry> entry = FindEntry(ctx, operationId);
    if (!entry || !Adjustable(*entry) || Pinned(ctx, operationId))
        return false;
    UnapplyPayments(ctx, operationId);
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = ?"), {operationId});
    Log(ctx, operationId, QStringLiteral("Void"), loginId, QStringLiteral("Entry voided"), procName);
    return true;
}

// Returns the ID of the new entry, -1 if the entry is missing, voided or pinned, and -2 if it was
// reversed before. Unlike VoidEntry it does not test ReversalOf, so a reversal can itself be
// reversed.
Variant ReverseEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName)
{
    const std::optional<Entry> entry = FindEntry(ctx, operationId);
    if (!entry || entry->Voided())
        return -1;
    if (!entry->ReversedBy.IsEmptyOrNull())
        return -2;
    if (Pinned(ctx, operationId))
        return -1;
    UnapplyPayments(ctx, operationId);
    // FindEntry does not read the source and subaccount columns, which the reversal must carry
    // over.
    const db::ResultTable header = ctx.Query(QStringLiteral(
        "SELECT BRANCH_ID, DESCRIPTION, SOURCE_ID, SOURCE_TYPE, SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE"
        " FROM AE_GJ_HEADERS WHERE ID = ?"), {operationId});
    const QVector<Variant>& h = header.Rows.first();
    const Variant reversal = InsertEntry(ctx, h[0], Variant::FromDate(Today()),
                                         QStringLiteral("Reversal of entry %1").arg(operationId.ToString()), h[2], h[3], h[4],
                                         h[5], h[6], h[7]);
    // The lines with their sides swapped.
    ctx.Execute(QStringLiteral(
                    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DESCRIPTION, DEBIT, CREDIT, SUBACCOUNT_ID,"
                    " SUBACCOUNT_TYPE, EFFECTING_ACCOUNT_ID) SELECT ?, ACCOUNT_ID, DESCRIPTION, CREDIT, DEBIT, SUBACCOUNT_ID,"
                    " SUBACCOUNT_TYPE, EFFECTING_ACCOUNT_ID FROM AE_GJ_LINES WHERE OPERATION_ID = ? ORDER BY ID"),
                {reversal, operationId});
    // The reversal is posted only if the original was, so an unposted entry gets an unposted
    // reversal.
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET REVERSAL_OF = ?, POSTED_DATE = ? WHERE ID = ?"),
                {operationId, entry->Posted() ? Variant::FromDate(Today()) : Variant::Null(), reversal});
    // Completes the link in both directions. From here on a second ReverseEntry returns -2, and
    // VoidEntry refuses both entries.
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET REVERSED_BY = ? WHERE ID = ?"), {reversal, operationId});
    Log(ctx, operationId, QStringLiteral("Reverse"), loginId,
        QStringLiteral("Reversed by entry %1").arg(reversal.ToString()), procName);
    Log(ctx, reversal, QStringLiteral("Insert"), loginId,
        QStringLiteral("Reversal of entry %1").arg(operationId.ToString()), procName);
    return reversal;
}

// Works only while the deposit is not cleared; any status but StatusDeposited returns false before
// a change is made. The amount and the lines are read first, then the link is cut, and only then
// is the deposit corrected.
bool UndepositEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName)
{
    Variant depositId;
    if (StatusOf(ctx, operationId, &depositId) != StatusDeposited)
        return false;
    // StatusOf joined the live header of this deposit, so the lookup finds it.
    const std::optional<Entry> deposit = FindEntry(ctx, depositId);
    // Must be read before the links are switched off below, because it sums only live ones and
    // would then give zero.
    const Currency amount = ctx.Scalar(QStringLiteral(
                                           "SELECT CAST(COALESCE(SUM(AMOUNT), 0) AS MONEY) AS A FROM AE_ADJUSTMENTS"
                                           " WHERE SOURCE_ENTRY_ID = ? AND DEST_ENTRY_ID = ? AND ADJUSTMENT_TYPE = 3 AND STATUS = 1"),
                                       {operationId, depositId})
                                .ToCurrency();
    // The deposit moved the amount from the entry's account (credited in the deposit)
    // to the deposit account (debited).
    const db::ResultTable lines = ctx.Query(QStringLiteral(
        "SELECT ID, ACCOUNT_ID, DEBIT, CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = ? ORDER BY ID"), {depositId});
    // The account of the entry's first debit line is where the money lay before the deposit, and
    // so the one the deposit should have credited.
    const Variant fromAccount = ctx.Scalar(QStringLiteral(
        "SELECT ACCOUNT_ID FROM AE_GJ_LINES WHERE OPERATION_ID = ? AND DEBIT IS NOT NULL ORDER BY ID LIMIT 1"), {operationId});
    Variant debitLine, creditLine, depositAccount, creditAccount;
    // The first debit line is kept. The first credit line serves as a fallback until one on
    // fromAccount replaces it: with credits on accounts 1200, 1050 and 1020 and fromAccount 1050,
    // the loop ends on the 1050 line.
    for (const QVector<Variant>& l : lines.Rows) {
        if (!l[2].IsEmptyOrNull() && debitLine.IsEmptyOrNull()) {
            debitLine = l[0];
            depositAccount = l[1];
        }
        if (!l[3].IsEmptyOrNull() && (creditLine.IsEmptyOrNull() || l[1].ToString() == fromAccount.ToString())) {
            creditLine = l[0];
            creditAccount = l[1];
        }
    }
    ctx.Execute(QStringLiteral("UPDATE AE_ADJUSTMENTS SET STATUS = 0 WHERE SOURCE_ENTRY_ID = ? AND DEST_ENTRY_ID = ? AND ADJUSTMENT_TYPE = 3"),
                {operationId, depositId});
    ctx.Execute(QStringLiteral("UPDATE AE_CHECK_REGISTER SET DEPOSITED_DATE = NULL WHERE OPERATION_ID = ?"), {operationId});
    // With a zero amount, or without a line on each side, the ledger stays unchanged, but the
    // entry is still unlinked and logged.
    if (amount != Currency() && !debitLine.IsEmptyOrNull() && !creditLine.IsEmptyOrNull()) {
        if (deposit->Posted()) {
            // A posted deposit stays as it is; a posted correcting entry takes the amount back.
            const Variant correction = InsertEntry(ctx, deposit->BranchId, Variant::FromDate(Today()),
                                                   QStringLiteral("Undeposit from deposit %1").arg(depositId.ToString()),
                                                   Variant::Null(), Variant::Null(), Variant::Null(), QString::fromLatin1(codes::Undeposit),
                                                   Variant::Null(), Variant::Null());
            // Mirrors the deposit: for an amount of 75 the credited account is debited 75 and the
            // deposit account credited 75. Each line names the other's account as its effecting
            // account.
            InsertLine(ctx, correction, creditAccount, QStringLiteral("Undeposit"), amount, Variant::Null(), Variant::Null(),
                       Variant::Null(), depositAccount);
            InsertLine(ctx, correction, depositAccount, QStringLiteral("Undeposit"), Variant::Null(), amount, Variant::Null(),
                       Variant::Null(), creditAccount);
            // InsertEntry leaves the posting date empty, so the correction is posted here, once
            // both lines are in.
            ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = ? WHERE ID = ?"),
                        {Variant::FromDate(Today()), correction});
            Log(ctx, correction, QStringLiteral("Insert"), loginId, QStringLiteral("Undeposit"), procName);
        } else {
            // An unposted deposit shrinks by the amount; an emptied one is voided.
            ctx.Execute(QStringLiteral("UPDATE AE_GJ_LINES SET DEBIT = DEBIT - ? WHERE ID = ?"), {RawMoney(amount), debitLine});
            // Both sides shrink by the same amount, which keeps the deposit balanced: 300 less 100
            // leaves 200 on each side.
            ctx.Execute(QStringLiteral("UPDATE AE_GJ_LINES SET CREDIT = CREDIT - ? WHERE ID = ?"), {RawMoney(amount), creditLine});
            // COALESCE picks whichever side the line uses, as the other is NULL. Lines brought
            // down to zero are removed, so that the count below can tell an emptied deposit.
            ctx.Execute(QStringLiteral("DELETE FROM AE_GJ_LINES WHERE OPERATION_ID = ? AND COALESCE(DEBIT, CREDIT) = 0"),
                        {depositId});
            // The deposit is voided only if no live link remains either. The links of this entry
            // no longer count, since they were switched off above.
            if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE OPERATION_ID = ?"), {depositId}).ToInt() == 0
                && !InAdjustment(ctx, depositId))
                ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = ?"), {depositId});
        }
    }
    // Logged under both entries, so that the history of either one shows the removal.
    Log(ctx, operationId, QStringLiteral("Undeposit"), loginId,
        QStringLiteral("Taken out of deposit %1").arg(depositId.ToString()), procName);
    Log(ctx, depositId, QStringLiteral("Undeposit"), loginId,
        QStringLiteral("Entry %1 taken out").arg(operationId.ToString()), procName);
    return true;
}

}  // namespace lw::schema::ledger
