// The schema's own objects on the PostgreSQL server (citext, MONEY_SUM, the triggers as
// plpgsql, the references to later tables, the Null-takes-default columns, the data
// version) against the embedded server's: the same writes give the same rows.
#include "schema/pg/PgSchema.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgDriver.h"
#include "platform/db/pg/PgSession.h"
#include "support/db/PgTestServer.h"
#include "support/db/TestDatabase.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace lw::schema::pg {
namespace {

// Every row of `sql`, its values joined by '|' (Null as "-"), rows by "; ".
QString Rows(db::Connection& connection, const QString& sql)
{
    // An empty record set gives an empty string. For example, the rows (1, Null) and (2, 'x') give
    // "1|-; 2|x". Several tests split this answer again on "; ", so what they select must not hold
    // that separator itself.
    QStringList rows;
    for (db::RecordSetPtr set = lw::test::Open(connection, sql); !set->Eof(); set->Next()) {
        QStringList values;
        for (int i = 0; i < set->FieldCount(); ++i) {
            const Variant v = set->Fields(i).Value();
            values << (v.IsNull() ? QStringLiteral("-") : v.ToString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QStringLiteral("; "));
}

// The schema on the embedded server, in memory, whichever back end the run tests.
std::unique_ptr<db::Connection> EmbeddedBooks()
{
    // Each call opens a private in-memory database that lives exactly as long as the connection
    // returned, so the suite's shared books and the ones a test makes for itself never mix.
    auto connection = std::make_unique<db::Connection>(MakeDriver());
    db::ConnectionParams params;
    params.Database = QStringLiteral(":memory:");
    connection->Open(params);
    connection->BeginTrans();
    CreateTables(*connection);
    connection->CommitTrans();
    return connection;
}

// A refusal as both servers give it: the state, and the text when it is the schema's own
// (the server's constraint texts differ between the servers).
QString Refusal(const db::DatabaseError& e)
{
    // Only a message equal to one of the listed texts in full is passed on. Any other shrinks to
    // the bare word, so two servers that refuse the same write in their own words still compare
    // equal.
    const QString text = e.Message();
    for (const char* own : {FiscalYearNotLast, FiscalYearHoldsEntries, AdminLoginOnlyForEmployee1, "FOREIGN KEY constraint failed",
                            "Arithmetic overflow error converting expression to data type money."})
        if (text == QLatin1String(own))
            return QStringLiteral("refused: ") + text;
    return QStringLiteral("refused");
}

// The writes in order, each in a savepoint of its own (a refused one is undone), then the
// rows the checks read; all rolled back after.
QString Outcome(db::Connection& connection, const QStringList& writes, const QStringList& checks)
{
    // The answer holds the refusals first, in the order of the writes, then one line for each
    // check. A write that succeeds adds nothing; its effect shows only through the checks.
    QStringList out;
    connection.BeginTrans();
    for (const QString& sql : writes) {
        // The inner BeginTrans nests in the outer one. PostgreSQL fails every later statement of a
        // transaction after an error until it is rolled back to a savepoint, so without this level
        // one refused write would spoil all that follows.
        connection.BeginTrans();
        try {
            lw::test::Exec(connection, sql);
            connection.CommitTrans();
        } catch (const db::DatabaseError& e) {
            connection.RollbackTrans();
            out << Refusal(e);
        }
    }
    for (const QString& sql : checks) {
        // A check gets its own savepoint too, because a check may itself be refused (a money total
        // out of range, for one) and the next must still run.
        connection.BeginTrans();
        try {
            out << Rows(connection, sql);
            connection.CommitTrans();
        } catch (const db::DatabaseError& e) {
            connection.RollbackTrans();
            out << Refusal(e);
        }
    }
    // This undoes the accepted writes as well, so the next case starts from the same company
    // whatever order the cases run in.
    connection.RollbackTrans();
    return out.join(QLatin1Char('\n'));
}

// A small company every case starts from: two branches, two accounts, a closed and the
// active fiscal year, a customer named by a posted entry, an item in stock.
const char* const Company[] = {
    "INSERT INTO COMPANY (NAME) VALUES ('Main'), ('Branch')",
    "INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES"
    " ('1000', 'Cash', (SELECT MIN(TYPE) FROM ACCOUNT_TYPE), 'D'), ('4000', 'Sales', (SELECT MAX(TYPE) FROM ACCOUNT_TYPE), 'C')",
    "INSERT INTO AE_FISCAL_YEARS (COMPANY_ID, START_DATE, END_DATE, STATUS) VALUES (1, 45292, 45657, 'C'), (1, 45658, 46022, 'A')",
    "INSERT INTO V_CUSTOMERS (NAME, CODE, COMPANY_ID, CITY) VALUES ('Acme', 'ACME', 1, 'Springfield')",
    "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, STATUS, SUBACCOUNT_ID)"
    " VALUES (1, 45700.5, 'Sale', 1, (SELECT ID FROM AE_PERSONS WHERE CODE = 'ACME'))",
    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID)"
    " VALUES (1, 1, 50000, (SELECT ID FROM AE_PERSONS WHERE CODE = 'ACME'))",
    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) VALUES (1, 2, 50000)",
    "INSERT INTO DE_ITEMS (NUMBER, COMPANY_ID) VALUES ('W-1', 1)",
    "INSERT INTO DE_MEASURABLE_ITEMS (ITEM_ID) VALUES ((SELECT MAX(ID) FROM DE_ITEMS))",
    "INSERT INTO DE_INVENTORY_ITEMS (MEASURABLE_ITEM_ID) VALUES ((SELECT MAX(ID) FROM DE_MEASURABLE_ITEMS))",
    "INSERT INTO DE_BRANCH_INVENTORY_ITEMS (INVENTORY_ITEM_ID, QTY_ON_HAND) VALUES ((SELECT MAX(ID) FROM DE_INVENTORY_ITEMS), 10)",
};

// A database on the test cluster built as the server's creation builds it (one
// transaction: PrepareDatabase, CreateTables, CompleteTables), and an embedded one beside
// it, both with the small company.
class PgSchemaTest : public ::testing::Test {
protected:
    // Runs once for all tests of the suite. Without a test cluster it leaves everything else
    // unset, and after a failed build it stops before Embedded is made; SetUp turns the first
    // state into a skip and the second into a failure.
    static void SetUpTestSuite()
    {
        Server = lw::test::PgTestServer::FromEnvironment();
        if (!Server)
            return;
        auto catalog = std::make_shared<db::ProcCatalog>();
        RegisterProcedures(*catalog);
        Driver = std::make_shared<db::pg::PgDriver>(catalog);
        // PostgreSQL can't drop the database a session is connected to, so creating and dropping
        // go through a session on another one, "postgres".
        Admin = Native(QStringLiteral("postgres"));
        // The process id keeps runs that share a cluster at the same time from dropping each
        // other's databases.
        Name = QStringLiteral("lw_pgschema_%1").arg(QCoreApplication::applicationPid());
        // The base books need no filling inside the build, so `fill` does nothing here. The demo
        // tests pass AddDemoData in its place.
        Pg = Build(Name, [](db::Connection&) {}, BuildError);
        if (!BuildError.isEmpty())
            return;
        Embedded = EmbeddedBooks();
        // The order within Company is fixed: the journal lines name entry 1 and accounts 1 and 2
        // outright, and look the customer up by its code. Both databases must therefore number
        // these first rows alike.
        for (db::Connection* connection : {Pg.get(), Embedded.get()})
            for (const char* sql : Company)
                lw::test::Exec(*connection, QString::fromLatin1(sql));
    }

