// The backup and restore procedures of a PostgreSQL server. pg_dump reads one snapshot, so a
// copy is consistent while others write; a restore builds the database under a working name
// and swaps it in by two renames in one transaction, so the live database is never half
// restored. The tools get the session's own connection values through their environment:
// no value is ever read as an option or a connection text, and the password is on no
// command line.
#include "schema/pg/PgBackup.h"
#include "schema/admin/Backup.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/db/pg/PgProcContext.h"
#include "platform/db/pg/PgServer.h"
#include "platform/db/pg/PgSession.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <libpq-fe.h>
#include <mutex>

namespace lw::schema {

using db::pg::PgProcContext;
using db::pg::PgSession;

namespace {

const QString ProductTag = QStringLiteral("Ledgerwick");

// The connection values of a session, for the tools and the server's administration.
struct Values {
    db::pg::PgAddress Address;
    QString Database;
    QString Role;
    QString Password;
    int ServerMajor = 0;
};

Values ValuesOf(const PgSession& session)
{
    pg_conn* c = session.Handle();
    Values v;
    v.Address.Host = QString::fromUtf8(PQhost(c));
    v.Address.Port = QString::fromUtf8(PQport(c)).toInt();
    v.Database = QString::fromUtf8(PQdb(c));
    v.Role = QString::fromUtf8(PQuser(c));
    v.Password = QString::fromUtf8(PQpass(c));
    v.ServerMajor = PQserverVersion(c) / 10000;
    return v;
}

struct Tool {
    QString Path;
    int Major = 0;   // 0: not found or unreadable
};

// pg_dump or pg_restore: from the client's folder pg_config names, else from PATH; its
// version read once.
Tool FindTool(const QString& name)
{
    static std::mutex mutex;
    static QHash<QString, Tool> found;
    const std::lock_guard lock(mutex);
    if (const auto it = found.constFind(name); it != found.constEnd())
        return *it;
    Tool tool;
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    if (config.waitForFinished(10000) && config.exitStatus() == QProcess::NormalExit && config.exitCode() == 0) {
        const QFileInfo inBin(QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed() + QLatin1Char('/') + name);
        if (inBin.isExecutable())
            tool.Path = inBin.absoluteFilePath();
    }
    if (tool.Path.isEmpty())
        tool.Path = QStandardPaths::findExecutable(name);
    if (!tool.Path.isEmpty()) {
        QProcess version;
        version.start(tool.Path, {QStringLiteral("--version")});
        if (version.waitForFinished(10000) && version.exitCode() == 0) {
            // "pg_dump (PostgreSQL) 15.18 (Debian 15.18-0+deb12u1)"
            const auto match = QRegularExpression(QStringLiteral("\\)\\s*(\\d+)")).match(QString::fromLocal8Bit(version.readAllStandardOutput()));
            tool.Major = match.hasMatch() ? match.captured(1).toInt() : 0;
        }
    }
    found.insert(name, tool);
    return tool;
}

// The tool when it can work with the server's databases; else why not.
std::optional<Tool> UsableTool(const QString& name, int serverMajor, QString& why)
{
    const Tool tool = FindTool(name);
    if (tool.Path.isEmpty() || tool.Major == 0)
        why = QStringLiteral("%1 was not found: install postgresql-client %2 or newer").arg(name).arg(serverMajor);
    else if (tool.Major < serverMajor)
        why = QStringLiteral("%1 is of PostgreSQL %2, older than the server's %3: install postgresql-client %3 or newer")
                  .arg(name).arg(tool.Major).arg(serverMajor);
    else
        return tool;
    return std::nullopt;
}

struct Outcome {
    bool Ok = false;
    QString Errors;   // the tool's last words
};

Outcome RunTool(const Tool& tool, const QStringList& arguments, const Values& v)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"PGSERVICE", "PGSERVICEFILE", "PGOPTIONS", "PGPASSFILE", "PGPASSWORD", "PGPORT"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("PGHOST"), v.Address.Host);
    if (v.Address.Port > 0)
        env.insert(QStringLiteral("PGPORT"), QString::number(v.Address.Port));
    env.insert(QStringLiteral("PGUSER"), v.Role);
    env.insert(QStringLiteral("PGDATABASE"), v.Database);
    if (!v.Password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), v.Password);
    env.insert(QStringLiteral("PGAPPNAME"), db::pg::ThisApplicationName());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool.Path, arguments);
    Outcome outcome;
    if (!process.waitForStarted() || !process.waitForFinished(-1)) {
        outcome.Errors = process.errorString();
        return outcome;
    }
    outcome.Ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().split(QLatin1Char('\n'));
    outcome.Errors = lines.last().trimmed();
    if (outcome.Errors.isEmpty())
        outcome.Errors = QStringLiteral("it stopped with code %1").arg(process.exitCode());
    return outcome;
}

