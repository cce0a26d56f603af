// The registers' procedures: the "*_filter" result sets over the ledger and the
// actions the registers run (adjustments, clearing marks, printed checks). See the
// "Registers" section of README.md for what each flag and selector means.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/DatabaseError.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace lw::schema {

namespace {

bool Sent(const ProcContext& ctx, const char* name)
{
    const Variant v = ctx.Param(QLatin1String(name));
    return !v.IsEmptyOrNull() && v.ToInt() != 0;
}

// The branch condition: the gateway's company unless the consolidated view is on. Written
// without OR: pushed into each part of the register's union, the OR made SQLite walk every
// entry of the branch instead of the index that part is built for.
void AddBranch(const ProcContext& ctx, Conditions& where, const QString& column)
{
    if (ctx.IsNull("branch_id") || Sent(ctx, "show_group"))
        return;
    const int branch = ctx.Param("branch_id").ToInt();
    where.Add(QStringLiteral("COALESCE(%1, ?) = ?").arg(column), {branch, branch});
}

// The last day included by a "to" date: the whole day.
Variant DayAfter(const Variant& date)
{
    return std::floor(date.ToDouble()) + 1.0;
}

// The register's text of an operation type: its description, the code when unknown.
const char* const OperationTypeText = "COALESCE((SELECT DESCRIPTION FROM AE_OPERATION_TYPES WHERE CODE = %1), %1)";

// ---- check register ----

// Every row of the check register with its class: U money received and not deposited
// yet, P money paid out, D money deposited; OTHER 1 for entries that are neither a
// check nor a deposit. STATUS, REVERSAL_OF and REVERSED_BY are the entry's own (Null
// without one), so that whether it is live is asked of the row without a second read.
// The columns are typed by name after the read (TypeCheckRegisterColumns), on every
// back end alike: a CAST of every value cost SQLite more than that.
const char* const CheckRegisterRows =
    "WITH MONEY_ACCOUNTS AS (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE TYPE IN ('B', 'C')"
    "  UNION SELECT BANK_ACCOUNT FROM AE_CHECK_REGISTER WHERE KIND = 'R'),"
    " DEPOSITED AS (SELECT DISTINCT SOURCE_ENTRY_ID AS ID FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND STATUS = 1),"
    " ROWS_ AS ("
    // Checks written and payments received.
    " SELECT C.ID AS ID, C.BRANCH_ID AS BRANCH_ID, C.ENTRY_DATE AS ENTRY_DATE, C.CHECK_NUMBER AS CHECK_NUMBER,"
    "  C.REFERENCE_NO AS REFERENCE_NO,"
    "  C.BANK_ACCOUNT AS BANK_ACCOUNT,"
    "  P.NAME AS NAME, C.TYPE AS SUBACCOUNT_TYPE,"
    "  CASE C.KIND WHEN 'R' THEN C.AMOUNT END AS DEPOSITS, CASE C.KIND WHEN 'P' THEN C.AMOUNT END AS AMOUNT,"
    "  C.AMOUNT AS CHECK_AMOUNT, C.EFFECTING_ACCOUNT AS EFF_ACCOUNT_ID, 'CR' AS SOURCE, C.DESCRIPTION AS DESCRIPTION,"
    "  CASE C.KIND WHEN 'R' THEN 'PR' ELSE 'PY' END AS OPR_CODE, C.TO_PRINT AS TO_PRINT,"
    "  C.OPERATION_ID AS OPERATION_ID,"
    "  CASE WHEN C.KIND = 'P' THEN 'P' WHEN C.DEPOSITED_DATE IS NULL AND COALESCE(C.OPERATION_ID, 0) NOT IN (SELECT ID FROM DEPOSITED) THEN 'U'"
    "   ELSE 'D' END AS CLASS, 0 AS OTHER,"
    "  C.SUBACCOUNT_ID AS PERSON_ID, COALESCE(H.OPERATION_TYPE, CASE C.KIND WHEN 'R' THEN 'PR' ELSE 'PY' END) AS OPERATION_TYPE,"
    "  H.POSTED_DATE AS POSTED_DATE, H.STATUS AS STATUS, H.REVERSAL_OF AS REVERSAL_OF, H.REVERSED_BY AS REVERSED_BY"
    " FROM AE_CHECK_REGISTER C LEFT JOIN AE_PERSONS P ON P.ID = C.SUBACCOUNT_ID"
    " LEFT JOIN AE_GJ_HEADERS H ON H.ID = C.OPERATION_ID WHERE COALESCE(H.STATUS, 1) = 1"
    // Deposits: the debit lines of the deposit entries, read from the deposit entries'
    // index (CROSS JOIN keeps SQLite from walking every line of the account instead).
    " UNION ALL SELECT NULL, H.BRANCH_ID, H.ENTRY_DATE, H.SOURCE_NUMBER, NULL, L.ACCOUNT_ID, NULL, NULL, L.DEBIT, NULL, L.DEBIT,"
    "  L.EFFECTING_ACCOUNT_ID, H.OPERATION_TYPE, H.DESCRIPTION, H.OPERATION_TYPE, 0, H.ID, 'D', 0, NULL, H.OPERATION_TYPE,"
    "  H.POSTED_DATE, H.STATUS, H.REVERSAL_OF, H.REVERSED_BY"
    " FROM AE_GJ_HEADERS H CROSS JOIN AE_GJ_LINES L"
    " WHERE L.OPERATION_ID = H.ID AND H.STATUS = 1 AND H.OPERATION_TYPE = 'DT' AND L.DEBIT IS NOT NULL"
    // Everything else that moves a money account: other entries, and what a deposit takes out of the checks' account.
    " UNION ALL SELECT NULL, H.BRANCH_ID, H.ENTRY_DATE, H.SOURCE_NUMBER, NULL, L.ACCOUNT_ID, P.NAME,"
    "  COALESCE(L.SUBACCOUNT_TYPE, H.SUBACCOUNT_TYPE), L.DEBIT, L.CREDIT, COALESCE(L.DEBIT, L.CREDIT), L.EFFECTING_ACCOUNT_ID,"
    "  H.OPERATION_TYPE, COALESCE(L.DESCRIPTION, H.DESCRIPTION), H.OPERATION_TYPE, 0, H.ID,"
    "  CASE WHEN L.CREDIT IS NOT NULL THEN 'P' WHEN A.TYPE = 'B' OR L.OPERATION_ID IN (SELECT ID FROM DEPOSITED) THEN 'D' ELSE 'U' END, 1,"
    "  COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID), H.OPERATION_TYPE, H.POSTED_DATE, H.STATUS, H.REVERSAL_OF, H.REVERSED_BY"
    " FROM AE_GJ_HEADERS H JOIN AE_GJ_LINES L ON L.OPERATION_ID = H.ID JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
    " LEFT JOIN AE_PERSONS P ON P.ID = COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID)"
    " WHERE H.STATUS = 1 AND L.ACCOUNT_ID IN (SELECT ACCOUNT_ID FROM MONEY_ACCOUNTS)"
    "  AND NOT (H.OPERATION_TYPE = 'DT' AND L.DEBIT IS NOT NULL)"
    "  AND H.ID NOT IN (SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE OPERATION_ID IS NOT NULL))"
    " SELECT R.ID AS ID, R.BRANCH_ID AS BRANCH_ID, R.ENTRY_DATE AS ENTRY_DATE,"
    "  R.CHECK_NUMBER AS CHECK_NUMBER, R.REFERENCE_NO AS REFERENCE_NO,"
    "  R.BANK_ACCOUNT AS BANK_ACCOUNT,"
    "  CASE WHEN K.OPERATION_ID IS NOT NULL THEN 2 WHEN R.CLASS = 'D' THEN 1 ELSE 0 END AS STATUS,"
    "  R.NAME AS NAME, R.SUBACCOUNT_TYPE AS SUBACCOUNT_TYPE,"
    "  R.DEPOSITS AS DEPOSITS, R.AMOUNT AS AMOUNT, R.CHECK_AMOUNT AS CHECK_AMOUNT,"
    "  E.ACCOUNT AS EFF_ACCOUNT, R.SOURCE AS SOURCE,"
    "  R.DESCRIPTION AS DESCRIPTION, R.OPR_CODE AS OPR_DESC,"
    "  R.TO_PRINT AS TO_PRINT, R.OPERATION_ID AS OPERATION_ID,"
    // CLR and POSTED answer 0 for yes: the window ticks the zeros.
    "  CASE WHEN K.OPERATION_ID IS NOT NULL THEN 0 ELSE 1 END AS CLR,"
    "  CASE WHEN R.POSTED_DATE IS NOT NULL THEN 0 ELSE 1 END AS POSTED,"
    "  R.OPERATION_TYPE AS OPERATION_TYPE, M.TYPE AS ACC_TYPE,"
    "  R.PERSON_ID AS PERSON_ID"
    " FROM ROWS_ R LEFT JOIN CHART_OF_ACCOUNTS E ON E.ACCOUNT_ID = R.EFF_ACCOUNT_ID"
    " LEFT JOIN CHART_OF_ACCOUNTS M ON M.ACCOUNT_ID = R.BANK_ACCOUNT"
    " LEFT JOIN AE_CLEARINGS K ON K.OPERATION_ID = R.OPERATION_ID";


// The account with its sub-accounts; -1 (no rows) for an unknown account.
QVector<Variant> AccountWithSubAccounts(ProcContext& ctx, const Variant& account)
{
    QVector<Variant> ids;
    const db::ResultTable tree = ctx.Query(
        QStringLiteral("WITH RECURSIVE tree(ID) AS (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"
                       " UNION SELECT a.ACCOUNT_ID FROM CHART_OF_ACCOUNTS a JOIN tree ON a.PARENT_ACCOUNT_ID = tree.ID) SELECT ID FROM tree"),
        {account});
    for (const QVector<Variant>& row : tree.Rows)
        ids << row[0];
    if (ids.isEmpty())
        ids << -1;
    return ids;
}

QString Placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

void AddAccount(Conditions& where, const QVector<Variant>& accounts)
{
    where.Add(QStringLiteral("R.BANK_ACCOUNT IN (%1)").arg(Placeholders(int(accounts.size()))), accounts);
}

// The same conditions for dates the windows send typed or as texts ("mm/dd/yyyy").
void AddDates(ProcContext& ctx, Conditions& where)
{
    if (!ctx.IsNull("date_from"))
        where.Add(QStringLiteral("R.ENTRY_DATE >= ?"), {std::floor(ctx.Param("date_from").ToDate())});
    if (!ctx.IsNull("date_to"))
        where.Add(QStringLiteral("R.ENTRY_DATE < ?"), {DayAfter(ctx.Param("date_to").ToDate())});
}

void TypeCheckRegisterColumns(db::ResultTable& rows)
{
    TypeColumns(rows, {{"ID", FieldType::Integer}, {"BRANCH_ID", FieldType::Integer}, {"ENTRY_DATE", FieldType::DateTime},
                       {"CHECK_NUMBER", FieldType::String}, {"REFERENCE_NO", FieldType::String}, {"BANK_ACCOUNT", FieldType::Integer},
                       {"STATUS", FieldType::Integer}, {"NAME", FieldType::String}, {"SUBACCOUNT_TYPE", FieldType::String},
                       {"DEPOSITS", FieldType::Currency}, {"AMOUNT", FieldType::Currency}, {"CHECK_AMOUNT", FieldType::Currency},
                       {"EFF_ACCOUNT", FieldType::String}, {"SOURCE", FieldType::String}, {"DESCRIPTION", FieldType::String},
                       {"OPR_DESC", FieldType::String}, {"TO_PRINT", FieldType::Integer}, {"OPERATION_ID", FieldType::Integer},
                       {"CLR", FieldType::Integer}, {"POSTED", FieldType::Integer}, {"OPERATION_TYPE", FieldType::String},
                       {"ACC_TYPE", FieldType::String}, {"PERSON_ID", FieldType::Integer}, {"BALANCE", FieldType::Currency}});
}

// The kind rows of the show_nonchecks rule: without it only checks and deposits.
void AddNonChecks(ProcContext& ctx, Conditions& where, bool kindSent)
{
    if (kindSent && !Sent(ctx, "show_nonchecks"))
        where.Add(QStringLiteral("R.OTHER = 0"));
}

// The register's order: by date, entry and check, an entry's deposit line before its
// other lines, a missing value first; rows that tie keep the order they were read in.
// Sorted here, not by ORDER BY: sorting the whole wide rows costs SQLite as much as
// reading them, and here every back end orders a missing value the same way.
void SortCheckRegisterRows(db::ResultTable& rows)
{
    struct Key {
        double Date;
        int64_t Operation, Id;
        bool NoDate, NoOperation, NoId, NoDeposit;
        qsizetype Row;
    };
    const int date = rows.FieldIndex(QStringLiteral("ENTRY_DATE"));
    const int operation = rows.FieldIndex(QStringLiteral("OPERATION_ID"));
    const int id = rows.FieldIndex(QStringLiteral("ID"));
    const int deposits = rows.FieldIndex(QStringLiteral("DEPOSITS"));
    std::vector<Key> keys;
    keys.reserve(size_t(rows.Rows.size()));
    for (qsizetype i = 0; i < rows.Rows.size(); ++i) {
        const QVector<Variant>& row = rows.Rows[i];
        const bool noDate = row[date].IsEmptyOrNull(), noOperation = row[operation].IsEmptyOrNull(), noId = row[id].IsEmptyOrNull();
        keys.push_back({noDate ? 0.0 : row[date].ToDouble(), noOperation ? 0 : row[operation].ToInt64(), noId ? 0 : row[id].ToInt64(),
                        noDate, noOperation, noId, row[deposits].IsEmptyOrNull(), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(b.NoDate, a.Date, b.NoOperation, a.Operation, b.NoId, a.Id, a.NoDeposit)
             < std::tie(a.NoDate, b.Date, a.NoOperation, b.Operation, a.NoId, b.Id, b.NoDeposit);
    });
    QVector<QVector<Variant>> sorted;
    sorted.reserve(rows.Rows.size());
    for (const Key& key : keys)
        sorted.append(std::move(rows.Rows[key.Row]));
    rows.Rows = std::move(sorted);
}

// OPR_DESC answers the operation type's description, the code itself when the type is
// unknown: the few types are read once here rather than looked up row by row.
void DescribeOperationTypes(ProcContext& ctx, db::ResultTable& rows)
{
    QHash<QString, Variant> descriptions;
    for (const QVector<Variant>& type : ctx.Query(QStringLiteral("SELECT CODE, DESCRIPTION FROM AE_OPERATION_TYPES")).Rows)
        descriptions.insert(type[0].ToString().toUpper(), type[1]);
    const int column = rows.FieldIndex(QStringLiteral("OPR_DESC"));
    QString lastCode;
    Variant lastDescription;
    for (QVector<Variant>& row : rows.Rows) {
        Variant& code = row[column];
        if (code.IsEmptyOrNull())
            continue;
        const QString text = code.ToString();
        if (text != lastCode || lastDescription.IsUnassigned()) {
            lastCode = text;
            lastDescription = descriptions.value(text.toUpper(), code);
        }
        code = lastDescription;
    }
}

// The register's rows that meet `where`, in the register's order.
db::ResultTable CheckRegisterRowsWhere(ProcContext& ctx, const Conditions& where)
{
    db::ResultTable rows = ctx.Query(QLatin1String(CheckRegisterRows) + where.Where(), where.Values());
    DescribeOperationTypes(ctx, rows);
    SortCheckRegisterRows(rows);
    return rows;
}

void CheckRegistryFilter(ProcContext& ctx)
{
    Conditions where;
    AddBranch(ctx, where, QStringLiteral("R.BRANCH_ID"));
    if (!ctx.IsNull("account_id"))
        AddAccount(where, AccountWithSubAccounts(ctx, ctx.Param("account_id")));
    if (!ctx.IsNull("effectingAccount"))
        where.Add(QStringLiteral("R.EFF_ACCOUNT_ID = ?"), {ctx.Param("effectingAccount")});
    if (!ctx.IsNull("checkNumber"))
        where.Add(QStringLiteral("R.CHECK_NUMBER = ?"), {ctx.Param("checkNumber")});
    // "name" holds the person's id: the person's own rows, never every name containing its digits.
    if (!ctx.IsNull("name"))
        where.Add(QStringLiteral("CAST(R.PERSON_ID AS TEXT) = ?"), {ctx.Param("name").ToString().trimmed()});
    if (!ctx.IsNull("deposits"))
        where.Add(QStringLiteral("R.DEPOSITS = ") + MoneyLiteral(ctx.Param("deposits")));
    if (!ctx.IsNull("payments"))
        where.Add(QStringLiteral("R.AMOUNT = ") + MoneyLiteral(ctx.Param("payments")));
    AddDates(ctx, where);
    // "source" is an operation type code.
    if (!ctx.IsNull("source"))
        where.Add(QStringLiteral("R.OPERATION_TYPE = ?"), {ctx.Param("source").ToString().trimmed()});
    if (!ctx.IsNull("check_id"))
        where.Add(QStringLiteral("R.ID = ?"), {ctx.Param("check_id")});

    // The show flags: within each group the flags sent are ORed; a group with none sent
    // does not restrict. show_nonchecks lets the kind group admit entries that are
    // neither checks nor deposits; without it such entries count only while no kind flag is sent.
    struct Flag {
        const char* name;
        QString fragment;
    };
    const Flag kinds[] = {{"show_undeposits", "R.CLASS = 'U'"}, {"show_payments", "R.CLASS = 'P'"}, {"show_deposits", "R.CLASS = 'D'"}};
    // A row still to clear is one a reconciliation can clear: its entry live, so never a
    // reversed entry or its reversal. Cleared entries are live, so the two flags together
    // (every row) do not restrict: a register still lists a reversed check.
    const Flag cleared[] = {{"show_cleared", "R.OPERATION_ID IN (SELECT OPERATION_ID FROM AE_CLEARINGS)"},
                            {"show_not_cleared", QStringLiteral("COALESCE(R.OPERATION_ID, 0) NOT IN (SELECT OPERATION_ID FROM AE_CLEARINGS) AND %1")
                                                     .arg(ledger::LiveEntrySql(QStringLiteral("R")))}};
    const Flag printable[] = {{"show_printable", "COALESCE(R.TO_PRINT, 0) IN (1, 2)"}, {"show_nonprintable", "COALESCE(R.TO_PRINT, 0) = 0"}};
    const Flag printed[] = {{"show_printed_only", "COALESCE(R.TO_PRINT, 0) = 2"}, {"show_nonprinted_only", "COALESCE(R.TO_PRINT, 0) <> 2"}};
    auto group = [&](const auto& flags) {
        QStringList sent;
        for (const Flag& f : flags)
            if (Sent(ctx, f.name))
                sent << f.fragment;
        if (!sent.isEmpty())
            where.Add(QLatin1Char('(') + sent.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        return !sent.isEmpty();
    };
    AddNonChecks(ctx, where, group(kinds));
    if (!Sent(ctx, "show_cleared") || !Sent(ctx, "show_not_cleared"))
        group(cleared);
    group(printable);
    group(printed);
    db::ResultTable rows = CheckRegisterRowsWhere(ctx, where);
    TypeCheckRegisterColumns(rows);
    ctx.AddResultSet(std::move(rows));
}

// The money of a register value in ten-thousandths: 0 for Null.
int64_t RawMoney(const Variant& v)
{
    if (v.IsEmptyOrNull())
        return 0;
    if (v.Type() == VarType::Currency)
        return v.ToCurrency().Raw();
    return v.Type() == VarType::Double ? std::llround(v.ToDouble()) : v.ToInt64();
}

// Appends BALANCE: `start` plus DEPOSITS less AMOUNT of every row up to this one.
void AddRunningBalance(ProcContext& ctx, db::ResultTable& rows, Currency start)
{
    const int deposits = rows.FieldIndex(QStringLiteral("DEPOSITS"));
    const int amount = rows.FieldIndex(QStringLiteral("AMOUNT"));
    rows.Fields.append({QStringLiteral("BALANCE"), FieldType::Currency});
    int64_t balance = start.Raw();
    for (QVector<Variant>& row : rows.Rows) {
        if (__builtin_add_overflow(balance, RawMoney(row[deposits]), &balance)
            || __builtin_sub_overflow(balance, RawMoney(row[amount]), &balance))
            ctx.Raise(QString::fromLatin1(db::MoneyOverflowText));
        row.append(Variant(balance));
    }
}

// One account's rows (with its sub-accounts') with the running balance after each row,
// and a second set with the balance before the first day.
void CheckRegistryWithBalance(ProcContext& ctx)
{
    const QVector<Variant> accounts =
        ctx.IsNull("account_id") ? QVector<Variant>{-1} : AccountWithSubAccounts(ctx, ctx.Param("account_id"));
    Conditions where;
    AddBranch(ctx, where, QStringLiteral("R.BRANCH_ID"));
    AddAccount(where, accounts);
    AddDates(ctx, where);
    AddNonChecks(ctx, where, true);

    Currency start;
    if (!ctx.IsNull("before_balance")) {
        start = ctx.Param("before_balance").ToCurrency();
    } else if (!ctx.IsNull("date_from")) {
        Conditions before;
        before.Add(QStringLiteral("H.STATUS = 1"));
        before.Add(QStringLiteral("L.ACCOUNT_ID IN (%1)").arg(Placeholders(int(accounts.size()))), accounts);
        before.Add(QStringLiteral("H.ENTRY_DATE < ?"), {std::floor(ctx.Param("date_from").ToDate())});
        AddBranch(ctx, before, QStringLiteral("H.BRANCH_ID"));
        const Variant raw = ctx.Scalar(QStringLiteral("SELECT COALESCE(MONEY_SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)), 0)"
                                                      " FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID")
                                           + before.Where(),
                                       before.Values());
        start = raw.IsEmptyOrNull() ? Currency() : raw.Type() == VarType::Currency ? raw.ToCurrency() : Currency::FromRaw(raw.ToInt64());
    }

    // The rows in the register's order, their running balance summed in one pass here:
    // a window over the whole filtered set costs SQLite several times the read itself.
    db::ResultTable rows = CheckRegisterRowsWhere(ctx, where);
    AddRunningBalance(ctx, rows, start);
    TypeCheckRegisterColumns(rows);
    ctx.AddResultSet(std::move(rows));

    db::ResultTable starting;
    starting.Fields.append({QStringLiteral("STARTING_BALANCE"), FieldType::Currency});
    starting.Rows.append({Variant(start)});
    ctx.AddResultSet(std::move(starting));
}

// ---- adjustments ----

// The rules of a new link (README.md, "Ledger rules"): a known company, two different
// live entries (a restored one included), a known type and a positive amount that fits what is still open of the
// source entry as a source and of the destination entry as a destination. Interest
// (type 5) adds to its charge and is bounded by its interest entry only.
bool AdjustmentAllowed(ProcContext& ctx)
{
    const Variant amount = ctx.Param("AMOUNT");
    if (amount.IsEmptyOrNull() || amount.ToCurrency() <= Currency() || ctx.IsNull("ADJUSTMENT_TYPE")
        || !codes::KnownAdjustmentType(ctx.Param("ADJUSTMENT_TYPE").ToInt()) || !ledger::DateInRange(ctx.Param("ENTRY_DATE"))
        || !ledger::KnownCompany(ctx, "BRANCH_ID"))
        return false;
    const std::optional<ledger::Entry> source = ledger::FindEntry(ctx, ctx.Param("SOURCE_ENTRY_ID"));
    const std::optional<ledger::Entry> dest = ledger::FindEntry(ctx, ctx.Param("DEST_ENTRY_ID"));
    if (!source || !dest || source->Id.ToInt() == dest->Id.ToInt() || !ledger::Live(ctx, *source) || !ledger::Live(ctx, *dest))
        return false;
    const Currency wanted = amount.ToCurrency();
    // A check goes into one deposit, whole: undepositing it then leaves nothing behind.
    if (ctx.Param("ADJUSTMENT_TYPE").ToInt() == codes::DepositAdjustment
        && (wanted != ledger::EntryDebitTotal(ctx, source->Id)
            || ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE SOURCE_ENTRY_ID = ? AND ADJUSTMENT_TYPE = %1"
                                         " AND STATUS = 1").arg(codes::DepositAdjustment),
                          {source->Id})
                       .ToInt()
                > 0))
        return false;
    // A deposit link goes into a deposit entry, from a check marked deposited (when the
    // entry is a check's): the mark and the link always come together.
    if (ctx.Param("ADJUSTMENT_TYPE").ToInt() == codes::DepositAdjustment
        && (dest->OperationType != QLatin1String(codes::Deposit)
            || ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER WHERE OPERATION_ID = ? AND DEPOSITED_DATE IS NULL"),
                          {source->Id})
                       .ToInt()
                > 0))
        return false;
    if (ctx.Param("ADJUSTMENT_TYPE").ToInt() == codes::InterestAdjustment)
        return wanted <= ledger::OpenAmount(ctx, dest->Id, false, codes::AdjustmentTypesSql());
    return wanted <= ledger::OpenAmount(ctx, source->Id, true, codes::ConsumingAdjustmentsSql())
        && wanted <= ledger::OpenAmount(ctx, dest->Id, false, codes::ConsumingAdjustmentsSql());
}