    // A new database `name`, its tables built and `fill` run in the same transaction;
    // `error` tells what failed, and where.
    static std::unique_ptr<db::Connection> Build(const QString& name, const std::function<void(db::Connection&)>& fill,
                                                 QString& error)
    {
        // A database of this name may be left from an earlier run that had the same process id, so
        // it goes first. Both statements run outside a transaction, which PostgreSQL requires for
        // them.
        Admin->RunNative(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        Admin->RunNative(QStringLiteral("CREATE DATABASE %1").arg(name));
        auto connection = std::make_unique<db::Connection>(Driver);
        connection->Open(Params(name));
        // The trace is on only while building, so that a failure can name the statement it stopped
        // at.
        connection->SetTraceEnabled(true);
        // Only failures from here on end up in `error`. One in creating or opening the database
        // leaves Build as an exception.
        try {
            connection->BeginTrans();
            PrepareDatabase(*connection);
            CreateTables(*connection);
            CompleteTables(*connection);
            // `fill` comes after CompleteTables, so its rows are written with the finished tables
            // and triggers in place, and before the commit, so tables and rows appear together or
            // not at all.
            fill(*connection);
            connection->CommitTrans();
        } catch (const Exception& e) {
            // The trace is empty when the failure came before the first traced statement, and
            // last() must not be called on an empty list. Text and ProcName are simply joined, so
            // whichever is filled shows.
            const db::TraceEntry last = connection->Trace().isEmpty() ? db::TraceEntry() : connection->Trace().last();
            error = e.Message() + QStringLiteral("\n  at: ") + last.Text + last.ProcName;
        }
        connection->SetTraceEnabled(false);
        connection->ClearTrace();
        // The connection is returned after a failure too, with its transaction never committed.
        // Callers look at `error` before they use it.
        return connection;
    }

    static void TearDownTestSuite()
    {
        // The connections close before the drop, since PostgreSQL refuses to drop a database in
        // use. FORCE ends any session still attached to it.
        Embedded.reset();
        Pg.reset();
        // Admin is null when no cluster was found, and then there is no database to remove.
        if (Admin)
            Admin->RunNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Name));
        Admin.reset();
        Driver.reset();
    }

    void SetUp() override
    {
        // A missing cluster skips the test, while a cluster on which the schema didn't build fails
        // it, so a broken schema can't pass as a missing server.
        if (!Server)
            GTEST_SKIP() << "no PostgreSQL test cluster";
        ASSERT_TRUE(BuildError.isEmpty()) << BuildError.toStdString();
    }

    static db::ConnectionParams Params(const QString& database)
    {
        // Reads Server without a test, so it may be called only after SetUpTestSuite has found a
        // cluster.
        db::ConnectionParams p;
        p.Server = Server->ServerName();
        p.Database = database;
        p.UserName = Server->User;
        p.Password = Server->Password;
        return p;
    }

    static std::unique_ptr<db::pg::PgSession> Native(const QString& database)
    {
        // The cast is unchecked: it holds because Driver is a PgDriver, whose sessions are
        // PgSession objects. release() hands ownership over to the returned pointer, so the
        // session is freed once.
        std::unique_ptr<db::Session> s = Driver->Connect(Params(database));
        return std::unique_ptr<db::pg::PgSession>(static_cast<db::pg::PgSession*>(s.release()));
    }

    static void ExpectSameOutcome(const char* name, const QStringList& writes, const QStringList& checks)
    {
        // The embedded server's answer is the expected one. This proves that both agree, not that
        // the answer is a certain value, so a write both refuse with the same text passes. A
        // difference doesn't stop the test, and the remaining cases still run.
        const QString embedded = Outcome(*Embedded, writes, checks);
        const QString pg = Outcome(*Pg, writes, checks);
        EXPECT_EQ(pg.toStdString(), embedded.toStdString()) << name;
    }

    // Unset means no cluster, and then the members below stay null or empty.
    static inline std::optional<lw::test::PgTestServer> Server;
    static inline std::shared_ptr<db::pg::PgDriver> Driver;
    static inline QString Name;
    static inline std::unique_ptr<db::pg::PgSession> Admin;
    // Shared by all tests of the suite, as Embedded is, so a test that writes rows here must roll
    // them back.
    static inline std::unique_ptr<db::Connection> Pg;
    // Empty means the build succeeded; otherwise it holds the message and the statement from
    // Build.
    static inline QString BuildError;
    static inline std::unique_ptr<db::Connection> Embedded;
};

// USE_CREDIT_LOCK is written as Null on purpose: the checks read back what the column holds
// instead. The address columns belong to another table, which the view's trigger has to fill.
const QString NewCustomer = QStringLiteral(
    "INSERT INTO V_CUSTOMERS (NAME, CODE, COMPANY_ID, ADDRESS, CITY, STATUS, USE_CREDIT_LOCK)"
    " VALUES ('Zed Test', 'ZED-1', 1, '1 Main St', 'Springfield', 1, NULL)");
// ENABLED is Null for the same reason, and no branch is given, so a BRANCH_ID read later must come
// from the triggers.
const QString NewEmployee = QStringLiteral(
    "INSERT INTO V_EMPLOYEES (NAME, FIRST_NAME, LAST_NAME, COMPANY_ID, ENABLED) VALUES ('Ann Test', 'Ann', 'Test', 1, NULL)");
