/*
 * Finds, writes, voids, reverses and undeposits journal entries, with the parameter and settings
 * lookups around them. An entry and its reversals form a chain linked by REVERSAL_OF and
 * REVERSED_BY; Chain walks it, and Live reads from its length whether the original still counts.
 * VoidEntry, ReverseEntry and UndepositEntry first test whether the change is allowed, refuse
 * through their return value, then write and log. The state they share is in the tables, where
 * STATUS 1 marks a header or adjustment in force and 0 a cancelled one.
 */
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/DatabaseError.h"

#include <QStringList>
#include <algorithm>

namespace lw::schema::ledger {

// A null id and an id without a row both give nullopt, so callers have one result to test.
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

bool AccountExists(ProcContext& ctx, const Variant& id)
{
    return !id.IsEmptyOrNull()
        && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {id}).ToInt() > 0;
}

QString PersonType(ProcContext& ctx, const Variant& id)
{
    if (id.IsEmptyOrNull())
        return QString();
    const Variant type = ctx.Scalar(QStringLiteral("SELECT PERSON_TYPE FROM AE_PERSONS WHERE ID = ?"), {id});
    return type.IsEmptyOrNull() ? QString() : type.ToString().trimmed();
}

// True for a parameter that is missing, holds day serial 0 or lies outside the range. The null
// test is needed here because DateInRange accepts a null date.
bool NoDate(ProcContext& ctx, const char* name)
{
    const Variant v = ctx.Param(QLatin1String(name));
    return v.IsEmptyOrNull() || v.ToDate() == 0 || !DateInRange(v);
}

bool DateInRange(const Variant& date)
{
    // Day serials of 12/31/1752 and of the end of 12/31/9999. A negative serial's day
    // is its part toward zero, so any time of 01/01/1753 (-53688.x) passes.
    constexpr double DayBeforeFirst = -53689;
    // Exclusive: 2958465.99, late on 12/31/9999, passes and 2958466 does not.
    constexpr double Last = 2958466;
    return date.IsEmptyOrNull() || (date.ToDate() > DayBeforeFirst && date.ToDate() < Last);
}

// The company's account under "DefaultAccount" \ label in the shared settings; Null when unset.
Variant DefaultAccount(ProcContext& ctx, const Variant& branchId, const QString& label)
{
    const Variant company = ctx.Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = ?"), {branchId});
    if (company.IsEmptyOrNull())
        return Variant::Null();
    const QStringList path = {QStringLiteral("SOFTWARE"), QStringLiteral("Brindlecote, Inc."), QStringLiteral("Ledgerwick"),
                              QStringLiteral("Settings"), QStringLiteral("Companies"), company.ToString(),
                              QStringLiteral("DefaultAccount"), label};
    // Starts at the server root, the key without a parent, and goes down one path name per query.
    // Each pass tests the key found before it, so a missing level ends the walk with Null.
    Variant key = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = 'HKEY_SERVER'"));
    for (const QString& name : path) {
        if (key.IsEmptyOrNull())
            return Variant::Null();
        key = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = ? AND KEY_NAME = ? COLLATE NOCASE AND OWNER_LOGIN = ''"
                                        " ORDER BY ID LIMIT 1"),
                         {key, name});
    }
    if (key.IsEmptyOrNull())
        return Variant::Null();
    const Variant id =
        ctx.Scalar(QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = ? AND NAME = 'Account ID' COLLATE NOCASE"), {key});
    // A setting that names an account not in the chart counts as unset, so callers get an id that
    // exists or Null.
    return id.IsEmptyOrNull() || !AccountExists(ctx, id) ? Variant::Null() : Variant(id.ToInt());
}

bool KnownCompany(ProcContext& ctx, const char* name)
{
    const Variant id = ctx.Param(QLatin1String(name));
    return !id.IsEmptyOrNull() && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE ID = ?"), {id}).ToInt() > 0;
}

QString Text(ProcContext& ctx, const char* name)
{
    const Variant v = ctx.Param(QLatin1String(name));
    return v.IsEmptyOrNull() ? QString() : v.ToString().trimmed();
}

// Writes a live header marked automatic. It sets no POSTED_DATE and no reversal links;
// ReverseEntry and UndepositEntry update the row afterwards for what they need.
Variant InsertEntry(ProcContext& ctx, const Variant& branchId, const Variant& entryDate, const Variant& description,
                    const Variant& sourceId, const Variant& sourceType, const Variant& sourceNumber,
                    const Variant& operationType, const Variant& subaccountId, const Variant& subaccountType)
{
    const int64_t newKey = ctx.InsertId(QStringLiteral(
                    "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, AUTOMATIC, SOURCE_ID, SOURCE_TYPE,"
                    " SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE, STATUS)"
                    " VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1)"),
                {branchId, entryDate, description, sourceId, sourceType, sourceNumber, operationType, subaccountId,
                 subaccountType});
    return Variant(int(newKey));
}

