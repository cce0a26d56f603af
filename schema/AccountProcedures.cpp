// Accounts and persons: details, balances computed from the journal, person lists.
#include "schema/LedgerSupport.h"

#include "platform/core/DateTime.h"

namespace lw::schema::ledger {

namespace {

// The account with its sub-accounts, for balances of a branch of the chart.
const char* const AccountTree =
    "WITH RECURSIVE tree(ID) AS (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"
    " UNION SELECT a.ACCOUNT_ID FROM CHART_OF_ACCOUNTS a JOIN tree ON a.PARENT_ACCOUNT_ID = tree.ID) ";

// Debits less credits, or credits less debits for an account whose plus side is "C".
Currency Signed(ProcContext& ctx, const Variant& accountId, Currency debitLessCredit)
{
    const QString side = ctx.Scalar(QStringLiteral("SELECT PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {accountId})
                             .ToString();
    return side == QLatin1String("C") ? -debitLessCredit : debitLessCredit;
}

void RegisterPersonDetail(db::embedded::ProcCatalog& catalog, const char* name, const char* view, const char* columns)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(QLatin1String(columns), QLatin1String(view));
    catalog.Register(QString::fromLatin1(name), {InParam("@ID", FieldType::Integer, Variant::Null())},
                     [sql](ProcContext& ctx) { ctx.Select(sql, {ctx.Param("ID")}); });
}

}  // namespace

void RegisterAccountProcedures(db::embedded::ProcCatalog& catalog)
{
    // Every account type by code: the colour legend's rows and the ledger's type list.
    catalog.Register(QStringLiteral("ae_account_type_getall"), {}, [](ProcContext& ctx) {
        ctx.Select(QStringLiteral("SELECT TYPE, DESCRIPTION FROM ACCOUNT_TYPE ORDER BY TYPE"));
    });

    catalog.Register(QStringLiteral("ae_chart_of_accounts_detail"), {InParam("@ID", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         ctx.Select(QStringLiteral(
                                        "SELECT a.ACCOUNT_ID, a.PARENT_ACCOUNT_ID, a.ACCOUNT, a.DESCRIPTION, a.PLUS_SIDE,"
                                        " a.SYSTEM_ACCOUNT, a.OPEN_BALANCE_REQUIRED, a.TYPE, b.BANK_NAME, b.ADDRESS, b.PHONE,"
                                        " b.ROUTING_NUMBER, b.BANK_ACCOUNT_NUMBER, b.FEDERAL_TAX AS FEDERAL_TAX_ID, a.STATUS"
                                        " FROM CHART_OF_ACCOUNTS a LEFT JOIN AE_BANK_MASTERS b ON b.ACCOUNT_ID = a.ACCOUNT_ID"
                                        " WHERE a.ACCOUNT_ID = ?"),
                                    {ctx.Param("ID")});
                     });

    // The balance of the account with its sub-accounts at the end of the day dt, over
    // the live entries, on the account's plus side. Null answer for an unknown account.
    catalog.Register(QStringLiteral("ae_chart_of_accounts_getbalance"),
                     {InParam("@account_id", FieldType::Integer, Variant::Null()),
                      InParam("@dt", FieldType::DateTime, Variant::Null())},
                     [](ProcContext& ctx) {
                         const Variant account = ctx.Param("account_id");
                         if (!AccountExists(ctx, account)) {
                             ctx.SetReturnValue(Variant::Null());
                             ctx.Select(QStringLiteral("SELECT CAST(NULL AS MONEY) AS BALANCE WHERE 0"));
                             return;
                         }
                         const double end = ctx.IsNull("dt") ? 1e7 : DateToSerial(SerialToDate(ctx.Param("dt").ToDate())) + 1;
                         // A WITH statement's columns carry no declared type: the sum comes as stored ten-thousandths.
                         const Variant raw = ctx.Scalar(
                             QString::fromLatin1(AccountTree)
                                 + QStringLiteral("SELECT COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS B"
                                                  " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                                  " WHERE l.ACCOUNT_ID IN (SELECT ID FROM tree) AND h.STATUS = 1 AND h.ENTRY_DATE < ?"),
                             {account, Variant::FromDate(end)});
                         const Currency difference = Currency::FromRaw(raw.IsEmptyOrNull() ? 0 : raw.ToInt64());
                         db::ResultTable row;
                         row.Fields.append({QStringLiteral("BALANCE"), FieldType::Currency});
                         row.Rows.append({Variant(Signed(ctx, account, difference))});
                         ctx.AddResultSet(std::move(row));
                         ctx.SetReturnValue(0);
                     });

    // The reconciled balance: the lines of cleared entries on the account (of the
    // company, or of every company with show_group 1). Null in balance for an unknown account.
    catalog.Register(QStringLiteral("ae_chart_of_accounts_getopeningbalance"),
                     {InParam("@branch_id", FieldType::Integer, Variant::Null()),
                      InParam("@show_group", FieldType::Integer, 0),
                      InParam("@account_id", FieldType::Integer, Variant::Null()),
                      InOutParam("@balance", FieldType::Currency, Variant::Null())},
                     [](ProcContext& ctx) {
                         const Variant account = ctx.Param("account_id");
                         if (!AccountExists(ctx, account)) {
                             ctx.SetParam("balance", Variant::Null());
                             ctx.SetReturnValue(-1);
                             return;
                         }
                         const bool group = !ctx.IsNull("show_group") && ctx.Param("show_group").ToInt() != 0;
                         const Currency difference =
                             ctx.Scalar(QStringLiteral(
                                            "SELECT CAST(COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS MONEY) AS B"
                                            " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                            " JOIN AE_CLEARINGS c ON c.OPERATION_ID = h.ID"
                                            " WHERE l.ACCOUNT_ID = ? AND h.STATUS = 1 AND (? = 1 OR h.BRANCH_ID = ?)"),
                                        {account, group ? 1 : 0, ctx.Param("branch_id")})
                                 .ToCurrency();
                         ctx.SetParam("balance", Signed(ctx, account, difference));
                         ctx.SetReturnValue(0);
                     });

    // Persons by kind. ACCOUNT is the id of the person's receivable or payable account.
    RegisterPersonDetail(catalog, "ae_employee_detail", "V_EMPLOYEES",
                         "ID, NAME, FIRST_NAME, LAST_NAME, LOGIN_NAME, COMPANY_ID, ACCOUNT_ID AS ACCOUNT");
    RegisterPersonDetail(catalog, "ae_vendor_detail", "V_VENDORS",
                         "ID, CODE, NAME, ACCOUNT_ID AS ACCOUNT, ADDRESS, CITY, POSTAL_CODE, PAYABLE_TO, TERMS_ID");
    RegisterPersonDetail(catalog, "ae_customer_detail", "V_CUSTOMERS",
                         "ID, CODE, NAME, ACCOUNT_ID AS ACCOUNT, ADDRESS, CITY, POSTAL_CODE, CREDIT_LIMIT, TERMS_ID");
    RegisterPersonDetail(catalog, "ae_payee_detail", "V_PAYEES",
                         "ID, CODE, NAME, CITY, POSTAL_CODE, LOCATION_ID, ADDRESS, TERMS_ID, ACCOUNT_ID AS ACCOUNT");

    // The persons of one kind (id, code and name first), by name.
    catalog.Register(QStringLiteral("ae_op_getlist"), {InParam("@type", FieldType::String, Variant::Null())},
                     [](ProcContext& ctx) {
                         ctx.Select(QStringLiteral("SELECT ID, CODE, NAME, ACCOUNT_ID, COMPANY_ID, ACTIVE FROM AE_PERSONS"
                                                   " WHERE PERSON_TYPE = ? ORDER BY NAME, ID"),
                                    {Text(ctx, "type")});
                     });

    // The company's active accounts, of one type when given, by number.
    catalog.Register(QStringLiteral("ae_chart_of_accounts_getall"),
                     {InParam("@company_id", FieldType::Integer, Variant::Null()), InParam("@type", FieldType::String, Variant::Null())},
                     [](ProcContext& ctx) {
                         const QString type = ctx.IsNull("type") ? QString() : ctx.Param("type").ToString().trimmed();
                         const Variant typeOrNull = type.isEmpty() ? Variant::Null() : Variant(type);
                         ctx.Select(QStringLiteral("SELECT ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE FROM CHART_OF_ACCOUNTS"
                                                   " WHERE COMPANY_ID = ? AND STATUS = 1 AND (? IS NULL OR TYPE = ?)"
                                                   " ORDER BY ACCOUNT, ACCOUNT_ID"),
                                    {ctx.Param("company_id"), typeOrNull, typeOrNull});
                     });
}

}  // namespace lw::schema::ledger
