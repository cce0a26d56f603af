// Business rules: the accounting operations the windows open and post by name
// ("CAEBusinessRule" objects with the class methods "OperationOpen" and
// "OperationPost"), and the consistency check of the ledger ("ae_balance_check") with the
// totals the database keeps for it.
#include "schema/ledger/Ledger.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"

#include <QStringList>
#include <optional>
#include <algorithm>

namespace lw::schema {

namespace {

// DEBIT_SIDE tells which account a positive amount debits: "D" the destination, "S" the source;
// a negative amount swaps the sides. PERSON_SIDE names the line that carries the person.
const char* const RuleTables[] = {
    "CREATE TABLE AE_BUSINESS_RULES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " OPERATION_NAME VARCHAR(64) NOT NULL UNIQUE, DESCRIPTION VARCHAR(255),"
    " OPERATION_TYPE VARCHAR(4) NOT NULL, DEBIT_SIDE CHAR(1) NOT NULL CHECK (DEBIT_SIDE IN ('D', 'S')),"
    " PERSON_SIDE CHAR(1) NOT NULL DEFAULT 'D' CHECK (PERSON_SIDE IN ('D', 'S')))",
};

struct Rule { const char* name; const char* description; const char* type; const char* debitSide; const char* personSide; };
const Rule Rules[] = {
    // The person's receivable or payable account against equity.
    {"Opening_Balance", "Opening balance of a person", "OB", "D", "D"},
    // The inventory assets account against equity.
    {"Physical_Adjustment", "Inventory physical adjustment", "PA", "S", "D"},
    // A master customer's payment spread to a child's charge, in two entries that net to
    // nothing on equity: the master's receivables debited, then the child's credited.
    {"Transfer_Funds_To_Child_Customer", "Payment moved to a child customer", "TC", "S", "S"},
    {"Transfer_Funds_From_Master_Customer", "Payment taken from the master customer", "TM", "D", "S"},
};

// The parameters of the two methods: (caller's name, procedure's parameter, object field).
struct MethodParam { const char* name; const char* dbName; const char* objectField; };
const MethodParam OpenParams[] = {
    {"RuleID", "rule_id", "ObjectID"},
    {"OperationName", "operation_name", nullptr},
    {"Amount", "amount", nullptr},
    {"Description", "description", nullptr},
    {"SourceAccID", "source_acc_id", nullptr},
    {"DestAccID", "dest_acc_id", nullptr},
    {"PersonID", "person_id", nullptr},
    {"SourceID", "source_id", nullptr},
    {"SourceNumber", "source_number", nullptr},
    {"SubAccountType", "subaccount_type", nullptr},
};
const MethodParam PostParams[] = {
    {"EntryDate", "entry_date", nullptr},
    {"BranchID", "branch_id", nullptr},
    {"LoginID", "login_id", nullptr},
};

template <size_t N>
void AddMethod(db::Connection& connection, const char* name, const char* procedure, const MethodParam (&params)[N])
{
    Run(connection,
        QStringLiteral("INSERT INTO AE_BS_METHODS (CLASS_ID, NAME, DB_NAME) SELECT ID, :Name, :Proc FROM AE_BS_CLASSES"
                       " WHERE NAME = 'CAEBusinessRule'"),
        {TextOrNull(name), TextOrNull(procedure)});
    int position = 1;
    for (const MethodParam& p : params)
        Run(connection,
            QStringLiteral("INSERT INTO AE_BS_PARAMS (METHOD_ID, POSITION, NAME, DB_NAME, OBJECT_FIELD)"
                           " SELECT m.ID, :Position, :Name, :DbName, :ObjectField FROM AE_BS_METHODS m"
                           " JOIN AE_BS_CLASSES c ON c.ID = m.CLASS_ID WHERE c.NAME = 'CAEBusinessRule' AND m.NAME = :Method"),
            {position++, TextOrNull(p.name), TextOrNull(p.dbName), TextOrNull(p.objectField), TextOrNull(name)});
}

// The operation OperationOpen keeps for the connection until OperationPost writes it.
struct PendingOperation {
    bool Open = false;
    QString Description;
    QString OperationType;
    Currency Amount;
    Variant DebitAccount, CreditAccount;
    bool PersonOnDebit = false;
    Variant PersonID, SourceID, SourceNumber, SubAccountType;
};

const QString PendingKey = QStringLiteral("ae_br_pending_operation");

Variant OrNull(const Variant& value)
{
    return value.IsEmptyOrNull() || (value.Type() == VarType::String && value.ToString().trimmed().isEmpty())
               ? Variant::Null()
               : value;
}

void CheckAccount(ProcContext& ctx, const char* which)
{
    const Variant id = ctx.Param(QLatin1String(which));
    if (id.IsEmptyOrNull())
        ctx.Raise(QStringLiteral("The operation needs an account (%1).").arg(QLatin1String(which)));
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {id}).ToInt() == 0)
        ctx.Raise(QStringLiteral("Account %1 does not exist.").arg(id.ToString()));
}

