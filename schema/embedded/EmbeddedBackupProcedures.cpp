// The backup and restore procedures of the embedded server: copies are made with
// SQLite's online backup API, so they are consistent while others keep working; only
// the server administrator ("sa") may use them.
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/admin/Backup.h"
#include "codes/LedgerCodes.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/embedded/EmbeddedProcContext.h"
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
using db::embedded::EmbeddedProcContext;

namespace {

// The product tag every database of this program carries (see CreateTables).
const QString ProductTag = QStringLiteral("Ledgerwick");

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
        return BackupTargetRefusal(target);
    if (IsServerFile(serverFolder, target) || info.canonicalFilePath() == QFileInfo(databaseFile).canonicalFilePath())
        return QStringLiteral("the file is one of the server's own");
    if (const QString why = BackupTargetRefusal(target); !why.isEmpty())
        return why;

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
    if (why.isEmpty())
        why = NameCopy(part, target);
    if (!why.isEmpty())
        RemoveWithCompanions(part);
    return why;
}

// The database file a db_name of the caller's own server names.
QString DatabaseFileOf(EmbeddedProcContext& ctx, const QString& database)
{
    if (ctx.ServerFolder().isEmpty())
        ctx.Raise(QStringLiteral("An in-memory database has no backup."));
    try {
        return db::embedded::EmbeddedServer::DatabaseFile(ctx.ServerFolder(), database.trimmed());
    } catch (const db::DatabaseError&) {
        return QString();
    }
}

bool IsOwnDatabase(EmbeddedProcContext& ctx, const QString& database)
{
    const QString file = DatabaseFileOf(ctx, database);
    return !file.isEmpty() && QFileInfo(file).canonicalFilePath() == QFileInfo(ctx.DatabaseFile()).canonicalFilePath();
}

QString ConnectionText(const ConnectionRegistry::Entry& e)
{
    return db::ConnectionInfo{e.Host, e.Program, e.ProcessId}.Text();
}

// Raises the restore's refusal when other connections have the database open.
void RefuseOthers(EmbeddedProcContext& ctx, const QVector<ConnectionRegistry::Entry>& others)
{
    if (others.isEmpty())
        return;
    QStringList names;
    for (const auto& e : others)
        names << ConnectionText(e);
    ctx.Raise(QString::fromLatin1(OtherConnectionsText).arg(names.join(QStringLiteral(", "))));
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

// Replaces the live database with the backup file, in the four steps of a restore.
void Restore(EmbeddedProcContext& ctx, const QString& fileName)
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
        const auto version = RecordedVersion([&file](const QString& sql, const QString& value) { return file.Column(sql.toUtf8().constData(), value); });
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
    RunRestoreStepHook(1);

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
    SyncPath(aside);

    // (3) One write transaction: SQLite rolls all of it back on any error.
    // Checked again at the swap: a connection listed by a program that does not
    // honour the hold would lose what it wrote.
    QVector<ConnectionRegistry::Entry> others;
    try {
        RunRestoreStepHook(2);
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
        RunRestoreStepHook(3);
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
    RunRestoreStepHook(4);
}

}  // namespace

namespace {


// Backs the connected database up into a file (0), or answers 1 when it cannot.
void BkDoBackup(ProcContext& context)
{
    EmbeddedProcContext& ctx = EmbeddedProcContext::Of(context);
    RequireServerAdministrator(ctx);
    AnswerBackupCall(ctx, IsOwnDatabase(ctx, ctx.Param("db_name").IsEmptyOrNull() ? QString() : ctx.Param("db_name").ToString()),
                     [&ctx](const QString& target) { return BackUpTo(ctx.DatabaseFile(), ctx.ServerFolder(), target); });
}

// Replaces the connected database with a backup file; raises why it cannot.
void BkRestore(ProcContext& context)
{
    EmbeddedProcContext& ctx = EmbeddedProcContext::Of(context);
    RequireServerAdministrator(ctx);
    if (!IsOwnDatabase(ctx, ctx.Param("db_name").IsEmptyOrNull() ? QString() : ctx.Param("db_name").ToString()))
        ctx.Raise(QStringLiteral("Only the connected database can be restored."));
    // Held from the check to the end: a connection that opened meanwhile could write
    // after the copy kept aside, and the copy over would lose it.
    RefuseOthers(ctx, ConnectionRegistry::Hold(ctx.ServerFolder(), ctx.DatabaseFile(), ctx.ConnectionId()));
    struct Release {
        EmbeddedProcContext& Ctx;
        ~Release() { ConnectionRegistry::Release(Ctx.ServerFolder(), Ctx.DatabaseFile()); }
    } release{ctx};
    Restore(ctx, ctx.Param("file_name").IsEmptyOrNull() ? QString() : ctx.Param("file_name").ToString());
    ctx.SetReturnValue(0);
}

// The agent of the embedded server: runs every task due by now once, each into a file
// of its own, and moves its next run on. Answers the number of tasks run.
void BkRunDueTasks(ProcContext& context)
{
    EmbeddedProcContext& ctx = EmbeddedProcContext::Of(context);
    RequireServerAdministrator(ctx);
    ctx.SetReturnValue(RunDueBackupTasks(ctx, [&ctx](const QString& database, const QString& file) {
        return IsOwnDatabase(ctx, database) ? BackUpTo(ctx.DatabaseFile(), ctx.ServerFolder(), file)
                                            : QStringLiteral("its command is not a backup of this database");
    }));
}

}  // namespace

void RegisterEmbeddedBackupProcedures(db::ProcCatalog& catalog)
{
    RegisterBackupCopyProcedures(catalog, db::BackendKind::Embedded, {BkDoBackup, BkRestore, BkRunDueTasks});
}

}  // namespace lw::schema