namespace {

// The account and every account above it: each one's balance sums the account's lines.
QVector<Variant> AccountAndAncestors(ProcContext& ctx, const Variant& accountId)
{
    // UNION drops accounts already found, so parent links that form a loop still end the
    // recursion. For account 30 under 20 under 10 the rows are 30, 20 and 10.
    const db::ResultTable t = ctx.Query(QStringLiteral(
        "WITH RECURSIVE up(ID) AS (SELECT CAST(? AS INTEGER) UNION SELECT a.PARENT_ACCOUNT_ID FROM CHART_OF_ACCOUNTS a JOIN up ON a.ACCOUNT_ID = up.ID"
        " WHERE a.PARENT_ACCOUNT_ID IS NOT NULL) SELECT ID FROM up"), {accountId});
    QVector<Variant> ids;
    for (const QVector<Variant>& r : t.Rows)
        ids.append(r[0]);
    return ids;
}

// The balance of an account with its sub-accounts over the live entries, leaving out
// the entries `removed` (a list of ids), with `extraSql` (values V of lines of that
// subtree, may be empty) added, still fits in money: every balance query then answers.
bool SubtreeStaysInRange(ProcContext& ctx, const Variant& accountId, const QString& removed, const QString& extraSql,
                         const QVector<Variant>& extraValues)
{
    // The sum itself is thrown away: what counts is whether MONEY_SUM raises its overflow.
    try {
        // extraSql sits inside the same WITH, so it may select from tree; its placeholders follow
        // the CAST, which is why its values are bound after accountId.
        ctx.Scalar(QStringLiteral("WITH RECURSIVE tree(ID) AS (SELECT CAST(? AS INTEGER) UNION SELECT a.ACCOUNT_ID FROM CHART_OF_ACCOUNTS a"
                                  " JOIN tree ON a.PARENT_ACCOUNT_ID = tree.ID)"
                                  " SELECT MONEY_SUM(V) AS B FROM (SELECT COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0) AS V"
                                  " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                  " WHERE l.ACCOUNT_ID IN (SELECT ID FROM tree) AND h.STATUS = 1 AND h.ID NOT IN (%1)%2) v")
                       .arg(removed.isEmpty() ? QStringLiteral("0") : removed, extraSql),
                   QVector<Variant>{accountId} + extraValues);
        return true;
    } catch (const db::DatabaseError& e) {
        // Another database error is a real failure and must not be read as an overflow.
        if (!db::IsMoneyOverflow(e))
            throw;
        return false;
    }
}

// The account's balance, and each ancestor's, with the change still fits in money.
bool BalanceStaysInRange(ProcContext& ctx, const Variant& accountId, Currency change)
{
    // The change is signed as the sums are, debits positive. Each ancestor is summed over its
    // whole subtree, because a sub-account that fits may still push the total above it out of
    // range.
    for (const Variant& account : AccountAndAncestors(ctx, accountId))
        if (!SubtreeStaysInRange(ctx, account, QString(), QStringLiteral(" UNION ALL SELECT ?"), {RawMoney(change)}))
            return false;
    return true;
}

QString IdList(const QVector<Variant>& ids)
{
    QStringList parts;
    for (const Variant& id : ids)
        parts << QString::number(id.ToInt());
    return parts.join(QLatin1Char(','));
}

// Taking the entries `removed` off the books, or adding the mirror of `mirrored`, keeps
// every balance it moves (accounts and their ancestors) in money; raises otherwise,
// with the reason a line gets, before anything is written.
void RequireMovesInRange(ProcContext& ctx, const QVector<Variant>& removed, const Variant& mirrored)
{
    // When mirrored is set, removed is ignored and the lines of that one entry are looked at.
    const QString moved = mirrored.IsEmptyOrNull() ? IdList(removed) : QString::number(mirrored.ToInt());
    const db::ResultTable accounts =
        ctx.Query(QStringLiteral("SELECT DISTINCT ACCOUNT_ID FROM AE_GJ_LINES WHERE OPERATION_ID IN (%1) ORDER BY ACCOUNT_ID").arg(moved));
    QVector<Variant> checked;
    for (const QVector<Variant>& r : accounts.Rows)
        for (const Variant& account : AccountAndAncestors(ctx, r[0])) {
            // Accounts of one entry may share ancestors; each is summed once, since the sum takes
            // in all the moved lines together.
            if (std::any_of(checked.cbegin(), checked.cend(), [&](const Variant& v) { return v.ToInt() == account.ToInt(); }))
                continue;
            checked.append(account);
            // Removed entries are left out of the sum; a mirror adds each line with its sides
            // swapped, so a debit of 50 counts as -50.
            const bool fits = mirrored.IsEmptyOrNull()
                ? SubtreeStaysInRange(ctx, account, IdList(removed), QString(), {})
                : SubtreeStaysInRange(ctx, account, QString(),
                                      QStringLiteral(" UNION ALL SELECT COALESCE(m.CREDIT, 0) - COALESCE(m.DEBIT, 0) FROM AE_GJ_LINES m"
                                                     " WHERE m.OPERATION_ID = ? AND m.ACCOUNT_ID IN (SELECT ID FROM tree)"),
                                      {mirrored});
            if (!fits)
                ctx.Raise(QStringLiteral("The line would take the balance of account %1 outside the money range.").arg(account.ToString()));
        }
}

}  // namespace

