// What the program's start and its application manager need of the database: the
// fiscal years and periods of a company, the class methods of the log-in and of the
// date checks, the one-statement generator step,
// and the lists behind the program's named collections.
#include "schema/admin/EmployeeLogins.h"
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"

#include <cmath>

namespace lw::schema {

namespace {

const char* const ShellTables[] = {
    // A company's fiscal years (closed, open, or the one current year) and their periods,
    // each closed or open (codes in LedgerCodes.h).
    "CREATE TABLE AE_FISCAL_YEARS (ID INTEGER PRIMARY KEY AUTOINCREMENT, COMPANY_ID INT NOT NULL REFERENCES COMPANY(ID),"
    " START_DATE DATETIME NOT NULL, END_DATE DATETIME NOT NULL,"
    " STATUS CHAR(1) NOT NULL DEFAULT 'O' CHECK (STATUS IN ('C', 'O', 'A')))",
    "CREATE TABLE AE_FISCAL_PERIODS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " FISCAL_YEAR_ID INT NOT NULL REFERENCES AE_FISCAL_YEARS(ID) ON DELETE CASCADE,"
    " START_DATE DATETIME NOT NULL, END_DATE DATETIME NOT NULL, STATUS CHAR(1) NOT NULL DEFAULT 'O' CHECK (STATUS IN ('C', 'O')))",
    // An employee works in its own company until another is chosen for it: a new employee
    // without a branch takes its company, and a branch that followed the company follows it on.
    "CREATE TRIGGER AE_EMPLOYEES_BRANCH AFTER INSERT ON AE_EMPLOYEES WHEN NEW.BRANCH_ID IS NULL BEGIN"
    " UPDATE AE_EMPLOYEES SET BRANCH_ID = (SELECT COMPANY_ID FROM AE_PERSONS WHERE ID = NEW.ID) WHERE ID = NEW.ID; END",
    "CREATE TRIGGER AE_PERSONS_EMPLOYEE_BRANCH AFTER UPDATE OF COMPANY_ID ON AE_PERSONS BEGIN"
    " UPDATE AE_EMPLOYEES SET BRANCH_ID = NEW.COMPANY_ID"
    " WHERE ID = NEW.ID AND (BRANCH_ID IS NULL OR BRANCH_ID = OLD.COMPANY_ID); END",
};

// The parameters in order: name, procedure parameter, the object's field that gives it (or none).
const QVector<ClassMethodSpec> Methods = {
    {"CDEEmployee", "IsAllowed", "de_employee_is_allowed", {{"employee_id", "employee_id", "ObjectID"}}},
    {"CDECompany", "IsValidDateForFiscalYears", "de_is_valid_date_for_fiscal_years",
     {{"company_id", "company_id", "ObjectID"}, {"DateToCheck", "date_to_check", nullptr}}},
    {"CDECompany", "GetDatesForActiveFiscalYear", "de_get_dates_for_active_fiscal_year",
     {{"company_id", "company_id", "ObjectID"}}},
    {"CAEFiscalYear", "GetOperationCount", "de_fiscal_year_operation_count",
     {{"company_id", "company_id", "CompanyID"}, {"StartDate", "start_date", nullptr}, {"EndDate", "end_date", nullptr}}},
    {"CAEFiscalYear", "IsNotPostedOperations", "de_fiscal_year_not_posted",
     {{"company_id", "company_id", "CompanyID"}, {"StartDate", "start_date", nullptr}, {"EndDate", "end_date", nullptr}}},
};

// The stored type of an integer registry value (see the registry procedures).
constexpr int StoredInt32 = 3;

// The table of a class (its view for a class stored over two tables).
QString ClassTable(ProcContext& ctx, const QString& className)
{
    const Variant name = ctx.Scalar(QStringLiteral("SELECT DB_NAME FROM AE_BS_CLASSES WHERE NAME = ?"), {className});
    return name.IsEmptyOrNull() ? QString() : name.ToString();
}

}  // namespace

void CreateShellTables(db::Connection& connection)
{
    RunAll(connection, ShellTables);
    // Whatever a window allows, only the company's last year goes, and only without live
    // entries: entries left outside every year would escape the date checks.
    Run(connection, QStringLiteral("CREATE TRIGGER AE_FISCAL_YEARS_DELETE BEFORE DELETE ON AE_FISCAL_YEARS BEGIN"
                                   " SELECT RAISE(ABORT, '%1') WHERE EXISTS (SELECT 1 FROM AE_FISCAL_YEARS"
                                   " WHERE COMPANY_ID = OLD.COMPANY_ID AND START_DATE > OLD.START_DATE);"
                                   " SELECT RAISE(ABORT, '%2') WHERE EXISTS (SELECT 1 FROM AE_GJ_HEADERS"
                                   " WHERE BRANCH_ID = OLD.COMPANY_ID AND STATUS = %3 AND CAST(ENTRY_DATE AS INTEGER)"
                                   " BETWEEN CAST(OLD.START_DATE AS INTEGER) AND CAST(OLD.END_DATE AS INTEGER)); END")
                        .arg(QLatin1String(FiscalYearNotLast), QLatin1String(FiscalYearHoldsEntries))
                        .arg(codes::EntryLive));
    InsertShellMethods(connection);
}

// The methods of classes that exist; a class added later gets them when this runs again.
void InsertShellMethods(db::Connection& connection)
{
    AddClassMethods(connection, Methods);
}

void RegisterCollectionProcedures(db::ProcCatalog& catalog);

namespace {

// 1 when the employee exists and is not marked inactive, else 0.
void EmployeeIsAllowed(ProcContext& ctx)
{
    const QString table = ClassTable(ctx, QStringLiteral("CDEEmployee"));
    if (table.isEmpty() || ctx.IsNull("employee_id")) {
        ctx.SetReturnValue(0);
        return;
    }
    ctx.SetReturnValue(EmployeeStored(ctx, ctx.Param("employee_id"), QStringLiteral("\"%1\"").arg(table)) ? 1 : 0);
}

// 1 when the date lies in an open period of the company's active fiscal year, or when
// the company keeps no fiscal years; else 0.
void IsValidDateForFiscalYears(ProcContext& ctx)
{
    // No company (a document without its person) has no open period.
    if (ctx.IsNull("company_id")) {
        ctx.SetReturnValue(0);
        return;
    }
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_YEARS WHERE COMPANY_ID = ?"),
                   {ctx.Param("company_id")}).ToInt() == 0) {
        ctx.SetReturnValue(1);
        return;
    }
    if (ctx.IsNull("date_to_check")) {
        ctx.SetReturnValue(0);
        return;
    }
    const double day = std::floor(ctx.Param("date_to_check").ToDate());
    const Variant open = ctx.Scalar(
        QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_PERIODS p JOIN AE_FISCAL_YEARS y ON y.ID = p.FISCAL_YEAR_ID"
                       " WHERE y.COMPANY_ID = ? AND y.STATUS = ? AND p.STATUS = ?"
                       " AND p.START_DATE < ? AND p.END_DATE >= ?"),
        {ctx.Param("company_id"), codes::FiscalCurrent, codes::FiscalOpen, day + 1, day});
    ctx.SetReturnValue(open.ToInt() > 0 ? 1 : 0);
}

