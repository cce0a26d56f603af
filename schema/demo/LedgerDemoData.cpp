// The demo company's chart of accounts and persons.
#include "schema/demo/DemoLedgerWriter.h"
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/db/Command.h"

#include <utility>

namespace lw::schema {

namespace {

// A parent account has its children's type. SYSTEM_ACCOUNT marks the undeposited funds.
struct DemoAccount { const char* account; const char* description; const char* type; const char* parent; const char* system; };
// A parent has to stand above its children: AddLedgerDemoData inserts in array order and finds the
// parent by number, so a parent not inserted yet would give NULL and leave the child at the top
// level. "5210" under "5200" under "5000" shows three levels. The numbers are also used as keys by
// the journal code and by Defaults, so renumbering an account here means changing it there as
// well.
const DemoAccount Accounts[] = {
    {"1000", "Bank Accounts", codes::Bank, nullptr, nullptr},
    {"1010", "Operating Checking", codes::Bank, "1000", nullptr},
    {"1020", "Savings", codes::Bank, "1000", nullptr},
    {"1050", "Undeposited Funds", codes::Cash, nullptr, codes::UndepositedFunds},
    {"1200", "Accounts Receivable", codes::Receivable, nullptr, nullptr},
    {"1300", "Inventory Asset", codes::InventoryAsset, nullptr, nullptr},
    {"1500", "Office Equipment", codes::FixedAsset, nullptr, nullptr},
    {"2000", "Current Liabilities", codes::OtherCurrentLiability, nullptr, nullptr},
    {"2100", "Accounts Payable", codes::Payable, nullptr, nullptr},
    {"2200", "Sales Tax Payable", codes::SalesTaxPayable, nullptr, nullptr},
    {"2300", "Payroll Liabilities", codes::OtherCurrentLiability, "2000", nullptr},
    {"3000", "Owner's Equity", codes::Equity, nullptr, nullptr},
    {"3100", "Opening Balance Equity", codes::Equity, "3000", nullptr},
    {"3900", "Retained Earnings", codes::Equity, "3000", nullptr},
    {"4000", "Sales", codes::SalesIncome, nullptr, nullptr},
    {"4100", "Service Income", codes::SalesIncome, "4000", nullptr},
    {"4900", "Purchase Discounts", codes::OtherIncome, nullptr, nullptr},
    {"5000", "Expenses", codes::Expense, nullptr, nullptr},
    {"5010", "Cost of Goods Sold", codes::CostOfGoodsSold, nullptr, nullptr},
    {"5100", "Rent", codes::Expense, "5000", nullptr},
    {"5200", "Utilities", codes::Expense, "5000", nullptr},
    {"5210", "Electricity", codes::Expense, "5200", nullptr},
    {"5300", "Office Supplies", codes::Expense, "5000", nullptr},
    {"5400", "Wages", codes::Expense, "5000", nullptr},
    {"5900", "Bank Charges", codes::Expense, "5000", nullptr},
    {"5910", "Late Fees", codes::Expense, "5000", nullptr},
};

// The company's default account of each label (settings "DefaultAccount").
struct DemoDefault { const char* label; const char* account; };
// Each number must be one of Accounts, because AddDefaultAccounts reads the fields of the row it
// finds straight away. The label becomes the last part of the settings path, so its spelling is
// part of the key under which the default is looked up.
const DemoDefault Defaults[] = {
    {"Accounts Payable", "2100"}, {"Accounts Receivable", "1200"}, {"Net Equity", "3100"}, {"Sales Income", "4000"},
    {"COGS", "5010"},             {"Inventory Asset", "1300"},     {"Expense", "5000"},
    {codes::DiscountReceivedLabel, "4900"}, {codes::SurchargeLabel, "5910"},
};

// Employees come first: the administrator's employee is person 1.
struct DemoEmployee { const char* login; const char* first; const char* last; bool admin; };
// The last names of the second and third employees are search keys: AddLedgerDemoJournal finds the
// receiver of the wages check by one, and AddBankingDemoData the payer of the wage advance by the
// other. A name changed here has to be changed in those queries too.
const DemoEmployee Employees[] = {
    {DemoLogin, "Dana", "Whitfield", true},
    {DemoBookkeeperLogin, "Marcus", "Oyelaran", false},
    {"priya", "Priya", "Raman", false},
};

// One shape for customers, vendors and payees, each list going to a table of its own. The code is
// what Person looks up, so it should be unique across all three lists.
struct DemoPerson { const char* code; const char* name; const char* address; const char* city; const char* postalCode; const char* phone; };
// These customers share receivable account 1200 and a credit limit of 5,000. The inactive customer
// is inserted separately in AddLedgerDemoData because it needs a status of 0, which this struct
// has no place for.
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
// Payees are inserted without a ledger account, unlike customers (1200) and vendors (2100).
const DemoPerson Payees[] = {
    {"O-ELLIS", "Jordan Ellis", "18 Fern Ct", "Portland", "97202", "503-555-0155"},
    {"O-POST", "Harbor Lane Post Office", "2 Harbor Lane", "Portland", "97201", "503-555-0199"},
};

// The demo journal, written through the ledger's procedures.
class Ledger : public DemoLedgerWriter {
public:
    // The writer holds just the connection and the refusal text, so each function below makes its
    // own Ledger and nothing is carried from one to the next except through the database.
    explicit Ledger(db::Connection& connection) : DemoLedgerWriter(connection, QStringLiteral("The demo journal was refused by %1.")) {}

