// The demo company: everything a new user sees in the demo database, in one place.
#include "schema/Documents.h"
#include "schema/Schema.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"

namespace lw::schema {

namespace {

// Each account names its parent by account number, and a null parent makes a top-level account.
// AddDemoData finds the parent among the rows already inserted, so a parent must stand above its
// children in the table; a child placed first would get a NULL parent without an error.
struct DemoAccount { const char* account; const char* description; int type; int plusSide; const char* parent; bool system; };
// PLUS_SIDE: 1 when a debit increases the balance, -1 when a credit does.
const DemoAccount Accounts[] = {
    {"1000", "Assets", 1, 1, nullptr, true},
    {"1010", "Operating Checking", 1, 1, "1000", false},
    {"1020", "Savings", 1, 1, "1000", false},
    {"1200", "Accounts Receivable", 1, 1, "1000", true},
    {"1500", "Office Equipment", 1, 1, "1000", false},
    {"2000", "Liabilities", 2, -1, nullptr, true},
    {"2100", "Accounts Payable", 2, -1, "2000", true},
    {"2200", "Sales Tax Payable", 2, -1, "2000", false},
    {"3000", "Owner's Equity", 3, -1, nullptr, true},
    {"3900", "Retained Earnings", 3, -1, "3000", true},
    {"4000", "Sales", 4, -1, nullptr, false},
    {"4100", "Service Income", 4, -1, "4000", false},
    {"5000", "Expenses", 5, 1, nullptr, false},
    {"5100", "Rent", 5, 1, "5000", false},
    {"5200", "Utilities", 5, 1, "5000", false},
    {"5300", "Office Supplies", 5, 1, "5000", false},
};

// Serves customers and vendors alike. The account field is the person's own code, such as C-ALDER,
// and has nothing to do with the account numbers of the chart.
struct DemoPerson { const char* account; const char* name; const char* address; const char* city; const char* postalCode; const char* phone; };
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

// A null login is stored as NULL, which gives an employee without a login name.
struct DemoEmployee { const char* login; const char* first; const char* last; bool admin; };
const DemoEmployee Employees[] = {
    {DemoLogin, "Dana", "Whitfield", true},
    {nullptr, "Marcus", "Oyelaran", false},
    {nullptr, "Priya", "Raman", false},
};

// Turns a null pointer into SQL NULL rather than an empty string, so a missing parent or login
// stays missing in the table.
Variant Text(const char* text) { return text ? Variant(QString::fromUtf8(text)) : Variant::Null(); }

}  // namespace

// Expects an empty database: the customers, vendors and employees are written with COMPANY_ID 1,
// so the company inserted first must receive that ID. The documents come last, when the accounts
// and persons are in place.
void AddDemoData(db::Connection& connection)
{
    db::Command command(connection);
    // Binds the values by position, so each list must follow the order in which the placeholders
    // stand in the SQL text. The placeholder names play no part here, and swapping two values of
    // like type would go unnoticed.
    auto run = [&](const QString& sql, const QVector<Variant>& values) {
        command.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.Params(i).Value = values[i];
        command.Execute();
    };

    // The fiscal year starts on January 1 of the year in which the demo data is created, taken
    // from the system clock.
    run(QStringLiteral("INSERT INTO COMPANY (NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, FEDERAL_TAX_ID, FISCAL_YEAR_START)"
                       " VALUES (:Name, :Address, :City, :Postal, :Phone, :TaxId, :FiscalYearStart)"),
        {"Harbor Lane Consulting", "88 Harbor Lane", "Portland", "97201", "503-555-0100", "93-0000000",
         Variant::FromDate(DateToSerial(QDate(QDate::currentDate().year(), 1, 1)))});

    // For 1010 the subquery looks up "1000" and yields the ID of the row inserted before it. For
    // 1000 the parent is NULL, the comparison matches no row, and the subquery yields NULL.
    for (const DemoAccount& a : Accounts)
        run(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (PARENT_ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, SYSTEM_ACCOUNT)"
                           " VALUES ((SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Parent),"
                           " :Account, :Description, :Type, :PlusSide, :System)"),
            {Text(a.parent), Text(a.account), Text(a.description), a.type, a.plusSide, a.system});
    // Only the checking account gets bank details. The last value, 1010, is the key of the WHERE
    // clause and not a column to set.
    run(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET BANK_NAME = :Bank, BANK_ACCOUNT_NUMBER = :Number, ROUTING_NUMBER = :Routing"
                       " WHERE ACCOUNT = :Account"),
        {"First Harbor Bank", "000123456789", "123000848", "1010"});

    for (const DemoPerson& p : Customers)
        run(QStringLiteral("INSERT INTO CUSTOMER (COMPANY_ID, ACCOUNT, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, CREDIT_LIMIT)"
                           " VALUES (1, :Account, :Name, :Address, :City, :Postal, :Phone, :CreditLimit)"),
            {Text(p.account), Text(p.name), Text(p.address), Text(p.city), Text(p.postalCode), Text(p.phone),
             Currency::FromInt(5000)});
    for (const DemoPerson& p : Vendors)
        run(QStringLiteral("INSERT INTO VENDOR (COMPANY_ID, ACCOUNT, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE)"
                           " VALUES (1, :Account, :Name, :Address, :City, :Postal, :Phone)"),
            {Text(p.account), Text(p.name), Text(p.address), Text(p.city), Text(p.postalCode), Text(p.phone)});
    for (const DemoEmployee& e : Employees)
        run(QStringLiteral("INSERT INTO EMPLOYEE (COMPANY_ID, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN)"
                           " VALUES (1, :Login, :First, :Last, :Admin)"),
            {Text(e.login), Text(e.first), Text(e.last), e.admin});
    AddDocumentDemoData(connection);
}

}  // namespace lw::schema
