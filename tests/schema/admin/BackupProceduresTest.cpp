// The backup procedures of the embedded server: who may use them, when they may run,
// and when a scheduled task runs next.
#include "schema/admin/Backup.h"
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/db/BackupCommands.h"
#include "platform/db/StoredProc.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace lw::schema {
namespace {

TEST(BackupSchedule, NextRunFollowsTheAgentsValues)
{
    // The default hour is the 22:00 that the schedules write as 220000, so most dates below need
    // no time.
    const auto at = [](int y, int m, int d, int h = 22, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    struct Case {
        const char* name;
        // The values are kind, interval, start date as yyyymmdd, time as hhmmss and, for weekly
        // schedules, the number of weeks per round. The interval counts days for kind 4, adds up
        // weekday bits from Sunday as 1 for kind 8 (34 is 2 + 32), and is the day of the month for
        // kind 16.
        TBackupSchedule schedule;
        // The next run is strictly later than this moment: with an interval of 3, asking at the
        // run of 4 January 22:00 gives the 7th, while asking at 08:00 on a run day still gives
        // that evening.
        QDateTime after;
        // No value means there is no next run, as with an empty weekday sum or a start date of 0.
        // A day the month lacks becomes its last one, so 31 gives 28 February.
        std::optional<QDateTime> next;
    } const cases[] = {
        {"before the start", {4, 3, 20270104, 220000, -1}, at(2027, 1, 1), at(2027, 1, 4)},
        {"every third day", {4, 3, 20270104, 220000, -1}, at(2027, 1, 4), at(2027, 1, 7)},
        {"later the same day", {4, 1, 20270104, 220000, -1}, at(2027, 1, 9, 8), at(2027, 1, 9)},
        // 2027-01-04 is a Monday; Monday (2) and Friday (32) of every second week.
        {"Friday of the first week", {8, 34, 20270104, 220000, 2}, at(2027, 1, 4), at(2027, 1, 8)},
        {"skips the week between", {8, 34, 20270104, 220000, 2}, at(2027, 1, 8), at(2027, 1, 18)},
        {"Sunday alone", {8, 1, 20270104, 220000, 1}, at(2027, 1, 4), at(2027, 1, 10)},
        {"no day", {8, 0, 20270104, 220000, 1}, at(2027, 1, 4), std::nullopt},
        {"monthly", {16, 15, 20270104, 220000, 1}, at(2027, 1, 20), at(2027, 2, 15)},
        {"a short month", {16, 31, 20270131, 220000, 1}, at(2027, 1, 31), at(2027, 2, 28)},
        {"no date", {4, 1, 0, 220000, -1}, at(2027, 1, 1), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextBackupRun(c.schedule, c.after), c.next) << c.name;
}

class BackupProceduresTest : public test::DatabaseTest {
protected:
    // The database lies on disk because the tests name its files and open further connections to
    // it; calls made through Db() run as sa.
    void SetUp() override
    {
        OpenDatabase({.InMemory = false, .Login = QStringLiteral("sa")});
        Db().SetLogin(QStringLiteral("backup_clerk"));
    }
    QTemporaryDir FFiles;
};

TEST_F(BackupProceduresTest, OnlyTheServerAdministratorMayUseThem)
{
    const QString target = FFiles.filePath(QStringLiteral("b.bak"));
    const QString command = TBackupCommands::ScheduledBackup(FFiles.path(), QStringLiteral("B"), QStringLiteral("Books"));
    // The order matters for the administrator's calls: the task is scheduled, read twice, then
    // deleted before bk_run_due_tasks, so no scheduled backup adds a file to the folder listed at
    // the end.
    struct Case {
        const char* proc;
        std::vector<std::pair<QString, Variant>> params;
    } const cases[] = {
        {"bk_do_backup", {{"@targetName", target}, {"@db_name", "Books"}}},
        {"bk_restore", {{"@file_name", target}, {"@db_name", "Books"}}},
        {"bk_get_connections", {{"@db_name", "Books"}}},
        {"bk_get_scheduled_tasks", {{"@category_name", "Accounting Backup"}}},
        {"bk_schedule_task", {{"@job_name", "T"}, {"@command", command}, {"@database_name", "Books"}, {"@active_start_date", 20270104}}},
        {"bk_get_task_info", {{"@job_name", "T"}}},
        {"bk_get_step_info", {{"@job_name", "T"}}},
        {"bk_delete_task", {{"@task_name", "T"}}},
        {"bk_run_due_tasks", {}},
    };
    const auto clerk = Db().Connect(QStringLiteral("backup_clerk"), QString::fromLatin1(test::TestPassword));
    const auto upper = Db().Connect(QStringLiteral("SA"), QString::fromLatin1(test::TestPassword));
    const auto call = [](db::Connection& connection, const Case& c) {
        db::StoredProc proc(connection);
        proc.SetProcedureName(QString::fromLatin1(c.proc));
        proc.Refresh();
        for (const auto& [name, value] : c.params)
            proc.ParamByName(name).Value = value;
        proc.ExecProc();
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::RaisedText([&] { call(*clerk, c); }),
                  QStringLiteral("Only the server administrator (sa) may run %1.").arg(QLatin1String(c.proc)))
            << c.proc;
        // The login's name is compared without regard to case.
        if (QLatin1String(c.proc) != QLatin1String("bk_restore")) {
            EXPECT_EQ(test::RaisedText([&] { call(*upper, c); }), QStringLiteral("(nothing raised)")) << c.proc;
        }
    }
    EXPECT_TRUE(QFileInfo::exists(target));   // the administrator's backup only
    EXPECT_EQ(QDir(FFiles.path()).entryList(QDir::Files), QStringList{QStringLiteral("b.bak")});
}

TEST_F(BackupProceduresTest, CopyingTheDatabaseWaitsForTheCallersTransaction)
{
    const QString target = FFiles.filePath(QStringLiteral("b.bak"));
    // The refusal must come before a target file is made. After the rollback the same call
    // succeeds, so the open transaction was the sole cause.
    Connection().BeginTrans();
    EXPECT_EQ(test::RaisedText([&] { Db().Call(QStringLiteral("bk_do_backup"), {{"@targetName", target}, {"@db_name", "Books"}}); }),
              QStringLiteral("bk_do_backup cannot run inside a transaction."));
    Connection().RollbackTrans();
    EXPECT_FALSE(QFileInfo::exists(target));
    // Here 0 means success. The refusals below come back as a nonzero return value, not as a
    // raised error like the one above.
    EXPECT_EQ(Db().Call(QStringLiteral("bk_do_backup"), {{"@targetName", target}, {"@db_name", "Books"}}).ToInt(), 0);
    // A database other than the connected one, and the server's own files, are refused.
    for (const QString& other : {FFiles.filePath(QStringLiteral("c.bak")), Db().Folder() + QStringLiteral("/Books.lwdb-wal"),
                                 Db().Folder() + QStringLiteral("/logins.lwsys")})
        EXPECT_NE(Db().Call(QStringLiteral("bk_do_backup"), {{"@targetName", other}, {"@db_name", other.endsWith("c.bak") ? "Other" : "Books"}}).ToInt(), 0)
            << other.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FFiles.filePath(QStringLiteral("c.bak"))));
}