// A non-null debit, even zero, makes a debit line and the credit is ignored; otherwise the credit
// is used and DEBIT is stored as NULL, so a line has at most one side filled.
int64_t InsertLine(ProcContext& ctx, const Variant& operationId, const Variant& accountId, const Variant& description,
                const Variant& debit, const Variant& credit, const Variant& subaccountId, const Variant& subaccountType,
                const Variant& effectingAccountId)
{
    const bool isDebit = !debit.IsEmptyOrNull();
    const Currency amount = isDebit ? debit.ToCurrency() : credit.ToCurrency();
    // Must run before the INSERT: the check adds the change to the stored lines, so a line already
    // stored would be counted twice.
    if (!BalanceStaysInRange(ctx, accountId, isDebit ? amount : -amount))
        ctx.Raise(QStringLiteral("The line would take the balance of account %1 outside the money range.").arg(accountId.ToString()));
    return ctx.InsertId(QStringLiteral(
                    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DESCRIPTION, DEBIT, CREDIT, SUBACCOUNT_ID,"
                    " SUBACCOUNT_TYPE, EFFECTING_ACCOUNT_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {operationId, accountId, description, isDebit ? Variant(debit.ToCurrency()) : Variant::Null(),
                 isDebit ? Variant::Null() : Variant(credit.ToCurrency()), subaccountId,
                 subaccountType.IsEmptyOrNull() ? Variant::Null() : Variant(subaccountType.ToString().trimmed()),
                 effectingAccountId});
}

// Debits minus credits: debits of 100 and credits of 80 give 20. lineCount may be null when the
// caller does not need it.
Currency EntryDifference(ProcContext& ctx, const Variant& operationId, int* lineCount)
{
    const db::ResultTable t = ctx.Query(QStringLiteral(
        "SELECT CAST(COALESCE(SUM(DEBIT), 0) AS MONEY) AS D, CAST(COALESCE(SUM(CREDIT), 0) AS MONEY) AS C, COUNT(*) AS N"
        " FROM AE_GJ_LINES WHERE OPERATION_ID = ?"), {operationId});
    // An aggregate without GROUP BY gives one row even for an entry with no lines, so first() has
    // a row, with both sums 0.
    const QVector<Variant>& r = t.Rows.first();
    if (lineCount)
        *lineCount = r[2].ToInt();
    return r[0].ToCurrency() - r[1].ToCurrency();
}

Currency EntryDebitTotal(ProcContext& ctx, const Variant& operationId)
{
    return ctx.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(DEBIT), 0) AS MONEY) AS D FROM AE_GJ_LINES WHERE OPERATION_ID = ?"),
                      {operationId})
        .ToCurrency();
}

// The line count is needed beside the difference, because an entry with no lines also has a
// difference of zero.
bool EntryComplete(ProcContext& ctx, const Variant& operationId)
{
    int lines = 0;
    const Currency difference = EntryDifference(ctx, operationId, &lines);
    return lines >= 2 && difference == Currency();
}

// A null procName falls back to the name of the running procedure, and a null login is stored as
// NULL.
void Log(ProcContext& ctx, const Variant& operationId, const QString& action, const Variant& loginId,
         const QString& description, const Variant& procName)
{
    ctx.Execute(QStringLiteral("INSERT INTO AE_CHANGE_LOG (OPERATION_ID, ACTION, LOGIN_ID, DESCRIPTION, INSERTED_WITH, LOGGED_AT)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {operationId, action, loginId.IsEmptyOrNull() ? Variant::Null() : Variant(loginId.ToInt()), description,
                 procName.IsEmptyOrNull() ? Variant(ctx.ProcName()) : procName, Variant::FromDate(Now())});
}

