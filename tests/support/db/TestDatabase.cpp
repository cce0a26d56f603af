/*
 * Gives a test a database of its own, on the embedded server or on the test cluster, with helpers
 * that run SQL and procedures and check the books. TestBackendIsPostgreSql picks the branch: on
 * the cluster the database is a clone of a template that EnsureClusterTemplate provides, otherwise
 * it lives in memory or in a server folder. A TestDatabase shares one procedure catalog with its
 * drivers, so what is registered there reaches its connections. Clones are dropped by the
 * destructors, which find the cluster through the environment again.
 */
#include "support/db/TestDatabase.h"

#include "codes/LedgerCodes.h"
#include "platform/core/Exception.h"
#include "platform/db/Command.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/db/pg/PgDriver.h"
#include "platform/db/pg/PgServer.h"
#include "platform/db/pg/PgSession.h"
#include "platform/db/ProcContext.h"
#include "platform/registry/Registry.h"
#include "schema/backends/Backends.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/pg/PgServerAdmin.h"
#include "support/core/TestBackend.h"
#include "support/db/PgTestDatabases.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace lw::test {

using db::embedded::EmbeddedServer;

// Values bind by position, whatever the parameter is called: :Type in StockOffTheBooks gets the
// one value passed there.
int64_t Exec(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    db::Command command(connection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    return command.Execute();
}

db::RecordSetPtr Open(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    db::Command command(connection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    return command.Open();
}

Variant Scalar(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    // No row at all gives Null, the same as a null in the first row, so a caller that must tell
    // the two apart has to use Open.
    db::RecordSetPtr set = Open(connection, sql, values);
    if (!set || set->IsEmpty())
        return Variant::Null();
    set->First();
    return set->Fields(0).Value();
}

QString Joined(db::Connection& connection, const QString& sql, const QVector<Variant>& values, const QString& separator)
{
    QStringList texts;
    // Nulls are left out together with their separator: a, null and b joined with a comma give
    // "a,b", not "a,,b".
    for (db::RecordSetPtr set = Open(connection, sql, values); !set->Eof(); set->Next())
        if (const Variant value = set->Fields(0).Value(); !value.IsNull())
            texts.append(value.ToString());
    return texts.join(separator);
}

namespace {

// The test's own connection on the test cluster: the cluster's superuser under the test's
// login, so that the procedures see that login and no role password is asked, as on an
// in-memory embedded database.
class PgOwnerDriver final : public db::Driver {
public:
    PgOwnerDriver(PgTestServer server, std::shared_ptr<const db::ProcCatalog> catalog)
        : FServer(std::move(server)), FCatalog(std::move(catalog))
    {
    }

    std::unique_ptr<db::Session> Connect(const db::ConnectionParams& params) override
    {
        // The role that connects is the cluster's superuser, whatever params.UserName says, and
        // params.Password is not used.
        db::pg::PgConnectionPtr connection =
            db::pg::Connect(db::pg::AddressOf(params), params.Database, FServer.User, FServer.Password);
        return std::make_unique<db::pg::PgSession>(connection.release(), FCatalog, db::pg::RoleName(params.UserName));
    }

private:
    PgTestServer FServer;
    std::shared_ptr<const db::ProcCatalog> FCatalog;
};

// Builds the cluster's schema or demo template unless it is there (once per process: the
// templates stay until the cluster stops).
void EnsureClusterTemplate(const PgTestServer& server, bool demo)
{
    const QString templateName = QString::fromLatin1(demo ? PgDemoTemplate : PgSchemaTemplate);
    // Spares later calls in this process the work of asking the cluster. The name is added only
    // after EnsurePgTemplate returns, so a build that throws is tried again by the next caller.
    static QSet<QString> built;
    if (built.contains(templateName))
        return;
    EnsurePgTemplate(server, templateName, [&](const QString& name) {
        const PgRolesLock roles(server);   // the demo's logins are made with it
        schema::PgServerAdmin admin({server.Host, server.Port}, server.User, server.Password);
        schema::CreateDatabase(admin, name, {demo, QString::fromLatin1(TestPassword)});
    });
    built.insert(templateName);
}

PgTestServer TestCluster()
{
    const std::optional<PgTestServer> server = PgTestServer::FromEnvironment();
    if (!server)
        throw Exception(QStringLiteral("LW_TEST_BACKEND=pg without a test cluster: scripts/test starts one"));
    return *server;
}

// The demo logins, which a demo database's tests log in as.
QStringList DemoLogins()
{
    return {QString::fromLatin1(schema::DemoLogin), QString::fromLatin1(schema::DemoBookkeeperLogin),
            QString::fromLatin1(schema::DemoServerAdminLogin)};
}

}  // namespace

std::shared_ptr<db::ProcCatalog> SchemaProcedures()
{
    // Both branches give a catalog of the caller's own: FailAtCall and FailEveryCall register over
    // its entries, and a shared one would carry the failing procedure into other tests.
    if (TestBackendIsPostgreSql())
        return std::make_shared<db::ProcCatalog>(*schema::PgCatalog());
    auto catalog = std::make_shared<db::ProcCatalog>();
    schema::RegisterEmbeddedProcedures(*catalog);
    return catalog;
}

std::shared_ptr<db::Driver> ProgramDriver(std::shared_ptr<const db::ProcCatalog> catalog)
{
    if (!catalog)
        return schema::MakeRoutingDriver();
    return std::make_shared<schema::RoutingDriver>(std::make_shared<db::embedded::EmbeddedDriver>(catalog),
                                                   std::make_shared<db::pg::PgDriver>(catalog));
}

void RegisterInstallation(const QString& installKey, const QString& server, const QString& database, const QString& login)
{
    registry::Registry machine(registry::HKEY_LOCAL_MACHINE);
    // The key is deleted first so that no value of an earlier installation stays beside the three
    // written below.
    machine.DeleteKey(installKey);
    machine.OpenKey(installKey, true);
    machine.WriteString(QStringLiteral("SQL Server Machine Name"), server);
    machine.WriteString(QStringLiteral("Database Name"), database);
    machine.WriteString(QStringLiteral("User Name"), login);
}

void EnsureDemoTemplate(const QString& server, const QString& templateName, const QString& adminPassword)
{
    // On the cluster all three arguments go unused: the demo template has a fixed name and its
    // logins get TestPassword, which is why DemoCopies::LoginPassword answers TestPassword there.
    if (TestBackendIsPostgreSql()) {
        EnsureClusterTemplate(TestCluster(), true);
        return;
    }
    const QString folder = EmbeddedServer::FolderOf(server);
    // The database file is the sign that the template is there, so adminPassword counts only for
    // the call that creates it.
    if (QFile::exists(EmbeddedServer::DatabaseFile(folder, templateName)))
        return;
    EmbeddedServer::CreateServer(folder);
    schema::CreateDatabase(folder, templateName, {true, adminPassword, {}});
}

QString DemoCopies::LoginPassword() const
{
    return TestBackendIsPostgreSql() ? QString::fromLatin1(TestPassword) : Password;
}

DemoCopy::DemoCopy(const DemoCopies& copies, const QString& name, const QString& installKey)
{
    copies.EnsureTemplate();
    if (TestBackendIsPostgreSql()) {
        const PgTestServer server = TestCluster();
        FServer = server.ServerName();
        FDatabase = ClonePgDatabase(server, QString::fromLatin1(PgDemoTemplate));
        // Tells the destructor that there is a clone to drop and ConnectOwner which driver to use;
        // a copied embedded file is not removed here.
        FClone = true;
        // PostgreSQL does not copy a database's own grants from its template, so the demo logins
        // are given CONNECT on each clone anew.
        SetPgLoginPasswords(server, FDatabase, DemoLogins(), copies.LoginPassword());
    } else {
        FServer = copies.Server;
        FDatabase = name;
        const QString folder = EmbeddedServer::FolderOf(copies.Server);
        // QFile::copy does not overwrite: a database file already under that name makes this
        // throw.
        if (!QFile::copy(EmbeddedServer::DatabaseFile(folder, copies.Template), EmbeddedServer::DatabaseFile(folder, name)))
            throw Exception(QStringLiteral("Cannot copy database %1 to %2").arg(copies.Template, name));
    }
    RegisterInstallation(installKey, FServer, FDatabase, QString::fromLatin1(schema::DemoLogin));
}

DemoCopy::~DemoCopy()
{
    if (!FClone)
        return;
    // A destructor is noexcept by default, so an exception leaving it would end the whole test
    // program; the running test is marked as failed instead.
    try {
        DropPgDatabase(TestCluster(), FDatabase);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the demo copy " << FDatabase.toStdString() << " was not dropped: " << e.what();
    }
}

std::unique_ptr<db::Connection> DemoCopy::ConnectOwner(std::shared_ptr<const db::ProcCatalog> catalog) const
{
    db::ConnectionParams params;
    params.Server = FServer;
    params.Database = FDatabase;
    params.UserName = QString::fromLatin1(schema::DemoLogin);
    std::unique_ptr<db::Connection> owner;
    // Neither branch sets a password in params: the cluster's driver brings the superuser's, and
    // the embedded driver gets its owner setting before Open.
    if (FClone) {
        owner = std::make_unique<db::Connection>(
            std::make_shared<PgOwnerDriver>(TestCluster(), catalog ? catalog : schema::PgCatalog()));
    } else {
        auto driver = std::make_shared<db::embedded::EmbeddedDriver>(catalog ? catalog : schema::Catalog());
        driver->SetTrustedOwner(true);
        owner = std::make_unique<db::Connection>(driver);
        params.Server = EmbeddedServer::FolderOf(FServer);
    }
    owner->Open(params);
    return owner;
}

void FailAtCall(db::ProcCatalog& catalog, const QString& procedure, int n)
{
    const db::ProcDef* real = catalog.Find(procedure);
    if (!real)
        throw Exception(QStringLiteral("FailAtCall: no procedure '%1'").arg(procedure));
    // The counter sits behind a shared_ptr because copying a std::function copies its target, and
    // the copies must count together. With n = 2 the first call runs the real body, the second
    // throws and the third runs it again; n = 0 matches no call.
    auto calls = std::make_shared<int>(0);
    // Copied before Register is called, since `real` points at the catalog's own entry of the same
    // name.
    db::ProcDef failing = *real;
    failing.Run = [run = real->Run, calls, n, procedure](db::ProcContext& ctx) {
        if (++*calls == n)
            throw Exception(procedure + QStringLiteral(": failed on purpose"));
        run(ctx);
    };
    catalog.Register(std::move(failing));
}

void FailEveryCall(db::ProcCatalog& catalog, const QString& procedure)
{
    const db::ProcDef* real = catalog.Find(procedure);
    if (!real)
        throw Exception(QStringLiteral("FailEveryCall: no procedure '%1'").arg(procedure));
    db::ProcDef failing = *real;
    // Only the body changes, so the procedure keeps its declared parameters and fails when it is
    // run, not when it is looked up.
    failing.Run = [procedure](db::ProcContext&) { throw Exception(procedure + QStringLiteral(": failed on purpose")); };
    catalog.Register(std::move(failing));
}


void TestDatabase::OpenOnPostgreSql()
{
    const PgTestServer server = TestCluster();
    EnsureClusterTemplate(server, FOptions.Demo);
    // The clone's name replaces FOptions.Database, so a name the test asked for has no effect on
    // the cluster.
    FOptions.Database = ClonePgDatabase(server, QString::fromLatin1(FOptions.Demo ? PgDemoTemplate : PgSchemaTemplate));
    // A non-empty FPgServer marks the object as living on the cluster; ServerName, Connect,
    // SetLogin and the destructor branch on it.
    FPgServer = server.ServerName();
    try {
        ConnectToClone(server);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the clone is
        // dropped here, after this object's own connection is closed.
        FConnection.reset();
        DropPgDatabase(server, FOptions.Database);
        throw;
    }
}

void TestDatabase::ConnectToClone(const PgTestServer& server)
{
    // A copy, so that ExtraProcedures and later registrations stay with this test and do not
    // change the catalog PgCatalog hands out.
    FCatalog = std::make_shared<db::ProcCatalog>(*schema::PgCatalog());
    if (FOptions.ExtraProcedures)
        FOptions.ExtraProcedures(*FCatalog);
    FDriver = std::make_shared<db::pg::PgDriver>(FCatalog);
    if (!FOptions.InMemory) {
        // The login is made for this database as the embedded server makes it in its folder. The
        // demo's logins are the template's, with its password: another one given for them raises.
        if (FOptions.Login.isEmpty())
            FOptions.Login = FOptions.Demo ? QString::fromLatin1(schema::DemoLogin) : QStringLiteral("tester");
        QStringList logins{FOptions.Login};
        // Adding the demo logins makes a wrong password show at once: with Login "x" and a
        // password other than TestPassword, x alone could be made, but the demo roles do not take
        // that password and SetPgLoginPasswords raises.
        if (FOptions.Demo && FOptions.LoginPassword != QLatin1String(TestPassword))
            logins << QString::fromLatin1(schema::DemoLogin) << QString::fromLatin1(schema::DemoBookkeeperLogin)
                   << QString::fromLatin1(schema::DemoServerAdminLogin);
        SetPgLoginPasswords(server, FOptions.Database, logins, FOptions.LoginPassword);
    }
    // FConnection works as the superuser through PgOwnerDriver, while FDriver, which Connect uses,
    // takes a login with its password. Both hold the same FCatalog.
    FConnection = std::make_unique<db::Connection>(std::make_shared<PgOwnerDriver>(server, FCatalog));
    db::ConnectionParams params;
    params.Server = FPgServer;
    params.Database = FOptions.Database;
    params.UserName = FOptions.Login;
    FConnection->Open(params);
}

TestDatabase::TestDatabase(Options options) : FOptions(std::move(options))
{
    if (TestBackendIsPostgreSql()) {
        OpenOnPostgreSql();
        return;
    }
    FCatalog = std::make_shared<db::ProcCatalog>();
    schema::RegisterEmbeddedProcedures(*FCatalog);
    // Runs once the schema's own procedures are in, so the callback can find and wrap them, as
    // FailAtCall does.
    if (FOptions.ExtraProcedures)
        FOptions.ExtraProcedures(*FCatalog);
    FDriver = std::make_shared<db::embedded::EmbeddedDriver>(FCatalog);
    FConnection = std::make_unique<db::Connection>(FDriver);
    // A memory database exists only within this connection, and no login is made for it. FFolder
    // stays empty, which is how SetLogin knows the case.
    if (FOptions.InMemory) {
        db::ConnectionParams params;
        params.Database = QStringLiteral(":memory:");
        params.UserName = FOptions.Login;
        FConnection->Open(params);
        FConnection->BeginTrans();
        schema::CreateTables(*FConnection);
        if (FOptions.Demo)
            schema::AddDemoData(*FConnection);
        FConnection->CommitTrans();
        return;
    }
    if (FOptions.Server.isEmpty()) {
        // FDir removes the temporary folder when it is destroyed, so it has to live as long as the
        // database; a folder named through the options is not removed here.
        FDir = std::make_unique<QTemporaryDir>();
        if (!FDir->isValid())
            throw Exception(QStringLiteral("TestDatabase: no temporary folder"));
        FFolder = FDir->path() + QStringLiteral("/server");
    } else {
        FFolder = EmbeddedServer::FolderOf(FOptions.Server);
    }
    EmbeddedServer::CreateServer(FFolder);
    if (FOptions.Login.isEmpty())
        FOptions.Login = FOptions.Demo ? QString::fromLatin1(schema::DemoLogin) : QStringLiteral("tester");
    schema::EmbeddedServerAdmin admin(FFolder);
    schema::CreateDatabase(admin, FOptions.Database, {FOptions.Demo, FOptions.LoginPassword});
    // The login must be set before Connect, which logs in with this same name and password.
    EmbeddedServer::SetLogin(FFolder, FOptions.Login, FOptions.LoginPassword);
    FConnection = Connect(FOptions.Login, FOptions.LoginPassword);
}

TestDatabase::~TestDatabase()
{
    if (FPgServer.isEmpty())
        return;
    // Closed before the drop, so that the database does not go away under this object's own
    // session. Connections the test got from Connect may still be open; DropPgDatabase closes
    // them.
    FConnection.reset();
    try {
        if (const std::optional<PgTestServer> server = PgTestServer::FromEnvironment())
            DropPgDatabase(*server, FOptions.Database);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test database " << FOptions.Database.toStdString() << " was not dropped: " << e.what();
    }
}

QString TestDatabase::ServerName() const
{
    if (!FPgServer.isEmpty())
        return FPgServer;
    // Gives back the name the test passed in, though Connect uses the folder worked out from it.
    // Without a name this is the temporary folder, or empty for a memory database.
    return FOptions.Server.isEmpty() ? FFolder : FOptions.Server;
}

std::unique_ptr<db::Connection> TestDatabase::Connect(const QString& login, const QString& password) const
{
    auto connection = std::make_unique<db::Connection>(FDriver);
    db::ConnectionParams params;
    params.Server = FPgServer.isEmpty() ? FFolder : FPgServer;
    params.Database = FOptions.Database;
    params.UserName = login;
    params.Password = password;
    connection->Open(params);
    return connection;
}

void TestDatabase::SetLogin(const QString& login, const QString& password)
{
    if (!FPgServer.isEmpty()) {
        const std::optional<PgTestServer> server = PgTestServer::FromEnvironment();
        if (!server)
            throw Exception(QStringLiteral("TestDatabase::SetLogin: the test cluster is gone"));
        // A role there already keeps its own password (another test's may be logging in).
        SetPgLoginPasswords(*server, FOptions.Database, {login}, password);
        return;
    }
    if (FFolder.isEmpty())
        throw Exception(QStringLiteral("TestDatabase::SetLogin: an in-memory database has no server logins"));
    EmbeddedServer::SetLogin(FFolder, login, password);
}

int64_t TestDatabase::Exec(const QString& sql, const QVector<Variant>& values)
{
    return test::Exec(*FConnection, sql, values);
}

db::RecordSetPtr TestDatabase::Open(const QString& sql, const QVector<Variant>& values)
{
    return test::Open(*FConnection, sql, values);
}

Variant TestDatabase::Scalar(const QString& sql, const QVector<Variant>& values)
{
    return test::Scalar(*FConnection, sql, values);
}

int TestDatabase::Count(const QString& table)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).ToInt();
}

