// The check register: written checks and received payments with their journal
// entries, multi-line checks, editing, deposit marks, voiding, undepositing, numbers.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"

#include "platform/core/DateTime.h"

#include <QRegularExpression>
#include <QSet>

namespace lw::schema::ledger {

namespace {

// An account counts when its TYPE equals the Bank or the Cash code. A null id, an unknown account
// or a null TYPE gives no type to compare and so false, which lets callers pass a raw parameter
// without testing that it exists first.
bool IsBankAccount(ProcContext& ctx, const Variant& id)
{
    const Variant type = ctx.Scalar(QStringLiteral("SELECT TYPE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {id});
    return !type.IsEmptyOrNull() && (type.ToString() == QLatin1String(codes::Bank) || type.ToString() == QLatin1String(codes::Cash));
}

// Null, zero and negative amounts all fail. The side of a line is chosen by the debit or credit
// column here, not by a sign as the business rules do, so a negative amount has no meaning in
// these procedures.
bool PositiveAmount(const Variant& v)
{
    return !v.IsEmptyOrNull() && v.ToCurrency() > Currency();
}

// The check register row of a check: its entry and kind; empty when there is none.
struct CheckRow {
    // Key of the row in AE_CHECK_REGISTER; the updates in this file are addressed by it, not by
    // the check number, which is free text.
    Variant Id;
    // Id of the journal entry in AE_GJ_HEADERS. Voiding, undepositing and the tests for a voided
    // or posted entry go through this id, since the register row has no status of its own among
    // the columns used here.
    Variant OperationId;
    // "P" for a written check, "R" for a received payment, as InsertCheck stores it.
    QString Kind;
};

// Gives nullopt both for a null id and for an id without a row, so callers test one thing and then
// chain to the entry with "check ? FindEntry(...) : nullopt". The values are copied out of the
// result table, so they outlive it.
std::optional<CheckRow> FindCheck(ProcContext& ctx, const Variant& id)
{
    if (id.IsEmptyOrNull())
        return std::nullopt;
    const db::ResultTable t = ctx.Query(QStringLiteral("SELECT ID, OPERATION_ID, KIND FROM AE_CHECK_REGISTER WHERE ID = ?"), {id});
    if (t.Rows.isEmpty())
        return std::nullopt;
    return CheckRow{t.Rows.first()[0], t.Rows.first()[1], t.Rows.first()[2].ToString()};
}

// Writes the register row of an entry that already exists, because the row stores the entry's id;
// the link back is made afterwards by LinkCheckToEntry. A multi-line check passes null for both
// accounts and has them filled in by its lines. Nothing is validated here: callers have tested
// person, accounts, amount and date before the first write.
Variant InsertCheck(ProcContext& ctx, const Variant& branch, const char* kind, const Variant& number, const Variant& reference,
                    const Variant& personType, const Variant& personId, const Variant& bankAccount,
                    const Variant& effectingAccount, const Variant& entryDate, const Variant& amount, const Variant& description,
                    const Variant& toPrint, const Variant& operationId)
{
    // The values are bound by position, so their order must follow the column list exactly; a
    // column added to one must be added at the same place in the other. A missing TO_PRINT is
    // stored as 0, which is why ValidToPrint lets null through.
    const int64_t newKey = ctx.InsertId(QStringLiteral(
                    "INSERT INTO AE_CHECK_REGISTER (BRANCH_ID, KIND, CHECK_NUMBER, REFERENCE_NO, TYPE, SUBACCOUNT_ID, BANK_ACCOUNT,"
                    " EFFECTING_ACCOUNT, ENTRY_DATE, AMOUNT, DESCRIPTION, TO_PRINT, OPERATION_ID)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {branch, QString::fromLatin1(kind), number, reference, personType, personId, bankAccount, effectingAccount,
                 entryDate, amount, description, toPrint.IsEmptyOrNull() ? Variant(0) : toPrint, operationId});
    return Variant(int(newKey));
}

// The journal entry of a check register row, the row not yet written.
Variant InsertCheckEntry(ProcContext& ctx, const Variant& branch, const Variant& date, const Variant& memo, const Variant& number,
                         const char* operationType, const Variant& person, const QString& type)
{
    // The source id goes in as null because the register row gets its id only after this entry
    // exists. The source code and the check number are known already and are written at once;
    // LinkCheckToEntry supplies the id.
    return InsertEntry(ctx, branch, date, memo, Variant::Null(), QString::fromLatin1(codes::CheckRegisterSource), number,
                       QString::fromLatin1(operationType), person, type);
}

// Debits one account and credits the other with the amount, each line naming the other.
void InsertLinePair(ProcContext& ctx, const Variant& op, const Variant& debit, const Variant& credit, const Variant& memo,
                    const Variant& amount, const Variant& person, const QString& type)
{
    // Both lines take the same amount, so the entry balances once the second is in, and is off by
    // the whole amount in between. For 50.00 from bank B to account A: A gets debit 50.00 naming
    // B, then B gets credit 50.00 naming A. The unused side is null rather than zero, which
    // GetWriteCheckEntries relies on to tell debits from credits.
    InsertLine(ctx, op, debit, memo, amount, Variant::Null(), person, type, credit);
    InsertLine(ctx, op, credit, memo, Variant::Null(), amount, person, type, debit);
}

// Makes the register row the source of its entry and logs the entry as inserted.
void LinkCheckToEntry(ProcContext& ctx, const Variant& check, const Variant& op, const Variant& login, const QString& logText)
{
    // Closes the circle between the two rows: the register row already holds the entry's id, and
    // now the entry holds the register row's. It can run only after both inserts.
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET SOURCE_ID = ? WHERE ID = ?"), {check, op});
    Log(ctx, op, QStringLiteral("Insert"), login, logText, ctx.ProcName());
}

// Accepts 0 to 2, or no value. No value is harmless to both users: InsertCheck turns it into 0,
// and CheckRegisterUpdate keeps what is stored.
bool ValidToPrint(const Variant& v)
{
    return v.IsEmptyOrNull() || (v.ToInt() >= 0 && v.ToInt() <= 2);
}

// The numbers of written checks as integers (numbers that are not plain integers are skipped).
QSet<qint64> UsedNumbers(ProcContext& ctx)
{
    // A set, so a number written on several checks counts once. The query filters on kind "P"
    // because a received payment carries the payer's number, which must not push the own numbering
    // ahead. It does not look at the entry's status, so the number of a voided check stays used.
    QSet<qint64> used;
    const db::ResultTable t = ctx.Query(QStringLiteral(
        "SELECT c.CHECK_NUMBER FROM AE_CHECK_REGISTER c WHERE c.KIND = 'P' AND c.CHECK_NUMBER IS NOT NULL"));
    for (const QVector<Variant>& r : t.Rows) {
        bool ok = false;
        // Surrounding blanks are ignored and leading zeros lose their meaning: " 0105 " counts as
        // 105. "105A", an empty text or a number too large for 64 bits leaves ok false and is
        // passed over.
        const qint64 n = r[0].ToString().trimmed().toLongLong(&ok);
        if (ok)
            used.insert(n);
    }
    return used;
}

// Gaps are not filled: {1001, 1005} gives 1006, not 1002. The search starts from 0, so an empty
// set gives 1 and negative numbers have no effect.
qint64 NextNumber(const QSet<qint64>& used)
{
    qint64 highest = 0;
    for (qint64 n : used)
        highest = std::max(highest, n);
    return highest + 1;
}

// One line of an open check or bill entry: "D" a debit, "C" a credit of a positive
// amount; -1 for a bad side, account or amount, an entry that is not open or is cleared,
// or a line its check's amount would not cover.
int AddDetailLine(ProcContext& ctx, const Variant& personId, const Variant& personType)
{
    // The parameters are read by name from the running procedure, so each procedure that ends up
    // here must declare operation_id, plus_side, account_id, eff_account_id, amount and
    // description. Person and type come as arguments instead, because callers differ in how they
    // name or supply them.
    const Variant op = ctx.Param("operation_id");
    const std::optional<Entry> entry = FindEntry(ctx, op);
    const QString side = Text(ctx, "plus_side").toUpper();
    const QString type = personType.IsEmptyOrNull() ? QString() : personType.ToString().trimmed();
    // The order of the tests matters. The entry is dereferenced only after it is known to exist,
    // and CheckAmountFollows comes last because it takes any side other than "D" for a credit and
    // needs an amount that is already known to be positive. A line without a person skips the
    // person test; with one, the stored type must equal the given type. Nothing has been written
    // when -1 is returned.
    if (!entry || !Adjustable(*entry) || entry->Posted() || Cleared(ctx, op) || (side != QLatin1String("D") && side != QLatin1String("C"))
        || !AccountExists(ctx, ctx.Param("account_id")) || !PositiveAmount(ctx.Param("amount"))
        || (!ctx.IsNull("eff_account_id") && !AccountExists(ctx, ctx.Param("eff_account_id")))
        || (!personId.IsEmptyOrNull() && PersonType(ctx, personId) != type)
        || !CheckAmountFollows(ctx, op, side == QLatin1String("D"), ctx.Param("amount").ToCurrency()))
        return -1;
    const Variant amount = ctx.Param("amount").ToCurrency();
    // Exactly one of the two money columns is filled and the other is null. Whether the entry's
    // debits equal its credits is not tested here, since lines arrive one at a time and an
    // unfinished entry is out of balance.
    InsertLine(ctx, op, ctx.Param("account_id"), ctx.Param("description"), side == QLatin1String("D") ? amount : Variant::Null(),
               side == QLatin1String("C") ? amount : Variant::Null(), personId,
               type.isEmpty() ? Variant::Null() : Variant(type), ctx.Param("eff_account_id"));
    return 0;
}

void CheckRegisterDetail(ProcContext& ctx)
{
    // The left join keeps the register row in the result even when its entry is not found; the
    // three header columns are then null. An unknown or null ID gives an empty result set, not an
    // error.
    ctx.Select(QStringLiteral(
                   "SELECT c.ID, c.BRANCH_ID, c.KIND, c.CHECK_NUMBER, c.TYPE, c.SUBACCOUNT_ID, c.BANK_ACCOUNT,"
                   " c.EFFECTING_ACCOUNT, c.REFERENCE_NO, c.ENTRY_DATE, c.DEPOSITED_DATE, c.AMOUNT,"
                   " c.DESCRIPTION, c.TO_PRINT, c.OPERATION_ID, h.OPERATION_TYPE, h.STATUS, h.POSTED_DATE"
                   " FROM AE_CHECK_REGISTER c LEFT JOIN AE_GJ_HEADERS h ON h.ID = c.OPERATION_ID WHERE c.ID = ?"),
               {ctx.Param("ID")});
}

// A check to a vendor or customer: one entry (debit the person's account, credit
// the bank) and its register row, whose id comes back in check_register_id.
void WriteCheck(ProcContext& ctx)
{
    const Variant person = ctx.Param("pay_to_the_order_id");
    const QString type = Text(ctx, "type");
    // Cleared before the tests so that a refused call hands back null instead of whatever the
    // caller had put in this in-out parameter.
    ctx.SetParam("check_register_id", Variant::Null());
    // All tests stand before the first insert, so a refusal leaves neither an entry nor a register
    // row. The type must be given and match the person's real type, and the paying account must be
    // of a bank or cash type.
    if (type.isEmpty() || PersonType(ctx, person) != type || !IsBankAccount(ctx, ctx.Param("bank_account_id"))
        || !KnownCompany(ctx, "branch_id")
        || !AccountExists(ctx, ctx.Param("account_id")) || !PositiveAmount(ctx.Param("amount")) || NoDate(ctx, "entry_date")
        || !ValidToPrint(ctx.Param("to_print"))) {
        ctx.SetReturnValue(-1);
        return;
    }
    const Variant amount = ctx.Param("amount").ToCurrency();
    // The order from here is fixed by the ids: the entry first, then the lines that carry its id,
    // then the register row that stores it, and last the link back from entry to row.
    const Variant op = InsertCheckEntry(ctx, ctx.Param("branch_id"), ctx.Param("entry_date"), ctx.Param("memo"), ctx.Param("check_number"),
                                        codes::PaymentMade, person, type);
    InsertLinePair(ctx, op, ctx.Param("account_id"), ctx.Param("bank_account_id"), ctx.Param("memo"), amount, person, type);
    // The register keeps the credited bank account as BANK_ACCOUNT and the debited person's
    // account as EFFECTING_ACCOUNT, the same two accounts as the line pair above. Kind "P" makes
    // the number count in UsedNumbers.
    const Variant check = InsertCheck(ctx, ctx.Param("branch_id"), "P", ctx.Param("check_number"), ctx.Param("reference_no"),
                                      type, person, ctx.Param("bank_account_id"), ctx.Param("account_id"),
                                      ctx.Param("entry_date"), amount, ctx.Param("memo"), ctx.Param("to_print"), op);
    LinkCheckToEntry(ctx, check, op, ctx.Param("login_id"), QStringLiteral("Check written"));
    ctx.SetParam("check_register_id", check);
    ctx.SetReturnValue(0);
}

// A payment received: one entry (debit the account it goes to, credit the payer's
// account) and its register row, whose id comes back in check_register_id.
void ReceivePayments(ProcContext& ctx)
{
    const Variant payer = ctx.Param("PAYER_ID");
    const QString type = Text(ctx, "PAYER_TYPE");
    // Despite the parameter's name, this account ends up in the register's BANK_ACCOUNT column,
    // while PAYER_ACCOUNT_ID goes to EFFECTING_ACCOUNT. It only has to exist: unlike in
    // WriteCheck, its type is not restricted to bank or cash.
    const Variant into = ctx.Param("EFFECTING_ACCOUNT");
    ctx.SetParam("check_register_id", Variant::Null());
    if (type.isEmpty() || PersonType(ctx, payer) != type || !AccountExists(ctx, into) || !KnownCompany(ctx, "BRANCH_ID")
        || !AccountExists(ctx, ctx.Param("PAYER_ACCOUNT_ID")) || !PositiveAmount(ctx.Param("AMOUNT"))
        || NoDate(ctx, "ENTRY_DATE") || !ValidToPrint(ctx.Param("TO_PRINT"))) {
        ctx.SetReturnValue(-1);
        return;
    }
    const Variant amount = ctx.Param("AMOUNT").ToCurrency();
    const Variant op = InsertCheckEntry(ctx, ctx.Param("BRANCH_ID"), ctx.Param("ENTRY_DATE"), ctx.Param("DESCRIPTION"),
                                        ctx.Param("CHECK_NUMBER"), codes::PaymentReceived, payer, type);
    // The mirror image of WriteCheck: the receiving account is debited and the payer's account
    // credited.
    InsertLinePair(ctx, op, into, ctx.Param("PAYER_ACCOUNT_ID"), ctx.Param("DESCRIPTION"), amount, payer, type);
    // Kind "R" keeps the payer's check number out of the own numbering.
    const Variant check = InsertCheck(ctx, ctx.Param("BRANCH_ID"), "R", ctx.Param("CHECK_NUMBER"), ctx.Param("REFERENCE_NO"),
                                      type, payer, into, ctx.Param("PAYER_ACCOUNT_ID"), ctx.Param("ENTRY_DATE"), amount,
                                      ctx.Param("DESCRIPTION"), ctx.Param("TO_PRINT"), op);
    LinkCheckToEntry(ctx, check, op, ctx.Param("LOGIN_ID"), QStringLiteral("Payment received"));
    ctx.SetParam("check_register_id", check);
    ctx.SetReturnValue(0);
}

// The header of a multi-line check (an employee's or payee's): the entry and its
// register row; the lines follow through ae_br_write_check_ep_detail. The entry's id, or -1.
void WriteCheckEpOpen(ProcContext& ctx)
{
    const Variant person = ctx.Param("pay_to_the_order_id");
    const QString type = Text(ctx, "type");
    // No account is tested because none is known yet. The amount given here becomes the ceiling
    // for the lines: CheckAmountFollows lets neither the debits nor the credits of the entry rise
    // above it.
    if (type.isEmpty() || PersonType(ctx, person) != type || !PositiveAmount(ctx.Param("amount")) || NoDate(ctx, "entry_date")
        || !KnownCompany(ctx, "branch_id")
        || !ValidToPrint(ctx.Param("to_print"))) {
        ctx.SetReturnValue(-1);
        return;
    }
    const Variant op = InsertCheckEntry(ctx, ctx.Param("branch_id"), ctx.Param("entry_date"), ctx.Param("memo"), ctx.Param("check_number"),
                                        codes::PaymentMade, person, type);
    // Both accounts start as null, and must, because WriteCheckEpDetail fills them only while they
    // are null.
    const Variant check = InsertCheck(ctx, ctx.Param("branch_id"), "P", ctx.Param("check_number"), ctx.Param("reference_no"),
                                      type, person, Variant::Null(), Variant::Null(), ctx.Param("entry_date"),
                                      ctx.Param("amount").ToCurrency(), ctx.Param("memo"), ctx.Param("to_print"), op);
    LinkCheckToEntry(ctx, check, op, ctx.Param("login_id"), QStringLiteral("Check written"));
    // The entry's id, not the register row's, since the detail calls find the check by
    // operation_id. Success is therefore the id itself and not 0, as it is in WriteCheck.
    ctx.SetReturnValue(op);
}

// One line of a multi-line check; the first credit line names the check's bank
// account, the first debit line its effecting account.
void WriteCheckEpDetail(ProcContext& ctx)
{
    const Variant op = ctx.Param("operation_id");
    // Looks the register row up from the entry. An entry without a register row yields no id,
    // FindCheck then gives nullopt, and the line is refused: this procedure adds lines to checks
    // only.
    const std::optional<CheckRow> check = [&]() -> std::optional<CheckRow> {
        const Variant id = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE OPERATION_ID = ?"), {op});
        return FindCheck(ctx, id);
    }();
    // A side that is neither "C" nor "D" reads as a debit here, but AddDetailLine refuses it
    // before the update below can run.
    const bool credit = Text(ctx, "plus_side").toUpper() == QLatin1String("C");
    // AddDetailLine must stay last in this condition, because it writes the line when it succeeds;
    // a test placed after it could refuse the call with the line already in the journal.
    if (!check || (credit && !IsBankAccount(ctx, ctx.Param("account_id")))
        || AddDetailLine(ctx, ctx.Param("pay_to_the_order_id"), ctx.Param("type")) != 0) {
        ctx.SetReturnValue(-1);
        return;
    }
    // COALESCE lets the first line of each side win. With debit lines on accounts 610 and then
    // 620, EFFECTING_ACCOUNT becomes 610 and the second line leaves it so.
    ctx.Execute(credit ? QStringLiteral("UPDATE AE_CHECK_REGISTER SET BANK_ACCOUNT = COALESCE(BANK_ACCOUNT, ?) WHERE ID = ?")
                       : QStringLiteral("UPDATE AE_CHECK_REGISTER SET EFFECTING_ACCOUNT = COALESCE(EFFECTING_ACCOUNT, ?)"
                                        " WHERE ID = ?"),
                {ctx.Param("account_id"), check->Id});
    ctx.SetReturnValue(0);
}

// The expense lines of a multi-line check (its debit lines).
void GetWriteCheckEntries(ProcContext& ctx)
{
    // Debit lines are recognised by a non-null DEBIT, which works because the writers here leave
    // the other side null. Ordering by line id returns them as they were entered.
    ctx.Select(QStringLiteral(
                   "SELECT l.ACCOUNT_ID, a.ACCOUNT, l.DEBIT AS VALUE, l.DESCRIPTION, a.DESCRIPTION AS ACCOUNT_NAME"
                   " FROM AE_GJ_LINES l JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                   " WHERE l.OPERATION_ID = ? AND l.DEBIT IS NOT NULL ORDER BY l.ID"),
               {ctx.Param("operation_id")});
}

// Edits a live check; its entry's date and memo follow while the entry is unposted
// (a posted entry keeps its date: a new date is refused).
void CheckRegisterUpdate(ProcContext& ctx)
{
    const std::optional<CheckRow> check = FindCheck(ctx, ctx.Param("CHECK_ID"));
    // No check means no entry, so the single test on entry below covers a missing check as well as
    // a check whose entry is not found.
    const std::optional<Entry> entry = check ? FindEntry(ctx, check->OperationId) : std::nullopt;
    // False when no date is given, so the dates are compared only when there are two of them; the
    // missing date is refused separately below.
    const bool dateChanges = entry && !NoDate(ctx, "ENTRY_DATE") && entry->EntryDate.ToDate() != ctx.Param("ENTRY_DATE").ToDate();
    if (!entry || entry->Voided() || NoDate(ctx, "ENTRY_DATE") || !ValidToPrint(ctx.Param("TO_PRINT"))
        || (entry->Posted() && dateChanges)) {
        ctx.SetReturnValue(-1);
        return;
    }
    // Number, reference, date and memo are overwritten with what is passed, null included, so the
    // caller must send the values it wants to keep. Only TO_PRINT keeps its stored value when
    // null. The amount, person and accounts are not touched, because the journal lines depend on
    // them.
    ctx.Execute(QStringLiteral("UPDATE AE_CHECK_REGISTER SET CHECK_NUMBER = ?, REFERENCE_NO = ?, ENTRY_DATE = ?,"
                               " DESCRIPTION = ?, TO_PRINT = COALESCE(?, TO_PRINT) WHERE ID = ?"),
                {ctx.Param("CHECK_NUMBER"), ctx.Param("REFERENCE_NO"), ctx.Param("ENTRY_DATE"), ctx.Param("MEMO"),
                 ctx.Param("TO_PRINT"), check->Id});
    // For a posted entry the register row alone changes: its number and memo may then differ from
    // those in the entry's header, which stays as posted.
    if (!entry->Posted())
        ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET ENTRY_DATE = ?, DESCRIPTION = ?, SOURCE_NUMBER = ? WHERE ID = ?"),
                    {ctx.Param("ENTRY_DATE"), ctx.Param("MEMO"), ctx.Param("CHECK_NUMBER"), entry->Id});
    ctx.SetReturnValue(0);
}

// Marks a live, undeposited check deposited on a date (the deposit's adjustment is written beside it).
void CheckDeposit(ProcContext& ctx)
{
    const std::optional<CheckRow> check = FindCheck(ctx, ctx.Param("CHECK_ID"));
    const std::optional<Entry> entry = check ? FindEntry(ctx, check->OperationId) : std::nullopt;
    // A check that already has a deposit date is refused rather than given a new one. The date
    // query comes last, since it needs the check that the first test guarantees.
    if (!entry || entry->Voided() || NoDate(ctx, "DEPOSITED_DATE")
        || !ctx.Scalar(QStringLiteral("SELECT DEPOSITED_DATE FROM AE_CHECK_REGISTER WHERE ID = ?"), {check->Id})
                .IsEmptyOrNull()) {
        ctx.SetReturnValue(-1);
        return;
    }
    // Only the mark is set; no journal line is written here.
    ctx.Execute(QStringLiteral("UPDATE AE_CHECK_REGISTER SET DEPOSITED_DATE = ? WHERE ID = ?"),
                {ctx.Param("DEPOSITED_DATE"), check->Id});
    ctx.SetReturnValue(0);
}

// Voids a check's entry: 1 when voided, 0 when the check cannot be voided.
void CheckVoid(ProcContext& ctx)
{
    const std::optional<CheckRow> check = FindCheck(ctx, ctx.Param("check_id"));
    // The results differ from those of the neighbouring procedures: 1 is success and 0 is refusal,
    // so a caller must not read 0 as done. A missing check gives 0 without VoidEntry being called.
    ctx.SetReturnValue(check && VoidEntry(ctx, check->OperationId, ctx.Param("login_id"), ctx.ProcName()) ? 1 : 0);
}

// Takes one check out of its deposit; -1 when it is not deposited or the deposit is cleared.
void UndepositCheck(ProcContext& ctx)
{
    const std::optional<CheckRow> check = FindCheck(ctx, ctx.Param("check_id"));
    // Here 0 is success and -1 refusal, the reverse sense of CheckVoid's 0.
    ctx.SetReturnValue(check && UndepositEntry(ctx, check->OperationId, ctx.Param("login_id"), ctx.ProcName())
                           ? 0
                           : -1);
}

// The next check number: one above the highest written number.
void CheckGetNewNumber(ProcContext& ctx)
{
    // The number is worked out, not reserved: two calls with no check written in between return
    // the same one.
    ctx.SetReturnValue(Variant(int64_t(NextNumber(UsedNumbers(ctx)))));
}

// The next check number that neither a written check nor one of the supposed
// numbers (separated by commas, semicolons or blanks) uses.
void CheckGetNewNumberWithSupposition(ProcContext& ctx)
{
    // Starts from the written numbers and adds the supposed ones, so both go through the same
    // "highest plus one" rule. With 1005 the highest written and "1006; 1010 x" supposed, the
    // pieces 1006 and 1010 are added, "x" is skipped, and the result is 1011.
    QSet<qint64> used = UsedNumbers(ctx);
    const QStringList parts =
        Text(ctx, "supposed_numbers").split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        bool ok = false;
        const qint64 n = p.toLongLong(&ok);
        if (ok)
            used.insert(n);
    }
    // The answer is a result set of one row with a text column CHECK_NUMBER, unlike
    // CheckGetNewNumber, which uses the return value.
    db::ResultTable row;
    row.Fields.append({QStringLiteral("CHECK_NUMBER"), FieldType::String});
    row.Rows.append({Variant(QString::number(NextNumber(used)))});
    ctx.AddResultSet(std::move(row));
}

}  // namespace

// Binds the procedure names to the handlers above. Parameters are declared with "@" and read
// without it, so a renamed parameter must be changed in both places. Nearly all default to null,
// so an omitted one reaches the handler as null and is judged by its tests.
void RegisterCheckProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_check_register_detail"), {InParam("@ID", FieldType::Integer, Variant::Null())},
                     CheckRegisterDetail);