// Tells whether an entry is cleared itself, in a deposit, or in a deposit that has cleared. Its
// own clearing mark wins over a deposit. depositOperationId, when given, is set for the two
// deposit results and Null otherwise.
EntryStatus StatusOf(ProcContext& ctx, const Variant& operationId, Variant* depositOperationId)
{
    if (depositOperationId)
        *depositOperationId = Variant::Null();
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?"), {operationId}).ToInt() > 0)
        return StatusCleared;
    // Both the link and the deposit's header must be live, so a cancelled link or a voided deposit
    // does not count. With several links, the one with the lowest id is taken.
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

bool InAdjustment(ProcContext& ctx, const Variant& operationId)
{
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND (SOURCE_ENTRY_ID = ? OR DEST_ENTRY_ID = ?)"),
                      {operationId, operationId})
               .ToInt()
        > 0;
}

// Four counts are added, and a sum above zero pins the entry: a clearing of it or a reconciliation
// under its id, a live deposit link on either side, its being an undeposit, or a cancelled link to
// it as a posted deposit. VoidEntry and ReverseEntry refuse a chain that holds a pinned entry.
bool Pinned(ProcContext& ctx, const Variant& operationId)
{
    // An undeposit's correction is pinned too: undoing it would count the deposit twice.
    // So is a posted deposit a check was taken out of: it and its correction net to
    // what is still deposited.
    return ctx.Scalar(QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?1 OR RECONCILIATION_ID = ?1)"
                          " + (SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE = %1"
                          " AND (SOURCE_ENTRY_ID = ?1 OR DEST_ENTRY_ID = ?1))"
                          " + (SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE ID = ?1 AND OPERATION_TYPE = '%2')"
                          " + (SELECT COUNT(*) FROM AE_ADJUSTMENTS a JOIN AE_GJ_HEADERS d ON d.ID = a.DEST_ENTRY_ID"
                          " WHERE a.DEST_ENTRY_ID = ?1 AND a.ADJUSTMENT_TYPE = %1 AND a.STATUS = 0 AND d.POSTED_DATE IS NOT NULL)")
                          .arg(codes::DepositAdjustment)
                          .arg(QLatin1String(codes::Undeposit)),
                      {operationId})
               .ToInt()
        > 0;
}

// Stricter than Live: an original reversed and then restored is live again, but its ReversedBy is
// still set, so it is not adjustable.
bool Adjustable(const Entry& entry)
{
    return !entry.Voided() && entry.ReversedBy.IsEmptyOrNull() && entry.ReversalOf.IsEmptyOrNull();
}

// Gives the whole chain, original first, from any entry in it: with 10 reversed by 14 and 14 by
// 17, each of the three gives 10, 14, 17. An unknown id gives an empty list.
QVector<Variant> Chain(ProcContext& ctx, const Variant& operationId)
{
    std::optional<Entry> e = FindEntry(ctx, operationId);
    // Back to the original, then forward along the reversals.
    for (int guard = 0; e && !e->ReversalOf.IsEmptyOrNull() && guard < 100000; ++guard)
        e = FindEntry(ctx, e->ReversalOf);
    // Both walks are capped near 100000 steps, so links that form a loop still come to an end.
    QVector<Variant> chain;
    while (e) {
        chain.append(e->Id);
        if (e->ReversedBy.IsEmptyOrNull() || chain.size() > 100000)
            break;
        e = FindEntry(ctx, e->ReversedBy);
    }
    return chain;
}

// Looks at the entry's own mark; a check cleared through its deposit is told apart by StatusOf.
bool Cleared(ProcContext& ctx, const Variant& operationId)
{
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CLEARINGS WHERE OPERATION_ID = ?"), {operationId}).ToInt() > 0;
}

// True for an original whose effect is on the books; reversals themselves answer false.
bool Live(ProcContext& ctx, const Entry& entry)
{
    if (entry.Voided() || !entry.ReversalOf.IsEmptyOrNull())
        return false;
    // Each reversal flips the effect, so an odd length leaves it standing: 10 alone counts, 10 and
    // 14 cancel out, 10, 14 and 17 count again.
    return entry.ReversedBy.IsEmptyOrNull() || Chain(ctx, entry.Id).size() % 2 == 1;
}

