// Backup, restore and scheduled backup tasks of the embedded server ("bk_" procedures):
// copies are made with SQLite's online backup API, so they are consistent while
// others keep working; only the server administrator ("sa") may use them.
#include "schema/admin/Backup.h"
#include "codes/LedgerCodes.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/embedded/ConnectionRegistry.h"
#include "platform/db/embedded/EmbeddedServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <fcntl.h>
#include <sys/file.h>
#include <sqlite3.h>
#include <unistd.h>

namespace lw::schema {

using db::FieldDef;
using db::ResultTable;
using db::embedded::ConnectionRegistry;

namespace {

// The product tag every database of this program carries (see CreateTables).
const QString ProductTag = QStringLiteral("Ledgerwick");

std::function<void(int)>& RestoreHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void RequireServerAdministrator(ProcContext& ctx)
{
    if (ctx.LoginName().trimmed().compare(QLatin1String("sa"), Qt::CaseInsensitive) != 0)
        ctx.Raise(QStringLiteral("Only the server administrator (sa) may run %1.").arg(ctx.ProcName()));
}

// An SQLite handle closed with its scope.
class Handle {
public:
    Handle() = default;
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Empty when it opened; else why not.
    QString Open(const QString& file, int flags, bool uri = false)
    {
        const QByteArray name = uri ? file.toUtf8() : QFile::encodeName(file);
        if (sqlite3_open_v2(name.constData(), &FDb, flags | (uri ? SQLITE_OPEN_URI : 0), nullptr) != SQLITE_OK)
            return Error();
        sqlite3_busy_timeout(FDb, 30000);
        return QString();
    }
    void Close()
    {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
    }
    sqlite3* Db() const { return FDb; }
    QString Error() const { return FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QStringLiteral("out of memory"); }
    // The first column of each row of a statement; nullopt when it fails.
    std::optional<QStringList> Column(const char* sql, const QString& value = QString()) const
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(FDb, sql, -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return std::nullopt;
        }
        if (sqlite3_bind_parameter_count(s) > 0) {
            const QByteArray utf8 = value.toUtf8();
            sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        QStringList rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return rows;
    }

private:
    sqlite3* FDb = nullptr;
};

// Copies the whole database `from` into `to` in one step; empty when done, else why not.
QString CopyWhole(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(to));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    return QString();
}

// Why a database is not a sound one of this program; empty when it is.
QString CheckDatabase(const Handle& db, const char* check)
{
    const auto result = db.Column(check);
    if (!result || result->size() != 1 || result->first() != QLatin1String("ok"))
        return QStringLiteral("the database check failed");
    const auto tag = db.Column("SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'");
    if (!tag || tag->size() != 1 || tag->first() != ProductTag)
        return QStringLiteral("it is not a Ledgerwick database");
    return QString();
}

void SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A database file and the log files SQLite keeps beside it.
const char* const WithCompanions[] = {"", "-journal", "-wal", "-shm"};

void RemoveWithCompanions(const QString& file)
{
    for (const char* suffix : WithCompanions)
        QFile::remove(file + QLatin1String(suffix));
}

// Whether a target would overwrite a file of the server itself.
bool IsServerFile(const QString& serverFolder, const QString& target)
{
    const QFileInfo info(target);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || folder != QFileInfo(serverFolder).canonicalFilePath())
        return false;
    QString name = info.fileName();
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (name.endsWith(QLatin1String(suffix)))
            name.chop(int(qstrlen(suffix)));
    return name.endsWith(QLatin1String(".lwdb")) || name.endsWith(QLatin1String(".lwsys"));
}

// The temporary copy of a backup is named "<target>.partXXXXXX" and kept locked while
// the backup writes it.
const QString PartPattern = QStringLiteral(".part??????");