Variant TestDatabase::Call(const QString& proc, std::initializer_list<std::pair<QString, Variant>> params)
{
    db::StoredProc call(*FConnection);
    call.SetProcedureName(proc);
    // Refresh comes before ParamByName because no parameter is added by hand here. The names are
    // looked up as given, so they need the "@" that PrepareCall puts in front itself.
    call.Refresh();
    for (const auto& [name, value] : params)
        call.ParamByName(name).Value = value;
    call.ExecProc();
    return call.ReturnValue();
}

namespace {

void PrepareCall(db::StoredProc& call, const QString& proc, const ProcArgs& args)
{
    call.SetProcedureName(proc);
    call.Refresh();
    // ProcArgs carries bare names: the argument "Id" sets the parameter "@Id".
    for (const auto& [name, value] : args)
        call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
}

}  // namespace

Variant CallProc(db::Connection& connection, const QString& proc, const ProcArgs& args)
{
    db::StoredProc call(connection);
    PrepareCall(call, proc, args);
    call.ExecProc();
    return call.ReturnValue();
}

db::RecordSetPtr OpenProc(db::Connection& connection, const QString& proc, const ProcArgs& args)
{
    db::StoredProc call(connection);
    PrepareCall(call, proc, args);
    return call.Open();
}

QStringList TableNames(db::Connection& connection)
{
    return connection.Tables();
}