// A subquery to place inside other statements. Finding Ann by name keeps the texts free of her
// key, which the two servers may number differently; NewEmployee has to be written first.
const QString Ann = QStringLiteral("(SELECT ID FROM AE_PERSONS WHERE NAME = 'Ann Test')");

TEST_F(PgSchemaTest, TriggersWriteAsOnTheEmbeddedServer)
{
    // The last column asks whether the view and the person row have the same key instead of
    // printing it, so the answer doesn't hang on the number either server handed out.
    const QString customer = QStringLiteral(
        "SELECT v.NAME, v.PERSON_TYPE, v.ACTIVE, v.STATUS, v.USE_CREDIT_LOCK, v.ADDRESS, v.CITY, v.ID = p.ID"
        " FROM V_CUSTOMERS v JOIN AE_PERSONS p ON p.CODE = v.CODE WHERE v.CODE = 'ZED-1'");
    // Counts the whole table, so an address row left behind by a delete, or one added twice, shows
    // as a different number.
    const QString addresses = QStringLiteral("SELECT COUNT(*) FROM DE_ADDRESSES");
    const QString employee = QStringLiteral("SELECT e.BRANCH_ID, e.ENABLED, e.IS_ADMIN FROM AE_EMPLOYEES e WHERE e.ID = %1").arg(Ann);
    const QString otherCompany = QStringLiteral("(SELECT MAX(ID) FROM COMPANY)");
    // Picks a customer that a journal line really names. With the small company this is Acme,
    // through the debit line.
    const QString lineCustomer = QStringLiteral("(SELECT MIN(SUBACCOUNT_ID) FROM AE_GJ_LINES WHERE SUBACCOUNT_ID IN (SELECT ID FROM AE_CUSTOMERS))");
    // Each case starts from the small company and writes in the order given. In the fiscal year
    // case the first delete names the earlier year and the second the later one, 45658 to 46022,
    // in which the entry of 45700.5 falls, so each meets a different bar. In the inventory case
    // the stock starts at 10 and the movement is 5 in and 2 out, a net 3.
    const struct {
        const char* name;
        QStringList writes;
        QStringList checks;
    } cases[] = {
        {"a customer through its view: both rows, the address row, the flag's default",
         {NewCustomer},
         {customer, addresses}},
        {"the view's update: the address row follows, STATUS is the active flag",
         {NewCustomer, QStringLiteral("UPDATE V_CUSTOMERS SET CITY = 'Shelbyville', STATUS = 0 WHERE CODE = 'ZED-1'")},
         {customer, addresses}},
        {"the view's update gives an address to a person without one",
         {QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, CODE, COMPANY_ID) VALUES ('Zed Test', 'ZED-1', 1)"),
          QStringLiteral("UPDATE V_CUSTOMERS SET CITY = 'Ogdenville' WHERE CODE = 'ZED-1'")},
         {customer, addresses}},
        {"the view's delete takes the customer, its address and its ship-tos",
         {NewCustomer,
          QStringLiteral("INSERT INTO V_SHIP_TOS (NAME, CODE, COMPANY_ID, CUSTOMER_ID)"
                         " VALUES ('Dock', 'ZED-S', 1, (SELECT ID FROM AE_PERSONS WHERE CODE = 'ZED-1'))"),
          QStringLiteral("DELETE FROM V_CUSTOMERS WHERE CODE = 'ZED-1'")},
         {QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE CODE IN ('ZED-1', 'ZED-S')"), addresses}},
        {"every other kind through its view",
         {QStringLiteral("INSERT INTO V_VENDORS (NAME, CODE, COMPANY_ID, PAYABLE_TO, STATUS) VALUES ('Vee', 'V-1', 1, 'Vee Inc', 0)"),
          QStringLiteral("INSERT INTO V_PAYEES (NAME, CODE, COMPANY_ID) VALUES ('Pay', 'P-1', 1)"),
          QStringLiteral("INSERT INTO V_SHIP_TOS (NAME, CODE, COMPANY_ID, CUSTOMER_ID, CITY)"
                         " VALUES ('Dock', 'S-1', 1, (SELECT ID FROM AE_PERSONS WHERE CODE = 'ACME'), 'Port')"),
          QStringLiteral("UPDATE V_PAYEES SET ACTIVE = 0, NAME = 'Payee' WHERE CODE = 'P-1'"),
          QStringLiteral("UPDATE V_VENDORS SET PAYABLE_TO = 'Vee Ltd', STATUS = 1 WHERE CODE = 'V-1'")},
         {QStringLiteral("SELECT p.CODE, p.PERSON_TYPE, p.NAME, p.ACTIVE, a.CITY FROM AE_PERSONS p"
                         " LEFT JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID WHERE p.CODE IN ('V-1', 'P-1', 'S-1') ORDER BY p.CODE"),
          QStringLiteral("SELECT v.PAYABLE_TO, (SELECT COUNT(*) FROM AE_PAYEES), s.CUSTOMER_ID = c.ID FROM AE_VENDORS v, AE_SHIP_TOS s,"
                         " AE_PERSONS c WHERE c.CODE = 'ACME'")}},
        {"a kind saved after its person row completes it under the same key; a new key comes after every key written",
         {QStringLiteral("INSERT INTO AE_PERSONS (ID, NAME, PERSON_TYPE) VALUES (500, 'Part', 'C')"),
          QStringLiteral("INSERT INTO V_CUSTOMERS (ID, NAME, CODE, COMPANY_ID, CITY) VALUES (500, 'Whole', 'W-1', 1, 'Town')"),
          QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, CODE, COMPANY_ID) VALUES ('After', 'A-1', 1)")},
         {QStringLiteral("SELECT ID, NAME, CODE, ACTIVE, CITY FROM V_CUSTOMERS WHERE ID = 500"),
          QStringLiteral("SELECT CASE WHEN ID > 500 THEN 'after' ELSE 'before' END AS K FROM AE_PERSONS WHERE CODE = 'A-1'")}},
        {"a person the journal names keeps its kind's row",
         {QStringLiteral("DELETE FROM AE_CUSTOMERS WHERE ID = %1").arg(lineCustomer)},
         {QStringLiteral("SELECT COUNT(*) FROM AE_CUSTOMERS")}},
        {"an employee takes its company as branch and follows it; ENABLED's default",
         {NewEmployee, QStringLiteral("UPDATE AE_PERSONS SET COMPANY_ID = %1 WHERE ID = %2").arg(otherCompany, Ann)},
         {employee}},
        {"the administrators' group sets and clears IS_ADMIN",
         {NewEmployee, QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) VALUES (%1, 1)").arg(Ann)},
         {employee}},
        {"leaving the administrators' group",
         {NewEmployee, QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) VALUES (%1, 1)").arg(Ann),
          QStringLiteral("DELETE FROM AE_SE_EMPLOYEE_GROUPS WHERE EMPLOYEE_ID = %1").arg(Ann)},
         {employee}},
        {"only the admin login is employee 1; IS_NT_USER's default",
         {NewEmployee, QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES ('admin2', 1)"),
          QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES ('ADMIN', %1)").arg(Ann),
          QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID, IS_NT_USER) VALUES ('ann', %1, NULL)").arg(Ann),
          QStringLiteral("UPDATE AE_SE_LOGINS SET LOGIN_NAME = 'Admin' WHERE EMPLOYEE_ID = 1")},
         {QStringLiteral("SELECT LOGIN_NAME, IS_NT_USER FROM AE_SE_LOGINS WHERE EMPLOYEE_ID IN (1, %1) ORDER BY EMPLOYEE_ID").arg(Ann)}},
        {"a Null written takes the column's default",
         {QStringLiteral("UPDATE COMPANY SET STATUS = NULL"), QStringLiteral("UPDATE AE_CUSTOMERS SET PO_REQUIRED = NULL"),
          QStringLiteral("INSERT INTO COMPANY (NAME, STATUS) VALUES ('Third', NULL)")},
         {QStringLiteral("SELECT COUNT(*), MIN(STATUS), MAX(STATUS) FROM COMPANY"),
          QStringLiteral("SELECT COUNT(*), MAX(PO_REQUIRED) FROM AE_CUSTOMERS")}},
        {"a column without ON CONFLICT REPLACE refuses a Null",
         {QStringLiteral("UPDATE AE_SE_GROUP_RIGHTS SET ALLOWED = NULL")},
         {QStringLiteral("SELECT COUNT(*) FROM AE_SE_GROUP_RIGHTS WHERE ALLOWED IS NULL")}},
        {"only the last fiscal year without entries goes",
         {QStringLiteral("DELETE FROM AE_FISCAL_YEARS WHERE ID = (SELECT MIN(ID) FROM AE_FISCAL_YEARS)"),
          QStringLiteral("DELETE FROM AE_FISCAL_YEARS WHERE ID = (SELECT MAX(ID) FROM AE_FISCAL_YEARS)")},
         {QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_YEARS")}},
        {"the inventory journal moves the stock on hand",
         {QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID)"
                         " VALUES (46000, 5, 2, (SELECT MIN(ID) FROM DE_BRANCH_INVENTORY_ITEMS))")},
         {QStringLiteral("SELECT CAST(QTY_ON_HAND AS INTEGER) AS Q FROM DE_BRANCH_INVENTORY_ITEMS ORDER BY ID")}},
    };
    for (const auto& c : cases)
        ExpectSameOutcome(c.name, c.writes, c.checks);
}