TEST_F(BackupProceduresTest, ABackupRemovesWhatKilledBackupsLeftInItsFolder)
{
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(FFiles.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    // The length 16 keeps the literal's closing zero byte, which is part of SQLite's file header;
    // without a length the conversion would stop before it.
    const QByteArray database = QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0');
    // A killed backup's copy with its log files, and another target's empty one.
    for (const char* name : {"b.bak.partAbC123", "b.bak.partAbC123-wal", "b.bak.partAbC123-shm"})
        write(QString::fromLatin1(name), database);
    // An empty file has no header to tell it by, yet it must go too: a backup may be killed before
    // its first write.
    write(QStringLiteral("old.bak.partxYz789"), QByteArray());
    // Kept: a file of that naming that is no database, and the copy of a backup at work.
    write(QStringLiteral("notes.partABCDEF"), QByteArray("my notes"));
    write(QStringLiteral("c.bak.partBusy01"), database);
    QFile busy(FFiles.filePath(QStringLiteral("c.bak.partBusy01")));
    ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
    // Only this lock sets the file apart from the killed backup's copy, as both hold the same
    // bytes. It belongs to this opening of the file, so it conflicts with another one even in the
    // same process and lasts while `busy` stays open.
    ASSERT_EQ(::flock(busy.handle(), LOCK_EX), 0);

    EXPECT_EQ(Db().Call(QStringLiteral("bk_do_backup"), {{"@targetName", FFiles.filePath(QStringLiteral("b.bak"))}, {"@db_name", "Books"}}).ToInt(), 0);
    EXPECT_EQ(QDir(FFiles.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("b.bak"), QStringLiteral("c.bak.partBusy01"), QStringLiteral("notes.partABCDEF")}));
}

TEST_F(BackupProceduresTest, ListingTheTasksReadsWhileAnotherConnectionWrites)
{
    const auto writer = Db().Connect(QStringLiteral("sa"), QString::fromLatin1(test::TestPassword));
    writer->BeginTrans();
    // Assigning the name to itself changes no data but takes SQLite's write lock, which the open
    // transaction holds while the other connection lists the tasks.
    test::Exec(*writer, QStringLiteral("UPDATE AE_BK_TASKS SET NAME = NAME"));
    // The time is checked besides the error because a wait that ended in success would raise
    // nothing.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(test::RaisedText([&] { Db().Call(QStringLiteral("bk_get_scheduled_tasks"), {{"@category_name", "Accounting Backup"}}); }),
              QStringLiteral("(nothing raised)"));
    // Reading never waits for the writer's lock, which it would hold for the whole command time-out.
    EXPECT_LT(timer.elapsed(), 3000);
    writer->RollbackTrans();
}

}  // namespace
}  // namespace lw::schema