// Backs the session's database up into target: pg_dump into a temporary file beside it,
// listed by pg_restore, synced and renamed into place. Empty when done, else why not;
// nothing is left behind on failure.
QString BackUpTo(const Values& v, const QString& target)
{
    QString why = BackupTargetRefusal(target);
    if (!why.isEmpty())
        return why;
    const auto dump = UsableTool(QStringLiteral("pg_dump"), v.ServerMajor, why);
    const auto restore = dump ? UsableTool(QStringLiteral("pg_restore"), v.ServerMajor, why) : std::nullopt;
    if (!restore)
        return why;
    const QFileInfo info(target);
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".partXXXXXX"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return QStringLiteral("no file can be made in %1").arg(info.absolutePath());
    const QString part = temporary.fileName();
    temporary.close();
    if (const Outcome made = RunTool(*dump, {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + part}, v);
        !made.Ok)
        why = QStringLiteral("pg_dump failed: %1").arg(made.Errors);
    else if (const Outcome listed = RunTool(*restore, {QStringLiteral("--list"), part}, v); !listed.Ok)
        why = QStringLiteral("the copy cannot be read back: %1").arg(listed.Errors);
    if (why.isEmpty())
        why = NameCopy(part, target);
    if (!why.isEmpty())
        QFile::remove(part);
    return why;
}

bool IsOwnDatabase(PgProcContext& ctx, const Variant& database)
{
    return !database.IsEmptyOrNull() && ctx.Connections().IsConnectedDatabase(database.ToString());
}

// "<database><suffix>", the database's part shortened to the server's 63 bytes of a name.
QString NameBeside(const QString& database, const QString& suffix)
{
    QString head = database;
    while (!head.isEmpty() && (head + suffix).toUtf8().size() > 63)
        head.chop(1);
    return head + suffix;
}

QString OthersText(const QVector<db::ConnectionInfo>& others)
{
    QStringList names;
    for (const auto& other : others)
        names << other.Text();
    return QString::fromLatin1(OtherConnectionsText).arg(names.join(QStringLiteral(", ")));
}

// A restore's refusal with its own words, after what it made is dropped.
struct Refusal {
    QString Text;
};

QString Message(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    return own ? own->Message() : QString::fromLocal8Bit(e.what());
}

// Why a restored database is not one this program may take; empty when it is.
QString CheckRestored(const Values& v, const QString& database)
{
    const db::pg::PgConnectionPtr connection = db::pg::Connect(v.Address, database, v.Role, v.Password);
    const auto column = [&](const QString& sql, const QString& value) -> std::optional<QStringList> {
        QString text = sql;
        const bool takesValue = text.contains(QLatin1Char('?'));
        text.replace(QLatin1Char('?'), QStringLiteral("$1"));
        try {
            return db::pg::Column(db::pg::Run(connection.get(), text, takesValue ? QStringList{value} : QStringList{}).get());
        } catch (const db::DatabaseError&) {
            return std::nullopt;
        }
    };
    const auto tag = column(QStringLiteral("SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'"), QString());
    if (!tag || tag->size() != 1 || tag->first() != ProductTag)
        return QStringLiteral("it is not a Ledgerwick database");
    const auto version = RecordedVersion(column);
    if (!version)
        return QStringLiteral("it records no database version");
    if (*version > ProgramVersion())
        return QStringLiteral("it was made by a newer version (%1) than this program's").arg(version->Text());
    // Every posted entry balanced, by its lines and by the balance check's kept totals. An
    // entry still being written may be out of balance in a copy; a posted one never.
    const auto unbalanced = column(QStringLiteral("SELECT COUNT(*) FROM (SELECT L.OPERATION_ID FROM AE_GJ_LINES L"
                                                  " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1 GROUP BY L.OPERATION_ID"
                                                  " HAVING SUM(COALESCE(L.DEBIT, 0)) <> SUM(COALESCE(L.CREDIT, 0))) u"
                                                  " UNION ALL SELECT COUNT(*) FROM AE_GJ_UNBALANCED U"
                                                  " JOIN AE_GJ_HEADERS H ON H.ID = U.OPERATION_ID WHERE H.STATUS = 1"),
                                   QString());
    if (!unbalanced || unbalanced->size() != 2 || unbalanced->at(0) != QLatin1String("0") || unbalanced->at(1) != QLatin1String("0"))
        return QStringLiteral("its books do not agree");
    return QString();
}