// The object model's insert through a person view answers the person's new key.
TEST_F(PgSchemaTest, AViewInsertAnswersThePersonsKey)
{
    for (db::Connection* connection : {Pg.get(), Embedded.get()}) {
        connection->BeginTrans();
        // Both statements go in one text, so the key is asked for in the scope of the insert. The
        // view's trigger writes several rows in different tables, and the answer must be the
        // person's key, not that of a row written beside it, such as the address.
        const Variant key = lw::test::Scalar(*connection, NewCustomer + QStringLiteral("; SELECT SCOPE_IDENTITY()"));
        EXPECT_FALSE(key.IsNull());
        // The key is looked up through both tables, so the test also fails when the person row was
        // written but the customer row under the same key was not.
        EXPECT_EQ(key.ToInt64(), lw::test::Scalar(*connection, QStringLiteral("SELECT ID FROM AE_CUSTOMERS WHERE ID ="
                                                                               " (SELECT ID FROM AE_PERSONS WHERE CODE = 'ZED-1')")).ToInt64());
        connection->RollbackTrans();
    }
}

// The balance check reads what the triggers keep: an entry put out of balance, a line
// moved to an inactive account, the entry voided.
TEST_F(PgSchemaTest, KeptTotalsFollowThePostings)
{
    // These subqueries are resolved when each statement runs, not here. That fixes the order in
    // the lists below: once the account is inactive or the entry voided, the same text would find
    // another row or none.
    const QString entry = QStringLiteral("(SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE STATUS = 1)");
    const QString account = QStringLiteral("(SELECT MIN(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS WHERE STATUS = 1)");
    // BALANCE is cast to an integer so that the comparison is about the number kept, not about how
    // each server's reader types a money column.
    const QStringList kept = {QStringLiteral("SELECT OPERATION_ID, CAST(BALANCE AS INTEGER) AS B FROM AE_GJ_UNBALANCED ORDER BY OPERATION_ID"),
                              QStringLiteral("SELECT LINE_COUNT FROM AE_GJ_INACTIVE_LINES")};
    // The amount serves as the line's mark as well. The company's own lines carry 50000, so DEBIT
    // = 1250000 finds this line alone in the statements that change or delete it.
    const QString unbalance = QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES (%1, %2, 1250000)").arg(entry, account);
    const QString inactive = QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT_ID = %1").arg(account);
    ExpectSameOutcome("a line out of balance", {unbalance}, kept);
    ExpectSameOutcome("its account made inactive", {unbalance, inactive}, kept);
    // The line stays and only its amount falls, from 1250000 to 10000, so the kept balance has to
    // move by the difference and the entry is still out of balance.
    ExpectSameOutcome("the line's amount changed", {unbalance, QStringLiteral("UPDATE AE_GJ_LINES SET DEBIT = 10000 WHERE DEBIT = 1250000")}, kept);
    ExpectSameOutcome("the entry voided", {unbalance, inactive, QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = 0 WHERE ID = %1").arg(entry)}, kept);
    ExpectSameOutcome("the line deleted", {unbalance, QStringLiteral("DELETE FROM AE_GJ_LINES WHERE DEBIT = 1250000")}, kept);
    // The header's delete has to take the lines along, and both kept tables must then forget them,
    // the inactive line included.
    ExpectSameOutcome("the entry deleted with its lines", {unbalance, inactive, QStringLiteral("DELETE FROM AE_GJ_HEADERS WHERE ID = %1").arg(entry)}, kept);
    // Here the account is inactive from its insert on, and the line comes to it afterwards; above,
    // the line was there first and the account changed. The count must follow from either side.
    ExpectSameOutcome("a new inactive account, then live", {QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, STATUS)"
                                                                        " VALUES ('1001', 'Petty', (SELECT MIN(TYPE) FROM ACCOUNT_TYPE), 'D', 0)"),
                                                         QStringLiteral("UPDATE AE_GJ_LINES SET ACCOUNT_ID = (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1001')"
                                                                        " WHERE CREDIT IS NULL")},
                      kept);
    // The check's answer on the server itself, after the procedure's own reading.
    Pg->BeginTrans();
    // The books balance at this point: 50000 in debit against 50000 in credit. The call is made
    // before the extra line so that the 3 below is known to come from that line.
    EXPECT_EQ(lw::test::CallProc(*Pg, QStringLiteral("ae_balance_check"), {}).ToInt(), 0);
    lw::test::Exec(*Pg, unbalance);
    EXPECT_EQ(lw::test::CallProc(*Pg, QStringLiteral("ae_balance_check"), {}).ToInt(), 3);
    Pg->RollbackTrans();
    // Checked after the rollback: the shared books must be whole again for the tests that follow.
    EXPECT_TRUE(lw::test::BooksAgree(*Pg));
}

