// lwdb: the command-line tool of the database servers (the embedded one, or PostgreSQL
// named "pg:HOST[:PORT]" or "pg:/socket/folder").
//   lwdb [-S server] [-d database] [-U login] create [--demo [--replace-outdated]]
//   lwdb [-S server] [-d database] [-U login] sql "TEXT"
//   lwdb [-S server] [-d database] [-U login] call PROCEDURE [name=value ...]
//   lwdb [-S server] [-d database] [-U login] register [--program-dir DIR]
// The server is a name under the configuration folder or a folder path. Passwords come
// from LEDGERWICK_DEMO_PASSWORD (create --demo) or LEDGERWICK_DB_PASSWORD (sql, call),
// or are asked on the terminal; they are never printed. On PostgreSQL, create runs as the
// role of -U (else PGUSER), which needs CREATEDB and CREATEROLE; a role's password not in
// LEDGERWICK_DB_PASSWORD may come from PGPASSWORD or the password file, as for psql.
#include "platform/core/ProgramInfo.h"
#include "platform/db/Command.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/registry/Registry.h"
#include "schema/backends/Backends.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/pg/PgServerAdmin.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace lw;

int Usage()
{
    std::cerr << "usage: lwdb [-S server] [-d database] [-U login] create [--demo [--replace-outdated]]\n"
                 "       lwdb [-S server] [-d database] [-U login] sql \"SQL TEXT\"\n"
                 "       lwdb [-S server] [-d database] [-U login] call PROCEDURE [name=value ...]\n"
                 "       lwdb [-S server] [-d database] [-U login] register [--program-dir DIR]   (the programs log in there next)\n"
                 "A value NULL (in capitals) sends Null. Defaults: server local, database Ledgerwick, login admin.\n"
                 "A server pg:HOST[:PORT] or pg:/SOCKET/FOLDER is PostgreSQL: create runs as -U (else PGUSER), a role\n"
                 "with CREATEDB and CREATEROLE; its password may also come from PGPASSWORD.\n"
                 "--replace-outdated: an existing demo database of another version is kept as a backup and made anew;\n"
                 "one of this version is kept and brought up to this build's views.\n";
    return 2;
}

// A password from the environment, else asked on the terminal without echo.
QString Password(const char* variable, const char* prompt)
{
    const QByteArray fromEnv = qgetenv(variable);
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    if (!isatty(STDIN_FILENO))
        throw db::DatabaseError(QStringLiteral("No password: set %1 or run on a terminal.").arg(QLatin1String(variable)));
    std::cerr << prompt << std::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
    return QString::fromStdString(line);
}

QString Text(const Variant& v)
{
    if (v.IsNull())
        return QStringLiteral("NULL");
    if (v.IsUnassigned())
        return QString();
    if (v.Type() == VarType::Date)
        return SerialToDateTime(v.ToDate()).toString(Qt::ISODate);
    return v.ToString();
}