    // A general journal entry of one debit and one credit line.
    Variant Entry(lw::TDateTime date, const char* description, const char* debit, const char* credit, Currency amount,
                  const Variant& person = Variant::Null(), const char* personType = nullptr)
    {
        // The entry comes back unposted; callers wrap the call in Post when it should be on the
        // books.
        return JournalEntry(date, codes::JournalEntry, description, debit, credit, amount, person, personType);
    }
    // A bill of a vendor with one expense item and its entry (credit payable, debit expense).
    Variant Bill(lw::TDateTime date, const char* vendor, const char* number, const char* expense, Currency amount,
                 const char* description, const Variant& task)
    {
        // The qualifier is needed because this Bill hides the base class's one. Terms are passed
        // as Null, so the bills written here have none.
        return DemoLedgerWriter::Bill(date, vendor, codes::Vendor, number, expense, amount, description, Variant::Null(), task);
    }
};

// The company's default accounts in the shared settings tree:
// "Companies" \ company \ "DefaultAccount" \ label, with "Account Name" (number - description), "Account Type"
// and "Account ID".
void AddDefaultAccounts(db::Connection& connection)
{
    // Used here for its Scalar lookup; the settings themselves are written through the connection.
    Ledger ledger(connection);
    // The company's name is part of each settings path, so its row must be in before this runs;
    // AddDemoData inserts it first.
    const QString company = ledger.Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = 1"), {}).ToString();
    db::Command command(connection);
    // One command serves all labels, with a new account number bound on each pass. The field
    // positions used below follow this select list: 0 the id, 1 the number, 2 the description, 3
    // the type.
    command.SetCommandText(QStringLiteral("SELECT ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"));
    for (const DemoDefault& d : Defaults) {
        command.Params(0).Value = QString::fromLatin1(d.account);
        db::RecordSetPtr account = command.Open();
        account->First();
        // For the label "COGS" the account is 5010, so "Account Name" becomes "5010 - Cost of
        // Goods Sold". Both path parts are filled in by one arg call, so a percent sign in the
        // company's name is not taken for a place mark.
        WriteServerSettings(connection, QStringLiteral("Companies\\%1\\DefaultAccount\\%2").arg(company, QLatin1String(d.label)),
                            {{QStringLiteral("Account Name"),
                              account->Fields(1).Value().ToString() + QStringLiteral(" - ") + account->Fields(2).Value().ToString()},
                             {QStringLiteral("Account Type"), account->Fields(3).Value().ToString()},
                             {QStringLiteral("Account ID"), account->Fields(0).Value().ToInt()}});
    }
}

}  // namespace

// Writes the journal in the order the entries depend on each other: a payment before its deposit,
// a bill before the check that settles it, an entry before its reversal. Accounts, employees and
// persons must exist already, as they are looked up by number, name and code. Later demo functions
// find some of these entries again by description or check number, so those texts serve as keys.
void AddLedgerDemoJournal(db::Connection& connection)
{
    Ledger ledger(connection);
    // Read once, so that the distances between the entries hold even if midnight passes during the
    // run.
    const lw::TDateTime today = lw::Today();

    // Posted: the opening capital, a month of services billed to a customer and its part payment, deposited.
    ledger.Post(ledger.Entry(today - 120, "Owner's opening capital", "1010", "3100", Currency::FromInt(25000)));
    // AddPaymentReviewDemoData finds this entry by its description and applies check 3317 to it:
    // 1,200 of 1,800, which leaves 600 open.
    ledger.Post(ledger.Entry(today - 75, "Consulting services, February", "1200", "4100", Currency::FromInt(1800),
                             ledger.Person("C-ALDER"), codes::Customer));
    // A customer's check received into undeposited funds (posted), then deposited to the
    // operating account: the deposit entry, the check marked deposited and the adjustment.
    const auto receiveAndDeposit = [&](const char* customer, const char* checkNumber, const char* description, int amount,
                                       int receivedDaysAgo, int depositedDaysAgo, const Variant& depositNumber) {
        // Naming the output parameter makes Call answer the check register id instead of the
        // procedure's own answer. The payment moves the amount from the customer's receivable
        // account 1200 to undeposited funds 1050.
        const Variant payment = ledger.Call("ae_br_receive_payments",
                                            {{"CHECK_NUMBER", checkNumber}, {"LOGIN_ID", 1}, {"BRANCH_ID", 1},
                                             {"ENTRY_DATE", Variant::FromDate(today - receivedDaysAgo)}, {"DESCRIPTION", description},
                                             {"PAYER_ID", ledger.Person(customer)}, {"PAYER_TYPE", codes::Customer},
                                             {"AMOUNT", Currency::FromInt(amount)}, {"PAYER_ACCOUNT_ID", ledger.Account("1200")},
                                             {"EFFECTING_ACCOUNT", ledger.Account("1050")}},
                                            "check_register_id");
        // Both ids are needed from here on: the register id marks the check deposited and is the
        // adjustment's SOURCE_ID, while the entry id is posted and becomes its SOURCE_ENTRY_ID.
        const Variant paymentEntry = ledger.EntryOfCheck(payment);
        ledger.Post(paymentEntry);
        // Days are counted back from today, so the deposit's number has to be the smaller one:
        // received 40 days ago and deposited 38 days ago is two days later.
        const Variant deposited = Variant::FromDate(today - depositedDaysAgo);
        const Variant deposit = ledger.Call("ae_gjh_add", {{"BRANCH_ID", 1}, {"ENTRY_DATE", deposited}, {"DESCRIPTION", "Deposit"},
                                                           {"SOURCE_NUMBER", depositNumber}, {"OPERATION_TYPE", codes::Deposit},
                                                           {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjh_add"}});
        // The deposit debits the bank 1010 and, in the next call, credits 1050 for the same
        // amount. That takes out of undeposited funds what the payment put in, so a deposited
        // check leaves nothing there.
        ledger.Call("ae_gjd_add", {{"OPERATION_ID", deposit}, {"ACCT_ID", ledger.Account("1010")}, {"DESCRIPTION", "Check deposit"},
                                   {"DEBIT_AMT", Currency::FromInt(amount)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
        ledger.Call("ae_gjd_add", {{"OPERATION_ID", deposit}, {"ACCT_ID", ledger.Account("1050")}, {"DESCRIPTION", "Check deposit"},
                                   {"CREDIT_AMT", Currency::FromInt(amount)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
        // Takes the register id of the check, not its entry.
        ledger.Call("ae_check_deposit", {{"CHECK_ID", payment}, {"DEPOSITED_DATE", deposited}});
        // The payment is the source and the deposit the destination. Rent and other bills below
        // use the same procedure with the bill as source and the check as destination, so the ids
        // must not be swapped.
        ledger.Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::DepositAdjustment},
                                          {"AMOUNT", Currency::FromInt(amount)}, {"SOURCE_ENTRY_ID", paymentEntry},
                                          {"DEST_ENTRY_ID", deposit}, {"SOURCE_ID", payment},
                                          {"SOURCE_TYPE", codes::CheckRegisterSource}, {"ENTRY_DATE", deposited}, {"STATUS", 1},
                                          {"LOGIN_ID", 1}, {"PROC_NAME", "ae_adjustment_add"}});
        // Returned unposted so that each caller decides: the first call ignores the result and
        // leaves the deposit unposted, the second hands it to Post.
        return deposit;
    };
    // The part payment, deposited (the deposit unposted).
    receiveAndDeposit("C-ALDER", "3317", "Part payment, February", 1200, 40, 38, Variant::Null());

    // The office rent, billed monthly on a schedule, and paid by a vendor check (both posted).
    const Variant schedule = ledger.Call("ae_scheduled_task_add",
                                         {{"DESCRIPTION", "Office rent"}, {"START_DATE", Variant::FromDate(today - 35)},
                                          {"PERIOD_TYPE", "M"}, {"PERIOD_NUMBERS", "01;"}, {"PERIOD_EVERY", 1},
                                          {"WRITE_CHECK", true}, {"BANK_ACCOUNT_ID", ledger.Account("1010")}});
    // The schedule's id goes in as the bill's task, which ties this bill to the monthly schedule.
    // What comes back is the bill's ledger entry, used both for posting and as the source of the
    // adjustment below.
    const Variant rentBill = ledger.Bill(today - 35, "V-LANDLD", "RP-0301", "5100", Currency::FromInt(1850), "Office rent", schedule);
    ledger.Post(rentBill);
    // The check is drawn on bank account 1010 against payable 2100, the account the bill credited.
    // Its amount equals the bill's 1,850, so one adjustment settles the bill in full.
    const Variant rentCheck = ledger.Call("ae_br_write_check",
                                          {{"branch_id", 1}, {"login_id", 1}, {"type", codes::Vendor}, {"bank_account_id", ledger.Account("1010")},
                                           {"account_id", ledger.Account("2100")}, {"pay_to_the_order_id", ledger.Person("V-LANDLD")},
                                           {"check_number", "1001"}, {"to_print", 2}, {"entry_date", Variant::FromDate(today - 30)},
                                           {"amount", Currency::FromInt(1850)}, {"memo", "Office rent"}},
                                          "check_register_id");
    // The register id in rentCheck and the entry id in rentPayment are different keys; the
    // adjustment below needs both, as DEST_ID and DEST_ENTRY_ID.
    const Variant rentPayment = ledger.EntryOfCheck(rentCheck);
    ledger.Post(rentPayment);
    // The check settles the bill: the bill's entry is the source, the check's the destination.
    ledger.Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::VendorPaymentAdjustment},
                                      {"AMOUNT", Currency::FromInt(1850)}, {"SOURCE_ENTRY_ID", rentBill}, {"DEST_ENTRY_ID", rentPayment},
                                      {"DEST_ID", rentCheck}, {"DEST_TYPE", codes::CheckRegisterSource},
                                      {"ENTRY_DATE", Variant::FromDate(today - 30)}, {"STATUS", codes::AdjustmentLive}, {"LOGIN_ID", 1},
                                      {"PROC_NAME", "ae_adjustment_add"}});

    // Unposted: an office supplies bill and a wages check to an employee, line by line.
    ledger.Bill(today - 12, "V-OFFICE", "NW-88412", "5300", Currency::FromString("146.75"), "Printer paper and toner",
                Variant::Null());
    // Employees are inserted without a code, so Person can't find them; the lookup goes by last
    // name and answers Null when the name in Employees changes.
    const Variant marcus = ledger.Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Oyelaran'"), {});
    // No output parameter is named here, so the answer itself is the entry's id. It is passed as
    // operation_id to the two detail calls, which add the lines one at a time.
    const Variant wages = ledger.Call("ae_br_write_check_ep_open",
                                      {{"branch_id", 1}, {"login_id", 1}, {"type", codes::Employee}, {"pay_to_the_order_id", marcus},
                                       {"check_number", "1002"}, {"to_print", 1}, {"entry_date", Variant::FromDate(today - 3)},
                                       {"amount", Currency::FromInt(1400)}, {"memo", "Wages"}});
    // The credit line takes 1,400 from the bank account 1010, with wages 5400 as the other side.
    ledger.Call("ae_br_write_check_ep_detail", {{"branch_id", 1}, {"login_id", 1}, {"operation_id", wages}, {"type", codes::Employee},
                                                {"pay_to_the_order_id", marcus}, {"plus_side", "C"},
                                                {"account_id", ledger.Account("1010")}, {"eff_account_id", ledger.Account("5400")},
                                                {"amount", Currency::FromInt(1400)}, {"description", "Wages"}});
    // The debit line repeats the amount with the two accounts exchanged. Both lines are needed for
    // a balanced entry, and nothing passes it to Post, so it stays unposted.
    ledger.Call("ae_br_write_check_ep_detail", {{"branch_id", 1}, {"login_id", 1}, {"operation_id", wages}, {"type", codes::Employee},
                                                {"pay_to_the_order_id", marcus}, {"plus_side", "D"},
                                                {"account_id", ledger.Account("5400")}, {"eff_account_id", ledger.Account("1010")},
                                                {"amount", Currency::FromInt(1400)}, {"description", "Wages"}});

    // Posted: a second customer's payment on account and its deposit, so the payment and
    // deposit lookups of the report panels list more than one.
    ledger.Post(receiveAndDeposit("C-BIRCH", "5120", "Payment on account", 600, 20, 18, QStringLiteral("D-0002")));

    // The master ledger opens on today: a posted entry of today, a voided one, and one
    // of ten days back reversed today.
    ledger.Post(ledger.Entry(today, "Payroll taxes accrued", "5400", "2300", Currency::FromInt(180)));
    // Never given to Post: this one is voided while still unposted, whereas the entry after it is
    // posted first and then reversed. Together they show the two ways of taking an entry back.
    const Variant mistaken = ledger.Entry(today - 6, "Payroll taxes accrued twice", "5400", "2300", Currency::FromInt(180));
    ledger.Call("ae_br_void_entry", {{"branch_id", 1}, {"login_id", 1}, {"operation_id", mistaken}});
    const Variant misfiled = ledger.Entry(today - 10, "Office chair filed as supplies", "5300", "1500", Currency::FromInt(240));
    // Posting comes before the reversal, so the demo shows a reversed entry that was on the books.
    ledger.Post(misfiled);
    ledger.Call("ae_br_reverse_entry", {{"login_id", 1}, {"operation_id", misfiled}});
}

// Runs in order of dependence: accounts, their settings and banks, then employees, customers,
// vendors and payees, and the journal at the end. The company row must be there, as must the
// ACCOUNT_TYPE rows from which each account takes its type and plus side. Later demo functions
// build on the accounts, persons and entries made here.
void AddLedgerDemoData(db::Connection& connection)
{
    // Selecting from ACCOUNT_TYPE copies the plus side along with the type; a type missing there
    // selects no row, so the account would be left out without an error. Values are listed in the
    // order their marks appear in the text, which puts :System before :Type and so a.system before
    // a.type.
    for (const DemoAccount& a : Accounts)
        Run(connection,
            QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (PARENT_ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, SYSTEM_ACCOUNT)"
                           " SELECT (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Parent), :Account, :Description,"
                           " TYPE, PLUS_SIDE, :System FROM ACCOUNT_TYPE WHERE TYPE = :Type"),
            {TextOrNull(a.parent), TextOrNull(a.account), TextOrNull(a.description), TextOrNull(a.system), TextOrNull(a.type)});
    // Comes after the accounts because it stores their ids, numbers and types in the settings.
    AddDefaultAccounts(connection);
    // Without a WHERE this covers the whole chart, so it has to follow the inserts. The side
    // copied from the account's type becomes a sign: 'D' gives 1 and anything else -1.
    Run(connection,
        QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET COMPANY_ID = 1,"
                       " SYS_PLUS_SIDE = CASE PLUS_SIDE WHEN 'D' THEN 1 ELSE -1 END"),
        {});
    // The bank row finds its account by number through the SELECT, so it must come after the
    // chart. The loop below does the same for 1000 and 1020 and ends each bank account number with
    // the ledger account's own number, so that the three differ.
    Run(connection,
        QStringLiteral("INSERT INTO AE_BANK_MASTERS (BANK_NAME, ADDRESS, PHONE, BANK_ACCOUNT_NUMBER, ROUTING_NUMBER, ACCOUNT_ID)"
                       " SELECT :Bank, :Address, :Phone, :Number, :Routing, ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Account"),
        {"First Harbor Bank", "300 Harbor Blvd, Portland", "503-555-0300", "000123456789", "123000848", "1010"});
    // Every bank account names its bank: the account editor refuses one without.
    for (const char* account : {"1000", "1020"})
        Run(connection,
            QStringLiteral("INSERT INTO AE_BANK_MASTERS (BANK_NAME, ADDRESS, PHONE, BANK_ACCOUNT_NUMBER, ROUTING_NUMBER, ACCOUNT_ID)"
                           " SELECT :Bank, :Address, :Phone, :Number, :Routing, ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Account"),
            {"First Harbor Bank", "300 Harbor Blvd, Portland", "503-555-0300", QStringLiteral("000123456%1").arg(QLatin1String(account)),
             "123000848", account});

    // Has to stay ahead of the customer, vendor and payee loops, or the administrator's employee
    // would no longer be person 1. NAME is put together from first and last name, and status 1
    // stands against the 0 given to the inactive customer below.
    for (const DemoEmployee& e : Employees)
        Run(connection,
            QStringLiteral("INSERT INTO V_EMPLOYEES (COMPANY_ID, NAME, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN, STATUS)"
                           " VALUES (1, :Name, :Login, :First, :Last, :Admin, 1)"),
            {QStringLiteral("%1 %2").arg(QLatin1String(e.first), QLatin1String(e.last)), TextOrNull(e.login), TextOrNull(e.first),
             TextOrNull(e.last), e.admin});
    // Filled in two steps: the inner arg puts the account number between the quotes, and the outer
    // one puts the finished subselect in place of the INSERT's own %1. Just the fixed numbers 1200
    // and 2100 go into the text this way; the persons' names and addresses in the loops are bound
    // as parameters, so an ampersand or apostrophe in them needs no quoting.
    const QString accountOf = QStringLiteral("(SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '%1')");
    for (const DemoPerson& p : Customers)
        Run(connection,
            QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, CREDIT_LIMIT,"
                           " ACCOUNT_ID) VALUES (1, :Code, :Name, :Address, :City, :Postal, :Phone, :CreditLimit, %1)")
                .arg(accountOf.arg(QLatin1String("1200"))),
            {TextOrNull(p.code), TextOrNull(p.name), TextOrNull(p.address), TextOrNull(p.city), TextOrNull(p.postalCode),
             TextOrNull(p.phone), Currency::FromInt(5000)});
    // A customer no longer served: the lists hide it until asked for inactive ones.
    Run(connection,
        QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, ACCOUNT_ID, STATUS)"
                       " VALUES (1, 'C-ELMRW', 'Elm Row Florist', '3 Elm Row', 'Portland', '97203', '503-555-0133', %1, 0)")
            .arg(accountOf.arg(QLatin1String("1200"))),
        {});
    // The name is bound twice, once as NAME and again at the end as PAYABLE_TO, so a vendor's
    // checks are made out to the vendor itself.
    for (const DemoPerson& p : Vendors)
        Run(connection,
            QStringLiteral("INSERT INTO V_VENDORS (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, PAYABLE_TO,"
                           " ACCOUNT_ID) VALUES (1, :Code, :Name, :Address, :City, :Postal, :Phone, :PayableTo, %1)")
                .arg(accountOf.arg(QLatin1String("2100"))),
            {TextOrNull(p.code), TextOrNull(p.name), TextOrNull(p.address), TextOrNull(p.city), TextOrNull(p.postalCode),
             TextOrNull(p.phone), TextOrNull(p.name)});
    // No subselect here, because a payee gets no ledger account; Bill names 2100 itself and
    // doesn't read the account from the person.
    for (const DemoPerson& p : Payees)
        Run(connection,
            QStringLiteral("INSERT INTO V_PAYEES (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE)"
                           " VALUES (1, :Code, :Name, :Address, :City, :Postal, :Phone)"),
            {TextOrNull(p.code), TextOrNull(p.name), TextOrNull(p.address), TextOrNull(p.city), TextOrNull(p.postalCode),
             TextOrNull(p.phone)});
    // Last, since the journal looks up accounts, employees and persons that the steps above
    // insert.
    AddLedgerDemoJournal(connection);
}


