// Backup, restore and the backup agent on a PostgreSQL server, as "sa" on a copy of the demo:
// a copy taken while another session posts restores to agreeing books; a restore brings
// the rows back and keeps the replaced database aside; every refused or failed restore
// leaves the live database as it was and says why.
#include "schema/admin/Backup.h"
#include "schema/pg/PgServerAdmin.h"

#include "codes/LedgerCodes.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/Connection.h"
#include "platform/db/pg/PgServer.h"
#include "schema/tables/Schema.h"
#include "support/core/Assertions.h"
#include "support/db/PgTestDatabases.h"
#include "support/db/PgTestServer.h"
#include "support/db/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace lw::schema {
namespace {

// The demo's logins are roles of the whole test cluster: every test gives them this one password.
constexpr const char* Password = test::TestPassword;

// Empty when the environment names no test cluster; SetUp then skips the tests, and the suite and
// test teardowns check it before they connect.
std::optional<test::PgTestServer> gCluster;
QString gTemplate;

// Fixture that makes one demo database per suite and copies it for each test. The copy belongs to
// sa, and restores put their databases beside it under names that begin with its own, so one
// prefix finds them all.
class PgBackupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gCluster = test::PgTestServer::FromEnvironment();
        if (!gCluster)
            return;
        // The process id keeps test processes that share the cluster apart.
        gTemplate = QStringLiteral("LwBackupTemplate_%1").arg(QCoreApplication::applicationPid());
        // Under the tests' roles lock: the creation sets the demo logins' passwords.
        const test::PgRolesLock roles(*gCluster);
        PgServerAdmin admin(*db::pg::PgAddress::Parse(gCluster->ServerName()), gCluster->User, gCluster->Password);
        CreateDatabase(admin, gTemplate, {true, QString::fromLatin1(Password), {}});
        const auto super = Super();
        // PostgreSQL lets an ordinary role create or rename databases only with CREATEDB, and the
        // restores here run as sa. Roles belong to the whole cluster, so this too stays under the
        // roles lock, which is held to the end of the function.
        db::pg::Run(super.get(), QStringLiteral("ALTER ROLE sa CREATEDB"));
    }

    static void TearDownTestSuite()
    {
        if (gCluster)
            DropLike(gTemplate);
    }

    // Connects as the cluster's own user, by default to the postgres database: PostgreSQL neither
    // drops a database from a session inside it nor copies a template that has other sessions.
    static db::pg::PgConnectionPtr Super(const QString& database = QStringLiteral("postgres"))
    {
        return db::pg::Connect(*db::pg::PgAddress::Parse(gCluster->ServerName()), database, gCluster->User, gCluster->Password);
    }

    // The database and what restores made beside it.
    static void DropLike(const QString& database)
    {
        const auto super = Super();
        // Names go through QuoteIdentifier because unquoted ones are folded to lower case and
        // these are mixed. FORCE ends sessions a failed test left open, which would block the
        // drop.
        for (const QString& name : Databases(database))
            db::pg::Run(super.get(), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(db::pg::QuoteIdentifier(super.get(), name)));
    }

    static QStringList Databases(const QString& prefix)
    {
        // Compared with left() and not LIKE, where the underscores in these names would match any
        // character. A prefix also matches longer numbers, as LwBackup_9_1 does LwBackup_9_12, but
        // the tests run in turn and each drops its copies before the next makes one.
        const auto super = Super();
        return db::pg::Column(db::pg::Run(super.get(),
                                          QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, length($1)) = $1 ORDER BY datname"),
                                          {prefix})
                                  .get());
    }

    void SetUp() override
    {
        if (!gCluster)
            GTEST_SKIP() << "no PostgreSQL test cluster";
        static int n = 0;
        FDatabase = QStringLiteral("LwBackup_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        const auto super = Super();
        db::pg::Run(super.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                     .arg(db::pg::QuoteIdentifier(super.get(), FDatabase), db::pg::QuoteIdentifier(super.get(), gTemplate)));
        // The copy first belongs to the cluster's user, who made it; a restore is refused unless
        // the login's role owns the database.
        db::pg::Run(super.get(), QStringLiteral("ALTER DATABASE %1 OWNER TO sa").arg(db::pg::QuoteIdentifier(super.get(), FDatabase)));
    }

    void TearDown() override
    {
        // The hook outlives the fixture, so one left set by a test that ended early would fire in
        // the next test's restore.
        SetRestoreStepHook({});
        if (gCluster)
            DropLike(FDatabase);
    }

    // Opens the test's database as sa unless told otherwise. The caller owns the connection, and
    // while it holds one a restore sees another program in the database and refuses, so Digest and
    // Backup use a temporary that ends with the statement.
    std::unique_ptr<db::Connection> Open(const char* login = DemoServerAdminLogin, const QString& database = QString()) const
    {
        auto connection = std::make_unique<db::Connection>(MakePgDriver());
        db::ConnectionParams params;
        params.Server = gCluster->ServerName();
        params.Database = database.isEmpty() ? FDatabase : database;
        params.UserName = QString::fromLatin1(login);
        params.Password = QString::fromLatin1(Password);
        connection->Open(params);
        return connection;
    }

    QString Digest() const { return test::Digest(*Open()); }

    int Backup(const QString& target, const char* login = DemoServerAdminLogin) const
    {
        return test::CallProc(*Open(login), QStringLiteral("bk_do_backup"), {{"targetName", target}, {"db_name", FDatabase}}).ToInt();
    }

    // What the restore raised; "(nothing raised)" when it succeeded.
    QString Restore(const QString& file, const char* login = DemoServerAdminLogin) const
    {
        // Connected outside the lambda, so a failed login fails the test and is not taken for the
        // restore's own message.
        const auto connection = Open(login);
        return test::RaisedText([&] { test::CallProc(*connection, QStringLiteral("bk_restore"), {{"file_name", file}, {"db_name", FDatabase}}); });
    }

    QStringList Left(const char* suffix) const { return Databases(FDatabase + QLatin1String(suffix)); }

    QString FilePath(const QString& name) const { return FFiles.filePath(name); }

    QString FDatabase;
    QTemporaryDir FFiles;
};