// The rule of Live as a condition on the header row called alias; the two must change together. D
// counts the reversals without the original, so an even maximum means live: 10, 14, 17 gives 2.
// The space in "% 2" keeps arg from reading it as a placeholder.
QString LiveEntrySql(const QString& alias)
{
    return QStringLiteral("(%1.STATUS = 1 AND %1.REVERSAL_OF IS NULL AND (%1.REVERSED_BY IS NULL OR (WITH RECURSIVE chain_(ID, D) AS"
                          " (SELECT %1.REVERSED_BY, 1 UNION ALL SELECT n_.REVERSED_BY, chain_.D + 1 FROM chain_"
                          " JOIN AE_GJ_HEADERS n_ ON n_.ID = chain_.ID WHERE n_.REVERSED_BY IS NOT NULL)"
                          " SELECT MAX(D) % 2 FROM chain_) = 0))")
        .arg(alias);
}

// What is left of an entry's debit total after the live adjustments of the given types: debits of
// 500 with 200 applied leave 300. asSource picks the side the entry stands on; typesSql is a
// comma-separated list placed in the SQL as text.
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
    // The rows are kept with STATUS 0, which OpenAmount and InAdjustment pass over. Deposit links
    // are not in the list: a live one has already pinned the entry and stopped the caller.
    ctx.Execute(QStringLiteral("UPDATE AE_ADJUSTMENTS SET STATUS = 0 WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%1, %2, %3)"
                               " AND (SOURCE_ENTRY_ID = ?1 OR DEST_ENTRY_ID = ?1)")
                    .arg(codes::CustomerPaymentAdjustment)
                    .arg(codes::VendorPaymentAdjustment)
                    .arg(codes::InterestAdjustment),
                {operationId});
}

bool AnyPinned(ProcContext& ctx, const QVector<Variant>& entries)
{
    return std::any_of(entries.cbegin(), entries.cend(), [&](const Variant& id) { return Pinned(ctx, id); });
}

// Restoring a document's entry would put it on the books twice, or for a document
// re-opened since: refused unless the document is approved and has no other live entry.
bool DocumentRefusesRestore(ProcContext& ctx, const Variant& original)
{
    // The source type must match the document's class, because an entry of another source may
    // carry an equal SOURCE_ID. A class not listed gives NULL, which matches nothing.
    const QString document = QStringLiteral(
        "SELECT d.ID FROM AE_GJ_HEADERS o JOIN DE_DOCUMENTS d ON d.ID = o.SOURCE_ID AND o.SOURCE_TYPE = CASE d.CLASS_NAME"
        " WHEN 'CDEInvoice' THEN '%1' WHEN 'CDECreditMemo' THEN '%2' WHEN 'CDEPOReceipt' THEN '%3'"
        " WHEN 'CDEReturnPOReceipt' THEN '%4' WHEN 'CDEBill' THEN '%5' WHEN 'CDEJournalEntry' THEN '%6' END WHERE o.ID = ?")
                                 .arg(QLatin1String(codes::InvoiceSource), QLatin1String(codes::CreditMemoSource),
                                      QLatin1String(codes::ReceiptSource), QLatin1String(codes::ReturnReceiptSource),
                                      QLatin1String(codes::BillDocumentSource), QLatin1String(codes::JournalEntrySource));
    const Variant documentId = ctx.Scalar(document, {original});
    // An entry without such a document has nothing that stands against restoring it.
    if (documentId.IsEmptyOrNull())
        return false;
    // Status 2 is the approved state. The second test looks for another live entry of the same
    // document and source type, leaving out the original.
    return ctx.Scalar(QStringLiteral("SELECT DOC_STATUS_ID FROM DE_DOCUMENTS WHERE ID = ?"), {documentId}).ToInt() != 2
        || ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS h WHERE h.SOURCE_ID = ? AND h.SOURCE_TYPE ="
                                     " (SELECT SOURCE_TYPE FROM AE_GJ_HEADERS WHERE ID = ?) AND h.ID <> ? AND %1")
                          .arg(LiveEntrySql(QStringLiteral("h"))),
                      {documentId, original, original})
               .ToInt()
        > 0;
}

}  // namespace

// Takes an entry and its reversals off the books by setting STATUS to 0; the rows stay in the
// journal. False means nothing was changed.
bool VoidEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName)
{
    const std::optional<Entry> entry = FindEntry(ctx, operationId);
    // Live is false for a reversal, so from here on operationId is the original, the first of its
    // chain.
    if (!entry || !Live(ctx, *entry))
        return false;
    // A restored entry is voided with its chain, so the whole chain nets to nothing.
    const QVector<Variant> chain = Chain(ctx, operationId);
    if (AnyPinned(ctx, chain))
        return false;
    // Removing can overflow too: taking out a large credit raises the balance. It raises an error,
    // so it stands before the first UPDATE.
    RequireMovesInRange(ctx, chain, Variant::Null());
    UnapplyPayments(ctx, operationId);
    for (const Variant& id : chain)
        ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = ?"), {id});
    Log(ctx, operationId, QStringLiteral("Void"), loginId, QStringLiteral("Entry voided"), procName);
    return true;
}