    catalog.Register(
        QStringLiteral("ae_br_write_check"),
        {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
         InParam("@type", FieldType::String, Variant::Null()), InParam("@bank_account_id", FieldType::Integer, Variant::Null()),
         InParam("@account_id", FieldType::Integer, Variant::Null()), InParam("@pay_to_the_order_id", FieldType::Integer, Variant::Null()),
         InParam("@check_number", FieldType::String, Variant::Null()), InParam("@to_print", FieldType::Integer, 0),
         InParam("@reference_no", FieldType::String, Variant::Null()), InParam("@entry_date", FieldType::DateTime, Variant::Null()),
         InParam("@amount", FieldType::Currency, Variant::Null()), InParam("@memo", FieldType::String, Variant::Null()),
         InOutParam("@check_register_id", FieldType::Integer, Variant::Null())},
        WriteCheck);

    catalog.Register(
        QStringLiteral("ae_br_receive_payments"),
        {InParam("@CHECK_NUMBER", FieldType::String, Variant::Null()), InParam("@REFERENCE_NO", FieldType::String, Variant::Null()),
         InParam("@TO_PRINT", FieldType::Integer, 0), InParam("@LOGIN_ID", FieldType::Integer, Variant::Null()),
         InParam("@BRANCH_ID", FieldType::Integer, Variant::Null()), InParam("@ENTRY_DATE", FieldType::DateTime, Variant::Null()),
         InParam("@DESCRIPTION", FieldType::String, Variant::Null()), InParam("@PAYER_ID", FieldType::Integer, Variant::Null()),
         InParam("@PAYER_TYPE", FieldType::String, Variant::Null()), InParam("@AMOUNT", FieldType::Currency, Variant::Null()),
         InParam("@PAYER_ACCOUNT_ID", FieldType::Integer, Variant::Null()),
         InParam("@EFFECTING_ACCOUNT", FieldType::Integer, Variant::Null()),
         InOutParam("@check_register_id", FieldType::Integer, Variant::Null())},
        ReceivePayments);