// What the payments and charges history and the aging interest show: a vendor's bills
// paid in full and in part by one check, an unapplied vendor credit, an adjustment taken
// back, customer charges paid through payment adjustments (the payment on account stays
// unapplied), and late terms on the demo invoice (months overdue).
void AddPaymentReviewDemoData(db::Connection& connection)
{
    // Must run after AddLedgerDemoJournal, whose February entry and check 3317 are looked up
    // below, and after AddDocumentDemoData, whose terms row 3 is updated at the end.
    Ledger ledger(connection);
    const lw::TDateTime today = lw::Today();
    // Writes a vendor check from bank 1010 against payable 2100 and posts it at once. The check by
    // itself settles no bill; that takes a call of adjust with the check's entry.
    const auto check = [&](const char* vendor, const char* number, lw::TDateTime date, Currency amount, const char* memo) {
        const Variant id = ledger.Call("ae_br_write_check",
                                       {{"branch_id", 1}, {"login_id", 1}, {"type", codes::Vendor}, {"bank_account_id", ledger.Account("1010")},
                                        {"account_id", ledger.Account("2100")}, {"pay_to_the_order_id", ledger.Person(vendor)},
                                        {"check_number", number}, {"to_print", 2}, {"entry_date", Variant::FromDate(date)},
                                        {"amount", amount}, {"memo", memo}},
                                       "check_register_id");
        const Variant entry = ledger.EntryOfCheck(id);
        ledger.Post(entry);
        // The register id comes first and the entry second. The adjustments in this function link
        // entries, so it is the second that they take.
        return std::pair{id, entry};
    };
    // The charge is the source and the payment the destination for vendors and customers alike;
    // the type tells the two apart. The answer is the adjustment's id, needed to take one back.
    const auto adjust = [&](int type, Currency amount, const Variant& charge, const Variant& payment, lw::TDateTime date) {
        return ledger.Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", type}, {"AMOUNT", amount},
                                                 {"SOURCE_ENTRY_ID", charge}, {"DEST_ENTRY_ID", payment},
                                                 {"ENTRY_DATE", Variant::FromDate(date)}, {"STATUS", codes::AdjustmentLive},
                                                 {"LOGIN_ID", 1}, {"PROC_NAME", "ae_adjustment_add"}});
    };

    // This bill of 400 and the one of 250 after it make 650 owed, against a check of 500. The
    // older bill is paid in full and the newer gets the remaining 100, which leaves 150 of it
    // open.
    const Variant toner = ledger.Bill(today - 50, "V-OFFICE", "NW-87001", "5300", Currency::FromInt(400), "Toner cartridges", Variant::Null());
    ledger.Post(toner);
    const Variant chairs = ledger.Bill(today - 45, "V-OFFICE", "NW-87342", "5300", Currency::FromInt(250), "Desk chairs", Variant::Null());
    ledger.Post(chairs);
    const auto [supplyCheck, supplyPayment] = check("V-OFFICE", "1003", today - 20, Currency::FromInt(500), "Office supplies");
    // The amounts applied, 400 here and 100 on the next line, add up to the check's 500. Changing
    // one of the bills or the check means working out both again.
    adjust(codes::VendorPaymentAdjustment, Currency::FromInt(400), toner, supplyPayment, today - 20);
    adjust(codes::VendorPaymentAdjustment, Currency::FromInt(100), chairs, supplyPayment, today - 20);
    // No adjustment follows, so the whole 75 remains as a credit with the vendor.
    check("V-OFFICE", "1004", today - 8, Currency::FromInt(75), "Credit on account");
    // Applied by mistake and taken back.
    const Variant power = ledger.Bill(today - 25, "V-PACPWR", "PP-5521", "5200", Currency::FromInt(120), "Electricity", Variant::Null());
    ledger.Post(power);
    const auto [powerCheck, powerPayment] = check("V-PACPWR", "1005", today - 15, Currency::FromInt(120), "Electricity");
    // Applied in full and then unapplied by the next call, so the bill of 120 and the check of 120
    // are both open again while each stays posted. The adjustment's id is kept for that call.
    const Variant wrong = adjust(codes::VendorPaymentAdjustment, Currency::FromInt(120), power, powerPayment, today - 15);
    ledger.Call("ae_adjustment_unapply", {{"adjustment_id", wrong}});
    // A posted bank reconciliation: its bank charge, clearing check 1005 and itself.
    const Variant reconciliation = ledger.Call("ae_gjh_add", {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(today - 5)},
                                                              {"DESCRIPTION", "Bank reconciliation"},
                                                              {"OPERATION_TYPE", codes::BankReconciliation}, {"LOGIN_ID", 1},
                                                              {"PROC_NAME", "ae_gjh_add"}});
    // The charge of 12 is debited to bank charges 5900 and, in the next call, credited to the bank
    // account 1010, each line naming the other's account.
    ledger.Call("ae_gjd_add", {{"OPERATION_ID", reconciliation}, {"ACCT_ID", ledger.Account("5900")}, {"DESCRIPTION", "Bank charge"},
                               {"DEBIT_AMT", Currency::FromInt(12)}, {"EFFECTING_ACCT", ledger.Account("1010")}, {"LOGIN_ID", 1},
                               {"PROC_NAME", "ae_gjd_add"}});
    ledger.Call("ae_gjd_add", {{"OPERATION_ID", reconciliation}, {"ACCT_ID", ledger.Account("1010")}, {"DESCRIPTION", "Bank charge"},
                               {"CREDIT_AMT", Currency::FromInt(12)}, {"EFFECTING_ACCT", ledger.Account("5900")}, {"LOGIN_ID", 1},
                               {"PROC_NAME", "ae_gjd_add"}});
    ledger.Post(reconciliation);
    // The reconciliation is in its own list because its charge also moves the bank account. On the
    // second pass both parameters hold the same id, so it is cleared by itself, just as check 1005
    // is cleared by it.
    for (const Variant& cleared : {powerPayment, reconciliation})
        ledger.Call("ae_br_clear_check", {{"operation_id", cleared}, {"reconciliation_operation_id", reconciliation}});

    // The February services, paid in part by the payment already deposited.
    const Variant february = ledger.Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Consulting services, February'"), {});
    // Asks for the payment's entry, not its register id, since adjust links entries. A changed
    // check number in AddLedgerDemoJournal would make this lookup Null.
    const Variant partPayment = ledger.Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '3317'"), {});
    // Dated 40 days back, the day the payment was received.
    adjust(codes::CustomerPaymentAdjustment, Currency::FromInt(1200), february, partPayment, today - 40);
    // Three charges settled by one payment.
    const Variant cedar = ledger.Person("C-CEDAR");
    // Gathers the entries in the order they are made, so that charges[i] belongs to amounts[i] in
    // the loop further down.
    QVector<Variant> charges;
    for (const auto& [days, amount] : {std::pair{28, 300}, std::pair{27, 200}, std::pair{26, 100}}) {
        // Each charge debits receivable 1200 with the customer on that line and credits service
        // income 4100. The three are dated 28, 27 and 26 days back, all before the payment of 14
        // days ago.
        charges << ledger.Entry(today - days, "Store fit-out advice", "1200", "4100", Currency::FromInt(amount), cedar, codes::Customer);
        ledger.Post(charges.back());
    }
    // Unlike check above, this leaves the payment unposted and answers just its entry. The money
    // goes from receivable 1200 to undeposited funds 1050, and no deposit is made for it here.
    const auto receive = [&](const char* customer, const char* number, lw::TDateTime date, Currency amount, const char* memo) {
        const Variant id = ledger.Call("ae_br_receive_payments",
                                       {{"CHECK_NUMBER", number}, {"LOGIN_ID", 1}, {"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(date)},
                                        {"DESCRIPTION", memo}, {"PAYER_ID", ledger.Person(customer)}, {"PAYER_TYPE", codes::Customer},
                                        {"AMOUNT", amount}, {"PAYER_ACCOUNT_ID", ledger.Account("1200")},
                                        {"EFFECTING_ACCOUNT", ledger.Account("1050")}},
                                       "check_register_id");
        return ledger.EntryOfCheck(id);
    };
    // The 600 received equals the three charges of 300, 200 and 100, so they are settled and
    // nothing of the payment is left over.
    const Variant cedarPayment = receive("C-CEDAR", "5140", today - 14, Currency::FromInt(600), "Fit-out advice");
    // Has to repeat the amounts of the charge loop in the same order, or a charge would be
    // adjusted by another one's amount.
    const int amounts[] = {300, 200, 100};
    for (int i = 0; i < 3; ++i)
        adjust(codes::CustomerPaymentAdjustment, Currency::FromInt(amounts[i]), charges[i], cedarPayment, today - 14);
    // Dogwood is a branch of Birch Hill: Birch's unapplied payment 5120 can be spread to Dogwood's charge.
    db::Command parent(connection);
    // Parameters are set by position: 0 is the parent, 1 the child whose row is changed.
    // Exchanging them would make the branch the parent.
    parent.SetCommandText(QStringLiteral("UPDATE AE_PERSONS SET PARENT_PERSON_ID = :Parent WHERE ID = :Child"));
    parent.Params(0).Value = ledger.Person("C-BIRCH");
    parent.Params(1).Value = ledger.Person("C-DOGWD");
    parent.Execute();
    // No adjustment is written for this charge of 180, so it is there to be paid from the parent's
    // payment 5120. That payment is 600, so 420 would still be unapplied afterwards.
    ledger.Post(ledger.Entry(today - 22, "Brand identity design", "1200", "4100", Currency::FromInt(180), ledger.Person("C-DOGWD"),
                             codes::Customer));

    // Net 30 invoices accrue 1.5 % of what is open once 10 days late.
    db::Command terms(connection);
    // Row 3 is "Net 30" in the document demo data. It is addressed by its fixed id, and an update
    // made before that row exists would change nothing.
    terms.SetCommandText(QStringLiteral("UPDATE DE_TERMS SET LATE_PAY_TYPE = 0, LATE_CHARGE = :Charge, LATE_DAY_TO_PAY = 10 WHERE ID = 3"));
    // Read from text so that the rate is exact: as Currency, 1.5 is 15,000 ten-thousandths.
    terms.Params(0).Value = Currency::FromString(QStringLiteral("1.5"));
    terms.Execute();
}