void PrintSet(db::RecordSet& set, int number)
{
    QTextStream out(stdout);
    out << "Result set " << number << ": " << set.RecordCount() << " row(s)\n";
    QStringList header;
    for (int i = 0; i < set.FieldCount(); ++i)
        header << set.Fields(i).Name();
    out << header.join(QLatin1Char('\t')) << "\n";
    for (set.First(); !set.Eof(); set.Next()) {
        QStringList cells;
        for (int i = 0; i < set.FieldCount(); ++i)
            cells << Text(set.Fields(i).Value());
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
}

struct Options {
    QString Server = QStringLiteral("local");
    QString Database = QStringLiteral("Ledgerwick");
    QString Login = QString::fromLatin1(schema::DemoLogin);
    bool LoginGiven = false;   // -U
    QStringList Rest;

    bool OnPostgreSql() const { return db::pg::PgAddress::Names(Server); }
};

// The password of the connecting login. On PostgreSQL one libpq finds itself (PGPASSWORD,
// the password file) is left to it: an empty one is not asked for then.
QString LoginPassword(const Options& o)
{
    if (o.OnPostgreSql() && qEnvironmentVariableIsEmpty("LEDGERWICK_DB_PASSWORD")
        && (!qEnvironmentVariableIsEmpty("PGPASSWORD") || !isatty(STDIN_FILENO)))
        return QString();
    return Password("LEDGERWICK_DB_PASSWORD", "Password: ");
}

std::unique_ptr<db::Connection> Connect(const Options& o)
{
    auto connection = std::make_unique<db::Connection>(schema::MakeRoutingDriver());
    db::ConnectionParams params;
    params.Server = o.Server;
    params.Database = o.Database;
    params.UserName = o.Login;
    params.Password = LoginPassword(o);
    connection->Open(params);
    return connection;
}

// On PostgreSQL: the database made by the role of -U, or PGUSER's (an empty login is libpq's).
int CreateOnPostgreSql(const Options& o, const schema::CreateOptions& create)
{
    const std::optional<db::pg::PgAddress> address = db::pg::PgAddress::Parse(o.Server);
    if (!address)
        throw db::DatabaseError(QStringLiteral("'%1' is not a PostgreSQL server (pg:HOST[:PORT] or pg:/SOCKET/FOLDER).").arg(o.Server));
    schema::PgServerAdmin server(*address, o.LoginGiven ? o.Login : QString(), LoginPassword(o));
    schema::CreateDatabase(server, o.Database, create);
    std::cout << "Created database " << o.Database.toStdString() << " on " << address->ToString().toStdString()
              << (create.Demo ? " with the demo company" : "") << "\n";
    return 0;
}

// The version a database recorded under HKEY_SERVER "Settings\Version" (a missing part reads 0).
Version RecordedVersion(db::Connection& connection)
{
    db::StoredProc open(connection);
    open.SetProcedureName(QStringLiteral("ae_rg_RegOpenKey"));
    open.Refresh();
    open.ParamByName(QStringLiteral("@strRootKey")).Value = QStringLiteral("HKEY_SERVER");
    open.ParamByName(QStringLiteral("@strKey")).Value = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Version");
    open.ParamByName(QStringLiteral("@CanCreate")).Value = 0;
    open.ExecProc();
    const Variant key = open.ReturnValue();
    Version version;
    if (key.IsEmptyOrNull() || key.ToInt() < 0)
        return version;
    db::StoredProc read(connection);
    read.SetProcedureName(QStringLiteral("ae_rg_RegReadValue"));
    read.Refresh();
    read.ParamByName(QStringLiteral("@Value")).Direction = db::ParamDirection::Output;
    const auto value = [&](const char* name) {
        read.ParamByName(QStringLiteral("@KeyID")).Value = key;
        read.ParamByName(QStringLiteral("@ValueName")).Value = QString::fromLatin1(name);
        read.ExecProc();
        const Variant v = read.ParamByName(QStringLiteral("@Value")).Value;
        return v.IsEmptyOrNull() ? 0 : v.ToString().trimmed().toInt();
    };
    version.Major = value("Major");
    version.Minor = value("Minor");
    version.Release = value("Release");
    version.Build = value("Build");
    return version;
}

// With --replace-outdated: a demo database recorded by another version than this program
// is moved aside (the program would refuse it) so that a new one can be made. False when
// the existing one is of this version: it is brought up to this build's views.
bool MoveOutdatedAside(const Options& o, const QString& folder, const QString& password)
{
    Version recorded;
    {
        db::Connection connection(schema::MakeDriver());
        db::ConnectionParams params;
        params.Server = o.Server;
        params.Database = o.Database;
        params.UserName = o.Login;
        params.Password = password;
        connection.Open(params);
        recorded = RecordedVersion(connection);
        if (recorded == ProgramVersion())
            schema::UpdateDatabase(connection);
    }
    if (recorded == ProgramVersion()) {
        std::cout << "Database " << o.Database.toStdString() << " is up to date (version "
                  << recorded.Text().toStdString() << ")\n";
        return false;
    }
    const QString file = db::embedded::EmbeddedServer::DatabaseFile(folder, o.Database);
    QString backup = file + QLatin1Char('.') + recorded.Text() + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = file + QLatin1Char('.') + recorded.Text() + QStringLiteral(".%1.bak").arg(n);
    if (!QFile::rename(file, backup))
        throw db::DatabaseError(QStringLiteral("Cannot move %1 aside to %2.").arg(file, backup));
    // A journal left beside it goes with it.
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            QFile::rename(file + QLatin1String(suffix), backup + QLatin1String(suffix));
    std::cout << "Database " << o.Database.toStdString() << " was made by version " << recorded.Text().toStdString()
              << ", this program is " << ProgramVersion().Text().toStdString() << ": the old one is kept as "
              << backup.toStdString() << " and a new one is made\n";
    return true;
}

int Create(const Options& o)
{
    schema::CreateOptions create;
    bool replaceOutdated = false;
    for (const QString& arg : o.Rest) {
        if (arg == QLatin1String("--demo"))
            create.Demo = true;
        else if (arg == QLatin1String("--replace-outdated"))
            replaceOutdated = true;
        else
            return Usage();
    }
    if (replaceOutdated && !create.Demo)
        return Usage();
    if (replaceOutdated && o.OnPostgreSql())
        throw db::DatabaseError(QStringLiteral("--replace-outdated works on the embedded server only."));
    if (create.Demo)
        create.AdminPassword = Password("LEDGERWICK_DEMO_PASSWORD", "Password for the demo's admin login: ");
    if (o.OnPostgreSql())
        return CreateOnPostgreSql(o, create);
    const QString folder = db::embedded::EmbeddedServer::FolderOf(o.Server);
    if (replaceOutdated && db::embedded::EmbeddedServer::DatabaseExists(folder, o.Database)
        && !MoveOutdatedAside(o, folder, create.AdminPassword))
        return 0;
    schema::EmbeddedServerAdmin server(folder);
    schema::CreateDatabase(server, o.Database, create);
    std::cout << "Created database " << o.Database.toStdString() << " in " << folder.toStdString()
              << (create.Demo ? " with the demo company" : "") << "\n";
    return 0;
}

int Sql(const Options& o)
{
    if (o.Rest.size() != 1)
        return Usage();
    auto connection = Connect(o);
    db::Command command(*connection);
    command.SetCommandText(o.Rest.first());
    if (command.ParamCount() > 0)
        throw db::DatabaseError(QStringLiteral("A text run by lwdb cannot have \":Name\" parameters."));
    QString head = o.Rest.first().trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    const bool returnsRows = head == QLatin1String("SELECT") || head == QLatin1String("WITH") || head == QLatin1String("PRAGMA")
        || o.Rest.first().contains(QLatin1String("@@identity"), Qt::CaseInsensitive);
    if (!returnsRows) {
        std::cout << command.Execute() << " row(s) affected\n";
        return 0;
    }
    int number = 1;
    for (db::RecordSetPtr set = command.Open(); set; set = command.NextRecordSet())
        PrintSet(*set, number++);
    return 0;
}

int Call(const Options& o)
{
    if (o.Rest.isEmpty())
        return Usage();
    auto connection = Connect(o);
    db::StoredProc proc(*connection);
    proc.SetProcedureName(o.Rest.first());
    proc.Refresh();
    for (int i = 1; i < o.Rest.size(); ++i) {
        const QString& arg = o.Rest[i];
        const int eq = int(arg.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            return Usage();
        QString name = arg.left(eq).trimmed();
        if (!name.startsWith(QLatin1Char('@')))
            name.prepend(QLatin1Char('@'));
        const QString value = arg.mid(eq + 1);
        db::Parameter& p = proc.ParamByName(name);
        p.Value = value == QLatin1String("NULL") ? Variant::Null() : Variant(value);
    }
    // Output parameters without a value given are output only, as the program's callers send them.
    for (int i = 0; i < proc.ParamCount(); ++i) {
        db::Parameter& p = proc.Params(i);
        if (p.Direction == db::ParamDirection::InputOutput && p.Value.IsUnassigned())
            p.Direction = db::ParamDirection::Output;
    }
    std::vector<db::RecordSetPtr> sets;
    try {
        for (db::RecordSetPtr set = proc.Open(); set; set = proc.NextRecordSet())
            sets.push_back(set);
    } catch (const db::DatabaseError& e) {
        if (!e.Message().contains(QLatin1String("returned no result set")))
            throw;
    }
    QTextStream out(stdout);
    out << "Return value: " << Text(proc.ReturnValue()) << "\n";
    for (int i = 0; i < proc.ParamCount(); ++i) {
        const db::Parameter& p = proc.Params(i);
        if (p.Direction == db::ParamDirection::Output || p.Direction == db::ParamDirection::InputOutput)
            out << "Output " << p.Name << ": " << Text(p.Value) << "\n";
    }
    out.flush();
    int number = 1;
    for (const auto& set : sets)
        PrintSet(*set, number++);
    return 0;
}

// Writes the server, database and login to the installation key, where the log-in reads them,
// and with --program-dir the folder of the data files ("LW Directory").
int Register(const Options& o)
{
    QString programDir;
    if (o.Rest.size() == 2 && o.Rest[0] == QLatin1String("--program-dir"))
        programDir = o.Rest[1];
    else if (!o.Rest.isEmpty())
        return Usage();
    registry::Registry reg(registry::HKEY_LOCAL_MACHINE);
    reg.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick"), true);
    if (!programDir.isEmpty())
        reg.WriteString(QStringLiteral("LW Directory"), programDir);
    reg.WriteString(QStringLiteral("SQL Server Machine Name"), o.Server);
    reg.WriteString(QStringLiteral("Database Name"), o.Database);
    reg.WriteString(QStringLiteral("User Name"), o.Login);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    QStringList args = app.arguments().mid(1);
    QString command;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if ((arg == QLatin1String("-S") || arg == QLatin1String("-d") || arg == QLatin1String("-U")) && !args.isEmpty()) {
            const QString value = args.takeFirst();
            (arg == QLatin1String("-S") ? o.Server : arg == QLatin1String("-d") ? o.Database : o.Login) = value;
            o.LoginGiven = o.LoginGiven || arg == QLatin1String("-U");
        } else if (command.isEmpty()) {
            command = arg;
        } else {
            o.Rest << arg;
        }
    }
    try {
        if (command == QLatin1String("create"))
            return Create(o);
        if (command == QLatin1String("sql"))
            return Sql(o);
        if (command == QLatin1String("call"))
            return Call(o);
        if (command == QLatin1String("register"))
            return Register(o);
        return Usage();
    } catch (const Exception& e) {
        std::cerr << "lwdb: " << e.Message().toStdString() << "\n";
        return 1;
    }
}