    catalog.Register(
        QStringLiteral("ae_br_write_check_ep_open"),
        {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
         InParam("@type", FieldType::String, Variant::Null()), InParam("@pay_to_the_order_id", FieldType::Integer, Variant::Null()),
         InParam("@check_number", FieldType::String, Variant::Null()), InParam("@to_print", FieldType::Integer, 0),
         InParam("@reference_no", FieldType::String, Variant::Null()), InParam("@entry_date", FieldType::DateTime, Variant::Null()),
         InParam("@amount", FieldType::Currency, Variant::Null()), InParam("@memo", FieldType::String, Variant::Null())},
        WriteCheckEpOpen);

    // The names from operation_id to description include those AddDetailLine reads for itself, so
    // they cannot be renamed here alone.
    catalog.Register(
        QStringLiteral("ae_br_write_check_ep_detail"),
        {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@login_id", FieldType::Integer, Variant::Null()),
         InParam("@operation_id", FieldType::Integer, Variant::Null()), InParam("@type", FieldType::String, Variant::Null()),
         InParam("@pay_to_the_order_id", FieldType::Integer, Variant::Null()), InParam("@plus_side", FieldType::String, Variant::Null()),
         InParam("@account_id", FieldType::Integer, Variant::Null()), InParam("@eff_account_id", FieldType::Integer, Variant::Null()),
         InParam("@amount", FieldType::Currency, Variant::Null()), InParam("@description", FieldType::String, Variant::Null())},
        WriteCheckEpDetail);