TEST_F(PgSchemaTest, MoneySumAddsExactlyAndRefusesATotalOutOfRange)
{
    // The total as text: what the server computed, whatever type the reader gives it.
    const QString values = QStringLiteral(
        "SELECT CAST(MONEY_SUM(x) AS VARCHAR(30)) AS T FROM (SELECT %1 AS x UNION ALL SELECT %2 UNION ALL SELECT %3) t");
    // The sum is 9223372036854775808, one more than a signed 64-bit integer holds. It is kept
    // apart from the cases because the error test below uses it again.
    const QString tooLarge = values.arg(QStringLiteral("9223372036854775807"), QStringLiteral("1"), QStringLiteral("0"));
    // The fourth case passes the upper limit after its second value and ends at
    // 9223372036854775807 again, so the aggregate may judge only the final total and needs a wider
    // running sum than 64 bits. The last one adds up to -9223372036854775809, one below the lowest
    // value. No rows and only Nulls are separate cases, since an aggregate can treat them
    // differently.
    const struct {
        const char* name;
        QString sql;
    } cases[] = {
        {"the journal's debits", QStringLiteral("SELECT MONEY_SUM(DEBIT) AS D, MONEY_SUM(CREDIT) AS C FROM AE_GJ_LINES")},
        {"no rows", QStringLiteral("SELECT MONEY_SUM(DEBIT) AS D FROM AE_GJ_LINES WHERE 1 = 0")},
        {"Nulls only", values.arg(QStringLiteral("CAST(NULL AS MONEY)"), QStringLiteral("NULL"), QStringLiteral("NULL"))},
        {"beyond the range on the way, back inside at the end",
         values.arg(QStringLiteral("9223372036854775807"), QStringLiteral("1"), QStringLiteral("-1"))},
        {"a total above the range", tooLarge},
        {"a total below the range", values.arg(QStringLiteral("-9223372036854775807"), QStringLiteral("-1"), QStringLiteral("-1"))},
    };
    for (const auto& c : cases)
        ExpectSameOutcome(c.name, {}, {c.sql});
    // The same error on both, nothing else in it.
    const auto error = [&](db::Connection& connection) {
        connection.BeginTrans();
        // Stays as it is only when no error was thrown, so a server that adds up the total differs
        // from one that refuses it.
        std::string answer = "answered";
        try {
            lw::test::Scalar(connection, tooLarge);
        } catch (const db::DatabaseError& e) {
            // Outcome compares at most the message. This adds the SQL state and native error
            // number, which programs test for, of the first error in the list.
            answer = e.Errors().isEmpty() ? "no error" : QStringLiteral("%1 %2 %3").arg(e.Errors().first().SqlState).arg(e.Errors().first().NativeError).arg(e.Message()).toStdString();
        }
        connection.RollbackTrans();
        return answer;
    };
    EXPECT_EQ(error(*Pg), error(*Embedded));
}

TEST_F(PgSchemaTest, DataVersionAdvancesWithAClassMetadataWriteOnly)
{
    const QString version = QStringLiteral("SELECT CAST(VERSION AS INTEGER) FROM LW_DATA_VERSION");
    Pg->BeginTrans();
    const int64_t before = lw::test::Scalar(*Pg, version).ToInt64();
    // Sets each name to itself, so the data stays the same but the write is real and its triggers
    // run. The version must not move, or ordinary work would empty the caches that depend on it.
    lw::test::Exec(*Pg, QStringLiteral("UPDATE AE_PERSONS SET NAME = NAME"));
    EXPECT_EQ(lw::test::Scalar(*Pg, version).ToInt64(), before) << "not a class-metadata table";
    for (const char* table : ClassMetadataTables()) {
        // Read again for each table, because the write before it has already moved the count.
        const int64_t was = lw::test::Scalar(*Pg, version).ToInt64();
        // The condition matches no row, so a row-level trigger would never fire. Only a trigger
        // for the whole statement can move the count here, and the data stays untouched.
        lw::test::Exec(*Pg, QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(QLatin1String(table)));
        // Asks only for a higher number, not for exactly one more, so a table may advance the
        // count by more than one step.
        EXPECT_GT(lw::test::Scalar(*Pg, version).ToInt64(), was) << table;
    }
    // The advances made above are undone, so the second half starts from the committed count.
    Pg->RollbackTrans();
    // Another connection sees the count move when the write commits, as the procedures'
    // caches read it (the session's data version).
    db::Connection other(Driver);
    other.Open(Params(Name));
    // `other` opens no transaction, so each of its reads sees what is committed at that moment.
    // Inside a longer transaction its view of the data could stay fixed.
    const int64_t seen = lw::test::Scalar(other, version).ToInt64();
    std::unique_ptr<db::pg::PgSession> session = Native(Name);
    const int64_t sessionSeen = session->DataVersion();
    Pg->BeginTrans();
    // Unlike the writes of the other tests on the shared books, this one is committed, as other
    // sessions can't see it otherwise. It sets the text to itself, so the rows read the same
    // afterwards and only the version has moved.
    lw::test::Exec(*Pg, QStringLiteral("UPDATE AE_BS_CLASSES SET DESCRIPTION = DESCRIPTION WHERE ID = 1"));
    EXPECT_EQ(lw::test::Scalar(other, version).ToInt64(), seen) << "not yet committed";
    Pg->CommitTrans();
    EXPECT_GT(lw::test::Scalar(other, version).ToInt64(), seen);
    // DataVersion() is read on a third session that took no part in the write, so the change has
    // to reach it through the database.
    EXPECT_GT(session->DataVersion(), sessionSeen);
}