void OperationOpen(ProcContext& ctx)
{
    const Variant rule = ctx.Param("rule_id");
    db::ResultTable found =
        ctx.Query(QStringLiteral("SELECT OPERATION_TYPE, DEBIT_SIDE, PERSON_SIDE FROM AE_BUSINESS_RULES WHERE ID = ?"), {rule});
    if (found.Rows.isEmpty())
        ctx.Raise(QStringLiteral("Business rule %1 does not exist.").arg(rule.ToString()));
    CheckAccount(ctx, "source_acc_id");
    CheckAccount(ctx, "dest_acc_id");
    PendingOperation operation;
    operation.Open = true;
    operation.Description = ctx.Param("description").ToString();
    operation.OperationType = found.Rows[0][0].ToString();
    const bool debitDest = found.Rows[0][1].ToString() == QLatin1String("D");
    const Currency amount = ctx.IsNull("amount") ? Currency() : ctx.Param("amount").ToCurrency();
    // A negative amount moves the other way.
    const bool positive = amount.Raw() >= 0;
    operation.Amount = positive ? amount : Currency::FromRaw(-amount.Raw());
    const bool destIsDebit = debitDest == positive;
    operation.DebitAccount = destIsDebit ? ctx.Param("dest_acc_id") : ctx.Param("source_acc_id");
    operation.CreditAccount = destIsDebit ? ctx.Param("source_acc_id") : ctx.Param("dest_acc_id");
    const bool personOnDest = found.Rows[0][2].ToString() != QLatin1String("S");
    operation.PersonOnDebit = personOnDest == destIsDebit;
    operation.PersonID = OrNull(ctx.Param("person_id"));
    operation.SourceID = OrNull(ctx.Param("source_id"));
    operation.SourceNumber = OrNull(ctx.Param("source_number"));
    operation.SubAccountType = OrNull(ctx.Param("subaccount_type"));
    ctx.State<PendingOperation>(PendingKey) = operation;
    ctx.SetReturnValue(1);
}

