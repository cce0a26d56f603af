// Business rules: the accounting operations the windows open and post by name
// ("CAEBusinessRule" objects with the class methods "OperationOpen" and
// "OperationPost"), and the consistency check of the ledger ("ae_balance_check").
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

// 0 when the ledger is consistent, else the first of: 1 an inactive line of an active
// entry, 2 an inactive account with active lines, 3 an active entry that does not
// balance. A line is active with its entry, and with its own STATUS where the lines
// carry one.
void BalanceCheck(ProcContext& ctx)
{
    const QVector<db::ColumnInfo> lineColumns = ctx.Columns(QStringLiteral("AE_GJ_LINES"));
    const bool lineStatus = std::any_of(lineColumns.cbegin(), lineColumns.cend(),
                                        [](const db::ColumnInfo& c) { return c.Name.compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0; });
    const QString activeLine = lineStatus ? QStringLiteral("h.STATUS = 1 AND l.STATUS = 1") : QStringLiteral("h.STATUS = 1");
    const QString lines = QStringLiteral("FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID ");
    QStringList checks;
    checks << (lineStatus ? QStringLiteral("SELECT EXISTS (SELECT 1 ") + lines + QStringLiteral("WHERE h.STATUS = 1 AND l.STATUS <> 1)")
                          : QString());
    checks << QStringLiteral("SELECT EXISTS (SELECT 1 ") + lines +
                  QStringLiteral("JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE a.STATUS <> 1 AND ") + activeLine +
                  QLatin1Char(')');
    checks << QStringLiteral("SELECT EXISTS (SELECT 1 ") + lines + QStringLiteral("WHERE ") + activeLine +
                  QStringLiteral(" GROUP BY l.OPERATION_ID HAVING SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) <> 0)");
    for (int i = 0; i < checks.size(); ++i)
        if (!checks[i].isEmpty() && ctx.Scalar(checks[i]).ToInt() != 0) {
            ctx.SetReturnValue(i + 1);
            return;
        }
    ctx.SetReturnValue(0);
}

}  // namespace

void CreateBusinessRuleTables(db::Connection& connection)
{
    RunAll(connection, RuleTables);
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
    catalog.Register(QStringLiteral("ae_balance_check"), {}, BalanceCheck);
}

}  // namespace lw::schema