// The demo company, written by the program's procedures on the tables and triggers
// built here, in the creation's one transaction.
TEST_F(PgSchemaTest, BuildsTheDemo)
{
    QString error;
    // A database of its own, so the demo's rows never mix with the small company and it can be
    // dropped at the end of the test.
    const QString name = Name + QStringLiteral("_demo");
    std::unique_ptr<db::Connection> demo = Build(name, AddDemoData, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // After a failed build the transaction was never committed, and asking about the books would
    // only bury the first error under a second.
    if (error.isEmpty()) {
        EXPECT_TRUE(lw::test::BooksAgree(*demo));
    }
    // The connection has to go before the drop, for which its database must not be in use.
    demo.reset();
    Admin->RunNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// Every report source answers the demo's books alike on both servers: the figures, dates and
// flags of each row (the moment a row was written aside).
TEST_F(PgSchemaTest, ReportsOfTheDemoAgreeWithTheEmbeddedServer)
{
    QString error;
    const QString name = Name + QStringLiteral("_reports");
    std::unique_ptr<db::Connection> pg = Build(name, AddDemoData, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // New embedded books are needed: the shared ones hold the small company, whose rows would
    // appear in the reports beside the demo's.
    std::unique_ptr<db::Connection> embedded = EmbeddedBooks();
    embedded->BeginTrans();
    AddDemoData(*embedded);
    embedded->CommitTrans();

    // Serves only to list the procedures and their parameters; the calls themselves go through
    // each connection.
    db::ProcCatalog catalog;
    RegisterProcedures(catalog);
    // The serial number of today's midnight; the fraction of a date value is its time of day.
    const double today = DateToSerial(QDate::currentDate());
    const auto answer = [&](db::Connection& connection, const QString& proc) {
        lw::test::ProcArgs args;
        // They must outlive the OpenProc call, so the vector stands outside the loops that fill it
        // and read it.
        QVector<QByteArray> names;   // the args keep pointers to these
        // Only parameters without a default get an argument. mid(1) takes off the first character
        // of the declared name, since the arguments are passed without it, as "KeyID" is further
        // down.
        for (const db::ParamDef& param : catalog.Find(proc)->Params)
            if (!param.HasDefault)
                names << param.Name.mid(1).toLatin1();
        // A name ending in "_id" gets the key 1 and every other one the text "ALL". A new report
        // whose required parameter takes neither may be refused on both servers and then compares
        // little more than the refusals.
        for (const QByteArray& param : names)
            args.append({param.constData(), param.endsWith("_id") ? Variant(1) : Variant(QStringLiteral("ALL"))});
        QStringList rows;
        try {
            for (db::RecordSetPtr set = lw::test::OpenProc(connection, proc, args); !set->Eof(); set->Next()) {
                QStringList values;
                for (int i = 0; i < set->FieldCount(); ++i) {
                    const Variant v = set->Fields(i).Value();
                    // Hides only moments strictly inside today. If today is 46000, then 46000.25
                    // reads "(now)" while 46000 itself, a plain date, is still compared. Without
                    // this the two builds, made one after the other, would differ by their clock.
                    const bool written = v.Type() == VarType::Date && v.ToDate() > today && v.ToDate() < today + 1;
                    values << (written ? QStringLiteral("(now)") : v.IsNull() ? QStringLiteral("-") : v.ToString());
                }
                rows << values.join(QLatin1Char('|'));
            }
        } catch (const Exception& e) {
            // The rows read before the failure stay in the answer, so a report that breaks off at
            // a different row on each server counts as a difference.
            rows << QStringLiteral("refused: ") + e.Message();
        }
        return rows.join(QLatin1Char('\n')).toStdString();
    };
    int reports = 0;
    for (const QString& proc : catalog.Names())
        if (proc.startsWith(QLatin1String("de_report_"))) {
            ++reports;
            EXPECT_EQ(answer(*pg, proc), answer(*embedded, proc)) << proc.toStdString();
        }
    // Keeps the loop from passing without having compared anything, as it would if the names'
    // prefix changed or the catalog came back short.
    EXPECT_GE(reports, 60);
    pg.reset();
    Admin->RunNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// A trigger added to the embedded schema without its PostgreSQL form fails here.
TEST_F(PgSchemaTest, EveryEmbeddedTriggerHasItsPostgreSqlOne)
{
    // The temporary session lives until the end of this statement, long enough for the list to be
    // copied out of it.
    const QStringList onPg = Native(Name)->Triggers();
    const QString embedded = Rows(*Embedded, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
    QStringList missing;
    // The comparison goes one way: a trigger that exists only on PostgreSQL is no failure. Names
    // are matched in upper case, so Triggers() has to give them so.
    for (const QString& name : embedded.split(QStringLiteral("; ")))
        if (!onPg.contains(name.toUpper()))
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    // Splitting an empty answer still gives one empty name, so the count is what shows that the
    // embedded triggers were really listed.
    EXPECT_GE(embedded.split(QStringLiteral("; ")).size(), 38);
}

// The references added after the tables are those the embedded server keeps inline.
TEST_F(PgSchemaTest, LaterReferencesAreTheEmbeddedOnes)
{
    // A set, because a table with several later references would otherwise be compared once for
    // each of them.
    QSet<QString> tables;
    for (const LaterReference& r : LaterReferences())
        tables << QLatin1String(r.Table);
    for (const QString& table : tables) {
        // Takes all foreign keys of the table, not just the listed ones, so a reference made twice
        // or lost shows too. The list is sorted because the servers need not report keys in the
        // same order.
        const auto references = [&](db::Connection& connection) {
            QStringList list;
            for (const db::ForeignKeyInfo& k : connection.ForeignKeys(table))
                list << QStringLiteral("%1>%2.%3").arg(k.Column.toUpper(), k.Table.toUpper(), k.To.toUpper());
            list.sort();
            return list.join(QLatin1Char(' ')).toStdString();
        };
        EXPECT_EQ(references(*Pg), references(*Embedded)) << table.toStdString();
    }
}

// Every column of every table reads with the type its declaration gives on the embedded
// server (money and BIGINT, dates and floats, flags and small integers share a base type on
// PostgreSQL), and stored values read back as the same typed values.
TEST_F(PgSchemaTest, EveryDeclaredTypeReadsAsOnTheEmbeddedServer)
{
    // Each column as NAME:type, a limited text with its size (NAME:9/40).
    const auto types = [](db::Connection& connection, const QString& table) {
        // The list isn't sorted: the columns must also come in the same order on both servers.
        QStringList list;
        // No rows are needed, since the fields describe themselves even when the set is empty.
        db::RecordSetPtr set = lw::test::Open(connection, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        for (int i = 0; i < set->FieldCount(); ++i) {
            const db::Field& f = set->Fields(i);
            list << QStringLiteral("%1:%2").arg(f.Name().toUpper()).arg(int(f.Type()))
                        + (f.Type() == db::FieldType::String ? QStringLiteral("/%1").arg(f.Size()) : QString());
        }
        return list;
    };
    const auto names = [](const char* type) {
        // SQLite reserves names that begin with "sqlite" for its own tables, which PostgreSQL
        // doesn't have.
        return Rows(*Embedded, QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' AND name NOT LIKE 'sqlite%'"
                                              " ORDER BY name").arg(QLatin1String(type)))
            .split(QStringLiteral("; "));
    };
    const QStringList tables = names("table");
    // A lower limit, so an empty or shortened list can't make the loop pass unnoticed.
    EXPECT_GE(tables.size(), 50);
    for (const QString& table : tables) {
        QStringList embedded = types(*Embedded, table);
        // A custom field's value is a blob that keeps any value on the embedded server; the
        // other server keeps its text, read untyped as the blob's value reads.
        if (table == QLatin1String("DE_CUSTOM_FIELD_VALUES"))
            embedded.replaceInStrings(QStringLiteral("FIELD_VALUE:11"), QStringLiteral("FIELD_VALUE:0"));
        EXPECT_EQ(types(*Pg, table).join(QLatin1Char(' ')).toStdString(), embedded.join(QLatin1Char(' ')).toStdString())
            << table.toStdString();
    }
    // A view's column reads as the table column of its name it shows. A computed one has no
    // declaration on the embedded server, and a renamed text reads as a text of no size here.
    const QStringList views = names("view");
    EXPECT_GE(views.size(), 15);
    int renamed = 0;
    for (const QString& view : views) {
        QStringList pg = types(*Pg, view);
        const QStringList embedded = types(*Embedded, view);
        // The shorter length keeps the index valid in both lists. If the numbers of columns
        // differ, the joined texts below still differ and the view fails.
        for (int i = 0; i < std::min(pg.size(), embedded.size()); ++i) {
            // For example "NAME:9/40" on the embedded server and "NAME:10" here count as the same
            // text column that has lost its size. The name before the colon must still match.
            const bool text = embedded[i].contains(QLatin1String(":9/"))
                              && pg[i] == embedded[i].section(QLatin1Char(':'), 0, 0) + QLatin1String(":10");
            renamed += text ? 1 : 0;
            // The accepted entries are overwritten with the embedded ones, so the whole view can
            // be compared as one text. ":0" at the end means a column without a declared type
            // there; it doesn't match ":10", where the colon stands before the 1.
            if (text || embedded[i].endsWith(QLatin1String(":0")))
                pg[i] = embedded[i];
        }
        EXPECT_EQ(pg.join(QLatin1Char(' ')).toStdString(), embedded.join(QLatin1Char(' ')).toStdString()) << view.toStdString();
    }
    // The allowance is for views that rename a text. The limit stops it from hiding a type mapping
    // that loses the size of many more columns.
    EXPECT_LE(renamed, 14) << "texts of views read without their size";

    // Each value with its type: a Currency reads "1/2.5", a double "3/2.5".
    const auto typed = [](db::Connection& connection, const QString& write, const QString& read) {
        // The write and the read share one transaction that is rolled back, so entry 99 leaves no
        // trace in the shared books.
        connection.BeginTrans();
        if (!write.isEmpty())
            lw::test::Exec(connection, write);
        QStringList values;
        for (db::RecordSetPtr set = lw::test::Open(connection, read); !set->Eof(); set->Next())
            for (int i = 0; i < set->FieldCount(); ++i)
                values << QStringLiteral("%1/%2").arg(int(set->Fields(i).Value().Type())).arg(set->Fields(i).Value().ToString());
        connection.RollbackTrans();
        return values.join(QLatin1Char(' ')).toStdString();
    };
    // The first case needs a write because the balanced company leaves no row there to read;
    // stored as 25000, it reads as the Currency 2.5. The others read the company's own rows. In
    // the last, an aggregate has no declared column to take its type from, so the casts name it.
    const struct {
        const char* Write;
        const char* Read;
    } cases[] = {
        {"INSERT INTO AE_GJ_UNBALANCED (OPERATION_ID, BALANCE) VALUES (99, 25000)", "SELECT BALANCE FROM AE_GJ_UNBALANCED WHERE OPERATION_ID = 99"},
        {"", "SELECT QTY_ON_HAND FROM DE_BRANCH_INVENTORY_ITEMS"},
        {"", "SELECT ENTRY_DATE, STATUS FROM AE_GJ_HEADERS"},
        {"", "SELECT DEBIT, CREDIT, ACCOUNT_ID FROM AE_GJ_LINES ORDER BY ACCOUNT_ID"},
        {"", "SELECT OPEN_BALANCE_REQUIRED, PLUS_SIDE FROM CHART_OF_ACCOUNTS ORDER BY ACCOUNT"},
        {"", "SELECT CAST(SUM(DEBIT) AS MONEY) AS TOTAL, CAST(MAX(ENTRY_DATE) AS DATETIME) AS LAST FROM AE_GJ_LINES, AE_GJ_HEADERS"},
    };
    for (const auto& c : cases) {
        const std::string embedded = typed(*Embedded, QString::fromLatin1(c.Write), QString::fromLatin1(c.Read));
        // With no rows on either server, two empty texts would be equal and the case would prove
        // nothing.
        EXPECT_FALSE(embedded.empty()) << c.Read;
        EXPECT_EQ(typed(*Pg, QString::fromLatin1(c.Write), QString::fromLatin1(c.Read)), embedded) << c.Read;
    }
}

// Procedures whose texts only the embedded server took (a truth value compared with an
// integer) answer there and here alike.
TEST_F(PgSchemaTest, ProceduresTheProgramStartsWithAnswerAsOnTheEmbeddedServer)
{
    // The probe rows are found again by name, so no generated key appears in the texts. The values
    // 'large' and 42 go into one column, so a text and a number both have to survive the way
    // through it.
    const auto answers = [](db::Connection& connection) {
        connection.BeginTrans();
        for (const char* sql :
             {"INSERT INTO AE_RG_KEYS (KEY_NAME) VALUES ('Probe')",
              "INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE) SELECT ID, 'Size', 'large' FROM AE_RG_KEYS WHERE KEY_NAME = 'Probe'",
              "INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE) SELECT ID, 'Count', 42 FROM AE_RG_KEYS WHERE KEY_NAME = 'Probe'",
              "INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Probe group')",
              "INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT G.ID, MIN(R.ID) FROM AE_SE_GROUPS G, AE_SE_RIGHTS R"
              " WHERE G.NAME = 'Probe group' GROUP BY G.ID",
              "INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT 77, ID FROM AE_SE_GROUPS WHERE NAME = 'Probe group'"})
            lw::test::Exec(connection, QString::fromLatin1(sql));
        const Variant key = lw::test::Scalar(connection, QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE KEY_NAME = 'Probe'"));
        // Picks the columns by name, so generated keys and other columns that may differ between
        // the servers stay out of the answer.
        const auto rows = [&](const QString& proc, const lw::test::ProcArgs& args, const QStringList& columns) {
            QStringList out;
            for (db::RecordSetPtr set = lw::test::OpenProc(connection, proc, args); !set->Eof(); set->Next()) {
                QStringList values;
                for (const QString& column : columns)
                    values << set->FieldByName(column).Value().ToString();
                out << values.join(QLatin1Char('|'));
            }
            return out.join(QStringLiteral("; "));
        };
        const QStringList rights = {QStringLiteral("NAME"), QStringLiteral("ALLOWED")};
        // Three lines: the registry values, the rights that are allowed, and for all rights only
        // the number of separators. That number is one less than the number of rows, so 4 rows
        // count as 3, and an empty list counts as 0.
        const QString out = rows(QStringLiteral("ae_rg_RegEnumValues"), {{"KeyID", key}}, {QStringLiteral("NAME"), QStringLiteral("DATA_VALUE")})
                            + QStringLiteral("\n") + rows(QStringLiteral("ae_se_get_user_group_effective_rights"), {{"sec_id", 77}, {"allow_only", 1}}, rights)
                            + QStringLiteral("\n") + QString::number(rows(QStringLiteral("ae_se_get_user_group_effective_rights"), {{"sec_id", 77}, {"allow_only", 0}}, rights).count(QLatin1Char(';')));
        connection.RollbackTrans();
        return out.toStdString();
    };
    const std::string embedded = answers(*Embedded);
    // Fixes the embedded answer itself. Were both servers to return nothing, the comparison after
    // it would hold all the same.
    EXPECT_NE(embedded.find("Count|42; Size|large\n"), std::string::npos) << embedded;
    EXPECT_EQ(answers(*Pg), embedded);
}

// The lists of PgSchema agree with the embedded database's own texts: every column
// declared ON CONFLICT REPLACE, and every reference to a table made after its own.
TEST(PgSchemaListsTest, AgreeWithTheTables)
{
    // This test isn't part of the fixture and uses only the embedded database, so it runs without
    // a PostgreSQL cluster as well.
    const std::unique_ptr<db::Connection> db = EmbeddedBooks();
    QStringList declared;
    QStringList later;
    QHash<QString, int> order;
    // The tables come by rowid, which stands for the order they were made in; that order decides
    // what counts as a later table.
    const QString tables = Rows(*db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    for (const QString& row : tables.split(QStringLiteral("; "))) {
        const QString name = row.section(QLatin1Char('|'), 0, 0);
        // The size is read before the insert, so the first table gets 0, the next 1 and so on.
        order.insert(name.toUpper(), order.size());
        // Captures the word after an opening bracket or a comma as the column's name. The middle
        // part can't cross a comma, so the clause found belongs to that column: ", STATUS INTEGER
        // NOT NULL ON CONFLICT REPLACE" gives STATUS.
        static const QRegularExpression replace(QStringLiteral("[(,] *(\\w+) [^,]*?NOT NULL ON CONFLICT REPLACE"));
        // The section takes everything after the first '|', so the declaration stays whole even if
        // it holds that character itself.
        for (auto m = replace.globalMatch(row.section(QLatin1Char('|'), 1)); m.hasNext();)
            declared << name + QLatin1Char('.') + m.next().captured(1);
    }
    // A reference is later when its target's position is higher than its own table's: a table at 3
    // that names one at 7 is listed. A table naming itself has equal positions and isn't, and an
    // unknown target counts as -1, so it never is.
    for (auto it = order.cbegin(); it != order.cend(); ++it)
        for (const db::ForeignKeyInfo& k : db->ForeignKeys(it.key()))
            if (order.value(k.Table.toUpper(), -1) > it.value())
                later << it.key() + QLatin1Char('.') + k.Column.toUpper() + QStringLiteral(">") + k.Table.toUpper();
    QStringList listed;
    for (const NullTakesDefault& c : NullTakesDefaultColumns())
        listed << QLatin1String(c.Table) + QLatin1Char('.') + QLatin1String(c.Column);
    QStringList listedLater;
    for (const LaterReference& r : LaterReferences())
        listedLater << QLatin1String(r.Table) + QLatin1Char('.') + QLatin1String(r.Column) + QStringLiteral(">") + QLatin1String(r.Target);
    // The hash gives its tables in no fixed order and the lists of PgSchema follow their own, so
    // only sorted texts can be compared.
    for (QStringList* list : {&declared, &later, &listed, &listedLater})
        list->sort();
    // Equality works both ways: a column declared so but missing from the list fails, and so does
    // a listed one whose declaration has changed.
    EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), declared.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(listedLater.join(QLatin1Char(' ')).toStdString(), later.join(QLatin1Char(' ')).toStdString());
}

}  // namespace
}  // namespace lw::schema::pg
