// Accounts and persons: details, balances computed from the journal, person lists.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"

#include "platform/core/DateTime.h"

#include <cmath>

namespace lw::schema::ledger {

namespace {

// The account with its sub-accounts, for balances of a branch of the chart.
const char* const AccountTree =
    "WITH RECURSIVE tree(ID) AS (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"
    " UNION SELECT a.ACCOUNT_ID FROM CHART_OF_ACCOUNTS a JOIN tree ON a.PARENT_ACCOUNT_ID = tree.ID) ";

// Debits less credits, or credits less debits for an account whose plus side is "C".
Currency Signed(ProcContext& ctx, const Variant& accountId, Currency debitLessCredit)
{
    // Both callers check AccountExists first, so an account row is there to read. With debits of
    // 100 and credits of 250 the difference is -150; an account with plus side "C" turns it into
    // 150, any other side leaves -150.
    const QString side = ctx.Scalar(QStringLiteral("SELECT PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {accountId})
                             .ToString();
    return side == QLatin1String("C") ? -debitLessCredit : debitLessCredit;
}

// Registers one look-up by ID over a person view. The view and column texts go straight into the
// SQL, so they must be literals from this code; just the ID is bound as a value.
void RegisterPersonDetail(db::ProcCatalog& catalog, const char* name, const char* view, const char* columns)
{
    // Both markers are filled in a single arg call, so a percent sign in the column list could not
    // be taken for the second marker.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(QLatin1String(columns), QLatin1String(view));
    // The SQL is captured by value because the procedure runs long after this function has
    // returned. A null ID equals nothing in SQL, so it selects no row.
    catalog.Register(QString::fromLatin1(name), {InParam("@ID", FieldType::Integer, Variant::Null())},
                     [sql](ProcContext& ctx) { ctx.Select(sql, {ctx.Param("ID")}); });
}


// The register of an account with its sub-accounts from the start of the company's
// active fiscal year (every line when it has none): one row per line, by date then
// entry, with a running balance on the account's plus side from the opening balance;
// then one row with the opening and the ending balance.
void AccountInfo(ProcContext& ctx)
{
    // There is no check that the account exists. For an unknown one the tree is empty, so the
    // register has no rows and both balances are zero.
    const Variant account = ctx.Param("account_id");
    const Variant branch = ctx.Param("branch_id");
    // The side is read once here and kept, since each line's change needs the same sign as the
    // opening balance.
    const bool creditSide = ctx.Scalar(QStringLiteral("SELECT PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {account})
                                .ToString() == QLatin1String("C");
    // Without a branch the fiscal year is that of company 1, while the entries below are then
    // taken from every company. MIN picks the earliest start if several years are current.
    const Variant start = ctx.Scalar(QStringLiteral("SELECT MIN(START_DATE) FROM AE_FISCAL_YEARS WHERE COMPANY_ID = ? AND STATUS = ?"),
                                     {branch.IsEmptyOrNull() ? Variant(1) : branch, codes::FiscalCurrent});
    // With no active year the bound lies so far back that nothing comes before it and every line
    // is listed. The floor drops a time of day, so entries made at any hour of the first day
    // belong to the register and not to the opening balance.
    const double from = start.IsEmptyOrNull() ? -1e9 : std::floor(start.ToDouble());
    // The tree joins with UNION, which drops accounts already found, so a loop among parent
    // accounts ends instead of recursing for ever.
    const QString tree = QString::fromLatin1(AccountTree);
    // The condition is shared by the opening sum and the line query, so both count the same live
    // entries. It uses the branch twice, hence the numbered parameters: ?1 account, ?2 branch, ?3
    // start. A null branch lets every company through.
    const QString where = QStringLiteral(" h.STATUS = 1 AND (?2 IS NULL OR h.BRANCH_ID = ?2)");
    // The sum takes entries strictly before the start and the line query takes those from the
    // start on, so each live entry falls on one side only. Changing one comparison without the
    // other would lose or double the first day.
    const Currency before = ctx.Scalar(QString(tree).replace(QStringLiteral("= ?"), QStringLiteral("= ?1"))
                                           + QStringLiteral("SELECT CAST(COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS MONEY)"
                                                            " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                                            " WHERE l.ACCOUNT_ID IN (SELECT ID FROM tree) AND")
                                           + where + QStringLiteral(" AND h.ENTRY_DATE < ?3"),
                                       {account, branch, from})
                                .ToCurrency();
    // The other accounts of each entry: one names the split, several make "-SPLIT-".
    const db::ResultTable lines = ctx.Query(
        QString(tree).replace(QStringLiteral("= ?"), QStringLiteral("= ?1"))
            + QStringLiteral(", mine AS (SELECT l.ID, l.OPERATION_ID FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                             "  WHERE l.ACCOUNT_ID IN (SELECT ID FROM tree) AND")
            + where
            + QStringLiteral(" AND h.ENTRY_DATE >= ?3),"
                             " others AS (SELECT o.OPERATION_ID, COUNT(DISTINCT o.ACCOUNT_ID) AS N, MIN(a.ACCOUNT) AS ACCOUNT"
                             "  FROM AE_GJ_LINES o JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = o.ACCOUNT_ID"
                             "  WHERE o.OPERATION_ID IN (SELECT OPERATION_ID FROM mine) AND o.ACCOUNT_ID NOT IN (SELECT ID FROM tree)"
                             "  GROUP BY o.OPERATION_ID)"
                             " SELECT COALESCE(t.DESCRIPTION, h.DESCRIPTION), h.ENTRY_DATE, h.ID, l.DESCRIPTION,"
                             "  CASE WHEN x.N > 1 THEN '-SPLIT-' ELSE x.ACCOUNT END, p.NAME, l.DEBIT, l.CREDIT,"
                             "  CASE WHEN c.OPERATION_ID IS NULL THEN 0 ELSE 1 END,"
                             "  (SELECT CHECK_NUMBER FROM AE_CHECK_REGISTER r WHERE r.OPERATION_ID = h.ID ORDER BY r.ID LIMIT 1),"
                             "  h.POSTED_DATE"
                             " FROM mine m JOIN AE_GJ_LINES l ON l.ID = m.ID JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                             " LEFT JOIN AE_OPERATION_TYPES t ON t.CODE = h.OPERATION_TYPE"
                             " LEFT JOIN others x ON x.OPERATION_ID = h.ID"
                             " LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                             " LEFT JOIN AE_CLEARINGS c ON c.OPERATION_ID = h.ID"
                             " ORDER BY h.ENTRY_DATE, h.ID, l.ID"),
        {account, branch, from});
    // The answer is built by hand because the running balance is worked out here and the fields
    // need declared types. The fields follow the query's columns l[0] to l[10] in order, with
    // BALANCE added last; a new column must be put in all three places. SPLIT stays null when all
    // lines of an entry lie within the account's own tree.
    db::ResultTable rows;
    rows.Fields = {{QStringLiteral("OPERATION_DESCRIPTION"), FieldType::String, 255},
                   {QStringLiteral("DATE"), FieldType::DateTime},
                   {QStringLiteral("ENTRY"), FieldType::Integer},
                   {QStringLiteral("MEMO"), FieldType::String, 255},
                   {QStringLiteral("SPLIT"), FieldType::String, 20},
                   {QStringLiteral("NAME"), FieldType::String, 100},
                   {QStringLiteral("DEBIT_AMOUNT"), FieldType::Currency},
                   {QStringLiteral("CREDIT_AMOUNT"), FieldType::Currency},
                   {QStringLiteral("CLR"), FieldType::Integer},
                   {QStringLiteral("CHECK_NUMBER"), FieldType::String, 20},
                   {QStringLiteral("POSTED_DATE"), FieldType::DateTime},
                   {QStringLiteral("BALANCE"), FieldType::Currency}};
    // For the arithmetic a missing debit or credit counts as zero.
    const auto money = [](const Variant& v) { return v.IsEmptyOrNull() ? Currency() : v.ToCurrency(); };
    // Turns the plain number back into a date value and keeps null, as for an entry with no posted
    // date.
    const auto date = [](const Variant& v) { return v.IsEmptyOrNull() ? Variant::Null() : Variant::FromDate(v.ToDouble()); };
    // The query sums debits less credits, so the sign is turned for a credit account: a sum of
    // -500 opens at 500.
    Currency balance = creditSide ? Currency() - before : before;
    // Kept aside now, as the loop below moves balance on to the ending balance.
    const Currency opening = balance;
    rows.Rows.reserve(lines.Rows.size());
    for (const QVector<Variant>& l : lines.Rows) {
        // On a credit account with a balance of 500, a debit of 200 gives a change of 200 and a
        // new balance of 300; on a debit account the same line gives 700. The result depends on
        // the row order set by the query.
        const Currency change = money(l[6]) - money(l[7]);
        balance = balance + (creditSide ? Currency() - change : change);
        // Unlike money, this keeps a missing amount null, so an empty debit or credit column is
        // not shown as zero.
        const auto amount = [&](const Variant& v) { return v.IsEmptyOrNull() ? Variant::Null() : Variant(v.ToCurrency()); };
        rows.Rows.append({l[0], date(l[1]), Variant(int(l[2].ToInt64())), l[3], l[4], l[5], amount(l[6]), amount(l[7]),
                          Variant(int(l[8].ToInt64())), l[9], date(l[10]), Variant(balance)});
    }
    // The register must be added before the totals, as callers get the result sets in this order.
    ctx.AddResultSet(std::move(rows));
    db::ResultTable totals;
    totals.Fields = {{QStringLiteral("OPENING_BALANCE"), FieldType::Currency}, {QStringLiteral("ENDING_BALANCE"), FieldType::Currency}};
    // When there are no lines the loop does not run and the ending balance equals the opening one.
    totals.Rows.append({Variant(opening), Variant(balance)});
    ctx.AddResultSet(std::move(totals));
    ctx.SetReturnValue(0);
}

// Every account type by code: the colour legend's rows and the ledger's type list.
void AccountTypeGetall(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT TYPE, DESCRIPTION FROM ACCOUNT_TYPE ORDER BY TYPE"));
}

// One account with its bank details. The left join keeps an account without a bank record, whose
// bank columns are then null; STATUS is returned and not filtered on, so inactive accounts are
// found too.
void ChartOfAccountsDetail(ProcContext& ctx)
{
    ctx.Select(QStringLiteral(
                   "SELECT a.ACCOUNT_ID, a.PARENT_ACCOUNT_ID, a.ACCOUNT, a.DESCRIPTION, a.PLUS_SIDE,"
                   " a.SYSTEM_ACCOUNT, a.OPEN_BALANCE_REQUIRED, a.TYPE, b.BANK_NAME, b.ADDRESS, b.PHONE,"
                   " b.ROUTING_NUMBER, b.BANK_ACCOUNT_NUMBER, b.FEDERAL_TAX AS FEDERAL_TAX_ID, a.STATUS"
                   " FROM CHART_OF_ACCOUNTS a LEFT JOIN AE_BANK_MASTERS b ON b.ACCOUNT_ID = a.ACCOUNT_ID"
                   " WHERE a.ACCOUNT_ID = ?"),
               {ctx.Param("ID")});
}

// The balance of the account with its sub-accounts at the end of the day dt, over
// the live entries, on the account's plus side. Null answer for an unknown account.
void ChartOfAccountsGetbalance(ProcContext& ctx)
{
    const Variant account = ctx.Param("account_id");
    // An unknown account still answers with a result set, which has the BALANCE column but no row,
    // so a caller can tell it from a balance of zero.
    if (!AccountExists(ctx, account)) {
        ctx.SetReturnValue(Variant::Null());
        ctx.Select(QStringLiteral("SELECT CAST(NULL AS MONEY) AS BALANCE WHERE 0"));
        return;
    }
    // The bound is the start of the next day and is compared with "less than", so entries at any
    // hour of the day count: for dt 45000.75 it is 45001. Without dt the bound is a date far in
    // the future.
    const double end = ctx.IsNull("dt") ? 1e7 : DateToSerial(SerialToDate(ctx.Param("dt").ToDate())) + 1;
    // A WITH statement's columns carry no declared type: the sum comes as stored ten-thousandths.
    const Variant raw = ctx.Scalar(
        QString::fromLatin1(AccountTree)
            + QStringLiteral("SELECT COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS B"
                             " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                             " WHERE l.ACCOUNT_ID IN (SELECT ID FROM tree) AND h.STATUS = 1 AND h.ENTRY_DATE < ?"),
        {account, Variant::FromDate(end)});
    // The raw number is taken as it is and not converted again: 1234500 stands for 123.45.
    const Currency difference = Currency::FromRaw(raw.IsEmptyOrNull() ? 0 : raw.ToInt64());
    db::ResultTable row;
    row.Fields.append({QStringLiteral("BALANCE"), FieldType::Currency});
    // The sign follows the plus side of the account asked for, also for the amounts of its
    // sub-accounts.
    row.Rows.append({Variant(Signed(ctx, account, difference))});
    ctx.AddResultSet(std::move(row));
    ctx.SetReturnValue(0);
}

// The reconciled balance: the lines of cleared entries on the account (of the
// company, or of every company with show_group 1). Null in balance for an unknown account.
void ChartOfAccountsGetopeningbalance(ProcContext& ctx)
{
    const Variant account = ctx.Param("account_id");
    // Here the unknown account is reported twice, by a null balance and by the return value -1.
    if (!AccountExists(ctx, account)) {
        ctx.SetParam("balance", Variant::Null());
        ctx.SetReturnValue(-1);
        return;
    }
    // Any value but zero turns the company filter off; null counts as zero.
    const bool group = !ctx.IsNull("show_group") && ctx.Param("show_group").ToInt() != 0;
    // Counts the lines on this account alone, without its sub-accounts, unlike
    // ChartOfAccountsGetbalance. The inner join to AE_CLEARINGS leaves out entries that are not
    // cleared. With neither show_group nor a branch the filter matches nothing and the balance is
    // zero.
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
}

// The persons of one kind (id, code and name first), by name.
void OpGetlist(ProcContext& ctx)
{
    // Inactive persons are listed too, with ACTIVE to tell them apart. The ID settles the order of
    // persons with the same name.
    ctx.Select(QStringLiteral("SELECT ID, CODE, NAME, ACCOUNT_ID, COMPANY_ID, ACTIVE FROM AE_PERSONS"
                              " WHERE PERSON_TYPE = ? ORDER BY NAME, ID"),
               {Text(ctx, "type")});
}

// The company's active accounts, of one type when given, by number.
void ChartOfAccountsGetall(ProcContext& ctx)
{
    // A type of blanks only counts as no type, so it lists all types instead of none.
    const QString type = ctx.IsNull("type") ? QString() : ctx.Param("type").ToString().trimmed();
    const Variant typeOrNull = type.isEmpty() ? Variant::Null() : Variant(type);
    // The type is bound twice because the markers are positional: once for the null test and once
    // for the comparison. A null company matches no account.
    ctx.Select(QStringLiteral("SELECT ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE FROM CHART_OF_ACCOUNTS"
                              " WHERE COMPANY_ID = ? AND STATUS = 1 AND (? IS NULL OR TYPE = ?)"
                              " ORDER BY ACCOUNT, ACCOUNT_ID"),
               {ctx.Param("company_id"), typeOrNull, typeOrNull});
}

}  // namespace

// Ties each procedure name to its handler and parameter list. The parameters are declared with a
// leading "@" and read in the handlers without it, so a renamed parameter must be changed in both
// places.
void RegisterAccountProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_account_type_getall"), {}, AccountTypeGetall);

    catalog.Register(QStringLiteral("ae_chart_of_accounts_detail"), {InParam("@ID", FieldType::Integer, Variant::Null())},
                     ChartOfAccountsDetail);

    // Leaving out @dt gives the balance over all live entries, whatever their date.
    catalog.Register(QStringLiteral("ae_chart_of_accounts_getbalance"),
                     {InParam("@account_id", FieldType::Integer, Variant::Null()), InParam("@dt", FieldType::DateTime, Variant::Null())},
                     ChartOfAccountsGetbalance);

    // @balance is declared as an in-out parameter because the handler gives its answer through
    // SetParam and adds no result set.
    catalog.Register(QStringLiteral("ae_chart_of_accounts_getopeningbalance"),
                     {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@show_group", FieldType::Integer, 0),
                      InParam("@account_id", FieldType::Integer, Variant::Null()),
                      InOutParam("@balance", FieldType::Currency, Variant::Null())},
                     ChartOfAccountsGetopeningbalance);

    catalog.Register(
        QStringLiteral("ae_chart_of_accounts_account_info"),
        {InParam("@branch_id", FieldType::Integer, Variant::Null()), InParam("@account_id", FieldType::Integer, Variant::Null())},
        AccountInfo);

    // Persons by kind. ACCOUNT is the id of the person's receivable or payable account.
    RegisterPersonDetail(catalog, "ae_employee_detail", "V_EMPLOYEES",
                         "ID, NAME, FIRST_NAME, LAST_NAME, LOGIN_NAME, COMPANY_ID, ACCOUNT_ID AS ACCOUNT");
    // The view takes the place of a check on the kind of person: an ID that V_VENDORS does not
    // hold gives an empty result.
    RegisterPersonDetail(catalog, "ae_vendor_detail", "V_VENDORS",
                         "ID, CODE, NAME, ACCOUNT_ID AS ACCOUNT, ADDRESS, CITY, POSTAL_CODE, PAYABLE_TO, TERMS_ID");
    RegisterPersonDetail(catalog, "ae_customer_detail", "V_CUSTOMERS",
                         "ID, CODE, NAME, ACCOUNT_ID AS ACCOUNT, ADDRESS, CITY, POSTAL_CODE, CREDIT_LIMIT, TERMS_ID");
    // The column order differs between the kinds, here with ACCOUNT last, so read these results by
    // column name and not by position.
    RegisterPersonDetail(catalog, "ae_payee_detail", "V_PAYEES",
                         "ID, CODE, NAME, CITY, POSTAL_CODE, LOCATION_ID, ADDRESS, TERMS_ID, ACCOUNT_ID AS ACCOUNT");

    catalog.Register(QStringLiteral("ae_op_getlist"), {InParam("@type", FieldType::String, Variant::Null())}, OpGetlist);

    // A left-out @type lists all types, but @company_id is needed in practice, since its null
    // default matches no account.
    catalog.Register(QStringLiteral("ae_chart_of_accounts_getall"),
                     {InParam("@company_id", FieldType::Integer, Variant::Null()), InParam("@type", FieldType::String, Variant::Null())},
                     ChartOfAccountsGetall);
}

}  // namespace lw::schema::ledger