// Who may open the live database may open the restored one: its CONNECT grants follow.
void CopyDatabaseGrants(pg_conn* server, const QString& from, const QString& to)
{
    const QString target = db::pg::QuoteIdentifier(server, to);
    const QStringList acl = db::pg::Column(
        db::pg::Run(server, QStringLiteral("SELECT COALESCE(datacl::text, '') FROM pg_database WHERE datname = $1"), {from}).get());
    if (acl.isEmpty() || acl.first().isEmpty())
        return;   // the server's defaults, as the new database has
    db::pg::Run(server, QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(target));
    const db::pg::PgResultPtr grants = db::pg::Run(
        server, QStringLiteral("SELECT COALESCE(r.rolname, ''), a.privilege_type FROM pg_database d CROSS JOIN aclexplode(d.datacl) a"
                               " LEFT JOIN pg_roles r ON r.oid = a.grantee WHERE d.datname = $1 AND a.grantee <> d.datdba"),
        {from});
    for (int row = 0; row < PQntuples(grants.get()); ++row) {
        const QString role = QString::fromUtf8(PQgetvalue(grants.get(), row, 0));
        const QString privilege = QString::fromUtf8(PQgetvalue(grants.get(), row, 1));
        if (privilege != QLatin1String("CONNECT") && privilege != QLatin1String("TEMPORARY") && privilege != QLatin1String("CREATE"))
            continue;
        db::pg::Run(server, QStringLiteral("GRANT %1 ON DATABASE %2 TO %3")
                                .arg(privilege, target, role.isEmpty() ? QStringLiteral("PUBLIC") : db::pg::QuoteIdentifier(server, role)));
    }
}

// A libpq connection text naming one database, its name quoted so that nothing in it is
// read as another value.
QString DatabaseConnInfo(const QString& database)
{
    QString quoted = database;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(quoted);
}

// Replaces the live database with a backup file in the steps of a restore: the file
// checked, restored under a working name and checked, the program's own sessions closed,
// the two swapped. A failure leaves the live database as it was and drops what was made.
void Restore(PgProcContext& ctx, const QString& fileName)
{
    PgSession& session = ctx.Session();
    const Values v = ValuesOf(session);
    const QString file = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        ctx.Raise(QStringLiteral("The file %1 cannot be restored: it does not exist.").arg(fileName));
    QString why;
    const auto restore = UsableTool(QStringLiteral("pg_restore"), v.ServerMajor, why);
    if (!restore)
        ctx.Raise(QStringLiteral("The file %1 cannot be restored: %2.").arg(fileName, why));
    if (const Outcome listed = RunTool(*restore, {QStringLiteral("--list"), file}, v); !listed.Ok)
        ctx.Raise(QStringLiteral("The file %1 cannot be restored: %2.")
                      .arg(fileName, listed.Errors.contains(QLatin1String("unsupported version"))
                                         ? QStringLiteral("it was made by a newer pg_dump than this pg_restore (%1)").arg(listed.Errors)
                                         : QStringLiteral("it is not a database backup")));

    const db::pg::PgConnectionPtr server = db::pg::Connect(v.Address, QStringLiteral("postgres"), v.Role, v.Password);
    db::pg::PgServer databases(server.get());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString working = NameBeside(v.Database, QStringLiteral("_restoring_") + stamp);
    const QString aside = NameBeside(v.Database, QStringLiteral("_before_restore_") + stamp);
    bool swapped = false;
    try {
        // What an interrupted restore left: only names of the working database's pattern.
        const db::pg::PgResultPtr left = db::pg::Run(
            server.get(),
            QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, length($1)) = $1"
                           " AND substr(datname, length($1) + 1) ~ '^[0-9]{8}_[0-9]{6}$'"),
            {NameBeside(v.Database, QStringLiteral("_restoring_00000000_000000")).chopped(15)});
        for (const QString& name : db::pg::Column(left.get()))
            databases.Drop(name);
        RunRestoreStepHook(1);
        databases.Create(working);
        CopyDatabaseGrants(server.get(), v.Database, working);
        if (const Outcome restored = RunTool(*restore,
                                             {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
                                              QStringLiteral("--no-password"), QStringLiteral("--dbname=") + DatabaseConnInfo(working), file},
                                             v);
            !restored.Ok)
            why = QStringLiteral("pg_restore failed (%1)").arg(restored.Errors);
        else
            why = CheckRestored(v, working);
        if (!why.isEmpty())
            throw Refusal{QStringLiteral("The file %1 cannot be restored: %2.").arg(fileName, why)};
        RunRestoreStepHook(2);

        // The program's own sessions of the database go, this one's included: the program
        // closes after a restore. Anyone else's keep the rename from happening.
        db::pg::Run(server.get(),
                    QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1"
                                   " AND backend_type = 'client backend' AND (pid = $2 OR application_name = $3)"),
                    {v.Database, QString::number(session.BackendPid()), db::pg::ThisApplicationName()});
        RunRestoreStepHook(3);
        try {
            db::pg::Run(server.get(), QStringLiteral("BEGIN"));
            databases.Rename(v.Database, aside);
            databases.Rename(working, v.Database);
            db::pg::Run(server.get(), QStringLiteral("COMMIT"));
        } catch (const db::DatabaseError& e) {
            db::pg::Run(server.get(), QStringLiteral("ROLLBACK"));
            if (e.SqlState() != QLatin1String("55006"))
                throw;
            QVector<db::ConnectionInfo> others;
            const db::pg::PgResultPtr r = db::pg::Run(
                server.get(), QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = $1 AND backend_type = 'client backend'"),
                {v.Database});
            for (int row = 0; row < PQntuples(r.get()); ++row) {
                const auto info = db::pg::ParseApplicationName(QString::fromUtf8(PQgetvalue(r.get(), row, 0)));
                others.append(db::ConnectionInfo{info.Host, info.Program, info.ProcessId});
            }
            throw Refusal{OthersText(others)};
        }
        swapped = true;
        RunRestoreStepHook(4);
    } catch (...) {
        QString text;
        try {
            throw;
        } catch (const Refusal& refusal) {
            text = refusal.Text;
        } catch (const std::exception& e) {
            text = swapped ? QStringLiteral("The database has been restored, but: %1.").arg(Message(e))
                           : QStringLiteral("The database could not be restored: %1. It is as it was.").arg(Message(e));
        }
        if (!swapped) {
            try {
                databases.Drop(working);
            } catch (const std::exception&) {
                // Dropped by the next restore.
            }
        }
        ctx.Raise(text);
    }
}