void AdjustmentAdd(ProcContext& ctx)
{
    if (!AdjustmentAllowed(ctx)) {
        ctx.SetReturnValue(-1);
        return;
    }
    const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID,"
                               " SOURCE_ID, SOURCE_TYPE, DEST_ID, DEST_TYPE, ENTRY_DATE, STATUS, LOGIN_ID)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                {ctx.Param("BRANCH_ID"), ctx.Param("ADJUSTMENT_TYPE"), ctx.Param("AMOUNT").ToCurrency(), ctx.Param("SOURCE_ENTRY_ID"),
                 ctx.Param("DEST_ENTRY_ID"), ctx.Param("SOURCE_ID"), ctx.Param("SOURCE_TYPE"), ctx.Param("DEST_ID"),
                 ctx.Param("DEST_TYPE"), ctx.IsNull("ENTRY_DATE") ? Variant(0.0) : Variant(ctx.Param("ENTRY_DATE").ToDouble()),
                 ctx.Param("LOGIN_ID")});
    ctx.SetReturnValue(int(newKey));
}

void AdjustmentUnapply(ProcContext& ctx)
{
    // An adjustment is unapplied once: a second call, or an unknown id, answers 0. A
    // deposit link is undone only by undepositing, which also takes the money back.
    const int64_t changed = ctx.Execute(QStringLiteral("UPDATE AE_ADJUSTMENTS SET STATUS = 0 WHERE ID = ? AND STATUS = 1"
                                                       " AND ADJUSTMENT_TYPE <> %1")
                                            .arg(codes::DepositAdjustment),
                                        {ctx.Param("adjustment_id")});
    ctx.SetReturnValue(changed > 0 ? 1 : 0);
}