// Adds a mirror entry that undoes the target and links the two. Returns the new id, -1 when the
// entry is unknown, voided, pinned or may not be restored, and -2 when it is already reversed.
Variant ReverseEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName)
{
    const std::optional<Entry> entry = FindEntry(ctx, operationId);
    if (!entry || entry->Voided())
        return -1;
    const QVector<Variant> chain = Chain(ctx, operationId);
    // A restored original is reversed like one never reversed: through its chain's last entry.
    Variant target = operationId;
    // An entry not yet reversed is its own target, also when it is a reversal: reversing 14 brings
    // 10 back. For a restored 10 with chain 10, 14, 17 the target is 17, so the chain grows at its
    // end.
    if (!entry->ReversedBy.IsEmptyOrNull()) {
        if (!Live(ctx, *entry))
            return -2;
        target = chain.last();
    }
    // An even chain means the original is off the books, so one more reversal restores it and its
    // document must allow that. An odd chain is being taken off and skips the question.
    if (AnyPinned(ctx, chain) || (chain.size() % 2 == 0 && DocumentRefusesRestore(ctx, chain.first())))
        return -1;
    // The lines are copied below by one INSERT that bypasses InsertLine and its check, so the
    // whole mirror is tested here.
    RequireMovesInRange(ctx, {}, target);
    // Payments are released on the original, whichever entry of the chain is the target.
    UnapplyPayments(ctx, chain.first());
    const std::optional<Entry> last = FindEntry(ctx, target);
    const db::ResultTable header = ctx.Query(QStringLiteral(
        "SELECT BRANCH_ID, DESCRIPTION, SOURCE_ID, SOURCE_TYPE, SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE"
        " FROM AE_GJ_HEADERS WHERE ID = ?"), {target});
    const QVector<Variant>& h = header.Rows.first();
    // Carries the target's source, yet does not count as a second entry of the document once
    // REVERSAL_OF is set, because LiveEntrySql leaves reversals out.
    const Variant reversal = InsertEntry(ctx, h[0], Variant::FromDate(Today()),
                                         QStringLiteral("Reversal of entry %1").arg(target.ToString()), h[2], h[3], h[4],
                                         h[5], h[6], h[7]);
    // The lines with their sides swapped.
    ctx.Execute(QStringLiteral(
                    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DESCRIPTION, DEBIT, CREDIT, SUBACCOUNT_ID,"
                    " SUBACCOUNT_TYPE, EFFECTING_ACCOUNT_ID) SELECT ?, ACCOUNT_ID, DESCRIPTION, CREDIT, DEBIT, SUBACCOUNT_ID,"
                    " SUBACCOUNT_TYPE, EFFECTING_ACCOUNT_ID FROM AE_GJ_LINES WHERE OPERATION_ID = ? ORDER BY ID"),
                {reversal, target});
    // The reversal of a posted entry is posted at once; that of a draft stays a draft.
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET REVERSAL_OF = ?, POSTED_DATE = ? WHERE ID = ?"),
                {target, last->Posted() ? Variant::FromDate(Today()) : Variant::Null(), reversal});
    // Chain goes back by REVERSAL_OF and forward by REVERSED_BY, so both links must be written.
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET REVERSED_BY = ? WHERE ID = ?"), {reversal, target});
    Log(ctx, target, QStringLiteral("Reverse"), loginId, QStringLiteral("Reversed by entry %1").arg(reversal.ToString()), procName);
    Log(ctx, reversal, QStringLiteral("Insert"), loginId, QStringLiteral("Reversal of entry %1").arg(target.ToString()), procName);
    return reversal;
}