void OperationPost(ProcContext& ctx)
{
    PendingOperation& pending = ctx.State<PendingOperation>(PendingKey);
    if (!pending.Open) {
        ctx.SetReturnValue(-1);
        return;
    }
    if (pending.Amount.Raw() == 0) {
        pending = PendingOperation();   // nothing to post
        ctx.SetReturnValue(-1);
        return;
    }
    const Variant date = ctx.IsNull("entry_date") ? Variant::FromDate(lw::Now()) : ctx.Param("entry_date");
    if (!ledger::DateInRange(date) || date.ToDate() == 0) {
        pending = PendingOperation();   // refused as "ae_gjh_add" refuses it: nothing written
        ctx.SetReturnValue(-1);
        return;
    }
    const Variant branch = ctx.IsNull("branch_id") ? Variant(1) : ctx.Param("branch_id");
    // The ledger's own writers: the lines' money-range test raises, and the call then
    // leaves nothing written.
    const Variant entry = ledger::InsertEntry(ctx, branch, date, pending.Description, pending.SourceID, Variant::Null(),
                                              pending.SourceNumber.IsNull() ? Variant::Null() : Variant(pending.SourceNumber.ToString()),
                                              pending.OperationType, pending.PersonID, pending.SubAccountType);
    const Variant debitPerson = pending.PersonOnDebit ? pending.PersonID : Variant::Null();
    const Variant creditPerson = pending.PersonOnDebit ? Variant::Null() : pending.PersonID;
    ledger::InsertLine(ctx, entry, pending.DebitAccount, pending.Description, pending.Amount, Variant::Null(), debitPerson,
                       debitPerson.IsNull() ? Variant::Null() : pending.SubAccountType, Variant::Null());
    ledger::InsertLine(ctx, entry, pending.CreditAccount, pending.Description, Variant::Null(), pending.Amount, creditPerson,
                       creditPerson.IsNull() ? Variant::Null() : pending.SubAccountType, Variant::Null());
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = ? WHERE ID = ?"), {Variant::FromDate(lw::Now()), entry});
    ledger::Log(ctx, entry, QStringLiteral("Insert"), ctx.Param("login_id"), pending.Description, Variant());
    pending = PendingOperation();
    ctx.SetReturnValue(entry);
}

// What the consistency check reads instead of the journal, kept by the database's own
// triggers so that plain SQL keeps it right too: the entries whose lines do not add up
// to zero with their difference (debits less credits, over all their lines), and how
// many lines of live entries are on accounts whose STATUS is not 1 (one row). A line is
// counted while its entry and its account exist.
const char* const KeptTables[] = {"AE_GJ_UNBALANCED", "AE_GJ_INACTIVE_LINES"};
const char* const KeptTriggers[] = {"AE_GJ_LINES_KEPT_INSERT", "AE_GJ_LINES_KEPT_DELETE", "AE_GJ_LINES_KEPT_UPDATE",
                                    "AE_GJ_HEADERS_KEPT_INSERT", "AE_GJ_HEADERS_KEPT_DELETE", "AE_GJ_HEADERS_KEPT_UPDATE",
                                    "CHART_OF_ACCOUNTS_KEPT_INSERT", "CHART_OF_ACCOUNTS_KEPT_DELETE",
                                    "CHART_OF_ACCOUNTS_KEPT_UPDATE"};

}  // namespace

// A line (the trigger's NEW or OLD) added to what is kept (sign "+") or taken out ("-").
QString KeptLineChange(const char* row, const char* sign)
{
    return QStringLiteral(
               "INSERT INTO AE_GJ_UNBALANCED (OPERATION_ID, BALANCE)"
               " VALUES (%1.OPERATION_ID, %2(COALESCE(%1.DEBIT, 0) - COALESCE(%1.CREDIT, 0)))"
               " ON CONFLICT (OPERATION_ID) DO UPDATE SET BALANCE = AE_GJ_UNBALANCED.BALANCE + excluded.BALANCE;"
               " DELETE FROM AE_GJ_UNBALANCED WHERE OPERATION_ID = %1.OPERATION_ID AND BALANCE = 0;"
               " UPDATE AE_GJ_INACTIVE_LINES SET LINE_COUNT = LINE_COUNT %2 1"
               " WHERE EXISTS (SELECT 1 FROM AE_GJ_HEADERS WHERE ID = %1.OPERATION_ID AND STATUS = 1)"
               " AND EXISTS (SELECT 1 FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = %1.ACCOUNT_ID AND STATUS <> 1);")
        .arg(QLatin1String(row), QLatin1String(sign));
}

// The lines on inactive accounts of an entry, and the live lines of an account.
QString KeptEntryLinesOnInactive(const QString& entry)
{
    return QStringLiteral("(SELECT COUNT(*) FROM AE_GJ_LINES L JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                          " WHERE L.OPERATION_ID = %1 AND A.STATUS <> 1)")
        .arg(entry);
}
QString KeptAccountLiveLines(const QString& account)
{
    return QStringLiteral("(SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                          " WHERE L.ACCOUNT_ID = %1 AND H.STATUS = 1)")
        .arg(account);
}