void AdjustmentFilter(ProcContext& ctx)
{
    Conditions where;
    where.Add(QStringLiteral("A.STATUS = 1"));
    // Entries have no parent entries in this ledger: a parent is the entry itself.
    const std::pair<const char*, const char*> equal[] = {
        {"source_entry", "A.SOURCE_ENTRY_ID"}, {"source_parent_entry", "A.SOURCE_ENTRY_ID"}, {"dest_entry", "A.DEST_ENTRY_ID"},
        {"dest_parent_entry", "A.DEST_ENTRY_ID"}, {"source_id", "A.SOURCE_ID"},            {"dest_id", "A.DEST_ID"},
        {"adjustment_type", "A.ADJUSTMENT_TYPE"}};
    for (const auto& [param, column] : equal)
        if (!ctx.IsNull(param))
            where.Add(QLatin1String(column) + QStringLiteral(" = ?"), {ctx.Param(QLatin1String(param))});
    const QString srcType = QString::fromLatin1(OperationTypeText).arg(QStringLiteral("S.OPERATION_TYPE"));
    const QString destType = QString::fromLatin1(OperationTypeText).arg(QStringLiteral("D.OPERATION_TYPE"));
    // The flags fill the purchase-order and check-number columns of their side.
    const QVector<Variant> flags = {Sent(ctx, "show_po_receipts_src") ? 1 : 0, Sent(ctx, "show_po_receipts_dest") ? 1 : 0,
                                    Sent(ctx, "show_check_number_src") ? 1 : 0, Sent(ctx, "show_check_number_dest") ? 1 : 0};
    SelectTyped(ctx, QStringLiteral(
                         "SELECT CAST(A.ID AS INT) AS ADJUSTMENT_ID, CAST(A.ADJUSTMENT_TYPE AS INT) AS ADJUSTMENT_TYPE,"
                         " CAST(A.AMOUNT AS MONEY) AS AMOUNT, CAST(A.SOURCE_ENTRY_ID AS INT) AS SOURCE_ENTRY_ID,"
                         " CAST(A.SOURCE_ENTRY_ID AS INT) AS PARENT_SRC_OPERATION_ID, CAST(A.DEST_ENTRY_ID AS INT) AS DEST_ENTRY_ID,"
                         " CAST(A.DEST_ENTRY_ID AS INT) AS PARENT_DEST_OPERATION_ID, CAST(A.SOURCE_ID AS VARCHAR(20)) AS SOURCE_ID,"
                         " CAST(S.SOURCE_NUMBER AS VARCHAR(40)) AS SRC_SOURCE_NUMBER, CAST(D.SOURCE_NUMBER AS VARCHAR(40)) AS DEST_SOURCE_NUMBER,"
                         " CAST(A.SOURCE_TYPE AS VARCHAR(4)) AS SOURCE_TYPE, CAST(A.DEST_ID AS VARCHAR(20)) AS DEST_ID,"
                         " CAST(A.DEST_TYPE AS VARCHAR(4)) AS DEST_TYPE, CAST(A.ENTRY_DATE AS DATETIME) AS ENTRY_DATE,"
                         " CAST(CASE WHEN ?1 = 1 AND A.SOURCE_TYPE = 'RC' THEN S.SOURCE_NUMBER END AS VARCHAR(40)) AS PO_NUMBER_SRC,"
                         " CAST(CASE WHEN A.SOURCE_TYPE = 'IN' THEN S.SOURCE_NUMBER END AS VARCHAR(40)) AS INVOICE_NUMBER_SRC,"
                         " CAST(CASE WHEN ?2 = 1 AND A.DEST_TYPE = 'RC' THEN D.SOURCE_NUMBER END AS VARCHAR(40)) AS PO_NUMBER_DEST,"
                         " CAST(CASE WHEN A.DEST_TYPE = 'IN' THEN D.SOURCE_NUMBER END AS VARCHAR(40)) AS INVOICE_NUMBER_DEST,"
                         " CAST(CASE WHEN ?3 = 1 THEN (SELECT CHECK_NUMBER FROM AE_CHECK_REGISTER WHERE OPERATION_ID = A.SOURCE_ENTRY_ID) END"
                         "  AS VARCHAR(20)) AS CHECK_NUMBER_SRC,"
                         " CAST(CASE WHEN ?4 = 1 THEN (SELECT CHECK_NUMBER FROM AE_CHECK_REGISTER WHERE OPERATION_ID = A.DEST_ENTRY_ID) END"
                         "  AS VARCHAR(20)) AS CHECK_NUMBER_DEST,"
                         " CAST(S.OPERATION_TYPE AS VARCHAR(4)) AS SOURCE_OPER_TYPE, CAST(%1 AS VARCHAR(40)) AS SOURCE_OPER_TYPE_DESC,"
                         " CAST(D.OPERATION_TYPE AS VARCHAR(4)) AS DEST_OPER_TYPE, CAST(%2 AS VARCHAR(40)) AS DEST_OPER_TYPE_DESC,"
                         " CAST(S.ENTRY_DATE AS DATETIME) AS SOURCE_ENTRY_DATE, CAST(D.ENTRY_DATE AS DATETIME) AS DEST_ENTRY_DATE"
                         " FROM AE_ADJUSTMENTS A JOIN AE_GJ_HEADERS S ON S.ID = A.SOURCE_ENTRY_ID JOIN AE_GJ_HEADERS D ON D.ID = A.DEST_ENTRY_ID")
                             .arg(srcType, destType) +
                         where.Where() + QStringLiteral(" ORDER BY A.ID"),
                flags + where.Values(),
                {{"AMOUNT", FieldType::Currency}, {"ENTRY_DATE", FieldType::DateTime},
                 {"SOURCE_ENTRY_DATE", FieldType::DateTime}, {"DEST_ENTRY_DATE", FieldType::DateTime}});
}