namespace {

// Splits `amount` over `parts` in proportion to them, to the cent, never above a part:
// what each bank line of a deposit gives back of one check.
QVector<Currency> Proportional(Currency amount, const QVector<Currency>& parts)
{
    // Example: 100.00 over parts of 200.00 and 100.00 rounds down to 66.66 and 33.33, and the cent
    // left goes to the last part, making it 33.34.
    QVector<Currency> shares(parts.size());
    // A product of two raw 64-bit amounts can pass 64 bits, so the arithmetic is done in 128.
    __int128 whole = 0;
    for (const Currency& p : parts)
        whole += p.Raw();
    // All shares stay zero here, which also keeps the division below from a zero divisor.
    if (whole <= 0)
        return shares;
    int64_t left = amount.Raw();
    for (int i = 0; i < parts.size(); ++i) {
        __int128 share = __int128(amount.Raw()) * parts[i].Raw() / whole;
        share = share / 100 * 100;   // whole cents; the rest goes to the last lines
        // Capped by the part and by what is left, so a share takes no more than its line holds.
        share = std::min<__int128>(std::min<__int128>(share, parts[i].Raw()), left);
        shares[i] = Currency::FromRaw(int64_t(share));
        left -= int64_t(share);
    }
    // From the last part backwards, each takes as much of the rest as it has room for. If the
    // parts hold less than the amount, the remainder is not handed out.
    for (int i = int(parts.size()) - 1; i >= 0 && left > 0; --i) {
        const int64_t room = std::min(parts[i].Raw() - shares[i].Raw(), left);
        shares[i] = Currency::FromRaw(shares[i].Raw() + room);
        left -= room;
    }
    return shares;
}

// One deposit line, or one account's lines added up; Id is then the lowest of their ids.
struct DepositLine {
    Variant Id;
    Variant Account;
    Currency Amount;
};

// A deposit's lines on one side; `byAccount` adds up the lines of each account.
QVector<DepositLine> DepositLines(ProcContext& ctx, const Variant& depositId, bool debits, bool byAccount = false)
{
    // The > 0 filter drops lines whose column is NULL or zero, so each Amount is positive.
    const QString column = debits ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT");
    const db::ResultTable t = ctx.Query(
        byAccount ? QStringLiteral("SELECT MIN(ID), ACCOUNT_ID, CAST(SUM(%1) AS MONEY) FROM AE_GJ_LINES WHERE OPERATION_ID = ? AND %1 > 0"
                                   " GROUP BY ACCOUNT_ID ORDER BY MIN(ID)").arg(column)
                  : QStringLiteral("SELECT ID, ACCOUNT_ID, %1 FROM AE_GJ_LINES WHERE OPERATION_ID = ? AND %1 > 0 ORDER BY ID").arg(column),
        {depositId});
    QVector<DepositLine> lines;
    for (const QVector<Variant>& r : t.Rows)
        lines.append({r[0], r[1], r[2].ToCurrency()});
    return lines;
}

}  // namespace