// The first and last day of the company's active fiscal year (Null without one).
void GetDatesForActiveFiscalYear(ProcContext& ctx)
{
    const db::ResultTable year = ctx.Query(
        QStringLiteral("SELECT START_DATE, END_DATE FROM AE_FISCAL_YEARS WHERE COMPANY_ID = ? AND STATUS = ?"
                       " ORDER BY START_DATE DESC LIMIT 1"),
        {ctx.Param("company_id"), codes::FiscalCurrent});
    ctx.SetParam("start_date", year.Rows.isEmpty() ? Variant::Null() : year.Rows.first()[0]);
    ctx.SetParam("end_date", year.Rows.isEmpty() ? Variant::Null() : year.Rows.first()[1]);
}

// The company's live entries dated from the first to the last day (days, the time
// of day ignored) that also meet `also`; 0 when the company or a day is missing.
// Days are ranges, not casts: PostgreSQL rounds a cast to integer.
int FiscalYearEntryCount(ProcContext& ctx, const QString& also = QString())
{
    if (ctx.IsNull("company_id") || ctx.IsNull("start_date") || ctx.IsNull("end_date"))
        return 0;
    return ctx
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE BRANCH_ID = ? AND STATUS = ?"
                               " AND ENTRY_DATE >= ? AND ENTRY_DATE < ?")
                    + also,
                {ctx.Param("company_id"), codes::EntryLive, std::floor(ctx.Param("start_date").ToDate()),
                 std::floor(ctx.Param("end_date").ToDate()) + 1})
        .ToInt();
}

// How many live entries the fiscal year holds.
void FiscalYearOperationCount(ProcContext& ctx)
{
    ctx.SetReturnValue(FiscalYearEntryCount(ctx));
}