    catalog.Register(QStringLiteral("ae_gjh_get_write_check_entries"), {InParam("@operation_id", FieldType::Integer, Variant::Null())},
                     GetWriteCheckEntries);

    // TO_PRINT defaults to null here and not to 0 as in the procedures that create checks:
    // omitting it keeps the stored value, where 0 would overwrite it.
    catalog.Register(
        QStringLiteral("ae_check_register_update"),
        {InParam("@CHECK_ID", FieldType::Integer, Variant::Null()), InParam("@CHECK_NUMBER", FieldType::String, Variant::Null()),
         InParam("@REFERENCE_NO", FieldType::String, Variant::Null()), InParam("@ENTRY_DATE", FieldType::DateTime, Variant::Null()),
         InParam("@MEMO", FieldType::String, Variant::Null()), InParam("@TO_PRINT", FieldType::Integer, Variant::Null())},
        CheckRegisterUpdate);

    catalog.Register(
        QStringLiteral("ae_check_deposit"),
        {InParam("@CHECK_ID", FieldType::Integer, Variant::Null()), InParam("@DEPOSITED_DATE", FieldType::DateTime, Variant::Null())},
        CheckDeposit);

    catalog.Register(QStringLiteral("ae_br_check_void"),
                     {InParam("@login_id", FieldType::Integer, Variant::Null()), InParam("@check_id", FieldType::Integer, Variant::Null())},
                     CheckVoid);