// Removes what killed backups left in a folder: files of the temporary copies' naming
// that no backup has locked and that are empty or databases, with their log files.
void RemoveLeftovers(const QString& folder)
{
    const QStringList parts = QDir(folder).entryList({QLatin1Char('*') + PartPattern}, QDir::Files);
    for (const QString& name : parts) {
        const QString path = QDir(folder).filePath(name);
        QFile part(path);
        if (!part.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = part.read(16);
        if (!head.isEmpty() && head != QByteArray("SQLite format 3\0", 16))
            continue;
        if (::flock(part.handle(), LOCK_EX | LOCK_NB) != 0)
            continue;   // a backup at work
        RemoveWithCompanions(path);
    }
}

// Backs the database file up into target: a copy made from a read connection of its
// own into a temporary file beside the target, checked, synced and renamed into place.
// Empty when done, else why not; nothing is left behind on failure.
QString BackUpTo(const QString& databaseFile, const QString& serverFolder, const QString& target)
{
    const QFileInfo info(target);
    if (target.isEmpty() || !info.isAbsolute())
        return QStringLiteral("the file name is not a full path");
    if (IsServerFile(serverFolder, target) || info.canonicalFilePath() == QFileInfo(databaseFile).canonicalFilePath())
        return QStringLiteral("the file is one of the server's own");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("the folder %1 is missing or cannot be written").arg(info.absolutePath());
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a file").arg(target);

    RemoveLeftovers(info.absolutePath());
    // The temporary file stays open, locked, until the copy is named: see RemoveLeftovers.
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".partXXXXXX"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return QStringLiteral("no file can be made in %1").arg(info.absolutePath());
    ::flock(temporary.handle(), LOCK_EX);
    const QString part = temporary.fileName();
    QString why;
    {
        Handle source;
        Handle copy;
        why = source.Open(databaseFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        if (why.isEmpty())
            why = copy.Open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        if (why.isEmpty())
            why = CopyWhole(source.Db(), copy.Db());
        // The copy stands alone: no log file beside it.
        if (why.isEmpty() && !copy.Column("PRAGMA journal_mode=DELETE"))
            why = copy.Error();
        if (why.isEmpty())
            why = CheckDatabase(copy, "PRAGMA quick_check");
    }
    if (why.isEmpty()) {
        SyncFile(part);
        if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
            why = QStringLiteral("the copy cannot be named %1").arg(target);
        else
            SyncFile(info.absolutePath());
    }
    if (!why.isEmpty())
        RemoveWithCompanions(part);
    return why;
}

// The database file a db_name of the caller's own server names.
QString DatabaseFileOf(ProcContext& ctx, const QString& database)
{
    if (ctx.ServerFolder().isEmpty())
        ctx.Raise(QStringLiteral("An in-memory database has no backup."));
    try {
        return db::embedded::EmbeddedServer::DatabaseFile(ctx.ServerFolder(), database.trimmed());
    } catch (const db::DatabaseError&) {
        return QString();
    }
}

bool IsOwnDatabase(ProcContext& ctx, const QString& database)
{
    const QString file = DatabaseFileOf(ctx, database);
    return !file.isEmpty() && QFileInfo(file).canonicalFilePath() == QFileInfo(ctx.DatabaseFile()).canonicalFilePath();
}

QString ConnectionText(const ConnectionRegistry::Entry& e)
{
    return QStringLiteral("%1 (%2, process %3)").arg(e.Host, e.Program.isEmpty() ? QStringLiteral("?") : e.Program).arg(e.ProcessId);
}

// Raises the restore's refusal when other connections have the database open.
void RefuseOthers(ProcContext& ctx, const QVector<ConnectionRegistry::Entry>& others)
{
    if (others.isEmpty())
        return;
    QStringList names;
    for (const auto& e : others)
        names << ConnectionText(e);
    ctx.Raise(QString::fromLatin1(OtherConnectionsText).arg(names.join(QStringLiteral(", "))));
}

QDate DateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }
QTime TimeOf(int hhmmss) { return QTime(hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100); }

// The database version a file recorded under HKEY_SERVER "...\Settings\Version".
std::optional<Version> RecordedVersion(const Handle& db)
{
    QString key;
    const auto roots = db.Column("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = 'HKEY_SERVER'");
    if (!roots || roots->size() != 1)
        return std::nullopt;
    key = roots->first();
    for (const char* name : {"SOFTWARE", "Brindlecote, Inc.", "Ledgerwick", "Settings", "Version"}) {
        const QString sql = QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = %1 AND KEY_NAME = ? AND OWNER_LOGIN = ''")
                                .arg(key.toLongLong());
        const auto next = db.Column(sql.toUtf8().constData(), QString::fromLatin1(name));
        if (!next || next->size() != 1)
            return std::nullopt;
        key = next->first();
    }
    Version version;
    int* parts[] = {&version.Major, &version.Minor, &version.Release, &version.Build};
    const char* names[] = {"Major", "Minor", "Release", "Build"};
    for (int i = 0; i < 4; ++i) {
        const QString sql = QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = %1 AND NAME = ?").arg(key.toLongLong());
        const auto value = db.Column(sql.toUtf8().constData(), QString::fromLatin1(names[i]));
        if (!value)
            return std::nullopt;
        *parts[i] = value->isEmpty() ? 0 : value->first().trimmed().toInt();
    }
    return version;
}

// "<file>.before-restore-<yyyymmdd_hhnnss>", numbered "-2", "-3", ... when an earlier
// restore of the same second (or a file of its own) has the name: never an existing file.
QString AsideName(const QString& databaseFile)
{
    const QString stamped = databaseFile + QStringLiteral(".before-restore-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const auto taken = [](const QString& name) {
        for (const char* suffix : WithCompanions)
            if (QFileInfo::exists(name + QLatin1String(suffix)))
                return true;
        return false;
    };
    QString name = stamped;
    for (int n = 2; taken(name); ++n)
        name = stamped + QLatin1Char('-') + QString::number(n);
    return name;
}

void RunHook(int step)
{
    if (RestoreHook())
        RestoreHook()(step);
}

// Replaces the live database with the backup file, in the four steps of a restore.
void Restore(ProcContext& ctx, const QString& fileName)
{
    sqlite3* live = ctx.Handle();
    Handle liveCheck;
    // (1) The file must be a sound database of this program that this version can use.
    Handle file;
    const QFileInfo info(fileName);
    if (!info.isFile())
        ctx.Raise(QStringLiteral("The file %1 cannot be restored: it does not exist.").arg(fileName));
    QFile header(fileName);
    if (!header.open(QIODevice::ReadOnly) || header.read(16) != QByteArray("SQLite format 3\0", 16))
        ctx.Raise(QStringLiteral("The file %1 cannot be restored: it is not a database backup.").arg(fileName));
    header.close();
    const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(info.absoluteFilePath(), "/")) +
                        QStringLiteral("?immutable=1");
    QString why = file.Open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, true);
    if (why.isEmpty())
        why = CheckDatabase(file, "PRAGMA integrity_check");
    if (why.isEmpty()) {
        const auto version = RecordedVersion(file);
        if (!version)
            why = QStringLiteral("it records no database version");
        else if (*version > ProgramVersion())
            why = QStringLiteral("it was made by a newer version (%1) than this program's").arg(version->Text());
    }
    if (why.isEmpty()) {
        const auto size = file.Column("PRAGMA page_size");
        Handle self;
        self.Open(ctx.DatabaseFile(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        const auto liveSize = self.Column("PRAGMA page_size");
        if (!size || !liveSize || *size != *liveSize)
            why = QStringLiteral("its page size differs from the database's");
    }
    if (!why.isEmpty())
        ctx.Raise(QStringLiteral("The file %1 cannot be restored: %2.").arg(fileName, why));
    RunHook(1);

    // (2) The current database is kept aside first: no copy, no restore.
    const QString aside = AsideName(ctx.DatabaseFile());
    {
        Handle copy;
        why = copy.Open(aside, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
        if (why.isEmpty())
            why = CopyWhole(live, copy.Db());
        if (why.isEmpty() && !copy.Column("PRAGMA journal_mode=DELETE"))
            why = copy.Error();
    }
    if (!why.isEmpty()) {
        RemoveWithCompanions(aside);
        ctx.Raise(QStringLiteral("The database cannot be copied aside before the restore: %1. Nothing was restored.").arg(why));
    }
    QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner);
    SyncFile(aside);

    // (3) One write transaction: SQLite rolls all of it back on any error.
    // Checked again at the swap: a connection listed by a program that does not
    // honour the hold would lose what it wrote.
    QVector<ConnectionRegistry::Entry> others;
    try {
        RunHook(2);
        others = ConnectionRegistry::Others(ctx.ServerFolder(), ctx.DatabaseFile(), ctx.ConnectionId());
        if (others.isEmpty())
            why = CopyWhole(file.Db(), live);
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const Exception*>(&e);
        why = own ? own->Message() : QString::fromLocal8Bit(e.what());
    }
    ctx.ForgetStatements();
    if (why.isEmpty() && !others.isEmpty()) {
        RemoveWithCompanions(aside);
        RefuseOthers(ctx, others);
    }
    if (!why.isEmpty())
        ctx.Raise(QStringLiteral("The database could not be restored: %1. It is as it was; a copy is kept in %2.").arg(why, aside));

    // (4) The live database is checked again; a failure puts the copy kept aside back.
    try {
        RunHook(3);
        why = liveCheck.Open(ctx.DatabaseFile(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        if (why.isEmpty())
            why = CheckDatabase(liveCheck, "PRAGMA integrity_check");
        liveCheck.Close();
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const Exception*>(&e);
        why = own ? own->Message() : QString::fromLocal8Bit(e.what());
    }
    if (!why.isEmpty()) {
        Handle copy;
        QString back = copy.Open(aside, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        if (back.isEmpty())
            back = CopyWhole(copy.Db(), live);
        ctx.ForgetStatements();
        ctx.Raise(back.isEmpty()
                      ? QStringLiteral("The restored database failed its check (%1); the database was put back as it was.").arg(why)
                      : QStringLiteral("The restored database failed its check (%1) and could not be put back (%2): restore %3 by hand.")
                            .arg(why, back, aside));
    }
    RunHook(4);
}

ResultTable Table(const QStringList& names)
{
    ResultTable table;
    for (const QString& name : names)
        table.Fields.append(FieldDef{name, FieldType::String, 20});
    return table;
}

TBackupSchedule ScheduleOf(const QVector<Variant>& row, int first)
{
    auto value = [&](int i) { return row[first + i].IsEmptyOrNull() ? 0 : row[first + i].ToInt(); };
    return {value(0), value(1), value(2), value(3), value(4)};
}

Variant NextRunValue(const TBackupSchedule& schedule, const QDateTime& after)
{
    const auto next = NextBackupRun(schedule, after);
    return next ? Variant::FromDate(DateTimeToSerial(*next)) : Variant::Null();
}

}  // namespace

void SetRestoreStepHook(std::function<void(int)> hook)
{
    RestoreHook() = std::move(hook);
}

std::optional<QDateTime> NextBackupRun(const TBackupSchedule& s, const QDateTime& after)
{
    const QDate start = DateOf(s.StartDate);
    const QTime time = TimeOf(s.StartTime);
    if (!start.isValid() || !time.isValid())
        return std::nullopt;
    const auto at = [&](const QDate& d) { return QDateTime(d, time); };
    switch (s.FreqType) {
    case codes::BackupDaily: {
        const int every = qMax(1, s.FreqInterval);
        QDate d = start;
        if (at(d) <= after)
            d = start.addDays(start.daysTo(after.date()) / every * every);
        while (at(d) <= after)
            d = d.addDays(every);
        return at(d);
    }
    case codes::BackupWeekly: {
        const int bits = s.FreqInterval & 0x7F;
        if (bits == 0)
            return std::nullopt;
        const int every = qMax(1, s.RecurrenceFactor);
        const QDate firstSunday = start.addDays(-(start.dayOfWeek() % 7));
        QDate d = qMax(start, after.date());
        for (int i = 0; i <= 7 * every + 7; ++i, d = d.addDays(1)) {
            const bool inWeek = firstSunday.daysTo(d) / 7 % every == 0;
            if (inWeek && (bits & (1 << (d.dayOfWeek() % 7))) && at(d) > after)
                return at(d);
        }
        return std::nullopt;
    }
    case codes::BackupMonthly: {
        if (s.FreqInterval < 1 || s.FreqInterval > 31)
            return std::nullopt;
        QDate month(start.year(), start.month(), 1);
        const QDate from(after.date().year(), after.date().month(), 1);
        if (month < from)
            month = from.addMonths(-1);
        for (int i = 0; i < 3; ++i, month = month.addMonths(1)) {
            const QDate d(month.year(), month.month(), qMin(s.FreqInterval, month.daysInMonth()));
            if (d >= start && at(d) > after)
                return at(d);
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

void CreateBackupTables(db::Connection& connection)
{
    db::Command command(connection);
    // A scheduled backup task: what the server agent keeps of a job, its step and schedule.
    command.SetCommandText(QStringLiteral(
        "CREATE TABLE AE_BK_TASKS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(128) NOT NULL UNIQUE,"
        " CATEGORY VARCHAR(128) NOT NULL, COMMAND VARCHAR(4000) NOT NULL, DATABASE_NAME VARCHAR(128) NOT NULL,"
        " FREQ_TYPE INT NOT NULL, FREQ_INTERVAL INT NOT NULL, ACTIVE_START_DATE INT NOT NULL, ACTIVE_START_TIME INT NOT NULL,"
        " FREQ_RECURRENCE_FACTOR INT NOT NULL, NEXT_RUN DATETIME NULL, LAST_RUN DATETIME NULL, LAST_OUTCOME INT NULL)"));
    command.Execute();
}

namespace {

// Backs the connected database up into a file (0), or answers 1 when it cannot.
void BkDoBackup(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    const QString target = ctx.Param("targetName").IsEmptyOrNull() ? QString() : ctx.Param("targetName").ToString();
    if (!IsOwnDatabase(ctx, ctx.Param("db_name").IsEmptyOrNull() ? QString() : ctx.Param("db_name").ToString())) {
        ctx.Info(QStringLiteral("Only the connected database can be backed up."));
        ctx.SetReturnValue(1);
        return;
    }
    const QString why = BackUpTo(ctx.DatabaseFile(), ctx.ServerFolder(), target);
    if (!why.isEmpty())
        ctx.Info(QStringLiteral("The backup failed: %1.").arg(why));
    ctx.SetReturnValue(why.isEmpty() ? 0 : 1);
}

// Replaces the connected database with a backup file; raises why it cannot.
void BkRestore(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    if (!IsOwnDatabase(ctx, ctx.Param("db_name").IsEmptyOrNull() ? QString() : ctx.Param("db_name").ToString()))
        ctx.Raise(QStringLiteral("Only the connected database can be restored."));
    // Held from the check to the end: a connection that opened meanwhile could write
    // after the copy kept aside, and the copy over would lose it.
    RefuseOthers(ctx, ConnectionRegistry::Hold(ctx.ServerFolder(), ctx.DatabaseFile(), ctx.ConnectionId()));
    struct Release {
        ProcContext& Ctx;
        ~Release() { ConnectionRegistry::Release(Ctx.ServerFolder(), Ctx.DatabaseFile()); }
    } release{ctx};
    Restore(ctx, ctx.Param("file_name").IsEmptyOrNull() ? QString() : ctx.Param("file_name").ToString());
    ctx.SetReturnValue(0);
}

// The other open connections to a database: hostname, program and process.
void BkGetConnections(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ResultTable table = Table({QStringLiteral("hostname"), QStringLiteral("program_name"), QStringLiteral("connection")});
    const QString file = DatabaseFileOf(ctx, ctx.Param("db_name").IsEmptyOrNull() ? QString() : ctx.Param("db_name").ToString());
    if (!file.isEmpty())
        for (const auto& e : ConnectionRegistry::Others(ctx.ServerFolder(), file, ctx.ConnectionId()))
            table.Rows.append({e.Host, e.Program, ConnectionText(e)});
    ctx.AddResultSet(std::move(table));
}

// The tasks of a category: JOB_ID, NAME, NEXT_RUN_DATE (yyyymmdd), NEXT_RUN_TIME (hhmmss); empty texts without a next run.
void BkGetScheduledTasks(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    const ResultTable rows = ctx.Query(
        QStringLiteral("SELECT ID, NAME, NEXT_RUN FROM AE_BK_TASKS WHERE CATEGORY = ? COLLATE NOCASE ORDER BY NAME, ID"),
        {ctx.Param("category_name")});
    ResultTable table = Table({QStringLiteral("JOB_ID"), QStringLiteral("NAME"), QStringLiteral("NEXT_RUN_DATE"),
                               QStringLiteral("NEXT_RUN_TIME")});
    table.Fields[1].Size = 128;
    for (const auto& row : rows.Rows) {
        QString date, time;
        if (!row[2].IsEmptyOrNull()) {
            const QDateTime next = SerialToDateTime(row[2].ToDate());
            date = next.date().toString(QStringLiteral("yyyyMMdd"));
            time = next.time().toString(QStringLiteral("HHmmss"));
        }
        table.Rows.append({row[0].ToString(), row[1], date, time});
    }
    ctx.AddResultSet(std::move(table));
}

// Files a backup task under "Accounting Backup"; the command must be a scheduled backup
// of the connected database, and the name a new one.
void BkScheduleTask(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    const QString name = ctx.IsNull("job_name") ? QString() : ctx.Param("job_name").ToString().trimmed();
    if (name.isEmpty())
        ctx.Raise(QStringLiteral("A backup task needs a name."));
    const QString command = ctx.IsNull("command") ? QString() : ctx.Param("command").ToString();
    const auto parsed = TBackupCommands::ParseScheduledBackup(command);
    if (!parsed || !IsOwnDatabase(ctx, parsed->Database))
        ctx.Raise(QStringLiteral("The task's command is not a backup of this database."));
    if (!ctx.Scalar(QStringLiteral("SELECT ID FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"), {name}).IsNull())
        ctx.Raise(QStringLiteral("A task named '%1' already exists.").arg(name));
    const TBackupSchedule schedule{ctx.Param("freq_type").ToInt(), ctx.Param("freq_interval").ToInt(),
                                   ctx.IsNull("active_start_date") ? 0 : ctx.Param("active_start_date").ToInt(),
                                   ctx.Param("active_start_time").ToInt(), ctx.Param("freq_recurrence_factor").ToInt()};
    ctx.Execute(QStringLiteral("INSERT INTO AE_BK_TASKS (NAME, CATEGORY, COMMAND, DATABASE_NAME, FREQ_TYPE, FREQ_INTERVAL,"
                               " ACTIVE_START_DATE, ACTIVE_START_TIME, FREQ_RECURRENCE_FACTOR, NEXT_RUN)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {name, QString::fromLatin1(codes::BackupCategory), command, ctx.Param("database_name"), schedule.FreqType,
                 schedule.FreqInterval, schedule.StartDate, schedule.StartTime, schedule.RecurrenceFactor,
                 NextRunValue(schedule, QDateTime::currentDateTime().addSecs(-1))});
    ctx.SetReturnValue(0);
}

void BkGetTaskInfo(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ctx.Select(QStringLiteral("SELECT ACTIVE_START_DATE AS active_start_date, ACTIVE_START_TIME AS active_start_time,"
                              " FREQ_TYPE AS freq_type, FREQ_INTERVAL AS freq_interval,"
                              " FREQ_RECURRENCE_FACTOR AS freq_recurrence_factor FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"),
               {ctx.Param("job_name")});
}

void BkGetStepInfo(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ctx.Select(QStringLiteral("SELECT COMMAND AS command FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"), {ctx.Param("job_name")});
}

void BkDeleteTask(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ctx.Execute(QStringLiteral("DELETE FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"), {ctx.Param("task_name")});
    ctx.SetReturnValue(0);
}

// The agent of the embedded server: runs every task due by now once, each into a file
// of its own, and moves its next run on. Answers the number of tasks run.
void BkRunDueTasks(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    const QDateTime now = QDateTime::currentDateTime();
    const ResultTable due = ctx.Query(
        QStringLiteral("SELECT ID, NAME, COMMAND, FREQ_TYPE, FREQ_INTERVAL, ACTIVE_START_DATE, ACTIVE_START_TIME,"
                       " FREQ_RECURRENCE_FACTOR FROM AE_BK_TASKS WHERE NEXT_RUN IS NOT NULL AND NEXT_RUN <= ? ORDER BY NEXT_RUN, ID"),
        {Variant::FromDate(DateTimeToSerial(now))});
    int run = 0;
    for (const auto& row : due.Rows) {
        const TBackupSchedule schedule = ScheduleOf(row, 3);
        // The next run moves on first: a task that fails is not retried every minute.
        ctx.Execute(QStringLiteral("UPDATE AE_BK_TASKS SET NEXT_RUN = ?, LAST_RUN = ? WHERE ID = ?"),
                    {NextRunValue(schedule, now), Variant::FromDate(DateTimeToSerial(now)), row[0]});
        QString why;
        const auto parsed = TBackupCommands::ParseScheduledBackup(row[2].ToString());
        if (!parsed || !IsOwnDatabase(ctx, parsed->Database)) {
            why = QStringLiteral("its command is not a backup of this database");
        } else {
            QString directory, fileName;
            TBackupCommands::SplitTarget(TBackupCommands::RunFileName(parsed->Target, now), directory, fileName);
            why = BackUpTo(ctx.DatabaseFile(), ctx.ServerFolder(), QDir(directory).filePath(fileName));
        }
        ctx.Execute(QStringLiteral("UPDATE AE_BK_TASKS SET LAST_OUTCOME = ? WHERE ID = ?"), {why.isEmpty() ? codes::BackupRunSucceeded : codes::BackupRunFailed, row[0]});
        ctx.Info(why.isEmpty() ? QStringLiteral("Backup task '%1' ran.").arg(row[1].ToString())
                               : QStringLiteral("Backup task '%1' failed: %2.").arg(row[1].ToString(), why));
        ++run;
    }
    ctx.SetReturnValue(run);
}

}  // namespace

void RegisterBackupProcedures(db::embedded::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("bk_do_backup"),
                     {InParam("@targetName", FieldType::String, Variant::Null()), InParam("@db_name", FieldType::String, Variant::Null())},
                     BkDoBackup, true);

    catalog.Register(QStringLiteral("bk_restore"),
                     {InParam("@file_name", FieldType::String, Variant::Null()), InParam("@db_name", FieldType::String, Variant::Null())},
                     BkRestore, true);

    catalog.RegisterReader(QStringLiteral("bk_get_connections"),
                           {InParam("@db_name", FieldType::String, Variant::Null()), InParam("@type", FieldType::Integer, 1)},
                           BkGetConnections);

    catalog.RegisterReader(QStringLiteral("bk_get_scheduled_tasks"), {InParam("@category_name", FieldType::String, Variant::Null())},
                           BkGetScheduledTasks);

    catalog.Register(QStringLiteral("bk_schedule_task"),
                     {InParam("@job_name", FieldType::String, Variant::Null()), InParam("@command", FieldType::String, Variant::Null()),
                      InParam("@database_name", FieldType::String, Variant::Null()), InParam("@freq_type", FieldType::Integer, 4),
                      InParam("@freq_interval", FieldType::Integer, 1), InParam("@active_start_date", FieldType::Integer, Variant::Null()),
                      InParam("@active_start_time", FieldType::Integer, 0), InParam("@freq_recurrence_factor", FieldType::Integer, 0)},
                     BkScheduleTask);

    catalog.RegisterReader(QStringLiteral("bk_get_task_info"), {InParam("@job_name", FieldType::String, Variant::Null())}, BkGetTaskInfo);

    catalog.RegisterReader(QStringLiteral("bk_get_step_info"), {InParam("@job_name", FieldType::String, Variant::Null())}, BkGetStepInfo);

    catalog.Register(QStringLiteral("bk_delete_task"), {InParam("@task_name", FieldType::String, Variant::Null())}, BkDeleteTask);

    catalog.Register(QStringLiteral("bk_run_due_tasks"), {}, BkRunDueTasks, true);
}

void AddBackupDemoData(db::Connection& connection)
{
    // The server administrator: an administrator employee with its own login, the one
    // login the backup procedures serve.
    RunAll(connection,
           {"INSERT INTO V_EMPLOYEES (COMPANY_ID, NAME, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN, STATUS)"
            " VALUES (1, 'Server Administrator', 'sa', 'Server', 'Administrator', 1, 1)",
            "INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) SELECT LOGIN_NAME, ID FROM V_EMPLOYEES WHERE LOGIN_NAME = 'sa'",
            "INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT e.ID, g.ID FROM V_EMPLOYEES e, AE_SE_GROUPS g"
            " WHERE e.LOGIN_NAME = 'sa' AND g.NAME = 'Accounting Admins'"});
    // A weekly backup every Friday night into the user's home folder.
    const QString directory = QDir::homePath();
    const TBackupSchedule schedule{codes::BackupWeekly, 32, QDate::currentDate().year() * 10000 + 101, 220000, 1};
    db::Command command(connection);
    command.SetCommandText(QStringLiteral("INSERT INTO AE_BK_TASKS (NAME, CATEGORY, COMMAND, DATABASE_NAME, FREQ_TYPE, FREQ_INTERVAL,"
                                          " ACTIVE_START_DATE, ACTIVE_START_TIME, FREQ_RECURRENCE_FACTOR, NEXT_RUN)"
                                          " VALUES (:Name, :Category, :Command, :Database, :Type, :Interval, :Date, :Time, :Factor, :Next)"));
    const QVector<Variant> values{QStringLiteral("Weekly backup"), QString::fromLatin1(codes::BackupCategory),
                                  TBackupCommands::ScheduledBackup(directory, QStringLiteral("Backup"), QStringLiteral("Ledgerwick")),
                                  QStringLiteral("Ledgerwick"), schedule.FreqType, schedule.FreqInterval, schedule.StartDate,
                                  schedule.StartTime, schedule.RecurrenceFactor,
                                  NextRunValue(schedule, QDateTime::currentDateTime())};
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    command.Execute();
}

}  // namespace lw::schema