// 1 when one of the fiscal year's live entries is not posted yet.
void FiscalYearNotPosted(ProcContext& ctx)
{
    ctx.SetReturnValue(FiscalYearEntryCount(ctx, QStringLiteral(" AND POSTED_DATE IS NULL")) > 0 ? 1 : 0);
}

// Adds 1 to an integer registry value in one statement (a missing or empty value counts as 0).
void RegIncrementValue(ProcContext& ctx)
{
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS WHERE ID = ?"), {ctx.Param("KeyID")}).ToInt() == 0)
        ctx.Raise(QStringLiteral("Registry key %1 does not exist.").arg(ctx.Param("KeyID").ToString()));
    ctx.Execute(QStringLiteral(
                    "INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE, DATA_TYPE) VALUES (?, ?, 1, ?)"
                    " ON CONFLICT (KEY_ID, NAME) DO UPDATE SET DATA_VALUE ="
                    " COALESCE(CAST(NULLIF(TRIM(AE_RG_VALUES.DATA_VALUE), '') AS INTEGER), 0) + 1,"
                    " DATA_TYPE = excluded.DATA_TYPE"),
                {ctx.Param("KeyID"), ctx.Param("Name"), StoredInt32});
    ctx.SetReturnValue(ctx.Scalar(QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = ? AND NAME = ?"),
                                  {ctx.Param("KeyID"), ctx.Param("Name")}));
}

}  // namespace

void RegisterShellProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("de_employee_is_allowed"), {InParam("@employee_id", FieldType::Integer, Variant::Null())},
                     EmployeeIsAllowed);

    catalog.Register(
        QStringLiteral("de_is_valid_date_for_fiscal_years"),
        {InParam("@company_id", FieldType::Integer, Variant::Null()), InParam("@date_to_check", FieldType::DateTime, Variant::Null())},
        IsValidDateForFiscalYears);

    catalog.Register(QStringLiteral("de_get_dates_for_active_fiscal_year"),
                     {InParam("@company_id", FieldType::Integer, Variant::Null()), OutParam("@start_date", FieldType::DateTime),
                      OutParam("@end_date", FieldType::DateTime)},
                     GetDatesForActiveFiscalYear);

    const QVector<db::ParamDef> fiscalParams
        = {InParam("@company_id", FieldType::Integer, Variant::Null()), InParam("@start_date", FieldType::DateTime, Variant::Null()),
           InParam("@end_date", FieldType::DateTime, Variant::Null())};
    catalog.Register(QStringLiteral("de_fiscal_year_operation_count"), fiscalParams, FiscalYearOperationCount);
    catalog.Register(QStringLiteral("de_fiscal_year_not_posted"), fiscalParams, FiscalYearNotPosted);

    catalog.Register(QStringLiteral("ae_rg_RegIncrementValue"),
                     {InParam("@KeyID", FieldType::Integer), InParam("@Name", FieldType::String)}, RegIncrementValue);

    RegisterCollectionProcedures(catalog);
}

// The lists behind the program's named collections.
namespace {

// The balance of every person of a kind that has lines on its kind's accounts
// (PersonBalanceSql). Of one company with @branch_id, else of all.
void PersonBalance(ProcContext& ctx)
{
    const QString kind = ctx.Param("PersonClassName").ToString();
    const QString type = kind == QLatin1String("CDECustomer") ? QStringLiteral("C")
        : kind == QLatin1String("CDEVendor")                  ? QStringLiteral("V")
        : kind == QLatin1String("CDEPayee")                   ? QStringLiteral("O")
                                                              : QStringLiteral("E");
    ctx.Select(QStringLiteral("SELECT CAST(b.PERSON_ID AS INT) AS PERSON_ID, CAST(b.BALANCE AS MONEY) AS BALANCE"
                              " FROM (%1) b ORDER BY b.PERSON_ID")
                   .arg(PersonBalanceSql()),
               {type, ctx.Param("branch_id"), Variant::Null(), Variant::Null()});
}

// Every account's balance on its own side (debit-side accounts debit minus credit);
// of one company with @branch_id, else of all.
void ChartOfAccounts(ProcContext& ctx)
{
    ctx.Select(QStringLiteral(
                   "SELECT a.ACCOUNT_ID AS ACCOUNT_ID, a.ACCOUNT AS ACCOUNT, a.DESCRIPTION AS DESCRIPTION,"
                   " CAST(COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0)"
                   " * (CASE WHEN a.PLUS_SIDE = 'C' THEN -1 ELSE 1 END) AS MONEY) AS BALANCE"
                   " FROM CHART_OF_ACCOUNTS a"
                   " LEFT JOIN (AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID AND h.STATUS = 1"
                   " AND (?1 IS NULL OR h.BRANCH_ID = ?1)) ON l.ACCOUNT_ID = a.ACCOUNT_ID"
                   " GROUP BY a.ACCOUNT_ID ORDER BY a.ACCOUNT"),
               {ctx.Param("branch_id")});
}

// The active persons of a company (every company when Null): PERSON_ID, ID and STATUS (1 active).
void ActivPersons(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT ID AS PERSON_ID, ID, CASE WHEN ACTIVE = 1 THEN 1 ELSE 0 END AS STATUS"
                              " FROM AE_PERSONS WHERE ACTIVE = 1 AND (?1 IS NULL OR COMPANY_ID = ?1)"
                              " ORDER BY NAME"),
               {ctx.Param("company_id")});
}