QStringList SortedRows(db::Connection& connection, const QString& table, const std::optional<QString>& nullText)
{
    QStringList rows;
    for (db::RecordSetPtr set = test::Open(connection, QStringLiteral("SELECT * FROM ") + table); !set->Eof(); set->Next()) {
        QStringList values;
        for (int i = 0; i < set->FieldCount(); ++i) {
            const Variant value = set->Fields(i).Value();
            // With nullText "<null>" the row 1, null, x reads "1|<null>|x"; without it a null
            // reads as whatever ToString makes of it.
            values.append(nullText && value.IsNull() ? *nullText : value.ToString());
        }
        rows.append(values.join(QLatin1Char('|')));
    }
    // The query has no ORDER BY, so sorting the finished lines is what makes two reads of the same
    // rows equal. The order is by text: "10|a" comes before "2|a".
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString Digest(db::Connection& connection)
{
    QStringList lines;
    for (const QString& table : TableNames(connection)) {
        // Null gets a text of its own, so that a null turned into an empty string changes the
        // hash.
        const QStringList rows = SortedRows(connection, table, QStringLiteral("<null>"));
        const QByteArray hash = QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex();
        lines.append(QStringLiteral("%1 %2 %3").arg(table).arg(rows.size()).arg(QString::fromLatin1(hash)));
    }
    return lines.join(QLatin1Char('\n'));
}

bool BooksAgree(db::Connection& connection)
{
    // Each query counts offending rows, so 0 means the rule holds; && stops at the first broken
    // one.
    const auto none = [&connection](const char* sql) { return test::Scalar(connection, QString::fromLatin1(sql)).ToInt() == 0; };
    // COALESCE matters here: an operation with one line of debit 100 and a null credit has a null
    // credit sum, and 100 <> NULL is not true, so without it the operation would pass. The next
    // checks find negative amounts, then lines whose header or account is missing (the left joins
    // leave its key null), then lines on P or R accounts with a subaccount neither on the line nor
    // on its header.
    return none("SELECT COUNT(*) FROM (SELECT OPERATION_ID FROM AE_GJ_LINES GROUP BY OPERATION_ID"
                " HAVING SUM(COALESCE(DEBIT, 0)) <> SUM(COALESCE(CREDIT, 0))) u")
           && none("SELECT COUNT(*) FROM AE_GJ_LINES WHERE DEBIT < 0 OR CREDIT < 0")
           && none("SELECT COUNT(*) FROM AE_GJ_LINES L LEFT JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                   " LEFT JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID WHERE H.ID IS NULL OR A.ACCOUNT_ID IS NULL")
           && none("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                   " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID WHERE H.STATUS = 1"
                   " AND A.TYPE IN ('P', 'R') AND COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) IS NULL")
           // The balance check's kept totals follow the journal.
           && none("SELECT COUNT(*) FROM AE_GJ_UNBALANCED")
           && none("SELECT COUNT(*) FROM AE_GJ_INACTIVE_LINES I WHERE I.LINE_COUNT <> (SELECT COUNT(*) FROM AE_GJ_LINES L"
                   " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                   " WHERE H.STATUS = 1 AND A.STATUS <> 1)");
}

// Returns an empty string when both sums agree, otherwise a text with the two. The asset side adds
// the lines under STATUS 1 headers, reversals included, while the journal side leaves a reversed
// operation out. Take a purchase of 50 reversed by mirror lines: the asset gives 50 - 50 = 0, and
// the chain's depth of 1 is odd, so its journal rows do not count. Reversing the reversal makes
// the depth 2, and they count again.
QString StockOffTheBooks(db::Connection& connection)
{
    // Summed here, wider than the database's integers: amounts near the money range that
    // net within it may pass it on the way.
    const auto sum = [&](const QString& sql, const QVector<Variant>& values = {}) {
        __int128 total = 0;
        const db::RecordSetPtr rows = Open(connection, sql, values);
        for (rows->First(); !rows->Eof(); rows->Next())
            if (const Variant v = rows->Fields(0).Value(); !v.IsEmptyOrNull())
                total += v.Type() == VarType::Currency ? v.ToCurrency().Raw() : v.ToInt64();
        return total;
    };
    const __int128 asset = sum(QStringLiteral("SELECT COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0) FROM AE_GJ_LINES L"
                                              " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                                              " WHERE H.STATUS = 1 AND A.TYPE = :Type"),
                               {QString::fromLatin1(codes::InventoryAsset)});
    // An original is live when it is not void and its chain of reversals has even length.
    const __int128 journal = sum(QStringLiteral(
        "WITH RECURSIVE chain(ORIGINAL, ID, DEPTH) AS (SELECT ID, ID, 0 FROM AE_GJ_HEADERS WHERE REVERSAL_OF IS NULL"
        " UNION ALL SELECT chain.ORIGINAL, h.ID, chain.DEPTH + 1 FROM chain JOIN AE_GJ_HEADERS h ON h.REVERSAL_OF = chain.ID),"
        " live AS (SELECT o.ID FROM AE_GJ_HEADERS o JOIN chain c ON c.ORIGINAL = o.ID WHERE o.STATUS = 1"
        " GROUP BY o.ID HAVING MAX(c.DEPTH) % 2 = 0)"
        " SELECT CASE WHEN J.OUT_QTY > 0 THEN -J.TOTAL_COST ELSE J.TOTAL_COST END"
        " FROM DE_INVENTORY_CONTROL_JOURNAL J WHERE J.OPERATION_ID IS NULL OR J.OPERATION_ID IN (SELECT ID FROM live)"));
    if (asset == journal)
        return QString();
    // Raw amounts are in ten-thousandths: 1234500 prints as 123.45. The double serves the message
    // only; the comparison above is between exact integers.
    const auto text = [](__int128 raw) { return QString::number(double(raw) / 10000.0, 'f', 2); };
    return QStringLiteral("inventory asset %1, inventory journal %2").arg(text(asset), text(journal));
}

QString TestDatabase::Digest()
{
    return test::Digest(Connection());
}

TestDatabase& DatabaseTest::OpenDatabase(TestDatabase::Options options)
{
    // The old database is destroyed before the new one is built; the assignment alone would build
    // the new one first, while the old connection was still open.
    FDb.reset();
    FDb = std::make_unique<TestDatabase>(std::move(options));
    return *FDb;
}

}  // namespace lw::test
