// The demo company's chart of accounts and persons.
#include "schema/Ledger.h"
#include "schema/Schema.h"

#include "platform/core/Variant.h"
#include "platform/db/Command.h"

namespace lw::schema {

namespace {

// The type is a letter code that must exist in ACCOUNT_TYPE. The plus side is absent here because
// AddLedgerDemoData copies it from the row of that type.
struct DemoAccount { const char* account; const char* description; const char* type; const char* parent; bool system; };
// Parents must stand above their children, since each parent is looked up among the accounts
// already inserted.
const DemoAccount Accounts[] = {
    {"1000", "Current Assets", "A", nullptr, true},
    {"1010", "Operating Checking", "B", "1000", false},
    {"1020", "Savings", "B", "1000", false},
    {"1050", "Undeposited Funds", "A", "1000", true},
    {"1200", "Accounts Receivable", "R", "1000", true},
    {"1500", "Office Equipment", "F", nullptr, false},
    {"2000", "Current Liabilities", "L", nullptr, true},
    {"2100", "Accounts Payable", "P", "2000", true},
    {"2200", "Sales Tax Payable", "L", "2000", false},
    {"2300", "Payroll Liabilities", "L", "2000", false},
    {"3000", "Owner's Equity", "Q", nullptr, true},
    {"3100", "Opening Balance Equity", "Q", "3000", true},
    {"3900", "Retained Earnings", "Q", "3000", true},
    {"4000", "Sales", "I", nullptr, false},
    {"4100", "Service Income", "I", "4000", false},
    {"5000", "Expenses", "E", nullptr, false},
    {"5100", "Rent", "E", "5000", false},
    {"5200", "Utilities", "E", "5000", false},
    {"5300", "Office Supplies", "E", "5000", false},
    {"5400", "Wages", "E", "5000", false},
    {"5900", "Bank Charges", "E", "5000", false},
};

// Employees come first: the administrator's employee is person 1.
struct DemoEmployee { const char* login; const char* first; const char* last; bool admin; };
const DemoEmployee Employees[] = {
    {DemoLogin, "Dana", "Whitfield", true},
    {nullptr, "Marcus", "Oyelaran", false},
    {nullptr, "Priya", "Raman", false},
};

// Shared by customers, vendors and payees; each list goes to a different view, with its own extra
// columns.
struct DemoPerson { const char* code; const char* name; const char* address; const char* city; const char* postalCode; const char* phone; };
const DemoPerson Customers[] = {
    {"C-ALDER", "Alder Street Bakery", "12 Alder St", "Portland", "97201", "503-555-0141"},
    {"C-BIRCH", "Birch Hill Dental", "400 Birch Hill Rd", "Salem", "97301", "503-555-0177"},
    {"C-CEDAR", "Cedar & Sons Hardware", "9 Market Sq", "Eugene", "97401", "541-555-0102"},
    {"C-DOGWD", "Dogwood Design Studio", "77 Pearl Ave", "Portland", "97209", "503-555-0190"},
};
const DemoPerson Vendors[] = {
    {"V-PACPWR", "Pacific Power & Light", "1 Utility Way", "Portland", "97204", "800-555-0110"},
    {"V-OFFICE", "Northwest Office Supply", "230 Commerce Blvd", "Beaverton", "97005", "503-555-0123"},
    {"V-LANDLD", "Riverside Properties", "5 Riverside Dr", "Portland", "97201", "503-555-0166"},
};
const DemoPerson Payees[] = {
    {"O-ELLIS", "Jordan Ellis", "18 Fern Ct", "Portland", "97202", "503-555-0155"},
    {"O-POST", "Harbor Lane Post Office", "2 Harbor Lane", "Portland", "97201", "503-555-0199"},
};

// Keeps a null pointer as SQL NULL, so that top-level accounts get no parent and employees without
// a login get no login name.
Variant Text(const char* text) { return text ? Variant(QString::fromUtf8(text)) : Variant::Null(); }

}  // namespace

// Inserts no company and no account types, so a company with ID 1 and the rows of ACCOUNT_TYPE
// must exist beforehand. The accounts go in before the persons because customers and vendors look
// up accounts 1200 and 2100.
void AddLedgerDemoData(db::Connection& connection)
{
    db::Command command(connection);
    // Values are bound by position and must follow the order of the placeholders in the SQL text,
    // whatever their names.
    auto run = [&](const QString& sql, const QVector<Variant>& values) {
        command.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.Params(i).Value = values[i];
        command.Execute();
    };

    // The row is built from the matching ACCOUNT_TYPE row: 1010 has type B and takes its PLUS_SIDE
    // from there. A type code that matches nothing would insert no account and raise no error. The
    // type is bound last because its placeholder stands in the WHERE clause at the end.
    for (const DemoAccount& a : Accounts)
        run(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (PARENT_ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, SYSTEM_ACCOUNT)"
                           " SELECT (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Parent), :Account, :Description,"
                           " TYPE, PLUS_SIDE, :System FROM ACCOUNT_TYPE WHERE TYPE = :Type"),
            {Text(a.parent), Text(a.account), Text(a.description), a.system, Text(a.type)});
    run(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET BANK_NAME = :Bank, ADDRESS = :Address, PHONE = :Phone,"
                       " BANK_ACCOUNT_NUMBER = :Number, ROUTING_NUMBER = :Routing WHERE ACCOUNT = :Account"),
        {"First Harbor Bank", "300 Harbor Blvd, Portland", "503-555-0300", "000123456789", "123000848", "1010"});

    // The full name is joined from both parts, as in "Dana Whitfield". It is read as Latin-1 while
    // Text reads UTF-8, so the names in the table must stay plain ASCII for the two to agree.
    for (const DemoEmployee& e : Employees)
        run(QStringLiteral("INSERT INTO V_EMPLOYEES (COMPANY_ID, NAME, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN)"
                           " VALUES (1, :Name, :Login, :First, :Last, :Admin)"),
            {QStringLiteral("%1 %2").arg(QLatin1String(e.first), QLatin1String(e.last)), Text(e.login), Text(e.first),
             Text(e.last), e.admin});
    // A subquery kept as a template, because the database assigns ACCOUNT_ID and the code knows
    // only the account number. The number is filled in first, and the finished subquery then
    // replaces %1 in the INSERT statement.
    const QString accountOf = QStringLiteral("(SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '%1')");
    // Customers are tied to Accounts Receivable, 1200, and each gets the same credit limit of
    // 5000.
    for (const DemoPerson& p : Customers)
        run(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, CREDIT_LIMIT,"
                           " ACCOUNT_ID) VALUES (1, :Code, :Name, :Address, :City, :Postal, :Phone, :CreditLimit, %1)")
                .arg(accountOf.arg(QLatin1String("1200"))),
            {Text(p.code), Text(p.name), Text(p.address), Text(p.city), Text(p.postalCode), Text(p.phone),
             Currency::FromInt(5000)});
    // Vendors are tied to Accounts Payable, 2100. The name is bound twice, the second time as
    // PAYABLE_TO.
    for (const DemoPerson& p : Vendors)
        run(QStringLiteral("INSERT INTO V_VENDORS (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, PAYABLE_TO,"
                           " ACCOUNT_ID) VALUES (1, :Code, :Name, :Address, :City, :Postal, :Phone, :PayableTo, %1)")
                .arg(accountOf.arg(QLatin1String("2100"))),
            {Text(p.code), Text(p.name), Text(p.address), Text(p.city), Text(p.postalCode), Text(p.phone), Text(p.name)});
    // Payees are given neither a ledger account nor a credit limit.
    for (const DemoPerson& p : Payees)
        run(QStringLiteral("INSERT INTO V_PAYEES (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE)"
                           " VALUES (1, :Code, :Name, :Address, :City, :Postal, :Phone)"),
            {Text(p.code), Text(p.name), Text(p.address), Text(p.city), Text(p.postalCode), Text(p.phone)});
}

}  // namespace lw::schema
