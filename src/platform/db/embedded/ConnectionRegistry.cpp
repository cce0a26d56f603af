#include "platform/db/embedded/ConnectionRegistry.h"

#include "platform/db/DatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

namespace lw::db::embedded {

namespace {

const QString ServerSource = QStringLiteral("Ledgerwick embedded server");

class ListFile {
public:
    explicit ListFile(const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("connections.lwsys"));
        FLogPath = path + QStringLiteral("-wal");
        const bool existed = QFileInfo::exists(path);
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail();
        if (!existed)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3_busy_timeout(FDb, 10000);
        // Entries name live processes only, so one lost with the machine went with its
        // process: a log-in need not wait for the disk. WAL keeps the file whole without it,
        // and its log is left for the next opener instead of folded in at every close.
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS CONNECTIONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, DATABASE_FILE TEXT NOT NULL,"
             " HOST TEXT NOT NULL, PROGRAM TEXT, PROCESS_ID INTEGER NOT NULL, LOGIN_NAME TEXT)");
        Exec("CREATE TABLE IF NOT EXISTS HOLDS (DATABASE_FILE TEXT PRIMARY KEY, HOST TEXT NOT NULL, PROCESS_ID INTEGER NOT NULL)");
    }
    ~ListFile()
    {
        FoldLongLog();
        sqlite3_close_v2(FDb);
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    void Exec(const char* sql)
    {
        if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail();
    }
    sqlite3_stmt* Prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(FDb, sql, -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            Fail();
        }
        return s;
    }
    sqlite3* Db() const { return FDb; }
    [[noreturn]] void Fail()
    {
        const QString message = QString::fromUtf8(sqlite3_errmsg(FDb));
        throw DatabaseError(QStringLiteral("The server's list of connections cannot be used: %1").arg(message), 0,
                            QStringLiteral("HY000"), ServerSource);
    }

private:
    // Every first opener reads the whole log, and no opener stays long enough to fold it
    // in on its own: left alone it grew with every log-in and made each slower than the
    // last. Folded once it is long, without waiting for another process that reads it.
    void FoldLongLog()
    {
        const qint64 longLog = 64 * 4096;
        if (!FDb || !sqlite3_get_autocommit(FDb) || QFileInfo(FLogPath).size() <= longLog)
            return;
        sqlite3_busy_timeout(FDb, 0);
        sqlite3_wal_checkpoint_v2(FDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    sqlite3* FDb = nullptr;
    QString FLogPath;
};

void BindText(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString Text(sqlite3_stmt* s, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
}

QString Program()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationName();
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

bool ProcessEnded(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void DeleteById(ListFile& list, const char* sql, qint64 id)
{
    sqlite3_stmt* d = list.Prepare(sql);
    sqlite3_bind_int64(d, 1, id);
    sqlite3_step(d);
    sqlite3_finalize(d);
}

QVector<ConnectionRegistry::Entry> OthersIn(ListFile& list, const QString& databaseFile, qint64 self)
{
    const QString host = QSysInfo::machineHostName();
    QVector<ConnectionRegistry::Entry> entries;
    QVector<qint64> ended;
    sqlite3_stmt* s = list.Prepare("SELECT ID, HOST, PROGRAM, PROCESS_ID, LOGIN_NAME FROM CONNECTIONS"
                                   " WHERE DATABASE_FILE = ? AND ID <> ? ORDER BY ID");
    BindText(s, 1, QFileInfo(databaseFile).absoluteFilePath());
    sqlite3_bind_int64(s, 2, self);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ConnectionRegistry::Entry e{sqlite3_column_int64(s, 0), Text(s, 1), Text(s, 2), sqlite3_column_int64(s, 3), Text(s, 4)};
        if (e.Host == host && ProcessEnded(e.ProcessId))
            ended << e.Id;
        else
            entries << e;
    }
    sqlite3_finalize(s);
    for (const qint64 id : ended)
        DeleteById(list, "DELETE FROM CONNECTIONS WHERE ID = ?", id);
    return entries;
}

// Whether a live process holds the database; the hold of an ended one is dropped.
bool Held(ListFile& list, const QString& databaseFile)
{
    sqlite3_stmt* s = list.Prepare("SELECT HOST, PROCESS_ID, ROWID FROM HOLDS WHERE DATABASE_FILE = ?");
    BindText(s, 1, QFileInfo(databaseFile).absoluteFilePath());
    bool held = false;
    qint64 ended = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        if (Text(s, 0) == QSysInfo::machineHostName() && ProcessEnded(sqlite3_column_int64(s, 1)))
            ended = sqlite3_column_int64(s, 2);
        else
            held = true;
    }
    sqlite3_finalize(s);
    if (ended)
        DeleteById(list, "DELETE FROM HOLDS WHERE ROWID = ?", ended);
    return held;
}

}  // namespace

qint64 ConnectionRegistry::Enter(const QString& folder, const QString& databaseFile, const QString& login)
{
    ListFile list(folder);
    // The hold is read and the entry written in one step: a restore that holds after
    // this sees the entry, one that held before refuses it.
    list.Exec("BEGIN IMMEDIATE");
    if (Held(list, databaseFile))
        throw DatabaseError(QString::fromLatin1(HeldText), 0, QStringLiteral("HY000"), ServerSource);
    sqlite3_stmt* s = list.Prepare("INSERT INTO CONNECTIONS (DATABASE_FILE, HOST, PROGRAM, PROCESS_ID, LOGIN_NAME) VALUES (?, ?, ?, ?, ?)");
    BindText(s, 1, QFileInfo(databaseFile).absoluteFilePath());
    BindText(s, 2, QSysInfo::machineHostName());
    BindText(s, 3, Program());
    sqlite3_bind_int64(s, 4, ::getpid());
    BindText(s, 5, login);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        list.Fail();
    const qint64 id = sqlite3_last_insert_rowid(list.Db());
    list.Exec("COMMIT");
    return id;
}

void ConnectionRegistry::Leave(const QString& folder, qint64 id)
{
    try {
        ListFile list(folder);
        DeleteById(list, "DELETE FROM CONNECTIONS WHERE ID = ?", id);
    } catch (const DatabaseError&) {
        // The entry is dropped later, when its process has ended.
    }
}

QVector<ConnectionRegistry::Entry> ConnectionRegistry::Others(const QString& folder, const QString& databaseFile, qint64 self)
{
    ListFile list(folder);
    return OthersIn(list, databaseFile, self);
}

QVector<ConnectionRegistry::Entry> ConnectionRegistry::Hold(const QString& folder, const QString& databaseFile, qint64 self)
{
    ListFile list(folder);
    list.Exec("BEGIN IMMEDIATE");
    const QVector<Entry> others = OthersIn(list, databaseFile, self);
    if (!others.isEmpty())
        return others;   // rolled back when the list closes
    sqlite3_stmt* s = list.Prepare("INSERT OR REPLACE INTO HOLDS (DATABASE_FILE, HOST, PROCESS_ID) VALUES (?, ?, ?)");
    BindText(s, 1, QFileInfo(databaseFile).absoluteFilePath());
    BindText(s, 2, QSysInfo::machineHostName());
    sqlite3_bind_int64(s, 3, ::getpid());
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        list.Fail();
    list.Exec("COMMIT");
    return others;
}

void ConnectionRegistry::Release(const QString& folder, const QString& databaseFile)
{
    try {
        ListFile list(folder);
        sqlite3_stmt* s = list.Prepare("DELETE FROM HOLDS WHERE DATABASE_FILE = ?");
        BindText(s, 1, QFileInfo(databaseFile).absoluteFilePath());
        sqlite3_step(s);
        sqlite3_finalize(s);
    } catch (const DatabaseError&) {
        // A hold of an ended process is dropped when it is next read.
    }
}

}  // namespace lw::db::embedded