// The persons named by a journal entry, a bill or a document of the company.
void PersonWithDocuments(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT SUBACCOUNT_ID AS PERSON_ID FROM AE_GJ_HEADERS"
                              " WHERE SUBACCOUNT_ID IS NOT NULL AND (?1 IS NULL OR BRANCH_ID = ?1)"
                              " UNION SELECT PERSON_ID FROM AE_BILLS"
                              " WHERE PERSON_ID IS NOT NULL AND (?1 IS NULL OR BRANCH_ID = ?1)"
                              " UNION SELECT PERSON_ID FROM DE_DOCUMENTS WHERE PERSON_ID IS NOT NULL"
                              " AND (?1 IS NULL OR COALESCE(BRANCH_ID, COMPANY_ID) = ?1)"),
               {ctx.Param("company_id")});
}

// The documents of a class that belong to the company: ID. The class's table comes
// from the class metadata; its company column is COMPANY_ID or BRANCH_ID.
void ListDocumentsByClass(ProcContext& ctx)
{
    const QString table = ClassTable(ctx, ctx.Param("className").ToString());
    if (table.isEmpty())
        ctx.Raise(QStringLiteral("Class '%1' has no table.").arg(ctx.Param("className").ToString()));
    const QString quoted = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    QString companyColumn;
    for (const db::ColumnInfo& column : ctx.Columns(table)) {
        const QString name = column.Name.toUpper();
        if (name == QLatin1String("COMPANY_ID") || (name == QLatin1String("BRANCH_ID") && companyColumn.isEmpty()))
            companyColumn = name;
    }
    if (companyColumn.isEmpty())
        ctx.Select(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(quoted));
    else
        ctx.Select(QStringLiteral("SELECT ID FROM %1 WHERE ?1 IS NULL OR %2 = ?1 ORDER BY ID").arg(quoted, companyColumn),
                   {ctx.Param("company_id")});
}

}  // namespace

void RegisterCollectionProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(
        QStringLiteral("de_person_balance"),
        {InParam("@PersonClassName", FieldType::String, Variant::Null()), InParam("@branch_id", FieldType::Integer, Variant::Null())},
        PersonBalance);

    catalog.Register(QStringLiteral("ae_br_chart_of_accounts"), {InParam("@branch_id", FieldType::Integer, Variant::Null())},
                     ChartOfAccounts);

    catalog.Register(QStringLiteral("de_activ_persons"), {InParam("@company_id", FieldType::Integer, Variant::Null())}, ActivPersons);

    catalog.Register(QStringLiteral("de_person_with_documents"), {InParam("@company_id", FieldType::Integer, Variant::Null())},
                     PersonWithDocuments);

    catalog.Register(QStringLiteral("de_list_documents_by_class"),
                     {InParam("@company_id", FieldType::Integer, Variant::Null()), InParam("@className", FieldType::String)},
                     ListDocumentsByClass);

    // The company's bills and its journal entries made by hand: the ids of the rows of
    // their classes ("CDEBill", "CDEJournalEntry") whose common record is the company's.
    for (const auto& [procedure, table] :
         {std::pair {"de_valid_bill_list", "DE_BILLS"}, std::pair {"de_valid_journal_entry_list", "DE_JOURNAL_ENTRIES"}}) {
        const QString sql = QStringLiteral("SELECT h.ID FROM %1 h JOIN DE_DOCUMENTS d ON d.ID = h.DOCUMENT_ID"
                                           " WHERE ?1 IS NULL OR d.COMPANY_ID = ?1 ORDER BY h.ID")
                                .arg(QLatin1String(table));
        catalog.Register(QString::fromLatin1(procedure), {InParam("@company_id", FieldType::Integer, Variant::Null())},
                         [sql](ProcContext& ctx) { ctx.Select(sql, {ctx.Param("company_id")}); });
    }
}

}  // namespace lw::schema