// ---- clearing marks ----

void ClearCheck(ProcContext& ctx)
{
    const auto live = [&](const char* name) {
        return !ctx.IsNull(name) &&
               !ctx.Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE ID = ? AND STATUS = 1"), {ctx.Param(name)}).IsEmptyOrNull();
    };
    // Only a live entry counts toward a reconciled balance: never a reversed one or a
    // reversal, whose chain nets to nothing.
    const auto entry = ctx.IsNull("operation_id") ? std::nullopt : ledger::FindEntry(ctx, ctx.Param("operation_id"));
    if (!entry || !ledger::Live(ctx, *entry) || !live("reconciliation_operation_id")) {
        ctx.SetReturnValue(0);
        return;
    }
    // A deposited entry is cleared through its deposit.
    if (ledger::StatusOf(ctx, ctx.Param("operation_id")) == ledger::StatusDeposited) {
        ctx.SetReturnValue(0);
        return;
    }
    // An entry is cleared by one reconciliation only.
    const Variant by = ctx.Scalar(QStringLiteral("SELECT RECONCILIATION_ID FROM AE_CLEARINGS WHERE OPERATION_ID = ?"), {ctx.Param("operation_id")});
    if (!by.IsEmptyOrNull()) {
        ctx.SetReturnValue(by.ToInt() == ctx.Param("reconciliation_operation_id").ToInt() ? 1 : 0);
        return;
    }
    ctx.Execute(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID, CLEARED_DATE) VALUES (?, ?, ?)"),
                {ctx.Param("operation_id"), ctx.Param("reconciliation_operation_id"), std::floor(lw::Today())});
    ctx.SetReturnValue(1);
}

}  // namespace

