#pragma once

#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/embedded/EmbeddedDriver.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace lw::test {

struct PgTestServer;

// SQL on any connection; ":Name" placeholders bind the values by position.
int64_t Exec(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
db::RecordSetPtr Open(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
// The first column of the first row; Null when there is no row.
Variant Scalar(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
// The first column of every row in the statement's order, Nulls left out, joined by
// `separator` as text (empty for no row): a list in one value on any server.
QString Joined(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {},
               const QString& separator = QStringLiteral(","));

// Every table's row count and a hash of its rows, one line a table: equal digests
// mean nothing changed.
QString Digest(db::Connection& connection);
// The database's table names, sorted.
QStringList TableNames(db::Connection& connection);
// The table's rows, each its values joined by '|' (Null as `nullText`, else as the value's
// text), sorted.
QStringList SortedRows(db::Connection& connection, const QString& table, const std::optional<QString>& nullText);
// Every entry balanced, no negative line, no line without its entry or account, and every
// posted control-account line a person's, so receivables and payables stay the sums of
// their persons' balances; and the balance check's kept totals agree with the journal.
bool BooksAgree(db::Connection& connection);
// Stock on the books: the inventory asset accounts' balance in live entries against the
// inventory journal's net cost (rows in add, rows out subtract) of its rows that belong to
// no entry or to a live one. Empty when they agree, else both figures.
QString StockOffTheBooks(db::Connection& connection);

// Registers `procedure` again so that its n-th call (counting from 1) raises
// "<procedure>: failed on purpose" and every other call runs the real one.
void FailAtCall(db::ProcCatalog& catalog, const QString& procedure, int n);
// Registers `procedure` again so that every call raises "<procedure>: failed on purpose".
void FailEveryCall(db::ProcCatalog& catalog, const QString& procedure);


// A procedure's arguments by parameter name, without the leading '@'.
using ProcArgs = QVector<std::pair<const char*, Variant>>;
// Calls `proc` on `connection` through the program's call path; answers its return value.
Variant CallProc(db::Connection& connection, const QString& proc, const ProcArgs& args);
// The record set `proc` answers on `connection`.
db::RecordSetPtr OpenProc(db::Connection& connection, const QString& proc, const ProcArgs& args);

// The running back end's procedures of the schema (the embedded server's, or those that run on
// PostgreSQL): a fresh catalogue a test may add to or replace procedures in.
std::shared_ptr<db::ProcCatalog> SchemaProcedures();

// A driver as the program's own: the routing driver, a folder's databases on the embedded server
// and a "pg:" server's on PostgreSQL, each with `catalog` (the schema's when null).
std::shared_ptr<db::Driver> ProgramDriver(std::shared_ptr<const db::ProcCatalog> catalog = {});

// Enters the database as the installation's in the machine hive under `installKey` (replacing
// what the key held), as the log-in dialog would store it.
void RegisterInstallation(const QString& installKey, const QString& server, const QString& database, const QString& login);

// Makes the server's folder and a demo database `templateName` in it with that administrator
// password, unless the database is there already. On a PostgreSQL run: the cluster's demo template.
void EnsureDemoTemplate(const QString& server, const QString& templateName, const QString& adminPassword);

// A fixture's demo template on its own test server and the numbered copies its tests take of it.
struct DemoCopies {
    QString Server;
    QString Template;
    QString Password;  // the template's administrator password on the embedded server
    QString Prefix;    // copies are named Prefix1, Prefix2, ...
    int Made = 0;

    void EnsureTemplate() const { EnsureDemoTemplate(Server, Template, Password); }
    QString NextName() { return Prefix + QString::number(++Made); }
    // The demo logins' password on the copies. A PostgreSQL login is a role of the whole cluster,
    // which tests in other processes log in as too: there every test gives it TestPassword.
    QString LoginPassword() const;
};

// One test's copy of a demo template, entered in the machine hive under `installKey` as the
// installation's database with the demo login as its user. On the embedded server a copy of the
// template's file named `name` on the fixture's server; on a PostgreSQL run a clone of the
// cluster's demo template, its demo logins given LoginPassword(), dropped with this object.
// Raises when the copy fails.
class DemoCopy {
public:
    DemoCopy(const DemoCopies& copies, const QString& name, const QString& installKey);
    ~DemoCopy();
    DemoCopy(const DemoCopy&) = delete;
    DemoCopy& operator=(const DemoCopy&) = delete;

    // The server as the program is given it, and the database's name on it.
    const QString& Server() const { return FServer; }
    const QString& Database() const { return FDatabase; }
    // A connection of the copy's owner under the demo login, through a driver with `catalog`
    // (the schema's when null). Close it before this object goes.
    std::unique_ptr<db::Connection> ConnectOwner(std::shared_ptr<const db::ProcCatalog> catalog = {}) const;

private:
    QString FServer;
    QString FDatabase;
    bool FClone = false;
};

// The password of the logins a TestDatabase makes.
inline constexpr const char* TestPassword = "test-database-secret";

// How a TestDatabase is made.
struct TestDatabaseOptions {
    bool Demo = false;        // the demo company and its "admin" login; else the empty schema
    bool InMemory = true;     // else a database file in a server folder
    QString Server{};         // a named server's folder instead of a temporary one (folder databases)
    QString Database = QStringLiteral("Books");
    QString Login{};          // the login connected; folder databases make it ("admin" with Demo, else "tester")
    QString LoginPassword = QString::fromLatin1(TestPassword);
    // Procedures of the test's own, registered after the schema's (a name may replace one).
    std::function<void(db::ProcCatalog&)> ExtraProcedures{};
};

// A fresh database with the accounting schema, connected as its owner. On a PostgreSQL run
// (LW_TEST_BACKEND=pg) it is a clone of the test cluster's schema or demo template, in memory
// or not, dropped with the TestDatabase; its name is DatabaseName().
class TestDatabase {
public:
    static constexpr const char* Password = TestPassword;

    using Options = TestDatabaseOptions;

    explicit TestDatabase(Options options = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Connection& Connection() { return *FConnection; }
    // The driver and catalogue the connection uses, for further connections.
    std::shared_ptr<db::Driver> Driver() const { return FDriver; }
    std::shared_ptr<db::ProcCatalog> Catalog() const { return FCatalog; }
    QString Folder() const { return FFolder; }          // empty in memory
    QString DatabaseName() const { return FOptions.Database; }
    // The server as the program is given it: the named server (else the folder), or "pg:/folder".
    QString ServerName() const;
    QString Login() const { return FOptions.Login; }
    // Another connection to the folder database as the login.
    std::unique_ptr<db::Connection> Connect(const QString& login, const QString& password) const;
    // Makes the login on the database's server (given the password when new), able to connect
    // to this database: the folder's login store, or on PostgreSQL a role of the test cluster.
    // Roles are shared by the tests running beside this one, so a login name has one password
    // in every test; one found with another raises. Raises for an in-memory embedded database.
    void SetLogin(const QString& login, const QString& password = QString::fromLatin1(TestPassword));

    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    db::RecordSetPtr Open(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});
    int Count(const QString& table);
    // Calls a procedure through the program's call path; answers its return value.
    Variant Call(const QString& proc, std::initializer_list<std::pair<QString, Variant>> params = {});
    // Every table's row count and a hash of its rows, one line a table: equal digests
    // mean nothing changed.
    QString Digest();

private:
    void OpenOnPostgreSql();
    void ConnectToClone(const PgTestServer& server);

    Options FOptions;
    QString FPgServer;   // the clone's server ("pg:/folder") on a PostgreSQL run
    std::unique_ptr<QTemporaryDir> FDir;
    QString FFolder;
    std::shared_ptr<db::ProcCatalog> FCatalog;
    std::shared_ptr<db::Driver> FDriver;
    std::unique_ptr<db::Connection> FConnection;
};

// A test with a database made in SetUp (or later through OpenDatabase) and SQL on it.
// The database closes after the fixture's own members are gone (objects that hold
// the connection first).
class DatabaseTest : public ::testing::Test {
public:
    // Makes a fresh database, replacing the one before.
    TestDatabase& OpenDatabase(TestDatabase::Options options = {});
    TestDatabase& Db() { return *FDb; }
    db::Connection& Connection() const { return FDb->Connection(); }

    int64_t Exec(const QString& sql, const QVector<Variant>& values = {}) { return FDb->Exec(sql, values); }
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {}) { return FDb->Scalar(sql, values); }
    QString Joined(const QString& sql, const QVector<Variant>& values = {}, const QString& separator = QStringLiteral(","))
    {
        return test::Joined(Connection(), sql, values, separator);
    }
    int Count(const QString& table) { return FDb->Count(table); }

protected:
    std::unique_ptr<TestDatabase> FDb;
};

}  // namespace lw::test