    catalog.Register(QStringLiteral("ae_br_undeposit_check"),
                     {InParam("@login_id", FieldType::Integer, Variant::Null()), InParam("@check_id", FieldType::Integer, Variant::Null())},
                     UndepositCheck);

    catalog.Register(QStringLiteral("ae_check_get_new_number"), {}, CheckGetNewNumber);

    catalog.Register(QStringLiteral("ae_check_get_new_number_with_supposition"),
                     {InParam("@supposed_numbers", FieldType::String, Variant::Null())}, CheckGetNewNumberWithSupposition);
}

// Opens the line writer above, which is private to this file, to the other ledger procedures with
// the same tests and the same 0 or -1.
int AddOpenEntryLine(ProcContext& ctx, const Variant& personId, const Variant& personType)
{
    return AddDetailLine(ctx, personId, personType);
}

// Tells whether one more line on the given side still fits the check's registered amount. Debits
// and credits are measured separately, each against the full amount. For a check of 100.00 with
// debits of 60.00 so far, a debit of 40.00 fits and 40.01 does not, whatever the credits are.
bool CheckAmountFollows(ProcContext& ctx, const Variant& operationId, bool debit, Currency amount)
{
    const Variant registered = ctx.Scalar(QStringLiteral("SELECT AMOUNT FROM AE_CHECK_REGISTER WHERE OPERATION_ID = ?"), {operationId});
    // An entry with no register row, or one without an amount, has no ceiling, so a bill's lines
    // pass through here unrestricted.
    if (registered.IsEmptyOrNull())
        return true;
    // The column name is put into the text because a name cannot be bound as a parameter; it comes
    // from the flag, not from the caller's input. COALESCE makes the sum 0 for the first line of a
    // side.
    const Currency side = ctx.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(%1), 0) AS MONEY) AS S FROM AE_GJ_LINES WHERE OPERATION_ID = ?")
                                         .arg(debit ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT")),
                                     {operationId})
                              .ToCurrency();
    // Compared as a difference: the sum may sit near the end of the money range.
    return amount <= registered.ToCurrency() - side;
}

}  // namespace lw::schema::ledger