// Backs the connected database up into a file (0), or answers 1 when it cannot.
void BkDoBackup(ProcContext& context)
{
    PgProcContext& ctx = PgProcContext::Of(context);
    RequireServerAdministrator(ctx);
    AnswerBackupCall(ctx, IsOwnDatabase(ctx, ctx.Param("db_name")),
                     [&ctx](const QString& target) { return BackUpTo(ValuesOf(ctx.Session()), target); });
}

// Replaces the connected database with a backup file; raises why it cannot.
void BkRestore(ProcContext& context)
{
    PgProcContext& ctx = PgProcContext::Of(context);
    RequireServerAdministrator(ctx);
    if (!IsOwnDatabase(ctx, ctx.Param("db_name")))
        ctx.Raise(QStringLiteral("Only the connected database can be restored."));
    // The database is swapped as a whole: only its owner may, with the right to make databases.
    const db::ResultTable may = ctx.Session().RunNative(
        QStringLiteral("SELECT COUNT(*) FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba"
                       " WHERE d.datname = current_database() AND r.rolname = current_user AND r.rolcreatedb"));
    if (may.Rows.isEmpty() || may.Rows.first().value(0).ToInt() == 0)
        ctx.Raise(QStringLiteral("Only the server administrator (sa) may run %1.").arg(ctx.ProcName()));
    if (const auto others = ctx.Connections().Others(ctx.Param("db_name").ToString()); !others.isEmpty())
        ctx.Raise(OthersText(others));
    Restore(ctx, ctx.Param("file_name").IsEmptyOrNull() ? QString() : ctx.Param("file_name").ToString());
    ctx.SetReturnValue(0);
}

// The backup agent on a PostgreSQL server: each due task into the file its command names.
void BkRunDueTasks(ProcContext& context)
{
    PgProcContext& ctx = PgProcContext::Of(context);
    RequireServerAdministrator(ctx);
    const Values v = ValuesOf(ctx.Session());
    ctx.SetReturnValue(RunDueBackupTasks(ctx, [&](const QString& database, const QString& file) {
        return IsOwnDatabase(ctx, database) ? BackUpTo(v, file) : QStringLiteral("its command is not a backup of this database");
    }));
}

}  // namespace

void RegisterPgBackupProcedures(db::ProcCatalog& catalog)
{
    RegisterBackupCopyProcedures(catalog, db::BackendKind::PostgreSql, {BkDoBackup, BkRestore, BkRunDueTasks});
}

}  // namespace lw::schema