void RegisterStatementProcedures(db::ProcCatalog& catalog);
void RegisterPrintedCheckProcedures(db::ProcCatalog& catalog);
void RegisterOperationFilter(db::ProcCatalog& catalog);
void RegisterMasterLedgerProcedures(db::ProcCatalog& catalog);

void RegisterRegisterProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    QVector<db::ParamDef> checkParams = {
        InParam("@effectingAccount", FieldType::Integer, null), InParam("@checkNumber", FieldType::String, null),
        InParam("@name", FieldType::String, null),              InParam("@deposits", FieldType::Currency, null),
        InParam("@payments", FieldType::Currency, null),        InParam("@date_from", FieldType::DateTime, null),
        InParam("@source", FieldType::String, null),            InParam("@check_id", FieldType::Integer, null),
        InParam("@account_id", FieldType::Integer, null),       InParam("@date_to", FieldType::DateTime, null),
        InParam("@branch_id", FieldType::String, null),         InParam("@show_group", FieldType::Integer, null)};
    for (const char* flag : {"@show_undeposits", "@show_payments", "@show_deposits", "@show_cleared", "@show_not_cleared", "@show_printable",
                             "@show_nonprintable", "@show_printed_only", "@show_nonprinted_only", "@show_nonchecks"})
        checkParams << InParam(QLatin1String(flag), FieldType::Integer, null);
    catalog.Register(QStringLiteral("ae_check_registry_filter"), checkParams, CheckRegistryFilter);
    catalog.Register(QStringLiteral("ae_check_registry_with_balance"),
                     {InParam("@account_id", FieldType::Integer, null), InParam("@date_from", FieldType::DateTime, null),
                      InParam("@date_to", FieldType::DateTime, null), InParam("@show_nonchecks", FieldType::Integer, null),
                      InParam("@before_balance", FieldType::Currency, null), InParam("@branch_id", FieldType::String, null),
                      InParam("@show_group", FieldType::Integer, null)},
                     CheckRegistryWithBalance);

    catalog.Register(QStringLiteral("ae_adjustment_add"),
                     {InParam("@BRANCH_ID", FieldType::String, null), InParam("@ADJUSTMENT_TYPE", FieldType::Integer, null),
                      InParam("@AMOUNT", FieldType::Currency, null), InParam("@SOURCE_ENTRY_ID", FieldType::Integer, null),
                      InParam("@DEST_ENTRY_ID", FieldType::Integer, null), InParam("@SOURCE_ID", FieldType::Integer, null),
                      InParam("@SOURCE_TYPE", FieldType::String, null), InParam("@DEST_ID", FieldType::Integer, null),
                      InParam("@DEST_TYPE", FieldType::String, null), InParam("@ENTRY_DATE", FieldType::DateTime, null),
                      InParam("@STATUS", FieldType::Integer, 1), InParam("@LOGIN_ID", FieldType::Integer, null),
                      InParam("@PROC_NAME", FieldType::String, null)},
                     AdjustmentAdd);
    catalog.Register(QStringLiteral("ae_adjustment_unapply"), {InParam("@adjustment_id", FieldType::Integer, null)}, AdjustmentUnapply);
    catalog.Register(QStringLiteral("ae_adjustment_filter"),
                     {InParam("@source_entry", FieldType::Integer, null), InParam("@source_parent_entry", FieldType::Integer, null),
                      InParam("@dest_entry", FieldType::Integer, null), InParam("@dest_parent_entry", FieldType::Integer, null),
                      InParam("@source_id", FieldType::Integer, null), InParam("@dest_id", FieldType::Integer, null),
                      InParam("@show_po_receipts_src", FieldType::Integer, null), InParam("@show_po_receipts_dest", FieldType::Integer, null),
                      InParam("@show_check_number_src", FieldType::Integer, null),
                      InParam("@show_check_number_dest", FieldType::Integer, null), InParam("@adjustment_type", FieldType::Integer, null)},
                     AdjustmentFilter);
    catalog.Register(QStringLiteral("ae_br_clear_check"),
                     {InParam("@operation_id", FieldType::Integer, null), InParam("@reconciliation_operation_id", FieldType::Integer, null)},
                     ClearCheck);
    RegisterStatementProcedures(catalog);
    RegisterPrintedCheckProcedures(catalog);
    RegisterOperationFilter(catalog);
    RegisterMasterLedgerProcedures(catalog);
}

}  // namespace lw::schema