namespace {

// The embedded server's triggers that keep the totals.
QStringList DropKeptTriggers()
{
    QStringList sql;
    for (const char* trigger : KeptTriggers)
        sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + QLatin1String(trigger);
    return sql;
}

QStringList MakeKeptTriggers()
{
    const QString inactiveLines = QStringLiteral("UPDATE AE_GJ_INACTIVE_LINES SET LINE_COUNT = LINE_COUNT ");
    // A deleted entry or account takes its lines out before the delete, while they still
    // join: the lines its delete cascades to find no entry any more.
    return QStringList()
        << QStringLiteral("CREATE TRIGGER AE_GJ_LINES_KEPT_INSERT AFTER INSERT ON AE_GJ_LINES BEGIN %1 END").arg(KeptLineChange("NEW", "+"))
        << QStringLiteral("CREATE TRIGGER AE_GJ_LINES_KEPT_DELETE AFTER DELETE ON AE_GJ_LINES BEGIN %1 END").arg(KeptLineChange("OLD", "-"))
        << QStringLiteral("CREATE TRIGGER AE_GJ_LINES_KEPT_UPDATE AFTER UPDATE OF OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT"
                          " ON AE_GJ_LINES BEGIN %1 %2 END")
               .arg(KeptLineChange("OLD", "-"), KeptLineChange("NEW", "+"))
        << QStringLiteral("CREATE TRIGGER AE_GJ_HEADERS_KEPT_INSERT AFTER INSERT ON AE_GJ_HEADERS BEGIN %1 + %2 WHERE NEW.STATUS = 1; END")
               .arg(inactiveLines, KeptEntryLinesOnInactive(QStringLiteral("NEW.ID")))
        << QStringLiteral("CREATE TRIGGER AE_GJ_HEADERS_KEPT_DELETE BEFORE DELETE ON AE_GJ_HEADERS BEGIN %1 - %2 WHERE OLD.STATUS = 1; END")
               .arg(inactiveLines, KeptEntryLinesOnInactive(QStringLiteral("OLD.ID")))
        << QStringLiteral("CREATE TRIGGER AE_GJ_HEADERS_KEPT_UPDATE AFTER UPDATE OF ID, STATUS ON AE_GJ_HEADERS BEGIN"
                          " %1 - CASE WHEN OLD.STATUS = 1 THEN %2 ELSE 0 END + CASE WHEN NEW.STATUS = 1 THEN %3 ELSE 0 END"
                          " WHERE OLD.ID <> NEW.ID OR (OLD.STATUS = 1) IS NOT (NEW.STATUS = 1); END")
               .arg(inactiveLines, KeptEntryLinesOnInactive(QStringLiteral("OLD.ID")), KeptEntryLinesOnInactive(QStringLiteral("NEW.ID")))
        << QStringLiteral("CREATE TRIGGER CHART_OF_ACCOUNTS_KEPT_INSERT AFTER INSERT ON CHART_OF_ACCOUNTS BEGIN"
                          " %1 + %2 WHERE NEW.STATUS <> 1; END")
               .arg(inactiveLines, KeptAccountLiveLines(QStringLiteral("NEW.ACCOUNT_ID")))
        << QStringLiteral("CREATE TRIGGER CHART_OF_ACCOUNTS_KEPT_DELETE BEFORE DELETE ON CHART_OF_ACCOUNTS BEGIN"
                          " %1 - %2 WHERE OLD.STATUS <> 1; END")
               .arg(inactiveLines, KeptAccountLiveLines(QStringLiteral("OLD.ACCOUNT_ID")))
        << QStringLiteral("CREATE TRIGGER CHART_OF_ACCOUNTS_KEPT_UPDATE AFTER UPDATE OF ACCOUNT_ID, STATUS ON CHART_OF_ACCOUNTS BEGIN"
                          " %1 - CASE WHEN OLD.STATUS <> 1 THEN %2 ELSE 0 END + CASE WHEN NEW.STATUS <> 1 THEN %3 ELSE 0 END"
                          " WHERE OLD.ACCOUNT_ID <> NEW.ACCOUNT_ID OR (OLD.STATUS <> 1) IS NOT (NEW.STATUS <> 1); END")
               .arg(inactiveLines, KeptAccountLiveLines(QStringLiteral("OLD.ACCOUNT_ID")),
                    KeptAccountLiveLines(QStringLiteral("NEW.ACCOUNT_ID")));
}

// Drops what is kept and makes it anew from the rows there are: a database made before
// the check kept its tables gets them at its first check, and one whose triggers are gone
// (its journal's table made anew) gets them back.
QStringList KeptTableStatements(const QStringList& dropTriggers, const QStringList& makeTriggers)
{
    QStringList sql = dropTriggers;
    for (const char* table : KeptTables)
        sql << QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table);
    // BALANCE is in ten-thousandths, not MONEY: lines inside the money range may add up
    // beyond it on their way to zero (SQLite carries such a sum on in floating point).
    sql << QStringLiteral("CREATE TABLE AE_GJ_UNBALANCED (OPERATION_ID INTEGER PRIMARY KEY, BALANCE BIGINT NOT NULL)")
        << QStringLiteral("CREATE TABLE AE_GJ_INACTIVE_LINES (ID INTEGER PRIMARY KEY CHECK (ID = 1), LINE_COUNT INT NOT NULL)");
    sql += makeTriggers;
    sql << QStringLiteral("INSERT INTO AE_GJ_UNBALANCED (OPERATION_ID, BALANCE)"
                          " SELECT OPERATION_ID, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) FROM AE_GJ_LINES GROUP BY OPERATION_ID"
                          " HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) <> 0")
        << QStringLiteral("INSERT INTO AE_GJ_INACTIVE_LINES (ID, LINE_COUNT) SELECT 1, COUNT(*) FROM AE_GJ_LINES L"
                          " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                          " WHERE H.STATUS = 1 AND A.STATUS <> 1");
    return sql;
}

// Whether every kept table and trigger is there, with the count's row.
bool KeptTablesInPlace(ProcContext& ctx)
{
    const auto allIn = [](const auto& wanted, const QStringList& present) {
        return std::all_of(std::begin(wanted), std::end(wanted), [&](const char* name) { return present.contains(QLatin1String(name)); });
    };
    return allIn(KeptTables, ctx.Tables()) && allIn(KeptTriggers, ctx.Triggers())
           && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_INACTIVE_LINES WHERE ID = 1")).ToInt() == 1;
}

}  // namespace