// Adds an earlier, finished reconciliation, two receipts waiting for deposit and a registry
// setting. It expects the opening capital entry, the customers and the employees to be there, and
// the registry's HKEY_CURRENT_USER root key.
void AddBankingDemoData(db::Connection& connection)
{
    Ledger ledger(connection);
    const lw::TDateTime today = lw::Today();
    // Takes the payer's id instead of a code because one payer is an employee, whom Person can't
    // look up. The account credited is a parameter for the same reason: 1200 for a customer, 5400
    // for the employee. The payment is not posted here.
    const auto receive = [&](const Variant& payer, const char* type, const char* number, lw::TDateTime date, Currency amount,
                             const char* memo, const char* fromAccount) {
        const Variant id = ledger.Call("ae_br_receive_payments",
                                       {{"CHECK_NUMBER", number}, {"LOGIN_ID", 1}, {"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(date)},
                                        {"DESCRIPTION", memo}, {"PAYER_ID", payer}, {"PAYER_TYPE", type}, {"AMOUNT", amount},
                                        {"PAYER_ACCOUNT_ID", ledger.Account(fromAccount)}, {"EFFECTING_ACCOUNT", ledger.Account("1050")}},
                                       "check_register_id");
        return std::pair{id, ledger.EntryOfCheck(id)};
    };

    // An earlier statement: a deposited check and the opening capital cleared by a
    // reconciliation without difference, so the operating account starts above 0.
    const auto [oldCheck, oldPayment] = receive(ledger.Person("C-BIRCH"), codes::Customer, "7690", today - 80, Currency::FromInt(900),
                                                "Staff training workshop", "1200");
    // Posted by the caller, because the receipts further down are meant to stay unposted.
    ledger.Post(oldPayment);
    const Variant depositDate = Variant::FromDate(today - 78);
    // Dated 78 days back, between the receipt at 80 days and the reconciliation at 60, so the
    // earlier statement can contain it.
    const Variant deposit = ledger.Call("ae_gjh_add", {{"BRANCH_ID", 1}, {"ENTRY_DATE", depositDate}, {"DESCRIPTION", "Deposit"},
                                                       {"SOURCE_NUMBER", "D-0001"}, {"OPERATION_TYPE", codes::Deposit},
                                                       {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjh_add"}});
    // The bank gains 900 here and undeposited funds lose it in the next call, the same pair of
    // lines as receiveAndDeposit writes.
    ledger.Call("ae_gjd_add", {{"OPERATION_ID", deposit}, {"ACCT_ID", ledger.Account("1010")}, {"DESCRIPTION", "Check deposit"},
                               {"DEBIT_AMT", Currency::FromInt(900)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
    ledger.Call("ae_gjd_add", {{"OPERATION_ID", deposit}, {"ACCT_ID", ledger.Account("1050")}, {"DESCRIPTION", "Check deposit"},
                               {"CREDIT_AMT", Currency::FromInt(900)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
    ledger.Call("ae_check_deposit", {{"CHECK_ID", oldCheck}, {"DEPOSITED_DATE", depositDate}});
    // Links the receipt's entry to the deposit's and also names the check's register row, so both
    // oldPayment and oldCheck are needed.
    ledger.Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::DepositAdjustment}, {"AMOUNT", Currency::FromInt(900)},
                                      {"SOURCE_ENTRY_ID", oldPayment}, {"DEST_ENTRY_ID", deposit}, {"SOURCE_ID", oldCheck},
                                      {"SOURCE_TYPE", codes::CheckRegisterSource}, {"ENTRY_DATE", depositDate}, {"STATUS", 1},
                                      {"LOGIN_ID", 1}, {"PROC_NAME", "ae_adjustment_add"}});
    ledger.Post(deposit);
    const Variant reconciled = Variant::FromDate(today - 60);
    const Variant reconciliation = ledger.Call("ae_gjh_add", {{"BRANCH_ID", 1}, {"ENTRY_DATE", reconciled}, {"DESCRIPTION", "Bank reconciliation"},
                                                              {"OPERATION_TYPE", codes::BankReconciliation}, {"LOGIN_ID", 1},
                                                              {"PROC_NAME", "ae_gjh_add"}});
    // Currency() is zero: a reconciliation without difference still gets its two lines, one on the
    // bank account and one on equity 3100, but neither moves a balance.
    ledger.Call("ae_gjd_add", {{"OPERATION_ID", reconciliation}, {"ACCT_ID", ledger.Account("1010")}, {"DESCRIPTION", "Bank reconciliation"},
                               {"DEBIT_AMT", Currency()}, {"EFFECTING_ACCT", ledger.Account("3100")}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
    ledger.Call("ae_gjd_add", {{"OPERATION_ID", reconciliation}, {"ACCT_ID", ledger.Account("3100")}, {"DESCRIPTION", "Bank reconciliation"},
                               {"CREDIT_AMT", Currency()}, {"EFFECTING_ACCT", ledger.Account("1010")}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
    // The doubled apostrophe is SQL's way of writing one inside quotes. The text must match the
    // description given in AddLedgerDemoJournal to the letter, or the capital isn't found.
    const Variant capital = ledger.Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Owner''s opening capital'"), {});
    // The capital of 25,000 and the deposit of 900 are cleared together with the zero
    // reconciliation, which puts the cleared balance of account 1010 at 25,900.
    for (const Variant& cleared : {capital, deposit, reconciliation})
        ledger.Call("ae_br_clear_check", {{"operation_id", cleared}, {"reconciliation_operation_id", reconciliation}});

    // Waiting in undeposited funds beside the landed ones: a second customer's check and an
    // employee's repaid wage advance, taken from the wages account.
    // Birch Hill pays on account: Dogwood's invoices stay over its credit limit.
    receive(ledger.Person("C-BIRCH"), codes::Customer, "7731", today - 9, Currency::FromString(QStringLiteral("450.50")), "Practice retainer", "1200");
    const Variant priya = ledger.Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Raman'"), {});
    // An employee as payer, with wages 5400 in place of the receivable account, so the repaid 85
    // lowers the wage expense.
    receive(priya, codes::Employee, "2207", today - 6, Currency::FromInt(85), "Wage advance repaid", "5400");

    // Split payments are offered to the demo user (a per-login key of the database-held registry).
    db::Command command(connection);
    // The walk starts at the root key, the one without a parent; each pass of the loop then goes
    // one level down.
    Variant parent = ledger.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = 'HKEY_CURRENT_USER'"), {});
    for (const char* name : {"SOFTWARE", "Brindlecote, Inc.", "Ledgerwick", "Settings"}) {
        // The order parent, name, login fits the marks of both lookups and of the INSERT, so one
        // vector serves all three statements.
        const QVector<Variant> key{parent, QString::fromLatin1(name), QString::fromLatin1(DemoLogin)};
        const QString find = QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = :P AND KEY_NAME = :N AND OWNER_LOGIN = :L");
        // A level that exists for this login is kept and just a missing one is added, so keys made
        // by earlier steps are shared and not doubled. The owner is part of the test: another
        // login's key of the same name doesn't count.
        if (ledger.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS WHERE PARENT_ID = :P AND KEY_NAME = :N AND OWNER_LOGIN = :L"), key)
                .ToInt() == 0) {
            command.SetCommandText(QStringLiteral("INSERT INTO AE_RG_KEYS (PARENT_ID, KEY_NAME, OWNER_LOGIN) VALUES (:P, :N, :L)"));
            for (int i = 0; i < key.size(); ++i)
                command.Params(i).Value = key[i];
            command.Execute();
        }
        // Read again whether the key was found or just added, so parent holds a valid id for the
        // next level. After the last pass it is the id of the "Settings" key.
        parent = ledger.Scalar(find, key);
    }
    // 1 tagged as a Boolean (the registry's stored type 1).
    command.SetCommandText(QStringLiteral("INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE, DATA_TYPE) VALUES (:K, 'EnableSplit', 1, 1)"));
    // The value belongs to the innermost key reached by the loop. It is inserted without looking
    // for an existing one, so the function is meant to run once per database.
    command.Params(0).Value = parent;
    command.Execute();
}

// Needs check 1003 and its two adjustments from AddPaymentReviewDemoData, since the printed copy
// at the end is built from them. The first half writes a check still waiting for the printer, the
// second one already printed.
void AddCheckPrintDemoData(db::Connection& connection)
{
    Ledger ledger(connection);
    const lw::TDateTime today = lw::Today();
    // A landlord's check to print that pays two bills of its own, so its stub has lines.
    const Variant maintenance = ledger.Bill(today - 9, "V-LANDLD", "RP-0312", "5100", Currency::FromInt(320), "Building maintenance",
                                            Variant::Null());
    ledger.Post(maintenance);
    const Variant parking = ledger.Bill(today - 7, "V-LANDLD", "RP-0315", "5100", Currency::FromInt(180), "Parking spaces",
                                        Variant::Null());
    ledger.Post(parking);
    // Passes 1 for to_print, where the checks written by AddPaymentReviewDemoData pass 2. Its 500
    // is the sum of the two bills, 320 and 180.
    const Variant check = ledger.Call("ae_br_write_check",
                                      {{"branch_id", 1}, {"login_id", 1}, {"type", codes::Vendor}, {"bank_account_id", ledger.Account("1010")},
                                       {"account_id", ledger.Account("2100")}, {"pay_to_the_order_id", ledger.Person("V-LANDLD")},
                                       {"check_number", "1006"}, {"to_print", 1}, {"entry_date", Variant::FromDate(today - 2)},
                                       {"amount", Currency::FromInt(500)}, {"memo", "Maintenance and parking"}},
                                      "check_register_id");
    const Variant payment = ledger.EntryOfCheck(check);
    ledger.Post(payment);
    // One adjustment per bill, 320 and 180, uses up the whole check. Besides the check's entry,
    // DEST_ID and DEST_TYPE name its register row.
    for (const auto& [bill, amount] : {std::pair{maintenance, 320}, std::pair{parking, 180}})
        ledger.Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::VendorPaymentAdjustment},
                                          {"AMOUNT", Currency::FromInt(amount)}, {"SOURCE_ENTRY_ID", bill}, {"DEST_ENTRY_ID", payment},
                                          {"DEST_ID", check}, {"DEST_TYPE", codes::CheckRegisterSource},
                                          {"ENTRY_DATE", Variant::FromDate(today - 2)}, {"STATUS", codes::AdjustmentLive},
                                          {"LOGIN_ID", 1}, {"PROC_NAME", "ae_adjustment_add"}});

    // Check 1003 as it was printed, with the two bills it paid on its stub.
    const Variant supplies = ledger.Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1003'"), {});
    // The printed date is the check's own date, 20 days back. The answer is the printed check's
    // id, under which the stub lines below are stored.
    const Variant printed = ledger.Call("ae_printed_check_add", {{"check_id", supplies}, {"printed_number", "1003"},
                                                                 {"printed_date", Variant::FromDate(today - 20)}, {"login_id", 1}});
    db::Command lines(connection);
    // Goes from the check through its adjustments of status 1 to the entries it paid. Grouping by
    // entry makes one stub line per bill even when several adjustments pay it, and the bill's
    // total is summed in a subselect so that the join can't multiply it. For check 1003 this gives
    // 400 paid of 400, then 100 paid of 250, the older bill first.
    lines.SetCommandText(QStringLiteral("SELECT D.SOURCE_NUMBER, CAST(D.ENTRY_DATE AS DATETIME) AS ENTRY_DATE,"
                                        " CAST((SELECT SUM(DEBIT) FROM AE_GJ_LINES WHERE OPERATION_ID = D.ID) AS MONEY) AS INVOICE_AMOUNT,"
                                        " CAST(SUM(A.AMOUNT) AS MONEY) AS AMOUNT_PAID FROM AE_CHECK_REGISTER C"
                                        " JOIN AE_ADJUSTMENTS A ON A.DEST_ENTRY_ID = C.OPERATION_ID AND A.STATUS = 1"
                                        " JOIN AE_GJ_HEADERS D ON D.ID = A.SOURCE_ENTRY_ID WHERE C.ID = :C"
                                        " GROUP BY D.ID ORDER BY D.ENTRY_DATE, D.ID"));
    lines.Params(0).Value = supplies;
    const db::RecordSetPtr paid = lines.Open();
    // Sums come back as stored ten-thousandths unless the layer typed them.
    const auto money = [](const Variant& v) { return v.Type() == VarType::Currency ? v : Variant(Currency::FromRaw(v.ToInt64())); };
    // Fields are read by their place in the select list. A sum that arrives untyped as 4000000 is
    // turned into 400.00 by money before it is passed on. With no discount, the amount paid and
    // the adjustment amount are the same field.
    for (paid->First(); !paid->Eof(); paid->Next())
        ledger.Call("ae_printed_check_item_add",
                    {{"printed_check_id", printed}, {"invoice_number", paid->Fields(0).Value()}, {"invoice_date", paid->Fields(1).Value()},
                     {"invoice_amount", money(paid->Fields(2).Value())}, {"amount_paid", money(paid->Fields(3).Value())},
                     {"discount_taken", Currency()}, {"adjustment_amount", money(paid->Fields(3).Value())}, {"login_id", 1}});
}

}  // namespace lw::schema