// Takes a check out of its deposit. False means the entry is in no deposit, or that it or the
// deposit has cleared. A draft deposit is cut down in place; a posted one is answered by a
// correcting entry.
bool UndepositEntry(ProcContext& ctx, const Variant& operationId, const Variant& loginId, const QString& procName)
{
    Variant depositId;
    if (StatusOf(ctx, operationId, &depositId) != StatusDeposited)
        return false;
    const std::optional<Entry> deposit = FindEntry(ctx, depositId);
    const Currency amount = ctx.Scalar(QStringLiteral(
                                           "SELECT CAST(COALESCE(SUM(AMOUNT), 0) AS MONEY) AS A FROM AE_ADJUSTMENTS"
                                           " WHERE SOURCE_ENTRY_ID = ? AND DEST_ENTRY_ID = ? AND ADJUSTMENT_TYPE = 3 AND STATUS = 1"),
                                       {operationId, depositId})
                                .ToCurrency();
    // The deposit moved the amount from the check's account (credited in the deposit) to
    // its banks (debited): each bank gives back its share of what the deposit brought in.
    const Variant fromAccount = ctx.Scalar(QStringLiteral(
        "SELECT ACCOUNT_ID FROM AE_GJ_LINES WHERE OPERATION_ID = ? AND DEBIT IS NOT NULL ORDER BY ID LIMIT 1"), {operationId});
    // Posted deposits are read per account, as corrections are matched by account and two lines of
    // one bank would each subtract them all. A draft is read per line, since its lines are updated
    // by Id.
    const QVector<DepositLine> banks = DepositLines(ctx, depositId, true, deposit->Posted());
    // What each bank still holds of the deposit: a draft's lines shrink, a posted
    // deposit's corrections (linked to it by SOURCE_ID) give back.
    QVector<Currency> held;
    // A bank debited 500 by the deposit and credited 100 by an earlier correction still holds 400.
    for (const DepositLine& b : banks)
        held.append(b.Amount
                    - ctx.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(l.CREDIT), 0) AS MONEY) FROM AE_GJ_LINES l"
                                                " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.OPERATION_TYPE = '%1'"
                                                " AND h.SOURCE_ID = ? AND h.STATUS = 1 AND l.ACCOUNT_ID = ?")
                                     .arg(QLatin1String(codes::Undeposit)),
                                 {depositId, b.Account})
                          .ToCurrency());
    const QVector<Currency> shares = Proportional(amount, held);

    // Comes after the sum of live links above and before the register update, which looks for
    // another live link.
    ctx.Execute(QStringLiteral("UPDATE AE_ADJUSTMENTS SET STATUS = 0 WHERE SOURCE_ENTRY_ID = ? AND DEST_ENTRY_ID = ? AND ADJUSTMENT_TYPE = 3"),
                {operationId, depositId});
    // The date stays while the check has a live link to another deposit.
    ctx.Execute(QStringLiteral("UPDATE AE_CHECK_REGISTER SET DEPOSITED_DATE = NULL WHERE OPERATION_ID = ?1 AND NOT EXISTS"
                               " (SELECT 1 FROM AE_ADJUSTMENTS WHERE SOURCE_ENTRY_ID = ?1 AND ADJUSTMENT_TYPE = 3 AND STATUS = 1)"),
                {operationId});
    // With no amount or no bank line no money moves, but the link is still closed and logged.
    if (amount != Currency() && !banks.isEmpty()) {
        if (deposit->Posted()) {
            // A posted deposit stays as it is; a posted correcting entry takes the amount back.
            const Variant correction = InsertEntry(ctx, deposit->BranchId, Variant::FromDate(Today()),
                                                   QStringLiteral("Undeposit from deposit %1").arg(depositId.ToString()),
                                                   depositId, Variant::Null(), Variant::Null(), QString::fromLatin1(codes::Undeposit),
                                                   Variant::Null(), Variant::Null());
            // One debit for the full amount, against the banks' credits below. The correction's
            // SOURCE_ID is the deposit, which is how the next undeposit finds what was already
            // given back.
            InsertLine(ctx, correction, fromAccount, QStringLiteral("Undeposit"), amount, Variant::Null(), Variant::Null(),
                       Variant::Null(), banks.first().Account);
            for (int i = 0; i < banks.size(); ++i)
                if (shares[i] != Currency())
                    InsertLine(ctx, correction, banks[i].Account, QStringLiteral("Undeposit"), Variant::Null(), shares[i],
                               Variant::Null(), Variant::Null(), fromAccount);
            // Posted after its lines are in. Its operation type makes Pinned true, so VoidEntry
            // and ReverseEntry refuse it.
            ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = ? WHERE ID = ?"),
                        {Variant::FromDate(Today()), correction});
            Log(ctx, correction, QStringLiteral("Insert"), loginId, QStringLiteral("Undeposit"), procName);
        } else {
            // An unposted deposit shrinks: each bank line by its share, the credits by the
            // amount, those on the check's account first; none below zero.
            for (int i = 0; i < banks.size(); ++i)
                ctx.Execute(QStringLiteral("UPDATE AE_GJ_LINES SET DEBIT = DEBIT - ? WHERE ID = ?"), {RawMoney(shares[i]), banks[i].Id});
            QVector<DepositLine> credits = DepositLines(ctx, depositId, false);
            // Within both groups the lines keep their order by ID.
            std::stable_partition(credits.begin(), credits.end(),
                                  [&](const DepositLine& l) { return l.Account.ToInt() == fromAccount.ToInt(); });
            // An amount of 100 against credits of 60 and 80 takes 60 and then 40, leaving 0 and
            // 40.
            Currency left = amount;
            for (const DepositLine& l : credits) {
                const Currency take = std::min(left, l.Amount);
                if (take == Currency())
                    break;
                ctx.Execute(QStringLiteral("UPDATE AE_GJ_LINES SET CREDIT = CREDIT - ? WHERE ID = ?"), {RawMoney(take), l.Id});
                left = left - take;
            }
            // Lines cut to zero are removed; COALESCE reads the debit, or the credit where the
            // debit is NULL.
            ctx.Execute(QStringLiteral("DELETE FROM AE_GJ_LINES WHERE OPERATION_ID = ? AND COALESCE(DEBIT, CREDIT) = 0"),
                        {depositId});
            // A deposit left with no lines is voided unless a live adjustment still names it; this
            // check's link was closed above and no longer counts.
            if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE OPERATION_ID = ?"), {depositId}).ToInt() == 0
                && !InAdjustment(ctx, depositId))
                ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = ?"), {depositId});
        }
    }
    // Both entries get a log row, so the change can be followed from the check or from the
    // deposit.
    Log(ctx, operationId, QStringLiteral("Undeposit"), loginId,
        QStringLiteral("Taken out of deposit %1").arg(depositId.ToString()), procName);
    Log(ctx, depositId, QStringLiteral("Undeposit"), loginId,
        QStringLiteral("Entry %1 taken out").arg(operationId.ToString()), procName);
    return true;
}

}  // namespace lw::schema::ledger