// 0 when the ledger is consistent, else the first of: 1 an inactive line of an active
// entry, 2 an inactive account with active lines, 3 an active entry that does not
// balance. A line is active with its entry, and with its own STATUS where the lines
// carry one. It reads the kept tables, so its cost does not grow with the journal; lines
// with a STATUS of their own (not this schema's) are read from the journal.
void BalanceCheck(ProcContext& ctx, const QStringList& dropTriggers, const QStringList& makeTriggers)
{
    if (!KeptTablesInPlace(ctx))
        for (const QString& sql : KeptTableStatements(dropTriggers, makeTriggers))
            ctx.Execute(sql);
    const QVector<db::ColumnInfo> lineColumns = ctx.Columns(QStringLiteral("AE_GJ_LINES"));
    const bool lineStatus = std::any_of(lineColumns.cbegin(), lineColumns.cend(),
                                        [](const db::ColumnInfo& c) { return c.Name.compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0; });
    QStringList checks;
    if (lineStatus) {
        const QString activeLine = QStringLiteral("h.STATUS = 1 AND l.STATUS = 1");
        const QString lines = QStringLiteral("FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID ");
        checks << QStringLiteral("SELECT EXISTS (SELECT 1 ") + lines + QStringLiteral("WHERE h.STATUS = 1 AND l.STATUS <> 1)");
        checks << QStringLiteral("SELECT EXISTS (SELECT 1 ") + lines +
                      QStringLiteral("JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE a.STATUS <> 1 AND ") + activeLine +
                      QLatin1Char(')');
        checks << QStringLiteral("SELECT EXISTS (SELECT 1 ") + lines + QStringLiteral("WHERE ") + activeLine +
                      QStringLiteral(" GROUP BY l.OPERATION_ID HAVING SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) <> 0)");
    } else {
        checks << QString() << QStringLiteral("SELECT LINE_COUNT > 0 FROM AE_GJ_INACTIVE_LINES")
               // The entry looked up for each kept row: a join may read every entry instead.
               << QStringLiteral("SELECT EXISTS (SELECT 1 FROM AE_GJ_UNBALANCED u"
                                 " WHERE (SELECT h.STATUS FROM AE_GJ_HEADERS h WHERE h.ID = u.OPERATION_ID) = 1)");
    }
    for (int i = 0; i < checks.size(); ++i)
        if (!checks[i].isEmpty() && ctx.Scalar(checks[i]).ToInt() != 0) {
            ctx.SetReturnValue(i + 1);
            return;
        }
    ctx.SetReturnValue(0);
}