// One balanced entry, posted, in one transaction.
void PostEntry(db::Connection& connection)
{
    const auto account = [&](const char* number) {
        return test::Scalar(connection, QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Number"), {QString::fromLatin1(number)});
    };
    // The calls up to CommitTrans take effect together, so a copy taken at any moment holds the
    // whole entry or nothing of it. If one throws, the commit is not reached.
    connection.BeginTrans();
    const Variant id = test::CallProc(connection, QStringLiteral("ae_gjh_add"),
                                      {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(DateTimeToSerial(QDateTime::currentDateTime()))},
                                       {"OPERATION_TYPE", QString::fromLatin1(codes::JournalEntry)}});
    test::CallProc(connection, QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", id}, {"ACCT_ID", account("1010")}, {"DEBIT_AMT", Currency::FromInt(25)}});
    test::CallProc(connection, QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", id}, {"ACCT_ID", account("3100")}, {"CREDIT_AMT", Currency::FromInt(25)}});
    test::CallProc(connection, QStringLiteral("ae_br_post_entries"), {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", id}});
    connection.CommitTrans();
}

int Entries(db::Connection& connection)
{
    return test::Scalar(connection, QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt();
}

TEST_F(PgBackupTest, ACopyTakenWhileAnotherPostsRestoresToAgreeingBooksAndKeepsTheReplacedAside)
{
    // Quotes, spaces and a leading "-" reach pg_dump as one file name.
    const QString target = FilePath(QStringLiteral("-Books \"monday's\" copy.bak"));
    const int before = Entries(*Open());
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    QString writerError;
    // The writer has its own connection and catches the program's exceptions, since one that
    // leaves a thread ends the process.
    std::thread writer([&] {
        try {
            const auto clerk = Open(DemoLogin);
            while (!stop) {
                PostEntry(*clerk);
                ++posted;
            }
        } catch (const Exception& e) {
            writerError = e.Message();
        }
    });
    // Waits until two entries are in, so that the backup starts while posting is under way; a
    // failed writer ends the wait, which would otherwise never finish.
    while (posted < 2 && writerError.isEmpty())
        std::this_thread::yield();
    const int backedUp = Backup(target);
    // stop is set before the count is read. The writer can then finish at most one entry it had
    // not yet counted: with 40 entries before and 7 counted, the copy holds 40 to 48.
    const int postedAtEnd = (stop = true, posted.load());
    // Joined before the first ASSERT: leaving the test with a joinable std::thread would end the
    // process.
    writer.join();
    ASSERT_TRUE(writerError.isEmpty()) << writerError.toStdString();
    ASSERT_EQ(backedUp, 0);
    // The target alone is left: no working file beside it, and no name split at its quotes or
    // spaces.
    EXPECT_EQ(QDir(FFiles.path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});

    const auto changed = Open();
    test::Exec(*changed, QStringLiteral("UPDATE AE_PERSONS SET NAME = 'Changed' WHERE CODE = 'C-BIRCH'"));
    const int after = Entries(*changed);
    const QString changedDigest = test::Digest(*changed);
    // Still open, this connection would count as another program and the restore would be refused.
    changed->Close();

    EXPECT_EQ(Restore(target), QStringLiteral("(nothing raised)"));
    const auto restored = Open();
    // One committed point: whole entries only, some of those posted meanwhile or none.
    EXPECT_TRUE(test::BooksAgree(*restored));
    EXPECT_GE(Entries(*restored), before);
    EXPECT_LE(Entries(*restored), before + postedAtEnd + 1);
    EXPECT_LE(Entries(*restored), after);
    EXPECT_NE(test::Scalar(*restored, QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE CODE = 'C-BIRCH'")).ToString(), QStringLiteral("Changed"));
    // The replaced database is kept aside as it was; nothing half made is left.
    const QStringList aside = Left("_before_restore_");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(test::Digest(*Open(DemoServerAdminLogin, aside.first())), changedDigest);
    EXPECT_TRUE(Left("_restoring_").isEmpty());
    // The other logins open the restored database.
    EXPECT_EQ(Entries(*Open(DemoBookkeeperLogin)), Entries(*restored));
}

TEST_F(PgBackupTest, ARefusedOrFailedRestoreLeavesTheDatabaseAsItWasAndSaysWhy)
{
    const QString good = FilePath(QStringLiteral("good.bak"));
    ASSERT_EQ(Backup(good), 0);
    const QString text = FilePath(QStringLiteral("notes.txt"));
    const QString sqlite = FilePath(QStringLiteral("books.lwdb"));
    // The length 16 keeps the closing zero byte, which a plain C string would drop; with 4080 more
    // zeros the file is 4096 bytes. It has an SQLite file's opening but not an archive's.
    for (const auto& [file, data] : {std::pair{text, QByteArray("just some notes\n")},
                                     std::pair{sqlite, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0')}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // An archive of a database that is not one of this program's.
    const QString foreign = FilePath(QStringLiteral("foreign.bak"));
    {
        // Begins with the test database's name, so TearDown drops it if an ASSERT leaves before
        // the drop below.
        const QString other = FDatabase + QStringLiteral("_other");
        const auto super = Super();
        db::pg::Run(super.get(), QStringLiteral("CREATE DATABASE %1").arg(db::pg::QuoteIdentifier(super.get(), other)));
        db::pg::Run(Super(other).get(), QStringLiteral("CREATE TABLE notes (id int PRIMARY KEY, body text)"));
        QProcess dump;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), gCluster->Password);
        dump.setProcessEnvironment(env);
        // pg_dump is run directly to get a readable archive with foreign contents, so the restore
        // has to judge what is in it and not just its format. Port 0 stands for unset and becomes
        // PostgreSQL's usual 5432.
        dump.start(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("--file=") + foreign, QStringLiteral("--host=") + gCluster->Host,
                                               QStringLiteral("--port=%1").arg(gCluster->Port ? gCluster->Port : 5432),
                                               QStringLiteral("--username=") + gCluster->User, QStringLiteral("--dbname=") + other});
        ASSERT_TRUE(dump.waitForFinished(60000) && dump.exitCode() == 0) << dump.readAllStandardError().toStdString();
        db::pg::Run(super.get(), QStringLiteral("DROP DATABASE %1").arg(db::pg::QuoteIdentifier(super.get(), other)));
    }
    // Copies of the database with a posted entry out of balance, and as a newer program left it.
    const auto copyChanged = [&](const char* name, const QString& change, const QString& undo) {
        // Changes the live database, backs it up and takes the change back, so the copy is odd
        // while the live books are as before. undo has to reverse change completely, or the cases
        // below run on altered books.
        const QString file = FilePath(QString::fromLatin1(name));
        test::Exec(*Open(), change);
        EXPECT_EQ(Backup(file), 0);
        test::Exec(*Open(), undo);
        return file;
    };
    // A debit of 1,250,000 with no credit puts a posted entry out of balance. The amount also
    // finds the line again for the undo, so no other line may have it.
    const QString unbalanced = copyChanged(
        "unbalanced.bak",
        QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) VALUES ((SELECT MAX(ID) FROM AE_GJ_HEADERS WHERE STATUS = 1),"
                       " (SELECT MIN(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS WHERE TYPE NOT IN ('P', 'R')), 1250000)"),
        QStringLiteral("DELETE FROM AE_GJ_LINES WHERE DEBIT = 1250000"));
    const QString newer = copyChanged("newer.bak", QStringLiteral("UPDATE AE_RG_VALUES SET DATA_VALUE = '999' WHERE NAME = 'Major'"),
                                      QStringLiteral("UPDATE AE_RG_VALUES SET DATA_VALUE = '%1' WHERE NAME = 'Major'").arg(ProgramVersion().Major));
    // Gives a function that sets the hook when run, not the hook itself, so each case arms its
    // failure just before its own restore. failAt(2) lets step 1 pass and throws at step 2. at is
    // captured by value, since both lambdas outlive this call.
    const auto failAt = [](int at) {
        return [at] { SetRestoreStepHook([at](int step) {
                          if (step == at)
                              throw Exception(QStringLiteral("disk full"));
                      }); };
    };
    std::unique_ptr<db::Connection> second;
    // before runs just ahead of the restore and may be null; why is matched as a part of the
    // message, as some messages go on with details that vary.
    struct Case {
        const char* name;
        QString file;
        std::function<void()> before;
        QString why;
    } const cases[] = {
        {"a text file", text, nullptr, QStringLiteral("The file %1 cannot be restored: it is not a database backup.").arg(text)},
        {"an SQLite file", sqlite, nullptr, QStringLiteral("The file %1 cannot be restored: it is not a database backup.").arg(sqlite)},
        {"a missing file", FilePath(QStringLiteral("none.bak")), nullptr, QStringLiteral("it does not exist")},
        {"another program's archive", foreign, nullptr, QStringLiteral("The file %1 cannot be restored: it is not a Ledgerwick database.").arg(foreign)},
        {"books out of balance", unbalanced, nullptr, QStringLiteral("The file %1 cannot be restored: its books do not agree.").arg(unbalanced)},
        {"a newer program's archive", newer, nullptr, QStringLiteral("it was made by a newer version (999.")},
        {"a second connection", good, [&] { second = Open(DemoLogin); }, QStringLiteral("Other programs use the database: ")},
        // Opened after the program's own sessions were closed: the rename waits for it and gives up.
        {"a connection at the swap", good,
         [&] { SetRestoreStepHook([&](int step) {
                   if (step == 3)
                       second = Open(DemoBookkeeperLogin);
               }); },
         QStringLiteral("Other programs use the database: ")},
        {"failed after the file's check", good, failAt(1), QStringLiteral("The database could not be restored: disk full. It is as it was.")},
        {"failed after the restored copy's check", good, failAt(2), QStringLiteral("The database could not be restored: disk full. It is as it was.")},
        {"failed after the sessions closed", good, failAt(3), QStringLiteral("The database could not be restored: disk full. It is as it was.")},
    };
    const QString digest = Digest();
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        const QString raised = Restore(c.file);
        // Released at once, or the next case would be refused for this connection and not for its
        // own reason. The hook is cleared for the same purpose, as a case without one does not
        // reset it.
        second.reset();
        SetRestoreStepHook({});
        EXPECT_TRUE(raised.contains(c.why)) << c.name << ": " << raised.toStdString();
        EXPECT_EQ(Digest(), digest) << c.name;
        EXPECT_TRUE(Left("_restoring_").isEmpty()) << c.name;
        EXPECT_TRUE(Left("_before_restore_").isEmpty()) << c.name;
    }
    // What a killed restore left under its working name goes with the next restore.
    const auto super = Super();
    // The name has the form a restore gives its working copy, a date and a time after _restoring_.
    // It belongs to sa because PostgreSQL lets an ordinary role drop only databases it owns.
    db::pg::Run(super.get(), QStringLiteral("CREATE DATABASE %1 OWNER sa").arg(db::pg::QuoteIdentifier(super.get(), FDatabase + QStringLiteral("_restoring_19990101_000000"))));
    // A database that only starts with the name stays.
    const QString notes = FDatabase + QStringLiteral("_restoring_notes");
    db::pg::Run(super.get(), QStringLiteral("CREATE DATABASE %1 OWNER sa").arg(db::pg::QuoteIdentifier(super.get(), notes)));
    EXPECT_EQ(Restore(good), QStringLiteral("(nothing raised)"));
    EXPECT_EQ(Left("_restoring_"), QStringList{notes});
}

TEST_F(PgBackupTest, OnlyTheAdministratorOwningTheDatabaseMayAndNothingIsWritten)
{
    const QString good = FilePath(QStringLiteral("good.bak"));
    ASSERT_EQ(Backup(good), 0);
    const QString digest = Digest();
    const QString refused = QStringLiteral("Only the server administrator (sa) may run %1.");
    EXPECT_EQ(test::RaisedText([&] { Backup(FilePath(QStringLiteral("clerk.bak")), DemoLogin); }), refused.arg(QLatin1String("bk_do_backup")));
    EXPECT_EQ(Restore(good, DemoLogin), refused.arg(QLatin1String("bk_restore")));
    // "sa" whose role does not own the database may copy it but not replace it.
    const auto super = Super();
    // The login below is still sa; only the owner changes, so the refusal comes from the
    // ownership.
    db::pg::Run(super.get(), QStringLiteral("ALTER DATABASE %1 OWNER TO %2")
                                 .arg(db::pg::QuoteIdentifier(super.get(), FDatabase), db::pg::QuoteIdentifier(super.get(), gCluster->User)));
    EXPECT_EQ(Restore(good), refused.arg(QLatin1String("bk_restore")));
    EXPECT_EQ(QDir(FFiles.path()).entryList(QDir::Files), QStringList{QStringLiteral("good.bak")});
    EXPECT_EQ(Digest(), digest);
    // The bare underscore covers working copies as well as databases kept aside.
    EXPECT_TRUE(Left("_").isEmpty());
}

TEST_F(PgBackupTest, ABackupRefusesABadTargetAndLeavesNothing)
{
    QDir(FFiles.path()).mkdir(QStringLiteral("folder"));
    for (const QString& target : {QString(), QStringLiteral("relative.bak"), FilePath(QStringLiteral("missing/b.bak")), FilePath(QStringLiteral("folder"))}) {
        const auto sa = Open();
        EXPECT_EQ(test::CallProc(*sa, QStringLiteral("bk_do_backup"), {{"targetName", target}, {"db_name", FDatabase}}).ToInt(), 1);
        // Folders are listed too, so a backup that created the missing one would show.
        EXPECT_EQ(QDir(FFiles.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("folder")}) << target.toStdString();
    }
    EXPECT_EQ(Backup(FilePath(QStringLiteral("b.bak")), DemoServerAdminLogin), 0);
    EXPECT_EQ(Backup(FilePath(QStringLiteral("b.bak"))), 0);   // over an older copy
}

TEST_F(PgBackupTest, ADueTaskWritesOneArchiveByItsPatternAndMovesOn)
{
    QDir(FFiles.path()).mkdir(QStringLiteral("tasks"));
    const QString folder = FilePath(QStringLiteral("tasks"));
    const auto sa = Open();
    test::Exec(*sa, QStringLiteral("DELETE FROM AE_BK_TASKS"));   // the demo's own
    const int yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    // Two tasks alike but for their folder: the one for Gone is never made, so that backup has to
    // fail.
    for (const auto& [name, directory] : {std::pair{"Nightly", folder}, std::pair{"Gone", FilePath(QStringLiteral("gone"))}})
        test::CallProc(*sa, QStringLiteral("bk_schedule_task"),
                       {{"job_name", QString::fromLatin1(name)},
                        {"command", TBackupCommands::ScheduledBackup(directory, QStringLiteral("Books_"), FDatabase)},
                        {"database_name", FDatabase}, {"freq_type", 4}, {"freq_interval", 1}, {"active_start_date", yesterday}, {"active_start_time", 0}});
    const Variant past = Variant::FromDate(DateTimeToSerial(QDateTime::currentDateTime().addSecs(-60)));
    test::Exec(*sa, QStringLiteral("UPDATE AE_BK_TASKS SET NEXT_RUN = :Past"), {past});

    // The count is of the tasks run, with the failed one included.
    EXPECT_EQ(test::CallProc(*sa, QStringLiteral("bk_run_due_tasks"), {}).ToInt(), 2);
    const QStringList written = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Books_\\d{4}_\\d+_\\d+_\\d+_\\d+_\\d+\\.bak$")).match(written.first()).hasMatch())
        << written.first().toStdString();
    const auto outcome = [&](const char* name) {
        return test::Scalar(*sa, QStringLiteral("SELECT LAST_OUTCOME FROM AE_BK_TASKS WHERE NAME = :Name"), {QString::fromLatin1(name)}).ToInt();
    };
    EXPECT_EQ(outcome("Nightly"), codes::BackupRunSucceeded);
    EXPECT_EQ(outcome("Gone"), codes::BackupRunFailed);
    // Both moved on: the next round runs nothing.
    EXPECT_EQ(test::Scalar(*sa, QStringLiteral("SELECT COUNT(*) FROM AE_BK_TASKS WHERE NEXT_RUN <= :Past"), {past}).ToInt(), 0);
    EXPECT_EQ(test::CallProc(*sa, QStringLiteral("bk_run_due_tasks"), {}).ToInt(), 0);
}

}  // namespace
}  // namespace lw::schema