void CreateBusinessRuleTables(db::Connection& connection)
{
    RunAll(connection, RuleTables);
    for (const QString& sql : KeptTableStatements(DropKeptTriggers(), MakeKeptTriggers()))
        Run(connection, sql);
    InsertClasses(connection, {{"CAEBusinessRule", "AE_BUSINESS_RULES", "Business rule", "S", "",
                                {{"ObjectID", "ID", "", true},
                                 {"OperationName", "OPERATION_NAME"},
                                 {"Description", "DESCRIPTION"},
                                 {"OperationType", "OPERATION_TYPE"},
                                 {"DebitSide", "DEBIT_SIDE"},
                                 {"PersonSide", "PERSON_SIDE"}},
                                {},
                                {}}});
    AddMethod(connection, "OperationOpen", "ae_br_operation_open", OpenParams);
    AddMethod(connection, "OperationPost", "ae_br_operation_post", PostParams);
    for (const Rule& r : Rules)
        Run(connection,
            QStringLiteral("INSERT INTO AE_BUSINESS_RULES (OPERATION_NAME, DESCRIPTION, OPERATION_TYPE, DEBIT_SIDE, PERSON_SIDE)"
                           " VALUES (:Name, :Description, :Type, :Side, :PersonSide)"),
            {TextOrNull(r.name), TextOrNull(r.description), TextOrNull(r.type), TextOrNull(r.debitSide), TextOrNull(r.personSide)});
}

void RegisterBusinessRuleProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_br_operation_open"),
                     {InParam("@rule_id", FieldType::Integer, Variant::Null()),
                      InParam("@operation_name", FieldType::String, Variant::Null()),
                      InParam("@amount", FieldType::Currency, Variant::Null()),
                      InParam("@description", FieldType::String, Variant::Null()),
                      InParam("@source_acc_id", FieldType::Integer, Variant::Null()),
                      InParam("@dest_acc_id", FieldType::Integer, Variant::Null()),
                      InParam("@person_id", FieldType::Unknown, Variant::Null()),
                      InParam("@source_id", FieldType::Unknown, Variant::Null()),
                      InParam("@source_number", FieldType::String, Variant::Null()),
                      InParam("@subaccount_type", FieldType::String, Variant::Null())},
                     OperationOpen);
    catalog.Register(QStringLiteral("ae_br_operation_post"),
                     {InParam("@entry_date", FieldType::DateTime, Variant::Null()),
                      InParam("@branch_id", FieldType::Unknown, Variant::Null()),
                      InParam("@login_id", FieldType::Unknown, Variant::Null())},
                     OperationPost);
    // The embedded server's trigger texts; another back end registers its own in its place.
    catalog.Register(QStringLiteral("ae_balance_check"), {}, [](ProcContext& ctx) { BalanceCheck(ctx, DropKeptTriggers(), MakeKeptTriggers()); });
}

}  // namespace lw::schema
